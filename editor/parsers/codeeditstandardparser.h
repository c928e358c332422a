#pragma once

// The configurable parser of languages with C-like lexical rules: block and
// line comments (documentation comments in DocGen markup), quoted strings
// with escapes, raw strings through two hooks, preprocessor directives,
// numbers, words from the keyword lists, operators and braces.
//
// States carried between lines: 0 code, 1 block comment, 3 documentation
// block comment, 4 code block inside one, 5 raw string (its delimiter in
// `carriedText`), 34 and 39 a double- or single-quoted string continued by
// a final backslash.

#include "editor/parsers/codeeditparser.h"

#include <QHash>

class StyledLineWriter;

class CodeEditStandardParser : public CodeEditParser
{
public:
    CodeEditStandardParser(bool caseSensitive, bool colourFunctionCalls);
    ~CodeEditStandardParser() override;

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    // Lines are taken up between tokens and inside comments (documentation
    // comments too) and strings.
    bool resumesLines() const override { return true; }
    void resumeLine(const ushort *line, int length, const CodeEditParsePoint &from, CodeEditStyledText &out,
                    int capacity, CodeEditFoldCounts &counts, CodeEditParsePointSink *points) override;
    bool isCode(const CodeEditLine *line, int column) override;
    bool supportsFolding() const override { return true; }
    bool supportsSmartIndent() const override { return true; }

    // Whether a raw string opens at `text`: `length` characters through the
    // opening parenthesis, its delimiter in `delimiter`. None here.
    virtual bool rawStringStart(const ushort *text, int &length, QString &delimiter);
    // Whether the raw string of `delimiter` closes at `text` (`length`
    // characters). None here.
    virtual bool rawStringEnd(const ushort *text, int &length, const QString &delimiter);

    // A fourth word list; nothing reads it.
    QStringList reservedWords;
    bool caseSensitive;
    bool colourFunctionCalls;

private:
    class LineScan;

    // The style of a word from the lists (3 keyword, 6 directive, 0 none),
    // looked up in a table made from the lists on first use and again
    // whenever a list is replaced.
    int wordStyle(const QString &word);

    QHash<QString, int> m_wordStyles;
    QStringList m_indexedLists[3];
};
