/*
 * Shows the HTML page a debugged project names while its session runs. The main window's debugger
 * signals drive it: starting and switching share one path, which finds the page's file, settles
 * whether it gets the studio object and shows it, and stopping clears and hides the pane. The pane
 * is made by ensurePane on first need, so stopping, reloading and editing check m_pane for null
 * first. The tool bar commands exist from construction and may be used before there is a page.
 */
#include "help/studiowebviewwatchwindow.h"

#include "help/helphost.h"
#include "help/linkorigin.h"
#include "help/webpages.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "project/projectsystem.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// A missing icon gives an empty QIcon, so the command is still made.
QIcon iconOrNone(const QIcon *icon)
{
    return icon ? *icon : QIcon();
}

} // namespace

StudioWebViewWatchWindow::StudioWebViewWatchWindow(const QString &title, const QIcon &icon, const char *windowName,
                                                   QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags)
{
    makeCommands();
    followMainWindow();
}

void StudioWebViewWatchWindow::makeCommands()
{
    WidgetStrip *strip = toolBar();
    m_reload = new StudioAction(iconOrNone(refreshIcon()), this, "WatchWindowReload");
    m_reload->setToolTip(tr("Reload Page"));
    m_reload->addTo(strip);
    strip->rowLayout()->addStretch();
    m_edit = new StudioAction(iconOrNone(xmlIcon()), this, "WatchWindowEdit");
    m_edit->setToolTip(tr("Edit Page"));
    m_edit->addTo(strip);
    m_toolsCommand = new StudioAction(iconOrNone(quickFixIcon()), this, "WatchWindowTools", true);
    m_toolsCommand->setToolTip(tr("Show Web Developer Tools"));
    m_toolsCommand->addTo(strip);
    connect(m_reload, &StudioAction::activated, this, &StudioWebViewWatchWindow::reloadPage);
    connect(m_edit, &StudioAction::activated, this, &StudioWebViewWatchWindow::editScript);
    // Connected to toggled rather than activated, because showWebInspector needs the on or off
    // state.
    connect(m_toolsCommand, &QAction::toggled, this, &StudioWebViewWatchWindow::showWebInspector);
}

// By signature: the main window lives above this library.
void StudioWebViewWatchWindow::followMainWindow()
{
    QWidget *window = guiHost()->mainWindow();
    // Without a main window at construction no debugger signal is connected, and nothing here
    // tries again later.
    if (!window)
        return;
    const QMetaObject *meta = window->metaObject();
    // indexOfSignal compares normalized signatures, hence no spaces in the text. A main window
    // without the signal is passed over, where a string-based connect would print a warning at run
    // time.
    if (meta->indexOfSignal("startingDebugger(ProjectElement*,QString)") >= 0)
        connect(window, SIGNAL(startingDebugger(ProjectElement *, QString)), this,
                SLOT(startingDebugger(ProjectElement *, QString)));
    if (meta->indexOfSignal("switchingDebugger(ProjectElement*,QString)") >= 0)
        connect(window, SIGNAL(switchingDebugger(ProjectElement *, QString)), this,
                SLOT(switchingDebugger(ProjectElement *, QString)));
    if (meta->indexOfSignal("stoppingDebugger()") >= 0)
        connect(window, SIGNAL(stoppingDebugger()), this, SLOT(stoppingDebugger()));
}

WatchPane &StudioWebViewWatchWindow::ensurePane()
{
    if (!m_pane) {
        m_pane = webPages().createWatchPane(this);
        boxLayout()->addWidget(m_pane, 100);
        // Made hidden: switchingDebugger shows the pane after handing it a page.
        m_pane->hide();
    }
    return *m_pane;
}

void StudioWebViewWatchWindow::startingDebugger(ProjectElement *project, const QString &configuration)
{
    switchingDebugger(project, configuration);
}

// Finds the page and shows it, or ends in stoppingDebugger() when there is none. For a project in
// /work/app, the value "html/../watch.html" shows /work/app/watch.html.
void StudioWebViewWatchWindow::switchingDebugger(ProjectElement *project, const QString &configuration)
{
    // Stays empty without a project system, a project or the property's definition.
    QString page;
    ProjectSystem *system = guiHost()->projectSystem();
    if (system && project)
        if (const PropertyClass *definition = system->findPropertyClass(QStringLiteral("debug_html_watch")))
            page = system->resolvedPropertyValue(project, definition, configuration);
    // A relative name is the project's, as its other file names are: taken
    // from the project's folder, never from wherever the program runs.
    if (!page.isEmpty() && QDir::isRelativePath(page) && system && project)
        page = QDir::cleanPath(system->projectDirectory(project) + QLatin1Char('/') + page);
    // This also takes away the page of an earlier project when the new one names none or its file
    // does not exist.
    if (page.isEmpty() || !QFileInfo::exists(page)) {
        stoppingDebugger();
        return;
    }
    // The project's own file: the studio object only with the user's consent.
    const QUrl url = QUrl::fromLocalFile(page);
    // The host is asked only if the address alone does not already allow the studio object. A
    // false value therefore covers both a refusal and a page that needed no grant.
    const bool granted = !pageMayUseStudioObject(url) && helpHost()->approveProjectPage(page);
    WatchPane &pane = ensurePane();
    pane.showPage(url, granted);
    pane.show();
}

// The page stands hidden while it shows nothing: an empty window then takes
// no keyboard focus into a page (nor starts the engine for one).
void StudioWebViewWatchWindow::stoppingDebugger()
{
    if (!m_pane)
        return;
    m_pane->clearPage();
    m_pane->hide();
}

void StudioWebViewWatchWindow::reloadPage()
{
    if (m_pane)
        m_pane->reload();
}

void StudioWebViewWatchWindow::editScript()
{
    // An address that is not a local file gives an empty path, and the command then does nothing,
    // as it does without a pane.
    const QString path = m_pane ? m_pane->pageUrl().toLocalFile() : QString();
    if (!path.isEmpty() && QFileInfo::exists(path))
        helpHost()->openTextFile(path);
}

// The tools are a page of their own: asked for, they make the page.
void StudioWebViewWatchWindow::showWebInspector(bool on)
{
    // Switching the tools off without a pane would otherwise create one just to close them.
    if (on || m_pane)
        ensurePane().showTools(on);
}
