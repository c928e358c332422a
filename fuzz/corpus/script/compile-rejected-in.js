var o = {};
var b = "x" in o;
