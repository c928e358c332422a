#pragma once

// XML documents (and HTML, the same parser without folding): tags with their
// names, attributes and quoted values, comments, entity references and text,
// followed across lines. Start and end tags drive folding and smart
// indentation; comments fold when asked; links in comments and values.
//
// `state` between lines: the mode in its low four bits (0 text, 1 comment,
// 2 inside a tag after its name, 4 and 5 inside a double- or single-quoted
// value; any other value acts as text) and, while a tag is open, the flag
// 0x10 for a start tag or 0x20 for an end tag.

#include "editor/parsers/codeeditparser.h"

class CodeEditXMLParser : public CodeEditParser
{
public:
    enum Mode { Text = 0, Comment = 1, Tag = 2, DoubleQuoted = 4, SingleQuoted = 5 };
    enum TagFlag { StartTag = 0x10, EndTag = 0x20, TagFlags = 0x30, ModeBits = 0x0F };

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    QString delimiters() const override;
    bool supportsFolding() const override { return true; }
    bool supportsSmartIndent() const override { return true; }

private:
    class LineScan;
};

class CodeEditHTMLParser : public CodeEditXMLParser
{
public:
    bool supportsFolding() const override { return false; }
};
