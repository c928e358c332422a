// Function expressions called where they stand and calls of calls.
print((function (x) { return x * 2; })(21));
var r = (function () { return function (y) { return y + 1; }; })()(41);
print(r);
function curry(a) { return function (b) { return function (c) { return a * 100 + b * 10 + c; }; }; }
print(curry(1)(2)(3));
var table = [function () { return 'first'; }, function () { return 'second'; }];
print(table[1](), table[0]());
var obj = { make: function () { return function () { return 'made'; }; } };
print(obj.make()());
var fact = function f(n) { return n < 2 ? 1 : n * f(n - 1); };
print(fact(6));
print(typeof function () {}, typeof (function () { return 1; })());
