// The GUI definition's web-page dock windows and dialogs, made by the main
// window with the web library's classes. Whether a page is trusted is the
// web view's decision from the address (pageMayUseStudioObject), never the
// definition's.

#include "mainwindow/studiowindow/studioguihost.h"

#include "help/web/studiowebviewdialog.h"
#include "help/web/studiowebviewdockwindow.h"
#include "mainwindow/framework/docking/pagestate.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QUrl>

namespace {

// A definition's address: a web address or file URL as written, a path as
// a local file.
QUrl pageUrl(const QString &address)
{
    return QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile);
}

} // namespace

QWidget *StudioGuiHost::createWebDockWindow(const StyleMap &style, const QString &name, const QString &objectName,
                                            const QString &url)
{
    // A definition read again keeps the window it made.
    if (auto *existing = m_window->findChild<StudioWebViewDockWindow *>(objectName, Qt::FindDirectChildrenOnly))
        return existing;
    auto *dock = new StudioWebViewDockWindow(style, name.toUtf8().constData(), m_window,
                                             objectName.toUtf8().constData());
    dock->hide();
    if (WindowGroup *site = WindowGroup::groupByName(dock->dockSiteName(m_window->perspective())))
        site->addWidget(dock, PageHidden);
    LaterObjects::instance().registerObject(name, dock);
    dock->view()->load(pageUrl(url));
    return dock;
}

int StudioGuiHost::openWebDialog(const QString &name, const QString &url, const StyleMap &style)
{
    return StudioWebViewDialog::run(name, pageUrl(url), style, m_window);
}
