var fact = function f(n) { return n <= 1 ? 1 : n * f(n - 1); };
var twice = (function (g) { return function (x) { return g(g(x)); }; })(function (x) { return x + 1; });
function apply(fn) { return fn(); }
apply(function () { return arguments.length; });
function sum() {
    var total = 0;
    for (var i = 0; i < arguments.length; i++)
        total += arguments[i];
    return total;
}
sum(1, 2, 3);
twice(fact(3));
