// Recursive functions: factorial, Fibonacci, Ackermann, mutual recursion
// and a tree walk.
function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); }
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
function ack(m, n) {
    if (m == 0) return n + 1;
    if (n == 0) return ack(m - 1, 1);
    return ack(m - 1, ack(m, n - 1));
}
function isEven(n) { return n == 0 ? true : isOdd(n - 1); }
function isOdd(n) { return n == 0 ? false : isEven(n - 1); }
print(fact(10), fib(20), ack(2, 3));
print(isEven(10), isOdd(7), isEven(301));
function tree(depth) {
    if (depth == 0) return null;
    return { left: tree(depth - 1), right: tree(depth - 1), value: depth };
}
function sum(node) { return node == null ? 0 : node.value + sum(node.left) + sum(node.right); }
print(sum(tree(8)));
function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1); }
print(depth(150));
function hanoi(n, from, to, via, moves) {
    if (n == 0) return moves;
    moves = hanoi(n - 1, from, via, to, moves);
    return hanoi(n - 1, via, to, from, moves + 1);
}
print(hanoi(10, 'a', 'c', 'b', 0));
