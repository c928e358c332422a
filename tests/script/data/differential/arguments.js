// arguments: counts, missing and extra arguments, and sums.
function count() { return arguments.length; }
print(count(), count(1), count(1, 2, 3));
function sum() {
    var s = 0;
    for (var i = 0; i < arguments.length; i++) s += arguments[i];
    return s;
}
print(sum(1, 2, 3, 4, 5));
function two(a, b) { return typeof b + ' ' + arguments.length; }
print(two(1), two(1, 2, 3));
function third() { return arguments[2]; }
print(third('a', 'b', 'c', 'd'));
function both(a, b) { return a + b + arguments[0] + arguments[1]; }
print(both(1, 2));
function nested() {
    var outerCount = arguments.length;
    function inner() { return arguments.length; }
    return outerCount + inner(1, 2, 3, 4, 5, 6);
}
print(nested(1, 2));
