#pragma once

// What the tests of the web pages share: their main function (the engine's
// schemes and flags before the application: no sandbox, as CI runs as root,
// no GPU offscreen, and the tests' web address let through the engine's
// network barrier), a local web server on that address that logs its
// requests, a host that records what the pages hand on, and a studio
// object of the tests' own.

#include "help/helphost.h"
#include "help/web/studiowebview.h"
#include "help/web/webschemes.h"
#include "tests/freeport.h"
#include "tests/guitest.h"
#include "tests/testregistry.h"
#include "tests/testrequire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <functional>
#include <QPair>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace webtest {

class RecordingHelpHost : public HelpHost
{
public:
    RecordingHelpHost() { setHelpHost(this); }
    ~RecordingHelpHost() override { setHelpHost(nullptr); }

    QObject *createJavaScriptStudioObject(QObject *parent) override
    {
        ++created;
        if (!givesObject)
            return nullptr;
        QObject *object = makeObject ? makeObject(parent) : new QObject(parent);
        made.append(object);
        return object;
    }
    // The objects given that still exist.
    int alive() const
    {
        int count = 0;
        for (const QPointer<QObject> &object : made)
            count += object ? 1 : 0;
        return count;
    }
    void linkClicked(const QString &text, LinkOrigin origin) override { links.append({text, origin}); }
    QString dynamicPage(const QUrl &url) override { return pages.value(url.toString()); }
    void openTextFile(const QString &path) override { openedFiles.append(path); }
    bool approveProjectPage(const QString &path) override
    {
        askedPages.append(path);
        return approvesPages;
    }

    bool givesObject = true;
    // Makes the studio object (a plain object without it).
    std::function<QObject *(QObject *)> makeObject;
    int created = 0;
    QList<QPointer<QObject>> made;
    QList<QPair<QString, LinkOrigin>> links;
    QMap<QString, QString> pages;
    QStringList openedFiles;
    // The project pages whose consent was asked, and the answer.
    QStringList askedPages;
    bool approvesPages = false;
};

// The address the tests' web servers listen on: one of the loopback
// network that the engine's flags of a test let pages reach
// (tessarytest::webEngineTestFlags), while every other address stays out
// of their reach.
inline constexpr char webServerAddress[] = "127.0.0.2";

// `python3 -m http.server` on webServerAddress over a folder, its request
// log kept.
class LocalWebServer
{
public:
    // False (after reporting: a failure under CI) when python3 is missing
    // or the server does not answer.
    bool start(const QString &folder)
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        m_port = testports::freeLoopbackPort();
        m_process.setWorkingDirectory(folder);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(python, {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                 QString::number(m_port), QStringLiteral("--bind"), QLatin1String(webServerAddress)});
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15000) {
            QTcpSocket probe;
            probe.connectToHost(QLatin1String(webServerAddress), quint16(m_port));
            if (probe.waitForConnected(200))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    ~LocalWebServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://%1:%2/%3").arg(QLatin1String(webServerAddress)).arg(m_port).arg(path));
    }
    // The request lines logged so far ("GET /x HTTP/1.1", "POST /y HTTP/1.1").
    QStringList requests()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        QStringList lines;
        for (const QString &line : m_log.split(u'\n')) {
            const QString request = line.section(u'"', 1, 1);
            if (request.contains(QLatin1String(" HTTP/")))
                lines.append(request);
        }
        return lines;
    }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_log;
};

// Runs a script in the page and waits for its answer ("(no answer)" when
// none came).
inline QVariant evaluate(StudioWebView &view, const QString &script)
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

// Clicks the element with the id as a user would: a real mouse click on
// the view, in the middle of the element's first box (a link that wraps has
// one per line; a script's own click is no user's).
inline bool userClick(StudioWebView &view, const QString &id, Qt::MouseButton button = Qt::LeftButton)
{
    const QVariantList box =
        evaluate(view, QStringLiteral("(function() { var e = document.getElementById('%1'); if (!e) return null;"
                                      " e.scrollIntoView(); var r = e.getClientRects()[0];"
                                      " return r ? [r.left + r.width / 2, r.top + r.height / 2] : null; })()")
                           .arg(id))
            .toList();
    QWidget *target = view.focusProxy();
    if (box.size() != 2 || !target)
        return false;
    const double zoom = view.zoomFactor();
    QTest::mouseClick(target, button, {},
                      QPoint(qRound(box[0].toDouble() * zoom), qRound(box[1].toDouble() * zoom)));
    return true;
}

inline bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace webtest

// The main function of a web test.
#define TESSARY_WEB_TEST_MAIN(TestObject)                                                        \
    QTEST_MAIN_WRAPPER(TestObject,                                                               \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                             \
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", tessarytest::webEngineTestFlags);                  \
        prepareWebEngine();                                                                      \
        guitest::TemporarySettingsRoot settingsRoot;                                             \
        QApplication app(argc, argv);                                                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);)
