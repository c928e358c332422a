// Edit > Find Symbol against the real clangd-16 (the installation's tool
// directory's clangd, else the one on the path) in a fresh user directory
// where another project's clangd index lies in both per-user caches clangd
// could read ($HOME/.cache/clangd and $XDG_CACHE_HOME/clangd): with the
// background index off and on (as by default), the pop-up lists only the
// symbols of the window's files, the background index fills the
// solution's own cache below the user-data directory, and the shared
// caches stay as they were.

#include "editor/companions/findsymboldialog.h"
#include "editor/companions/symboltreeview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "languageserver/clangdserver.h"
#include "languageserver/server.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "tests/guitest.h"
#include "tests/mainwindow/clangdfixture.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/testrequire.h"
#include "widgets/actions/proxyaction.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// The other project: its symbols share words with the window's files.
const char *const foreignSource = "int foreign_scale_table[4];\n"
                                  "int foreign_counter_value(int factor) { return factor * 2; }\n";

// The window's files that a solution would compile.
const char *const sources[] = {"a.c", "b.c", "c.c"};

// One message of the protocol, framed.
QByteArray framed(const QJsonObject &message)
{
    // Content-Length counts bytes, so the size comes from the UTF-8 byte array and not from a
    // QString, where one character may take several bytes. An empty object is sent as
    // "Content-Length: 2", a blank line, then "{}".
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The files below `directory` with their sizes, for "left as it was".
QStringList filesBelow(const QString &directory)
{
    // Each entry is the path, a space and the size, so a file that is added, removed or resized
    // changes the list. A directory that does not exist gives an empty list.
    QStringList files;
    for (QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        files.append(it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()));
    }
    // QDirIterator promises no order; sorting makes two listings of the same files compare equal.
    files.sort();
    return files;
}

// Builds the other project's background index with clangd itself (the
// project's own compilation database, the index in the project's
// ".cache/clangd/index"), then copies it where clangd's per-user cache is.
bool placeForeignIndex(const QString &clangd, const QString &project, const QStringList &caches)
{
    // Makes the project directory itself, with any missing parents, so that the files below can be
    // created in it.
    QDir(project).mkpath(QStringLiteral("."));
    const QString source = project + QStringLiteral("/foreign.c");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(foreignSource) < 0)
        return false;
    // Closing writes out the buffered text before clangd reads the file; the same holds for the
    // database below.
    file.close();
    QFile database(project + QStringLiteral("/compile_commands.json"));
    if (!database.open(QIODevice::WriteOnly))
        return false;
    // The two-argument arg() fills both places in one pass, so a "%2" that happened to be in the
    // project's path would not be replaced in turn.
    database.write(QStringLiteral(R"([{"directory":"%1","file":"%2","arguments":["cc","-c","foreign.c"]}])")
                       .arg(project, source)
                       .toUtf8());
    database.close();
    QProcess server;
    server.setWorkingDirectory(project);
    server.start(clangd, {QStringLiteral("--background-index"), QStringLiteral("--log=error")});
    if (!server.waitForStarted(10000))
        return false;
    const QString uri = QStringLiteral("file://") + source;
    const QString root = QStringLiteral("file://") + project;
    // The protocol wants initialize first, then initialized, then documents. The replies are not
    // read: the files that appear in the index directory tell that clangd has worked. Opening
    // foreign.c makes clangd look for the compilation database beside it, which starts the
    // background indexing.
    server.write(framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                         {"params", QJsonObject{{"rootUri", root}, {"capabilities", QJsonObject()}}}}));
    server.write(framed({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", QJsonObject()}}));
    server.write(framed({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                         {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"languageId", "c"}, {"version", 1},
                                                                               {"text", QString::fromLatin1(foreignSource)}}}}}}));
    const QString index = project + QStringLiteral("/.cache/clangd/index");
    // A directory not there yet counts as empty, so this also waits for clangd to create it. The
    // event loop run while waiting is what passes the queued messages to the process.
    const bool built = QTest::qWaitFor([&index] { return !QDir(index).isEmpty(QDir::Files); }, 30000);
    // The server is stopped before the copying and before either return, so no clangd is still
    // writing to the index while its files are copied.
    server.kill();
    server.waitForFinished(5000);
    if (!built)
        return false;
    for (const QString &cache : caches) {
        QDir().mkpath(cache + QStringLiteral("/clangd/index"));
        // QFile::copy does not overwrite: a file of the same name already in a cache makes the
        // whole preparation fail, so the caches have to start without these files.
        for (const QString &name : QDir(index).entryList(QDir::Files))
            if (!QFile::copy(index + QLatin1Char('/') + name, cache + QStringLiteral("/clangd/index/") + name))
                return false;
    }
    return true;
}

using clangdfixture::diagnosed;

} // namespace

// initTestCase fills the members once; each row of the test then builds its own settings, window
// and folder, and only reads the shared caches' listing.
class TestFindSymbolScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The user's caches of this run: below the fresh home.
        QVERIFY(m_caches.isValid());
        // Set before any clangd is started, because a child process takes its environment from
        // this one at its start.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_caches.filePath(QStringLiteral("xdg"))));
        m_clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (m_clangd.isEmpty())
            return;
        // The places a clangd could take per-user data from: the home's .cache and the directory
        // just put into XDG_CACHE_HOME.
        m_sharedCaches = {QDir::homePath() + QStringLiteral("/.cache"), m_caches.filePath(QStringLiteral("xdg"))};
        // The other project lies beside "xdg", not in it, so its own index is not part of the
        // listings compared later.
        QVERIFY(placeForeignIndex(m_clangd, m_caches.filePath(QStringLiteral("foreign")), m_sharedCaches));
    }

    void listsOnlyTheSolutionsSymbols_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("background index off") << QStringList{QStringLiteral("--background-index=false")};
        QTest::newRow("background index on") << QStringList{QStringLiteral("--background-index")};
    }
    void listsOnlyTheSolutionsSymbols()
    {
        QFETCH(QStringList, options);
        if (m_clangd.isEmpty())
            return;
        QStringList cachesBefore;
        // Listed before the window exists, so whatever its clangd might write there shows as a
        // difference at the end.
        for (const QString &cache : std::as_const(m_sharedCaches))
            cachesBefore += filesBelow(cache);

        StudioSettings settings;
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
        MacroTable macros;
        // As the application starts: the installation's clangd, else clangd-16.
        StudioLanguageClient::defineClangdMacro(macros);
        const QString program = macros.expandMacros(QStringLiteral("$(CLANGD:$(StudioDir)/llvm/bin/clangd$(HostEXE))"));
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        settings.set(QStringLiteral("Text Editor/Show Diagnostics"), QStringLiteral("Yes"));
        settings.set(QStringLiteral("Windows/Find Symbol Dialog/Scope"), QStringLiteral("Workspace"));
        if (EnvironmentPropertyValue *setting = settings.settings->setting(
                QStringLiteral("Environment/Language Server/Additional clangd Options")))
            setting->setStringList(options + QStringList{QStringLiteral("--log=error")});
        // Declared before the window, so it is destroyed after it: the copied files outlive the
        // editors on them. The macro table, passed by pointer, outlives the window in the same
        // way.
        QTemporaryDir folder;
        const QDir fixture(QStringLiteral(TESSARY_TEST_DATA "/clangdnavigation"));
        for (const QString &name : fixture.entryList(QDir::Files))
            QVERIFY(QFile::copy(fixture.filePath(name), folder.filePath(name)));
        TestStudioWindow window(&macros);
        window.createGUI();
        if (StudioToolsMenu *tools = StudioToolsMenu::of(&window))
            tools->buildMainMenuBar();
        window.resize(1000, 700);
        window.show();

        QList<CodeEdit *> editors;
        // b.c is left closed on purpose of coverage: with the index on, its shard can come only
        // from the background indexing.
        for (const QString &name : {QStringLiteral("a.c"), QStringLiteral("c.c")}) {
            CodeEdit *editor = window.openTextFile(Path(folder.filePath(name)), 0);
            QVERIFY(editor && editor->server);
            editors.append(editor);
        }
        QVERIFY(QTest::qWaitFor([&editors] { return std::all_of(editors.begin(), editors.end(), diagnosed); }, 60000));
        // The compilation commands a solution's projects give clangd: with
        // them its background index, when on, indexes the three files.
        auto *clangd = qobject_cast<LanguageServer::ClangdServer *>(studioLanguageClient(&window)->clangdServer());
        QVERIFY(clangd);
        QStringList commands;
        for (const char *name : sources)
            commands.append(QStringLiteral(R"("%1":{"workingDirectory":"%2","compilationCommand":["cc","-c","%1"]})")
                                .arg(folder.filePath(QLatin1String(name)), folder.path()));
        clangd->updateCompilationDatabase(QLatin1Char('{') + commands.join(u',') + QLatin1Char('}'));
        // contains() compares whole entries, so "--background-index=false" does not match and that
        // row skips the wait.
        if (options.contains(QStringLiteral("--background-index"))) {
            const QString own = StudioLanguageClient::clangdCacheDirectory(window.solutionFileName());
            const auto indexed = [&own] {
                const QStringList shards = filesBelow(own);
                return std::all_of(std::begin(sources), std::end(sources), [&shards](const char *name) {
                    // clangd names a shard after its source file, then a dot and a hash. The slash
                    // before and the dot after the name keep "a.c" from matching "data.c" or
                    // "a.cpp".
                    return !shards.filter(QStringLiteral("/%1.").arg(QLatin1String(name))).isEmpty();
                });
            };
            QVERIFY2(QTest::qWaitFor(indexed, 60000), qPrintable(own));
        }
        // The command acts on the target editor, here c.c's; the update after it refreshes the
        // enabled state that is checked next.
        ProxyAction::setTarget(editors.last());
        window.StudioWindow::updateGUI();

        QAction *command = commandTable ? commandTable->findCommand(QStringLiteral("EditFindSymbol")) : nullptr;
        QVERIFY(command && command->isEnabled());
        command->trigger();
        auto *popup = window.findChild<FindSymbolDialog *>();
        QVERIFY(popup && popup->symbolTree());
        SymbolTreeView *view = popup->symbolTree();
        // "scale" also occurs in foreign_scale_table, so a symbol from the other project's index
        // would match this query and be listed.
        view->setQuery(QStringLiteral("scale"));
        // The answer comes from clangd asynchronously, hence the wait for a first row.
        QTRY_VERIFY_WITH_TIMEOUT(view->rowCount() > 0, 30000);
        QStringList names;
        // The view can hold rows that are not symbols; only symbol rows give a name.
        for (int row = 0; row < view->rowCount(); ++row)
            if (view->isSymbolRow(row))
                names.append(view->symbolName(row));
        // Finding the window's own symbol first shows that the search worked, so the absence of
        // foreign names below means something.
        QVERIFY2(names.contains(QStringLiteral("scale")), qPrintable(names.join(u',')));
        QVERIFY2(names.filter(QStringLiteral("foreign")).isEmpty(), qPrintable(names.join(u',')));

        QStringList cachesAfter;
        for (const QString &cache : std::as_const(m_sharedCaches))
            cachesAfter += filesBelow(cache);
        QCOMPARE(cachesAfter, cachesBefore);
        // The editor dies with the window at the end of this function, so it must not stay the
        // target.
        ProxyAction::setTarget(nullptr);
    }

private:
    // Holds "xdg" and "foreign", and is removed with the test object.
    QTemporaryDir m_caches;
    // Empty when the program was not found; the test function then returns at once.
    QString m_clangd;
    QStringList m_sharedCaches;
};

TESSARY_GUI_TEST_MAIN(TestFindSymbolScope)
#include "tst_findsymbolscope.moc"
