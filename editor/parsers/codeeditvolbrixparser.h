#pragma once

// Volbrix BASIC programs: line numbers, keywords looked up in upper case,
// strings without escapes, numbers, operators, REM and apostrophe comments.
// Nothing carries from line to line.

#include "editor/parsers/codeeditparser.h"

class CodeEditVolbrixParser : public CodeEditParser
{
public:
    // The default keywords (320 upper-case words).
    CodeEditVolbrixParser();
    // Keywords the caller keeps alive (not copied, not owned); null makes no
    // word a keyword.
    explicit CodeEditVolbrixParser(const QStringList *keywordList);

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

    const QStringList *keywordList() const { return m_keywords; }

    // The default keywords: one list for the whole program, made on first use.
    static const QStringList &defaultKeywords();
    // How many default lists were ever made (one at most; for tests).
    static int defaultKeywordListsMade();

private:
    const QStringList *m_keywords;
};
