#pragma once

// The C and C++ parser: the standard C-like parser with the C and C++ words
// (keywords, standard type names, Arm vector types) and C++ raw strings
// (an optional encoding prefix u8, u, U or L, then R"delimiter( ... )delimiter"
// with a delimiter of at most 16 characters).

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditCParser : public CodeEditStandardParser
{
public:
    explicit CodeEditCParser(bool colourFunctionCalls);

    bool rawStringStart(const ushort *text, int &length, QString &delimiter) override;
    bool rawStringEnd(const ushort *text, int &length, const QString &delimiter) override;

    // The longest raw-string delimiter.
    static constexpr int maximumDelimiter = 16;
};

// The C and C++ words, built once and shared by every parser holding them.
QStringList cppKeywordList();
