(function () { return 1; })();
f()();
with (o) { while (c) { if (d) break; continue; } }
o.n++; ++o[k]; with (o) x--;
