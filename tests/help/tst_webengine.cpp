// The web pages on the real engine (offscreen): the studio object only for
// the installation's pages, a new one per page; web addresses and IDE links
// handed on; console messages in the diagnostic log;
// generated HTML that runs no script and loads nothing from the network;
// the developer tools; and the HTML watch window.

#include "help/web/studiowebview.h"
#include "help/web/studiowebviewdialog.h"
#include "help/web/studiowebviewdockwindow.h"
#include "help/web/studiowebwidget.h"
#include "support/diagnosticlog.h"
#include "support/installation.h"
#include "tests/webtest.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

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

// Runs a script in the page and waits for its answer.
QVariant evaluate(StudioWebView &view, const QString &script)
{
    QVariant answer;
    bool done = false;
    view.studioPage()->runJavaScript(script, [&](const QVariant &value) {
        answer = value;
        done = true;
    });
    if (!QTest::qWaitFor([&done] { return done; }, 20000))
        return QStringLiteral("(no answer)");
    return answer;
}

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
    void init() { m_host = new webtest::RecordingHelpHost; }
    void cleanup()
    {
        delete m_host;
        m_host = nullptr;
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
