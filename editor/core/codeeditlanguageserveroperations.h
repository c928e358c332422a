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

class CodeDocument;
class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCoordinates;
class CodeEditParser;
class CodeEditSignatureAndSuggestionPopup;
class CodeEditTextMetrics;
class CodeEditCaret;
struct CodeEditSettingsState;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditTimers;
struct CodeEditPointerState;
class QHelpEvent;
class QPoint;
class QRect;
class QWidget;

namespace JSON {
class Value;
}

namespace LanguageServer {
class TextDocumentInterface;
}

// What the language-server operations ask of the editor beyond its
// document, state and measures.
class CodeEditLanguageServerHost
{
public:
    // The editor as the server's open document, and as the widget its
    // views sit in (tips and pop-ups are placed over it).
    virtual LanguageServer::TextDocumentInterface &textDocument() = 0;
    virtual QWidget &widget() = 0;
    virtual CodeEditParser *parser() const = 0;
    virtual bool checkEditable() = 0;
    // A selection with content (a block one has width).
    virtual bool isSelecting() const = 0;
    virtual void setCaretPosition(const CodeEditBufferPosition &position) = 0;
    virtual void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) = 0;
    virtual void deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, bool record) = 0;
    // The tips a view shows itself (links, fold previews); true when handled.
    virtual bool viewTipEvent(QHelpEvent *event, QWidget *view) = 0;
    // The completion and signature pop-up, made for the editor when there is none.
    virtual CodeEditSignatureAndSuggestionPopup *suggestionPopup() = 0;
    // The program's tool tip for the editor at a position, with the
    // rectangle of `view` it stays up over.
    virtual void showTip(const QPoint &globalPosition, const QString &text, QWidget *view, const QRect &hotRect,
                         const CodeEditBufferPosition &position) = 0;
    // The editor's message (the main window's status bar shows it).
    virtual void showMessage(const QString &text) = 0;

protected:
    ~CodeEditLanguageServerHost() = default;
};

class CodeEditLanguageServerOperations
{
public:
    // The document's lines and path, the caret and view fields, the
    // server-side state, the position conversions and measures, the edit
    // brackets.
    CodeEditLanguageServerOperations(CodeDocument &document, CodeEditSettingsState &settings,
                                     const CodeEditFontState &fonts, const CodeEditViewState &viewState,
                                     CodeEditTimers &timers, const CodeEditPointerState &pointerState,
                                     const CodeEditCaret &caret,
                                     CodeEditLanguageServerState &serverState, const CodeEditCoordinates &coordinates,
                                     CodeEditTextMetrics &metrics, CodeEditBrackets &brackets,
                                     CodeEditLanguageServerHost &host);
    CodeEditLanguageServerOperations(const CodeEditLanguageServerOperations &) = delete;
    CodeEditLanguageServerOperations &operator=(const CodeEditLanguageServerOperations &) = delete;

    // Opens the document on the server of its language, unless its text
    // is longer than a server is handed (then says so, once an editor).
    void attachLanguageServer();
    void openInLanguageServer(int languageKind);
    // Sends didClose while the server runs and forgets the server.
    void detachLanguageServer();
    // The text grew too long for the server while it was open there.
    void closeTooLargeText();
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
    // on its line, after its start, with only identifier characters between.
    bool caretInCompletionWord() const;
    // Hides the suggestion list of this editor once the caret has left the
    // word it completes (typed "(", a blank or punctuation, moved away),
    // whichever answers came in which order; a signature tip stays.
    void hideSuggestionsLeftBehind();
    // The suggestion list is shown, for this editor.
    bool showsSuggestionList() const;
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
    // The caret's line and the start of the word that ends at it, for the
    // request going out now.
    void rememberCompletionWord();
    void tellTooLarge();

    CodeDocument &m_document;
    CodeEditBuffer &m_buffer;
    CodeEditSettingsState &m_settings;
    const CodeEditFontState &m_fonts;
    const CodeEditViewState &m_viewState;
    CodeEditTimers &m_timers;
    const CodeEditPointerState &m_pointerState;
    const CodeEditCaret &m_caret;
    CodeEditLanguageServerState &m_serverState;
    const CodeEditCoordinates &m_coordinates;
    CodeEditTextMetrics &m_metrics;
    CodeEditBrackets &m_brackets;
    CodeEditLanguageServerHost &m_host;
    // The server's side of the document: its server, language and version.
    LanguageServer::TextDocumentInterface &m_textDocument;
};
