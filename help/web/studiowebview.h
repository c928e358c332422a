#pragma once

// The view every IDE web page is shown in, and its page. The page decides
// what a page may do: the studio object and the web channel only while a
// trusted document is shown (pageMayUseStudioObject of its address), other
// local files readable and windows opened by script only from trusted
// pages that followed trusted ones, links leaving the page only on the
// user's own click (a wrapper with this run's token; IDE links to the host,
// addresses that leave the IDE to the program the system opens them with,
// every link to linkClicked() in a page that delegates them; an address
// that leaves the IDE, clicked in a page that is not the IDE's own, only
// after the user agreed to it), a script's own navigation to another kind
// of address dropped with a status-bar note, no feature permissions, no
// WebRTC peer connection for its scripts (help/web/connectionguard.h, a
// second layer over the engine's network barrier, help/networkbarrier.h),
// no new windows of its own (web addresses go to the external browser),
// console messages logged, and a fixed error page for failed loads. The
// engine starts when a view first needs its page.

#include "help/linkorigin.h"
#include "help/studiopageobjecthost.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

class QWebChannel;
class QWebEngineUrlRequestInterceptor;
class WebRequestInterceptor;

class StudioWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit StudioWebPage(QObject *parent = nullptr);
    ~StudioWebPage() override;

    void setErrorPageUrl(const QUrl &url) { m_errorPageUrl = url; }
    void setErrorPageHtml(const QString &html) { m_errorPageHtml = html; }
    // Generated pages: no script, no remote loads, no studio object, and
    // every clicked link handed to the host as untrusted.
    void setGeneratedContent(bool on);
    bool isGeneratedContent() const { return m_generated; }
    // Every link the user clicks leaves through linkClicked() instead of
    // loading, and the page's own navigations are dropped. Set before the
    // page loads.
    void setDelegateAllLinks(bool on);
    // The page's scripts reach no web address (fetch, XHR, beacons, sockets,
    // workers, images, styles or scripts they add); the images, styles,
    // fonts, media and scripts its markup names still load.
    void setScriptRequestsBlocked(bool on);
    // The web addresses the shown markup names (markupAddresses), which a
    // page whose script requests are blocked still loads.
    void setMarkupAddresses(const QSet<QString> &addresses);
    // Whether a document shown from `url` may read other local files and
    // open windows from its scripts (the IDE's own pages only).
    bool mayReachFurther(const QUrl &url) const;
    // Gives the documents made from now on that reach, or takes it away.
    void setWideReach(bool on);

Q_SIGNALS:
    // A main-frame navigation to `url` is about to load; `pageMade` when
    // the page made it (a script or a click), not the IDE.
    void mainFrameNavigation(const QUrl &url, bool pageMade);
    void linkClicked(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    void loadDone(bool ok);
    void installLinkScript();
    void installConnectionGuard();
    bool handOn(const QUrl &url, NavigationType type, bool isMainFrame);
    bool leavesWithoutClick(const QUrl &url, NavigationType type, bool isMainFrame, LinkOrigin origin) const;
    void followUserClick(const QString &text, LinkOrigin origin);
    void handOnClickedLink(const QUrl &link);
    void noteDropped(const QUrl &url);

    QUrl m_errorPageUrl;
    QString m_errorPageHtml;
    bool m_generated = false;
    bool m_delegateAll = false;
    bool m_showingErrorPage = false;
    std::unique_ptr<WebRequestInterceptor> m_interceptor;
};

class StudioWebView : public QWebEngineView, public StudioPageObjectHost
{
    Q_OBJECT

public:
    explicit StudioWebView(QWidget *parent = nullptr);
    ~StudioWebView() override;

    // The view's page, made (and the engine started) on first use.
    StudioWebPage *studioPage();
    bool hasPage() const { return m_page != nullptr; }
    // Loads through the view's own page (hides the engine's own forms,
    // which would make a plain page).
    void load(const QUrl &url);
    void setHtml(const QString &html, const QUrl &baseUrl = QUrl());
    void reload();
    // The page's address; empty before any page.
    QUrl url() const;

    void setErrorPageUrl(const QUrl &url) { studioPage()->setErrorPageUrl(url); }
    void setErrorPageHtml(const QString &html) { studioPage()->setErrorPageHtml(html); }
    double baseZoomFactor() const { return m_baseZoomFactor; }
    // A page of the user's own that gets the studio object all the same
    // (the user consented); an empty address grants none.
    void grantStudioObject(const QUrl &url) { m_grantedUrl = url; }
    // The studio object of the page shown; null for a page without one.
    QObject *studioObject() const { return m_studioObject; }
    // The page's scripts reach no web address (StudioWebPage), also for a
    // page not made yet.
    void setScriptRequestsBlocked(bool on);

    // ---- StudioPageObjectHost: what the page's studio object asks.
    QUrl pageUrl() const override { return url(); }
    QWidget *pageWidget() override { return this; }
    // Registers the object on the page's channel under the name.
    void addPageObject(const QString &name, QObject *object) override;

Q_SIGNALS:
    // A new studio object, before the page can reach it.
    void javaScriptStudioObjectCreated(QObject *object);
    // The first successful load of a page is done (its first layout).
    void initialLayoutCompleted();

protected:
    // Generated-content views set their page up before it loads anything.
    virtual void configurePage(StudioWebPage *page) { Q_UNUSED(page); }

private:
    void navigationStarting(const QUrl &url, bool pageMade);
    void addressChanged(const QUrl &url);
    void loadDone(bool ok);
    bool shownDocumentTrusted() const;
    bool mayUseStudioObject(const QUrl &url) const;
    void withdrawStudioObject();
    void offerStudioObject(const QUrl &url);
    void linkHovered(const QString &link);

    StudioWebPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    QPointer<QObject> m_studioObject;
    QUrl m_shownUrl; // the document shown, once its load is done or it replaced the one before
    QUrl m_requestedUrl;
    bool m_requestMadeByPage = false;
    bool m_objectWithheld = false; // a trusted page requested over an untrusted one
    QUrl m_grantedUrl;
    double m_baseZoomFactor = 1.0;
    bool m_layoutPending = false;
    bool m_scriptRequestsBlocked = false;
};

// The web developer tools of a view in a window: a second view below the
// page in a vertical splitter that takes the page's place in the layout.
class WebDeveloperTools
{
public:
    explicit WebDeveloperTools(StudioWebView *view) : m_view(view) {}

    bool exists() const { return m_tools != nullptr; }
    bool isVisible() const;
    // Makes the tools on first use; afterwards shows or hides them.
    void show(bool on);
    void toggle() { show(!isVisible()); }
    QWebEngineView *toolsView() const { return m_tools; }

private:
    StudioWebView *m_view;
    QPointer<QWebEngineView> m_tools;
};
