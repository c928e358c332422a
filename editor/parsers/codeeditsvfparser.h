#pragma once

// Serial Vector Format files: command and parameter words (style 3), TAP
// state names and fixed option words (style 6), every other word or number
// as a literal, punctuation as operators, '!' and "//" comments. Words are
// compared in lower case. Nothing carries from line to line.

#include "editor/parsers/codeeditparser.h"

class CodeEditSVFParser : public CodeEditParser
{
public:
    CodeEditSVFParser();

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

    QStringList commandWords;
    QStringList stateWords;
};
