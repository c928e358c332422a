#pragma once

// The web pages' maker. The web engine's libraries are large and every page
// of the IDE needs them, yet most sessions show no page for a long time:
// the classes that use the engine live in a module loaded the first time a
// page, or a window that holds one, is about to be made. Until then the
// program maps none of the engine. The windows below ask webPages() and
// know the made objects only through the interfaces here.

#include "help/helppageview.h"
#include "framework/documents/urlinterface.h"
#include "support/gui/stylemap.h"
#include "support/hexception.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class HelpHeader;
class StudioDockWindow;

// A help pane (the help browser's, the Outline window's preview): shows a
// help address or a page given as text, with a header of the page's title.
class HelpPane : public QWidget, public URLInterface, public HelpPageView
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void showUrl(const QString &url, const QString &title) = 0;
    virtual void showHtml(const QString &html, const QString &title, const QString &baseUrl = QString()) = 0;
    // The address showUrl was given last.
    virtual QString url() const = 0;
    // Where the page is now (it may have moved on by itself); empty before any.
    virtual QString shownAddress() const = 0;
    virtual QString title() const = 0;
    virtual HelpHeader *header() const = 0;
    // The pane previews the user's own document (the text being edited):
    // its scripts reach no web address; only what its markup loads may
    // (from a host the engine's network barrier lets through).
    virtual void setPreviewing(bool on) = 0;

Q_SIGNALS:
    void message(const QString &text);
    void linkClicked(const QString &link);
    void highlighted(const QString &link);
    void contextMenuRequested(const QPoint &globalPosition);
    // A search of the page ended with this many matches (0 for an empty
    // text, which only clears the highlight).
    void findFinished(int matches);
};

// A pane of HTML the program generates, framed in a page styled by the
// widget's own font.
class StyledHtmlPane
{
public:
    virtual ~StyledHtmlPane() = default;
    virtual QWidget *widget() = 0;
    virtual void setStyledHtml(const QString &body) = 0;
    // The pane's own style, after the common one; used from the next page.
    virtual void setPageStyle(const QString &css) = 0;
};

// The HTML watch window's page: the debugged project's own file.
class WatchPane : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Shows the file at `url`; `studioObject` grants that page the studio object.
    virtual void showPage(const QUrl &url, bool studioObject) = 0;
    // Drops the page shown, if any.
    virtual void clearPage() = 0;
    virtual QUrl pageUrl() const = 0;
    virtual void reload() = 0;
    virtual void showTools(bool on) = 0;
};

class WebPageFactory
{
public:
    virtual ~WebPageFactory() = default;

    virtual HelpPane *createHelpView(QWidget *parent, const char *name) = 0;
    virtual StyledHtmlPane *createStyledHtmlPane(QWidget *parent) = 0;
    // The help browser dock window ("HelpBrowser") and its pane.
    virtual StudioDockWindow *createHelpBrowser(QWidget *parent, const char *name, HelpPane **pane) = 0;
    // The HTML watch window's page, made when the window first shows one.
    virtual WatchPane *createWatchPane(QWidget *parent) = 0;
    virtual StudioDockWindow *createDashboard(const QString &title, const char *windowName, QWidget *parent,
                                              const char *objectName) = 0;
    // Loads the dashboard unless a page is shown already; false for a window
    // that is no dashboard.
    virtual bool ensureDashboardLoaded(QWidget *window) = 0;
    // A GUI definition's page window showing `url`.
    virtual StudioDockWindow *createPageWindow(const StyleMap &style, const char *windowName, QWidget *parent,
                                               const char *objectName, const QUrl &url) = 0;
    // Runs a GUI definition's page dialog modally and answers its result.
    virtual int runPageDialog(const QString &name, const QUrl &url, const StyleMap &style, QWidget *parent) = 0;
};

class WebModuleError : public HException
{
public:
    using HException::HException;
};

// The factory: the installed one, else the web module's, loaded on the first
// call. Throws WebModuleError when the module cannot be loaded.
WebPageFactory &webPages();
// Whether the web module is loaded (or a factory installed).
bool webPagesLoaded();
// Installs a factory (not owned; null uninstalls): programs and tests that
// link the web library itself.
void setWebPageFactory(WebPageFactory *factory);
// The module's file: beside the library holding this loader.
QString webModulePath();

// What the engine needs before the application object, none of it the
// engine's own: shared graphics contexts (the shared context itself is
// created only when the first page is about to show, so that no GL library
// loads before). Chromium refuses to run as root with its sandbox: only for
// a process that runs as root is the sandbox turned off
// (QTWEBENGINE_DISABLE_SANDBOX and "--no-sandbox" in
// QTWEBENGINE_CHROMIUM_FLAGS), never for a user's normal start.
void prepareWebPages();
// Starts the engine by `start` (which makes the first profile): creates
// the shared context made by prepareWebPages and gives the engine, for its
// start only, the flags that keep every page off the network
// (help/networkbarrier.h); afterwards the environment holds the flags it
// held before, for the programs the IDE runs.
void startWebPages(const std::function<void()> &start);

// The name of the module's entry point: `extern "C" WebPageFactory *<name>()`.
inline constexpr const char webModuleEntry[] = "studioWebPageFactory";
