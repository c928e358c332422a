/*
 * Puts a web view into dock windows and into the watch pane. Both window constructors fill the
 * style and then call buildContents, which makes the view and ties the developer tools to it. The
 * dashboard builds on that window with a fixed style and title, and passes its clicked links to
 * the help host. Pages load only when a caller asks for one.
 */
#include "help/web/studiowebviewdockwindow.h"

#include "help/helphost.h"
#include "help/web/webpagelayout.h"
#include "icons/iconregistry.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "support/installation.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

QString captionOf(const StyleMap &style)
{
    const auto caption = style.constFind(QStringLiteral("caption"));
    return caption == style.cend() ? QString() : caption->text;
}

// Macros in the icon text are expanded when the host has a macro table; otherwise the text is used
// as written. A missing or empty entry gives a null icon.
QIcon iconOf(const StyleMap &style)
{
    const auto icon = style.constFind(QStringLiteral("icon"));
    if (icon == style.cend() || icon->text.isEmpty())
        return QIcon();
    const MacroTable *macros = guiHost()->macroTable();
    return iconFromText(macros ? macros->expandMacros(icon->text) : icon->text);
}

// Only Ctrl and Shift are tested, so the key also matches with a further modifier held.
bool isDeveloperToolsKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    return event->key() == Qt::Key_E && (event->modifiers() & both) == both;
}

} // namespace

// The tools start without a view because the base class must be built first; buildContents
// replaces them before anything can use them.
StudioWebViewDockWindow::StudioWebViewDockWindow(const QString &title, const QString &styleText, const QIcon &icon,
                                                 const char *windowName, QWidget *parent, const char *objectName,
                                                 Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, windowName, parent, objectName, flags), m_tools(nullptr)
{
    if (!styleText.isEmpty())
        parseStyle(m_style, styleText);
    buildContents();
}

// Caption and icon are read from the parameter, as m_style is not yet constructed when the base
// class is.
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

// An empty page title is ignored, so the window keeps the caption it had.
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
    // The dashboard keeps the title it was given, whatever its page calls itself.
    setTitleFollowsPage(false);
    view()->setAcceptDrops(false);
}

QUrl DashboardWindow::dashboardUrl()
{
    return QUrl::fromLocalFile(installDirectory().toString() + QStringLiteral("/html/dashboard.htm"));
}

// Asking for the page makes it, and starts the engine if needed. Delegation and the link
// connection have to be in place before the load, or the page's first links could bypass the host.
void DashboardWindow::loadDashboard()
{
    StudioWebPage *page = view()->studioPage();
    page->setDelegateAllLinks(true);
    // The unique connection keeps a second loadDashboard from handling each click twice.
    connect(page, &StudioWebPage::linkClicked, this, &DashboardWindow::urlLinkClicked, Qt::UniqueConnection);
    view()->load(dashboardUrl());
}

// The address is empty until a page has been made, so the engine starts when the dashboard is
// first needed and repeated calls do not reload it.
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

StudioWatchPane::StudioWatchPane(QWidget *parent)
    : WatchPane(parent), m_view(new StudioWebView(this)), m_tools(m_view)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// The grant is set before the load so that it is in place when the new address is judged. Passing
// an empty address also takes back the grant of the page shown earlier.
void StudioWatchPane::showPage(const QUrl &url, bool studioObject)
{
    m_view->grantStudioObject(studioObject ? url : QUrl());
    m_view->load(url);
}

void StudioWatchPane::clearPage()
{
    // Without a page there is nothing to clear, and setHtml would make one and start the engine
    // just for that.
    if (m_view->hasPage())
        m_view->setHtml(QString(), QUrl());
}
