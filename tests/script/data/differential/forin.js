// for-in: counts of own, inherited, deleted and added names.
function countNames(o) { var n = 0; for (var k in o) n++; return n; }
var o = { a: 1, b: 2, c: 3 };
print(countNames(o));
delete o.b;
print(countNames(o));
o.d = 4; o.e = 5;
print(countNames(o));
function Base() { this.own = 1; }
Base.prototype.shared = 2;
Base.prototype.own = 3;
print(countNames(new Base()));
print(countNames({}), countNames([]), countNames([1, 2, 3]));
var arr = [5, 6, 7];
arr.extra = 'x';
print(countNames(arr));
var total = 0;
for (var key in { x: 10, y: 20, z: 30 }) total += key == 'y' ? 0 : 1;
print(total);
var seen = 0;
var p = { a: 1, b: 2 };
for (var name in p) { seen++; p.added = 1; }
print(seen);
