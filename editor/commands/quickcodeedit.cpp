#include "editor/commands/quickcodeedit.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>

QuickCodeEdit::QuickCodeEdit(QWidget *parent, QDialog *dialog) : CodeEdit(parent), dialog(dialog) {}

void QuickCodeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();
        if (dialog)
            dialog->reject();
        return;
    }
    CodeEdit::keyPressEvent(event);
}

void QuickCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
