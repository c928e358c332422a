// The web pages in the main window, with the window's own page host: the
// page windows and dialogs that the installation's configuration adds to
// the GUI definition are made, found through their commands and shown; a
// page of the installation gets the product's studio object and reaches
// it, a page from the network never gets one (nor a channel); a page dialog
// closes itself with its result; the dialog takes the size its style gives
// and remembers its place; the HTML watch window has its Show command and
// its page the studio object only after the user's "Yes"; the Welcome
// perspective makes and shows the dashboard with the installation's page.

#include "help/studiowebviewwatchwindow.h"
#include "help/web/studiowebviewdialog.h"
#include "help/web/studiowebviewdockwindow.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/product/javascriptstudioobject.h"
#include "mainwindow/product/productscripts.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiohelphost.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiorecording.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "widgets/actions/studioaction.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/startupconfiguration.h"
#include "tests/mainwindow/linktest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "tests/webtest.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using webtest::writeFile;

namespace {

QAction *command(const QString &name)
{
    return commandTable ? commandTable->findCommand(name) : nullptr;
}

QString evaluate(StudioWebView *view, const QString &script)
{
    return webtest::evaluate(*view, script).toString();
}

// Waits until the page of `view` is `url` and loaded.
bool showsPage(StudioWebView *view, const QUrl &url)
{
    return QTest::qWaitFor([view, url] { return view->url() == url && !view->studioPage()->isLoading(); }, 30000)
           && evaluate(view, QStringLiteral("document.readyState")) == QLatin1String("complete");
}

bool writeDefinition(const QString &path)
{
    return writeFile(path, "<?xml version=\"1.0\"?>\n<studio>\n"
                           "<definemenu name=\"NewMenu\"><item name=\"FileNewFile\"/></definemenu>\n"
                           "</studio>\n");
}

} // namespace

class TestWebWiring : public QObject
{
    Q_OBJECT

    TestInstallation m_installation;
    QTemporaryDir m_site;
    webtest::LocalWebServer m_server;
    QTemporaryDir m_definition;
    std::unique_ptr<StudioSettings> m_settings;
    std::unique_ptr<GUIBuilder> m_builder;
    std::unique_ptr<TestStudioWindow> m_window;

    QString html(const char *name) const { return m_installation.root() + QStringLiteral("/html/") + QLatin1String(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start(m_site.path()));
        QVERIFY(writeFile(m_site.filePath(QStringLiteral("remote.htm")), "<html><body>remote</body></html>"));
        QVERIFY(writeFile(html("local.htm"), "<html><head><title>Local page</title></head><body>local</body></html>"));
        QVERIFY(writeFile(html("dialog.htm"), "<html><body>dialog</body></html>"));
        QVERIFY(writeFile(html("dashboard.htm"), "<html><body>dashboard <a id='start' href='local.htm'>start</a>"
                                                 "</body></html>"));
        const QString configuration =
            QStringLiteral("<?xml version=\"1.0\"?>\n<configuration>\n<windows>\n"
                           "<window name=\"LocalPage\" url=\"%1\" style=\"dock-site: edit-left\"/>\n"
                           "<window name=\"RemotePage\" url=\"%2\" style=\"dock-site: bottom-center\"/>\n"
                           "</windows>\n<dialogs>\n"
                           "<dialog name=\"Hello\" url=\"%3\" open-action=\"OpenHelloDialog\""
                           " style=\"width: 300; height: 200; position: saved; alignment: top-left\"/>\n"
                           "</dialogs>\n</configuration>\n")
                .arg(html("local.htm"), m_server.url(QStringLiteral("remote.htm")).toString(), html("dialog.htm"));
        QVERIFY(writeFile(m_installation.root() + QStringLiteral("/bin/config.xml"), configuration.toUtf8()));
        StartupConfiguration::instance(nullptr).load(m_installation.root());

        m_settings = std::make_unique<StudioSettings>();
        m_builder = std::make_unique<GUIBuilder>();
        QVERIFY(writeDefinition(m_definition.filePath(QStringLiteral("studio.xml"))));
        QVERIFY(m_builder->loadDefinition(m_definition.filePath(QStringLiteral("studio.xml"))));
        // The installation's additions are in the definition.
        QCOMPARE(m_builder->document().elementsByTagName(QStringLiteral("window")).size(), 2);
        QCOMPARE(m_builder->document().elementsByTagName(QStringLiteral("dialog")).size(), 1);
        // The product layer's studio object, as the program registers it.
        registerProductScripts();
        m_window = std::make_unique<TestStudioWindow>();
        // As the program's start builds it: the GUI, then the menu bar with
        // the definition's tools, windows and dialogs.
        m_window->createGUI();
        StudioToolsMenu::of(m_window.get())->buildMainMenuBar();
        m_window->resize(1000, 700);
        m_window->show();
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_builder.reset();
        m_settings.reset();
    }

    void localPageWindow()
    {
        const QList<StudioWebViewDockWindow *> windows =
            m_window->findChildren<StudioWebViewDockWindow *>(QStringLiteral("$LocalPage"));
        QCOMPARE(windows.size(), 1);
        StudioWebViewDockWindow *dock = windows.first();
        QCOMPARE(dock->dockSiteName(QStringLiteral("Standard")), QStringLiteral("DockEditLeft"));
        QAction *focus = command(QStringLiteral("FocusLocalPage"));
        QVERIFY(focus);
        focus->trigger();
        QTRY_VERIFY(dock->isVisible());
        QVERIFY(showsPage(dock->view(), QUrl::fromLocalFile(html("local.htm"))));
        QTRY_COMPARE(evaluate(dock->view(), QStringLiteral("typeof studio")), QStringLiteral("object"));
        QVERIFY(qobject_cast<JavaScriptStudioObject *>(dock->view()->studioObject()));
        QTRY_COMPARE(dock->windowTitle(), QStringLiteral("Local page"));
        // A call goes through to the product's object and its answer back.
        evaluate(dock->view(), QStringLiteral("studio.getStudioName(function(name) { window.answer = name; }); 1"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(dock->view(), QStringLiteral("String(window.answer)")),
                                  qobject_cast<JavaScriptStudioObject *>(dock->view()->studioObject())->getStudioName(),
                                  20000);
    }

    void remotePageWindow()
    {
        auto *dock = m_window->findChild<StudioWebViewDockWindow *>(QStringLiteral("$RemotePage"));
        QVERIFY(dock);
        QSignalSpy created(dock->view(), &StudioWebView::javaScriptStudioObjectCreated);
        QVERIFY(command(QStringLiteral("FocusRemotePage")));
        command(QStringLiteral("FocusRemotePage"))->trigger();
        QVERIFY(showsPage(dock->view(), m_server.url(QStringLiteral("remote.htm"))));
        QCOMPARE(evaluate(dock->view(), QStringLiteral("typeof studio")), QStringLiteral("undefined"));
        QCOMPARE(evaluate(dock->view(), QStringLiteral("typeof qt")), QStringLiteral("undefined"));
        QCOMPARE(created.size(), 0);
        QVERIFY(!dock->view()->studioObject());
    }

    // An installation page in a dialog ends it with its own result.
    void dialogClosesWithItsResult()
    {
        QVERIFY(writeFile(html("close.htm"),
                          "<html><body>closing<script>"
                          "function go() { studio.closeWindow(3); }"
                          "if (typeof studio === 'object') go(); else document.addEventListener('studioready', go);"
                          "</script></body></html>"));
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        guard.start(40000);
        const int result = StudioWebViewDialog::run(QStringLiteral("Closing"), QUrl::fromLocalFile(html("close.htm")),
                                                    styleFromText(QStringLiteral("width: 300; height: 200")),
                                                    m_window.get());
        QVERIFY2(guard.isActive(), "the page did not close its dialog");
        QCOMPARE(result, 3);
    }

    void definitionDialog()
    {
        QAction *open = command(QStringLiteral("OpenHelloDialog"));
        QVERIFY(open);
        QSize size;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            StudioWebViewDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&dialog] {
                    dialog = qobject_cast<StudioWebViewDialog *>(QApplication::activeModalWidget());
                    return dialog && !dialog->view()->studioPage()->isLoading()
                           && !dialog->view()->url().isEmpty() && dialog->size() == QSize(300, 200);
                }, 30000)) {
                if (dialog)
                    size = dialog->size();
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            seen = true;
            size = dialog->size();
            dialog->close();
        });
        auto *studioCommand = qobject_cast<StudioAction *>(open);
        QVERIFY(studioCommand);
        studioCommand->activate();
        QVERIFY(seen);
        QCOMPARE(size, QSize(300, 200));
        const QString internal = QStringLiteral("(Internal)");
        PropertyClass definition(StudioWebViewDialog::geometryKey(QStringLiteral("Hello")), PropertyClass::String,
                                 internal, internal, internal, internal, QString(), 0);
        EnvironmentPropertyValue stored(&definition, 1);
        QVERIFY(!stored.propertyValue().isEmpty());
    }

    // Debug > Debug Windows > HTML Watch shows the watch window, which loads
    // nothing (and starts no engine) before a debug session names a page.
    void watchWindowShown()
    {
        auto *watch = qobject_cast<StudioWebViewWatchWindow *>(
            LaterObjects::instance().object(QStringLiteral("HtmlWatchWindow")));
        QVERIFY(watch);
        QCOMPARE(watch->dockSiteName(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
        QAction *show = command(QStringLiteral("ShowHtmlWatchWindow"));
        QVERIFY(show);
        show->trigger();
        QTRY_VERIFY(watch->isVisible());
        // No page is made for it, so no web engine is loaded for it either.
        QVERIFY(!watch->pane());
    }

    // A project's watch page gets the studio object only after "Yes",
    // asked once per solution and page; a refusal is asked again.
    void watchPageConsent()
    {
        QTemporaryDir project;
        const QString page = project.filePath(QStringLiteral("watch.htm"));
        QVERIFY(writeFile(page, "<html></html>"));
        m_window->setSolutionFileName(project.filePath(QStringLiteral("app.kwp")));
        // The window's own host.
        auto &host = dynamic_cast<StudioHelpHost &>(*helpHost());
        const int yes = int(StudioDialog::Yes);
        const int no = int(StudioDialog::No);
        {
            DialogAnswers answers({{no}});
            QVERIFY(!host.approveProjectPage(page));
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().heading, QStringLiteral("Let the watch page use the IDE?"));
            QVERIFY(answers.answered.first().text.contains(page.toHtmlEscaped()));
        }
        {
            DialogAnswers answers({{yes}});
            QVERIFY(host.approveProjectPage(page));
            QVERIFY(answers.allUsed());
        }
        {
            DialogAnswers none({});
            QVERIFY(host.approveProjectPage(page));
            QCOMPARE(none.unexpected, 0);
        }
        // Another solution asks again.
        m_window->setSolutionFileName(project.filePath(QStringLiteral("other.kwp")));
        {
            DialogAnswers answers({{no}});
            QVERIFY(!host.approveProjectPage(page));
            QCOMPARE(answers.answered.size(), 1);
        }
        m_window->setSolutionFileName(QString());
    }

    // The watch page of a debugged project, with the user's answer: the
    // studio object after "Yes", none after "No".
    void watchPageObject_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("type");
        QTest::newRow("no") << int(StudioDialog::No) << "undefined";
        QTest::newRow("yes") << int(StudioDialog::Yes) << "object";
    }
    void watchPageObject()
    {
        QFETCH(int, answer);
        QTemporaryDir project;
        const QString page = project.filePath(QStringLiteral("watch.htm"));
        QVERIFY(writeFile(page, "<html><body>heap</body></html>"));
        SolutionTree tree;
        ProjectElement *element = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        const auto definition = testDefinition(QStringLiteral("debug_html_watch"), PropertyClass::String);
        tree.system.addPropertyClass(definition.get());
        tree.set(element, QStringLiteral("Debug"), QStringLiteral("debug_html_watch"), page);
        m_window->setSolutionFileName(project.filePath(QStringLiteral("app.kwp")));
        m_window->useProjectSystem(&tree.system);
        const auto restore = qScopeGuard([this] {
            Q_EMIT m_window->stoppingDebugger();
            m_window->useProjectSystem(nullptr);
            m_window->setSolutionFileName(QString());
        });
        auto *watch = qobject_cast<StudioWebViewWatchWindow *>(
            LaterObjects::instance().object(QStringLiteral("HtmlWatchWindow")));
        QVERIFY(watch);
        DialogAnswers answers({{answer}});
        Q_EMIT m_window->startingDebugger(element, QStringLiteral("Debug"));
        QCOMPARE(answers.answered.size(), 1);
        auto *pane = qobject_cast<StudioWatchPane *>(watch->pane());
        QVERIFY(pane);
        StudioWebView *view = pane->view();
        QVERIFY(showsPage(view, QUrl::fromLocalFile(page)));
        QFETCH(QString, type);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("typeof studio")), type, 20000);
        const bool yes = answer == int(StudioDialog::Yes);
        QCOMPARE(qobject_cast<JavaScriptStudioObject *>(view->studioObject()) != nullptr, yes);
        if (!yes)
            QCOMPARE(evaluate(view, QStringLiteral("typeof qt")), QStringLiteral("undefined"));
    }

    void welcomeShowsTheDashboard()
    {
        // Nothing of it before the user asks: no page in front of the editors.
        QVERIFY(!LaterObjects::instance().object(QStringLiteral("DashboardWindow")));
        QVERIFY(!m_window->findChild<DashboardWindow *>());
        StudioRecording::of(m_window.get())->perspectiveButtonClicked(QStringLiteral("Welcome"));
        auto *dashboard = qobject_cast<DashboardWindow *>(LaterObjects::instance().object(QStringLiteral("DashboardWindow")));
        QVERIFY(dashboard);
        QCOMPARE(m_window->findChildren<DashboardWindow *>().size(), 1);
        QVERIFY(showsPage(dashboard->view(), QUrl::fromLocalFile(html("dashboard.htm"))));
        QVERIFY(dashboard->isVisible());
        QCOMPARE(dashboard->dockSite(QStringLiteral("Welcome")), QStringLiteral("^DockEditLeft"));
        // Its link, clicked by the user, opens its page in the help browser.
        QVERIFY(QTest::qWaitForWindowExposed(dashboard->view()));
        QVERIFY(webtest::userClick(*dashboard->view(), QStringLiteral("start")));
        QTRY_COMPARE_WITH_TIMEOUT(studioLinks(m_window.get())->currentPage(), html("local.htm"), 20000);
        // Asked again: the same window.
        StudioRecording::of(m_window.get())->perspectiveButtonClicked(QStringLiteral("Welcome"));
        QCOMPARE(m_window->findChildren<DashboardWindow *>().size(), 1);
    }
};

TESSARY_WEB_TEST_MAIN(TestWebWiring)
#include "tst_webwiring.moc"
