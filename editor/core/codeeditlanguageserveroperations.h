#pragma once

// The code editor as a language-server document, apart from the
// TextDocumentInterface overrides: attaching and detaching the server, the
// requests the editor sends, suggestions, text edits from the server and
// hover tips. None is a slot: an editor owns one (`CodeEdit::languageServer`),
// which keeps its document state in the editor's `languageServerState`; the
// implementations are codeeditlanguageserver.cpp, codeeditserverresults.cpp,
// codeeditsuggestions.cpp and codeedithover.cpp.

#include "editor/core/codeeditlanguageserverstate.h" // CodeEditSuggestionList
#include "editor/document/codeeditposition.h"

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
    explicit CodeEditLanguageServerOperations(CodeEdit &editor) : m_editor(editor) {}
    CodeEditLanguageServerOperations(const CodeEditLanguageServerOperations &) = delete;
    CodeEditLanguageServerOperations &operator=(const CodeEditLanguageServerOperations &) = delete;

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
    // The caret is still in the word the latest completion request was for:
    // moved only over identifier characters on its line.
    bool caretInCompletionWord() const;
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

private:
    CodeEdit &m_editor;
};
