/*
 * Connects the editor's parts to the CodeEdit object through small adapters that share one
 * pattern: a request arrives, and m_editor answers it with its views, signals, parser, language
 * server, tool tips or the host's debug windows. The adapters keep no state of their own here;
 * what they read or change, such as the pointer's context menu flag, belongs to the editor.
 * Parser, server and current view may be absent, so they are tested before use.
 */
#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/codeedittooltip.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditparser.h"
#include "languageserver/server.h"

void CodeEdit::Private::FileAdapter::dropSelection()
{
    if (m_editor.hasSelection()) {
        m_editor.clearSelection();
        m_editor.updateSelectionHighlight();
    }
}

void CodeEdit::Private::FileAdapter::updateScrollRanges()
{
    m_editor.linesChanged();
    m_editor.columnsChanged();
}

void CodeEdit::Private::CommandAdapter::updateScrollRanges()
{
    m_editor.linesChanged();
    m_editor.columnsChanged();
}

bool CodeEdit::Private::CommandAdapter::parserIndentsSmartly() const
{
    return m_editor.parser && m_editor.parser->supportsSmartIndent();
}

// Compares only the server's first trigger character with a newline. A server that is absent or
// not running gives false before that question is asked.
bool CodeEdit::Private::CommandAdapter::serverFormatsLineBreaks() const
{
    return m_editor.server && m_editor.server->isRunning()
        && m_editor.server->onTypeFormattingFirstTrigger() == QLatin1Char('\n');
}

void CodeEdit::Private::FileAdapter::tellServerSaved()
{
    if (m_editor.server && m_editor.server->isRunning())
        m_editor.server->didSave(&m_editor);
}

void CodeEdit::Private::FileAdapter::announceLoaded()
{
    Q_EMIT m_editor.loaded(&m_editor);
    Q_EMIT m_editor.finished();
}

// The order is saved, renamed, finished. No path is compared, so renamed goes out on every call
// and does not prove that the path changed.
void CodeEdit::Private::FileAdapter::announceSaved()
{
    Q_EMIT m_editor.saved(&m_editor);
    Q_EMIT m_editor.renamed(&m_editor);
    Q_EMIT m_editor.finished();
}

CodeEditSignatureAndSuggestionPopup *CodeEdit::Private::LanguageServerAdapter::suggestionPopup()
{
    return CodeEditSignatureAndSuggestionPopup::ensure(&m_editor);
}

void CodeEdit::Private::LanguageServerAdapter::showTip(const QPoint &globalPosition, const QString &text, QWidget *view,
                                            const QRect &hotRect, const CodeEditBufferPosition &position)
{
    CodeEditToolTip::showEditorTip(&m_editor, globalPosition, text, view, hotRect, position);
}

int CodeEdit::Private::CaretViewAdapter::caretViewRows() const
{
    // Without a current view the answer is 0, so callers need their own lower bound, as
    // CodeEditCaret::clampedTarget has.
    return m_editor.fields.currentView ? m_editor.fields.currentView->visibleRows() : 0;
}

void CodeEdit::Private::CaretViewAdapter::caretLineChanged()
{
    if (m_editor.fields.options.showCaretInScrollBar) {
        for (CodeEditView *each : m_editor.fields.views) {
            if (each)
                each->verticalScrollBar()->update();
        }
    }
    // Stands outside the option test: a snippet ends on a line change whether or not the scroll
    // bars show the caret.
    m_editor.editOperations.clearSnippet();
}

void CodeEdit::Private::StatusAdapter::showStatus(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Message:
        Q_EMIT m_editor.message(text);
        break;
    case Kind::Note:
        Q_EMIT m_editor.note(text);
        break;
    case Kind::Error:
        Q_EMIT m_editor.error(text);
        break;
    }
}

void CodeEdit::Private::NavigationViewAdapter::showEditorTip(const QPoint &globalPosition, const QString &text, QWidget *widget,
                                                  const QRect &area)
{
    CodeEditToolTip::showEditorTip(&m_editor, globalPosition, text, widget, area, CodeEditBufferPosition(0, 0));
}

void CodeEdit::Private::ToolAdapter::quickWatch(int line, const QString &expression)
{
    editorHost()->debugWindows()->quickWatch(&m_editor, m_editor.path(), line, expression);
}

// Reading the flag also clears it, so one suppression covers one context menu. A second call
// returns false until the flag is set again.
bool CodeEdit::Private::ToolAdapter::takeContextMenuSuppression()
{
    const bool suppressed = m_editor.pointer.suppressContextMenu;
    m_editor.pointer.suppressContextMenu = false;
    return suppressed;
}

bool CodeEdit::Private::ToolAdapter::linkAtCaret() const
{
    return m_editor.pointer.annotationAt(1 << 4, m_editor.caret.position()) != nullptr;
}

CodeEditFindMethodDialog *CodeEdit::Private::ToolAdapter::makeChooser(int mode, const QList<QPair<int, QString>> &entries,
                                                           QWidget *parent)
{
    return new CodeEditFindMethodDialog(mode, &m_editor, entries, parent, nullptr, {});
}
