/**
 * A fixture for the JavaScript parser, checked with node --check and
 * compared with pygments' JavaScript lexer. See http://example.org/js.
 */
"use strict";

// Line comment with "quotes" and 'apostrophes' inside.
var greeting = "Hello, \"world\" // not a comment";
var single = 'it\'s /* not a comment */';
var empty = "";

/* A block comment
   over three lines with a link https://example.org/a?b=c
   ends here. */
function add(a, b) {
    return a + b; // the sum
}

function describe(value) {
    if (typeof value === "string") {
        return 'text: ' + value;
    }
    return "other" + /* inline */ ' value';
}

var table = { first: "1", second: '2', third: add(1, 2) };
console.log(describe(greeting), single, empty, table);
