#pragma once

// Dock windows that are one web page: the GUI definition's page windows
// (their dock sites and caption from a style), the IDE's dashboard; and the
// HTML watch window's page.

#include "help/web/studiowebview.h"
#include "framework/docking/studiodockwindow.h"
#include "help/webpages.h"
#include "support/gui/stylemap.h"

#include <QIcon>
#include <QString>
#include <QUrl>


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

// The HTML watch window's page: a web view and its developer tools.
class StudioWatchPane : public WatchPane
{
    Q_OBJECT

public:
    explicit StudioWatchPane(QWidget *parent = nullptr);

    StudioWebView *view() const { return m_view; }

    void showPage(const QUrl &url, bool studioObject) override;
    void clearPage() override;
    QUrl pageUrl() const override { return m_view->url(); }
    void reload() override { m_view->reload(); }
    void showTools(bool on) override { m_tools.show(on); }

private:
    StudioWebView *m_view;
    WebDeveloperTools m_tools;
};
