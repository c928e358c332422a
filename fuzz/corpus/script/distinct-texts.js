var s = ""; for (var i = 0; i < 1e7; i++) { s = "x" + i; }
var o = {}; for (var j = 0; j < 1e7; j++) { o.t = ("y" + j).toUpperCase().length + String(j); }
