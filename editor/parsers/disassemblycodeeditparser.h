#pragma once

// The lines of a debugger disassembly listing, each coloured as a whole:
// instruction lines (four blanks; the address field in style 4, symbol
// references '<name+offset>' in style 3 with the offset in style 1),
// separator lines ("---", style 5, every '-' shown as U+2014 so the rule is
// continuous), label lines ('<', style 3) and source lines (style 2).
// Markers are written every time, without comparing with the style before;
// nothing carries between lines. Not registered for any file type: each
// disassembly view makes its own.

#include "editor/parsers/codeeditparser.h"

class DisassemblyCodeEditParser : public CodeEditParser
{
public:
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

    static constexpr ushort emDash = 0x2014;
};
