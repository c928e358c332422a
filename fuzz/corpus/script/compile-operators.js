var x = 5, y = 3, z;
z = x & y | x ^ y << 2 >> 1 >>> 0;
z = !x || y && ~x;
z = typeof x == "number" != false;
z = void 0;
z = -x + +y;
x += 1; x -= 1; x *= 2; x /= 2; x %= 3;
x <<= 1; x >>= 1; x >>>= 1; x &= 7; x |= 8; x ^= 1;
x++; x--; ++x; --x;
var o = {n: 1};
o.n++; ++o["n"]; delete o.n; delete o["m"];
z = x < y ? x : y;
z = x <= y, x > y, x >= y;
do {
    x--;
} while (x > 0)
while (y) y--;
