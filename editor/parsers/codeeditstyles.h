#pragma once

// The style numbers that colouring parsers write into styled lines (indexes
// into the editor's style table of CodeEditStyledText::StyleCount entries),
// their names as the colour-scheme options show them, and the attribute
// values of the styled-line encoding.

#include <QtGlobal>

namespace CodeEditStyle {

enum : ushort {
    EditorText = 0,
    Literal = 1,
    Comment = 2,
    Keyword = 3,
    Disassembly = 4,
    XmlMarkup = 5,
    PreprocessorControl = 6,
    Operator = 7,
    Register = 8,
    Function = 9,
    Fixme = 10,
    Attention = 11,
    Lint = 12,
    DocGenKeyword = 13,
    DocGenArgument = 14,
    DocGenCode = 15,
    XmlAttribute = 16,
    String = 29,
    StringDelimiter = 30,
    StringEscape = 31,
    XmlDelimiter = 32,
    Link = 73,
};

// Attribute values written after the marker (low byte 0x4A on, 0x4B off).
enum : ushort {
    UnderlineOn = 0x014A,
    UnderlineOff = 0x014B,
    BoldOn = 0x024A,
    ItalicOn = 0x044A,
    HeadingLine = 0x084A,
};

struct Name
{
    ushort number;
    const char *name;
};

// The styles parsers write, in number order.
inline constexpr Name names[] = {
    {EditorText, "Editor Text"},
    {Literal, "Literal"},
    {Comment, "Comment"},
    {Keyword, "Keyword"},
    {Disassembly, "Disassembly"},
    {XmlMarkup, "XML Markup"},
    {PreprocessorControl, "Preprocessor Control"},
    {Operator, "Operator"},
    {Register, "Register"},
    {Function, "Function"},
    {Fixme, "FIXME"},
    {Attention, "ATTENTION"},
    {Lint, "Lint"},
    {DocGenKeyword, "DocGen Keyword"},
    {DocGenArgument, "DocGen Argument"},
    {DocGenCode, "DocGen Code/Verbatim"},
    {XmlAttribute, "XML Attribute"},
    {String, "String"},
    {StringDelimiter, "String Delimiter"},
    {StringEscape, "String Escape"},
    {XmlDelimiter, "XML Delimiter"},
    {Link, "Link"},
};

} // namespace CodeEditStyle
