/*
 * Makes the Outline and HTML preview windows, publishes them in the later-object registry and
 * connects them to the current editor and to the window's link handling. Editor changes flow from
 * the window's events straight into both windows; clicked links flow back through one shared
 * handler. The destructor withdraws the registry entries that still point to these windows.
 */
#include "mainwindow/studiowindow/studiooutline.h"

#include "debugwindows/datasheetpane.h"
#include "editor/companions/windows/htmlpreviewwindow.h"
#include "editor/companions/windows/outlinewindow.h"
#include "editor/core/codeedit.h"
#include "icons/iconregistry.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/studiowindowevents.h"

namespace {

const QString outlineName = QStringLiteral("OutlineWindow");
const QString previewName = QStringLiteral("HTMLPreviewWindow");

} // namespace

StudioOutline::StudioOutline(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioOutline"));
    m_outline = new OutlineWindow(tr("Outline"), *codeOutlineIcon(), "OutlineWindow", window, "OutlineWindow");
    // Memory maps' datasheets are drawn by the debug windows' pane.
    m_outline->setDatasheet(new DatasheetPane(m_outline));
    placeDockWindowClosed(window, m_outline);
    LaterObjects::instance().registerObject(outlineName, m_outline);
    m_preview = new HTMLPreviewWindow(tr("HTML Preview"), *browserIcon(), "HTMLPreviewWindow", window);
    placeDockWindowClosed(window, m_preview);
    LaterObjects::instance().registerObject(previewName, m_preview);
    // The links StudioLinks judges; it is made after this part.
    const auto toLinks = [window](const QString &url, LinkOrigin) {
        // Looked up at each click because the links part does not exist yet when the handler is
        // connected. The origin the signal carries is ignored, and every link is passed on as
        // untrusted.
        if (StudioLinks *links = studioLinks(window))
            links->focusURL(url, LinkOrigin::Untrusted);
    };
    connect(m_outline, &OutlineWindow::linkClicked, this, toLinks);
    connect(m_preview, &HTMLPreviewWindow::linkClicked, this, toLinks);
    if (StudioWindowEvents *events = window->windowEvents()) {
        connect(events, &StudioWindowEvents::currentCodeEditChanged, m_outline, &OutlineWindow::codeEditChanged);
        connect(events, &StudioWindowEvents::currentCodeEditChanged, m_preview, &HTMLPreviewWindow::setEditor);
    }
}

StudioOutline::~StudioOutline()
{
    for (const QString &name : {outlineName, previewName}) {
        QObject *registered = LaterObjects::instance().object(name);
        // Only an entry that is still ours is cleared, so another window's registration survives.
        // The null test matters because a QPointer whose window is already destroyed is null too
        // and would match an empty entry.
        if (registered && (registered == m_outline.data() || registered == m_preview.data()))
            LaterObjects::instance().registerObject(name, nullptr);
    }
}
