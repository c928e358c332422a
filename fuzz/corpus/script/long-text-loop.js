var s = "x"; for (var i = 0; i < 23; i++) s += s;
var t = s; while (true) t = s + "y" + (t.length & 7);
