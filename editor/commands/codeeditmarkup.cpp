// The HTML markup commands of the code editor: wrapping the selection or
// the word at the caret in a tag, and typing a horizontal rule.

#include "editor/core/codeedittoolcommands.h"

#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"

void CodeEditToolCommands::surroundWithTag(const QString &tag)
{
    m_parts.host.surround(QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'));
}

// A selection is dropped first (a block selection without width stays), so
// the rule is typed at the caret and the selected text is kept.
void CodeEditToolCommands::horizontalLine()
{
    if (m_parts.caret.hasSelection()) {
        if (!m_parts.caret.isZeroWidthBlock()) {
            m_parts.caret.clearSelection();
            m_parts.caret.leaveBlockMode();
            m_parts.host.updateSelectionHighlight();
            m_parts.brackets.requestRepaint();
        }
    }
    m_parts.host.insertPlainText(QStringLiteral("<hr/>"));
}
