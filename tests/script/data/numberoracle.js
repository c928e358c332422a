// Answers what the language makes of numbers and texts: reads a JSON file
// {"numbers": [[value, radix], ...], "texts": [text, ...]} and prints
// {"strings": [...], "numbers": [...]}: Number.prototype.toString of each
// number in its radix, and the bits of Number(text) as 16 hexadecimal
// digits ("NaN" for any NaN).
'use strict';
const fs = require('fs');
const input = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const view = new DataView(new ArrayBuffer(8));
function bits(value) {
    if (Number.isNaN(value))
        return 'NaN';
    view.setFloat64(0, value);
    return view.getBigUint64(0).toString(16).padStart(16, '0');
}
const strings = input.numbers.map(([value, radix]) => value.toString(radix));
const numbers = input.texts.map((text) => bits(Number(text)));
process.stdout.write(JSON.stringify({ strings, numbers }));
