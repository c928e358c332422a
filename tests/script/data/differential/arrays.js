// Arrays: sort in text order and with a comparator, join, slice, push,
// pop, shift, reverse and concat without undefined elements.
var a = [5, 3, 10, 1, 22, 4];
print(a.slice(0).sort().join(' '));
print(a.slice(0).sort(function (x, y) { return x - y; }).join(' '));
print(a.slice(0).sort(function (x, y) { return y - x; }).join(' '));
print(a.join(), a.length);
print(a.slice(1, 3).join('-'), a.slice(-2).join('-'), a.slice(2, -1).join('-'), a.slice(4, 2).length);
var stack = [];
stack.push(1); stack.push(2, 3);
print(stack.pop(), stack.length, stack.join());
var queue = [1, 2, 3, 4];
print(queue.shift(), queue.shift(), queue.join());
print([1, 2, 3].reverse().join());
print([1, 2].concat([3, 4], 5, [[6, 7]]).length);
print([1, 2].concat([3], 4).join('/'));
var words = ['pear', 'apple', 'fig', 'banana'];
words.sort();
print(words.join(' '));
var grid = [[1, 2], [3, 4]];
print(grid[1][0] + grid[0][1], grid.length, grid[0].length);
var filled = [];
for (var i = 0; i < 10; i++) filled[i] = i * i;
print(filled.join(','), filled.length);
filled.length = 3;
print(filled.join(','), filled.length);
var empty = [];
print(empty.pop(), empty.shift(), empty.length, empty.join());
print([null, 1, null].join('-'), [1, , 3].length);
