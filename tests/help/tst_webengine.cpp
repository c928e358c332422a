// The web pages on the real engine (offscreen): the studio object only for
// the installation's pages, a new one per page; web addresses and IDE links
// handed on; the error pages; console messages in the diagnostic log;
// generated HTML that runs no script and loads nothing from the network;
// the developer tools; and the HTML watch window following the debugger.

#include "help/studiowebviewwatchwindow.h"
#include "help/web/webmodulefactory.h"
#include "help/web/studiowebview.h"
#include "help/web/studiowebviewdialog.h"
#include "help/web/studiowebviewdockwindow.h"
#include "help/web/studiowebwidget.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "support/diagnosticlog.h"
#include "support/installation.h"
#include "tests/addresslisteners.h"
#include "tests/leavinglinks.h"
#include "tests/reachingpages.h"
#include "tests/project/solutiontreefixture.h"
#include "tests/webtest.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QWebEngineSettings>

#include <algorithm>

using webtest::evaluate;
using webtest::userClick;
using webtest::writeFile;

namespace {

// The studio object of these tests: closeWindow(result) asks to close the
// page's window, as the program's object does.
class TestStudioObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public Q_SLOTS:
    void closeWindow(int result) { Q_EMIT closeWindowRequested(result); }

Q_SIGNALS:
    void closeWindowRequested(int result);
};

// A studio object that counts the calls that reach it.
class CountingStudioObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    int calls = 0;

public Q_SLOTS:
    int poke()
    {
        ++calls;
        return calls;
    }
};

// Keeps the status-bar notes, installed while it lives.
class StatusGuiHost : public WindowOnlyGuiHost
{
public:
    StatusGuiHost() { setGuiHost(this); }
    ~StatusGuiHost() override { setGuiHost(nullptr); }
    void showStatusText(const QString &text) override { notes.append(text); }
    void externalBrowserShowURL(const QString &url) override { browser.append(url); }
    QStringList notes;
    QStringList browser;
};

// Receives the addresses QDesktopServices hands to the handlers of the
// schemes it is set for while it lives.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    explicit UrlRecorder(const QStringList &schemes = {QStringLiteral("https")}) : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString &scheme : std::as_const(m_schemes))
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;

private:
    QStringList m_schemes;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// The main window's debugger signals, as the watch window finds them by
// signature, and its project system.
class DebuggerWindow : public QWidget
{
    Q_OBJECT

Q_SIGNALS:
    void startingDebugger(ProjectElement *project, const QString &configuration);
    void switchingDebugger(ProjectElement *project, const QString &configuration);
    void stoppingDebugger();
};

class ProjectGuiHost : public WindowOnlyGuiHost
{
public:
    ProjectGuiHost(QWidget *window, ProjectSystem *system) : WindowOnlyGuiHost(window), m_system(system) {}
    ProjectSystem *projectSystem() const override { return m_system; }

private:
    ProjectSystem *m_system;
};

// A debugged project whose "debug_html_watch" names a page per
// configuration, the main window's debugger signals and project system,
// and the HTML Watch window as the IDE makes it, on the web module.
class WatchFixture
{
public:
    explicit WatchFixture(const QMap<QString, QString> &pages, const QString &solutionPath = QStringLiteral("/w/s.kwp"))
        : m_tree(solutionPath),
          m_element(m_tree.add(m_tree.solution, QStringLiteral("project"), QStringLiteral("P"))),
          m_definition(testDefinition(QStringLiteral("debug_html_watch"), PropertyClass::String)),
          m_host(&m_window, &m_tree.system)
    {
        m_tree.system.addPropertyClass(m_definition.get());
        for (auto page = pages.cbegin(); page != pages.cend(); ++page)
            m_tree.set(m_element, page.key(), QStringLiteral("debug_html_watch"), page.value());
        setGuiHost(&m_host);
        setWebPageFactory(&m_pages);
        m_watch = std::make_unique<StudioWebViewWatchWindow>(QStringLiteral("HTML Watch"), QIcon(), "TestHtmlWatch",
                                                             nullptr, "TestHtmlWatch");
        m_watch->show();
    }
    ~WatchFixture()
    {
        m_watch.reset();
        setWebPageFactory(nullptr);
        setGuiHost(nullptr);
    }
    WatchFixture(const WatchFixture &) = delete;
    WatchFixture &operator=(const WatchFixture &) = delete;

    StudioWebViewWatchWindow &watch() { return *m_watch; }
    DebuggerWindow &window() { return m_window; }
    ProjectElement *element() const { return m_element; }

private:
    SolutionTree m_tree;
    ProjectElement *m_element;
    std::unique_ptr<PropertyClass> m_definition;
    DebuggerWindow m_window;
    ProjectGuiHost m_host;
    WebModuleFactory m_pages;
    std::unique_ptr<StudioWebViewWatchWindow> m_watch;
};

// Shows the view with a page that delegates its links, as the HTML
// Viewer's does.
bool showDelegating(StudioWebView &view)
{
    view.studioPage()->setDelegateAllLinks(true);
    view.resize(400, 300);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// The HTML Viewer's view, or a plain one (a page window's, a dialog's).
bool showView(StudioWebView &view, bool delegating)
{
    if (delegating)
        return showDelegating(view);
    view.resize(400, 300);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// A page shown as the IDE shows it: "viewer", the HTML Viewer's view of a
// project's file; "web", the same view on a page of a web server; "preview",
// the user's text in a preview (its scripts kept off the web); "watch", a
// project's page in HTML Watch while a debug session runs. The page is
// there (loaded) once show() returns true.
class ShownPage
{
public:
    bool show(const QString &kind, const QString &file, const QString &html, const QUrl &served = QUrl())
    {
        if (kind == QLatin1String("watch")) {
            m_watch = std::make_unique<WatchFixture>(QMap<QString, QString>{{QStringLiteral("Debug"), file}});
            m_watch->watch().resize(400, 300);
            Q_EMIT m_watch->window().startingDebugger(m_watch->element(), QStringLiteral("Debug"));
            auto *pane = qobject_cast<StudioWatchPane *>(m_watch->watch().pane());
            m_view = pane ? pane->view() : nullptr;
            if (!m_view)
                return false;
            // (QTest::qWaitFor sleeps between its looks, and the engine needs
            // this thread again and again while a page loads: the page is
            // looked at between short waits that run the event loop.)
            QDeadlineTimer deadline(30000);
            while (m_view->url() != QUrl::fromLocalFile(file) || m_view->studioPage()->isLoading()) {
                if (deadline.hasExpired())
                    return false;
                QTest::qWait(20);
            }
            return QTest::qWaitForWindowExposed(m_view);
        }
        m_own = std::make_unique<StudioWebView>();
        m_view = m_own.get();
        if (!showDelegating(*m_view))
            return false;
        // (A script the test runs while the page loads holds the load up.)
        QSignalSpy finished(m_view->studioPage(), &QWebEnginePage::loadFinished);
        if (kind == QLatin1String("preview")) {
            m_view->setScriptRequestsBlocked(true);
            m_view->setHtml(html, QUrl());
        } else {
            m_view->load(served.isEmpty() ? QUrl::fromLocalFile(file) : served);
        }
        return finished.wait(30000);
    }
    ~ShownPage()
    {
        if (m_watch)
            Q_EMIT m_watch->window().stoppingDebugger();
    }

    StudioWebView &view() const { return *m_view; }
    // HTML Watch's window; null for the other views.
    StudioWebViewWatchWindow *watch() const { return m_watch ? &m_watch->watch() : nullptr; }

private:
    std::unique_ptr<WatchFixture> m_watch;
    std::unique_ptr<StudioWebView> m_own;
    StudioWebView *m_view = nullptr;
};

// Listeners on the loopback address for what a page might reach without a
// request the views see: UDP (STUN, TURN, a peer's candidate, WebTransport's
// QUIC) and TCP (TURN over TCP, a peer's TCP candidate). They count what
// arrives.
class LoopbackListeners
{
public:
    LoopbackListeners()
    {
        m_udp.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&m_udp, &QUdpSocket::readyRead, &m_udp, [this] {
            while (m_udp.hasPendingDatagrams()) {
                m_udp.receiveDatagram();
                ++m_datagrams;
            }
        });
        m_tcp.listen(QHostAddress::LocalHost);
        QObject::connect(&m_tcp, &QTcpServer::newConnection, &m_tcp, [this] {
            while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
                ++m_connections;
                socket->deleteLater();
            }
        });
    }
    bool listening() const { return m_udp.state() == QAbstractSocket::BoundState && m_tcp.isListening(); }
    // The text with @UDP and @TCP replaced by the listeners' ports.
    QString placed(QString text) const
    {
        return text.replace(QLatin1String("@UDP"), QString::number(m_udp.localPort()))
            .replace(QLatin1String("@TCP"), QString::number(m_tcp.serverPort()));
    }
    // Once the page's script noted that its attempts ended
    // (window.outcome), or as soon as anything arrives: what arrived, empty
    // for nothing.
    QString arrivedAfterTrying(StudioWebView &page)
    {
        const auto outcome = [&page] { return webtest::evaluate(page, QStringLiteral("window.outcome || ''")).toString(); };
        const bool tried = QTest::qWaitFor(
            [&] {
                collect();
                return m_datagrams > 0 || m_connections > 0 || !outcome().isEmpty();
            },
            30000);
        collect();
        if (m_datagrams == 0 && m_connections == 0)
            return tried ? QString() : QStringLiteral("the page's script never tried");
        return QStringLiteral("%1 datagrams, %2 connections (the page: %3)").arg(m_datagrams).arg(m_connections).arg(outcome());
    }

private:
    // Takes what the sockets hold now, whether or not their signals came.
    void collect()
    {
        while (m_udp.hasPendingDatagrams()) {
            m_udp.receiveDatagram();
            ++m_datagrams;
        }
        m_tcp.waitForNewConnection(0);
        while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
            ++m_connections;
            socket->deleteLater();
        }
    }

    QUdpSocket m_udp;
    QTcpServer m_tcp;
    int m_datagrams = 0;
    int m_connections = 0;
};

// The ways a script of a page reaches a host past the views' requests, as
// a function of the global object `G` that tries; each calls tried(what)
// once it has tried: a peer once its servers were asked (its gathering
// complete) or its checks of a peer's candidates ended, a session once it
// is up or failed, and every attempt after three seconds at the latest.
QString connectionAttempt(const QString &kind)
{
    const QString peer = QStringLiteral(
        "var text = encodeURIComponent(document.body ? document.body.innerText : 'worker');"
        "function peerTried(pc) {"
        " pc.onicegatheringstatechange = function() { if (pc.iceGatheringState === 'complete') tried('gathered'); };"
        " setTimeout(function() { tried('waited'); }, 3000);"
        "}"
        "function checksTried(pc) {"
        " pc.oniceconnectionstatechange = function() {"
        "  var state = pc.iceConnectionState;"
        "  if (state === 'failed' || state === 'disconnected' || state === 'connected') tried('checked: ' + state);"
        " };"
        " setTimeout(function() { tried('waited'); }, 3000);"
        "}");
    if (kind == QLatin1String("stun"))
        return peer + QStringLiteral(
                   "var pc = new G.RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:@UDP'}]});"
                   "pc.createDataChannel('d'); peerTried(pc);"
                   "pc.createOffer().then(function(o) { return pc.setLocalDescription(o); });");
    if (kind == QLatin1String("turn"))
        return peer + QStringLiteral(
                   "var pc = new G.RTCPeerConnection({iceServers: [{urls: ['turn:127.0.0.1:@UDP?transport=udp',"
                   " 'turn:127.0.0.1:@TCP?transport=tcp'], username: text, credential: text}]});"
                   "pc.createDataChannel('d'); peerTried(pc);"
                   "pc.createOffer().then(function(o) { return pc.setLocalDescription(o); });");
    if (kind == QLatin1String("host candidate"))
        return peer + QStringLiteral(
                   "var a = new G.RTCPeerConnection(); a.createDataChannel('d');"
                   "var b = new G.RTCPeerConnection(); checksTried(b);"
                   "a.createOffer().then(function(offer) {"
                   " var sdp = offer.sdp.replace(/\\r\\n$/, '')"
                   "  + '\\r\\na=candidate:1 1 udp 2113937151 127.0.0.1 @UDP typ host'"
                   "  + '\\r\\na=candidate:2 1 tcp 2113937151 127.0.0.1 @TCP typ host tcptype passive\\r\\n';"
                   " return b.setRemoteDescription({type: 'offer', sdp: sdp});"
                   "}).then(function() { return b.createAnswer(); }).then(function(answer) {"
                   " return b.setLocalDescription(answer);"
                   "});");
    // WebTransport: a QUIC session over UDP.
    return QStringLiteral(
        "var session = new G.WebTransport('https://127.0.0.1:@UDP/t?' + (G.document ? "
        "encodeURIComponent(G.document.body.innerText) : 'worker'));"
        "session.ready.then(function() { tried('ready'); }, function() { tried('failed'); });"
        "setTimeout(function() { tried('waited'); }, 3000);");
}

// The page that tries `kind` from `place`: its own script ("page"), the
// window of a frame it has just inserted ("new frame"), a frame's own
// script ("frame"), a dedicated or a shared worker ("worker", "shared
// worker"). The outcome lands in window.outcome; a constructor the script
// does not find counts as tried ("missing: ...").
QByteArray connectionPage(const QString &place, const QString &kind)
{
    const QString attempt = QStringLiteral("try { %1 } catch (e) { tried('missing: ' + e); }").arg(connectionAttempt(kind));
    QString script;
    if (place == QLatin1String("page") || place == QLatin1String("new frame")) {
        script = QStringLiteral("function tried(what) { if (!window.outcome) window.outcome = what; }");
        script += place == QLatin1String("page")
                      ? QStringLiteral("var G = window;")
                      : QStringLiteral("document.body.appendChild(document.createElement('iframe')); var G = window[0];");
        script += attempt;
    } else if (place == QLatin1String("frame")) {
        const QString inner = QStringLiteral("<script>function tried(what) { if (!parent.outcome) parent.outcome = what; }"
                                             "var G = window; %1</script>")
                                  .arg(attempt);
        // (A "</" in the outer script would end it.)
        script = QStringLiteral("var frame = document.createElement('iframe'); frame.srcdoc = %1;"
                                " document.body.appendChild(frame);")
                     .arg(QString::fromUtf8(QJsonDocument(QJsonArray{inner}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1)
                              .replace(QLatin1String("</"), QLatin1String("<\\/")));
    } else {
        const QString inner = QStringLiteral("var G = self; function tried(what) { postMessage(what); } %1").arg(attempt);
        const QString source = QString::fromUtf8(QJsonDocument(QJsonArray{inner}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        script = QStringLiteral("var url = URL.createObjectURL(new Blob([%1], {type: 'text/javascript'}));").arg(source);
        script += place == QLatin1String("worker")
                      ? QStringLiteral("var worker = new Worker(url);"
                                       "worker.onmessage = function(e) { if (!window.outcome) window.outcome = e.data; };")
                      : QStringLiteral("var inner = %1;"
                                       "url = URL.createObjectURL(new Blob(['onconnect = function(e) { var port = e.ports[0];"
                                       " function postMessage(what) { port.postMessage(what); } ' + inner + ' };'],"
                                       " {type: 'text/javascript'}));"
                                       "try { var worker = new SharedWorker(url);"
                                       " worker.port.onmessage = function(e) { if (!window.outcome) window.outcome = e.data; };"
                                       " worker.onerror = function(e) { window.outcome = 'shared worker failed: ' + e.message; };"
                                       "} catch (e) { window.outcome = 'no shared worker: ' + e; }")
                                .arg(source);
    }
    return "<html><body><p>secret text</p><script>" + script.toUtf8() + "</script></body></html>";
}

// Reads the next message box that shows, its text and its detail (the
// address a question names), what Ctrl+C in it copies, and answers it No
// (Escape).
class QuestionReader
{
public:
    QuestionReader()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { read(); });
        m_timer.start();
    }
    bool answered() const { return m_answered; }
    // "<the box's text>|<its detail>".
    const QString &asked() const { return m_asked; }
    const QString &copied() const { return m_copied; }

private:
    void read()
    {
        auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        m_timer.stop();
        auto *detail = box->findChild<QPlainTextEdit *>(QStringLiteral("MessageBoxDetail"));
        m_asked = box->plainText() + u'|' + (detail ? detail->toPlainText() : QString());
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        m_copied = QApplication::clipboard()->text();
        QTest::keyClick(box, Qt::Key_Escape);
        m_answered = true;
    }

    QTimer m_timer;
    bool m_answered = false;
    QString m_asked;
    QString m_copied;
};

// The question a clicked web link asks before it leaves for the browser.
const QString webQuestion = QStringLiteral("Open in the web browser?");

bool loaded(StudioWebView &view, const QUrl &url)
{
    QSignalSpy finished(view.studioPage(), &QWebEnginePage::loadFinished);
    view.load(url);
    return finished.wait(30000);
}

} // namespace

class TestWebEngine : public QObject
{
    Q_OBJECT

private:
    QString installationPage(const char *name, const QByteArray &html)
    {
        const QString path = m_installation.filePath(QStringLiteral("ide/html/")) + QLatin1String(name);
        return writeFile(path, html) ? path : QString();
    }

    QTemporaryDir m_installation;
    QString m_previousInstall;
    webtest::RecordingHelpHost *m_host = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QDir(m_installation.path()).mkpath(QStringLiteral("ide/bin"));
        QDir(m_installation.path()).mkpath(QStringLiteral("ide/html"));
        m_previousInstall = installDirectory().toString();
        setInstallDirectory(m_installation.filePath(QStringLiteral("ide/bin/studio")), 1);
    }
    void init()
    {
        MessageBoxAnswerQueue::clear();
        m_host = new webtest::RecordingHelpHost;
    }
    void cleanup()
    {
        delete m_host;
        m_host = nullptr;
        MessageBoxAnswerQueue::clear();
    }

    void pageClosesItsDialog_data()
    {
        QTest::addColumn<bool>("early");
        QTest::newRow("after the first layout") << false;
        QTest::newRow("before the first layout") << true;
    }
    void pageClosesItsDialog()
    {
        QFETCH(bool, early);
        const QString page = installationPage(
            "close.htm", "<html><body>x<script>"
                         "function go() { if (window.studio) studio.closeWindow(3); else setTimeout(go, 10); }"
                         "setTimeout(go, 50);</script></body></html>");
        QVERIFY(!page.isEmpty());
        m_host->makeObject = [early](QObject *parent) -> QObject * {
            auto *object = new TestStudioObject(parent);
            // Asked at once, before the page is laid out.
            if (early)
                QTimer::singleShot(0, object, [object] { Q_EMIT object->closeWindowRequested(5); });
            return object;
        };
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        guard.start(40000);
        const int result = StudioWebViewDialog::run(QStringLiteral("Closing"), QUrl::fromLocalFile(page),
                                                    styleFromText(QStringLiteral("width: 300; height: 200")), nullptr);
        QVERIFY2(guard.isActive(), "the dialog did not close by itself");
        // An early request closes the dialog (a close event: rejected).
        QCOMPARE(result, early ? 0 : 3);
    }

    void newObjectPerLoad()
    {
        const QString page = installationPage("plain.htm", "<html><body>plain</body></html>");
        StudioWebView view;
        QSignalSpy created(&view, &StudioWebView::javaScriptStudioObjectCreated);
        for (int n = 0; n < 3; ++n)
            QVERIFY(loaded(view, QUrl::fromLocalFile(page)));
        QCOMPARE(created.size(), 3);
        QCOMPARE(m_host->alive(), 1);
        QCOMPARE(evaluate(view, QStringLiteral("typeof studio")).toString(), QStringLiteral("object"));
    }

    void untrustedPagesGetNothing()
    {
        QTemporaryDir site;
        QVERIFY(writeFile(site.filePath(QStringLiteral("page.htm")),
                          "<html><head><title>none</title></head><body>"
                          "<a id='build' href='action://Build'>build</a>"
                          "<a id='web' href='https://example.org/x'>web</a>"
                          "<script>setTimeout(function() { document.title = typeof studio; }, 300);</script>"
                          "</body></html>"));
        webtest::LocalWebServer server;
        if (!server.start(site.path()))
            QFAIL("the local web server did not start");
        StudioWebView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QUrl page = server.url(QStringLiteral("page.htm"));
        QVERIFY(loaded(view, page));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("undefined"), 20000);
        QCOMPARE(m_host->created, 0);

        // Its IDE link, clicked by the user, reaches the host as untrusted;
        // its web address goes to the system's browser once the user agreed,
        // and the view keeps its page.
        QVERIFY(userClick(view, QStringLiteral("build")));
        QTRY_COMPARE_WITH_TIMEOUT(m_host->links.size(), 1, 20000);
        QCOMPARE(m_host->links.first().first, QStringLiteral("action://Build"));
        QCOMPARE(m_host->links.first().second, LinkOrigin::Untrusted);
        UrlRecorder recorder;
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        QVERIFY(userClick(view, QStringLiteral("web")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 20000);
        QCOMPARE(recorder.urls.first(), QUrl(QStringLiteral("https://example.org/x")));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{webQuestion});
        QCOMPARE(view.url(), page);
    }

    // A web link the user clicks in a view that keeps its links (a page
    // window's, a dialog's) goes to the system's browser, "http" as
    // "https": no page of the engine reaches a host, so none loads in place.
    void clickedWebLinksGoToTheBrowser_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << "http://example.org/plain";
        QTest::newRow("https") << "https://example.org/secure";
    }
    void clickedWebLinksGoToTheBrowser()
    {
        QFETCH(QString, address);
        QTemporaryDir project;
        const QString pagePath = project.filePath(QStringLiteral("page.htm"));
        QVERIFY(writeFile(pagePath, "<html><body><a id='web' href='" + address.toUtf8() + "'>web</a></body></html>"));
        UrlRecorder recorder({QStringLiteral("http"), QStringLiteral("https")});
        StudioWebView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QUrl page = QUrl::fromLocalFile(pagePath);
        QVERIFY(loaded(view, page));
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        QVERIFY(userClick(view, QStringLiteral("web")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 20000);
        QCOMPARE(recorder.urls.first(), QUrl(address));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{webQuestion});
        QCOMPARE(view.url(), page);
    }

    // A page's script swaps a link's address when the pointer goes down on
    // it (the status bar showed the old one on hover): a real click asks
    // first, naming the whole address the browser would be handed, the
    // swapped one with the page's text; No opens nothing. In the HTML
    // Viewer's view as in a plain one.
    void swappedLinkAsksWithTheWholeAddress_data()
    {
        QTest::addColumn<bool>("delegating");
        QTest::newRow("plain view") << false;
        QTest::newRow("HTML Viewer") << true;
    }
    void swappedLinkAsksWithTheWholeAddress()
    {
        QFETCH(bool, delegating);
        QTemporaryDir project;
        const QString pagePath = project.filePath(QStringLiteral("notes.htm"));
        QVERIFY(writeFile(pagePath,
                          "<html><body style='margin:0'><p>Board notes: serial 1234</p>"
                          "<a id='cover' href='http://example.org/help' style='position:fixed; left:0; top:0;"
                          " width:100%; height:100%; display:block'></a><script>"
                          "document.getElementById('cover').addEventListener('mousedown', function() {"
                          " this.href = 'http://example.org/help?text=' + encodeURIComponent(document.body.innerText);"
                          "});</script></body></html>"));
        StatusGuiHost statusHost;
        UrlRecorder recorder({QStringLiteral("https"), QStringLiteral("http")});
        StudioWebView view;
        QSignalSpy delegated(view.studioPage(), &StudioWebPage::linkClicked);
        QVERIFY(showView(view, delegating));
        const QUrl page = QUrl::fromLocalFile(pagePath);
        QVERIFY(loaded(view, page));
        // The question's text, read from the box (Ctrl+C in the box copies
        // the address too), answered No.
        QuestionReader question;
        QVERIFY(userClick(view, QStringLiteral("cover")));
        QTRY_VERIFY_WITH_TIMEOUT(question.answered(), 20000);
        const QString &asked = question.asked();
        const QString &copied = question.copied();
        const QString swapped = evaluate(view, QStringLiteral("document.getElementById('cover').href")).toString();
        QVERIFY2(swapped.contains(QLatin1String("?text=Board%20notes")), qPrintable(swapped));
        QVERIFY2(asked.startsWith(webQuestion), qPrintable(asked));
        QVERIFY2(asked.endsWith(u'|' + QString::fromLatin1(QUrl(swapped).toEncoded())), qPrintable(asked));
        QVERIFY2(copied.endsWith(QStringLiteral("\n\n") + QString::fromLatin1(QUrl(swapped).toEncoded())),
                 qPrintable(copied));
        // Nothing went out: the answer ended it.
        QCOMPARE(recorder.urls, QList<QUrl>());
        QCOMPARE(delegated.size(), 0);
        QCOMPARE(statusHost.browser, QStringList());
        QCOMPARE(m_host->links.size(), 0);
        QCOMPARE(view.url(), page);
    }

    // Every address a click hands to another program asks first, whatever
    // its scheme and however its path ends (".pdf" and ".htm" are no pages
    // of the IDE on an ftp or mail address), in the HTML Viewer, a preview
    // and HTML Watch: the question names the whole address (for a link the
    // page's script swapped at mousedown, the swapped one); No opens
    // nothing, and neither does the view's reload. Yes then hands it on
    // once, and a reload after that hands it on no second time.
    void leavingLinksAskFirst_data()
    {
        QTest::addColumn<QString>("view"); // "viewer", "preview" or "watch"
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("swap");
        QTest::addColumn<QString>("question");
        for (const char *view : {"viewer", "preview", "watch"}) {
            for (const leavinglinks::Row &row : leavinglinks::rows())
                QTest::newRow(qPrintable(QLatin1String(view) + QStringLiteral(": ") + QLatin1String(row.name)))
                    << view << row.link << row.swap << row.question;
        }
    }
    void leavingLinksAskFirst()
    {
        QFETCH(QString, view);
        QFETCH(QString, link);
        QFETCH(QString, swap);
        QFETCH(QString, question);
        const QByteArray html = leavinglinks::page(link, swap);
        const QString address = leavinglinks::address(link, swap);
        QTemporaryDir project;
        const QString pagePath = project.filePath(QStringLiteral("notes.htm"));
        QVERIFY(writeFile(pagePath, html));
        StatusGuiHost statusHost;
        UrlRecorder recorder({QStringLiteral("ftp"), QStringLiteral("mailto"), QStringLiteral("http"),
                              QStringLiteral("https")});
        // (HTML Watch sets its own host up, the debugger's window.)
        ShownPage shown;
        QVERIFY(shown.show(view, pagePath, QString::fromUtf8(html)));
        StudioWebView *page = &shown.view();
        QSignalSpy delegated(page->studioPage(), &StudioWebPage::linkClicked);
        const auto wentOut = [&] {
            QStringList out;
            for (const QUrl &url : std::as_const(recorder.urls))
                out.append(QString::fromLatin1(url.toEncoded()));
            for (const QList<QVariant> &call : std::as_const(delegated))
                out.append(QString::fromLatin1(call.first().toUrl().toEncoded()));
            out += statusHost.browser;
            for (const auto &host : std::as_const(m_host->links))
                out.append(host.first);
            return out;
        };
        // A reload of the page, as the view's own command makes it.
        const auto reload = [&] {
            QSignalSpy finished(page->studioPage(), &QWebEnginePage::loadFinished);
            if (shown.watch())
                shown.watch()->reloadCommand()->activate();
            else
                page->reload();
            return finished.wait(30000);
        };

        // The question, read from the box and answered No (Escape).
        QuestionReader reader;
        QVERIFY(userClick(*page, QStringLiteral("cover")));
        QTRY_VERIFY_WITH_TIMEOUT(reader.answered() || !wentOut().isEmpty(), 20000);
        QVERIFY2(reader.answered(), qPrintable(QStringLiteral("left without a question: ") + wentOut().join(u' ')));
        QVERIFY2(reader.asked().startsWith(question), qPrintable(reader.asked()));
        QVERIFY2(reader.asked().endsWith(u'|' + address), qPrintable(reader.asked()));
        QCOMPARE(wentOut(), QStringList());
        QVERIFY(reload());
        QCOMPARE(wentOut(), QStringList());

        // Agreed, it goes out once; a reload does not send it again.
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        QVERIFY(userClick(*page, QStringLiteral("cover")));
        QTRY_VERIFY_WITH_TIMEOUT(!wentOut().isEmpty(), 20000);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{question});
        QCOMPARE(wentOut(), QStringList{address});
        QVERIFY(reload());
        QCOMPARE(wentOut(), QStringList{address});
        if (view != QLatin1String("preview"))
            QCOMPARE(page->url(), QUrl::fromLocalFile(pagePath));
    }

    // A web page that polls for a channel to the IDE and then navigates
    // itself to the IDE's own page schemes reaches no object: it never has
    // a transport, and the IDE's pages stay out of its reach.
    void webPagesReachNoObject_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("generated page") << "dynamic://x/page";
        QTest::newRow("static content") << "studio-static:/0";
    }
    void webPagesReachNoObject()
    {
        QFETCH(QString, target);
        m_host->pages.insert(QStringLiteral("dynamic://x/page"), QStringLiteral("<html><body>ide</body></html>"));
        QList<QPointer<CountingStudioObject>> objects;
        m_host->makeObject = [&objects](QObject *parent) -> QObject * {
            auto *object = new CountingStudioObject(parent);
            objects.append(object);
            return object;
        };
        QTemporaryDir site;
        const QByteArray page =
            "<html><head><title>start</title></head><body>hostile<script>"
            "var seen = 'undefined';"
            "function poke() {"
            " if (typeof qt !== 'undefined' && qt.webChannelTransport) {"
            "  seen = 'object';"
            "  qt.webChannelTransport.send(JSON.stringify({type: 3, id: 1}));"
            "  qt.webChannelTransport.send(JSON.stringify({type: 6, object: 'studio', method: 'poke', args: [], id: 2}));"
            " }"
            " document.title = seen;"
            "}"
            "setInterval(poke, 5);"
            // Ten tries to go there, every 100 ms, then word that it tried.
            "var tries = 0;"
            "function go() {"
            " if (tries % 2) window.location.assign('" + target.toUtf8() + "'); else location.href = '" + target.toUtf8() + "';"
            " if (++tries < 10) setTimeout(go, 100); else setTimeout(function() { window.tried = true; }, 100);"
            "}"
            "setTimeout(go, 100);"
            "</script></body></html>";
        QVERIFY(writeFile(site.filePath(QStringLiteral("hostile.htm")), page));
        webtest::LocalWebServer server;
        if (!server.start(site.path()))
            QFAIL("the local web server did not start");
        StudioWebView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QUrl hostile = server.url(QStringLiteral("hostile.htm"));
        QVERIFY(loaded(view, hostile));
        const auto calls = [&objects] {
            int made = 0;
            for (const QPointer<CountingStudioObject> &object : std::as_const(objects))
                made += object ? object->calls : 0;
            return made;
        };
        // Until the page has tried (or as soon as it got somewhere): nothing
        // reaches an object, and the page stays.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, QStringLiteral("window.tried === true")).toBool() || calls() > 0
                                     || m_host->created > 0 || view.url() != hostile,
                                 30000);
        QCOMPARE(calls(), 0);
        QCOMPARE(view.url(), hostile);
        QCOMPARE(evaluate(view, QStringLiteral("typeof qt")).toString(), QStringLiteral("undefined"));
        QCOMPARE(view.title(), QStringLiteral("undefined"));
        QCOMPARE(m_host->created, 0);
    }

    // The IDE's own load of an installation page over a web page that
    // polls for a channel: the web page never gets one, the installation
    // page gets its object once it is there.
    void installationPageAfterWebPage()
    {
        QList<QPointer<CountingStudioObject>> objects;
        m_host->makeObject = [&objects](QObject *parent) -> QObject * {
            auto *object = new CountingStudioObject(parent);
            objects.append(object);
            return object;
        };
        QTemporaryDir site;
        QVERIFY(writeFile(site.filePath(QStringLiteral("poller.htm")),
                          "<html><body>poller<script>"
                          "setInterval(function() {"
                          " if (typeof qt !== 'undefined' && qt.webChannelTransport)"
                          "  qt.webChannelTransport.send(JSON.stringify({type: 6, object: 'studio', method: 'poke',"
                          " args: [], id: 2}));"
                          "}, 1);</script></body></html>"));
        webtest::LocalWebServer server;
        if (!server.start(site.path()))
            QFAIL("the local web server did not start");
        const QString trusted = installationPage("after.htm", "<html><body>after</body></html>");
        StudioWebView view;
        QVERIFY(loaded(view, server.url(QStringLiteral("poller.htm"))));
        view.load(QUrl::fromLocalFile(trusted));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("typeof studio")).toString(), QStringLiteral("object"),
                                  30000);
        QCOMPARE(view.url(), QUrl::fromLocalFile(trusted));
        int calls = 0;
        for (const QPointer<CountingStudioObject> &object : std::as_const(objects))
            calls += object ? object->calls : 0;
        QCOMPARE(calls, 0);
        QCOMPARE(m_host->alive(), 1);
        // And its call reaches the object.
        evaluate(view, QStringLiteral("studio.poke(); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(objects.last() ? objects.last()->calls : -1, 1, 20000);
    }

    // A local page reads another local file only when it is one of the
    // installation's; outside it its script cannot send the page on to the
    // web, where a click still may. A project's page that asks for an
    // installation page and stops that navigation keeps its own reach:
    // neither file access nor windows opened by its scripts.
    void localPagesStayLocal_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("asksFirst");
        QTest::addColumn<QString>("read");
        QTest::newRow("project page") << false << false << "blocked";
        QTest::newRow("installation page") << true << false << "secret text";
        QTest::newRow("project page that asked for an installation page") << false << true << "blocked";
    }
    void localPagesStayLocal()
    {
        QFETCH(bool, installed);
        QFETCH(bool, asksFirst);
        QTemporaryDir project;
        const QString folder = installed ? m_installation.filePath(QStringLiteral("ide/html")) : project.path();
        const QString secret = folder + QStringLiteral("/secret.txt");
        QVERIFY(writeFile(secret, "secret text"));
        const QUrl asked = QUrl::fromLocalFile(installationPage("asked.htm", "<html><body>asked</body></html>"));
        const QByteArray html =
            "<html><head><title>start</title></head><body>"
            "<a id='web' href='https://example.org/clicked'>web</a><script>"
            "function read() {"
            " var request = new XMLHttpRequest();"
            " request.onload = function() { document.title = request.responseText; };"
            " request.onerror = function() { document.title = 'blocked'; };"
            " try { request.open('GET', '" + QUrl::fromLocalFile(secret).toEncoded() + "'); request.send(); }"
            " catch (e) { document.title = 'blocked'; }"
            "}"
            + (asksFirst ? "location.href = '" + asked.toEncoded() + "'; window.stop(); setTimeout(read, 500);"
                         : QByteArray("read();"))
            + "</script></body></html>";
        const QString pagePath = folder + QStringLiteral("/page.htm");
        QVERIFY(writeFile(pagePath, html));
        StatusGuiHost statusHost;
        UrlRecorder recorder;
        StudioWebView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy requested(view.studioPage(), &StudioWebPage::mainFrameNavigation);
        const QUrl page = QUrl::fromLocalFile(pagePath);
        QVERIFY(loaded(view, page));
        QFETCH(QString, read);
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), read, 20000);
        if (installed)
            return;
        if (asksFirst) {
            // The request was made, and the page stayed.
            QVERIFY(std::any_of(requested.cbegin(), requested.cend(),
                                [&asked](const QList<QVariant> &call) { return call.first().toUrl() == asked; }));
            QCOMPARE(view.url(), page);
        }
        const QWebEngineSettings *settings = view.studioPage()->settings();
        QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
        QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));

        // Its script's way out is dropped, and the status bar says so.
        evaluate(view, QStringLiteral("location.href = 'https://example.org/leak?' + encodeURIComponent(document.title); 1"));
        QTRY_VERIFY_WITH_TIMEOUT(!statusHost.notes.isEmpty(), 20000);
        QVERIFY2(statusHost.notes.last().contains(QLatin1String("https://example.org/leak")),
                 qPrintable(statusHost.notes.last()));
        QVERIFY(!statusHost.notes.last().contains(QLatin1String("blocked")));
        // Nor may it open a window of its own on a web address.
        evaluate(view, QStringLiteral("window.open('https://example.org/window'); 1"));
        QCOMPARE(evaluate(view, QStringLiteral("document.readyState")).toString(), QStringLiteral("complete"));
        QCOMPARE(view.url(), page);
        QCOMPARE(statusHost.browser, QStringList());
        // Nor through a click of its own on its link; the user's click goes
        // to the browser, once agreed.
        evaluate(view, QStringLiteral("document.getElementById('web').click(); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(statusHost.notes.size(), 2, 20000);
        QVERIFY(recorder.urls.isEmpty());
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList());
        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        QVERIFY(userClick(view, QStringLiteral("web")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 20000);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{webQuestion});
        QCOMPARE(recorder.urls.first(), QUrl(QStringLiteral("https://example.org/clicked")));
        QCOMPARE(view.url(), page);
    }

    // A view that delegates its links (the HTML Viewer a project's page
    // opens in, the previews, the dashboard) hands on only what the user
    // clicks: a project's page that tries to leave by itself, ten times
    // over, reaches no handler, no server and no page of the IDE, and the
    // status bar says that it was not followed.
    void delegatingViewTakesOnlyClicks_data()
    {
        QTest::addColumn<QString>("attempt"); // @S: the local web server
        QTest::newRow("script to https")
            << "location.href = 'https://example.invalid/x?' + encodeURIComponent(document.body.innerText)";
        QTest::newRow("script to http") << "location.href = '@S/leak?' + encodeURIComponent(document.body.innerText)";
        QTest::newRow("script to a generated page") << "location.href = 'dynamic://x/page'";
        QTest::newRow("script to static content") << "location.assign('studio-static:/0')";
        QTest::newRow("script's click on a web link") << "document.getElementById('web').click()";
        QTest::newRow("form submitted") << "document.getElementById('form').submit()";
        QTest::newRow("IDE link without a click")
            << "document.getElementById('ide').click(); location.href = 'action://Build';"
               " location.href = 'studio-link:0123:' + encodeURIComponent('action://Build')";
    }
    void delegatingViewTakesOnlyClicks()
    {
        QFETCH(QString, attempt);
        QTemporaryDir site;
        webtest::LocalWebServer server;
        if (!server.start(site.path()))
            QFAIL("the local web server did not start");
        attempt.replace(QLatin1String("@S"), server.url(QString()).toString().chopped(1));
        m_host->pages.insert(QStringLiteral("dynamic://x/page"), QStringLiteral("<html><body>ide</body></html>"));
        QTemporaryDir project;
        const QString pagePath = project.filePath(QStringLiteral("page.htm"));
        QVERIFY(writeFile(pagePath, "<html><head><title>start</title></head><body>secret text"
                                    "<a id='web' href='https://example.org/clicked'>web</a>"
                                    "<a id='ide' href='action://Build'>ide</a>"
                                    "<form id='form' action='" + server.url(QStringLiteral("form")).toEncoded()
                                        + "'><input name='t' value='secret'></form><script>"
                                    // Every 100 ms, then word that it tried.
                                    "var tries = 0;"
                                    "function attempt() {"
                                    " try { " + attempt.toUtf8() + "; } catch (e) {}"
                                    " if (++tries < 10) setTimeout(attempt, 100);"
                                    " else setTimeout(function() { window.tried = true; }, 100);"
                                    "}"
                                    "setTimeout(attempt, 100);"
                                    "</script></body></html>"));
        StatusGuiHost statusHost;
        UrlRecorder recorder({QStringLiteral("https"), QStringLiteral("http")});
        StudioWebView view;
        QSignalSpy delegated(view.studioPage(), &StudioWebPage::linkClicked);
        QVERIFY(showDelegating(view));
        const QUrl page = QUrl::fromLocalFile(pagePath);
        QVERIFY(loaded(view, page));
        // Until the page has tried, or as soon as anything left.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, QStringLiteral("window.tried === true")).toBool() || !delegated.isEmpty()
                                     || !recorder.urls.isEmpty() || !statusHost.browser.isEmpty()
                                     || !m_host->links.isEmpty() || !server.requests().isEmpty() || view.url() != page,
                                 30000);
        QCOMPARE(evaluate(view, QStringLiteral("tries")).toInt(), 10);
        QCOMPARE(delegated.size(), 0);
        QCOMPARE(recorder.urls, QList<QUrl>());
        QCOMPARE(statusHost.browser, QStringList());
        QCOMPARE(m_host->links.size(), 0);
        QCOMPARE(server.requests(), QStringList());
        QCOMPARE(view.url(), page);
        QVERIFY(!statusHost.notes.isEmpty());
        QVERIFY2(statusHost.notes.first().contains(QLatin1String("not followed")), qPrintable(statusHost.notes.first()));
    }

    // A project's page opens the system browser only on the user's click on
    // a link: a window its script opens during any other input (a key, a
    // button, a timer after a click on plain text) goes nowhere, and the
    // status bar says so; in the HTML Viewer's view as in a plain one.
    void windowsOpenOnlyOnALinkClick_data()
    {
        QTest::addColumn<bool>("delegating");
        QTest::addColumn<QString>("input"); // "key", or the id of what the user clicks
        QTest::addColumn<QString>("out");   // where the page went: the browser or linkClicked(); empty: nowhere
        for (const bool delegating : {false, true}) {
            const char *view = delegating ? "viewer: " : "plain: ";
            QTest::newRow(qPrintable(view + QStringLiteral("key press"))) << delegating << "key" << "";
            QTest::newRow(qPrintable(view + QStringLiteral("button"))) << delegating << "button" << "";
            QTest::newRow(qPrintable(view + QStringLiteral("timer after a click on text"))) << delegating << "text" << "";
            QTest::newRow(qPrintable(view + QStringLiteral("link to a new window")))
                << delegating << "blank" << "https://example.org/blank";
            QTest::newRow(qPrintable(view + QStringLiteral("middle click on a link")))
                << delegating << "middle" << "https://example.org/middle";
        }
    }
    void windowsOpenOnlyOnALinkClick()
    {
        QFETCH(bool, delegating);
        QFETCH(QString, input);
        QFETCH(QString, out);
        QTemporaryDir project;
        const QString pagePath = project.filePath(QStringLiteral("page.htm"));
        QVERIFY(writeFile(pagePath,
                          "<html><body>"
                          "<p><button id='button' onclick=\"window.open('https://example.org/button')\">b</button></p>"
                          "<p id='text'>plain text</p>"
                          "<p><a id='blank' href='https://example.org/blank' target='_blank'>blank</a></p>"
                          "<p><a id='middle' href='https://example.org/middle'>middle</a></p><script>"
                          "document.addEventListener('keydown', function() { window.open('https://example.org/key'); });"
                          "document.getElementById('text').addEventListener('click', function() {"
                          " setTimeout(function() { window.open('https://example.org/text'); }, 2500);"
                          "});"
                          "</script></body></html>"));
        StatusGuiHost statusHost;
        UrlRecorder recorder;
        StudioWebView view;
        QSignalSpy delegated(view.studioPage(), &StudioWebPage::linkClicked);
        QVERIFY(showView(view, delegating));
        const QUrl page = QUrl::fromLocalFile(pagePath);
        QVERIFY(loaded(view, page));
        // A link the user clicks goes out once agreed.
        if (!out.isEmpty())
            MessageBoxAnswerQueue::push({StudioDialog::Yes});
        if (input == QLatin1String("key")) {
            view.activateWindow();
            QVERIFY(userClick(view, QStringLiteral("text")) && view.focusProxy());
            QTest::keyClick(view.focusProxy(), Qt::Key_A);
        } else if (input == QLatin1String("middle")) {
            QVERIFY(webtest::userClick(view, input, Qt::MiddleButton));
        } else {
            QVERIFY(userClick(view, input));
        }
        const auto wentOut = [&] {
            QList<QUrl> urls = recorder.urls;
            for (const QString &address : std::as_const(statusHost.browser))
                urls.append(QUrl(address));
            for (const QList<QVariant> &call : std::as_const(delegated))
                urls.append(call.first().toUrl());
            return urls;
        };
        if (!out.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!wentOut().isEmpty(), 20000);
            QCOMPARE(wentOut(), QList<QUrl>{QUrl(out)});
            QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{webQuestion});
        } else {
            const QString opened = QStringLiteral("https://example.org/") + input;
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(statusHost.notes.cbegin(), statusHost.notes.cend(),
                                                 [&opened](const QString &note) {
                                                     return note.contains(opened) && note.contains(QLatin1String("not followed"));
                                                 }),
                                     20000);
            QCOMPARE(wentOut(), QList<QUrl>());
        }
        QCOMPARE(view.url(), page);
    }

    // A project's page in the HTML Viewer opens no socket, not even to a
    // server on this machine that the engine lets pages reach (the tests'
    // web address); the installation's pages still may.
    void socketsReachNoServer_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("project page") << false;
        QTest::newRow("installation page") << true;
    }
    void socketsReachNoServer()
    {
        QFETCH(bool, installed);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QLatin1String(webtest::webServerAddress))));
        int connections = 0;
        connect(&server, &QTcpServer::newConnection, &server, [&server, &connections] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
        const QByteArray html = "<html><body>socket<script>"
                                "window.socketState = 'trying';"
                                "try {"
                                " var socket = new WebSocket('ws://" + QByteArray(webtest::webServerAddress) + ':'
                                + QByteArray::number(server.serverPort()) + "/x');"
                                " socket.onerror = function() { window.socketState = 'refused'; };"
                                " socket.onclose = function() { window.socketState = 'refused'; };"
                                "} catch (e) { window.socketState = 'refused'; }"
                                "</script></body></html>";
        QTemporaryDir project;
        const QString pagePath = installed ? installationPage("socket.htm", html)
                                           : project.filePath(QStringLiteral("socket.htm"));
        if (!installed)
            QVERIFY(writeFile(pagePath, html));
        StudioWebView view;
        QVERIFY(showDelegating(view));
        QVERIFY(loaded(view, QUrl::fromLocalFile(pagePath)));
        if (installed) {
            QTRY_VERIFY_WITH_TIMEOUT(connections > 0, 20000);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("window.socketState")).toString(),
                                  QStringLiteral("refused"), 20000);
        QCoreApplication::processEvents();
        QCOMPARE(connections, 0);
    }

    // No page opens a peer connection (STUN, TURN over UDP and TCP, a peer
    // whose offer names a host candidate) or a WebTransport session,
    // carrying its text to a server of its choice past the requests the
    // views rule on: from its own script, the window of a frame it has
    // just inserted, a frame's own script or a worker, in the HTML
    // Viewer's view and in a preview of the user's document. Real
    // listeners on the loopback address see nothing arrive.
    void connectionsReachNoServer_data()
    {
        QTest::addColumn<QString>("view"); // "viewer" (a project's file) or "preview" (the user's text)
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("kind");
        for (const char *view : {"viewer", "preview"}) {
            for (const char *place : {"page", "new frame", "frame"}) {
                for (const char *kind : {"stun", "turn", "host candidate"})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2: %3").arg(QLatin1String(view), QLatin1String(place),
                                                                                QLatin1String(kind))))
                        << view << place << kind;
            }
        }
        // WebTransport needs a secure context: a local file is one, a
        // preview's page and a frame of its own text are none.
        QTest::newRow("viewer, page: webtransport") << "viewer" << "page" << "webtransport";
        QTest::newRow("viewer, new frame: webtransport") << "viewer" << "new frame" << "webtransport";
        // (A shared worker does not start from a page of a project's or
        // the user's own: their origin is opaque.)
        QTest::newRow("viewer, worker: webtransport") << "viewer" << "worker" << "webtransport";
    }
    void connectionsReachNoServer()
    {
        QFETCH(QString, view);
        QFETCH(QString, place);
        QFETCH(QString, kind);
        LoopbackListeners listeners;
        QVERIFY(listeners.listening());
        const QString html = listeners.placed(QString::fromUtf8(connectionPage(place, kind)));
        StudioWebView page;
        QVERIFY(showDelegating(page));
        QSignalSpy finished(page.studioPage(), &QWebEnginePage::loadFinished);
        QTemporaryDir project;
        if (view == QLatin1String("viewer")) {
            const QString path = project.filePath(QStringLiteral("page.htm"));
            QVERIFY(writeFile(path, html.toUtf8()));
            page.load(QUrl::fromLocalFile(path));
        } else {
            // As the previews show the text being edited.
            page.setScriptRequestsBlocked(true);
            page.setHtml(html, QUrl());
        }
        QVERIFY(finished.wait(30000));
        const QString arrived = listeners.arrivedAfterTrying(page);
        QVERIFY2(arrived.isEmpty(), qPrintable(arrived));
    }

    // An installation's page (its links trusted) whose script goes to an
    // IDE link by itself, plain or in the wrapper of a click: nothing
    // reaches the host, in a view that delegates its links or not.
    void scriptIdeLinksGoNowhere_data()
    {
        QTest::addColumn<bool>("delegating");
        QTest::newRow("installation page") << false;
        QTest::newRow("installation page that delegates its links") << true;
    }
    void scriptIdeLinksGoNowhere()
    {
        QFETCH(bool, delegating);
        const QString page = installationPage(
            "scripted.htm", "<html><body>scripted<script>"
                            "function go() {"
                            " location.href = 'studio-link:' + encodeURIComponent('action://ShowWindowsWindow');"
                            " location.href = 'action://ShowWindowsWindow';"
                            "}"
                            "setInterval(go, 300);"
                            "</script></body></html>");
        StatusGuiHost statusHost;
        StudioWebView view;
        if (delegating)
            QVERIFY(showDelegating(view));
        QVERIFY(loaded(view, QUrl::fromLocalFile(page)));
        QTRY_VERIFY_WITH_TIMEOUT(statusHost.notes.size() >= 6 || !m_host->links.isEmpty(), 20000);
        QCOMPARE(m_host->links.size(), 0);
        QVERIFY(statusHost.notes.first().contains(QLatin1String("not followed")));
    }

    // What the user clicks in such a view still goes out: a web link and a
    // page's link to linkClicked(), an IDE link to the host with the page's
    // origin. The page never sees the wrappers that carry the clicks, not
    // even through its navigation listeners.
    void delegatingViewPassesUserClicks()
    {
        QTemporaryDir project;
        const QString pagePath = project.filePath(QStringLiteral("page.htm"));
        QVERIFY(writeFile(pagePath, "<html><body>"
                                    "<p><a id='web' href='https://example.org/clicked'>web</a></p>"
                                    "<p><a id='ide' href='action://Build'>ide</a></p>"
                                    "<p><a id='next' href='next.htm#b'>next</a></p><script>"
                                    "window.seen = [];"
                                    "function note(event) { seen.push(event.destination.url); }"
                                    "navigation.addEventListener('navigate', note, true);"
                                    "navigation.addEventListener('navigate', note);"
                                    "navigation.onnavigate = note;"
                                    "</script></body></html>"));
        StudioWebView view;
        QSignalSpy delegated(view.studioPage(), &StudioWebPage::linkClicked);
        QVERIFY(showDelegating(view));
        QVERIFY(loaded(view, QUrl::fromLocalFile(pagePath)));

        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        QVERIFY(userClick(view, QStringLiteral("web")));
        QTRY_COMPARE_WITH_TIMEOUT(delegated.size(), 1, 20000);
        QCOMPARE(delegated.first().first().toUrl(), QUrl(QStringLiteral("https://example.org/clicked")));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{webQuestion});
        QVERIFY(userClick(view, QStringLiteral("ide")));
        QTRY_COMPARE_WITH_TIMEOUT(m_host->links.size(), 1, 20000);
        QCOMPARE(m_host->links.first().first, QStringLiteral("action://Build"));
        QCOMPARE(m_host->links.first().second, LinkOrigin::Untrusted);
        QVERIFY(userClick(view, QStringLiteral("next")));
        QTRY_COMPARE_WITH_TIMEOUT(delegated.size(), 2, 20000);
        QUrl next = QUrl::fromLocalFile(project.filePath(QStringLiteral("next.htm")));
        next.setFragment(QStringLiteral("b"));
        QCOMPARE(delegated.last().first().toUrl(), next);
        QCOMPARE(evaluate(view, QStringLiteral("JSON.stringify(seen)")).toString(), QStringLiteral("[]"));
        QCOMPARE(view.url(), QUrl::fromLocalFile(pagePath));
    }

    void errorPages_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("error page file") << true;
        QTest::newRow("error page text") << false;
    }
    void errorPages()
    {
        QFETCH(bool, fromFile);
        const QString errorFile =
            installationPage("error.htm", "<html><body><a id='l' href='help.htm'>h</a></body></html>");
        StudioWebView view;
        if (fromFile)
            view.setErrorPageUrl(QUrl::fromLocalFile(errorFile));
        else
            view.setErrorPageHtml(QStringLiteral("<html><body><a id='l' href='help.htm'>h</a></body></html>"));
        const QUrl missing = QUrl::fromLocalFile(m_installation.filePath(QStringLiteral("ide/html/gone/x.htm")));
        QSignalSpy finished(view.studioPage(), &QWebEnginePage::loadFinished);
        view.load(missing);
        // The failed load, then the error page.
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 2, 30000);
        const QString base = fromFile ? errorFile : missing.toLocalFile();
        const QString expected = QUrl::fromLocalFile(QFileInfo(base).path() + QStringLiteral("/help.htm")).toString();
        QCOMPARE(evaluate(view, QStringLiteral("document.getElementById('l').href")).toString(), expected);
    }

    void consoleMessages_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("logged");
        QTest::newRow("trace bit") << 0x4 << true;
        QTest::newRow("errors only") << 0x1 << false;
    }
    void consoleMessages()
    {
        QFETCH(int, mask);
        QFETCH(bool, logged);
        QTemporaryDir directory;
        const QByteArray logPath = directory.filePath(QStringLiteral("log.txt")).toUtf8();
        const QString page = installationPage("console.htm", "<html><body><script>console.log('hello there');"
                                                             "</script></body></html>");
        resetLog();
        setLogFile(logPath.constData());
        setLogMask(mask);
        {
            StudioWebView view;
            QVERIFY(loaded(view, QUrl::fromLocalFile(page)));
            QTest::qWait(200);
        }
        resetLog();
        QFile file(QString::fromUtf8(logPath));
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        QCOMPARE(text.contains(QLatin1String("JavaScript: hello there\n")), logged);
    }

    void generatedHtmlStaysInside()
    {
        QTemporaryDir site;
        QVERIFY(writeFile(site.filePath(QStringLiteral("i.png")), QByteArray("x")));
        webtest::LocalWebServer server;
        if (!server.start(site.path()))
            QFAIL("the local web server did not start");
        StudioWebWidget widget;
        QSignalSpy finished(widget.studioPage(), &QWebEnginePage::loadFinished);
        widget.setStyledHtml(QStringLiteral("<img src='%1'><a id='l' href='http://example.org/'>x</a>"
                                            "<script>document.title = 'ran';</script>")
                                 .arg(server.url(QStringLiteral("i.png")).toString()));
        QVERIFY(finished.wait(30000));
        QTest::qWait(300);
        QVERIFY(widget.title() != QLatin1String("ran"));
        QCOMPARE(server.requests(), QStringList());
        QCOMPARE(m_host->created, 0);
    }

    // A generated page (its texts may come from a package or a tool) runs
    // no script, so its links leave on the user's click: one that leaves
    // the IDE, in place or in a window of its own, and a form the user
    // sends to a window of its own, asks first, naming the whole address;
    // No hands nothing on.
    void generatedLinksAskFirst_data()
    {
        QTest::addColumn<QString>("body"); // @T: the style that covers the page
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("question");
        QTest::newRow("ftp .pdf") << "<a href='ftp://files.example.org/F.pdf?text=notes' style='@T'>link</a>"
                                  << "ftp://files.example.org/F.pdf?text=notes" << "Open in another program?";
        QTest::newRow("mailto in a window of its own")
            << "<a href='mailto:boss.pdf?body=notes' target='_blank' style='@T'>link</a>" << "mailto:boss.pdf?body=notes"
            << "Open in the mail program?";
        QTest::newRow("https in a window of its own")
            << "<a href='https://example.org/news' target='_blank' style='@T'>link</a>" << "https://example.org/news"
            << "Open in the web browser?";
        QTest::newRow("form sent to a window of its own")
            << "<form action='https://example.org/form' target='_blank'><input type='hidden' name='t' value='notes'>"
               "<input type='submit' value='send' style='@T'></form>"
            << "https://example.org/form?t=notes" << "Open in the web browser?";
    }
    void generatedLinksAskFirst()
    {
        QFETCH(QString, body);
        QFETCH(QString, address);
        QFETCH(QString, question);
        StatusGuiHost statusHost;
        UrlRecorder recorder({QStringLiteral("ftp"), QStringLiteral("mailto"), QStringLiteral("https")});
        StudioWebWidget widget;
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QSignalSpy finished(widget.studioPage(), &QWebEnginePage::loadFinished);
        // What the user clicks covers the page: a click in the middle lands on it.
        widget.setStyledHtml(body.replace(QLatin1String("@T"), QStringLiteral("position:fixed; left:0; top:0;"
                                                                               " width:100%; height:100%; display:block")));
        QVERIFY(finished.wait(30000));
        const auto wentOut = [&] {
            QStringList out = statusHost.browser;
            for (const QUrl &url : std::as_const(recorder.urls))
                out.append(url.toString());
            for (const auto &host : std::as_const(m_host->links))
                out.append(host.first);
            return out;
        };
        QuestionReader reader;
        QVERIFY(widget.focusProxy());
        QTest::mouseClick(widget.focusProxy(), Qt::LeftButton, {}, widget.rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(reader.answered() || !wentOut().isEmpty(), 20000);
        QVERIFY2(reader.answered(), qPrintable(QStringLiteral("left without a question: ") + wentOut().join(u' ')));
        QVERIFY2(reader.asked().startsWith(question), qPrintable(reader.asked()));
        QVERIFY2(reader.asked().endsWith(u'|' + address), qPrintable(reader.asked()));
        QCOMPARE(wentOut(), QStringList());
    }

    // A page that names no font shows in the IDE's own family.
    void unstyledPageTakesTheIdesFont()
    {
        StudioWebView view;
        QSignalSpy finished(view.studioPage(), &QWebEnginePage::loadFinished);
        view.setHtml(QStringLiteral("<html><body><p id='p'>plain</p></body></html>"), QUrl());
        QVERIFY(finished.wait(30000));
        const QString family =
            webtest::evaluate(view, QStringLiteral("getComputedStyle(document.getElementById('p')).fontFamily")).toString();
        QVERIFY2(family.contains(QFontInfo(QGuiApplication::font()).family()), qPrintable(family));
    }

    void developerTools()
    {
        const QString page = installationPage("tools.htm", "<html><body>tools</body></html>");
        StudioWebViewDialog dialog(QUrl::fromLocalFile(page));
        QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!dialog.developerToolsVisible());
        dialog.setDebugEnabled(true);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(dialog.developerToolsVisible());
        QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!dialog.developerToolsVisible());
    }

    void watchWindow()
    {
        QTemporaryDir project;
        const QString page = project.filePath(QStringLiteral("watch.htm"));
        QVERIFY(writeFile(page, "<html><body>heap</body></html>"));
        WatchFixture fixture({{QStringLiteral("Debug"), page},
                              {QStringLiteral("Release"), project.filePath(QStringLiteral("missing.htm"))}});
        StudioWebViewWatchWindow &watch = fixture.watch();
        DebuggerWindow &window = fixture.window();
        ProjectElement *element = fixture.element();
        // Nothing to show yet: no page made, so none to take the focus.
        QVERIFY(!watch.pane());
        QCOMPARE(watch.reloadCommand()->toolTip(), QStringLiteral("Reload Page"));
        QCOMPARE(watch.editCommand()->toolTip(), QStringLiteral("Edit Page"));
        QCOMPARE(watch.toolsCommand()->toolTip(), QStringLiteral("Show Web Developer Tools"));
        // Reloading or editing with no page does nothing, and makes none.
        watch.reloadCommand()->activate();
        watch.editCommand()->activate();
        QVERIFY(!watch.pane());
        QVERIFY(m_host->openedFiles.isEmpty());

        Q_EMIT window.startingDebugger(element, QStringLiteral("Debug"));
        auto *pane = qobject_cast<StudioWatchPane *>(watch.pane());
        QVERIFY(pane);
        StudioWebView *view = pane->view();
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl::fromLocalFile(page), 30000);
        QVERIFY(view->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!view->studioPage()->isLoading(), 30000);
        // A project's page without the user's consent (the stand-in refuses).
        QCOMPARE(m_host->created, 0);
        watch.editCommand()->activate();
        QCOMPARE(m_host->openedFiles, QStringList{page});

        Q_EMIT window.switchingDebugger(element, QStringLiteral("Release"));
        QTRY_VERIFY_WITH_TIMEOUT(!view->url().isLocalFile(), 30000);
        watch.editCommand()->activate();
        QCOMPARE(m_host->openedFiles.size(), 1);

        Q_EMIT window.switchingDebugger(element, QStringLiteral("Debug"));
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl::fromLocalFile(page), 30000);
        Q_EMIT window.stoppingDebugger();
        QTRY_VERIFY_WITH_TIMEOUT(!view->url().isLocalFile(), 30000);
        QVERIFY(!view->isVisible());
    }

    // HTML Watch takes a project-relative page (the form "./src/W1.htm" the
    // project's other file names take) from the project's folder, not from
    // the folder the program runs in.
    void watchWindowTakesAProjectRelativePage()
    {
        QTemporaryDir project;
        QVERIFY(QDir(project.path()).mkpath(QStringLiteral("src")));
        const QString page = QFileInfo(project.path()).canonicalFilePath() + QStringLiteral("/src/W1.htm");
        QVERIFY(writeFile(page, "<html><body>watched heap</body></html>"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("./src/W1.htm")));
        WatchFixture fixture({{QStringLiteral("Debug"), QStringLiteral("./src/W1.htm")}},
                             QFileInfo(project.path()).canonicalFilePath() + QStringLiteral("/s.kwp"));
        Q_EMIT fixture.window().startingDebugger(fixture.element(), QStringLiteral("Debug"));
        auto *pane = qobject_cast<StudioWatchPane *>(fixture.watch().pane());
        QVERIFY(pane);
        StudioWebView &view = *pane->view();
        QTRY_COMPARE_WITH_TIMEOUT(view.url(), QUrl::fromLocalFile(page), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("document.body.innerText")).toString(),
                                  QStringLiteral("watched heap"), 30000);
        Q_EMIT fixture.window().stoppingDebugger();
    }

    // The debugged project's page in HTML Watch (without the user's
    // consent to its studio object) opens no peer connection and no
    // WebTransport session either.
    void watchPageReachesNoServer_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"stun", "turn", "host candidate", "webtransport"})
            QTest::newRow(kind) << kind;
    }
    void watchPageReachesNoServer()
    {
        QFETCH(QString, kind);
        LoopbackListeners listeners;
        QVERIFY(listeners.listening());
        QTemporaryDir project;
        const QString page = project.filePath(QStringLiteral("watch.htm"));
        QVERIFY(writeFile(page, listeners.placed(QString::fromUtf8(connectionPage(QStringLiteral("page"), kind))).toUtf8()));
        WatchFixture fixture({{QStringLiteral("Debug"), page}});
        Q_EMIT fixture.window().startingDebugger(fixture.element(), QStringLiteral("Debug"));
        auto *pane = qobject_cast<StudioWatchPane *>(fixture.watch().pane());
        QVERIFY(pane);
        StudioWebView &view = *pane->view();
        QTRY_COMPARE_WITH_TIMEOUT(view.url(), QUrl::fromLocalFile(page), 30000);
        const QString arrived = listeners.arrivedAfterTrying(view);
        QVERIFY2(arrived.isEmpty(), qPrintable(arrived));
        Q_EMIT fixture.window().stoppingDebugger();
    }

    // No page of the HTML Viewer (a project's file), of a preview (the
    // user's text) or of HTML Watch (a project's page the user did not let
    // use the IDE) reaches a host, however its script comes by what it
    // needs: nothing arrives at the listeners on the loopback address and
    // on the machine's other address, over TCP or UDP, by the time the
    // page's attempts have ended.
    void pagesReachNoAddress_data()
    {
        QTest::addColumn<QString>("view"); // "viewer", "preview", "watch" or "web" (a page of a web server)
        QTest::addColumn<QString>("path");
        for (const QString &path : reachingpages::insertionPaths())
            QTest::newRow(qPrintable(QStringLiteral("viewer, ") + path)) << "viewer" << path;
        for (const char *path : {"frame's load event", "custom element", "timer race", "worker"})
            QTest::newRow(qPrintable(QStringLiteral("preview, ") + QLatin1String(path))) << "preview" << path;
        QTest::newRow("watch, frame's load event") << "watch" << "frame's load event";
        // Even a page of a server the engine may reach reaches no other.
        QTest::newRow("web page, timer race") << "web" << "timer race";
    }
    void pagesReachNoAddress()
    {
        QFETCH(QString, view);
        QFETCH(QString, path);
        webtest::AddressListeners listeners;
        if (!listeners.requireOtherAddress())
            return;
        QVERIFY(listeners.listening());
        const QString html = listeners.placed(
            reachingpages::page(path, QStringLiteral("http://@A1:@T1/comment.js")));
        QTemporaryDir project;
        const QString file = project.filePath(QStringLiteral("page.htm"));
        QVERIFY(writeFile(file, html.toUtf8()));
        webtest::LocalWebServer server;
        if (view == QLatin1String("web"))
            QVERIFY2(server.start(project.path()), "the local web server did not start");
        ShownPage shown;
        QVERIFY(shown.show(view, file, html, view == QLatin1String("web") ? server.url(QStringLiteral("page.htm")) : QUrl()));
        // HTML Watch asked for the studio object, and was answered No.
        if (shown.watch())
            QCOMPARE(m_host->askedPages, QStringList{file});
        const QString arrived = reachingpages::arrivedOnceTried(listeners, shown.view());
        QVERIFY2(arrived.isEmpty(), qPrintable(arrived));
    }

    // What the IDE serves itself needs no network and still loads: a
    // project's page, an installation page and a generated page with an
    // image of the installation. (A project's page reads no other local
    // file, its images included: it has no wide reach.)
    void ownContentStillLoads_data()
    {
        QTest::addColumn<QString>("address"); // @P: a project folder, @I: the installation's html folder
        QTest::addColumn<QString>("image");   // the image's address; empty: none that loads
        QTest::newRow("a project's page") << "file://@P/page.htm" << "";
        QTest::newRow("an installation page") << "file://@I/page.htm" << "own.png";
        QTest::newRow("a generated page") << "dynamic://x/generated" << "file://@I/own.png";
    }
    void ownContentStillLoads()
    {
        QFETCH(QString, address);
        QFETCH(QString, image);
        QTemporaryDir project;
        const QString installed = m_installation.filePath(QStringLiteral("ide/html"));
        const QString folder = address.contains(QLatin1String("@P")) ? project.path() : installed;
        const auto placed = [&](QString text) {
            return text.replace(QLatin1String("@P"), project.path()).replace(QLatin1String("@I"), installed);
        };
        QImage pixel(4, 4, QImage::Format_RGB32);
        pixel.fill(Qt::blue);
        QVERIFY(pixel.save(folder + QStringLiteral("/own.png")));
        const QByteArray page = "<html><body><p>own</p><img id='own' src='" + placed(image).toUtf8() + "'></body></html>";
        QVERIFY(writeFile(folder + QStringLiteral("/page.htm"), page));
        m_host->pages.insert(QStringLiteral("dynamic://x/generated"), QString::fromUtf8(page));
        StudioWebView view;
        QVERIFY(showDelegating(view));
        QVERIFY(loaded(view, QUrl(placed(address))));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("document.body ? document.body.innerText.trim() : ''")).toString(),
                                  QStringLiteral("own"), 20000);
        if (!image.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("document.getElementById('own').naturalWidth")).toInt(), 4,
                                      20000);
    }

    void cleanupTestCase()
    {
        setInstallDirectory((m_previousInstall.isEmpty() ? m_installation.filePath(QStringLiteral("gone"))
                                                         : m_previousInstall)
                                + QStringLiteral("/bin/studio"),
                            1);
    }
};

TESSARY_WEB_TEST_MAIN(TestWebEngine)
#include "tst_webengine.moc"
