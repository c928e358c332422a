// The threaded stack through a real proxy (tinyproxy with Basic
// authentication) named by the environment's "http_proxy" with a wrong
// password: the 407 is answered with it and the download fails after at
// most three requests, none reaching the server.

#include "net/downloader.h"
#include "tests/net/downloadrecorder.h"
#include "tests/net/scriptedserver.h"
#include "tests/net/tinyproxy.h"

#include <QTest>

#include <memory>

using nettest::Recorder;

class TestProxyRefusal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_proxy.start());
        qputenv("http_proxy", m_proxy.url(QStringLiteral("user:wrong")).toLatin1());
    }

    void wrongCredentialsFail()
    {
        DownloadSettings settings;
        settings.useQtHttp = false;
        std::unique_ptr<Downloader> downloader(createDownloader(settings, nullptr));
        Recorder recorder(downloader.get());
        QVERIFY(recorder.run(m_server.url(QStringLiteral("/body/100")), 0));
        QCOMPARE(recorder.failed, true);
        // tinyproxy refuses the wrong account with 401 once it was sent.
        QVERIFY2(recorder.errorText == QLatin1String("HTTP status 407")
                     || recorder.errorText == QLatin1String("HTTP status 401"),
                 qPrintable(recorder.errorText));
        QCOMPARE(recorder.dataSignals, 0);
        QCOMPARE(m_server.requests().size(), 0);
    }

private:
    nettest::ScriptedServer m_server;
    nettest::TinyProxy m_proxy;
};

QTEST_GUILESS_MAIN(TestProxyRefusal)
#include "tst_proxyrefusal.moc"
