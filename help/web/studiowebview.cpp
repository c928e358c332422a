#include "help/web/studiowebview.h"

#include "help/linkorigin.h"
#include "help/helphost.h"
#include "help/web/connectionguard.h"
#include "help/web/markupaddresses.h"
#include "help/web/studionetworkaccessmanager.h"
#include "help/web/webschemes.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"
#include "support/inputfile.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QUuid>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <iterator>

// The request rules of one page, a second layer over the engine's network
// barrier (help/networkbarrier.h), which lets a page reach only the hosts
// the user let through: the static content and redirect rules; for
// generated content no remote loads at all; for a page whose scripts stay
// local (a preview of the user's document) no request to the web but the
// images, styles, fonts, media and scripts the document's markup loads.
class WebRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        const bool socket = scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
        const bool web = socket || scheme == QLatin1String("http") || scheme == QLatin1String("https");
        // Only the IDE's own pages may open a socket: any other page's
        // script could carry what it shows to a server of its choice.
        const bool untrustedSocket =
            socket && pageLinkOrigin(info.firstPartyUrl().toString()) != LinkOrigin::Trusted;
        if (untrustedSocket || (web && (blockRemote || (blockScriptRequests && !isMarkupContent(info))))) {
            info.block(true);
            return;
        }
        const int index = StudioNetworkAccessManager::staticContentIndex(url);
        if (index >= 0) {
            info.redirect(QUrl(QLatin1String(staticContentScheme) + QLatin1String(":/") + QString::number(index)));
            return;
        }
        const WebRequestResolution resolution = StudioNetworkAccessManager::resolve(url);
        if (resolution.url != url)
            info.redirect(resolution.url);
    }

    bool blockRemote = false;
    bool blockScriptRequests = false;
    // While script requests are blocked: the web addresses the document's
    // markup loads (markupAddresses), the only ones it may load.
    QSet<QString> markupAddresses;

private:
    // Content the document's own markup names: a script may only ask again
    // for what the markup already shows, which carries none of the page's
    // text.
    bool isMarkupContent(const QWebEngineUrlRequestInfo &info) const
    {
        return isDocumentContent(info.resourceType()) && markupAddresses.contains(markupAddressKey(info.requestUrl()));
    }

    // What a document's markup loads; fetch, XHR, beacons, sockets,
    // workers, frames and forms are none of it.
    static bool isDocumentContent(QWebEngineUrlRequestInfo::ResourceType type)
    {
        switch (type) {
        case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        case QWebEngineUrlRequestInfo::ResourceTypeScript:
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
        case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
            return true;
        default:
            return false;
        }
    }
};

namespace {

const char studioScriptName[] = "studio-channel";

// The world of the web channel while the page has no studio object: one
// in which no script runs, so the page's own scripts find no transport.
constexpr quint32 sealedWorld = QWebEngineScript::UserWorld + 100;

// The wrappers of a link the user clicked, "<scheme>:<token>:<text>" with a
// token made for this run: "studio-link" carries an IDE link as the page
// wrote it (the engine's addresses lower-case what stands after "//",
// command names are not), "studio-click" the address of any other link.
// Only the wrapper script knows the token: it runs in a world of its own,
// and it hides its own navigations from the page's navigation listeners.
const char linkWrapperScheme[] = "studio-link";
const char userClickScheme[] = "studio-click";

const QString &clickToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::Id128);
    return token;
}

QString wrapperPrefix(const char *scheme)
{
    return QLatin1String(scheme) + u':' + clickToken() + u':';
}

bool isWrapper(const QUrl &url)
{
    return url.scheme() == QLatin1String(linkWrapperScheme) || url.scheme() == QLatin1String(userClickScheme);
}

// The text a wrapper carries; null for a wrapper without this run's token.
QString wrappedText(const QUrl &url)
{
    const QString prefix = wrapperPrefix(url.scheme() == QLatin1String(linkWrapperScheme) ? linkWrapperScheme
                                                                                        : userClickScheme);
    const QString text = url.toString(QUrl::FullyEncoded);
    if (!text.startsWith(prefix))
        return QString();
    return QUrl::fromPercentEncoding(text.mid(prefix.size()).toLatin1());
}

bool isIdeLink(const QString &text)
{
    return ideLinkSchemes().contains(QUrl(text).scheme());
}

bool isWebAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

// An address as the status bar and the question show it: whole, every
// character outside plain ASCII percent-encoded and a host in its ASCII
// form, so that no look-alike letter hides where it leads.
QString shownAddress(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

// The question before a clicked address leaves the IDE, by the program the
// system hands it to.
struct LeavingQuestion
{
    const char *scheme; // null: any other scheme
    const char *heading;
    const char *text;
};

const LeavingQuestion leavingQuestions[] = {
    {"http", "Open in the web browser?",
     "The link you clicked leads to this address. Open it in the system's web browser?"},
    {"https", "Open in the web browser?",
     "The link you clicked leads to this address. Open it in the system's web browser?"},
    {"mailto", "Open in the mail program?",
     "The link you clicked writes a message to this address. Open it in the system's mail program?"},
    {nullptr, "Open in another program?",
     "The link you clicked leads to this address, which is no page or file of the IDE. Hand it to the program "
     "the system opens such addresses with?"},
};

const LeavingQuestion &leavingQuestion(const QUrl &address)
{
    for (const LeavingQuestion &question : leavingQuestions) {
        if (!question.scheme || address.scheme() == QLatin1String(question.scheme))
            return question;
    }
    return leavingQuestions[std::size(leavingQuestions) - 1];
}

bool userAgreesToLeave(QWidget *parent, const QUrl &address)
{
    const LeavingQuestion &question = leavingQuestion(address);
    const int answer = StudioMessageBox::messageWithDetail(
        StudioMessageBox::Question, parent ? parent->window() : nullptr, QString(),
        QLatin1String(question.heading), QLatin1String(question.text), shownAddress(address), StudioDialog::Yes,
        int(StudioDialog::No) | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
    return (answer & StudioDialog::CodeMask) == StudioDialog::Yes;
}

// Run in a world of its own, out of the page scripts' reach, in every
// frame: a click the user made (a trusted event) on a link to an IDE scheme
// goes out as the wrapped text of its href; on a link that leaves the IDE
// (leavesTheIde; on any link, when `all`) as a wrapped address, unless the
// page took the click itself. A script's own click or navigation carries no
// wrapper, so it goes nowhere the page's rules do not allow.
QString linkWrapperScript(bool all)
{
    QStringList prefixes;
    for (const QString &scheme : ideLinkSchemes())
        prefixes.append(u'\'' + scheme + QStringLiteral(":'"));
    // The schemes whose links stay inside (a link's protocol, as the
    // engine writes it).
    QStringList staying;
    for (const QString &scheme : ownAddressSchemes() + ideLinkSchemes())
        staying.append(u'\'' + scheme + QStringLiteral(":'"));
    return QStringLiteral(
               "(function() {"
               " var schemes = [%1], ideWrapper = '%2', clickWrapper = '%3', all = %4, staying = [%5];"
               " function isIdeLink(text) {"
               "  text = (text || '').trim().toLowerCase();"
               "  for (var i = 0; i < schemes.length; ++i) if (text.indexOf(schemes[i]) === 0) return true;"
               "  return false;"
               " }"
               " function linkOf(event) {"
               "  var path = event.composedPath ? event.composedPath() : [event.target];"
               "  for (var i = 0; i < path.length; ++i)"
               "   if (path[i] && path[i].matches && path[i].matches('a[href], area[href]')) return path[i];"
               "  return null;"
               " }"
               // The page's navigation listeners never see a wrapper: this
               // one comes first (registered before any page script, and
               // capturing) and keeps the event from them.
               " if (window.navigation) navigation.addEventListener('navigate', function(event) {"
               "  var url = event.destination ? event.destination.url : '';"
               "  if (url.indexOf(ideWrapper) === 0 || url.indexOf(clickWrapper) === 0)"
               "   event.stopImmediatePropagation();"
               " }, true);"
               " document.addEventListener('click', function(event) {"
               "  var link = linkOf(event);"
               "  if (!event.isTrusted || !link || !isIdeLink(link.getAttribute('href'))) return;"
               "  event.preventDefault();"
               "  event.stopPropagation();"
               "  window.location.href = ideWrapper + encodeURIComponent(link.getAttribute('href').trim());"
               " }, true);"
               // A middle click would open a window of its own: it goes
               // out as the wrapped address too.
               " function leavingClick(event) {"
               "  if (event.type === 'auxclick' && event.button !== 1) return;"
               "  var link = linkOf(event);"
               "  if (!event.isTrusted || event.defaultPrevented || !link || typeof link.href !== 'string') return;"
               "  var leaves = staying.indexOf(link.protocol) < 0;"
               "  if (!leaves && (!all || link.protocol === 'javascript:')) return;"
               "  event.preventDefault();"
               "  window.location.href = clickWrapper + encodeURIComponent(link.href);"
               " }"
               " window.addEventListener('click', leavingClick);"
               " window.addEventListener('auxclick', leavingClick);"
               "})();")
        .arg(prefixes.join(u','), wrapperPrefix(linkWrapperScheme), wrapperPrefix(userClickScheme),
             all ? QStringLiteral("true") : QStringLiteral("false"), staying.join(u','));
}

const char linkScriptName[] = "studio-links";

// A script of the page's collection, run when each document is made, in
// the world given (and in the document's frames when `subFrames`).
QWebEngineScript documentScript(const char *name, const QString &source, quint32 world, bool subFrames)
{
    QWebEngineScript script;
    script.setName(QLatin1String(name));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

// The schemes a page may load in place; the engine's own error and blank
// pages among them.
const QStringList &pageSchemes()
{
    static const QStringList schemes{QStringLiteral("http"),  QStringLiteral("https"),
                                     QStringLiteral("file"),  QStringLiteral("data"),
                                     QStringLiteral("about"), QStringLiteral("blob"),
                                     QStringLiteral("qrc"),   QStringLiteral("dynamic"),
                                     QStringLiteral("chrome-error"), QLatin1String(staticContentScheme)};
    return schemes;
}

// qwebchannel.js, then the studio object as "studio" once the channel is up
// (its calls are asynchronous); "studioready" tells the page's scripts.
QString studioChannelScript()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        text += QStringLiteral(
            "\n(function() {"
            " if (typeof qt === 'undefined' || !qt.webChannelTransport) return;"
            " new QWebChannel(qt.webChannelTransport, function(channel) {"
            "  window.studio = channel.objects.studio;"
            "  document.dispatchEvent(new Event('studioready'));"
            " });"
            "})();\n");
        return text;
    }();
    return source;
}

// A window a page asked for: it exists only to see where the page wanted
// to go, which it hands to its opener's rule.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QObject *parent, std::function<void(const QUrl &)> handOn)
        : QWebEnginePage(studioWebProfile(), parent), m_handOn(std::move(handOn))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        m_handOn(url);
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl &)> m_handOn;
};

} // namespace

StudioWebPage::StudioWebPage(QObject *parent)
    : QWebEnginePage(studioWebProfile(), parent), m_interceptor(std::make_unique<WebRequestInterceptor>())
{
    // The IDE's link schemes are no schemes of the engine: a page's
    // navigation to one comes here (refused, handed on), with or without a
    // click.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    setUrlRequestInterceptor(m_interceptor.get());
    connect(this, &QWebEnginePage::loadFinished, this, &StudioWebPage::loadDone);
    installLinkScript();
    // No page's scripts get a peer connection: the IDE's own need none.
    installConnectionGuard();
    // No document reaches further than its own address until the view
    // says it may (setWideReach).
    setWideReach(false);
    // Pages may not act on their own: no camera, location, notifications...
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
}

StudioWebPage::~StudioWebPage()
{
    setUrlRequestInterceptor(nullptr);
}

void StudioWebPage::setGeneratedContent(bool on)
{
    m_generated = on;
    m_interceptor->blockRemote = on;
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !on);
}

void StudioWebPage::setDelegateAllLinks(bool on)
{
    m_delegateAll = on;
    installLinkScript();
}

void StudioWebPage::setScriptRequestsBlocked(bool on)
{
    m_interceptor->blockScriptRequests = on;
}

void StudioWebPage::setMarkupAddresses(const QSet<QString> &addresses)
{
    m_interceptor->markupAddresses = addresses;
}

void StudioWebPage::installConnectionGuard()
{
    scripts().insert(documentScript(connectionGuardName, connectionGuardScript(), QWebEngineScript::MainWorld, true));
}

void StudioWebPage::installLinkScript()
{
    QWebEngineScriptCollection &collection = scripts();
    for (const QWebEngineScript &script : collection.find(QLatin1String(linkScriptName)))
        collection.remove(script);
    collection.insert(documentScript(linkScriptName, linkWrapperScript(m_delegateAll), QWebEngineScript::ApplicationWorld,
                                     true));
}

bool StudioWebPage::mayReachFurther(const QUrl &url) const
{
    return !m_generated && pageLinkOrigin(url.toString()) == LinkOrigin::Trusted;
}

void StudioWebPage::setWideReach(bool on)
{
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, on);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, on);
}

namespace {

// Navigations a page's script can make on its own: the engine reports a
// script's navigation as a click too. The IDE's own loads, history moves
// and reloads are the user's.
bool madeByPage(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeBackForward:
    case QWebEnginePage::NavigationTypeReload:
        return false;
    default:
        return true;
    }
}

// The kind of an address: web addresses are one kind (a server may send
// an http page on to https), every other scheme its own.
QString addressKind(const QString &scheme)
{
    return scheme == QLatin1String("https") ? QStringLiteral("http") : scheme;
}

} // namespace

// A page's own navigation is dropped when it leaves the page for another
// kind of address (a local page to the web, a web page to the IDE's pages,
// anything to the system browser), and in a page that delegates its links
// whenever it would replace the page: the user's clicks there come
// wrapped. A redirect goes on with the navigation it belongs to, and a
// move to a place in the same document loads nothing.
bool StudioWebPage::leavesWithoutClick(const QUrl &url, NavigationType type, bool isMainFrame,
                                       LinkOrigin origin) const
{
    const QUrl page = this->url();
    if (!madeByPage(type) || page.isEmpty())
        return false;
    if (m_delegateAll && isMainFrame && type != NavigationTypeRedirect)
        return url.adjusted(QUrl::RemoveFragment) != page.adjusted(QUrl::RemoveFragment);
    if (addressKind(url.scheme()) == addressKind(page.scheme()))
        return false;
    return origin != LinkOrigin::Trusted || url.scheme() == QLatin1String("https");
}

void StudioWebPage::noteDropped(const QUrl &url)
{
    guiHost()->showStatusText(
        tr("A page's script tried to go to %1: not followed").arg(url.toDisplayString(QUrl::RemoveQuery)));
}

// A link the user clicked, as its wrapper carries it: an IDE link to the
// host with the page's origin; in a page that delegates its links the
// address to linkClicked(); else an address that leaves the IDE to the
// program the system opens it with, as the engine's pages reach no host
// (help/networkbarrier.h). An address that leaves the IDE (leavesTheIde:
// the web, mail, ftp, any scheme but the IDE's own pages and files), clicked
// in a page that is not the IDE's own, goes on only once the user agreed to
// the whole address: the page's script may have changed the link between
// the hover that showed it and the click (on mousedown). The question waits
// for the engine's navigation request to return.
void StudioWebPage::followUserClick(const QString &text, LinkOrigin origin)
{
    if (isIdeLink(text)) {
        helpHost()->linkClicked(text, origin);
        return;
    }
    const QUrl link(text);
    if (leavesTheIde(link) && origin != LinkOrigin::Trusted) {
        QTimer::singleShot(0, this, [this, link] {
            if (userAgreesToLeave(QWebEngineView::forPage(this), link))
                handOnClickedLink(link);
        });
        return;
    }
    handOnClickedLink(link);
}

void StudioWebPage::handOnClickedLink(const QUrl &link)
{
    if (m_generated) {
        if (link.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(link);
        else
            helpHost()->linkClicked(link.toString(), LinkOrigin::Untrusted);
    } else if (m_delegateAll) {
        Q_EMIT linkClicked(link);
    } else if (leavesTheIde(link)) {
        QDesktopServices::openUrl(link);
    }
}

bool StudioWebPage::handOn(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const QString scheme = url.scheme();
    const LinkOrigin origin = m_generated ? LinkOrigin::Untrusted : pageLinkOrigin(this->url().toString());
    if (isWrapper(url)) {
        const QString text = wrappedText(url);
        if (text.isNull())
            noteDropped(url);
        else
            followUserClick(text, origin);
        return true;
    }
    const bool clicked = type == NavigationTypeLinkClicked;
    // An IDE link without a wrapper is a script's own navigation, except in
    // a generated page, which runs no script.
    if (ideLinkSchemes().contains(scheme)) {
        if (clicked && m_generated)
            helpHost()->linkClicked(url.toString(), LinkOrigin::Untrusted);
        else
            noteDropped(url);
        return true;
    }
    // No other program is started for a page's own addresses.
    if (!pageSchemes().contains(scheme))
        return true;
    if (clicked && m_generated) {
        followUserClick(url.toString(), origin);
        return true;
    }
    if (leavesWithoutClick(url, type, isMainFrame, origin)) {
        noteDropped(url);
        return true;
    }
    return false;
}

bool StudioWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (handOn(url, type, isMainFrame))
        return false;
    if (isMainFrame)
        Q_EMIT mainFrameNavigation(url, madeByPage(type));
    return true;
}

void StudioWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                             int lineNumber, const QString &sourceID)
{
    if (logMask & LogTrace)
        logMessage(nullptr, LogNewline, "JavaScript: %s", message.toUtf8().constData());
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

// A window opened from the IDE's own pages takes a web address to the
// external browser; one from a generated page (it runs no script, so only
// the user opens one there) goes as the page's clicked links go. Any other
// page's links clicked by the user arrive wrapped through the page itself,
// so what asks for a window there is the page's script (window.open during
// a key press, a button's click, a timer after a click): dropped, as its
// other ways out are.
QWebEnginePage *StudioWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    const bool generated = m_generated;
    const bool mayOpen = generated || pageLinkOrigin(url().toString()) == LinkOrigin::Trusted;
    QPointer<StudioWebPage> opener(this);
    return new NewWindowCatcher(this, [opener, mayOpen, generated](const QUrl &target) {
        if (!mayOpen) {
            if (opener)
                opener->noteDropped(target);
        } else if (generated) {
            // The page's texts may come from outside: its links go as its
            // clicks go, asked first.
            if (opener)
                opener->followUserClick(target.toString(), LinkOrigin::Untrusted);
        } else if (isWebAddress(target)) {
            guiHost()->externalBrowserShowURL(target.toString());
        }
    });
}

void StudioWebPage::loadDone(bool ok)
{
    if (ok || m_showingErrorPage) {
        m_showingErrorPage = false;
        return;
    }
    const QUrl failed = requestedUrl();
    QString html;
    QUrl base;
    if (!m_errorPageUrl.isEmpty() && m_errorPageUrl.scheme() == QLatin1String("file")) {
        // Through the input gate: never a pipe or a device.
        QByteArray bytes;
        if (!readRegularFile(m_errorPageUrl.toLocalFile(), bytes).isEmpty())
            return;
        bytes.replace("\r\n", "\n");
        html = QString::fromUtf8(bytes);
        base = QUrl(m_errorPageUrl.toString());
    } else if (!m_errorPageHtml.isEmpty()) {
        html = m_errorPageHtml;
        base = failed;
    } else {
        return;
    }
    m_showingErrorPage = true;
    // Not from inside the engine's own report of the failure.
    QTimer::singleShot(0, this, [this, html, base] { setHtml(html, base); });
}

StudioWebView::StudioWebView(QWidget *parent) : QWebEngineView(parent) {}

StudioWebView::~StudioWebView()
{
    delete m_studioObject.data();
}

StudioWebPage *StudioWebView::studioPage()
{
    if (m_page)
        return m_page;
    m_page = new StudioWebPage(this);
    m_channel = new QWebChannel(m_page);
    // The channel always stays set (taking it away while a page loads is
    // not safe in the engine); a document made while the page has no studio
    // object gets it in a world no script of the page reaches, so it has no
    // "qt" at all.
    m_page->setWebChannel(m_channel, sealedWorld);
    m_page->setScriptRequestsBlocked(m_scriptRequestsBlocked);
    configurePage(m_page);
    setPage(m_page);
    setZoomFactor(m_baseZoomFactor);
    connect(m_page, &StudioWebPage::mainFrameNavigation, this, &StudioWebView::navigationStarting);
    connect(m_page, &QWebEnginePage::urlChanged, this, &StudioWebView::addressChanged);
    connect(m_page, &QWebEnginePage::linkHovered, this, &StudioWebView::linkHovered);
    connect(m_page, &QWebEnginePage::loadFinished, this, &StudioWebView::loadDone);
    return m_page;
}

void StudioWebView::setScriptRequestsBlocked(bool on)
{
    m_scriptRequestsBlocked = on;
    if (m_page)
        m_page->setScriptRequestsBlocked(on);
}

// A page whose scripts reach no web address loads what its markup names
// and nothing else: a document loaded from an address has no markup known
// here, so it loads nothing from the web.
void StudioWebView::load(const QUrl &url)
{
    studioPage()->setMarkupAddresses({});
    studioPage()->load(url);
}

void StudioWebView::setHtml(const QString &html, const QUrl &baseUrl)
{
    studioPage()->setMarkupAddresses(m_scriptRequestsBlocked ? markupAddresses(html, baseUrl) : QSet<QString>());
    studioPage()->setHtml(html, baseUrl);
}

void StudioWebView::reload()
{
    studioPage()->triggerAction(QWebEnginePage::Reload);
}

QUrl StudioWebView::url() const
{
    return m_page ? m_page->url() : QUrl();
}

// The engine gives a document the channel's transport when it makes the
// document, in the world the channel is in then: so the studio object and
// the channel are set for the new document at its request, and only when
// the document shown until then is trusted too (its own frames are the
// only others made meanwhile). A trusted page that follows an untrusted one
// is loaded again once it is there, then with its object.
//
// A document's reach (other local files, windows opened by its scripts) is
// fixed when it is made, and the page's settings give it: they are narrowed
// at once for a document that may not have it, and widened only while the
// document shown has it too, since a request may never commit (the page
// stops it, or it ends in a download) and the document that made it stays.
// A page of the IDE that follows one without reach is loaded again once it
// is there, as for its object.
void StudioWebView::navigationStarting(const QUrl &url, bool pageMade)
{
    m_layoutPending = true;
    m_requestedUrl = url;
    m_requestMadeByPage = pageMade;
    withdrawStudioObject();
    const bool trustedBefore = shownDocumentTrusted();
    const bool reachBefore = m_shownUrl.isEmpty() || m_page->mayReachFurther(m_shownUrl);
    const bool reach = m_page->mayReachFurther(url);
    m_page->setWideReach(reachBefore && reach);
    m_objectWithheld = (!trustedBefore && mayUseStudioObject(url)) || (!reachBefore && reach);
    if (trustedBefore)
        offerStudioObject(url);
}

// A page's own navigation changes the address when the new document is
// there; the IDE's own, when it starts: an untrusted address counts as
// shown from then on.
void StudioWebView::addressChanged(const QUrl &url)
{
    if (url == m_requestedUrl && (m_requestMadeByPage || !mayUseStudioObject(url)))
        m_shownUrl = url;
}

void StudioWebView::loadDone(bool ok)
{
    m_shownUrl = m_page->url();
    // (Not for HTML set with a base address: it had a data address.)
    if (ok && m_objectWithheld && m_shownUrl == m_requestedUrl) {
        m_objectWithheld = false;
        reload();
        return;
    }
    if (ok && m_layoutPending) {
        m_layoutPending = false;
        Q_EMIT initialLayoutCompleted();
    }
}

bool StudioWebView::shownDocumentTrusted() const
{
    return m_shownUrl.isEmpty() || mayUseStudioObject(m_shownUrl);
}

bool StudioWebView::mayUseStudioObject(const QUrl &url) const
{
    const bool granted = !m_grantedUrl.isEmpty() && url == m_grantedUrl;
    return !m_page->isGeneratedContent() && (pageMayUseStudioObject(url) || granted);
}

void StudioWebView::withdrawStudioObject()
{
    m_page->setWebChannel(m_channel, sealedWorld);
    if (m_studioObject) {
        m_channel->deregisterObject(m_studioObject);
        delete m_studioObject.data();
    }
    QWebEngineScriptCollection &scripts = m_page->scripts();
    for (const QWebEngineScript &script : scripts.find(QLatin1String(studioScriptName)))
        scripts.remove(script);
}

void StudioWebView::offerStudioObject(const QUrl &url)
{
    if (!mayUseStudioObject(url))
        return;
    QObject *object = helpHost()->createJavaScriptStudioObject(this);
    m_studioObject = object;
    if (!object)
        return;
    Q_EMIT javaScriptStudioObjectCreated(object);
    m_channel->registerObject(QStringLiteral("studio"), object);
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    m_page->scripts().insert(documentScript(studioScriptName, studioChannelScript(), QWebEngineScript::MainWorld, false));
}

// Objects the page's studio object makes for it join the studio object on
// the page's channel.
void StudioWebView::addPageObject(const QString &name, QObject *object)
{
    if (m_channel && object)
        m_channel->registerObject(name, object);
}

void StudioWebView::linkHovered(const QString &link)
{
    if (!link.isEmpty())
        guiHost()->showStatusText(shownAddress(QUrl(link)));
}

bool WebDeveloperTools::isVisible() const
{
    return m_tools && !m_tools->isHidden();
}

void WebDeveloperTools::show(bool on)
{
    if (m_tools) {
        m_tools->setVisible(on);
        return;
    }
    if (!on)
        return;
    QWidget *window = m_view->parentWidget();
    auto *layout = window ? qobject_cast<QBoxLayout *>(window->layout()) : nullptr;
    auto *splitter = new QSplitter(Qt::Vertical, window);
    if (layout)
        layout->replaceWidget(m_view, splitter);
    splitter->addWidget(m_view);
    m_tools = new QWebEngineView(splitter);
    m_tools->setPage(new QWebEnginePage(studioWebProfile(), m_tools));
    m_view->studioPage()->setDevToolsPage(m_tools->page());
    splitter->addWidget(m_tools);
    splitter->show();
    m_tools->show();
}
