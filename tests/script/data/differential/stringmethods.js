// String methods where positions and texts are plain: searching, cutting,
// single units and splitting at a separator.
var text = 'the quick brown fox jumps over the lazy dog';
print(text.length, text.indexOf('the'), text.indexOf('the', 1), text.indexOf('cat'));
print(text.lastIndexOf('the'), text.lastIndexOf('o'), text.lastIndexOf('o', 20), text.lastIndexOf('t', 0));
print(text.indexOf('o', -4), text.indexOf('g', 42), text.lastIndexOf('dog', 99));
print(text.charAt(4), text.charAt(0) + text.charAt(42), text.charAt(43) == '', text.charAt(-1) == '');
print(text.charCodeAt(0), text.charCodeAt(3), isNaN(text.charCodeAt(99)));
print(text.substring(4, 9), text.substring(9, 4), text.substring(-5, 3), text.substring(40));
print(text.slice(4, 9), text.slice(-3), text.slice(-8, -4), text.slice(10, 2) == '', text.slice(40, 99));
print(String.fromCharCode(104, 105), String.fromCharCode(0x41, 0x42, 0x43), String.fromCharCode(0x3b1, 0x3c9).length);
var words = text.split(' ');
print(words.length, words[0], words[8], words.join('+'));
var csv = 'a,,b,c,';
var cells = csv.split(',');
print(cells.length, cells.join('|'), 'abc'.split(',').length, 'a::b::c'.split('::').join(' '));
// A small word count with the methods together.
var counts = {};
var longest = '';
for (var i = 0; i < words.length; i++) {
    var w = words[i];
    var first = w.charAt(0);
    counts[first] = (counts[first] ? counts[first] : 0) + 1;
    if (w.length > longest.length)
        longest = w;
}
print(counts['t'], counts['q'], counts['l'], longest, longest.length);
var codes = '';
for (var k = 0; k < 5; k++)
    codes = codes + text.charCodeAt(k) + (k < 4 ? ',' : '');
print(codes);
var rebuilt = '';
for (var k = 0; k < 9; k++)
    rebuilt = rebuilt + String.fromCharCode(text.charCodeAt(k) - 32 * (text.charAt(k) != ' '));
print(rebuilt);
print('Mississippi'.split('ss').join('-'), 'Mississippi'.lastIndexOf('ss'), 'Mississippi'.indexOf('ss', 3));
