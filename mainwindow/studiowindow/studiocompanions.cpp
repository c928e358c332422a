#include "mainwindow/studiowindow/studiocompanions.h"

#include "editor/companions/bookmarkswindow.h"
#include "editor/companions/clipboardringwindow.h"
#include "icons/iconregistry.h"
#include "mainwindow/framework/docking/pagestate.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/gui/guihost.h"

namespace studiocompanions {

// Closed at its site until a command shows it.
void placeClosed(StudioWindow *window, StudioDockWindow *dock)
{
    dock->hide();
    if (WindowGroup *site = WindowGroup::groupByName(dock->dockSiteName(window->perspective())))
        site->addWidget(dock, PageHidden);
    LaterObjects::instance().registerObject(dock->name(), dock);
}

} // namespace studiocompanions

StudioCompanions::StudioCompanions(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioCompanions"));
    m_bookmarks = new BookmarksWindow(tr("Bookmarks"), *editBookmarkToggleIcon(), "BookmarksWindow", window);
    studiocompanions::placeClosed(window, m_bookmarks);
    if (guiHost())
        guiHost()->addSessionObject(QStringLiteral("BookmarksWindow"), m_bookmarks);

    m_ring = new ClipboardRingWindow(tr("Clipboard Ring"), *editPasteIcon(), "ClipboardRingWindow", window);
    studiocompanions::placeClosed(window, m_ring);
    setClipboardRing(m_ring);

    m_errors = new ErrorsWindow(tr("Errors"), *errorIcon(), "ErrorsWindow", window);
    studiocompanions::placeClosed(window, m_errors);
    // Fed by the main build log: every located diagnostic, and a new build
    // (which clears the log) clears it.
    if (BuildLogModel *log = registeredBuildLogModel()) {
        connect(log, &BuildLogModel::entryLocated, m_errors, [errors = m_errors](BuildLogEntry *entry) {
            if (entry && entry->location().severity() >= 1)
                errors->recordDiagnostic(entry->location());
        });
        connect(log, &BuildLogModel::cleared, m_errors, &ErrorsWindow::clearHistory);
    }
}

StudioCompanions::~StudioCompanions()
{
    if (m_ring && clipboardRing() == m_ring.data())
        setClipboardRing(nullptr);
    if (m_bookmarks && guiHost())
        guiHost()->removeSessionObject(m_bookmarks);
}
