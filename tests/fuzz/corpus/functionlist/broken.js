function (
function f(a, b
x = function
= new function