// The lengths of an HTTP response as the threaded downloader's reader takes
// them: a Content-Length or chunk size is read up to the largest length a
// body may have (2^62), and one beyond it, however many digits it has, is
// a protocol error, never a number that wrapped around; and the answer to
// a CONNECT, whose 2xx ends with its header.

#include "net/httpresponsereader.h"

#include <QTest>

// Each check builds a complete response in memory and hands it to a fresh reader in a single
// feed() call, so no socket or server is involved. The slots come in pairs: QtTest runs the plain
// one once for every row its "_data" partner adds.
class TestHttpResponse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contentLength_data();
    void contentLength();
    void chunkSize_data();
    void chunkSize();
    void tunnelAnswers_data();
    void tunnelAnswers();
};

void TestHttpResponse::contentLength_data()
{
    QTest::addColumn<QByteArray>("value");
    // A length of -1 doubles as the mark for a refused value, so no row can expect -1 as a parsed
    // result.
    QTest::addColumn<qint64>("length"); // -1: refused
    QTest::newRow("zero") << QByteArray("0") << qint64(0);
    QTest::newRow("small") << QByteArray("1000") << qint64(1000);
    QTest::newRow("the largest taken, 2^62") << QByteArray("4611686018427387904") << (qint64(1) << 62);
    QTest::newRow("one past it") << QByteArray("4611686018427387905") << qint64(-1);
    // 2^63 - 1 still fits a qint64, so a check for overflow alone would let it through; the
    // refusal has to come from the 2^62 limit.
    QTest::newRow("the largest signed 64-bit number") << QByteArray("9223372036854775807") << qint64(-1);
    // Nineteen nines pass the largest signed 64-bit number by far.
    QTest::newRow("nineteen nines") << QByteArray("9999999999999999999") << qint64(-1);
    // 10^19 is too large for a signed 64-bit number but fits an unsigned one, which a conversion
    // to qint64 would turn negative.
    QTest::newRow("twenty digits") << QByteArray("10000000000000000000") << qint64(-1);
    // Parsing that stopped at the first non-digit would take this as 12.
    QTest::newRow("not a number") << QByteArray("12a") << qint64(-1);
    QTest::newRow("negative") << QByteArray("-1") << qint64(-1);
}

void TestHttpResponse::contentLength()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, length);
    HttpResponseReader reader;
    QByteArray body;
    const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Length: " + value + "\r\n\r\n";
    const bool fed = reader.feed(response.constData(), response.size(), body);
    // feed() reports a refused header by returning false, so its result must match the sign of the
    // row's length.
    QCOMPARE(fed, length >= 0);
    if (length < 0) {
        QVERIFY(reader.failed());
        QCOMPARE(reader.error(), QStringLiteral("bad Content-Length"));
    } else {
        QCOMPARE(reader.contentLength(), length);
        // With no body bytes fed, a length of 0 is complete at the blank line, while 1000 leaves
        // the reader waiting.
        QCOMPARE(reader.isDone(), length == 0);
    }
}

void TestHttpResponse::chunkSize_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("small") << QByteArray("1a") << true;
    // Fifteen hex digits of f are 2^60 - 1; the next row is 2^60, just one more, and is refused.
    // The cut for a chunk size therefore falls where a sixteenth digit begins.
    QTest::newRow("fifteen digits") << QByteArray("fffffffffffffff") << true;
    QTest::newRow("sixteen digits") << QByteArray("1000000000000000") << false;
    QTest::newRow("not a number") << QByteArray("xyz") << false;
}

void TestHttpResponse::chunkSize()
{
    QFETCH(QByteArray, size);
    QFETCH(bool, taken);
    HttpResponseReader reader;
    QByteArray body;
    // The response stops after the size line, without chunk data, so a true result from feed()
    // means that the size was accepted, not that the chunk is complete.
    const QByteArray response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + size + "\r\n";
    QCOMPARE(reader.feed(response.constData(), response.size(), body), taken);
    QCOMPARE(reader.failed(), !taken);
    if (!taken)
        QCOMPARE(reader.error(), QStringLiteral("bad chunk size"));
}

void TestHttpResponse::tunnelAnswers_data()
{
    QTest::addColumn<bool>("tunnel");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    // There is no Content-Length here, so whether the response has ended depends on what was
    // asked, not on its bytes.
    const QByteArray established = "HTTP/1.0 200 Connection established\r\nProxy-agent: p/1.0\r\n\r\n";
    QTest::newRow("200 to a CONNECT ends at its header") << true << established << true << 200
                                                         << QByteArray("Connection established");
    // The same to a GET is a body up to the end of the connection.
    QTest::newRow("200 to a GET waits for the close") << false << established << false << 200
                                                      << QByteArray("Connection established");
    const QByteArray refused = "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 5\r\n\r\n";
    QTest::newRow("407 to a CONNECT has its body") << true << refused << false << 407
                                                   << QByteArray("Proxy Authentication Required");
    // The five bytes match the Content-Length of 5, which turns the unfinished 407 above into a
    // finished one.
    QTest::newRow("407 with its body read") << true << refused + "abcde" << true << 407
                                            << QByteArray("Proxy Authentication Required");
    // The status line ends right after the code, without a space; the reason is then empty and the
    // status still reads 200.
    QTest::newRow("no reason phrase") << true << QByteArray("HTTP/1.1 200\r\n\r\n") << true << 200 << QByteArray();
}

void TestHttpResponse::tunnelAnswers()
{
    QFETCH(bool, tunnel);
    QFETCH(QByteArray, response);
    QFETCH(bool, done);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    HttpResponseReader reader;
    // The reader cannot tell a CONNECT's answer from its bytes, so it is told before the first
    // feed().
    if (tunnel)
        reader.expectTunnel();
    QByteArray body;
    // True is expected for the unfinished rows and the 407 rows too: neither is a protocol error.
    QVERIFY(reader.feed(response.constData(), response.size(), body));
    QVERIFY(reader.headerComplete());
    QCOMPARE(reader.isDone(), done);
    QCOMPARE(reader.status(), status);
    QCOMPARE(reader.reason(), reason);
    // This has force only for a 200 to a CONNECT, where no byte may be passed on as body; for the
    // other rows it holds whatever the body contains.
    QVERIFY(body.isEmpty() || !tunnel || status != 200);
}

QTEST_GUILESS_MAIN(TestHttpResponse)
#include "tst_httpresponse.moc"
