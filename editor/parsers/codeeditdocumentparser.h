#pragma once

// What the DocGen and QxDoc document parsers share: the parser of the code
// block being coloured and the carried state that makes a block line's
// colours a function of the line's text and start state alone.
//
// While a code block is open (`state` 4) `carriedText` holds the block's
// language and its parser's own state and carried text. Before each block
// line the owned `codeBlockParser` is loaded from them, and made anew when it
// was made for another language (a block of another document was coloured in
// between); after the line they are stored back. In every other state
// `carriedText` is empty.

#include "editor/parsers/codeeditparser.h"

#include <memory>

class CodeEditDocumentParser : public CodeEditParser
{
public:
    ~CodeEditDocumentParser() override;

    // The state inside a code block.
    static constexpr int CodeBlockState = 4;

    // A code command: the old block parser is deleted, the one for
    // `language` made (none for an unknown language or without a name).
    void beginCodeBlock(const QString &language);
    void endCodeBlock();
    // Loads `codeBlockParser` from the carried text; answers whether there
    // is one to colour the line.
    bool loadCodeBlockParser();
    // Colours the line with the loaded block parser and carries its state.
    void colourCodeBlockLine(const ushort *text, CodeEditStyledText &out);
    // After a line: the carried text lives only inside a block.
    void settleCarriedText();

    // The parser of the current code block, if its language has one.
    std::unique_ptr<CodeEditParser> codeBlockParser;

    // The carried text of a block: length-prefixed language, then the inner
    // state and carried text (any characters survive).
    static QString encodeBlock(const QString &language, int innerState, const QString &innerCarried);
    static bool decodeBlock(const QString &carried, QString &language, int &innerState, QString &innerCarried);

private:
    QString m_codeBlockLanguage;
};
