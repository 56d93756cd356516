function f(a,/*x*/ b){}
function g(){}
x = function(a) {}
y = new function() {}
