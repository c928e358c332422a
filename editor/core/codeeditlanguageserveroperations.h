#pragma once

// The code editor as a language-server document, apart from the
// TextDocumentInterface overrides: attaching and detaching the server, the
// requests the editor sends, suggestions, text edits from the server and
// hover tips. None is a slot: CodeEdit inherits them, so they are CodeEdit's
// members; the implementations are codeeditlanguageserver.cpp,
// codeeditserverresults.cpp, codeeditsuggestions.cpp and codeedithover.cpp.

#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditposition.h"

#include <QList>
#include <QPair>
#include <QString>

class CodeEdit;
class QHelpEvent;
class QPoint;
class QWidget;

namespace JSON {
class Value;
}

class CodeEditLanguageServerOperations
{
public:
    virtual ~CodeEditLanguageServerOperations() = default;

    void attachLanguageServer();
    void openInLanguageServer(int languageKind);
    // Sends didClose while the server runs and forgets the server.
    void detachLanguageServer();
    void serverInitialized();
    void updateIndentMode();
    void updateDiagnosticsEnabled();
    void highlightReferencesChanged();
    void requestDocumentHighlight();
    void repaintOrDefer();
    static void addFunctionListEntry(QString &text, int line, QList<QPair<int, QString>> &list);
    void requestSuggestions(bool explicitTrigger); void hideSuggestions(); void requestSignatureHelp();
    int wordLengthBeforeCaret() const;
    void addTemplateSuggestions(CodeEditSuggestionList &list) const;
    void positionSuggestionPopup();
    // Both clamp server positions to the document; one undo step each.
    void replaceRange(const CodeEditSelection &range, const QString &text);
    void applyTextEdits(const JSON::Value &edits);
    void showHoverToolTip(const CodeEditBufferPosition &position, const QPoint &point, QWidget *view,
                          const JSON::Value *result);
    CodeEditBufferPosition positionAtPoint(const QPoint &point, int topLine, int leftColumn, bool exact);
    void updateMouseCursor(Qt::KeyboardModifiers modifiers);
    // A view's tool-tip event over the text; true when handled.
    bool toolTipEvent(QHelpEvent *event, QWidget *view);
    CodeEditLanguageServerState languageServerState;

private:
    CodeEdit &self();
    const CodeEdit &self() const;
};
