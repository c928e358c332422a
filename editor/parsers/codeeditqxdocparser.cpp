/*
 * Colours QxDoc lines by running the shared document scanner with one fixed dialect. The dialect
 * refers to blockCommands, which stays empty until the first parser object is made.
 */
#include "editor/parsers/codeeditqxdocparser.h"

#include "editor/parsers/codeeditdocgenparser.h"
#include "editor/parsers/styledlinewriter.h"

QStringList CodeEditQxDocParser::blockCommands;

CodeEditQxDocParser::CodeEditQxDocParser()
{
    if (blockCommands.isEmpty())
        blockCommands = {"H1", "H2", "H3", "H4", "R1", "R2", "R3", "R4", "HU", "HBody", "include", "present"};
}

CodeEditQxDocParser::~CodeEditQxDocParser() = default;

void CodeEditQxDocParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    // A null text is replaced by an empty line, because the scanner needs a position it can read.
    static const ushort empty = 0;
    const ushort *in = text ? text : &empty;
    scanQxDocMarkup(in, writer, state, this);
    settleCarriedText();
}

void scanQxDocMarkup(const ushort *&in, StyledLineWriter &out, int &state, CodeEditQxDocParser *parser)
{
    // Holds the address of the list, not a copy, so later changes to the list count too.
    static const DocMarkupDialect dialect{false, false, true, false, &CodeEditQxDocParser::blockCommands};
    scanDocumentMarkup(in, out, dialect, state, parser);
}
