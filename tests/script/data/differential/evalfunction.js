// eval and the Function constructor.
print(eval('1 + 2 * 3'));
eval('var fromEval = 12;');
print(fromEval);
var add = Function('a', 'b', 'return a + b');
print(add(2, 3), add.length);
var noParams = Function('return 7');
print(noParams());
var three = new Function('a', 'b', 'c', 'return a * b * c');
print(three(2, 3, 4));
print(eval(5), typeof eval('(function () { return 1; })'));
