var t = ''; for (var r = 0; r < 40; r++) t = t + (12345).toString(r % 37 + 2 - 2 * (r > 36)); t.length + (5).toString(37);
