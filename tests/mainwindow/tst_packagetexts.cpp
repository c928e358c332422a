// A package list from a web server whose package title and description
// carry markup that would run script (a "</title><script>" that leaves the
// title element, an image whose load error runs a navigation to an IDE
// command): the real product window reads the list and shows the
// package's pages; the texts show as text, nothing of them runs, no
// command of the IDE starts and nothing is handed to the system's handlers
// by the time each page has done all it set off. The pages' own buttons
// still work on the user's click.

#include "tests/mainwindow/producttest.h"
#include "tests/webtest.h"

#include "framework/guibuilder/actions.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "project/packagelookup.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/texthelpers.h"
#include "widgets/actions/studioaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// What a hostile title and description would run: the Windows window shown
// through an IDE link, by the page itself.
const QString hostileTitle = QStringLiteral(
    "Kit </title><script>location.href='studio-link:'+encodeURIComponent('action://ShowWindowsWindow')</script>"
    "<img src=x onerror=\"location.href='action://ShowWindowsWindow'\">");
const QString hostileDescription = QStringLiteral(
    "Drivers </title><script>location.href='sw://install-package/Hostile_Kit'</script>"
    "<img src=x onerror=\"location.href='action://ShowWindowsWindow'\">");

// Receives what the pages would hand to the system's handlers.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

bool setSetting(const char *key, const QString &value)
{
    EnvironmentPropertyValue *setting = environmentSettings->setting(QLatin1String(key));
    if (!setting)
        return false;
    setting->setPropertyValue(value);
    return true;
}

} // namespace

class TestPackageTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_site;
    webtest::LocalWebServer m_server;
    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }
    HelpView *helpView() const
    {
        studioLinks(window())->helpView();
        return dynamic_cast<HelpView *>(LaterObjects::instance().object(QStringLiteral("HelpView")));
    }
    // Shows the page as a link to it does and waits until it is there.
    bool show(const QString &address) const
    {
        studioLinks(window())->focusURL(address);
        HTMLView *page = helpView()->page();
        return QTest::qWaitFor(
            [page, address] {
                return page->url() == QUrl(address)
                       && webtest::evaluate(*page, QStringLiteral("document.readyState")).toString()
                              == QLatin1String("complete");
            },
            30000);
    }
    QString evaluate(const QString &script) const
    {
        return webtest::evaluate(*helpView()->page(), script).toString();
    }
    // Waits until the page shown has done what it had set off: its own
    // event loop has run a task queued behind everything it had queued
    // (the error events of failed loads, their handlers, the navigations
    // they ask for, which reach the IDE before the page's answer), and
    // the IDE has taken in what that handed it.
    bool pageSettled() const
    {
        evaluate(QStringLiteral("window.tessarySettled = false; setTimeout(function() { window.tessarySettled = true; }, 0);"
                                " 'queued'"));
        const bool settled = QTest::qWaitFor(
            [this] { return evaluate(QStringLiteral("String(window.tessarySettled)")) == QLatin1String("true"); },
            30000);
        for (int pass = 0; pass < 10; ++pass)
            QCoreApplication::processEvents();
        return settled;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray list = "<packages><pkg name=\"Hostile_Kit\" type=\"library\" title=\""
                                + htmlEscape(hostileTitle).toUtf8() + "\" description=\""
                                + htmlEscape(hostileDescription).toUtf8()
                                + "\"><vers><ver name=\"1.0\" path=\"Hostile_Kit-1.0.kwq\"/></vers></pkg></packages>";
        QVERIFY(webtest::writeFile(m_site.filePath(QStringLiteral("package.lst")), list));
        QVERIFY2(m_server.start(m_site.path()), "the local web server did not start");
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
        // The user's package source and the check for packages, set as the
        // Options dialog sets them: the window reads the list.
        QVERIFY(setSetting("Environment/Internet/Check Packages", QStringLiteral("Yes")));
        QVERIFY(setSetting("Environment/Package/Package Sources", m_server.url(QString()).toString().chopped(1)));
        auto *packages = dynamic_cast<PackageLookup *>(LaterObjects::instance().object(QStringLiteral("PackageSystem")));
        QVERIFY(packages);
        QVERIFY2(QTest::qWaitFor([packages] { return packages->findPackage(QStringLiteral("Hostile_Kit")).known; },
                                 30000),
                 "the package list was not read from the server");
        QVERIFY(m_server.requests().contains(QLatin1String("GET /package.lst HTTP/1.1")));
    }

    void cleanupTestCase() { m_product.reset(); }

    void textsShowAsText()
    {
        UrlRecorder recorder;
        const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                  QStringLiteral("mailto")};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        const auto unset = qScopeGuard([&schemes] {
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        int ran = 0;
        QStringList commands;
        for (const QString &name : commandTable->commandNames()) {
            if (auto *studio = qobject_cast<StudioAction *>(commandTable->findCommand(name)))
                connect(studio, &StudioAction::activated, this, [&ran, &commands, studio] {
                    ++ran;
                    commands.append(studio->objectName());
                });
        }
        // A dialog (the package manager) opened by a page is closed at once.
        int dialogs = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&dialogs] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++dialogs;
                modal->close();
            }
        });
        closer.start(100);
        QWidget *windows = qobject_cast<QWidget *>(LaterObjects::instance().object(QStringLiteral("WindowsWindow")));
        const bool windowsShown = windows && windows->isVisible();

        // The package pages, with the package's title as the page title
        // (plain, as the help browser's heading shows it).
        const struct {
            const char *address;
            QString title;
        } pages[] = {
            {"dynamic://packages/all", QStringLiteral("All Packages")},
            {"dynamic://packages/docs/Hostile_Kit", hostileTitle},
            {"dynamic://packages/docs/Hostile_Kit/history", hostileTitle + QStringLiteral(" - Release Notes")},
            {"dynamic://packages/status/Hostile_Kit", hostileTitle + QStringLiteral(" - Status")},
            {"dynamic://packages/preinstall/Hostile_Kit", hostileTitle},
        };
        for (const auto &page : pages) {
            QVERIFY2(show(QLatin1String(page.address)), page.address);
            QCOMPARE(evaluate(QStringLiteral("document.title")), page.title);
            QCOMPARE(helpView()->title(), page.title);
            QCOMPARE(evaluate(QStringLiteral("String(document.querySelectorAll('script, img').length)")),
                     QStringLiteral("0"));
            QVERIFY2(pageSettled(), page.address);
        }
        QVERIFY(show(QStringLiteral("dynamic://packages/docs/Hostile_Kit")));
        const QString text = evaluate(QStringLiteral("document.body.innerText"));
        QVERIFY2(text.contains(hostileDescription), qPrintable(text));
        QVERIFY(pageSettled());

        // Nothing of them ran by the time each had done all it set off.
        QCOMPARE(commands, QStringList());
        QCOMPARE(ran, 0);
        QCOMPARE(dialogs, 0);
        QCOMPARE(recorder.urls, QList<QUrl>());
        QCOMPARE(windows && windows->isVisible(), windowsShown);

        // The user's clicks on the pages' own links: the package's page from
        // the list, and its install button, which opens the package manager.
        QVERIFY(show(QStringLiteral("dynamic://packages/all")));
        HTMLView *view = helpView()->page();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(evaluate(QStringLiteral("document.links[0].id = 'kit'; document.links[0].href")).endsWith(
            QLatin1String("/docs/Hostile_Kit")));
        QVERIFY(webtest::userClick(*view, QStringLiteral("kit")));

        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl(QStringLiteral("dynamic://packages/docs/Hostile_Kit")), 20000);
        QVERIFY(show(QStringLiteral("dynamic://packages/preinstall/Hostile_Kit")));
        QVERIFY(evaluate(QStringLiteral("document.links[0].id = 'install'; document.links[0].href"))
                    .startsWith(QLatin1String("sw://install-package/")));
        QVERIFY(webtest::userClick(*view, QStringLiteral("install")));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 20000);
        QCOMPARE(recorder.urls, QList<QUrl>());
    }
};

TESSARY_WEB_TEST_MAIN(TestPackageTexts)
#include "tst_packagetexts.moc"
