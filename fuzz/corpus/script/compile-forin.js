var o = {a: 1, b: 2, c: 3};
var keys = "";
for (var k in o)
    keys += k;
var p;
for (p in o) {
    if (p == "b")
        continue;
    o[p] = o[p] * 2;
}
with (o) {
    for (k in o)
        a++;
}
