// The focus handlers of CodeEdit: the focused editor is the current one of
// the process (key presses: codeeditkeyboard.cpp).

#include "editor/core/codeedit.h"

#include "editor/core/codeeditshared.h"

#include <QFocusEvent>

void CodeEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    codeEditShared().current = this;
    Q_EMIT editorFocused();
}

void CodeEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    argument = 0;
    if (codeEditShared().current == this)
        codeEditShared().current = nullptr;
}
