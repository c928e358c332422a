#pragma once

#include <QByteArray>
#include <QStringList>

// Readers of the two plain-text lists a project may name: an additional
// options file (one compiler, assembler or linker option per line) and a
// link inputs file (one input per line). Both take the file's bytes, so that
// they can be tried on any input without a file; text is read as UTF-8.

// One option per line, as written (leading and trailing blanks kept).
// Lines end at "\n" or "\r\n"; a last line without a line end counts. Lines
// that start with "#" or "//" are remarks, and "/*" to the next "*/" is a
// comment, also across lines: the text around a comment stays. Lines left
// empty (or holding only blanks once a comment went) give nothing.
QStringList additionalOptionsFromText(const QByteArray &contents);

// Every line without its line end ("\n" or "\r\n") and otherwise untouched;
// empty lines give empty inputs, a last line without a line end counts.
QStringList inputsFromText(const QByteArray &contents);
