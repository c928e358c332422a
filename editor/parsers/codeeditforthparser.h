#pragma once

// Forth sources, word by word: words from the keyword lists (style 6), the
// name a defining word introduces (style 3), brace comments over lines
// (state 1), '\ ' and '( ' comments, quoted text and the text of string
// words (style 1). After a parsing word the next word is never read as a
// comment or string opener. ':' and ';' are the delimiter pair. Only C
// white space separates words (U+00BB and U+00B7 do not); the two word
// flags never carry to the next line.

#include "editor/parsers/codeeditparser.h"

class CodeEditForthParser : public CodeEditParser
{
public:
    CodeEditForthParser();
    explicit CodeEditForthParser(const QStringList &keywordList);
    CodeEditForthParser(const QStringList &keywordList, const QStringList &directiveList);

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    QString delimiters() const override;

    QStringList parsingWords;
    QStringList definingWords;

private:
    class LineScan;
};
