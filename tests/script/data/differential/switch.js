// switch with fall-through, default in the middle, strings and break.
function classify(v) {
    var r = '';
    switch (v) {
    case 1: r += 'one ';
    case 2: r += 'two-ish '; break;
    case 'x': r = 'letter x'; break;
    default: r += 'other ';
    case 3: r += 'three'; break;
    }
    return r;
}
print(classify(1));
print(classify(2));
print(classify(3));
print(classify('x'));
print(classify(4));
print(classify('1'));
function weekday(n) {
    switch (n % 7) {
    case 0: return 'sun';
    case 6: return 'sat';
    default: return 'weekday';
    }
}
print(weekday(0), weekday(13), weekday(3));
var count = 0;
for (var i = 0; i < 10; i++) {
    switch (i % 3) {
    case 0: count += 100; continue;
    case 1: count += 10; break;
    }
    count += 1;
}
print(count);
