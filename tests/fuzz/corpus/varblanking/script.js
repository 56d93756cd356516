// A small script with the usual shapes.
function f(a, /*x*/ b) { return a + b * 0x1F - 1e3; }
var s = "str\"ing", t = 'single', r = /re[a-z]+/g;
x = function (a) { if (a >= 10 && a !== null) { a++; } };
y = new function () { this.v = [1, 2.5, .5]; };
