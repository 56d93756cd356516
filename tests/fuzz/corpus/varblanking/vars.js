var a = 1;
function f() { var b = "var"; /* var */ }
// var c
var d, e = {var: 1};
variable = 2; avar = 3;
