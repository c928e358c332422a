#pragma once

// The editor's parts built on a three-line document without an editor, and
// one stand-in for the editor that answers every host they ask and records
// what they asked for, for the tests of the parts that run whole editor
// steps (a bracket's end, the keyboard).

#include "editor/commands/codeeditkeyboard.h"
#include "editor/commands/codeeditsuggestion.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcommandoperations.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditdelimitermatcher.h"
#include "editor/core/codeediteditoperations.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditkeyboardstate.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeeditstatusline.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittransactionend.h"
#include "editor/document/codedocument.h"
#include "editor/parsers/codeeditline.h"

#include <QPair>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace bareparts {

using Position = CodeEditBufferPosition;
using Ends = QPair<Position, Position>;

inline const Ends noSelection{Position(-1, -1), Position(-1, -1)};

// What the parts asked of the editor, in order: "begin", "end FLAGS",
// "repaint", "highlight", "caret lines", "blink on"/"blink off", "clear
// block", "top N", "left N", "insert TEXT", "delete selection", "command
// SIGNATURE", "surround OPEN CLOSE", "apply LABEL".
class RecordingEditor : public CodeEditBrackets, public CodeEditCaretView, public CodeEditTransactionView,
                        public CodeEditSearchView, public CodeEditStatusLine, public CodeEditLanguageServerHost,
                        public LanguageServer::TextDocumentInterface, public CodeEditEditHost,
                        public CodeEditCommandHost, public CodeEditKeyboardHost
{
public:
    void beginTransaction(int, int) override { calls.append(QStringLiteral("begin")); }
    void endTransaction(int flags) override { calls.append(QStringLiteral("end 0x%1").arg(flags, 0, 16)); }
    void requestRepaint() override { calls.append(QStringLiteral("repaint")); }
    int caretViewRows() const override { return 0; }
    void repaintCaretLines() override { calls.append(QStringLiteral("caret lines")); }
    void ensureCaretVisible(bool) override {}
    void caretLineChanged() override {}
    void updateSelectionHighlight() override { calls.append(QStringLiteral("highlight")); }
    void setTopLine(int row) override { calls.append(QStringLiteral("top %1").arg(row)); }
    void setLeftColumn(int column) override { calls.append(QStringLiteral("left %1").arg(column)); }
    bool setCaretEnabled(bool enabled) override
    {
        calls.append(enabled ? QStringLiteral("blink on") : QStringLiteral("blink off"));
        return false;
    }
    void clearMultiLineBlockSelection() override { calls.append(QStringLiteral("clear block")); }
    bool checkEditable() override { return editable; }
    void insertText(const QString &text) override { calls.append(QStringLiteral("insert ") + text); }
    void deleteSelection() override { calls.append(QStringLiteral("delete selection")); }
    bool overwriteMode() const override { return overwrite; }
    void runCommand(const QByteArray &signature) override
    {
        calls.append(QStringLiteral("command ") + QString::fromLatin1(signature));
    }
    void surround(const QString &open, const QString &close) override
    {
        calls.append(QStringLiteral("surround %1 %2").arg(open, close));
    }
    void applySuggestion(CodeEditSuggestion &suggestion) override
    {
        calls.append(QStringLiteral("apply ") + suggestion.label());
    }

    // What the other parts may ask; not recorded.
    void ensurePosition(const CodeEditBufferPosition &) override {}
    void lineCountChanged(int, int) override {}
    void recordAction(std::unique_ptr<CodeEditAction>) override {}
    void showStatus(Kind, const QString &) override {}
    LanguageServer::TextDocumentInterface &textDocument() override { return *this; }
    QWidget &widget() override { return m_widget; }
    CodeEditParser *parser() const override { return nullptr; }
    bool isSelecting() const override { return false; }
    void setCaretPosition(const CodeEditBufferPosition &) override {}
    void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) override
    {
        if (insertAt)
            insertAt(position, text, record);
    }
    void deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, bool record) override
    {
        if (deleteRange)
            deleteRange(from, to, record);
    }
    bool viewTipEvent(QHelpEvent *, QWidget *) override { return false; }
    CodeEditSignatureAndSuggestionPopup *suggestionPopup() override { return nullptr; }
    void showTip(const QPoint &, const QString &, QWidget *, const QRect &, const CodeEditBufferPosition &) override {}
    void semanticTokensRefresh() override {}
    int topLine() const override { return 0; }
    void updateScrollRanges() override {}
    void showMessage(const QString &) override {}
    bool parserIndentsSmartly() const override { return false; }
    bool serverFormatsLineBreaks() const override { return false; }
    void typeKeyboardText(const QString &) override {}
    void playKeystroke(const KeystrokeRecorder::Keystroke &) override {}

    QStringList calls;
    bool editable = true;
    bool overwrite = false;
    // The edits at a position; dropped unless a test sets them
    // (Fixture::editText).
    std::function<void(const CodeEditBufferPosition &, const QString &, bool)> insertAt;
    std::function<void(const CodeEditBufferPosition &, const CodeEditBufferPosition &, bool)> deleteRange;

private:
    QWidget m_widget;
};

// The lines "alpha", "beta", "gamma" with the caret at `caretAt` and the
// selection `selection` (block mode when `block`); the calls of the set-up
// are dropped.
class Fixture
{
public:
    Fixture(const Position &caretAt, const Ends &selection, bool block)
    {
        document.buffer().setLines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        state.options.mateMatchingMode = 0;
        caret.storePosition(caretAt);
        if (selection != noSelection) {
            caret.setSelectionEndpoint(0, selection.first);
            caret.setSelectionEndpoint(1, selection.second);
        }
        if (block)
            caret.enterBlockMode();
        editor.calls.clear();
    }
    Ends selection() const { return {caret.selectionAnchor(), caret.selectionEnd()}; }
    // The edits at a position change the lines as the editor's do, the
    // caret after an insertion.
    void editText()
    {
        editor.insertAt = [this](const Position &at, const QString &text, bool) {
            caret.setPosition(document.buffer().insert(at, text));
        };
        editor.deleteRange = [this](const Position &from, const Position &to, bool record) {
            edits.deleteText(from, to, record);
        };
    }
    CodeEditSuggestionParts suggestionParts()
    {
        return {document.buffer(), caret, state.settings(), coordinates, selectionQueries, edits, languageServer, editor};
    }
    QStringList lines() const
    {
        QStringList texts;
        for (int line = 0; line < document.buffer().lineCount(); ++line)
            texts.append(document.buffer().lineAt(line)->text);
        return texts;
    }

    RecordingEditor editor;
    CodeDocument document;
    CodeEditState state;
    CodeEditPaintState paintState;
    CodeEditLanguageServerState serverState;
    CodeEditKeyboardState keyboardState;
    CodeEditCoordinates coordinates{document.buffer(), state.settings(), state.viewState()};
    CodeEditTextMetrics metrics{document.buffer(), state.settings(), state.fonts(), state.viewState(),
                                state.displayFlags(), coordinates, [] { return 8; }};
    CodeEditCaret caret{state.settings(), state.displayFlags(), document.buffer(), coordinates, editor, editor};
    CodeEditSelectionQueries selectionQueries{caret, document.buffer(), coordinates};
    CodeEditSearch search{
        {document.buffer(), caret, state.transactionState(), selectionQueries, editor, editor, editor}};
    CodeEditFolding folding{document.buffer(), state.settings(), caret, paintState, editor};
    CodeEditDelimiterMatcher delimiters{document.buffer(), state.settings(), state.viewState(), state.displayFlags(),
                                        caret, paintState, coordinates};
    CodeEditLanguageServerOperations languageServer{document, state.settings(), state.fonts(), state.viewState(),
                                                    state.timers(), state.pointerState(), caret, serverState,
                                                    coordinates, metrics, editor, editor};
    CodeEditEditOperations edits{{document, document.buffer(), caret, state.settings(), state.viewState(),
                                  state.transactionState(), state.commandState(), paintState, coordinates,
                                  selectionQueries, search, editor, editor}};
    CodeEditCommandOperations commands{{document.buffer(), caret, state.settings(), state.fonts(), state.viewState(),
                                        state.transactionState(), state.commandState(), coordinates, metrics,
                                        selectionQueries, delimiters, keyboardState, edits, editor, editor}};
    CodeEditTransactionEnd end{{document, state.settings(), state.fonts(), state.viewState(), state.displayFlags(),
                                state.transactionState(), state.timers(), caret, coordinates, metrics,
                                selectionQueries, search, folding, delimiters, paintState, languageServer, editor,
                                editor, editor}};
    CodeEditKeyboard keyboard{{document, caret, state.settings(), state.viewState(), state.commandState(),
                               selectionQueries, delimiters, keyboardState, edits, commands, editor, serverState,
                               languageServer, editor, editor, editor}};
};

} // namespace bareparts
