var s = 'a,b'; for (var i = 0; i < 12; i++) s = s + s;
s.split(',').length; s.split('').length; s.replace('', '-').length; s.replace(',', ',,,').length;
'abc'.lastIndexOf('', 1e10); 'abc'.indexOf('c', -1e10); 'x'.slice(-1 / 0, 1 / 0); String.fromCharCode(65601, -1);
(1e308).toFixed(20); (-0.5).toFixed(0); Math.max(-0, 0, NaN); Math.round(-0.5); Number.MIN_VALUE.toFixed(20);
for (var j = 0; j < 6; j++) s = s + s; s.split(',');
