// Keyboard input of the code editor: a key press is offered, in this order,
// to Escape's own work, to the snippet placeholders, to the suggestion popup,
// to the key map, to the repeat count, and finally typed (with automatic
// comment and surround of a stream selection, overwrite mode, the grouping of
// typed characters into one undo step and the completion triggers). Also the
// event routing (input-method text, deferred deletion under the host's nested
// processing, Tab kept in the editor) and the command-enabled question.

#include "editor/commands/codeeditkeyboard.h"

#include "editor/commands/codeeditsuggestionrows.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditprivate.h"
#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/editorpopup.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/codeedittypingrequests.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/server.h"
#include "support/path.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace {

// Value of the final caret place among a snippet's placeholders.
constexpr int KeyFinalSnippetPlace = 2147483647;

// Update flags: consider showing completion, ask for signature help, close
// the suggestion list.
constexpr int ConsiderCompletion = 0x8000;
constexpr int AskSignatureHelp = 0x40000;
constexpr int CloseSuggestions = 0x10000;
constexpr int AlwaysAskSignatureHelp = 0x20000;

// The pair a key surrounds a selection with; false for other keys.
bool surroundPair(int key, QString &open, QString &close)
{
    switch (key) {
    case Qt::Key_QuoteDbl: open = close = QStringLiteral("\""); return true;
    case Qt::Key_ParenLeft: case Qt::Key_ParenRight: open = QStringLiteral("("); close = QStringLiteral(")"); return true;
    case Qt::Key_Less: case Qt::Key_Greater: open = QStringLiteral("<"); close = QStringLiteral(">"); return true;
    case Qt::Key_BraceLeft: case Qt::Key_BraceRight: open = QStringLiteral("{"); close = QStringLiteral("}"); return true;
    default: return false;
    }
}

CodeEditSuggestionRows *visibleSuggestionList()
{
    auto *list = dynamic_cast<CodeEditSuggestionRows *>(editorPopup().data());
    return list && list->isSuggestionListVisible() ? list : nullptr;
}

bool isSignatureTipVisible()
{
    auto *popup = dynamic_cast<CodeEditSuggestionRows *>(editorPopup().data());
    return popup && popup->isSignatureTipVisible();
}

} // namespace

// --- Event routing.

bool CodeEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod: {
        const QString text = static_cast<QInputMethodEvent *>(event)->commitString();
        if (!text.isEmpty())
            keyboard.typeText(text, Qt::NoModifier, 0);
        event->accept();
        return true;
    }
    case QEvent::DeferredDelete:
        // Never deleted from inside the host's nested processing.
        if (keyboardState.deletionGuard.holdBack(*this))
            return true;
        return QWidget::event(event);
    case QEvent::KeyPress:
        // Directly, so that Tab and Backtab never move the focus away.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return event->isAccepted();
    default:
        return QWidget::event(event);
    }
}

void CodeEdit::keyPressEvent(QKeyEvent *event)
{
    keyboard.keyPress(event);
}

void CodeEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control && editorPopup())
        editorPopup()->setWindowOpacity(1.0);
    QWidget::keyReleaseEvent(event);
}

// --- The editor's side of the keyboard.

void CodeEdit::Private::KeyboardAdapter::runCommand(const QByteArray &signature)
{
    invokeEditorSlot(&m_editor, signature);
}

void CodeEdit::Private::KeyboardAdapter::applySuggestion(CodeEditSuggestion &suggestion)
{
    suggestion.apply(&m_editor);
}

// --- Key presses.

Qt::KeyboardModifiers CodeEditKeyboard::heldModifiers(const QKeyEvent &event)
{
    return event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

int CodeEditKeyboard::keyCode(const QKeyEvent &event)
{
    return event.key() | int(heldModifiers(event));
}

void CodeEditKeyboard::keyPress(QKeyEvent *event)
{
    if (event->key() == 0) {
        event->accept();
        return;
    }
    event->accept();
    const Qt::KeyboardModifiers held = heldModifiers(*event);
    const int code = keyCode(*event);
    if (code == Qt::Key_Escape)
        escape();
    const bool snippetKey = code == Qt::Key_Tab || code == (int(Qt::Key_Backtab) | int(Qt::ShiftModifier));
    if (!(snippetKey && snippetPlaceholder(code == Qt::Key_Tab)) && !suggestionKey(event, code))
        commandOrText(event, code, held);
    if (event->isAccepted() && m_parts.caret.hasSelection())
        m_parts.brackets.requestRepaint();
}

void CodeEditKeyboard::escape()
{
    if (m_parts.selection.hasMultiLineBlockSelection()) {
        m_parts.caret.clearSelection();
        m_parts.caret.updateSelectionHighlight();
        m_parts.brackets.requestRepaint();
    }
    endSnippet();
}

void CodeEditKeyboard::endSnippet()
{
    CodeEditLine *&snippetLine = m_parts.commandState.snippetLine;
    if (!snippetLine)
        return;
    snippetLine->removeAnnotations(1);
    snippetLine = nullptr;
    m_parts.brackets.requestRepaint();
}

bool CodeEditKeyboard::snippetPlaceholder(bool forward)
{
    struct Place
    {
        int start;
        int length;
        int value;
    };
    std::vector<Place> places;
    CodeEditLine *line = m_parts.commandState.snippetLine;
    if (line && line->annotations) {
        for (const auto &annotation : line->annotations->items) {
            if (dynamic_cast<const CodeEditLineSnippetAnnotation *>(annotation.get()))
                places.push_back({annotation->start, annotation->length, annotation->value});
        }
    }
    if (places.empty())
        return false;
    CodeEditCaret &caretModel = m_parts.caret;
    const CodeEditBufferPosition caret = caretModel.position();
    const int reference =
        caretModel.isSelecting() ? std::min(caretModel.selectionAnchor(), caretModel.selectionEnd()).column : caret.column;
    std::stable_sort(places.begin(), places.end(), [forward](const Place &a, const Place &b) {
        return forward ? a.start < b.start : a.start > b.start;
    });
    const auto next = std::find_if(places.begin(), places.end(), [&](const Place &place) {
        return forward ? place.start > reference : place.start < reference;
    });
    const Place chosen = next != places.end() ? *next : places.front();
    if (chosen.value == KeyFinalSnippetPlace) {
        m_parts.brackets.beginTransaction(0x810, 0);
        caretModel.setPosition(CodeEditBufferPosition(caret.line, chosen.start));
        m_parts.brackets.endTransaction(0x810);
        endSnippet();
        return true;
    }
    caretModel.setSelection(CodeEditSelection{CodeEditBufferPosition(caret.line, chosen.start),
                                              CodeEditBufferPosition(caret.line, chosen.start + chosen.length)},
                            true);
    return true;
}

bool CodeEditKeyboard::suggestionKey(QKeyEvent *event, int code)
{
    CodeEditSuggestionRows *list = visibleSuggestionList();
    if (!list)
        return false;
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        closeEditorPopup();
        return false;
    }
    const int count = std::max(1, list->suggestionRowCount());
    const int current = list->currentSuggestionRow();
    switch (code) {
    case Qt::Key_Home:
        if (current < 0)
            break;
        list->setCurrentSuggestionRow(0);
        return true;
    case Qt::Key_End:
        if (current < 0)
            break;
        list->setCurrentSuggestionRow(count - 1);
        return true;
    case Qt::Key_Up: list->suggestionCursorUp(); return true;
    case Qt::Key_Down: list->setCurrentSuggestionRow((current + 1) % count); return true;
    case Qt::Key_PageDown: list->setCurrentSuggestionRow((current + 10) % count); return true;
    case Qt::Key_PageUp: list->setCurrentSuggestionRow(((current - 10) % count + count) % count); return true;
    default: break;
    }
    if (event->key() == Qt::Key_Control)
        editorPopup()->setWindowOpacity(0.15);
    const int selectionKey = codeEditSettings::integer("Text Editor/Suggestion Selection Key", 0);
    const bool tab = code == Qt::Key_Tab && selectionKey != 0;
    const bool enter = (code == Qt::Key_Return || code == Qt::Key_Enter) && selectionKey != 1;
    const int row = current >= 0 ? current : (tab ? 0 : -1);
    if ((!tab && !enter) || row < 0)
        return false;
    m_parts.brackets.beginTransaction(0, 0);
    CodeEditSuggestion *suggestion = list->suggestionAt(row);
    const bool callable = suggestion && suggestion->isCallable();
    if (suggestion)
        m_parts.host.applySuggestion(*suggestion);
    m_parts.brackets.endTransaction(suggestion ? CloseSuggestions | (callable ? AlwaysAskSignatureHelp : 0) : 0);
    return suggestion;
}

void CodeEditKeyboard::commandOrText(QKeyEvent *event, int code, Qt::KeyboardModifiers held)
{
    const auto binding = m_parts.commandState.keyBindings.constFind(code);
    if (binding != m_parts.commandState.keyBindings.constEnd()) {
        // The binding's text is a slot marker ('1') and the slot's signature;
        // the command has read the argument by the time it returns.
        m_parts.host.runCommand(binding->mid(1));
        m_parts.commandState.argument = 0;
        return;
    }
    const int key = event->key();
    int &argument = m_parts.commandState.argument;
    if (argument != 0 && held == Qt::NoModifier && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // A digit that would overflow the count is dropped.
        const int digit = key - Qt::Key_0;
        if (argument <= (std::numeric_limits<int>::max() - digit) / 10)
            argument = argument * 10 + digit;
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        event->ignore();
        return;
    }
    if (text.at(0).category() == QChar::Other_Control) {
        // A control character comes from a chord (Control+Alt+Q gives
        // U+0011, Control+Alt+J a line feed) that nothing here binds: it is
        // never typed with Control or Alt held, where the user meant a
        // command and would never see what went in, and only from ordinary
        // keys. Ignored, the key goes on to the window's shortcuts.
        if ((held & (Qt::ControlModifier | Qt::AltModifier)) || key >= 0x1000000) {
            event->ignore();
            return;
        }
    }
    typeText(text, held, key);
}

// --- Typing.

bool CodeEditKeyboard::hasStreamSelection() const
{
    return m_parts.caret.hasSelection() && m_parts.caret.selectionMode() == 0 && !m_parts.commandState.snippetLine;
}

void CodeEditKeyboard::typeText(const QString &typed, Qt::KeyboardModifiers held, int key)
{
    CodeEditKeyboardHost &host = m_parts.host;
    if (!m_parts.editHost.checkEditable())
        return;
    const CodeEditSettingsState &settings = m_parts.settings;
    if (settings.options.hideCursorWhenTyping && m_parts.viewState.hoverView)
        m_parts.viewState.hoverView->setCursor(Qt::BlankCursor);
    QString open;
    QString close;
    const bool streamSelection = hasStreamSelection();
    if (streamSelection && key == Qt::Key_Slash && codeEditSettings::boolean("Text Editor/Auto Comment", false)) {
        host.runCommand(QByteArrayLiteral("toggleCommentSelection()"));
    } else if (streamSelection && codeEditSettings::boolean("Text Editor/Auto Surround", false)
               && surroundPair(key, open, close)) {
        host.surround(open, close);
    } else {
        insertTypedText(typed, held);
        requestCompletionForTyped({m_parts.serverDocument, settings, m_parts.caret, m_parts.serverState,
                                   m_parts.languageServer},
                                  typed.at(0));
        // A typed delimiter shows its partner.
        if (settings.options.mateMatchingMode != 0 && m_parts.delimiters.matchDelimiter(typed.at(0)))
            m_parts.brackets.requestRepaint();
    }
    if (m_parts.keyboardState.suggestionState != 0)
        m_parts.languageServer.requestSuggestions(false);
}

void CodeEditKeyboard::insertTypedText(const QString &typed, Qt::KeyboardModifiers held)
{
    const QString text = typed == QLatin1String(" ") && held == (Qt::ShiftModifier | Qt::ControlModifier)
                             ? QString(QChar(0x00B7))
                             : typed;
    CodeEditEditHost &edit = m_parts.editHost;
    const bool selected = m_parts.caret.isSelecting();
    const quint64 joinTarget = m_parts.edits.typingJoinTarget(text, selected);
    const bool blockOverRows = m_parts.selection.hasMultiLineBlockSelection();
    m_parts.brackets.beginTransaction(0, CodeEditTransaction::TypingCharacter);
    if (selected)
        edit.deleteSelection();
    if (m_parts.host.overwriteMode()) {
        recordMacroText(EditorCommand::OverwrittenText, text);
        overwriteText(text);
    } else {
        recordMacroText(EditorCommand::TypedText, text);
        edit.insertText(text);
    }
    m_parts.commands.smartIndentLine(false);
    m_parts.brackets.endTransaction(blockOverRows ? 0 : completionFlags(text));
    m_parts.edits.joinTypingStep(joinTarget);
}

void CodeEditKeyboard::overwriteText(const QString &text)
{
    const CodeEditBufferPosition caret = m_parts.caret.position();
    const CodeEditLine *line = m_parts.document.buffer().lineAt(caret.line);
    const int available = line ? std::max(0, int(line->text.size()) - caret.column) : 0;
    const int replaced = std::min(available, int(text.size()));
    if (replaced > 0)
        m_parts.edits.deleteText(caret, CodeEditBufferPosition(caret.line, caret.column + replaced), true);
    m_parts.editHost.insertText(text);
}

int CodeEditKeyboard::completionFlags(const QString &text)
{
    // The typed trigger character itself is handled by the request that
    // follows the typing (requestCompletionForTyped).
    const LanguageServer::Server *server = m_parts.serverDocument.server;
    if (!server || !server->isRunning() || text.isEmpty())
        return ConsiderCompletion;
    // The servers of this system ask for signature help on '('. A ')' typed
    // while a call's tip is up asks again: the server answers with the call
    // still around the caret, or with none once the call is closed, and the
    // tip goes.
    if (text.at(0) == QLatin1Char('('))
        return ConsiderCompletion | AskSignatureHelp;
    if (text.at(0) == QLatin1Char(')') && isSignatureTipVisible())
        return ConsiderCompletion | AlwaysAskSignatureHelp;
    return ConsiderCompletion;
}

// --- The command-enabled question.

bool CodeEdit::isCommandEnabled(int command) const
{
    switch (command) {
    case 1: case 29: case 30: case 127: case 128: case 129: case 130:
        return false;
    case 42: case 44:
        return document.undoHistory().canUndo();
    case 43: case 45:
        return document.undoHistory().canRedo();
    case 131:
        return hasFileName() && document.path().exists();
    case 132:
        return canCheckSyntax();
    case 133:
        return canTidyDocument();
    default:
        break;
    }
    static constexpr int editing[] = {7,  8,  9,  10, 11, 12,  13,  14,  15,  16,  31,  46,  47,  71,  72,  74,
                                      75, 77, 78, 90, 91, 92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102,
                                      112, 115, 116, 118, 119, 120, 124, 125};
    if (std::find(std::begin(editing), std::end(editing), command) != std::end(editing))
        return canEdit();
    return true;
}
