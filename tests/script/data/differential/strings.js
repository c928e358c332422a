// Building strings with + and compound assignment, and number to text.
var s = '';
for (var i = 0; i < 10; i++)
    s += i;
print(s);
var line = '';
for (var row = 1; row <= 3; row++) {
    line = '';
    for (var col = 1; col <= 4; col++)
        line = line + (row * col) + (col < 4 ? ' ' : '');
    print(line);
}
var words = ['alpha', 'beta', 'gamma'];
var sentence = '';
for (var k = 0; k < words.length; k++)
    sentence = sentence + (k ? ', ' : '') + words[k];
print(sentence + '.');
print('1' + 2 + 3, 1 + 2 + '3', '' + true + null + undefined);
print(-0 + '', 1e20 + '', 123456789012 + '', -42 + '');
print('a' < 'b', 'B' < 'a', 'abc' < 'abd', '10' < '9', 10 < 9);
var t = 'x';
t += t; t += t; t += t;
print(t);
