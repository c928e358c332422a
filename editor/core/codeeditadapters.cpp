#include "editor/core/codeeditadapters.h"

#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/codeedittooltip.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditparser.h"
#include "languageserver/server.h"

void CodeEditFileAdapter::dropSelection()
{
    if (m_editor.hasSelection()) {
        m_editor.clearSelection();
        m_editor.updateSelectionHighlight();
    }
}

void CodeEditFileAdapter::updateScrollRanges()
{
    m_editor.linesChanged();
    m_editor.columnsChanged();
}

void CodeEditCommandAdapter::updateScrollRanges()
{
    m_editor.linesChanged();
    m_editor.columnsChanged();
}

bool CodeEditCommandAdapter::parserIndentsSmartly() const
{
    return m_editor.parser && m_editor.parser->supportsSmartIndent();
}

bool CodeEditCommandAdapter::serverFormatsLineBreaks() const
{
    return m_editor.server && m_editor.server->isRunning()
        && m_editor.server->onTypeFormattingFirstTrigger() == QLatin1Char('\n');
}

void CodeEditFileAdapter::tellServerSaved()
{
    if (m_editor.server && m_editor.server->isRunning())
        m_editor.server->didSave(&m_editor);
}

void CodeEditFileAdapter::announceLoaded()
{
    Q_EMIT m_editor.loaded(&m_editor);
    Q_EMIT m_editor.finished();
}

void CodeEditFileAdapter::announceSaved()
{
    Q_EMIT m_editor.saved(&m_editor);
    Q_EMIT m_editor.renamed(&m_editor);
    Q_EMIT m_editor.finished();
}

CodeEditSignatureAndSuggestionPopup *CodeEditLanguageServerAdapter::suggestionPopup()
{
    return CodeEditSignatureAndSuggestionPopup::ensure(&m_editor);
}

void CodeEditLanguageServerAdapter::showTip(const QPoint &globalPosition, const QString &text, QWidget *view,
                                            const QRect &hotRect, const CodeEditBufferPosition &position)
{
    CodeEditToolTip::showEditorTip(&m_editor, globalPosition, text, view, hotRect, position);
}

int CodeEditCaretViewAdapter::caretViewRows() const
{
    return m_editor.fields.currentView ? m_editor.fields.currentView->visibleRows() : 0;
}

void CodeEditCaretViewAdapter::caretLineChanged()
{
    if (m_editor.fields.options.showCaretInScrollBar) {
        for (CodeEditView *each : m_editor.fields.views) {
            if (each)
                each->verticalScrollBar()->update();
        }
    }
    m_editor.editOperations.clearSnippet();
}

void CodeEditStatusAdapter::showStatus(Kind kind, const QString &text)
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

void CodeEditNavigationViewAdapter::showEditorTip(const QPoint &globalPosition, const QString &text, QWidget *widget,
                                                  const QRect &area)
{
    CodeEditToolTip::showEditorTip(&m_editor, globalPosition, text, widget, area, CodeEditBufferPosition(0, 0));
}

void CodeEditToolAdapter::quickWatch(int line, const QString &expression)
{
    editorHost()->debugWindows()->quickWatch(&m_editor, m_editor.path(), line, expression);
}

bool CodeEditToolAdapter::takeContextMenuSuppression()
{
    const bool suppressed = m_editor.pointer.suppressContextMenu;
    m_editor.pointer.suppressContextMenu = false;
    return suppressed;
}

bool CodeEditToolAdapter::linkAtCaret() const
{
    return m_editor.pointer.annotationAt(1 << 4, m_editor.caret.position()) != nullptr;
}

CodeEditFindMethodDialog *CodeEditToolAdapter::makeChooser(int mode, const QList<QPair<int, QString>> &entries,
                                                           QWidget *parent)
{
    return new CodeEditFindMethodDialog(mode, &m_editor, entries, parent, nullptr, {});
}
