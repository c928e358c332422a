var d = new Date(); d.setTime(210866932800000); d.setMonth(1, 29); d.setHours(25, 61, 61, 1001);
var o = {}; o.f = Date.prototype.setFullYear; d.setFullYear(-4714, 10, 23); d.toString() + d.getTime() + d.getDay();
d.setTime(-1e300); d.getHours(); d.toDateString(); d.setTime(8.64e15); d.toUTCString(); (new Date(1, 2)).setDate(31);
