// 
"use strict";

