#pragma once

// Takes apart the answers of the language server to the requests an editor
// made (completion, highlights, links, formatting, hover, on-type
// formatting, signatures) and turns them into suggestions, line marks, text
// edits and tool tips. Every position from the server is clamped to the
// document before it is used.

#include "editor/document/codeeditposition.h"

#include <QString>

class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditLanguageServerHost;
class CodeEditLanguageServerOperations;
class CodeEditSelectionQueries;
struct CodeEditLanguageServerState;
struct CodeEditViewState;
namespace JSON {
class Value;
}
namespace LanguageServer {
struct Position;
}

// A server position as a buffer position inside the document: a line past
// the last is the end of the document, a character past its line the
// line's end; negative numbers count as 0.
CodeEditBufferPosition clampServerPosition(const CodeEditBuffer &buffer, const LanguageServer::Position &position);

// The parts of an editor the answers go to.
struct CodeEditServerResultParts
{
    CodeEditBuffer &buffer;
    // The current view.
    const CodeEditViewState &viewState;
    const CodeEditCaret &caret;
    const CodeEditSelectionQueries &selection;
    // The explicit-request mark, the hover request and the batched repaints.
    CodeEditLanguageServerState &serverState;
    CodeEditLanguageServerOperations &languageServer;
    CodeEditBrackets &brackets;
    // The document's server, the suggestion pop-up and the caret.
    CodeEditLanguageServerHost &host;
};

class CodeEditServerResults
{
public:
    explicit CodeEditServerResults(const CodeEditServerResultParts &parts) : m_parts(parts) {}

    // Handles the answer of a request of `kind` (3 to 11).
    void handle(int kind, const JSON::Value &result);

    void completion(const JSON::Value &result);
    void highlights(const JSON::Value &result);
    void links(const JSON::Value &result);
    // Kind 7 (whole document, then the blank lines at its end) or 8.
    void formatting(const JSON::Value &result, bool wholeDocument);
    void onTypeFormatting(const JSON::Value &result);
    void signatures(const JSON::Value &result);
    void hover(const JSON::Value &result);

    // A signature label with the parameter [start, end] underlined; the
    // label escaped, unmarked unless 0 < start <= end <= its length.
    static QString markedSignature(const QString &label, int start, int end);

private:
    CodeEditServerResultParts m_parts;
};
