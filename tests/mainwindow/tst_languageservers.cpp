// The main window's language servers with the scripted fake server in
// clangd's place: the program, arguments and initialize parameters, the
// fallback flags, which kinds get a server, the legend and the editors'
// re-synchronisation after a start and a restart, and the answers to the
// window's own requests (declaration, rename, header switch, errors) and
// whole workspace edits.

#include "console/outputwindow.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "help/historywindow.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studioeditorhost.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "languageserver/clangdserver.h"
#include "languageserver/protocolnames.h"
#include "languageserver/studiolanguageserver.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/diagnosticlog.h"
#include "support/json.h"
#include "support/productidentity.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/languageserver/lsptest.h"
#include "tests/mainwindow/solutiontest.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/textlog/textlogwidget.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>

namespace {

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A JSON text in one canonical form (python3's json module, keys sorted),
// so that two texts of the same value compare equal.
QString canonicalJson(const QString &text)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import json,sys; print(json.dumps(json.load(sys.stdin), "
                                                       "sort_keys=True, indent=1))")});
    if (!python.waitForStarted())
        return QStringLiteral("python3 did not start");
    python.write(text.toUtf8());
    python.closeWriteChannel();
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
}

QString framedReply(const QString &json)
{
    return QString::fromUtf8(lsptest::framed(json.toUtf8()));
}

// The window with its macro table, on settings of its own, with a project
// system but no project, and the fake server as clangd.
struct ServerWindow
{
    explicit ServerWindow(const QString &transcript = QStringLiteral("languageservers.json"))
        : run(QString(), QStringLiteral(TESSARY_TEST_DATA "/") + transcript)
    {
        macros.setSystemMacro(QStringLiteral("CLANGD"), QStringLiteral("python3"));
        if (EnvironmentPropertyValue *options = settings.settings->setting(
                QStringLiteral("Environment/Language Server/Additional clangd Options")))
            options->setStringList(run.arguments());
        window.useProjectSystem(&system);
        window.show();
    }
    ~ServerWindow() { resetLog(); }

    StudioLanguageClient &client() { return *studioLanguageClient(&window); }
    StudioStatusBar &status() { return *window.studioStatusBar(); }
    Path write(const QString &name, const QString &text) { return writeTestFile(files, name, text.toUtf8()); }
    // The server once it has answered its initialisation; null when it did
    // not.
    LanguageServer::Server *initializedServer()
    {
        LanguageServer::Server *server = client().runningServers().value(1);
        if (!server || !QTest::qWaitFor([server] { return server->userData() != nullptr; }, 10000))
            return nullptr;
        return server;
    }
    // Hands the server a reply as if clangd had written it.
    void reply(int id, const QString &result)
    {
        client().runningServers().value(1)->receiveOutput(
            framedReply(QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"result":%2})").arg(id).arg(result)).toUtf8());
    }
    // Opens the first editor, which starts the server, and waits for it.
    CodeEdit *openFirst(const Path &path)
    {
        CodeEdit *editor = window.openTextFile(path, 0);
        if (editor)
            inspect(editor).fields().options.onTypeFormatting = true;
        return initializedServer() ? editor : nullptr;
    }

    StudioSettings settings;
    MacroTable macros;
    SolutionTestProjectSystem system{&macros};
    lsptest::FakeServerRun run;
    TestStudioWindow window{&macros};
    QTemporaryDir files;
};

QString cSource()
{
    return QStringLiteral("int alpha(void);\nint beta = 1;\nint gamma = 2;\nint delta = 3;\n");
}

// The text edit of a range on one line.
QString edit(int line, int from, int to, const QString &text)
{
    return QStringLiteral(R"({"range":{"start":{"line":%1,"character":%2},"end":{"line":%1,"character":%3}},"newText":"%4"})")
        .arg(line)
        .arg(from)
        .arg(to)
        .arg(text);
}

// The window with the mirror server as clangd: it keeps the document as
// the editor sends it, lists the methods it reads and answers a rename in
// the given form ("changes" or "documentChanges").
struct MirrorWindow
{
    explicit MirrorWindow(const QString &renameStyle)
    {
        mirror = files.filePath(QStringLiteral("mirror.txt"));
        macros.setSystemMacro(QStringLiteral("CLANGD"), QStringLiteral("python3"));
        if (EnvironmentPropertyValue *options = settings.settings->setting(
                QStringLiteral("Environment/Language Server/Additional clangd Options")))
            options->setStringList({QStringLiteral(TESSARY_SOURCE_DIR "/tests/editor/data/mirror_server.py"), mirror,
                                    QStringLiteral("--rename"), renameStyle});
        window.useProjectSystem(&system);
        window.show();
    }

    QStringList methods() const
    {
        return fileText(mirror + QStringLiteral(".methods")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    StudioSettings settings;
    MacroTable macros;
    SolutionTestProjectSystem system{&macros};
    TestStudioWindow window{&macros};
    QTemporaryDir files;
    QString mirror;
};

} // namespace

class TestLanguageServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The initialize parameters are the same JSON value as the fixture
    // written from the protocol capabilities the client announces, with
    // the process id of the test and the product's name and version.
    void initializeParametersMatchTheFixture()
    {
        ServerWindow f;
        QVERIFY(f.openFirst(f.write(QStringLiteral("main.c"), cSource())));
        const QString sent = fileText(f.run.logPath).section(QLatin1Char('\n'), 0, 0);
        JSON::Value message(sent);
        QCOMPARE(message.stringAt(QStringLiteral("method")), QStringLiteral("initialize"));
        const JSON::Value *params = message.member(QStringLiteral("params"));
        QVERIFY(params);

        QString expected = fileText(QStringLiteral(TESSARY_TEST_DATA "/clangd-initialize.json"));
        // The one deliberate difference: no resource operations are
        // advertised, since workspace edits never create, rename or delete
        // files (such entries are skipped).
        expected.replace(QRegularExpression(QStringLiteral("\"resourceOperations\": \\[\\s*\"create\",\\s*\"rename\",\\s*"
                                                           "\"delete\"\\s*\\]")),
                         QStringLiteral("\"resourceOperations\": []"));
        QVERIFY(expected.contains(QStringLiteral("\"resourceOperations\": []")));
        expected.replace(QStringLiteral("\"NAME\""), QLatin1Char('"') + QLatin1String(ideFamilyName()) + QLatin1Char('"'));
        expected.replace(QStringLiteral("\"VERSION\""),
                         QLatin1Char('"') + QLatin1String(productPatchVersionText()) + QLatin1Char('"'));
        expected.replace(QStringLiteral("\"processId\": 0"),
                         QStringLiteral("\"processId\": ") + QString::number(QCoreApplication::applicationPid()));
        QCOMPARE(canonicalJson(params->toText(true)), canonicalJson(expected));
        // The server writes its report once it has read the last message.
        QTRY_COMPARE_WITH_TIMEOUT(f.run.report(), QStringLiteral("ok"), 10000);
    }

    // The fallback flags as an initialization option: include paths made
    // absolute against the project's folder, everything else as it is,
    // JSON-escaped.
    void fallbackFlags()
    {
        const QString option = StudioLanguageClient::fallbackFlagsOption(
            {"-Iinc", "-DX", "-I/usr/include/board", "-isystemsys", "-isystem/opt/sys", "-DNAME=\"a b\""},
            QStringLiteral("/p"));
        QCOMPARE(option, QStringLiteral("\"fallbackFlags\": [\"-I/p/inc\",\"-DX\",\"-I/usr/include/board\","
                                        "\"-isystem/p/sys\",\"-isystem/opt/sys\",\"-DNAME=\\\"a b\\\"\"]"));
        // The option goes into the parameters as one JSON value.
        JSON::Value params(StudioLanguageClient::initializeParams(QStringLiteral("IDE"), QStringLiteral("1.2.3"),
                                                                  option, 77));
        QCOMPARE(params.stringAt(QStringLiteral("initializationOptions.fallbackFlags[0]")), QStringLiteral("-I/p/inc"));
        QCOMPARE(params.stringAt(QStringLiteral("initializationOptions.fallbackFlags[5]")),
                 QStringLiteral("-DNAME=\"a b\""));
        QCOMPARE(params.numberAt(QStringLiteral("processId")), 77.0);
        QCOMPARE(StudioLanguageClient::fallbackFlagsOption({}, QStringLiteral("/p")),
                 QStringLiteral("\"fallbackFlags\": []"));
    }

    // The setting's list, then the style argument. By default the list
    // turns clangd's background index on; the user's own list replaces it.
    void arguments_data()
    {
        QTest::addColumn<bool>("clangFormatFile");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("setOptions");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("the project's .clang-format")
            << true << "--style=file" << true << QStringList{"--log=error", "-j=2"};
        QTest::newRow("the IDE's style file") << false << "--style=file:" << true << QStringList{"--log=error", "-j=2"};
        QTest::newRow("default settings") << true << "--style=file" << false << QStringList{"--background-index"};
        QTest::newRow("index turned off by the user")
            << false << "--style=file:" << true << QStringList{"--background-index=false"};
    }

    void arguments()
    {
        QFETCH(bool, clangFormatFile);
        QFETCH(QString, style);
        QFETCH(bool, setOptions);
        QFETCH(QStringList, options);
        StudioSettings settings;
        settings.set(QStringLiteral("Text Editor/Use .clang-format File"), clangFormatFile ? "Yes" : "No");
        if (setOptions)
            settings.settings->setting(QStringLiteral("Environment/Language Server/Additional clangd Options"))
                ->setStringList(options);
        TestStudioWindow window;
        if (!clangFormatFile)
            style += StudioSettingReactions::clangFormatFilePath();
        QCOMPARE(studioLanguageClient(&window)->languageServerArguments(1), options + QStringList{style});
        QVERIFY(!clangFormatFile || !style.contains(QLatin1String("studio-clang-format.yaml")));
        QVERIFY(studioLanguageClient(&window)->languageServerArguments(2).isEmpty());
    }

    // clangd is given a cache directory of the solution's own below the
    // user-data directory, where its index cannot mix with another
    // project's, and looks for compilation databases only there (none is
    // there: the window gives the commands), unless the user's options
    // name a folder.
    void clangdCacheIsTheSolutions()
    {
        ServerWindow f;
        const QString solution = f.files.filePath(QStringLiteral("app.kwp"));
        f.window.setSolutionFileName(solution);
        QVERIFY(f.openFirst(f.write(QStringLiteral("main.c"), cSource())));
        LanguageServer::Server *server = f.client().clangdServer();
        QVERIFY(server);
        const QString cache = server->serverProcess()->processEnvironment().value(QStringLiteral("XDG_CACHE_HOME"));
        QCOMPARE(cache, StudioLanguageClient::clangdCacheDirectory(solution));
        const QStringList arguments = f.client().serverArguments(1);
        QCOMPARE(arguments.filter(QStringLiteral("--compile-commands-dir")),
                 QStringList{QStringLiteral("--compile-commands-dir=") + cache});
        QCOMPARE(server->serverProcess()->arguments(), arguments);
        EnvironmentPropertyValue *options =
            f.settings.settings->setting(QStringLiteral("Environment/Language Server/Additional clangd Options"));
        options->setStringList(options->listValue() + QStringList{QStringLiteral("--compile-commands-dir=/db")});
        QCOMPARE(f.client().serverArguments(1).filter(QStringLiteral("--compile-commands-dir")),
                 QStringList{QStringLiteral("--compile-commands-dir=/db")});
        options->setStringList(options->listValue().mid(0, options->listValue().size() - 1));
        QVERIFY2(cache.startsWith(userDataDirectory() + QLatin1Char('/')), qPrintable(cache));
        QVERIFY(QFileInfo(cache).isDir());
        QVERIFY(cache != QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
        const QString other = f.files.filePath(QStringLiteral("other.kwp"));
        QVERIFY(StudioLanguageClient::clangdCacheDirectory(other) != cache);
        QCOMPARE(StudioLanguageClient::clangdCacheDirectory(f.files.path() + QStringLiteral("/./app.kwp")), cache);

        // Restarted (as a changed clangd setting does) with another
        // solution loaded, clangd gets that solution's directory.
        f.window.setSolutionFileName(other);
        StudioSettingReactions *reactions = StudioSettingReactions::of(&f.window);
        QVERIFY(reactions);
        reactions->restartLanguageServer(1, true);
        QCOMPARE(server->serverProcess()->processEnvironment().value(QStringLiteral("XDG_CACHE_HOME")),
                 StudioLanguageClient::clangdCacheDirectory(other));
    }

    // A style argument goes only to a program whose help names the option:
    // clangd-16 has none and would end at once.
    void styleArgumentOnlyWhereKnown()
    {
        QTemporaryDir folder;
        const QString knowing = folder.filePath(QStringLiteral("knowing"));
        QFile script(knowing);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho '  --style=<string> - the formatting style'\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QStringList arguments{"--log=error", "--style=file"};
        QCOMPARE(StudioLanguageClient::argumentsKnownTo(knowing, arguments), arguments);
        const QString log = folder.filePath(QStringLiteral("log.txt"));
        resetLog();
        setLogFile(QFile::encodeName(log).constData());
        const int mask = logMask;
        logMask |= LogWarnings;
        QCOMPARE(StudioLanguageClient::argumentsKnownTo(QStringLiteral("/bin/echo"), arguments),
                 QStringList{"--log=error"});
        logMask = mask;
        logFlush();
        // Said once, when the program was asked.
        QCOMPARE(fileText(log).count(QLatin1String("/bin/echo does not take --style")), 1);
        resetLog();
    }

    // The answer of a program's help is kept across starts; a program
    // replaced (its size or change time differs) is asked again.
    void styleAnswerKeptUntilTheProgramChanges()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("server"));
        const QString asked = folder.filePath(QStringLiteral("asked"));
        const auto writeProgram = [&](const char *help, const QDateTime &modified) {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write("#!/bin/sh\necho x >> '" + QFile::encodeName(asked) + "'\necho '" + help + "'\n");
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            QVERIFY(script.flush());
            QVERIFY(script.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        const auto timesAsked = [&] { return fileText(asked).count(QLatin1Char('x')); };
        const QDateTime first = QDateTime::currentDateTime().addSecs(-60);
        const QStringList arguments{"--log=error", "--style=file"};
        writeProgram("  --style=<string>", first);
        QCOMPARE(StudioLanguageClient::argumentsKnownTo(program, arguments), arguments);
        QCOMPARE(StudioLanguageClient::argumentsKnownTo(program, arguments), arguments);
        QCOMPARE(timesAsked(), 1);
        // The same size and time: the kept answer, the program not run.
        writeProgram("  --other=<string>", first);
        QCOMPARE(StudioLanguageClient::argumentsKnownTo(program, arguments), arguments);
        QCOMPARE(timesAsked(), 1);
        writeProgram("  --other=<string>", first.addSecs(1));
        QCOMPARE(StudioLanguageClient::argumentsKnownTo(program, arguments), QStringList{"--log=error"});
        QCOMPARE(timesAsked(), 2);
    }

    // Only kind 1 gets a server (file kinds 1 to 3 share it); none while
    // the servers are switched off.
    void whichKindsGetAServer()
    {
        ServerWindow f;
        StudioLanguageClient &client = f.client();
        QVERIFY(!client.languageServer(0));
        QVERIFY(!client.languageServer(2));
        QVERIFY(!client.languageServerForKind(4));
        QVERIFY(!client.languageServerForKind(0));
        client.setLanguageServersEnabled(false);
        QVERIFY(!client.languageServerForKind(1));
        QVERIFY(client.runningServers().isEmpty());
        client.setLanguageServersEnabled(true);
        QCOMPARE(client.languageKind(Path(QStringLiteral("/p/main.c"))), 1);
        QCOMPARE(client.languageKind(Path(QStringLiteral("/p/notes.txt"))), 0);
        CodeEdit *editor = f.openFirst(f.write(QStringLiteral("main.c"), cSource()));
        QVERIFY(editor);
        LanguageServer::Server *server = client.languageServerForKind(3);
        QVERIFY(qobject_cast<LanguageServer::ClangdServer *>(server));
        QCOMPARE(client.languageServerForKind(2), server);
        QCOMPARE(client.clangdServer(), server);
        QCOMPARE(editor->server, server);
    }

    // clangd's console lines go to the Output window's view "Language
    // Server Console", made (with its links highlighted) and raised at the
    // first line, one log line per console line.
    void consoleLinesGoToTheOutputWindow()
    {
        ServerWindow f;
        QVERIFY(f.openFirst(f.write(QStringLiteral("main.c"), cSource())));
        auto *output = qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")));
        QVERIFY(output);
        const QString view = QStringLiteral("Language Server Console");
        LanguageServer::Server *server = f.client().clangdServer();
        QVERIFY(server);
        server->setLogLevel(1);
        QVERIFY(!output->view(view));
        server->log(1, QStringLiteral("I[10:00:00.000] clangd started"));
        server->log(1, QStringLiteral("E[10:00:00.001] see file:///p/main.c"));
        TextLogWidget *console = f.client().consoleView(view);
        QVERIFY(console);
        QCOMPARE(output->view(view), static_cast<QWidget *>(console));
        QVERIFY(output->isCurrentView(view));
        QVERIFY(console->highlightLinks());
        QCOMPARE(console->lineText(0), QStringLiteral("I[10:00:00.000] clangd started"));
        QCOMPARE(console->lineText(1), QStringLiteral("E[10:00:00.001] see file:///p/main.c"));
    }

    // A clangd that does not start, or that ends at once every time (its
    // ten restarts used up), says that it stays down: in the status bar and
    // in its console view of the Output window.
    void serverThatStaysDownSaysSo_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not started") << "/nonexistent/clangd" << "/nonexistent/clangd did not start";
        QTest::newRow("ends every time")
            << "false" << "false ended 11 times and is not started again: the last time it exited with status 1";
    }
    void serverThatStaysDownSaysSo()
    {
        QFETCH(QString, program);
        QFETCH(QString, reason);
        ServerWindow f;
        f.macros.setSystemMacro(QStringLiteral("CLANGD"), program);
        QVERIFY(f.window.openTextFile(f.write(QStringLiteral("main.c"), cSource()), 0));
        LanguageServer::Server *server = f.client().clangdServer();
        QVERIFY(server);
        QTRY_VERIFY_WITH_TIMEOUT(f.status().messageText().contains(QLatin1String("stays down")), 30000);
        QCOMPARE(f.status().messageKind(), int(StudioStatusBar::Error));
        QVERIFY2(f.status().messageText().startsWith(QStringLiteral("The language server stays down: ") + reason),
                 qPrintable(f.status().messageText()));
        TextLogWidget *console = f.client().consoleView(QStringLiteral("Language Server Console"));
        QVERIFY(console);
        QStringList lines;
        for (int i = 0; i < console->lineCount(); ++i)
            lines << console->lineText(i);
        QCOMPARE(lines.filter(QStringLiteral("stays down")), QStringList{f.status().messageText()});
        QVERIFY(!server->isRunning());

        // Restarting (Tools > Restart Language Server, a new solution) gives
        // it its chance again.
        f.client().restartLanguageServers();
        const auto downs = [console] {
            int count = 0;
            for (int i = 0; i < console->lineCount(); ++i)
                count += console->lineText(i).contains(QLatin1String("stays down")) ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(downs(), 2, 60000);
        QVERIFY(server->isDown());
        // The console tells the new start before the new stay down.
        QStringList after;
        for (int i = 0; i < console->lineCount(); ++i)
            after << console->lineText(i);
        const qsizetype again = after.indexOf(QStringLiteral("The language server is started again: ") + program);
        QVERIFY2(again >= 0, qPrintable(after.join(QLatin1Char('\n'))));
        QVERIFY(again < after.lastIndexOf(QRegularExpression(QStringLiteral(".*stays down.*"))));
    }

    // Once the server has answered its initialisation it carries the
    // legend map, and its editors take the indent mode its on-type
    // formatting allows.
    void initializedAttachesTheLegend()
    {
        ServerWindow f;
        CodeEdit *editor = f.openFirst(f.write(QStringLiteral("main.c"), cSource()));
        QVERIFY(editor);
        auto *legend = dynamic_cast<StudioLanguageServer::UserData *>(f.client().clangdServer()->userData());
        QVERIFY(legend);
        QCOMPARE(legend->macroType, 2);
        QCOMPARE(legend->commentType, 3);
        QCOMPARE(inspect(editor).fields().options.indentMode, 3);
    }

    // After a restart the compilation commands go again, and every editor
    // of the server opens its document again.
    void restartResynchronises()
    {
        ServerWindow f;
        CodeEdit *editor = f.openFirst(f.write(QStringLiteral("main.c"), cSource()));
        QVERIFY(editor);
        LanguageServer::Server *server = f.client().clangdServer();
        const int openedBefore = editor->version;
        server->restart();
        QVERIFY(QTest::qWaitFor([&f] { return fileText(f.run.logPath).count(QLatin1String("\"initialize\"")) == 2; },
                                10000));
        QVERIFY(QTest::qWaitFor([&f] { return fileText(f.run.logPath).count(QLatin1String("didOpen")) == 2; }, 10000));
        const QStringList lines = fileText(f.run.logPath).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList methods;
        for (const QString &line : lines)
            methods.append(JSON::Value(line).stringAt(QStringLiteral("method")));
        // Each answered initialize is followed by "initialized" at some
        // point: the first one is in by now, the second perhaps not yet.
        QCOMPARE(methods.indexOf(QStringLiteral("initialized")), 3);
        methods.removeAll(QStringLiteral("initialized"));
        QCOMPARE(methods, (QStringList{"initialize", "workspace/didChangeConfiguration", "textDocument/didOpen",
                                       "initialize", "workspace/didChangeConfiguration", "textDocument/didOpen"}));
        QVERIFY(editor->version > openedBefore);
        QCOMPARE(JSON::Value(lines.last()).stringAt(QStringLiteral("params.textDocument.uri")),
                 LanguageServer::pathToUri(editor->path()));
    }

    // What clangd writes that cannot be read (here a header without a
    // length) is told in the status bar and the server's console view, and
    // the server comes back: started again, the editor's document opened
    // in it again.
    void unreadableOutputIsToldAndTheServerComesBack()
    {
        // The transcript of every run takes the document at any version.
        ServerWindow f(QStringLiteral("languageservers-restarted.json"));
        CodeEdit *editor = f.openFirst(f.write(QStringLiteral("main.c"), cSource()));
        QVERIFY(editor);
        LanguageServer::Server *server = f.client().clangdServer();
        const qint64 first = server->serverProcess()->processId();
        server->receiveOutput("X-Other: 1\r\n\r\n");
        const QString told = QStringLiteral("The language server was ended: python3: its output could not be read: "
                                            "a header without a Content-Length");
        QCOMPARE(f.status().messageText(), told);
        QCOMPARE(f.status().messageKind(), int(StudioStatusBar::Error));
        TextLogWidget *console = f.client().consoleView(QStringLiteral("Language Server Console"));
        QVERIFY(console);
        QStringList lines;
        for (int i = 0; i < console->lineCount(); ++i)
            lines << console->lineText(i);
        QVERIFY2(lines.contains(told), qPrintable(lines.join(u'\n')));
        QTRY_VERIFY_WITH_TIMEOUT(fileText(f.run.logPath).count(QLatin1String("didOpen")) == 2, 30000);
        QVERIFY(server->isRunning());
        QVERIFY(server->serverProcess()->processId() != first);
        QCOMPARE(server->restarts(), 1);
    }

    // A declaration answered as a location or as a location link opens its
    // place (after a waypoint); an empty answer does nothing.
    void declarationAnswers_data()
    {
        QTest::addColumn<QString>("answer"); // %1: the header's URI
        QTest::addColumn<bool>("navigates");
        QTest::newRow("location") << R"({"uri":"%1","range":{"start":{"line":2,"character":4},"end":{"line":2,"character":9}}})"
                                  << true;
        QTest::newRow("location array") << R"([{"uri":"%1","range":{"start":{"line":2,"character":4},"end":{"line":2,"character":9}}}])"
                                        << true;
        QTest::newRow("location link") << R"([{"targetUri":"%1","targetRange":{"start":{"line":2,"character":4},"end":{"line":2,"character":9}},"targetSelectionRange":{"start":{"line":2,"character":4},"end":{"line":2,"character":9}}}])"
                                       << true;
        QTest::newRow("empty array") << "[]" << false;
    }

    void declarationAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, navigates);
        ServerWindow f;
        const Path source = f.write(QStringLiteral("main.c"), cSource());
        const Path header = f.write(QStringLiteral("main.h"), cSource());
        CodeEdit *editor = f.openFirst(source);
        QVERIFY(editor);
        editor->setFocus();
        f.client().goToDeclaration(CodeEditBufferPosition(0, 5), source);
        const int id = f.window.pendingDeclarationRequest();
        QVERIFY(id > 0);
        f.reply(id, QString(answer).replace(QStringLiteral("%1"), LanguageServer::pathToUri(header)));
        CodeEdit *shown = dynamic_cast<CodeEdit *>(f.window.findEditor(header));
        QCOMPARE(shown != nullptr, navigates);
        if (navigates) {
            QCOMPARE(inspect(shown).caret().position().line, 2);
            QCOMPARE(inspect(shown).caret().position().column, 4);
            // The place left is a waypoint one step back; the declaration's
            // editor, focused, is the current place.
            HistoryWindow *waypoints = studioBrowsing(&f.window)->waypointWindow();
            QCOMPARE(waypoints->currentWaypoint().url(), header.toString());
            QCOMPARE(waypoints->previousWaypoint().url(), source.toString());
            QVERIFY(waypoints->previousWaypoint().pinned());
        }
        QVERIFY(QTest::qWaitFor([&f] { return fileText(f.run.logPath).contains(QLatin1String("textDocument/declaration")); },
                                10000));
    }

    // The rename's edits: each file one undo step, the count of all edits
    // in the status bar.
    void renameAcrossThreeFiles()
    {
        ServerWindow f;
        const QString text = QStringLiteral("int beta;\nint use(void) { return beta + beta; }\n");
        const Path first = f.write(QStringLiteral("a.c"), text);
        const Path second = f.write(QStringLiteral("b.c"), text);
        const Path third = f.write(QStringLiteral("c.c"), text);
        CodeEdit *editor = f.openFirst(first);
        QVERIFY(editor);
        f.client().renameSymbol(CodeEditBufferPosition(0, 4), first, QStringLiteral("omega"));
        const int id = f.window.pendingRenameRequest();
        QVERIFY(id > 0);
        const QString changes = QStringLiteral(R"({"changes":{"%1":[%4,%5],"%2":[%4],"%3":[%4,%6,%7,%5]}})")
                                    .arg(LanguageServer::pathToUri(first), LanguageServer::pathToUri(second),
                                         LanguageServer::pathToUri(third), edit(0, 4, 8, "omega"),
                                         edit(1, 23, 27, "omega"), edit(1, 30, 34, "omega"),
                                         edit(1, 0, 3, "long"));
        f.reply(id, changes);
        QCOMPARE(f.status().currentMessage(), QStringLiteral("7 symbols renamed"));
        const QStringList expected{
            QStringLiteral("int omega;\nint use(void) { return omega + beta; }\n"),
            QStringLiteral("int omega;\nint use(void) { return beta + beta; }\n"),
            QStringLiteral("int omega;\nlong use(void) { return omega + omega; }\n")};
        const QList<Path> paths{first, second, third};
        for (int n = 0; n < 3; ++n) {
            auto *renamed = dynamic_cast<CodeEdit *>(f.window.findEditor(paths.at(n)));
            QVERIFY(renamed);
            QCOMPARE(renamed->text(CodeEditBufferPosition(0, 0), renamed->endOfDocument()), expected.at(n));
            renamed->undo();
            QCOMPARE(renamed->text(CodeEditBufferPosition(0, 0), renamed->endOfDocument()), text);
        }
    }

    // A server answers a rename with "documentChanges" (which the client
    // advertises) or with "changes": either renames. The handshake ends
    // with one "initialized" notification after the initialize answer, and
    // the server's copy of the document follows the renamed text.
    void renameAnswersEitherWay_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("documentChanges") << "documentChanges";
        QTest::newRow("changes") << "changes";
    }

    void renameAnswersEitherWay()
    {
        QFETCH(QString, style);
        MirrorWindow f(style);
        const QString text = QStringLiteral("int beta;\nint use(void) { return beta + beta; }\n");
        const Path file = writeTestFile(f.files, QStringLiteral("a.c"), text.toUtf8());
        CodeEdit *editor = f.window.openTextFile(file, 0);
        QVERIFY(editor);
        StudioLanguageClient &client = *studioLanguageClient(&f.window);
        LanguageServer::Server *server = client.runningServers().value(1);
        QVERIFY(server);
        QVERIFY(QTest::qWaitFor([server] { return server->userData() != nullptr; }, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(fileText(f.mirror), text, 10000);
        client.renameSymbol(CodeEditBufferPosition(1, 25), file, QStringLiteral("omega"));
        QTRY_COMPARE_WITH_TIMEOUT(f.window.studioStatusBar()->currentMessage(), QStringLiteral("3 symbols renamed"),
                                  10000);
        const QString renamed = QStringLiteral("int omega;\nint use(void) { return omega + omega; }\n");
        QCOMPARE(editor->text(CodeEditBufferPosition(0, 0), editor->endOfDocument()), renamed);
        QTRY_COMPARE_WITH_TIMEOUT(fileText(f.mirror), renamed, 10000);
        const QStringList methods = f.methods();
        QCOMPARE(methods.count(QStringLiteral("initialized")), 1);
        QCOMPARE(methods.first(), QStringLiteral("initialize"));
        QVERIFY(methods.indexOf(QStringLiteral("initialized")) < methods.indexOf(QStringLiteral("textDocument/rename")));
    }

    // A C file of 20 MB opened beside a small one is not handed to the
    // server: no message carries its text (nor the three characters typed
    // into it), the status bar says why, and the editor colours it as any
    // C file. A small file that a paste makes too long is closed on the
    // server instead of sent the paste, and says so too.
    void textTooLongForTheServerStaysHere_data()
    {
        QTest::addColumn<bool>("grown");
        QTest::newRow("opened") << false;
        QTest::newRow("grown by a paste") << true;
    }
    void textTooLongForTheServerStaysHere()
    {
        QFETCH(bool, grown);
        MirrorWindow f(QStringLiteral("changes"));
        const QString small = QStringLiteral("int beta;\n");
        CodeEdit *first = f.window.openTextFile(writeTestFile(f.files, QStringLiteral("a.c"), small.toUtf8()), 0);
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(fileText(f.mirror), small, 10000);
        QString large;
        large.reserve(20 * 1024 * 1024 + 64);
        for (int line = 0; large.size() < 20 * 1024 * 1024; ++line)
            large += QStringLiteral("static const int table_%1 = %1; /* generated */\n").arg(line);
        QSignalSpy notes(f.window.studioStatusBar(), &QStatusBar::messageChanged);
        CodeEdit *editor = nullptr;
        if (grown) {
            editor = first;
            editor->setCaretPosition(CodeEditBufferPosition(1, 0));
            editor->insertText(large);
        } else {
            editor = f.window.openTextFile(writeTestFile(f.files, QStringLiteral("big.c"), large.toUtf8()), 0);
            QVERIFY(editor);
            editor->setCaretPosition(CodeEditBufferPosition(0, 0));
            editor->insertText(QStringLiteral("abc"));
        }
        const QString name = editor->path().fileName();
        const auto told = [&notes, &name] {
            for (const QList<QVariant> &note : notes)
                if (note.first().toString().startsWith(name + QStringLiteral(" is longer than 8 MB: language features")))
                    return true;
            return false;
        };
        QTRY_VERIFY(told());
        QVERIFY(!editor->server);
        // The server hears of the small file alone: the edit of the
        // second file would have followed, and the mirror holds what the
        // last message of a document left.
        first->setCaretPosition(CodeEditBufferPosition(0, 0));
        if (!grown) {
            first->insertText(QStringLiteral("x"));
            QTRY_COMPARE_WITH_TIMEOUT(fileText(f.mirror), QStringLiteral("x") + small, 10000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(f.methods().contains(QStringLiteral("textDocument/didClose")), 10000);
            QCOMPARE(fileText(f.mirror), small);
        }
        const QStringList methods = f.methods();
        QCOMPARE(methods.count(QStringLiteral("textDocument/didOpen")), 1);
        QCOMPARE(methods.count(QStringLiteral("textDocument/didChange")), grown ? 0 : 1);
        QVERIFY(QFileInfo(f.mirror).size() < 1024);
        // Coloured as any C file, and said once only.
        QVERIFY(inspect(editor).parser());
        notes.clear();
        editor->insertText(QStringLiteral("d"));
        QCoreApplication::processEvents();
        QVERIFY(!told());
        QVERIFY(editor->isModified());
    }

    void headerSwitchOpensTheAnswer()
    {
        ServerWindow f;
        const Path source = f.write(QStringLiteral("a.c"), cSource());
        const Path header = f.write(QStringLiteral("a.h"), cSource());
        QVERIFY(f.openFirst(source));
        f.client().switchSourceHeader(source);
        const int id = f.window.pendingSwitchSourceHeaderRequest();
        QVERIFY(id > 0);
        QVERIFY(QTest::qWaitFor([&f] { return fileText(f.run.logPath).contains(QLatin1String("switchSourceHeader")); },
                                10000));
        QVERIFY(fileText(f.run.logPath).contains(LanguageServer::pathToUri(source)));
        f.reply(id, QLatin1Char('"') + LanguageServer::pathToUri(header) + QLatin1Char('"'));
        QVERIFY(f.window.findEditor(header));
    }

    // An error answer is logged with its code and shown as an error.
    void errorAnswerIsLoggedAndShown()
    {
        ServerWindow f;
        QVERIFY(f.openFirst(f.write(QStringLiteral("a.c"), cSource())));
        const QString log = f.files.filePath(QStringLiteral("log.txt"));
        resetLog();
        setLogFile(QFile::encodeName(log).constData());
        f.client().goToDefinition(CodeEditBufferPosition(0, 5), Path(f.files.filePath(QStringLiteral("a.c"))));
        const int id = f.window.pendingDeclarationRequest();
        f.client().runningServers().value(1)->receiveOutput(framedReply(
            QStringLiteral(R"({"jsonrpc":"2.0","id":%1,"error":{"code":-32602,"message":"no symbol here"}})").arg(id))
                                                               .toUtf8());
        logFlush();
        QVERIFY(fileText(log).contains(QLatin1String("no symbol here (-32602)")));
        QCOMPARE(f.status().messageText(), QStringLiteral("no symbol here"));
        QCOMPARE(f.status().messageKind(), int(StudioStatusBar::Error));
    }

    // Workspace edits: "documentChanges" checked for stale versions before
    // anything changes; resource operations skipped; "changes" applied;
    // neither, nothing.
    void workspaceEdits_data()
    {
        QTest::addColumn<QString>("edit"); // %1, %2: the two files' URIs; %3, %4: their versions
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("logged");
        const QString change = edit(1, 4, 8, "zeta");
        QTest::newRow("document changes")
            << QStringLiteral(R"({"documentChanges":[{"textDocument":{"uri":"%1","version":%3},"edits":[)") + change
                   + QStringLiteral(R"(]},{"textDocument":{"uri":"%2","version":%4},"edits":[)") + change
                   + QStringLiteral("]}]}")
            << "zeta" << "zeta" << true << "";
        QTest::newRow("no version named")
            << QStringLiteral(R"({"documentChanges":[{"textDocument":{"uri":"%1","version":null},"edits":[)") + change
                   + QStringLiteral("]}]}")
            << "zeta" << "beta" << true << "";
        QTest::newRow("one stale version applies nothing")
            << QStringLiteral(R"({"documentChanges":[{"textDocument":{"uri":"%1","version":%3},"edits":[)") + change
                   + QStringLiteral(R"(]},{"textDocument":{"uri":"%2","version":99},"edits":[)") + change
                   + QStringLiteral("]}]}")
            << "beta" << "beta" << false << "changed since the edit was made";
        // A server's number that is no int matches no editor: refused, never
        // cast (3e9 is beyond int; a fraction once truncated onto the
        // editor's own version).
        for (const char *version : {"3e9", "%3.5", "-3e9"})
            QTest::newRow(qPrintable(QStringLiteral("version %1").arg(QLatin1String(version))))
                << QStringLiteral(R"({"documentChanges":[{"textDocument":{"uri":"%1","version":)")
                       + QLatin1String(version) + QStringLiteral(R"(},"edits":[)") + change + QStringLiteral("]}]}")
                << "beta" << "beta" << false << "changed since the edit was made";
        QTest::newRow("create entry skipped")
            << QStringLiteral("{\"documentChanges\":[{\"kind\":\"create\",\"uri\":\"file:\057\057/tmp/new.c\"},")
                   + QStringLiteral(R"({"textDocument":{"uri":"%2","version":%4},"edits":[)") + change
                   + QStringLiteral("]}]}")
            << "beta" << "zeta" << true << "skips the \"create\" operation";
        QTest::newRow("changes") << QStringLiteral(R"({"changes":{"%1":[)") + change + QStringLiteral("]}}")
                                 << "zeta" << "beta" << true << "";
        QTest::newRow("neither") << R"({"changeAnnotations":{}})" << "beta" << "beta" << false
                                 << "applyDocumentChanges - documentChanges or changes values not specified";
    }

    void workspaceEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, firstText);
        QFETCH(QString, secondText);
        QFETCH(bool, applied);
        QFETCH(QString, logged);
        ServerWindow f;
        const Path first = f.write(QStringLiteral("a.c"), cSource());
        const Path second = f.write(QStringLiteral("b.c"), cSource());
        CodeEdit *one = f.openFirst(first);
        QVERIFY(one);
        CodeEdit *two = f.window.openTextFile(second, 0);
        QVERIFY(two && two->version > 0);
        const QString log = f.files.filePath(QStringLiteral("log.txt"));
        resetLog();
        setLogFile(QFile::encodeName(log).constData());

        edit.replace(QStringLiteral("%1"), LanguageServer::pathToUri(first));
        edit.replace(QStringLiteral("%2"), LanguageServer::pathToUri(second));
        edit.replace(QStringLiteral("%3"), QString::number(one->version));
        edit.replace(QStringLiteral("%4"), QString::number(two->version));
        JSON::Value workspaceEdit(edit);
        QCOMPARE(f.client().applyDocumentChanges(workspaceEdit), applied);
        logFlush();
        QCOMPARE(inspect(one).buffer().lineAt(1)->text, QStringLiteral("int %1 = 1;").arg(firstText));
        QCOMPARE(inspect(two).buffer().lineAt(1)->text, QStringLiteral("int %1 = 1;").arg(secondText));
        if (!logged.isEmpty())
            QVERIFY2(fileText(log).contains(logged), qPrintable(fileText(log)));
        else
            QVERIFY2(fileText(log).isEmpty(), qPrintable(fileText(log)));
        if (QTest::currentDataTag() == QLatin1String("one stale version applies nothing"))
            QVERIFY(f.status().messageText().contains(QLatin1String("changed since the edit was made")));
    }

    // The host of the editors answers with the window's servers, so that an
    // editor opened anywhere in the IDE attaches to clangd.
    void editorsAttachThroughTheHost()
    {
        ServerWindow f;
        CodeEdit *editor = f.openFirst(f.write(QStringLiteral("main.c"), cSource()));
        QVERIFY(editor);
        QCOMPARE(editor->server, f.client().clangdServer());
        QCOMPARE(editor->languageId, 1);
        // The server writes its report once it has read the last message.
        QTRY_COMPARE_WITH_TIMEOUT(f.run.report(), QStringLiteral("ok"), 10000);
    }

    // Held at the start, the server starts only after the window's next
    // paint: the editor opened meanwhile has none, nothing is sent, and then
    // the same messages as without the hold follow in the same order (the
    // fake server's transcript checks them).
    void heldServerStartsAfterThePaint()
    {
        ServerWindow f;
        f.client().holdServers();
        CodeEdit *editor = f.window.openTextFile(f.write(QStringLiteral("main.c"), cSource()), 0);
        QVERIFY(editor);
        QVERIFY(!editor->server);
        QVERIFY(!f.client().clangdServer());
        QVERIFY(f.client().runningServers().isEmpty());
        f.client().releaseServersAfterNextPaint(30000);
        // Not before the paint has come.
        QVERIFY(f.client().serversHeld());
        f.window.update();
        QTRY_VERIFY_WITH_TIMEOUT(editor->server, 10000);
        QVERIFY(!f.client().serversHeld());
        QCOMPARE(editor->server, f.client().clangdServer());
        QVERIFY(f.initializedServer());
        QTRY_COMPARE_WITH_TIMEOUT(f.run.report(), QStringLiteral("ok"), 10000);
        QStringList methods;
        for (const QString &line : fileText(f.run.logPath).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            methods.append(JSON::Value(line).stringAt(QStringLiteral("method")));
        methods.removeAll(QStringLiteral("initialized"));
        QCOMPARE(methods, (QStringList{"initialize", "workspace/didChangeConfiguration", "textDocument/didOpen"}));
    }

    // The editors' host is the window's while it lives: a quick fix's
    // workspace edit and a method chosen in the editor's chooser go through
    // the window; afterwards the default host answers again.
    void editorHostIsTheWindows()
    {
        {
            ServerWindow f;
            QVERIFY(dynamic_cast<StudioEditorHost *>(editorHost()));
            const Path first = f.write(QStringLiteral("a.c"), cSource());
            CodeEdit *one = f.openFirst(first);
            QVERIFY(one);
            editorHost()->applyDocumentChanges(JSON::Value(QStringLiteral(R"({"changes":{"%1":[%2]}})")
                                                               .arg(LanguageServer::pathToUri(first),
                                                                    edit(1, 4, 8, QStringLiteral("zeta")))));
            QCOMPARE(inspect(one).buffer().lineAt(1)->text, QStringLiteral("int zeta = 1;"));
            QVERIFY(editorHost()->goToBookmarkWithSnapback(first, 2, 5, QStringLiteral("zeta")));
            QCOMPARE(inspect(one).caret().position().line, 1);
            QCOMPARE(one->selectedText(), QStringLiteral("zeta"));
            QVERIFY(!editorHost()->goToBookmarkWithSnapback(Path(), 1, 1, QString()));
        }
        QVERIFY(!dynamic_cast<StudioEditorHost *>(editorHost()));
    }
};

TESSARY_GUI_TEST_MAIN(TestLanguageServers)
#include "tst_languageservers.moc"
