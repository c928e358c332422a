var a = [1, , 2, ];
var b = [, , ];
var empty = [];
var o = {x: 1, "y z": 2, 3: [4, 5], nested: {deep: true}, };
var none = {};
var s = 'single' + "double" + '\x41\u0042\101\n';
var n = 0x1F + 010 + .5 + 1e3 + 2.5E-1;
a[3] = o["y z"] + o[3][1];
