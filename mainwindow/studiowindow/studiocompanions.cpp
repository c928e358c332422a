#include "mainwindow/studiowindow/studiocompanions.h"

#include "editor/companions/bookmarkswindow.h"
#include "editor/companions/clipboardringwindow.h"
#include "icons/iconregistry.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogmodel.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/gui/guihost.h"

StudioCompanions::StudioCompanions(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioCompanions"));
    // Each window starts closed at its site until a command shows it, found under its name.
    m_bookmarks = new BookmarksWindow(tr("Bookmarks"), *editBookmarkToggleIcon(), "BookmarksWindow", window);
    placeDockWindowClosed(window, m_bookmarks);
    if (guiHost())
        guiHost()->addSessionObject(QStringLiteral("BookmarksWindow"), m_bookmarks);

    m_ring = new ClipboardRingWindow(tr("Clipboard Ring"), *editPasteIcon(), "ClipboardRingWindow", window);
    placeDockWindowClosed(window, m_ring);
    setClipboardRing(m_ring);

    m_errors = new ErrorsWindow(tr("Errors"), *errorIcon(), "ErrorsWindow", window);
    placeDockWindowClosed(window, m_errors);
    // Fed by the main build log: every diagnostic as it comes, and a new
    // build (which clears the log) clears it.
    if (BuildLogModel *log = registeredBuildLogModel())
        m_errors->followBuildLog(log);
}

StudioCompanions::~StudioCompanions()
{
    if (m_ring && clipboardRing() == m_ring.data())
        setClipboardRing(nullptr);
    if (m_bookmarks && guiHost())
        guiHost()->removeSessionObject(m_bookmarks);
}
