// The navigation base of the code editor: its text question, the command
// position and the editor kind; the commands are in editor/commands.

#include "editor/core/codeeditnavigationoperations.h"

#include "editor/core/codeedit.h"
#include "widgets/actions/studioaction.h"

#include <QInputDialog>

#include <algorithm>

namespace {

CodeEditNavigationOperations::TextQuestion &textQuestion()
{
    static CodeEditNavigationOperations::TextQuestion question;
    return question;
}

} // namespace

void CodeEditNavigationOperations::setTextQuestion(TextQuestion question)
{
    textQuestion() = std::move(question);
}

std::optional<QString> CodeEditNavigationOperations::askText(QWidget *parent, const QString &title,
                                                             const QString &label, const QString &text)
{
    if (textQuestion())
        return textQuestion()(parent, title, label, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

CodeEditBufferPosition CodeEditNavigationOperations::commandPosition() const
{
    const CodeEdit &editor = m_editor;
    if (!editor.isSelecting())
        return editor.fields.caret;
    return {std::min(editor.fields.selectionAnchor.line, editor.fields.selectionEnd.line),
            std::min(editor.fields.selectionAnchor.column, editor.fields.selectionEnd.column)};
}

void CodeEditNavigationOperations::setEditorKind(int kind)
{
    m_editor.fields.editorKind = kind;
}

bool CodeEditNavigationOperations::isEditorKind(int kind) const
{
    return m_editor.fields.editorKind == kind;
}

QString CodeEditNavigationOperations::actionTextWithShortcut(const QAction *action)
{
    return ::actionTextWithShortcut(action);
}

