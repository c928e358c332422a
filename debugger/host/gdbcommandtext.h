#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The texts the gdb debugger puts into command lines, each quoted for the
// one reader that takes it apart again: gdb's MI command parser, /bin/sh,
// or gdb's own stream output.
namespace gdbcommandtext {

// A text as one quoted MI argument: between double quotes, with every
// backslash and double quote after a backslash. gdb's MI parser keeps the
// character after a backslash as it is and knows no other escape, so a
// text holding a line feed, a carriage return or a NUL cannot be passed:
// nothing then.
std::optional<QString> miQuoted(const QString &text);

// A word for a POSIX shell: between single quotes, each "'" written '\''
// (an empty word is ''); a word of letters, digits and "@%+=:,./_-" only
// stays as it is. The shell passes it on as exactly this one word.
QString shellQuoted(const QString &word);
// The words, each quoted, joined by single blanks: a command line that
// the shell splits back into exactly these words.
QString shellCommandLine(const QStringList &words);

// Every blank preceded by a backslash.
QString escapeSpaces(const QString &text);

// The text of a stream record's C string (without its quotes), decoded:
// "\n" a line feed, "\t" a tab, "\"" a quote, "\\" one backslash, octal
// escapes as UTF-8 bytes; carriage returns are dropped.
QString unescapeStreamText(const QString &text);

// Whether a text holds decimal digits only (and at least one).
bool isDecimalNumber(const QString &text);

} // namespace gdbcommandtext
