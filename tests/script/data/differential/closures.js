// Closures over parameters and locals, counters, and closures made in loops.
function counter(start) {
    var n = start;
    return function (step) { n = n + step; return n; };
}
var c1 = counter(10), c2 = counter(100);
c1(1); c1(2); c2(5);
print(c1(0), c2(0));
function adders() {
    var list = [];
    for (var i = 0; i < 4; i++)
        list.push(make(i));
    function make(k) { return function (x) { return x + k * 10; }; }
    return list;
}
var fs = adders();
print(fs[0](1), fs[1](1), fs[2](1), fs[3](1));
function outer(a, b) {
    var local = a * b;
    function middle(c) {
        function inner(d) { return local + a + b + c + d; }
        return inner(c * 2);
    }
    return middle(3);
}
print(outer(2, 5));
var shared = (function () {
    var hits = 0;
    return { hit: function () { hits++; return hits; }, reset: function () { hits = 0; } };
})();
shared.hit(); shared.hit();
print(shared.hit());
shared.reset();
print(shared.hit());
