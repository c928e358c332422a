// The HTML markup commands of the code editor: wrapping the selection or
// the word at the caret in a tag, and typing a horizontal rule.

#include "editor/core/codeedit.h"

#include <QDialog>

void CodeEditToolCommands::surroundWithTag(const QString &tag)
{
    m_editor.surround(QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'));
}

// A selection is dropped first (a block selection without width stays), so
// the rule is typed at the caret and the selected text is kept.
void CodeEditToolCommands::horizontalLine()
{
    CodeEdit &editor = m_editor;
    if (editor.hasSelection()) {
        const bool widthless = editor.fields.selectionMode == 1 && editor.fields.anchorDisplay.column == editor.fields.endDisplay.column;
        if (!widthless) {
            editor.clearSelection();
            editor.fields.selectionMode = 0;
            editor.updateSelectionHighlight();
            editor.requestRepaint();
        }
    }
    editor.editOperations.insertPlainText(QStringLiteral("<hr/>"));
}

