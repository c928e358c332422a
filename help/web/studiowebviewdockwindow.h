#pragma once

// Dock windows that are one web page: the GUI definition's page windows
// (their dock sites and caption from a style), the IDE's dashboard and the
// debugger's HTML watch window.

#include "help/web/studiowebview.h"
#include "framework/docking/studiodockwindow.h"
#include "support/gui/stylemap.h"

#include <QIcon>
#include <QString>
#include <QUrl>

class ProjectElement;
class StudioAction;

class StudioWebViewDockWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    StudioWebViewDockWindow(const QString &title, const QString &styleText, const QIcon &icon,
                            const char *windowName, QWidget *parent = nullptr, const char *objectName = nullptr,
                            Qt::WindowFlags flags = {});
    // The GUI definition's form: caption and icon from the style.
    StudioWebViewDockWindow(const StyleMap &style, const char *windowName, QWidget *parent = nullptr,
                            const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~StudioWebViewDockWindow() override;

    StudioWebView *view() const { return m_view; }
    const StyleMap &style() const { return m_style; }
    void setTitleFollowsPage(bool on) { m_titleFollowsPage = on; }
    void setDebugEnabled(bool on) { m_debugEnabled = on; }
    bool developerToolsVisible() const { return m_tools.isVisible(); }

    QString dockSite(const QString &perspective) const override;

public Q_SLOTS:
    void pageTitleChanged(const QString &title);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildContents();

    StudioWebView *m_view = nullptr;
    WebDeveloperTools m_tools;
    bool m_titleFollowsPage = true;
    bool m_debugEnabled = false;
    StyleMap m_style;
};

// The dashboard: the installation's "html/dashboard.htm", every link handed
// to the main window's link handling.
class DashboardWindow : public StudioWebViewDockWindow
{
    Q_OBJECT

public:
    DashboardWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent = nullptr,
                    const char *objectName = nullptr, Qt::WindowFlags flags = {});

    static QUrl dashboardUrl();
    void loadDashboard();
    // Loads the dashboard unless a page is shown already.
    void ensureLoaded();
    // What the main window's link handling gets for a clicked link: a local
    // file as its path, anything else as written.
    static QString linkText(const QUrl &url);

public Q_SLOTS:
    void urlLinkClicked(const QUrl &url);
};

// The debugger's HTML watch window: the page named by the debugged
// project's "debug_html_watch" property while a session runs. The page is
// the project's own file: it gets no studio object unless the host grants
// one.
class StudioWebViewWatchWindow : public StudioDockWindow
{
    Q_OBJECT

public:
    StudioWebViewWatchWindow(const QString &title, const QIcon &icon, const char *windowName,
                             QWidget *parent = nullptr, const char *objectName = nullptr,
                             Qt::WindowFlags flags = {});

    StudioWebView *view() const { return m_view; }
    StudioAction *reloadCommand() const { return m_reload; }
    StudioAction *editCommand() const { return m_edit; }
    StudioAction *toolsCommand() const { return m_toolsCommand; }
    QString dockSite(const QString &) const override { return QStringLiteral("DockRightMiddle"); }

public Q_SLOTS:
    void startingDebugger(ProjectElement *project, const QString &configuration);
    void switchingDebugger(ProjectElement *project, const QString &configuration);
    void stoppingDebugger();
    void editScript();
    void showWebInspector(bool on);

private:
    StudioWebView *m_view;
    WebDeveloperTools m_tools;
    StudioAction *m_reload = nullptr;
    StudioAction *m_edit = nullptr;
    StudioAction *m_toolsCommand = nullptr;
};
