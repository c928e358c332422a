#include "net/downloader.h"
#include "net/networklog.h"
#include "net/qhttpdownloader.h"
#include "net/systemhttpdownloader.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/net/downloadrecorder.h"
#include "tests/net/scriptedserver.h"
#include "tests/net/testcertificate.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

using nettest::Recorder;
using nettest::scriptedBody;

namespace {

class RecordingSink : public NetworkLogSink
{
public:
    void addNetworkMessage(const QString &text) override { lines << text; }
    QStringList lines;
};

class SinkInstallation
{
public:
    explicit SinkInstallation(NetworkLogSink *sink) { setNetworkLogSink(sink); }
    ~SinkInstallation() { setNetworkLogSink(nullptr); }
};

void setSetting(const QString &key, const QString &text)
{
    EnvironmentPropertyValue *value = environmentSetting(key);
    QVERIFY2(value, qPrintable(key));
    value->setPropertyValue(text);
    QCOMPARE(value->propertyValue(), text);
}

} // namespace

class TestDownloaders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void responses_data();
    void responses();
    void headers_data();
    void headers();
    void redirectTargets_data();
    void redirectTargets();
    void threadedHeaders_data();
    void threadedHeaders();
    void destroyingARunningThreadedDownloaderIsBounded();
    void proxyKeepsHostAndSendsWholeUrl();
    void proxyRequestTexts_data();
    void proxyRequestTexts();
    void transferStatusAndProxyPort();
    void proxyRefusingTheTunnelFails();
    void tls_data();
    void tls();
    void userAgentShape();
    void settingsAreRead();
    void abortMidBody_data() { stacks(); }
    void abortMidBody();
    void tokenCancelledFromAnotherThread_data() { stacks(); }
    void tokenCancelledFromAnotherThread();
    void tokenBudgetSmallerThanBody_data() { stacks(); }
    void tokenBudgetSmallerThanBody();
    void requesterDeadlineTimesOut_data() { stacks(); }
    void requesterDeadlineTimesOut();
    void stallTimesOut_data() { stacks(); }
    void stallTimesOut();
    void networkLog_data();
    void networkLog();

private:
    std::unique_ptr<Downloader> make(const DownloadSettings &settings = DownloadSettings());
    std::unique_ptr<Downloader> makeStack(bool qt);
    // The two stacks as a table.
    static void stacks()
    {
        QTest::addColumn<bool>("qt");
        QTest::newRow("qt") << true;
        QTest::newRow("threaded") << false;
    }
    nettest::ScriptedServer m_server;
    QTemporaryDir m_settingsRoot;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

void TestDownloaders::initTestCase()
{
    QVERIFY(m_server.start());
    m_settings = std::make_unique<EnvironmentSettings>(false, m_settingsRoot.filePath(QStringLiteral("shared")),
                                                       m_settingsRoot.filePath(QStringLiteral("version")),
                                                       QStringList{QStringLiteral("UTF-8")});
}

void TestDownloaders::init()
{
    m_server.clearRequests();
    setSetting(QStringLiteral("Environment/Internet/Enable Debugging"), QStringLiteral("false"));
}

std::unique_ptr<Downloader> TestDownloaders::make(const DownloadSettings &settings)
{
    return std::unique_ptr<Downloader>(createDownloader(settings, nullptr));
}

// The stack "HTTP Backend" chooses: "Qt", or the threaded one for any other text.
std::unique_ptr<Downloader> TestDownloaders::makeStack(bool qt)
{
    setSetting(QStringLiteral("Environment/Internet/HTTP Backend"), qt ? QStringLiteral("Qt") : QStringLiteral("System"));
    DownloadSettings settings = DownloadSettings::read();
    settings.caching = true;
    settings.proxyServer.clear();
    return make(settings);
}

void TestDownloaders::responses_data()
{
    QTest::addColumn<bool>("qt");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("responseOffset");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("error");

    const QByteArray none;
    for (const bool qt : {true, false}) {
        const QString stack = qt ? QStringLiteral("qt: ") : QStringLiteral("threaded: ");
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(stack + name)) << qt; };
        row("200") << "/body/70000" << qint64(0) << true << scriptedBody(70000) << qint64(0) << qint64(70000) << 1 << "";
        row("206 on a range") << "/body/5000" << qint64(1000) << true << scriptedBody(5000, 1000) << qint64(1000)
                              << qint64(4000) << 1 << "";
        row("200 answering a range restarts at 0")
            << "/norange/5000" << qint64(1000) << true << scriptedBody(5000) << qint64(0) << qint64(5000) << 1 << "";
        row("301 is not followed") << "/redirect/301?to=/body/10" << qint64(0) << false << none << qint64(0)
                                   << qint64(0) << 1 << "HTTP status 301";
        row("404") << "/status/404" << qint64(0) << false << none << qint64(0) << qint64(0) << 1 << "HTTP status 404";
        row("chunked") << "/chunked/12345" << qint64(0) << true << scriptedBody(12345) << qint64(0) << qint64(0) << 1
                       << "";
        row("no Content-Length") << "/nolength/3000" << qint64(0) << true << scriptedBody(3000) << qint64(0)
                                 << qint64(0) << (qt ? -1 : 1) << "";
        const char *cut = "connection closed before the end of the body";
        row("drop after 1000 bytes") << "/drop/5000/1000" << qint64(0) << false << scriptedBody(1000) << qint64(0)
                                     << qint64(5000) << 1 << cut;
        row("drop before the body") << "/drop/5000/0" << qint64(0) << false << none << qint64(0) << qint64(0) << 1
                                    << cut;
        // The chunks before the broken size line are the body so far.
        row("bad chunk size") << "/badchunk/2500" << qint64(0) << false << scriptedBody(2500) << qint64(0)
                              << qint64(0) << 1 << "bad chunk size";
        row("unsupported scheme") << "ftp://127.0.0.1/x" << qint64(0) << false << none << qint64(0) << qint64(0) << 0
                                  << "unsupported URL scheme ftp";
    }
    // The Qt stack follows no redirection; the threaded one follows a 302
    // to http or https, at most three requests in all.
    QTest::newRow("qt: 302 is not followed") << true << "/redirect/302?to=/body/10" << qint64(0) << false << none
                                             << qint64(0) << qint64(0) << 1 << "HTTP status 302";
    QTest::newRow("threaded: 302 then 200") << false << "/redirect/302?to=/body/777" << qint64(0) << true
                                            << scriptedBody(777) << qint64(0) << qint64(777) << 2 << "";
    QTest::newRow("threaded: three 302") << false << "/redirect/302?to=/redirect/302%3Fto%3D/redirect/302%253Fto%253D/body/10"
                                         << qint64(0) << false << none << qint64(0) << qint64(0) << 3
                                         << "HTTP status 302";
    QTest::newRow("threaded: 302 without Location") << false << "/redirect-bare" << qint64(0) << false << none
                                                    << qint64(0) << qint64(0) << 3 << "HTTP status 302";
    QTest::newRow("threaded: 302 to a file") << false << "/redirect/302?to=file:///etc/passwd" << qint64(0) << false
                                             << none << qint64(0) << qint64(0) << 1
                                             << "refused redirect to file:///etc/passwd";
}

void TestDownloaders::responses()
{
    QFETCH(bool, qt);
    QFETCH(QString, path);
    QFETCH(qint64, offset);
    QFETCH(bool, succeeds);
    QFETCH(QByteArray, body);
    QFETCH(qint64, responseOffset);
    QFETCH(qint64, announced);
    QFETCH(int, requests);
    QFETCH(QString, error);

    auto downloader = makeStack(qt);
    Recorder recorder(downloader.get());
    const QUrl url = path.startsWith(QLatin1Char('/')) ? m_server.url(path) : QUrl(path);
    QVERIFY(recorder.run(url, offset));
    QCOMPARE(recorder.completions, 1);
    QCOMPARE(recorder.failed, !succeeds);
    QCOMPARE(recorder.body.size(), body.size());
    QVERIFY(recorder.body == body);
    QStringList lines;
    for (const nettest::RecordedRequest &request : m_server.requests())
        lines << request.line + QLatin1Char(' ') + request.headerNames().join(QLatin1Char(','));
    // Qt's stack may send the GET again when the end of a close-delimited
    // response comes with it (the body is handed on once): at least one.
    const bool counted = requests < 0 ? !lines.isEmpty() : lines.size() == requests;
    QVERIFY2(counted, qPrintable(lines.join(QLatin1String(" | "))));
    if (!body.isEmpty()) {
        QCOMPARE(downloader->responseOffset(), responseOffset);
        QCOMPARE(recorder.progress.last().first, qint64(body.size()));
        QCOMPARE(recorder.progress.last().second, announced);
    }
    if (succeeds) {
        // The oracle: curl's body of the same request.
        QStringList extra;
        if (offset > 0)
            extra << QStringLiteral("-r") << QStringLiteral("%1-").arg(offset);
        if (path.startsWith(QLatin1String("/redirect")))
            extra << QStringLiteral("-L");
        QVERIFY(recorder.body == nettest::curlBody(url, extra));
    } else {
        QVERIFY2(recorder.errorText.startsWith(error), qPrintable(recorder.errorText));
        QVERIFY(!recorder.errorText.isEmpty());
    }
}

void TestDownloaders::headers_data()
{
    QTest::addColumn<bool>("caching");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("names");

    const QStringList base{"Host", "User-Agent", "Keep-Alive", "Connection"};
    QTest::newRow("caching off") << false << qint64(0) << "/body/10" << "GET /body/10 HTTP/1.1"
                                 << base + QStringList{"Cache-Control"};
    QTest::newRow("caching on") << true << qint64(0) << "/body/10" << "GET /body/10 HTTP/1.1" << base;
    QTest::newRow("offset 1") << true << qint64(1) << "/body/10" << "GET /body/10 HTTP/1.1"
                              << base + QStringList{"Range"};
    QTest::newRow("both, query") << false << qint64(1) << "/body/10?a=1" << "GET /body/10?a=1 HTTP/1.1"
                                 << base + QStringList{"Cache-Control", "Range"};
}

void TestDownloaders::headers()
{
    QFETCH(bool, caching);
    QFETCH(qint64, offset);
    QFETCH(QString, path);
    QFETCH(QString, line);
    QFETCH(QStringList, names);

    DownloadSettings settings;
    settings.caching = caching;
    auto downloader = make(settings);
    Recorder recorder(downloader.get());
    QVERIFY(recorder.run(m_server.url(path), offset));
    QCOMPARE(recorder.failed, false);
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 1);
    const nettest::RecordedRequest &request = requests.first();
    QCOMPARE(request.line, line);
    // Ours come first, in this order; the stack may add its own behind.
    QCOMPARE(request.headerNames().mid(0, names.size()), names);
    QVERIFY(!request.headerNames().mid(names.size()).contains("Range"));
    QVERIFY(!request.headerNames().mid(names.size()).contains("Cache-Control"));
    QCOMPARE(request.header("Host"), QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
    QCOMPARE(request.header("User-Agent"), userAgent());
    QCOMPARE(request.header("Keep-Alive"), QStringLiteral("300"));
    QCOMPARE(request.header("Connection"), QStringLiteral("Keep-Alive"));
    if (!caching)
        QCOMPARE(request.header("Cache-Control"), QStringLiteral("no-cache, no-store, must-revalidate"));
    if (offset > 0)
        QCOMPARE(request.header("Range"), QStringLiteral("bytes=%1-").arg(offset));
}

void TestDownloaders::redirectTargets_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("target");
    QTest::newRow("relative path") << "http://h/a/b?x=1" << QByteArray("c") << "http://h/a/c";
    QTest::newRow("absolute path") << "http://h:8080/a/b" << QByteArray("/d") << "http://h:8080/d";
    QTest::newRow("http to https") << "http://h/a" << QByteArray("https://s/a") << "https://s/a";
    QTest::newRow("https to https") << "https://h/a" << QByteArray("//o/b") << "https://o/b";
    QTest::newRow("https to http refused") << "https://h/a" << QByteArray("http://h/a") << "";
    QTest::newRow("file refused") << "http://h/a" << QByteArray("file:///etc/passwd") << "";
    QTest::newRow("ftp refused") << "http://h/a" << QByteArray("ftp://h/a") << "";
    QTest::newRow("no host refused") << "http://h/a" << QByteArray("http:///a") << "";
}

void TestDownloaders::redirectTargets()
{
    QFETCH(QString, from);
    QFETCH(QByteArray, location);
    QFETCH(QString, target);
    QCOMPARE(SystemHttpDownloader::redirectTarget(QUrl(from), location), QUrl(target));
}

void TestDownloaders::threadedHeaders_data()
{
    QTest::addColumn<bool>("caching");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << true << qint64(0) << QStringList{"Host", "User-Agent", "Connection"};
    QTest::newRow("caching off, offset 1") << false << qint64(1)
                                           << QStringList{"Host", "User-Agent", "Cache-Control", "Range", "Connection"};
}

// The threaded stack sends exactly these, one request per connection.
void TestDownloaders::threadedHeaders()
{
    QFETCH(bool, caching);
    QFETCH(qint64, offset);
    QFETCH(QStringList, names);
    DownloadSettings settings;
    settings.useQtHttp = false;
    settings.caching = caching;
    auto downloader = make(settings);
    Recorder recorder(downloader.get());
    QVERIFY(recorder.run(m_server.url("/body/10?a=1"), offset));
    QCOMPARE(recorder.failed, false);
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().line, QStringLiteral("GET /body/10?a=1 HTTP/1.1"));
    QCOMPARE(requests.first().headerNames(), names);
    QCOMPARE(requests.first().header("Host"), QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
    QCOMPARE(requests.first().header("User-Agent"), userAgent());
    QCOMPARE(requests.first().header("Connection"), QStringLiteral("close"));
    if (offset > 0)
        QCOMPARE(requests.first().header("Range"), QStringLiteral("bytes=1-"));
}

// Shutdown with a running worker: the destructor cancels and waits at most
// about one socket wait.
void TestDownloaders::destroyingARunningThreadedDownloaderIsBounded()
{
    DownloadSettings settings;
    settings.useQtHttp = false;
    auto downloader = make(settings);
    Recorder recorder(downloader.get());
    downloader->start(m_server.url("/stall/100000/10"), 0);
    QTRY_COMPARE(recorder.dataSignals, 1);
    QElapsedTimer clock;
    clock.start();
    downloader.reset();
    QVERIFY2(clock.elapsed() < 400, qPrintable(QString::number(clock.elapsed())));
}

// The scripted server stands in for the proxy: it serves the path of an
// absolute target as well.
void TestDownloaders::proxyKeepsHostAndSendsWholeUrl()
{
    DownloadSettings settings;
    settings.proxyServer = QStringLiteral("127.0.0.1");
    settings.proxyPort = m_server.port();
    auto downloader = make(settings);
    Recorder recorder(downloader.get());
    const QUrl url(QStringLiteral("http://downloads.example.invalid/body/100?a=1"));
    QVERIFY(recorder.run(url, 0));
    QCOMPARE(recorder.failed, false);
    QVERIFY(recorder.body == scriptedBody(100));
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().line, QStringLiteral("GET http://downloads.example.invalid/body/100?a=1 HTTP/1.1"));
    QCOMPARE(requests.first().header("Host"), QStringLiteral("downloads.example.invalid"));
}

// What both stacks send a proxy: the whole URL as a GET's target (never its
// user info or fragment), and the CONNECT for a tunnel with the fields given.
void TestDownloaders::proxyRequestTexts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("tunnel");
    QTest::newRow("plain") << "http://example.invalid/a/b?x=1" << QByteArray()
                           << QByteArray("http://example.invalid/a/b?x=1")
                           << QByteArray("CONNECT example.invalid:80 HTTP/1.1\r\nHost: example.invalid:80\r\n\r\n");
    QTest::newRow("user, fragment and port")
        << "https://me:secret@example.invalid:8443/f%20g#part" << QByteArray("Proxy-Authorization: Basic eA==\r\n")
        << QByteArray("https://example.invalid:8443/f%20g")
        << QByteArray("CONNECT example.invalid:8443 HTTP/1.1\r\nHost: example.invalid:8443\r\n"
                      "Proxy-Authorization: Basic eA==\r\n\r\n");
    QTest::newRow("IPv6") << "https://[::1]/" << QByteArray() << QByteArray("https://[::1]/")
                          << QByteArray("CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\n\r\n");
}

void TestDownloaders::proxyRequestTexts()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, fields);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, tunnel);
    QCOMPARE(httpProxyTarget(QUrl(url)), target);
    QCOMPARE(httpTunnelRequest(QUrl(url), fields), tunnel);
}

void TestDownloaders::transferStatusAndProxyPort()
{
    QList<int> carrying;
    for (int status : {100, 200, 204, 206, 301, 302, 404, 416, 500})
        if (isTransferStatus(status))
            carrying.append(status);
    QCOMPARE(carrying, (QList<int>{200, 206}));
    QCOMPARE(httpProxyPort(0), quint16(8080));
    QCOMPARE(httpProxyPort(-1), quint16(8080));
    QCOMPARE(httpProxyPort(3128), quint16(3128));
}

// An https URL through the proxy asks it for a tunnel first; a refusal
// is the proxy's answer, told with its status, and nothing follows it.
void TestDownloaders::proxyRefusingTheTunnelFails()
{
    DownloadSettings settings;
    settings.proxyServer = QStringLiteral("127.0.0.1");
    settings.proxyPort = m_server.port();
    auto downloader = make(settings);
    Recorder recorder(downloader.get());
    QVERIFY(recorder.run(QUrl(QStringLiteral("https://downloads.example.invalid/body/100")), 0));
    QCOMPARE(recorder.failed, true);
    QCOMPARE(recorder.dataSignals, 0);
    QCOMPARE(recorder.errorText,
             QStringLiteral("the proxy refused the connection to downloads.example.invalid: HTTP status 403 Forbidden"));
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().line, QStringLiteral("CONNECT downloads.example.invalid:443 HTTP/1.1"));
    QCOMPARE(requests.first().header("Host"), QStringLiteral("downloads.example.invalid:443"));
}

void TestDownloaders::tls_data()
{
    QTest::addColumn<bool>("qt");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("qt: trusted") << true << true;
    QTest::newRow("threaded: trusted") << false << true;
    QTest::newRow("qt: untrusted") << true << false;
    QTest::newRow("threaded: untrusted") << false << false;
}

// https against the scripted server with a certificate of its own for
// 127.0.0.1: trusted (its certificate added to the process's authorities)
// the body comes whole; untrusted the handshake fails, no request is sent
// and no byte arrives.
void TestDownloaders::tls()
{
    QFETCH(bool, qt);
    QFETCH(bool, trusted);
    nettest::TestCertificate certificate;
    if (!certificate.make())
        return;
    nettest::ScriptedServer server;
    QVERIFY(server.start(certificate.certificate(), certificate.key()));
    if (trusted)
        QVERIFY(certificate.trust());
    auto downloader = makeStack(qt);
    Recorder recorder(downloader.get());
    QVERIFY(recorder.run(server.url(QStringLiteral("/body/70000")), 0));
    const auto requests = server.requests();
    if (trusted) {
        QVERIFY2(!recorder.failed, qPrintable(recorder.errorText));
        QVERIFY(recorder.body == scriptedBody(70000));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().line, QStringLiteral("GET /body/70000 HTTP/1.1"));
        QCOMPARE(requests.first().header("Host"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    } else {
        QCOMPARE(recorder.failed, true);
        QVERIFY(!recorder.errorText.isEmpty());
        QCOMPARE(recorder.dataSignals, 0);
        QCOMPARE(requests.size(), 0);
    }
}

void TestDownloaders::userAgentShape()
{
    static const QRegularExpression shape(QStringLiteral("^Lumora-ARM/5\\.3\\.0\\.[0-9]{10}\\..+ \\(.+;.+;x64;\\)$"));
    QVERIFY2(shape.match(userAgent()).hasMatch(), qPrintable(userAgent()));
    QCOMPARE(userAgent(), userAgent());
}

void TestDownloaders::settingsAreRead()
{
    setSetting(QStringLiteral("Environment/Internet/HTTP Caching"), QStringLiteral("false"));
    setSetting(QStringLiteral("Environment/Internet/HTTP Proxy Server"), QStringLiteral("proxy.example"));
    setSetting(QStringLiteral("Environment/Internet/HTTP Proxy Port"), QStringLiteral("3128"));
    setSetting(QStringLiteral("Environment/Internet/HTTP Backend"), QStringLiteral("Qt"));
    DownloadSettings settings = DownloadSettings::read();
    QCOMPARE(settings.caching, false);
    QCOMPARE(settings.debugging, false);
    QCOMPARE(settings.proxyServer, QStringLiteral("proxy.example"));
    QCOMPARE(settings.proxyPort, 3128);
    QCOMPARE(settings.useQtHttp, true);

    setSetting(QStringLiteral("Environment/Internet/HTTP Caching"), QStringLiteral("true"));
    setSetting(QStringLiteral("Environment/Internet/HTTP Proxy Server"), QString());
    setSetting(QStringLiteral("Environment/Internet/HTTP Backend"), QStringLiteral("System"));
    settings = DownloadSettings::read();
    QCOMPARE(settings.caching, true);
    QCOMPARE(settings.proxyServer, QString());
    QCOMPARE(settings.useQtHttp, false);
}

void TestDownloaders::abortMidBody()
{
    QFETCH(bool, qt);
    auto downloader = makeStack(qt);
    Recorder recorder(downloader.get());
    recorder.abortAfterFirstPiece = true;
    QVERIFY(recorder.run(m_server.url("/stall/1000000/200000"), 0));
    QTest::qWait(200);
    QCOMPARE(recorder.completions, 1);
    QCOMPARE(recorder.failed, true);
    QCOMPARE(recorder.dataSignals, 1);
    QCOMPARE(recorder.afterAbort, 0);
    QCOMPARE(recorder.progress.size(), 1);
    QCOMPARE(recorder.errorText, QStringLiteral("download aborted"));
}

void TestDownloaders::tokenCancelledFromAnotherThread()
{
    QFETCH(bool, qt);
    auto downloader = makeStack(qt);
    Recorder recorder(downloader.get());
    Cancellation token;
    downloader->setCancellation(token);
    std::thread canceller([token]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        token.cancel();
    });
    const bool ended = recorder.run(m_server.url("/stall/100000/10"), 0);
    canceller.join();
    QVERIFY(ended);
    QCOMPARE(recorder.failed, true);
    QCOMPARE(recorder.errorText, QStringLiteral("download aborted"));
    // Noticed within one watch interval and a little.
    QVERIFY2(recorder.elapsed < 300 + 200, qPrintable(QString::number(recorder.elapsed)));
}

void TestDownloaders::tokenBudgetSmallerThanBody()
{
    QFETCH(bool, qt);
    auto downloader = makeStack(qt);
    Recorder recorder(downloader.get());
    Cancellation token;
    token.setStepBudget(50000);
    downloader->setCancellation(token);
    QVERIFY(recorder.run(m_server.url("/body/200000"), 0));
    QCOMPARE(recorder.failed, true);
    QCOMPARE(recorder.errorText, QStringLiteral("download too large"));
    QVERIFY(recorder.body.size() <= 50000);
}

void TestDownloaders::requesterDeadlineTimesOut()
{
    QFETCH(bool, qt);
    auto downloader = makeStack(qt);
    Recorder recorder(downloader.get());
    downloader->setCancellation(Cancellation::withBudget(std::chrono::milliseconds(500)));
    QVERIFY(recorder.run(m_server.url("/stall/100000/10"), 0));
    QCOMPARE(recorder.failed, true);
    QCOMPARE(recorder.errorText, QStringLiteral("timed out"));
    QVERIFY(recorder.elapsed >= 450 && recorder.elapsed < 2000);
}

void TestDownloaders::stallTimesOut()
{
    QFETCH(bool, qt);
    auto downloader = makeStack(qt);
    downloader->setStallLimit(std::chrono::seconds(1));
    // The requester's token: a stall ends the attempt, not the download,
    // which may go on from where the body stopped.
    Cancellation token;
    downloader->setCancellation(token);
    Recorder recorder(downloader.get());
    QVERIFY(recorder.run(m_server.url("/stall/100000/10"), 0));
    QCOMPARE(recorder.failed, true);
    QCOMPARE(recorder.errorText, QStringLiteral("timed out"));
    QVERIFY(!token.stopped());
    QVERIFY(recorder.body == scriptedBody(10));
    QVERIFY2(recorder.elapsed >= 950 && recorder.elapsed < 3000, qPrintable(QString::number(recorder.elapsed)));
}

void TestDownloaders::networkLog_data()
{
    QTest::addColumn<bool>("debugging");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("off: nothing") << false << "/status/404" << QStringList();
    QTest::newRow("404") << true << "/status/404"
                         << QStringList{"readData: (id = 1)", "readData: (statusCode = 404)",
                                        "readData: abort (id = 1, status = 404)"};
    QTest::newRow("200") << true << "/body/10"
                         << QStringList{"readData: (id = 1)", "readData: (statusCode = 200)",
                                        "readData: read (id = 1, size = 10)"};
}

void TestDownloaders::networkLog()
{
    QFETCH(bool, debugging);
    QFETCH(QString, path);
    QFETCH(QStringList, lines);
    setSetting(QStringLiteral("Environment/Internet/Enable Debugging"), debugging ? "true" : "false");
    RecordingSink sink;
    SinkInstallation installed(&sink);
    auto downloader = make();
    Recorder recorder(downloader.get());
    QVERIFY(recorder.run(m_server.url(path), 0));
    QCOMPARE(sink.lines, lines);
    if (path.startsWith("/status"))
        QCOMPARE(recorder.dataSignals, 0);
}

QTEST_GUILESS_MAIN(TestDownloaders)
#include "tst_downloaders.moc"
