// Number to text in radixes 16 and 2, fixed-point texts away from exact
// ties, and Math on integers and halves.
var values = [0, 1, 7, 10, 255, 256, 4095, 65535, 1000000, -1, -255, 2147483647];
var hex = '';
var bin = '';
for (var i = 0; i < values.length; i++) {
    hex = hex + values[i].toString(16) + ' ';
    bin = bin + values[i].toString(2) + ' ';
}
print(hex);
print(bin);
print((3735928559).toString(16), (1024).toString(2), (255).toString(), (12).toString(10));
print((1.005).toFixed(2), (3.14159).toFixed(3), (2.345).toFixed(2), (10).toFixed(2), (0).toFixed(1));
print((123.456).toFixed(1), (-1.005).toFixed(1), (0.1).toFixed(20), (1e20).toFixed(0), (1234.5678).toFixed());
print((5).toFixed(20), (0.000001).toFixed(7), (99.99).toFixed(1), (-0.0001).toFixed(2));
print(Math.floor(3), Math.floor(-3), Math.floor(2.5), Math.floor(-2.5), Math.floor(0.5));
print(Math.abs(-7), Math.abs(7), Math.abs(-2.5) * 2, Math.abs(0));
print(Math.max(1, 5, 3), Math.min(1, 5, 3), Math.max(-1, -5), Math.min(-1.5, -0.5) * 2, Math.max(), Math.min());
print(Math.pow(2, 10), Math.pow(3, 4), Math.pow(-2, 3), Math.pow(10, 0), Math.pow(2, -1) * 4, Math.pow(0.5, 2) * 8);
print(Math.round(0.5), Math.round(1.5), Math.round(2.5), Math.round(-1.5), Math.round(-2.5), Math.round(3), Math.round(-0.5));
print(isNaN(Math.max(1, NaN)), isNaN(Math.min(NaN)), isNaN(Math.round(NaN)), Math.round(1 / 0), Math.floor(-1 / 0));
// Integer square roots by Math and by halving, and powers of two.
var roots = '';
for (var n = 1; n <= 100; n = n * 3 + 1) {
    var low = 0, high = n;
    while (low < high) {
        var mid = Math.floor((low + high + 1) / 2);
        if (mid * mid <= n) low = mid; else high = mid - 1;
    }
    roots = roots + n + ':' + low + '=' + Math.floor(Math.pow(n, 0.5) + 1e-9) + ' ';
}
print(roots);
var total = 0;
for (var e = 0; e < 20; e++)
    total = total + Math.pow(2, e);
print(total, total.toString(16), total.toString(2).length);
print(Math.max(Math.abs(-3), Math.floor(4.5), Math.round(3.5)), Math.min(Math.pow(2, 3), Math.abs(-9)));
