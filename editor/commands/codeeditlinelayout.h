#pragma once

// The text half of the editor's line-range commands: pure functions over
// line texts with no editor state, so the commands stay short and the rules
// can be tested on their own. Case transforms map each UTF-16 character to
// one (a character whose case form has another length keeps its form), so a
// converted text has the length of the original and a recorded replacement
// gives back exactly what it replaced.

#include <QString>
#include <QStringList>

class CodeEditLineLayout
{
public:
    // --- Case.
    static QString upperCase(const QString &text);
    static QString lowerCase(const QString &text);
    // Upper case, then every "0X" back to "0x".
    static QString upperCaseHex(const QString &text);
    // Upper case where it differs, else lower case.
    static QString switchedCase(const QString &text);
    // "foo_bar" -> "fooBar"; a run of n underscores keeps n - 1.
    static QString camelCase(const QString &text);
    // "fooBar" -> "foo_bar"; only a capital after a lower-case letter splits.
    static QString splitCase(const QString &text);

    // --- White space.
    static bool isSpaceOrTab(QChar character) { return character == QLatin1Char(' ') || character == QLatin1Char('\t'); }
    static bool isSpaceOnly(const QString &text);
    // The spaces and tabs at the start of the text (characters).
    static int leadingLength(const QString &text);
    // White space covering `width` display columns from column `start`: with
    // tabs, one tab to the next stop of `stopSize` when the width reaches it,
    // then tabs of `tabSize` and spaces.
    static QString whitespace(bool useTabs, int stopSize, int tabSize, int width, int start);
    // The display width of the white space the text starts with, when the
    // text starts at display column `start`.
    static int whitespaceWidth(const QString &text, int start, int tabSize);
    // Every run of white space of the line made again of tabs or spaces
    // covering the same display columns.
    static QString convertedWhitespace(const QString &text, int tabSize, bool useTabs);
    static QString spaces(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

    // --- Columns.
    // The words of each row (split at spaces, tabs belong to words) laid out
    // in columns: each word padded to its column's width plus one; a row
    // shorter than `width` (when above 0) padded to it.
    static QStringList columnize(const QStringList &rows, int width);
    // A line's column tokens: simplified, quoted parts and "//" comments
    // kept whole (the comment with the text glued before it).
    static QStringList tokenizeForColumns(const QString &line);
    // The lines' tokens lined up in columns under the smallest leading
    // count of spaces; `padTo` (block rows) pads each new row to the old
    // row's length.
    static QStringList columnTidy(const QStringList &lines, bool padToOldLength);
};
