// The threaded stack through a real proxy (tinyproxy with Basic
// authentication) named by the environment's "http_proxy" with the right
// account: the 407 is answered, the body equals curl's through the same
// proxy, two proxied downloads run one after the other, and https goes
// through the proxy's tunnel, the 407 to the CONNECT answered too.

#include "net/downloader.h"
#include "net/threadeddownloader.h"
#include "tests/net/downloadrecorder.h"
#include "tests/net/scriptedserver.h"
#include "tests/net/testcertificate.h"
#include "tests/net/tinyproxy.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using nettest::Recorder;
using nettest::scriptedBody;

// The tests share one plain HTTP server and one proxy, both started in initTestCase(). Downloaders
// are created per test, after the environment names the proxy.
class TestProxyDownloads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_proxy.start());
        qputenv("http_proxy", m_proxy.url(QStringLiteral("user:pass")).toLatin1());
        // These two checks show that the variable was picked up. A download that went straight to
        // the server would deliver the same body, so the comparisons below could not tell.
        QVERIFY(SystemProxySettings::instance().hasHttpProxy);
        QCOMPARE(SystemProxySettings::instance().proxyUser, QStringLiteral("user"));
    }
    // Runs before each test, so that the request counts below cover that test alone.
    void init() { m_server.clearRequests(); }

    void answersTheProxyAndEqualsCurl()
    {
        auto downloader = threaded();
        Recorder recorder(downloader.get());
        const QUrl url = m_server.url(QStringLiteral("/body/100000?a=1"));
        // run() returning true says only that the download ended; whether it succeeded is in
        // recorder.failed.
        QVERIFY(recorder.run(url, 0));
        QVERIFY2(!recorder.failed, qPrintable(recorder.errorText));
        QVERIFY(recorder.body == scriptedBody(100000));
        // The count has to be taken before curl runs, since curl fetches the same URL from the
        // same server. The round that ended in 407 is not in it, because the proxy answers that
        // one itself.
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(recorder.body == nettest::curlBody(url, {QStringLiteral("-x"), m_proxy.url(QStringLiteral("user:pass"))}));
    }

    void proxiedDownloadsDoNotOverlap()
    {
        auto first = threaded();
        auto second = threaded();
        Recorder one(first.get());
        Recorder two(second.get());
        QElapsedTimer clock;
        clock.start();
        qint64 firstEnded = -1;
        // -1 means not seen yet; the handler below stores only the time of the second download's
        // first data.
        qint64 secondBegan = -1;
        connect(first.get(), &Downloader::downloadComplete, this, [&] { firstEnded = clock.elapsed(); });
        connect(second.get(), &Downloader::dataReceived, this, [&] {
            if (secondBegan < 0)
                secondBegan = clock.elapsed();
        });
        first->start(m_server.url(QStringLiteral("/slow/10000?n=1")), 0);
        // Gives the first download a head start, with the event loop running, so that it is the
        // one to take its turn first.
        QTest::qWait(30);
        second->start(m_server.url(QStringLiteral("/slow/10000?n=2")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(one.completions == 1 && two.completions == 1, 10000);
        QVERIFY2(!one.failed && !two.failed, qPrintable(one.errorText + two.errorText));
        // Equal times pass because the clock counts whole milliseconds: an end at 250 and a
        // beginning at 250 are fine, a beginning at 249 is an overlap.
        QVERIFY2(secondBegan >= firstEnded, qPrintable(QStringLiteral("%1 < %2").arg(secondBegan).arg(firstEnded)));
        const auto requests = m_server.requests();
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.at(0).line.contains(QLatin1String("n=1")));
    }

    void tunnelsHttpsThroughTheProxy()
    {
        nettest::TestCertificate certificate;
        if (!certificate.make())
            return;
        // A server of its own, because m_server was started without a certificate; the requests
        // are therefore read from this one.
        nettest::ScriptedServer server;
        QVERIFY(server.start(certificate.certificate(), certificate.key()));
        QVERIFY(certificate.trust());
        auto downloader = threaded();
        downloader->setStallLimit(std::chrono::seconds(10));
        Recorder recorder(downloader.get());
        const QUrl url = server.url(QStringLiteral("/body/100000"));
        QVERIFY(recorder.run(url, 0));
        QVERIFY2(!recorder.failed, qPrintable(recorder.errorText));
        QVERIFY(recorder.body == scriptedBody(100000));
        const auto requests = server.requests();
        QCOMPARE(requests.size(), 1);
        // The request line carries the bare path, as for a direct connection: inside the tunnel
        // the server is addressed itself, not through a proxy request with the full URL.
        QCOMPARE(requests.first().line, QStringLiteral("GET /body/100000 HTTP/1.1"));
    }

private:
    // Turning useQtHttp off selects the threaded stack. The caller owns the result, and a Recorder
    // declared after it is destroyed before it.
    std::unique_ptr<Downloader> threaded()
    {
        DownloadSettings settings;
        settings.useQtHttp = false;
        return std::unique_ptr<Downloader>(createDownloader(settings, nullptr));
    }

    nettest::ScriptedServer m_server;
    nettest::TinyProxy m_proxy;
};

QTEST_GUILESS_MAIN(TestProxyDownloads)
#include "tst_proxydownloads.moc"
