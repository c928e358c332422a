#pragma once

// Turns a document's semantic-token words into what the editor shows: the
// coloured ranges of each line, the lines of inactive code, the include
// list and the function list.

#include "editor/document/codeeditposition.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class CodeEditLine;
class CodeEditLines;
namespace LanguageServer {
class SemanticTokenBuffer;
}
namespace StudioLanguageServer {
class UserData;
}

class CodeEditSemanticTokenDecoder
{
public:
    // The document text between two positions (the function list collects
    // parameter lists with it).
    using TextReader = std::function<QString(const CodeEditBufferPosition &, const CodeEditBufferPosition &)>;

    CodeEditSemanticTokenDecoder(const StudioLanguageServer::UserData &legend, bool colouring, TextReader reader);

    // Walks the lines once: replaces their kind-3 annotations, sets the
    // inactive-code flag of whole-line comments and clears it elsewhere,
    // and rebuilds both lists. Tokens that point past the document or past
    // their line's text are skipped, and a trailing partial token is
    // ignored. Whether any line's annotations or flags changed.
    bool apply(CodeEditLines &lines, const LanguageServer::SemanticTokenBuffer &tokens,
               QList<QPair<int, QString>> &includeList, QList<QPair<int, QString>> &functionList);

    // The colour-scheme style of a token; 0 for none.
    int style(quint32 type, quint32 modifiers) const;

    // Called for each line the walk marks inactive (the editor stops its
    // dimming there when the debugger knows the line to hold code).
    std::function<void(int lineIndex, CodeEditLine &line)> inactiveLineFound;

private:
    bool isFunction(quint32 type) const;

    const StudioLanguageServer::UserData &legend;
    bool colouring;
    TextReader readText;
};
