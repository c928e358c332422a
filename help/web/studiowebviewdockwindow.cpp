#include "help/web/studiowebviewdockwindow.h"

#include "help/helphost.h"
#include "help/web/webpagelayout.h"
#include "icons/iconregistry.h"
#include "framework/guibuilder/guibuilder.h"
#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "support/installation.h"
#include "widgets/actions/studioaction.h"
#include "framework/docking/widgetstrip.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

QString captionOf(const StyleMap &style)
{
    const auto caption = style.constFind(QStringLiteral("caption"));
    return caption == style.cend() ? QString() : caption->text;
}

QIcon iconOf(const StyleMap &style)
{
    const auto icon = style.constFind(QStringLiteral("icon"));
    if (icon == style.cend() || icon->text.isEmpty())
        return QIcon();
    const MacroTable *macros = guiHost()->macroTable();
    return iconFromText(macros ? macros->expandMacros(icon->text) : icon->text);
}

bool isDeveloperToolsKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    return event->key() == Qt::Key_E && (event->modifiers() & both) == both;
}

QIcon iconOrNone(const QIcon *icon)
{
    return icon ? *icon : QIcon();
}

} // namespace

StudioWebViewDockWindow::StudioWebViewDockWindow(const QString &title, const QString &styleText, const QIcon &icon,
                                                 const char *windowName, QWidget *parent, const char *objectName,
                                                 Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags), m_tools(nullptr)
{
    if (!styleText.isEmpty())
        parseStyle(m_style, styleText);
    buildContents();
}

StudioWebViewDockWindow::StudioWebViewDockWindow(const StyleMap &style, const char *windowName, QWidget *parent,
                                                 const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(captionOf(style), iconOf(style), windowName, parent, objectName, flags), m_tools(nullptr),
      m_style(style)
{
    buildContents();
}

StudioWebViewDockWindow::~StudioWebViewDockWindow() = default;

void StudioWebViewDockWindow::buildContents()
{
    m_view = new StudioWebView(this);
    m_tools = WebDeveloperTools(m_view);
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    boxLayout()->addLayout(layout, 100);
    connect(m_view, &QWebEngineView::titleChanged, this, &StudioWebViewDockWindow::pageTitleChanged);
}

void StudioWebViewDockWindow::pageTitleChanged(const QString &title)
{
    if (m_titleFollowsPage && !title.isEmpty())
        setWindowTitle(title);
}

QString StudioWebViewDockWindow::dockSite(const QString &perspective) const
{
    return webDockSite(m_style, perspective);
}

void StudioWebViewDockWindow::keyPressEvent(QKeyEvent *event)
{
    if (!m_debugEnabled || !isDeveloperToolsKey(event)) {
        StudioDockWindow::keyPressEvent(event);
        return;
    }
    m_tools.toggle();
}

DashboardWindow::DashboardWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                                 const char *objectName, Qt::WindowFlags flags)
    : StudioWebViewDockWindow(title,
                              QStringLiteral("dock-site: edit-left; properties-dock-visibility: visible; "
                                             "dock-visibility: front"),
                              icon, windowName, parent, objectName, flags)
{
    setTitleFollowsPage(false);
    view()->setAcceptDrops(false);
}

QUrl DashboardWindow::dashboardUrl()
{
    return QUrl::fromLocalFile(installDirectory().toString() + QStringLiteral("/html/dashboard.htm"));
}

void DashboardWindow::loadDashboard()
{
    StudioWebPage *page = view()->studioPage();
    page->setDelegateAllLinks(true);
    connect(page, &StudioWebPage::linkClicked, this, &DashboardWindow::urlLinkClicked, Qt::UniqueConnection);
    view()->load(dashboardUrl());
}

void DashboardWindow::ensureLoaded()
{
    if (view()->url().isEmpty())
        loadDashboard();
}

QString DashboardWindow::linkText(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

void DashboardWindow::urlLinkClicked(const QUrl &url)
{
    // The dashboard is the installation's own page: its links are trusted.
    helpHost()->linkClicked(linkText(url), LinkOrigin::Trusted);
}

StudioWebViewWatchWindow::StudioWebViewWatchWindow(const QString &title, const QIcon &icon, const char *windowName,
                                                   QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags), m_view(new StudioWebView(this)),
      m_tools(m_view)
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
    connect(m_reload, &StudioAction::activated, m_view, &StudioWebView::reload);
    connect(m_edit, &StudioAction::activated, this, &StudioWebViewWatchWindow::editScript);
    connect(m_toolsCommand, &QAction::toggled, this, &StudioWebViewWatchWindow::showWebInspector);
    boxLayout()->addWidget(m_view, 100);
    m_view->hide();
    // By signature: the main window lives above this library.
    if (QWidget *window = guiHost()->mainWindow()) {
        const QMetaObject *meta = window->metaObject();
        if (meta->indexOfSignal("startingDebugger(ProjectElement*,QString)") >= 0)
            connect(window, SIGNAL(startingDebugger(ProjectElement *, QString)), this,
                    SLOT(startingDebugger(ProjectElement *, QString)));
        if (meta->indexOfSignal("switchingDebugger(ProjectElement*,QString)") >= 0)
            connect(window, SIGNAL(switchingDebugger(ProjectElement *, QString)), this,
                    SLOT(switchingDebugger(ProjectElement *, QString)));
        if (meta->indexOfSignal("stoppingDebugger()") >= 0)
            connect(window, SIGNAL(stoppingDebugger()), this, SLOT(stoppingDebugger()));
    }
}

void StudioWebViewWatchWindow::startingDebugger(ProjectElement *project, const QString &configuration)
{
    switchingDebugger(project, configuration);
}

void StudioWebViewWatchWindow::switchingDebugger(ProjectElement *project, const QString &configuration)
{
    QString page;
    ProjectSystem *system = guiHost()->projectSystem();
    if (system && project)
        if (const PropertyClass *definition = system->findPropertyClass(QStringLiteral("debug_html_watch")))
            page = system->resolvedPropertyValue(project, definition, configuration);
    if (page.isEmpty() || !QFileInfo::exists(page)) {
        stoppingDebugger();
        return;
    }
    // The project's own file: the studio object only with the user's consent.
    const QUrl url = QUrl::fromLocalFile(page);
    const bool granted = !pageMayUseStudioObject(url) && helpHost()->approveProjectPage(page);
    m_view->grantStudioObject(granted ? url : QUrl());
    m_view->load(url);
    m_view->show();
}

// The view stands hidden while it shows nothing: an empty window then takes
// no keyboard focus into a page (nor starts the engine for one).
void StudioWebViewWatchWindow::stoppingDebugger()
{
    if (m_view->hasPage())
        m_view->setHtml(QString(), QUrl());
    m_view->hide();
}

void StudioWebViewWatchWindow::editScript()
{
    const QString path = m_view->url().toLocalFile();
    if (!path.isEmpty() && QFileInfo::exists(path))
        helpHost()->openTextFile(path);
}

void StudioWebViewWatchWindow::showWebInspector(bool on)
{
    m_tools.show(on);
}
