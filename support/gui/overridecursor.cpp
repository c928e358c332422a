/*
 * Forwards each call to QGuiApplication's own override-cursor stack, so no cursor state is kept
 * here.
 */
#include "support/gui/overridecursor.h"

#include <QCursor>
#include <QGuiApplication>

void setWaitCursor()
{
    pushOverrideCursor(QCursor(Qt::WaitCursor));
}

void pushOverrideCursor(const QCursor &cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
}

void popOverrideCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
