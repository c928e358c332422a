// Integer arithmetic, bit operations, comparisons and conversions.
print(7 * 6, 7 - 10, 100 / 4, 17 % 5, -17 % 5);
print(1 << 10, -1 >>> 28, -256 >> 4, 5 & 3, 5 | 3, 5 ^ 3, ~7);
print(0x1F, 010 + 0, 1e3, 2147483647 + 1, -2147483648 - 1);
print(parseInt('42'), parseInt('0x1F'), parseInt('ff', 16), parseInt('101', 2), parseInt('42 px'));
print(isNaN('abc'), isNaN('12'), isFinite('12'), isFinite(1 / 0));
print(1 / 0, -1 / 0, 0 / 0 == 0 / 0);
print(true + 1, null + 1, '5' * '4', '5' - 2, '5' + 2);
var big = 1;
for (var i = 0; i < 50; i++) big = big * 2;
print(big, big + 1);
var x = 10;
x += 5; x -= 3; x *= 2; x /= 4; x %= 4; x <<= 3; x >>= 1; x |= 1; x &= 13; x ^= 6;
print(x);
var n = 5;
print(n++, n, ++n, n--, --n, n);
