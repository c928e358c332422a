#pragma once

// QxDoc documents: backslash commands with braced arguments, table bars,
// '%' remark lines, annotations and code blocks, coloured by the DocGen
// document scanner in the QxDoc dialect (no entities or tags, no '@'
// commands, its own twelve block commands, a braced argument for any other
// word). Ready to be registered; no file type registers it yet.

#include "editor/parsers/codeeditdocumentparser.h"

class StyledLineWriter;

class CodeEditQxDocParser : public CodeEditDocumentParser
{
public:
    // The first object fills the block commands.
    CodeEditQxDocParser();
    ~CodeEditQxDocParser() override;

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

    // Commands whose argument is the rest of the line.
    static QStringList blockCommands;
};

// Colours one line of QxDoc markup from `in`; `state` 4 inside a code block.
// Without a parser no code-block parser is made or used.
void scanQxDocMarkup(const ushort *&in, StyledLineWriter &out, int &state, CodeEditQxDocParser *parser);
