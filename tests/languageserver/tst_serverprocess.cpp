// The connection over a real child process: the scripted fake server
// checks what it reads and answers as its transcript says.

#include "languageserver/server.h"
#include "tests/languageserver/lsptest.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using LanguageServer::Server;
using lsptest::FakeServerRun;
using lsptest::RecordingDocument;

namespace {

// Answers the initialize request, then ends (so the connection restarts it).
const char *answerThenEnd = "{\"steps\": [{\"expect\": \"initialize\", \"capture\": \"init\"},"
                            " {\"send\": {\"jsonrpc\": \"2.0\", \"id\": \"$init\", \"result\": {}}},"
                            " {\"expect\": \"exit\"}], \"afterSteps\": \"exit\"}";

// Answers the initialize request, then announces a 65 MiB body and sends a
// few bytes of it.
const char *answerThenHugeBody = "{\"steps\": [{\"expect\": \"initialize\", \"capture\": \"init\"},"
                                 " {\"send\": {\"jsonrpc\": \"2.0\", \"id\": \"$init\", \"result\": {}}},"
                                 " {\"sendRaw\": \"Content-Length: 68157440\\r\\n\\r\\n{\\\"jsonrpc\\\":\"}],"
                                 " \"afterSteps\": \"ignoreExit\"}";

// The ids of the messages the fake server read, in order.
QList<int> readIds(const QString &messages, const QString &method)
{
    QList<int> ids;
    static const QRegularExpression pattern(QStringLiteral("\"method\": \"([^\"]+)\".*\"id\": (\\d+)"));
    for (const QString &line : messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch() && match.captured(1) == method)
            ids.append(match.captured(2).toInt());
    }
    return ids;
}

} // namespace

class ServerProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFileInfo::exists(lsptest::fakeServerScript())); }

    // Every message template, read back by the fake server's JSON reader:
    // quotes, backslashes, tabs and line feeds escaped, numbers bare.
    void messagesReadBackByTheServer()
    {
        FakeServerRun run(QString(), QStringLiteral(TESSARY_TEST_DATA "/messages.json"));
        Server server(FakeServerRun::program(), run.arguments());
        server.setInitializeParams(QStringLiteral("{\n  \"rootUri\": \"file:///w s\",\n  \"capabilities\": {}\n}"));
        QSignalSpy initialized(&server, &Server::initialized);
        QVERIFY(server.start());
        QVERIFY(initialized.wait(10000));
        RecordingDocument document;
        const QString uri = QStringLiteral("file:///a%20b/q\"x.c");
        server.didOpen(&document, 2, uri, QStringLiteral("say \"hi\"\\n\tnext\nline \u00e9"));
        server.didChange(&document, {{2, 1}, {4, 3}}, QStringLiteral("\t\"\\\n"));
        server.didChangeVersion(&document);
        server.didSave(&document);
        server.documentHighlight(&document, {5, 6});
        server.documentLink(&document);
        // Trigger kind 2 sends the character only when there is one.
        server.completion(&document, {1, 2}, 2, QLatin1Char('"'));
        server.completion(&document, {1, 2}, 2, QChar());
        server.signatureHelp(&document, {3, 4}, 1, false, QChar());
        server.signatureHelp(&document, {3, 4}, 2, true, QLatin1Char('\\'));
        server.hover(&document, {7, 8});
        server.formatting(&document, 4, true);
        server.rangeFormatting(&document, {{2, 1}, {4, 3}}, 8, false);
        server.onTypeFormatting(&document, {0, 5}, QLatin1Char('\n'), 2, true);
        server.semanticTokens(&document, QString());
        server.semanticTokens(&document, QStringLiteral("r\"1\\"));
        server.didChangeConfiguration(QStringLiteral(R"({"compilationDatabaseChanges":{"a":1}})"));
        server.didClose(&document);
        server.shutdown();
        server.exit();
        QTRY_VERIFY_WITH_TIMEOUT(!run.report().isEmpty(), 10000);
        QCOMPARE(run.report(), QStringLiteral("ok"));
        QCOMPARE(document.version, 3);
    }

    // A server that ends is started again ten times, no more, and then
    // says once that it stays down; the request ids keep rising over the
    // restarts.
    void tenRestartsAndRisingIds()
    {
        FakeServerRun run(QString::fromUtf8(answerThenEnd));
        Server server(FakeServerRun::program(), run.arguments());
        QSignalSpy restarted(&server, &Server::restarted);
        QSignalSpy down(&server, &Server::stayedDown);
        QSignalSpy initialized(&server, &Server::initialized);
        // Each answered initialize is followed by "exit": the process ends.
        connect(&server, &Server::initialized, &server, &Server::exit);
        QVERIFY(server.start());
        QTRY_COMPARE_WITH_TIMEOUT(restarted.count(), 10, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!server.isRunning(), 10000);
        QTest::qWait(300);
        QCOMPARE(restarted.count(), 10);
        QCOMPARE(server.restarts(), 10);
        QCOMPARE(initialized.count(), 11);
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.first().first().toString(),
                 QStringLiteral("python3 ended 11 times and is not started again: the last time it exited with status 0"));
        server.restart();
        QCOMPARE(down.count(), 1);
        QList<int> expected;
        for (int id = 1; id <= 11; ++id)
            expected.append(id);
        QCOMPARE(readIds(run.messages(), QStringLiteral("initialize")), expected);
    }

    // A server that announces a body over the limit is ended (and started
    // again by the restart rule) without the body being read.
    void hugeBodyEndsTheServer()
    {
        FakeServerRun run(QString::fromUtf8(answerThenHugeBody));
        Server server(FakeServerRun::program(), run.arguments());
        QSignalSpy restarted(&server, &Server::restarted);
        // The new process's stream starts clean. Read at the signal itself:
        // by the time the wait loop looks, the restarted fake server may
        // already have announced its own huge body.
        QList<quint32> oversizeAtRestart;
        connect(&server, &Server::restarted, this,
                [&] { oversizeAtRestart.append(server.messageFramer().oversizeLength()); });
        QVERIFY(server.start());
        QTRY_VERIFY_WITH_TIMEOUT(restarted.count() >= 1, 30000);
        QCOMPARE(oversizeAtRestart.first(), quint32(0));
    }

    // A server that stays down says how it ended the last time; a new
    // budget of restarts starts it again, and it stays down again once that
    // is used up.
    void downSaysWhyAndStartsAgain_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments"); // empty: the fake server with its huge body
        QTest::addColumn<QString>("lastEnd");
        QTest::newRow("answer over the frame limit")
            << FakeServerRun::program() << QStringList()
            << "its answer exceeded the frame limit of 64 MiB (68157440 bytes announced)";
        QTest::newRow("crash") << "sh" << QStringList{"-c", "kill -SEGV $$"} << "it crashed with signal 11";
        QTest::newRow("exit status") << "sh" << QStringList{"-c", "exit 3"} << "it exited with status 3";
    }
    void downSaysWhyAndStartsAgain()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, lastEnd);
        FakeServerRun run(QString::fromUtf8(answerThenHugeBody));
        Server server(program, arguments.isEmpty() ? run.arguments() : arguments);
        QSignalSpy down(&server, &Server::stayedDown);
        QSignalSpy restarted(&server, &Server::restarted);
        server.start();
        QTRY_COMPARE_WITH_TIMEOUT(down.count(), 1, 120000);
        QCOMPARE(down.first().first().toString(),
                 QStringLiteral("%1 ended 11 times and is not started again: the last time %2").arg(program, lastEnd));
        QVERIFY(server.isDown());
        QCOMPARE(server.lastEnd(), lastEnd);
        server.renewRestarts();
        QTRY_COMPARE_WITH_TIMEOUT(down.count(), 2, 120000);
        QCOMPARE(restarted.count(), 20);
        QCOMPARE(down.last().first().toString(), down.first().first().toString());
    }

    // The destructor sends "exit" and waits a second; a server that ignores
    // it is killed then.
    void destructorWaitsOneSecond_data()
    {
        QTest::addColumn<QString>("afterSteps");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        QTest::newRow("server ends on exit") << QStringLiteral("drain") << 0 << 900;
        QTest::newRow("server ignores exit") << QStringLiteral("ignoreExit") << 950 << 5000;
    }
    void destructorWaitsOneSecond()
    {
        QFETCH(QString, afterSteps);
        QFETCH(int, least);
        QFETCH(int, most);
        FakeServerRun run(QStringLiteral(R"({"afterSteps": "%1"})").arg(afterSteps));
        auto server = std::make_unique<Server>(FakeServerRun::program(), run.arguments());
        QSignalSpy restarted(server.get(), &Server::restarted);
        QVERIFY(server->start());
        QTRY_COMPARE_WITH_TIMEOUT(run.report(), QStringLiteral("ok"), 10000);
        const qint64 pid = server->serverProcess()->processId();
        QElapsedTimer timer;
        timer.start();
        server.reset();
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed >= least && elapsed <= most, qPrintable(QString::number(elapsed)));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
        QCOMPARE(restarted.count(), 0);
    }

    void standardErrorLinesAreLogged_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("logged");
        QTest::newRow("level 1") << 1 << false;
        QTest::newRow("level 2") << 2 << true;
    }
    void standardErrorLinesAreLogged()
    {
        QFETCH(int, level);
        QFETCH(bool, logged);
        FakeServerRun run(QStringLiteral(R"({"steps": [{"stderr": "fake: one"}, {"stderr": "fake: two %s"}]})"));
        QStringList lines;
        Server server(FakeServerRun::program(), run.arguments());
        server.setLogLevel(level);
        server.setLogFunction([&lines](const char *line) { lines.append(QString::fromUtf8(line)); });
        QVERIFY(server.start());
        QTRY_COMPARE_WITH_TIMEOUT(run.report(), QStringLiteral("ok"), 10000);
        QTest::qWait(200);
        QCoreApplication::processEvents();
        if (logged)
            QTRY_COMPARE_WITH_TIMEOUT(lines, (QStringList{QStringLiteral("fake: one"), QStringLiteral("fake: two %s")}),
                                      5000);
        else
            QVERIFY(lines.isEmpty());
    }

    // A frame the client cannot read ends the server with one message
    // naming what was wrong; the server is started again (one restart of
    // its budget), and the completion asked again is answered. The fake
    // server sends the broken frame in its first run only, right before
    // the answer to the completion.
    void unreadableFrameRestartsTheServer_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("reason");
        QTest::newRow("length past the body")
            << "Content-Length: 500\r\n\r\n{\"jsonrpc\":\"2.0\"}"
            << "a body announced as 500 bytes that holds the next message's header after 17 bytes";
        QTest::newRow("body that is no JSON") << "Content-Length: 9\r\n\r\n{not json" << "a body that is no JSON (";
        QTest::newRow("header without a length") << "X-Other: 1\r\n\r\n" << "a header without a Content-Length";
    }
    void unreadableFrameRestartsTheServer()
    {
        QFETCH(QString, frame);
        QFETCH(QString, reason);
        const QString transcript =
            QStringLiteral(R"({"steps": [{"expect": "initialize", "capture": "init"},
                {"send": {"jsonrpc": "2.0", "id": "$init", "result": {}}},
                {"expect": "textDocument/completion", "capture": "c"},
                {"sendRawOnce": "%1"},
                {"send": {"jsonrpc": "2.0", "id": "$c", "result": {"items": [{"label": "answered"}]}}}]})")
                .arg(JSON::escapeString(frame));
        FakeServerRun run(transcript);
        Server server(FakeServerRun::program(), run.arguments());
        RecordingDocument document;
        document.uri = QStringLiteral("file:///a.c");
        QSignalSpy unreadable(&server, &Server::outputUnreadable);
        QSignalSpy restarted(&server, &Server::restarted);
        connect(&server, &Server::initialized, this,
                [&] { server.completion(&document, lsptest::at(0, 0), 1, QChar()); });
        QVERIFY(server.start());
        QTRY_VERIFY_WITH_TIMEOUT(!document.events.filter(QStringLiteral("answered")).isEmpty(), 60000);
        QCOMPARE(unreadable.count(), 1);
        const QString said = unreadable.first().first().toString();
        QVERIFY2(said.startsWith(QStringLiteral("python3: its output could not be read: ") + reason), qPrintable(said));
        QCOMPARE(restarted.count(), 1);
        QCOMPARE(server.restarts(), 1);
        QVERIFY(server.lastEnd().startsWith(QStringLiteral("its output could not be read: ") + reason));
        QVERIFY(server.isRunning());
        // The first completion's answer was lost with the first process.
        QCOMPARE(document.events.filter(QStringLiteral("result textDocument/completion")).size(), 1);
    }

    // A program that does not start: start() answers false, sends nothing
    // and the server says it stays down.
    void programThatDoesNotStart()
    {
        Server server(QStringLiteral("/nonexistent/language-server"), {});
        QSignalSpy down(&server, &Server::stayedDown);
        QVERIFY(!server.start());
        QVERIFY(server.pending().empty());
        QVERIFY(!server.isRunning());
        QCOMPARE(down.count(), 1);
        QVERIFY2(down.first().first().toString().startsWith(QStringLiteral("/nonexistent/language-server did not start: ")),
                 qPrintable(down.first().first().toString()));
    }
};

QTEST_GUILESS_MAIN(ServerProcessTest)
#include "tst_serverprocess.moc"
