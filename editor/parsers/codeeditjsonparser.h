#pragma once

// JSON text. The parser follows the nesting of objects and arrays across
// lines: member names in style 5, string values and numbers in style 1,
// true/false/null in style 3, URLs in strings as links, and a closing
// bracket that does not fit in style 37 (Error).
//
// `state` is the context at the current position: 0 top level, 2 an object
// expecting a member name, 3 an object after ':', 4 an array, 5 an object
// just opened (nothing but blanks since its '{', so '}' closes it as an
// empty object, also on a later line). `carriedText` is the stack of
// enclosing contexts, one digit per open bracket ('0' + the context before
// it), innermost last. The stack keeps at most `maximumStoredDepth` digits;
// deeper levels are only counted, after a '+', the context in force when the
// count began and the decimal count ("...+41234"), so that every closer
// still pops in balance while a pathologically deep file costs bounded
// memory per line.

#include "editor/parsers/codeeditparser.h"

class CodeEditJSONParser : public CodeEditParser
{
public:
    enum Context { TopLevel = 0, MemberName = 2, MemberValue = 3, Array = 4, EmptyObject = 5 };
    static constexpr int maximumStoredDepth = 1024;
    static constexpr int errorStyle = 37;

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    QString delimiters() const override;
    bool isCode(const CodeEditLine *line, int column) override;
    bool supportsFolding() const override { return true; }
    bool supportsSmartIndent() const override { return true; }

private:
    class LineScan;
};
