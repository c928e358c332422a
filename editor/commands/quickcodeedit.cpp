/*
 * Catches the space key before the base editor sees it, and accepts context menu events so that
 * they do not travel on to the parent widget.
 */
#include "editor/commands/quickcodeedit.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>

QuickCodeEdit::QuickCodeEdit(QWidget *parent, QDialog *dialog) : CodeEdit(parent), m_dialog(dialog) {}

void QuickCodeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();
        if (m_dialog)
            m_dialog->reject();
        return;
    }
    CodeEdit::keyPressEvent(event);
}

void QuickCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
