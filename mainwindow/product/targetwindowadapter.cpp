/*
 * Passes the product window's requests on to the one TargetWindow, which is looked up again on
 * each call and never kept, so it may come or go between calls. currentTarget alone goes through a
 * static function and makes no check of its own.
 */
#include "mainwindow/product/targetwindowadapter.h"

#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

QList<TargetInterface *> TargetWindowAdapter::targetInterfaces() const
{
    const TargetWindow *window = TargetWindow::instance();
    return window ? window->targetInterfaces() : QList<TargetInterface *>();
}

TargetInterface *TargetWindowAdapter::currentTarget() const
{
    return TargetWindow::selectedTargetInterface();
}

QMenu *TargetWindowAdapter::targetMenu()
{
    const TargetWindow *window = TargetWindow::instance();
    return window ? window->targetMenu() : nullptr;
}

QAction *TargetWindowAdapter::command(const QString &name) const
{
    const TargetWindow *window = TargetWindow::instance();
    return window ? window->action(name.toLatin1().constData()) : nullptr;
}

QAction *TargetWindowAdapter::showCommand() const
{
    const TargetWindow *window = TargetWindow::instance();
    return window ? window->showCommand() : nullptr;
}

void TargetWindowAdapter::showTargetInterface(TargetInterface *target)
{
    TargetWindow *window = TargetWindow::instance();
    if (!window)
        return;
    window->ensureTargetInterfaceVisible(target);
    window->refresh();
}

void TargetWindowAdapter::removeTargetChildren(TargetInterface *target)
{
    TargetWindow *window = TargetWindow::instance();
    if (!window)
        return;
    if (TargetInterfaceListViewItem *row = window->listViewItemFor(target)) {
        // Only the first child goes, so a row with three children keeps two; the count is tested
        // because a row may have none.
        if (row->childCount() > 0)
            delete row->child(0);
    }
    // This runs even when the target has no row in the list.
    window->refresh();
}
