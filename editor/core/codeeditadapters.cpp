#include "editor/core/codeeditadapters.h"

#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeedittooltip.h"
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
        && m_editor.server->onTypeFormattingFirstTrigger == QLatin1Char('\n');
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
