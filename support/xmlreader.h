#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

class XMLDocument;
class XMLNode;

// The parser's working record.
struct XMLParserState
{
    enum Error { NoError = 0, BadName = 1, TagMismatch = 2, TooDeep = 3 };

    const char *tokenStart = nullptr;
    const char *tokenEnd = nullptr;
    const char *cursor = nullptr;
    int line = 0; // zero-based, at the failure when there is one
    int error = NoError;
    bool keepText = false;
    // False: with keepText, character data that is only white space and
    // stands beside a child element (the layout between elements) is not
    // kept; white space alone inside an element without children is.
    bool keepLayoutText = true;
    // True: the caller owns the buffer and needs none of it after the
    // parse; the pages the parser has passed are handed back to the system
    // as it goes, so a large file's bytes and its tree are not both held.
    bool releaseConsumed = false;
    // Set by a parse that reached the end of its input with elements still
    // open, which is no error: the innermost one's name and zero-based line
    // (-1 when every element was closed).
    QByteArray unclosedName;
    int unclosedLine = -1;
    // Set by a parse that met an element after the root element had
    // closed (the later one replaces it), which is no error either: the
    // first such element's name and zero-based line (-1: none).
    QByteArray extraRootName;
    int extraRootLine = -1;
};

// Elements may nest this deep; deeper input is refused rather than risking
// the stack of the recursive tree walks.
constexpr int maxXMLDepth = 10000;

// A forgiving single-pass parser over [begin, end) (a NUL byte also ends the
// input). Answers the root reached so far, with the error in the state;
// elements are made through the document's factory.
std::unique_ptr<XMLNode> parseXML(XMLParserState &state, XMLDocument &document, const char *begin, const char *end);

// Decodes the reference at token[index] (a '&') into `out` and answers its
// byte count, leaving `index` on the closing ';'. A reference it does not
// know yields '&' alone with `index` unchanged, so the rest stays as text.
// Numeric references up to 0xFF give that one byte, larger ones UTF-8.
int decodeXMLReference(const char *token, qsizetype length, qsizetype &index, char out[4]);
