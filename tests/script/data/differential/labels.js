// Labelled break and continue out of nested loops.
var found = '';
search: for (var i = 0; i < 5; i++) {
    for (var j = 0; j < 5; j++) {
        if (i * j == 6) { found = i + ',' + j; break search; }
    }
}
print(found);
var pairs = 0;
outer: for (var a = 0; a < 4; a++) {
    inner: for (var b = 0; b < 4; b++) {
        if (b > a) continue outer;
        if (a == 3) break inner;
        pairs++;
    }
}
print(pairs);
var n = 0;
loop: while (true) {
    n++;
    do {
        if (n > 5) break loop;
        n += 2;
    } while (n < 3);
}
print(n);
block: {
    print('in block');
    if (n) break block;
    print('not reached');
}
print('after block');
