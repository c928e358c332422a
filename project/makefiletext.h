#pragma once

#include "support/process.h"

#include <QString>

// Texts of a makefile, each for one place in it: words of recipe lines that
// /bin/sh passes on unchanged, and paths in rule lines that make reads as
// one file name.
namespace makefiletext {

// A word of a recipe line as /bin/sh must see it to pass it on unchanged,
// with every "$" doubled for make: a word without characters special to the
// shell stays as it is, one whose only special characters are blanks, ";"
// and double quotes goes in double quotes (each double quote after a
// backslash), any other in single quotes (each "'" written '\''); an empty
// word is ''.
QString recipeWord(const QString &word);
// A text between single quotes for /bin/sh, "$" doubled for make.
QString singleQuoted(const QString &text);
// A path as the target of a rule: blanks, "#", ":", "%", "*", "?", "["
// and "]" after a backslash, "$" doubled. ("=" and ";" cannot be escaped in
// a rule line.)
QString target(const QString &path);
// A path as a prerequisite: the same but for "%", which make takes as it is.
QString prerequisite(const QString &path);
// The path of an "-include" line: "$" doubled and "#" after a backslash;
// blanks separate the files included, as make reads them.
QString includedFile(const QString &path);
// The sh redirections of a command's output (" > file", " 2>&1", ...), or
// an empty text.
QString redirections(const OutputRedirection &redirection);

} // namespace makefiletext
