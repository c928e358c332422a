#pragma once

// DocGen documentation markup: the scanner that colours it in DocGen
// documents and in the documentation comments of C-like sources, and the
// command vocabulary it recognises. Code blocks of a document are coloured
// by the parser of their language (CodeEditDocumentParser).

#include "editor/parsers/codeeditdocumentparser.h"

#include <limits>

class StyledLineWriter;

class CodeEditDocGenParser : public CodeEditDocumentParser
{
public:
    // The first object fills the command vocabulary.
    CodeEditDocGenParser();
    ~CodeEditDocGenParser() override;

    // A line of a DocGen document: the markup scanner in document mode.
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

    // Fills the vocabulary once; later calls leave it as it is.
    static void fillVocabulary();

    // Commands that format or mark a word or a braced argument.
    static QStringList inlineCommands;
    static QStringList itemCommands;
    // Commands whose argument is the rest of the line.
    static QStringList blockCommands;
};

// Modes of scanDocMarkup.
enum DocMarkupMode { DocMarkupDocument = 0, DocMarkupBlockComment = 1, DocMarkupLineComment = 2 };

// Where a scan of a documentation comment may be taken up again: between
// the markup's items and inside the copies that may run to the line's end
// (a block command's argument, a task's, a table row). The scan reports
// the first such place at or after `nextAt` (a column of `line`) with what
// it needs to go on from there; the answer false stops it there.
class DocMarkupPoints
{
public:
    bool due(const ushort *in) const { return in - line >= nextAt; }
    // `resume`: the scan's own state at the place, never a null text.
    virtual bool reached(const QString &resume) = 0;

    const ushort *line = nullptr;
    qsizetype nextAt = std::numeric_limits<qsizetype>::max();

protected:
    ~DocMarkupPoints() = default;
};

// Colours DocGen markup from `in` to the end of the text (in a block comment
// up to a following "*/"), then terminates the output without counting the
// terminator. `state` is the caller's carried state: 4 inside a code block.
// In a document (`docParser` given) a block line goes whole to the block's
// parser. In a comment mode, `points` (may be null) gets the places the
// scan may be taken up at, and a scan given the `resume` text one of them
// reported goes on from there. False when `points` stopped the scan: then
// nothing more is written, not even the terminator.
bool scanDocMarkup(const ushort *&in, StyledLineWriter &out, int mode, int &state, CodeEditDocGenParser *docParser,
                   DocMarkupPoints *points = nullptr, const QString &resume = QString());

// The markup dialects the scanner reads.
struct DocMarkupDialect
{
    // '&' entities and '<' tags of DocGen documents.
    bool entitiesAndTags = true;
    // '@' introduces commands (outside annotations).
    bool atCommands = true;
    // QxDoc's table bars ('|', '||', then '<', '=', '>' or '|').
    bool tableBars = false;
    // DocGen's inline and item commands; otherwise every unlisted word
    // takes a braced argument.
    bool docGenVocabulary = true;
    // The block commands (argument to the end of the line).
    const QStringList *blockCommands = nullptr;
};

// The document mode of the scanner in a dialect, with the document's parser
// (its code blocks and state).
void scanDocumentMarkup(const ushort *&in, StyledLineWriter &out, const DocMarkupDialect &dialect, int &state,
                        CodeEditDocumentParser *documentParser);
