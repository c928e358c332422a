// The connection without a process: framing of what the server writes,
// batches, dispatch of replies and notifications, expiry and the written
// form of messages.

#include "languageserver/clientinterface.h"
#include "languageserver/server.h"
#include "support/diagnosticlog.h"
#include "tests/languageserver/lsptest.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using LanguageServer::Server;
using lsptest::framed;
using lsptest::RecordingDocument;

namespace {

const QByteArray diagnosticsBody =
    R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":"file:///a.c","diagnostics":[]}})";

// A server whose messages are captured instead of written to a process,
// with one open document "file:///a.c" and a clock the test sets.
struct Connection
{
    // The writer is set before didOpen(), so no message ever needs a process. The lambdas capture
    // `this`, which ties them to the address of this object.
    Connection()
    {
        server.setWriter([this](const QByteArray &bytes) { written.append(bytes); });
        server.setClock([this] { return now; });
        server.setLogFunction([this](const char *line) { logLines.append(QString::fromUtf8(line)); });
        server.didOpen(&document, 1, QStringLiteral("file:///a.c"), QStringLiteral("int x;"));
        // Drops the didOpen message, so that written.value(0) is the first message the test itself
        // causes.
        written.clear();
    }

    // What the server's functions write to goes before the server.
    QList<QByteArray> written;
    QStringList logLines;
    // Milliseconds as the server sees them. Time stands still until a test assigns a new value,
    // which makes expiry exact.
    qint64 now = 0;
    // The program name is never run, but it does appear as the prefix "unused: " in the
    // outputUnreadable message.
    Server server{QStringLiteral("unused"), {}};
    RecordingDocument document;
};

// The diagnostic log written to a file for one test, returned to its
// initial state afterwards.
class CapturedDiagnosticLog
{
public:
    // The log settings belong to the whole process. Tests create this object before their
    // Connection, so logging is captured from the connection's first step and until after its
    // destruction.
    CapturedDiagnosticLog()
    {
        path = folder.filePath(QStringLiteral("log.txt"));
        setLogFile(path.toLocal8Bit().constData());
        setLogMask(LogErrors | LogTrace);
    }
    // The destructor body runs before the members are destroyed, so the log is reset while its
    // temporary folder still exists.
    ~CapturedDiagnosticLog() { resetLog(); }
    QString text() const
    {
        // Lines may still be buffered; without the flush the file could lack the newest ones.
        logFlush();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir folder;
    QString path;
};

// `result` is pasted in as JSON text, not quoted: reply(3, "[1]") gives
// {"jsonrpc":"2.0","id":3,"result":[1]}.
QByteArray reply(int id, const QByteArray &result)
{
    return R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"result":)" + result + "}";
}

} // namespace

// moc reads a raw string as plain quoted runs: where its quotes leave "//"
// or a lone quote outside such a run, moc misses the rest of the line and
// then every slot after it. Literals holding "file:///" or an odd number of
// quotes are written plain here.
class ConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every split point of one message, over two reads: dispatched once,
    // complete, in the read that completes it.
    void messageSplitAnywhereIsDispatchedOnce()
    {
        const QByteArray bytes = framed(diagnosticsBody);
        // Both ends are included: at split 0 and at the full size one of the reads is empty. An
        // empty read must not open a batch, or the "begin" and "end" it adds would raise the count
        // from 3 to 5.
        for (qsizetype split = 0; split <= bytes.size(); ++split) {
            Connection connection;
            connection.server.receiveOutput(bytes.left(split));
            connection.server.receiveOutput(bytes.mid(split));
            QCOMPARE(connection.document.events.size(), 3);
            QCOMPARE(connection.document.events.at(0), QStringLiteral("begin"));
            QVERIFY2(connection.document.events.at(1).startsWith(
                         QStringLiteral("notification textDocument/publishDiagnostics")),
                     qPrintable(QStringLiteral("split at %1").arg(split)));
            QCOMPARE(connection.document.events.at(2), QStringLiteral("end"));
        }
    }

    // Three reads, with the header block itself cut in two places.
    void headerBlockOverSeveralReads()
    {
        Connection connection;
        connection.server.receiveOutput("Content-Len");
        // The cut falls between '\r' and '\n', so the framer must also keep half a line end until
        // the next read. No "begin" may be recorded before a message is complete.
        connection.server.receiveOutput("gth: " + QByteArray::number(diagnosticsBody.size()) + "\r");
        QVERIFY(connection.document.events.isEmpty());
        connection.server.receiveOutput("\n\r\n" + diagnosticsBody);
        QCOMPARE(connection.document.events.size(), 3);
    }

    void twoMessagesInOneReadFormOneBatch()
    {
        Connection connection;
        connection.server.receiveOutput(framed(diagnosticsBody) + framed(diagnosticsBody));
        // One "begin", two notifications and one "end" make 4; a batch for each message would make
        // 6.
        QCOMPARE(connection.document.events.size(), 4);
        QCOMPARE(connection.document.events.first(), QStringLiteral("begin"));
        QCOMPARE(connection.document.events.last(), QStringLiteral("end"));
        QVERIFY(connection.document.events.at(2).startsWith(QStringLiteral("notification")));
    }

    // Other header lines before the length are read past.
    void headerLinesBesideTheLengthAreIgnored()
    {
        Connection connection;
        // The extra line ends with a single line end, so it joins the header block that framed()
        // starts, and the one blank line closes both.
        connection.server.receiveOutput("Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n"
                                        + framed(diagnosticsBody));
        QCOMPARE(connection.document.events.size(), 3);
    }

    // QTest calls this first and then runs contentLengthLines() once for each row. A result of 0
    // stands for a line that gives no usable length.
    void contentLengthLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<uint>("length");
        QTest::newRow("plain") << QByteArray("Content-Length: 52") << 52u;
        QTest::newRow("blanks around") << QByteArray("Content-Length:   7  ") << 7u;
        QTest::newRow("no blank") << QByteArray("Content-Length:9") << 9u;
        QTest::newRow("no number") << QByteArray("Content-Length: x") << 0u;
        // A negative number must give 0, not wrap round to a huge unsigned length.
        QTest::newRow("negative") << QByteArray("Content-Length: -5") << 0u;
        QTest::newRow("beyond 32 bits") << QByteArray("Content-Length: 4294967296") << 0u;
        // The header name is matched in exactly this case.
        QTest::newRow("other case") << QByteArray("content-length: 5") << 0u;
    }
    void contentLengthLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(uint, length);
        // contentLength() is static and looks at a single line, so no connection is needed.
        QCOMPARE(LanguageServer::MessageFramer::contentLength(line), quint32(length));
    }

    // "é" is two bytes in UTF-8: the length counts bytes both ways.
    void lengthCountsUtf8Bytes()
    {
        Connection connection;
        connection.server.didChangeVersion(&connection.document);
        connection.server.didSave(&connection.document);
        // Clears what the two calls above wrote, so that the next didSave message is at index 0.
        connection.written.clear();
        // didSave() takes the URI from the document at the time of the call, so changing the field
        // is enough to get "é" into the message.
        connection.document.uri = QStringLiteral("file:///\u00e9.c");
        connection.server.didSave(&connection.document);
        const QByteArray body =
            "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didSave\",\"params\":{\"textDocument\":{\"uri\":\"file:///"
            + QStringLiteral("\u00e9").toUtf8() + ".c\"}}}";
        QCOMPARE(connection.written.value(0), framed(body));
        // QString counts "é" as one unit and the byte array as two, so the sizes differ by exactly
        // one. That shows the expected body really contains the two-byte form.
        QCOMPARE(QString::fromUtf8(body).size() + 1, body.size());

        const QByteArray notification =
            "{\"jsonrpc\":\"2.0\",\"method\":\"x/y\",\"params\":{\"uri\":\"file:///a.c\",\"text\":\""
            + QStringLiteral("\u00e9").toUtf8() + "\"}}";
        connection.server.receiveOutput(framed(notification) + framed(diagnosticsBody));
        // The recorded params have "text" before "uri", the reverse of the order in which they
        // were sent.
        QCOMPARE(connection.document.events.value(1), QStringLiteral("notification x/y {\"text\":\"\u00e9\",\"uri\":\"file:///a.c\"}"));
        QCOMPARE(connection.document.events.size(), 4);
    }

    void writtenFormOfARequest()
    {
        Connection connection;
        const int id = connection.server.shutdown();
        const QByteArray body = R"({"jsonrpc":"2.0","method":"shutdown","id":)" + QByteArray::number(id)
                                + R"(,"params":{}})";
        // The header is spelled out here instead of using framed(), which pins the exact bytes
        // independently of the helper.
        QCOMPARE(connection.written.value(0), "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        connection.server.exit();
        // `exit` is a notification, so it carries no id and expects no answer; empty params are
        // still written as {}.
        QCOMPARE(connection.written.value(1), framed(R"({"jsonrpc":"2.0","method":"exit","params":{}})"));
    }

    void requestIdsRiseFromOne()
    {
        // A server of its own guarantees that no earlier message has touched the id counter.
        Server server(QStringLiteral("unused"), {});
        server.setWriter([](const QByteArray &) {});
        RecordingDocument document;
        QCOMPARE(server.documentLink(&document), 1);
        QCOMPARE(server.documentLink(&document), 2);
        // Cancelling sends a notification, which must not use up an id: the next request gets 3,
        // not 4.
        server.cancelRequest(2);
        QCOMPARE(server.shutdown(), 3);
    }

    // Answers in the other order still reach the client that asked.
    void repliesReachTheirClients()
    {
        Connection connection;
        RecordingDocument other;
        connection.server.didOpen(&other, 1, QStringLiteral("file:///b.c"), QString());
        const int first = connection.server.documentLink(&connection.document);
        const int second = connection.server.documentHighlight(&other, {1, 2});
        // A reply carries an id but no method; the method name in the recorded event comes from
        // the pending request. Both replies arrive in one read, yet each document gets a batch of
        // its own with nothing of the other's.
        connection.server.receiveOutput(framed(reply(second, "[]")) + framed(reply(first, "[1]")));
        QCOMPARE(other.events, (QStringList{QStringLiteral("begin"),
                                            QStringLiteral("result textDocument/documentHighlight %1 []").arg(second),
                                            QStringLiteral("end")}));
        QCOMPARE(connection.document.events.value(1),
                 QStringLiteral("result textDocument/documentLink %1 [1]").arg(first));
        // An answered request leaves the pending table, so a second reply with its id would be
        // unknown.
        QVERIFY(connection.server.pending().empty());
    }

    void errorReplies_data()
    {
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QString>("event");
        QTest::newRow("code, message and data")
            << QByteArray(R"({"code":-32602,"message":"bad","data":{"x":1}})")
            << QStringLiteral("error -32602 bad {\"x\":1}");
        QTest::newRow("no data") << QByteArray(R"({"code":-32800,"message":"cancelled"})")
                                 << QStringLiteral("error -32800 cancelled (none)");
        // Missing parts fall back to code 0, an empty message and a null data pointer. The empty
        // message accounts for the two blanks in a row in the expected text.
        QTest::newRow("nothing at all") << QByteArray("{}") << QStringLiteral("error 0  (none)");
    }
    void errorReplies()
    {
        QFETCH(QByteArray, error);
        QFETCH(QString, event);
        Connection connection;
        const int id = connection.server.documentLink(&connection.document);
        connection.server.receiveOutput(
            framed(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"error":)" + error + "}"));
        // Index 0 is "begin", so the error is the second event.
        QCOMPARE(connection.document.events.value(1), event);
    }

    // A reply answers the request whose number its id is exactly: a
    // fraction of it, the number as a text or a number beyond int answers
    // none (the request stays pending) and is logged as unknown.
    void repliesMatchTheirIdExactly_data()
    {
        QTest::addColumn<QByteArray>("id"); // %1: the request's id
        QTest::addColumn<bool>("answers");
        QTest::newRow("the id") << QByteArray("%1") << true;
        QTest::newRow("a fraction of it") << QByteArray("%1.5") << false;
        QTest::newRow("as a text") << QByteArray("\"%1\"") << false;
        // 3e9 is a whole number but exceeds 2147483647, the largest int; it must be refused, not
        // converted to some other id.
        QTest::newRow("beyond int") << QByteArray("3e9") << false;
    }
    void repliesMatchTheirIdExactly()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, answers);
        CapturedDiagnosticLog diagnostics;
        Connection connection;
        const int request = connection.server.documentLink(&connection.document);
        // For request 1 the rows become 1, 1.5, "1" and, without a placeholder, 3e9.
        id.replace("%1", QByteArray::number(request));
        connection.document.events.clear();
        connection.server.receiveOutput(framed(R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":[]})"));
        QCOMPARE(connection.document.events.contains(QStringLiteral("result textDocument/documentLink %1 []").arg(request)),
                 answers);
        // A reply that matches nothing must not remove the real request, which may still be
        // answered.
        QCOMPARE(connection.server.pending().size(), size_t(answers ? 0 : 1));
        const QString log = diagnostics.text();
        // The log line is expected exactly when the reply finds no request, hence the comparison
        // with `!=`.
        QVERIFY2(log.contains(QLatin1String("Unknown language server request id (")) != answers, qPrintable(log));
    }

    // An error answer to the server's own request goes nowhere, and the
    // request is gone.
    void errorReplyWithoutClientIsDropped()
    {
        Connection connection;
        QSignalSpy initialized(&connection.server, &Server::initialized);
        // The null client marks the request as the server's own. The error path has to cope with
        // that, and must not treat a failed initialize as success by emitting initialized().
        const int id = connection.server.sendRequest(QStringLiteral("initialize"), QStringLiteral("{}"), nullptr);
        connection.server.receiveOutput(
            framed(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"error":{"code":1}})"));
        QCOMPARE(initialized.count(), 0);
        QVERIFY(connection.server.pending().empty());
    }

    // Expiry runs at each read: at 10,000 ms the request stands, at 10,001
    // it is gone and its late answer is an unknown id.
    void requestsExpireAfterTenSeconds()
    {
        CapturedDiagnosticLog diagnostics;
        Connection connection;
        const int id = connection.server.documentLink(&connection.document);
        // The request was made at time 0, so its age is now exactly 10,000 ms, which is not yet
        // over the limit. The message that follows is unrelated and just triggers the expiry
        // check.
        connection.now = 10000;
        connection.server.receiveOutput(framed(diagnosticsBody));
        QCOMPARE(connection.server.pending().size(), size_t(1));
        connection.now = 10001;
        connection.server.receiveOutput(framed(diagnosticsBody));
        QVERIFY(connection.server.pending().empty());
        // The two diagnostics batches are removed, so the emptiness check below concerns the late
        // reply alone. Not even "begin" and "end" may come from it.
        connection.document.events.clear();
        connection.server.receiveOutput(framed(reply(id, "[]")));
        QVERIFY(connection.document.events.isEmpty());
        const QString log = diagnostics.text();
        QVERIFY2(log.contains(QStringLiteral("Language server request %1 (textDocument/documentLink) expired").arg(id)),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Unknown language server request id (%1)").arg(id)), qPrintable(log));
    }

    // An empty `logged` means that the row makes no claim about the log.
    void notificationsWithoutTheirDocument_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no uri") << QByteArray(R"({"diagnostics":[]})") << QString();
        QTest::newRow("empty uri") << QByteArray(R"({"uri":""})") << QString();
        // %61 is the encoded form of "a", so both URIs name the same file. They are compared as
        // text without decoding, and the document is not found.
        QTest::newRow("percent-encoded differently")
            << QByteArray("{\"uri\":\"file:///%61.c\"}") << QStringLiteral("URI not found (file:///%61.c)");
    }
    void notificationsWithoutTheirDocument()
    {
        QFETCH(QByteArray, params);
        QFETCH(QString, logged);
        Connection connection;
        // At level 3 the "URI not found" text gets through to logLines.
        connection.server.setLogLevel(3);
        connection.server.receiveOutput(
            framed(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":)" + params + "}"));
        QVERIFY(connection.document.events.isEmpty());
        if (!logged.isEmpty())
            QVERIFY2(connection.logLines.contains(logged), qPrintable(connection.logLines.join(QLatin1Char('\n'))));
    }

    void serverRequestsAndMessagesWithoutParams()
    {
        Connection connection;
        // The first message has both an id and a method, which makes it a request from the server,
        // routed by the URI in its params. The second has no params and thus no URI, so it adds
        // nothing to the document's batch.
        connection.server.receiveOutput(
            framed("{\"jsonrpc\":\"2.0\",\"id\":\"7\",\"method\":\"x/ask\",\"params\":{\"uri\":\"file:///a.c\"}}")
            + framed(R"({"jsonrpc":"2.0","method":"x/none"})"));
        // An id that is no number reads as 0.
        QCOMPARE(connection.document.events,
                 (QStringList{QStringLiteral("begin"), QStringLiteral("request x/ask 0"), QStringLiteral("end")}));
    }

    void semanticTokensRefreshReachesEveryDocument()
    {
        Connection connection;
        RecordingDocument second;
        connection.server.didOpen(&second, 2, QStringLiteral("file:///b.c"), QString());
        QSignalSpy refresh(&connection.server, &Server::workspaceSemanticTokensRefresh);
        // The params are null, so there is no URI to route by: the refresh goes to each open
        // document directly, without "begin" and "end", and the signal is emitted once for the
        // connection.
        connection.server.receiveOutput(
            framed(R"({"jsonrpc":"2.0","id":3,"method":"workspace/semanticTokens/refresh","params":null})"));
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(connection.document.events, QStringList{QStringLiteral("refresh")});
        QCOMPARE(second.events, QStringList{QStringLiteral("refresh")});
    }

    // A frame that cannot be read leaves every later one cut wrong: the
    // reading stops there (nothing after it is dispatched or kept, also
    // from later reads), the error is logged, and the server is ended with
    // a message naming what was wrong (the restart rule starts it again).
    void unreadableFramesStopTheReading_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QString>("fault");
        const QByteArray next = framed(diagnosticsBody);
        // The body is really 17 bytes long. With the 131 bytes of `next` that makes 148 of the
        // announced 500, so waiting for the body to fill up would hang; the framer has to notice
        // the next header inside the unfinished body.
        const QByteArray shortBody = "Content-Length: 500\r\n\r\n{\"jsonrpc\":\"2.0\"}";
        const QString pastTheBody =
            QStringLiteral("a body announced as 500 bytes that holds the next message's header after 17 bytes");
        QTest::newRow("length past the body") << QList<QByteArray>{shortBody, next} << pastTheBody;
        QTest::newRow("length past the body, in one read") << QList<QByteArray>{shortBody + next} << pastTheBody;
        // The first 18 bytes end within the number: "Content-Length: 10" and then "8". The header
        // can be recognised only after the second read, so the search must reach back over bytes
        // that were already there.
        QTest::newRow("length past the body, the next header cut in two")
            << QList<QByteArray>{shortBody + next.left(18), next.mid(18)} << pastTheBody;
        // Extra blanks are allowed here just as in a header read in its proper place.
        QTest::newRow("length past the body, blanks in the next header")
            << QList<QByteArray>{shortBody, "Content-Length:  " + QByteArray::number(diagnosticsBody.size()) + " \r\n\r\n"
                                                + diagnosticsBody}
            << pastTheBody;
        // Five bytes of the body are `{"jso`, which does not parse.
        QTest::newRow("length short of the body")
            << QList<QByteArray>{"Content-Length: 5\r\n\r\n" + diagnosticsBody + next}
            << QStringLiteral("a body that is no JSON (");
        QTest::newRow("body that is no JSON") << QList<QByteArray>{framed("{not json") + next}
                                              << QStringLiteral("a body that is no JSON (");
        QTest::newRow("header without a length") << QList<QByteArray>{"X-Other: 1\r\n\r\n" + next}
                                                 << QStringLiteral("a header without a Content-Length");
        // The stray body and the next header run together into one line that begins with '{'. It
        // is not a length line, so the blank line after it closes a header block without a length.
        QTest::newRow("body without a header") << QList<QByteArray>{diagnosticsBody + next}
                                               << QStringLiteral("a header without a Content-Length");
        QTest::newRow("length that is no number")
            << QList<QByteArray>{"Content-Length: x\r\n\r\n{}" + next}
            << QStringLiteral("a header whose Content-Length gives no body length (\"Content-Length: x\")");
        // A length of 0 is treated like a missing number, since contentLength() reports both as 0.
        QTest::newRow("length 0") << QList<QByteArray>{"Content-Length: 0\r\n\r\n" + next}
                                  << QStringLiteral("a header whose Content-Length gives no body length "
                                                    "(\"Content-Length: 0\")");
        // Each read alone is under the limit of 8192; together they are 10,000 bytes. The limit
        // applies to the line, however many reads it takes.
        QTest::newRow("header line without an end")
            << QList<QByteArray>{QByteArray(5000, 'x'), QByteArray(5000, 'x')}
            << QStringLiteral("a header line of more than 8192 bytes");
    }
    void unreadableFramesStopTheReading()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QString, fault);
        CapturedDiagnosticLog diagnostics;
        Connection connection;
        QSignalSpy unreadable(&connection.server, &Server::outputUnreadable);
        for (const QByteArray &bytes : std::as_const(reads))
            connection.server.receiveOutput(bytes);
        // One more well-formed message, sent after the fault: it must not start the reading again.
        connection.server.receiveOutput(framed(diagnosticsBody));
        // A prefix is compared because some faults continue with details after the part given in
        // the row.
        QVERIFY2(connection.server.messageFramer().fault().startsWith(fault),
                 qPrintable(connection.server.messageFramer().fault()));
        QVERIFY(connection.document.events.isEmpty());
        QVERIFY(!connection.server.messageFramer().hasPendingBytes());
        // Later reads go through the same stopped framer and must not report the fault again.
        QCOMPARE(unreadable.count(), 1);
        QCOMPARE(unreadable.first().first().toString(),
                 QStringLiteral("unused: its output could not be read: ") + connection.server.messageFramer().fault());
        // lastEnd() holds the same reason without the program name in front.
        QCOMPARE(connection.server.lastEnd(),
                 QStringLiteral("its output could not be read: ") + connection.server.messageFramer().fault());
        QVERIFY2(diagnostics.text().contains(QStringLiteral("Language server output could not be read: ") + fault),
                 qPrintable(diagnostics.text()));
    }

    // The text of a header inside a body that is whole is no fault: a JSON
    // string holds it with its line end escaped, and a laid-out body's
    // line ends stand between its tokens.
    void headerTextInsideABodyIsRead()
    {
        Connection connection;
        // The doubled backslashes leave the characters \r\n as escapes in the body, so the text
        // there never contains a real line end.
        const QByteArray inString = "{\"jsonrpc\":\"2.0\",\"method\":\"x/y\",\"params\":{\"uri\":\"file:///a.c\","
                                    "\"text\":\"Content-Length: 52\\r\\n\\r\\n\"}}";
        const QByteArray laidOut = "{\"jsonrpc\": \"2.0\",\r\n \"method\": \"x/z\",\r\n \"params\": {\"uri\": "
                                   "\"file:///a.c\", \"Content-Length:\": 12\r\n}}";
        // The cut falls a few bytes into the second body. It is therefore incomplete when the read
        // ends, the state in which the framer looks for a lost header.
        connection.server.receiveOutput(framed(inString) + framed(laidOut).left(30));
        connection.server.receiveOutput(framed(laidOut).mid(30) + framed(diagnosticsBody));
        QVERIFY2(connection.server.messageFramer().fault().isEmpty(),
                 qPrintable(connection.server.messageFramer().fault()));
        // One each from x/y, x/z and the diagnostics after them: all three frames were cut
        // correctly.
        QCOMPARE(connection.document.events.filter(QStringLiteral("notification")).size(), 3);
    }

    // A body announced over 64 MiB is never read: one error line, no more
    // bytes taken, the body never allocated; within the limit all reads on.
    void oversizeBodyStopsTheReading_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("65 MiB") << quint32(65u << 20) << true;
        QTest::newRow("4 GiB less one") << quint32(0xFFFFFFFFu) << true;
        // The limit itself is still allowed: 64 MiB is 67,108,864 bytes, and the refusal starts
        // above that.
        QTest::newRow("64 MiB exactly") << quint32(64u << 20) << false;
    }
    void oversizeBodyStopsTheReading()
    {
        QFETCH(quint32, length);
        QFETCH(bool, stopped);
        CapturedDiagnosticLog diagnostics;
        Connection connection;
        // Just the start of a body follows the announcement. The refusal must come from the
        // announced length alone, before the body is there.
        connection.server.receiveOutput("Content-Length: " + QByteArray::number(length) + "\r\n\r\n{\"x\":");
        connection.server.receiveOutput(framed(diagnosticsBody));
        const QString expected = QStringLiteral("Language server message too large (%1 bytes)").arg(length);
        QCOMPARE(diagnostics.text().contains(expected), stopped);
        // oversizeLength() keeps the refused length and stays 0 when the size was not the reason.
        QCOMPARE(connection.server.messageFramer().oversizeLength(), stopped ? length : 0u);
        // Nothing after the announcement is kept for a body that never comes.
        if (stopped)
            QVERIFY(!connection.server.messageFramer().hasPendingBytes());
        // Holds for the permitted size too, because its body never becomes complete.
        QVERIFY(connection.document.events.isEmpty());
    }

    // Closing a document unregisters it and drops its requests.
    void closedDocumentHearsNothing()
    {
        Connection connection;
        connection.server.setLogLevel(3);
        const int id = connection.server.documentLink(&connection.document);
        connection.server.didClose(&connection.document);
        QVERIFY(connection.server.pending().empty());
        // Both routes to the closed document are tried: the reply by its id and the publication by
        // its URI. The dropped request matters because it would otherwise still name a client that
        // has gone.
        connection.server.receiveOutput(framed(reply(id, "[]")) + framed(diagnosticsBody));
        QVERIFY(connection.document.events.isEmpty());
        QVERIFY(connection.logLines.contains(QStringLiteral("URI not found (file:///a.c)")));
    }

    void openingTwiceKeepsTheLastDocument()
    {
        Connection connection;
        RecordingDocument second;
        // Open documents are keyed by URI, so the second opening replaces the pointer under the
        // same key instead of adding an entry. Messages for that URI then go to `second`.
        connection.server.didOpen(&second, 1, QStringLiteral("file:///a.c"), QString());
        QCOMPARE(connection.server.openDocuments().size(), size_t(1));
        QCOMPARE(connection.server.openDocuments().at(QStringLiteral("file:///a.c")), &second);
    }

    void logLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("messagesLogged");
        QTest::addColumn<bool>("levelOneLogged");
        // The level is a threshold: a text of level 1 passes from setting 1 upwards, while whole
        // messages appear at 3.
        QTest::newRow("0: nothing") << 0 << false << false;
        QTest::newRow("1: texts of level 1") << 1 << false << true;
        QTest::newRow("3: every message") << 3 << true << true;
    }
    void logLevels()
    {
        QFETCH(int, level);
        QFETCH(bool, messagesLogged);
        QFETCH(bool, levelOneLogged);
        Connection connection;
        connection.server.setLogLevel(level);
        // Produces the written message and the line below it the read one, so that both directions
        // have something to log.
        connection.server.didSave(&connection.document);
        connection.server.receiveOutput(framed(diagnosticsBody));
        // A text holding a format directive is passed on unchanged.
        connection.server.log(1, QStringLiteral("DIAGNOSTIC %s %d"));
        QCOMPARE(connection.logLines.contains(QStringLiteral("DIAGNOSTIC %s %d")), levelOneLogged);
        // The brace directly after the line break shows that the body is logged without its
        // Content-Length header.
        const bool wrote = !connection.logLines.filter(QStringLiteral("Write:\n{")).isEmpty();
        const bool read = !connection.logLines.filter(QStringLiteral("Read:\n{")).isEmpty();
        QCOMPARE(wrote, messagesLogged);
        QCOMPARE(read, messagesLogged);
    }
};

// No GUI and no child process are involved: the tests feed bytes to the server directly.
QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"
