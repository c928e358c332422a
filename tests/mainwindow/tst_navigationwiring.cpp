// The symbol and reference windows on the real main window, with the
// scripted fake server as its C and C++ server and answers handed to it as
// if the server had written them: Edit > Find References on an open editor
// fills and shows the References window, Edit > Find Symbol opens the
// pop-up with a symbol tree, the source navigator's Show command of the
// View menu shows it docked and its search field asks the server, and a
// References window that goes with a request pending leaves none behind.

#include "editor/companions/findresultswidget.h"
#include "editor/companions/findsymboldialog.h"
#include "editor/companions/symboltreeview.h"
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studionavigation.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/sourcenavigatorwindow.h"
#include "navigation/symbols/symboltreewidget.h"
#include "settings/macros/macrotable.h"
#include "tests/guitest.h"
#include "tests/languageserver/lsptest.h"
#include "tests/mainwindow/menuentries.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QMenuBar>
#include <QTreeWidgetItemIterator>

namespace navigationwiring {

void fire(const char *name)
{
    QAction *command = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
    QVERIFY2(command, name);
    QVERIFY2(command->isEnabled(), name);
    command->trigger();
}

using menuentries::menuEntry;
using menuentries::topMenu;

QString siteOf(QWidget *window)
{
    for (QWidget *above = window->parentWidget(); above; above = above->parentWidget())
        if (auto *site = qobject_cast<WindowGroup *>(above))
            return site->objectName();
    return QString();
}

// The window with its GUI, the fake server as clangd and a two-file
// project folder.
struct Fixture
{
    Fixture()
        : run(QString(), QStringLiteral(TESSARY_SOURCE_DIR "/tests/navigation/data/initialize-only.json"))
    {
        QVERIFY(loaded);
        macros.setSystemMacro(QStringLiteral("CLANGD"), QStringLiteral("python3"));
        if (EnvironmentPropertyValue *options = settings.settings->setting(
                QStringLiteral("Environment/Language Server/Additional clangd Options")))
            options->setStringList(run.arguments());
        settings.set(QStringLiteral("Find References/Flat Output"), QStringLiteral("No"));
        settings.set(QStringLiteral("Windows/Source Navigator/Scope"), QStringLiteral("Workspace"));
        window.createGUI();
        if (StudioToolsMenu *tools = StudioToolsMenu::of(&window))
            tools->buildMainMenuBar();
        window.resize(1000, 700);
        window.show();
        a = writeTestFile(files, QStringLiteral("a.c"), "int alpha(void);\nint beta = 1;\nint x = alpha();\n");
        b = writeTestFile(files, QStringLiteral("b.c"), "/* b */\nint gamma = alpha();\n");
    }
    ~Fixture() { ProxyAction::setTarget(nullptr); }

    // Opens a.c, waits for the server and makes the editor the target of
    // the proxy commands as if it held the focus.
    CodeEdit *openA()
    {
        CodeEdit *editor = window.openTextFile(a, 0);
        LanguageServer::Server *server = this->server();
        if (!editor || !server || !QTest::qWaitFor([server] { return server->userData() != nullptr; }, 10000))
            return nullptr;
        ProxyAction::setTarget(editor);
        window.StudioWindow::updateGUI();
        return editor;
    }
    LanguageServer::Server *server()
    {
        StudioLanguageClient *client = studioLanguageClient(&window);
        return client ? client->runningServers().value(1) : nullptr;
    }
    // The pending request of a method; null when there is not exactly one.
    const LanguageServer::PendingRequest *pending(const QString &method)
    {
        const LanguageServer::PendingRequest *found = nullptr;
        int count = 0;
        for (const LanguageServer::PendingRequest &request : server()->pending())
            if (request.method() == method) {
                found = &request;
                ++count;
            }
        return count == 1 ? found : nullptr;
    }
    void reply(int id, const QString &result)
    {
        server()->receiveOutput(lsptest::framed(
            QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"result":%2})").arg(id).arg(result).toUtf8()));
    }
    QString references() const
    {
        const QString range = QStringLiteral(R"("range":{"start":{"line":%1,"character":%2},"end":{"line":%1,"character":%3}})");
        return QStringLiteral(R"([{"uri":"%1",%2},{"uri":"%1",%3},{"uri":"%4",%5}])")
            .arg(LanguageServer::pathToUri(a), range.arg(0).arg(4).arg(9), range.arg(2).arg(8).arg(13),
                 LanguageServer::pathToUri(b), range.arg(1).arg(12).arg(17));
    }

    StudioSettings settings;
    // The GUI definition, loaded before the window builds its windows.
    GUIBuilder builder;
    bool loaded = builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"));
    MacroTable macros;
    lsptest::FakeServerRun run;
    TestStudioWindow window{&macros};
    QTemporaryDir files;
    Path a;
    Path b;
};

template <class Window>
Window *registered(const char *name)
{
    return qobject_cast<Window *>(LaterObjects::instance().object(QLatin1String(name)));
}

} // namespace navigationwiring

using namespace navigationwiring;

class TestNavigationWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsMadeAndRegistered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("site");
        QTest::newRow("source navigator") << "SourceNavigatorWindow" << "DockRightMiddle";
        QTest::newRow("references") << "ReferencesWindow" << "DockLeftMiddle";
    }
    void windowsMadeAndRegistered()
    {
        QFETCH(QString, name);
        Fixture f;
        auto *window = qobject_cast<StudioDockWindow *>(LaterObjects::instance().object(name));
        QVERIFY(window);
        QCOMPARE(f.window.findChildren<StudioDockWindow *>(name).size(), 1);
        QVERIFY(!window->isVisible());
        QTEST(siteOf(window), "site");
    }

    // Edit > Find References on the open editor: the References window
    // asks, receives the answer and shows its two file groups.
    void findReferencesFromTheEditor()
    {
        Fixture f;
        CodeEdit *editor = f.openA();
        QVERIFY(editor);
        auto *references = registered<ReferencesWindow>("ReferencesWindow");
        QVERIFY(references);
        editor->setCaretPosition(CodeEditBufferPosition(0, 5));
        fire("EditFindReferences");
        const LanguageServer::PendingRequest *request = f.pending(QStringLiteral("textDocument/references"));
        QVERIFY(request);
        QCOMPARE(request->client(), static_cast<LanguageServer::ClientInterface *>(references));
        QCOMPARE(references->pendingRequest(), request->id());
        QTRY_VERIFY(f.run.messages().remove(QLatin1Char(' ')).contains(
            QStringLiteral(R"("position":{"character":5,"line":0})")));
        f.reply(request->id(), f.references());
        QTRY_VERIFY(references->isVisible());
        FindResultsWidget *results = references->results();
        QCOMPARE(results->topLevelItemCount(), 2);
        QCOMPARE(results->topLevelItem(0)->childCount(), 2);
        QCOMPARE(results->topLevelItem(1)->childCount(), 1);
        // The open editor's lines and the file's from disk.
        QCOMPARE(results->topLevelItem(0)->child(1)->text(0), QStringLiteral("int x = alpha();"));
        QCOMPARE(results->topLevelItem(1)->child(0)->text(0), QStringLiteral("int gamma = alpha();"));
        QCOMPARE(siteOf(references), QStringLiteral("DockLeftMiddle"));
    }

    // Edit > Find Symbol: the pop-up holds the tree the main window's
    // factory made, which lists the answer.
    void findSymbolPopupHasATree()
    {
        Fixture f;
        QVERIFY(f.openA());
        f.settings.set(QStringLiteral("Windows/Find Symbol Dialog/Scope"), QStringLiteral("Workspace"));
        fire("EditFindSymbol");
        auto *popup = f.window.findChild<FindSymbolDialog *>();
        QVERIFY(popup);
        SymbolTreeView *view = popup->symbolTree();
        QVERIFY(view);
        auto *tree = qobject_cast<SymbolTreeWidget *>(view->widget());
        QVERIFY(tree);
        view->setQuery(QStringLiteral("al"));
        const LanguageServer::PendingRequest *request = f.pending(QStringLiteral("workspace/symbol"));
        QVERIFY(request);
        QCOMPARE(request->client(), static_cast<LanguageServer::ClientInterface *>(tree));
        f.reply(request->id(), QStringLiteral(R"([{"name":"alpha","kind":12,"location":{"uri":"%1"}},)"
                                            R"({"name":"all","kind":13,"location":{"uri":"%1"}}])")
                                 .arg(LanguageServer::pathToUri(f.a)));
        QCOMPARE(view->rowCount(), 2);
        QStringList names;
        for (int row = 0; row < view->rowCount(); ++row)
            names.append(view->symbolName(row));
        QCOMPARE(names, (QStringList{"alpha", "all"}));
    }

    // The Show command of the View menu shows the docked navigator; typing
    // into its search field asks the server.
    void sourceNavigatorFromTheViewMenu()
    {
        Fixture f;
        QVERIFY(f.openA());
        QMenu *view = topMenu(studioMenuBar(&f.window), QStringLiteral("&View"));
        QVERIFY(view);
        QAction *show = menuEntry(view, QStringLiteral("ShowSourceNavigatorWindow"));
        QVERIFY(show);
        QCOMPARE(show, commandTable->findCommand(QStringLiteral("ShowSourceNavigatorWindow")));
        QVERIFY(menuEntry(view, QStringLiteral("ShowReferencesWindow")));
        auto *navigator = registered<SourceNavigatorWindow>("SourceNavigatorWindow");
        QVERIFY(navigator);
        QVERIFY(!navigator->isVisible());
        show->trigger();
        QTRY_VERIFY(navigator->isVisible());
        QCOMPARE(siteOf(navigator), QStringLiteral("DockRightMiddle"));
        // The tool strip holds the search field and the commands.
        QVERIFY(navigator->toolBar()->isAncestorOf(navigator->searchBox()));
        QTest::keyClicks(navigator->searchBox()->lineEdit(), QStringLiteral("beta"));
        // One request per word typed; the last is awaited.
        const LanguageServer::PendingRequest *request = nullptr;
        int sent = 0;
        for (const LanguageServer::PendingRequest &each : f.server()->pending())
            if (each.method() == QLatin1String("workspace/symbol")) {
                ++sent;
                request = &each;
            }
        QCOMPARE(sent, 4);
        QVERIFY(request);
        QCOMPARE(request->id(), navigator->tree()->pendingRequest());
        QCOMPARE(request->client(), static_cast<LanguageServer::ClientInterface *>(navigator->tree()));
        QTRY_VERIFY(f.run.messages().remove(QLatin1Char(' ')).contains(QStringLiteral(R"("query":"beta")")));
        f.reply(request->id(), QStringLiteral(R"([{"name":"beta","kind":13,"location":{"uri":"%1"}}])")
                                 .arg(LanguageServer::pathToUri(f.a)));
        QCOMPARE(navigator->searchBox()->lineEdit()->badgeText(), QStringLiteral("1 symbols"));
    }

    // A References window that goes before the answer leaves no client in
    // the server.
    void referencesWindowDestroyedWithRequestPending()
    {
        Fixture f;
        CodeEdit *editor = f.openA();
        QVERIFY(editor);
        fire("EditFindReferences");
        const LanguageServer::PendingRequest *request = f.pending(QStringLiteral("textDocument/references"));
        QVERIFY(request);
        const int id = request->id();
        delete registered<ReferencesWindow>("ReferencesWindow");
        QVERIFY(!f.pending(QStringLiteral("textDocument/references")));
        QVERIFY(!studioNavigation(&f.window)->referencesWindow());
        f.reply(id, f.references());
        // Find References without the window sends nothing.
        fire("EditFindReferences");
        QVERIFY(!f.pending(QStringLiteral("textDocument/references")));
    }
};

TESSARY_GUI_TEST_MAIN(TestNavigationWiring)
#include "tst_navigationwiring.moc"
