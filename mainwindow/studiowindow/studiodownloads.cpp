/*
 * Makes the Downloads window, docks it closed, and serves as the packages host for as long as it
 * lives. Host questions are answered from the main window's build logs, looked up on each call.
 * Feed requests come in as strings and are passed to the general download function with a size
 * limit.
 */
#include "mainwindow/studiowindow/studiodownloads.h"

#include "build/buildlog.h"
#include "console/outputwindow.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "net/downloadqueue.h"

StudioDownloadsWindow::StudioDownloadsWindow(QWidget *parent) : DownloadsWindow(parent) {}

void StudioDownloadsWindow::download(const QString &url, const QString &directory, int flags, QObject *receiver,
                                     const char *slot)
{
    try {
        // The limit passed last is 16 << 20 = 16777216.
        DownloadsWindow::download(QUrl(url), Path(directory), nullptr, flags, nullptr, nullptr, receiver, slot,
                                  nullptr, nullptr, nullptr, feedLimit);
    } catch (const HException &) {
        // A feed whose file cannot be made is skipped: the next update tries
        // again.
    }
}

StudioDownloads::StudioDownloads(StudioWindow *window) : QObject(window), m_studioWindow(window)
{
    setObjectName(QStringLiteral("StudioDownloads"));
    // Installed before the window is made, so code that runs during its construction already finds
    // a host.
    setPackagesHost(this);
    m_window = new StudioDownloadsWindow(window);
    placeDockWindowClosed(m_window, window->perspective(), QStringLiteral("DownloadsWindow"));
}

StudioDownloads::~StudioDownloads()
{
    // Cleared only while it still points here, so that a host installed later is left in place.
    if (packagesHost() == this)
        setPackagesHost(nullptr);
    // Running downloads end with the window: their tokens are cancelled.
    DownloadQueue::instance().stopAll();
}

namespace {

StudioBuildLogs *buildLogsOf(StudioWindow *window)
{
    // The empty name leaves the type as the only criterion.
    return window->findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

bool StudioDownloads::outputWindowExists() const
{
    const StudioBuildLogs *logs = buildLogsOf(m_studioWindow);
    return logs && logs->outputWindow();
}

void StudioDownloads::registerNetworkLog(BuildLog *log, const QString &name)
{
    StudioBuildLogs *logs = buildLogsOf(m_studioWindow);
    if (!log || !logs || !logs->outputWindow())
        return;
    logs->outputWindow()->addBuildLog(log, name);
    logs->connectBuildLog(log);
}
