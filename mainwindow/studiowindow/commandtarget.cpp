#include "mainwindow/studiowindow/commandtarget.h"

#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "mainwindow/studiowindow/rememberedcast.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/actions/proxyaction.h"

#include <QApplication>
#include <QMenuBar>

WindowGroup *commandWindowGroup(const StudioWindow &window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || qobject_cast<QMenuBar *>(focus))
        return window.mainWindowGroup();
    return StudioWindow::windowGroupOf(focus);
}

Edit *commandEditor(const StudioWindow &window)
{
    // A tab's own menu names its page.
    if (auto *edit = rememberedCast<Edit>(ProxyAction::target()))
        return edit;
    const WindowGroup *group = commandWindowGroup(window);
    return group ? rememberedCast<Edit>(group->activeWidget()) : nullptr;
}
