#pragma once

// DocGen documentation markup: the scanner that colours it in DocGen
// documents and in the documentation comments of C-like sources, and the
// command vocabulary it recognises.

#include "editor/parsers/codeeditparser.h"

#include <memory>

class StyledLineWriter;

class CodeEditDocGenParser : public CodeEditParser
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

    // The parser of the code block being coloured, if its language has one.
    std::unique_ptr<CodeEditParser> codeBlockParser;
};

// Modes of scanDocMarkup.
enum DocMarkupMode { DocMarkupDocument = 0, DocMarkupBlockComment = 1, DocMarkupLineComment = 2 };

// Colours DocGen markup from `in` to the end of the text (in a block comment
// up to a following "*/"), then terminates the output without counting the
// terminator. `state` is the caller's carried state: 4 inside a code block.
void scanDocMarkup(const ushort *&in, StyledLineWriter &out, int mode, int &state, CodeEditDocGenParser *docParser);
