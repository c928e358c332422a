// The navigation base of the code editor: its text question, the command
// position and the editor kind; the commands are in editor/commands.

#include "editor/core/codeeditnavigationoperations.h"

#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditstate.h"
#include "widgets/actions/studioaction.h"

#include <QInputDialog>

#include <algorithm>

namespace {

// One question serves the whole process: setTextQuestion replaces it and askText reads it, both
// through this reference.
CodeEditNavigationOperations::TextQuestion &textQuestion()
{
    // Starts empty, so askText shows the dialog until a question is installed.
    static CodeEditNavigationOperations::TextQuestion question;
    return question;
}

} // namespace

void CodeEditNavigationOperations::setTextQuestion(TextQuestion question)
{
    // Stays in force for later calls from any editor; installing an empty function brings the
    // dialog back.
    textQuestion() = std::move(question);
}

std::optional<QString> CodeEditNavigationOperations::askText(QWidget *parent, const QString &title,
                                                             const QString &label, const QString &text)
{
    if (textQuestion())
        return textQuestion()(parent, title, label, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    // Cancelling also yields an empty string, so only `ok` tells it from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return answer;
}

CodeEditBufferPosition CodeEditNavigationOperations::commandPosition() const
{
    const CodeEditCaret &caret = m_parts.caret;
    if (!caret.isSelecting())
        return caret.position();
    // Ends at (2, 9) and (5, 3) give (2, 3), which is neither end.
    return {std::min(caret.selectionAnchor().line, caret.selectionEnd().line),
            std::min(caret.selectionAnchor().column, caret.selectionEnd().column)};
}

void CodeEditNavigationOperations::setEditorKind(int kind)
{
    // Written through a reference, so other holders of this file state see the change.
    m_parts.fileState.editorKind = kind;
}

bool CodeEditNavigationOperations::isEditorKind(int kind) const
{
    return m_parts.fileState.editorKind == kind;
}

QString CodeEditNavigationOperations::actionTextWithShortcut(const QAction *action)
{
    // Without the leading `::` the name would find this member and recurse endlessly.
    return ::actionTextWithShortcut(action);
}

