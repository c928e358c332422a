/*
 * Checks how TextDownloader turns a transfer into a file: the name it picks, the ".part" file it
 * writes through, the exceptions it throws and the progress it prints. Most tests drive it with a
 * scripted downloader that emits its signals from the event loop, so failures can be placed
 * exactly. The last two run it with the configured downloader against small Python servers on the
 * loopback address. init() gives every test and data row a new temporary directory and script,
 * which a test then adjusts before it calls download().
 */
#include "net/textdownloader.h"
#include "support/cancellation.h"
#include "support/hexception.h"
#include "support/path.h"
#include "tests/net/scriptedserver.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

using nettest::readFile;
using nettest::writeFile;

namespace {

// A downloader that plays a script from the event loop: the chunks with
// their progress, then the end. Like a threaded downloader, abort() only
// stops the data; the end still comes, with the scripted error flag.
class FakeDownloader : public Downloader
{
public:
    QList<QByteArray> chunks;
    // Passed on as it stands in downloadProgress, not derived from the chunks, so a script can
    // claim a larger total than it sends.
    int total = 0;
    bool error = false;
    QString errorText;
    // Called inside start(), before any chunk is delivered; a test can use it to change the file
    // system under a running download.
    std::function<void()> onStart;
    QUrl requested;
    bool aborted = false;

    void start(const QUrl &url, qint64) override
    {
        requested = url;
        if (onStart)
            onStart();
        // The signals wait for the event loop, so start() returns before the first of them, as
        // with a real transfer. With this object as context, the timer is dropped if the
        // downloader is destroyed first.
        QTimer::singleShot(0, this, [this] {
            int done = 0;
            for (const QByteArray &chunk : chunks) {
                // Looked at before each chunk: an abort() made while a chunk is being received
                // stops the next one, but the progress of the current chunk is still reported.
                if (aborted)
                    break;
                done += int(chunk.size());
                Q_EMIT dataReceived(chunk);
                Q_EMIT downloadProgress(done, total);
            }
            // Sent after an abort too, and with error false if the script says so. The receiver
            // has to remember by itself why it aborted.
            Q_EMIT downloadComplete(error);
        });
    }
    void abort() override { aborted = true; }
    QString errorString() const override { return errorText; }
};

// Standard output of this process, into a file while it lives.
class CapturedOutput
{
public:
    explicit CapturedOutput(const QString &path) : m_path(path)
    {
        // Text already buffered belongs to the old output; unflushed, it would end up in the
        // captured file.
        std::fflush(stdout);
        m_saved = ::dup(1);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 1);
        ::close(file);
    }
    // Also brings the output back when download() throws while the capture is alive.
    ~CapturedOutput() { restore(); }
    // Ends the capture before it reads, so later output is not part of the result. A file that
    // cannot be opened gives an empty array.
    QByteArray bytes()
    {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore()
    {
        // -1 marks an output already restored, which lets the destructor follow bytes() without
        // closing the descriptor twice.
        if (m_saved < 0)
            return;
        // Has to come before dup2(): text still in the buffer would otherwise go to the real
        // output and be absent from the file.
        std::fflush(stdout);
        ::dup2(m_saved, 1);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

// Port 0 lets the system choose. The listening socket closes when the function returns, which
// frees the port for the child process.
quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// A started process is not yet a listening one, so the connection is tried up to 100 times. With
// at most 100 ms for a try and 50 ms between tries, it gives up after about 15 seconds.
bool waitForServer(quint16 port)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Sends the headers of a long body and ten bytes of it, then nothing.
const char stallingServer[] = "import socket, sys, time\n"
                              "s = socket.socket()\n"
                              "s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                              "s.bind(('127.0.0.1', int(sys.argv[1])))\n"
                              "s.listen(5)\n"
                              "while True:\n"
                              "    c, _ = s.accept()\n"
                              "    c.recv(65536)\n"
                              "    c.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: 100000\\r\\n\\r\\n0123456789')\n"
                              "    time.sleep(60)\n";

} // namespace

class TestTextDownloader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void naming_data();
    void naming();
    void failedTransferLeavesNothing();
    void writeFailureIsAnError();
    void partFileCannotBeCreated();
    void noFileName_data();
    void noFileName();
    void progressOnStandardOutput();
    void quietPrintsNothing();
    void realServer();
    void stalledServerIsStopped();

private:
    FakeDownloader *fake(TextDownloader &downloader);
    QString at(const QString &name) const { return m_dir->filePath(name); }
    // Declared before m_downloader and so destroyed after it: the directory outlives the object
    // that writes into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A plain pointer, handed to m_downloader in init() and never deleted here; the tests use it
    // to set the script and to see what was asked of it.
    FakeDownloader *m_fake = nullptr;
    std::unique_ptr<TextDownloader> m_downloader;
};

void TestTextDownloader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fake = new FakeDownloader;
    m_fake->chunks = {"hello ", "world"};
    // The six bytes of "hello " and the five of "world".
    m_fake->total = 11;
    m_downloader = std::make_unique<TextDownloader>(m_fake);
    m_downloader->setQuiet(true);
}

void TestTextDownloader::naming_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("overwrite");
    // Relative to the temporary directory; a slash in it makes naming() ask for the directory
    // new/dir.
    QTest::addColumn<QString>("written");
    QTest::newRow("free name") << "http://h/a.zip" << QStringList() << false << "a.zip";
    // Both a.zip and a(1).zip are taken, so the count goes on to 2.
    QTest::newRow("numbered past two") << "http://h/a.zip" << QStringList{"a.zip", "a(1).zip"} << false << "a(2).zip";
    QTest::newRow("no suffix") << "http://h/data" << QStringList{"data"} << false << "data(1)";
    // The number goes before the first dot, not the last: pack(1).tar.gz rather than
    // pack.tar(1).gz.
    QTest::newRow("suffix after the first dot") << "http://h/pack.tar.gz" << QStringList{"pack.tar.gz"} << false
                                                << "pack(1).tar.gz";
    // Overwriting takes the plain name at once; the numbered file beside it plays no part and
    // keeps its content.
    QTest::newRow("overwrite") << "http://h/a.zip" << QStringList{"a.zip", "a(1).zip"} << true << "a.zip";
    // Only the last part of the URL's path becomes the name; its "sub" does not appear on disk,
    // and the missing target directories are created.
    QTest::newRow("into a new directory") << "http://h/sub/a.zip" << QStringList() << false << "new/dir/a.zip";
}

void TestTextDownloader::naming()
{
    QFETCH(QString, url);
    QFETCH(QStringList, existing);
    QFETCH(bool, overwrite);
    QFETCH(QString, written);
    for (const QString &name : existing)
        QVERIFY(writeFile(at(name), "old"));
    const QString directory = written.contains('/') ? at("new/dir") : m_dir->path();
    QCOMPARE(m_downloader->download(QUrl(url), Path(directory), overwrite, "t"), at(written));
    QCOMPARE(m_fake->requested, QUrl(url));
    QCOMPARE(readFile(at(written)), QByteArray("hello world"));
    QVERIFY(!QFile::exists(at(written) + ".part"));
    // Files that were there before must keep their content, except the one whose name was
    // deliberately overwritten.
    for (const QString &name : existing) {
        if (name != written)
            QCOMPARE(readFile(at(name)), QByteArray("old"));
    }
}

void TestTextDownloader::failedTransferLeavesNothing()
{
    QVERIFY(writeFile(at("a.zip"), "old"));
    // The script still delivers both chunks, so the failure arrives after all 11 bytes. Although
    // overwriting is allowed, the old file must survive, which rules out writing to it before the
    // transfer has succeeded.
    m_fake->error = true;
    m_fake->errorText = "connection refused";
    try {
        m_downloader->download(QUrl("http://h/a.zip"), Path(m_dir->path()), true, "t");
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(e.text(), QString("connection refused"));
    }
    QVERIFY(!QFile::exists(at("a.zip.part")));
    QCOMPARE(readFile(at("a.zip")), QByteArray("old"));
}

// A directory put at the ".part" path after it was made: the write fails,
// and a downloader that then completes without an error must not turn it
// into a success.
void TestTextDownloader::writeFailureIsAnError()
{
    QVERIFY(writeFile(at("a.zip"), "old"));
    const QString part = at("a.zip.part");
    m_fake->onStart = [part] {
        QFile::remove(part);
        QDir().mkdir(part);
    };
    try {
        m_downloader->download(QUrl("http://h/a.zip"), Path(m_dir->path()), true, "t");
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(e.text(), "cannot write " + part);
    }
    // The script has no error of its own, so both the abort and the exception stem from the failed
    // write.
    QVERIFY(m_fake->aborted);
    QCOMPARE(readFile(at("a.zip")), QByteArray("old"));
}

void TestTextDownloader::partFileCannotBeCreated()
{
    // A directory in the place of the ".part" file cannot be opened for writing, not even by root,
    // whom file permissions would not stop.
    QVERIFY(QDir().mkdir(at("a.zip.part")));
    try {
        m_downloader->download(QUrl("http://h/a.zip"), Path(m_dir->path()), false, "t");
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(e.text(), "cannot open " + at("a.zip.part") + " for writing");
    }
    QVERIFY(!QFile::exists(at("a.zip")));
}

// The last part of these paths is empty, "." or "..", and none of them names a file; the dots
// would point at a directory.
void TestTextDownloader::noFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << "http://h/";
    QTest::newRow("dot") << "http://h/a/.";
    QTest::newRow("dot dot") << "http://h/a/..";
    QTest::newRow("no path") << "http://h";
}

void TestTextDownloader::noFileName()
{
    QFETCH(QString, url);
    try {
        m_downloader->download(QUrl(url), Path(at("target")), false, "t");
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(e.text(), "no file name in " + QUrl(url).toString());
    }
    QVERIFY(!QFile::exists(at("target"))); // nothing created
    // No URL reached the downloader and the target directory was not made, so the name has to be
    // checked before either step.
    QVERIFY(m_fake->requested.isEmpty());
}

void TestTextDownloader::progressOnStandardOutput()
{
    m_downloader->setQuiet(false);
    m_fake->chunks = {"12345", "67890"};
    // Twice the ten bytes sent, which makes the steps 5/20 = 25% and 10/20 = 50%. Ending short of
    // the total is not an error here.
    m_fake->total = 20;
    QByteArray output;
    {
        // The inner block ends the capture before the comparison, so a failure message goes to the
        // real output.
        CapturedOutput captured(at("stdout"));
        m_downloader->download(QUrl("http://h/a.zip"), Path(at("out")), false, "a.zip");
        output = captured.bytes();
    }
    // Each percentage, as in " (25%)", is six characters long and is wiped by six groups of
    // backspace, space, backspace. The last one is wiped too, which leaves the title and a
    // newline.
    QCOMPARE(output, QByteArray("Downloading a.zip  (25%)\b \b\b \b\b \b\b \b\b \b\b \b (50%)"
                                "\b \b\b \b\b \b\b \b\b \b\b \b\n"));
}

void TestTextDownloader::quietPrintsNothing()
{
    QByteArray output;
    {
        CapturedOutput captured(at("stdout"));
        m_downloader->download(QUrl("http://h/a.zip"), Path(at("out")), false, "a.zip");
        output = captured.bytes();
    }
    QCOMPARE(output, QByteArray());
}

void TestTextDownloader::realServer()
{
    const QString python = testrequire::requireProgram("python3", "python3");
    if (python.isEmpty())
        return;
    QVERIFY(QDir().mkdir(at("served")));
    // 200003 bytes; the different ending shows up a body that was cut short or put together in the
    // wrong order.
    const QByteArray body = QByteArray(200000, 'x') + "end";
    QVERIFY(writeFile(at("served/file.bin"), body));
    const quint16 port = freePort();
    QProcess server;
    server.start(python, {"-m", "http.server", "--bind", "127.0.0.1", "--directory", at("served"),
                          QString::number(port)});
    QVERIFY(waitForServer(port));
    // Built from settings instead of a fake, so a real transfer runs here.
    TextDownloader downloader(DownloadSettings::read());
    downloader.setQuiet(true);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const QString written = downloader.download(QUrl(base + "file.bin"), Path(at("got")), false, "file");
    QCOMPARE(written, at("got/file.bin"));
    QCOMPARE(readFile(written), body);
    try {
        // Python's server sends an error page along with the 404. Its bytes must not be left
        // behind as a file, neither under the final name nor as ".part".
        downloader.download(QUrl(base + "missing.bin"), Path(at("got")), false, "missing");
        QFAIL("no exception for 404");
    } catch (const HException &e) {
        QVERIFY2(!e.text().isEmpty(), "an error text");
    }
    QVERIFY(!QFile::exists(at("got/missing.bin.part")));
    QVERIFY(!QFile::exists(at("got/missing.bin")));
    // The server runs until it is stopped, so it is killed and then waited for.
    server.kill();
    server.waitForFinished();
}

void TestTextDownloader::stalledServerIsStopped()
{
    const QString python = testrequire::requireProgram("python3", "python3");
    if (python.isEmpty())
        return;
    const quint16 port = freePort();
    QProcess server;
    // With "-c", Python puts the port into sys.argv[1], where the script reads it.
    server.start(python, {"-c", stallingServer, QString::number(port)});
    QVERIFY(waitForServer(port));
    TextDownloader downloader(DownloadSettings::read());
    downloader.setQuiet(true);
    // The name given here turns up in the exception's text, after the "download stopped: " that
    // precedes the token's own reason.
    Cancellation token = Cancellation::withBudget(std::chrono::seconds(1), 0, "the download");
    QElapsedTimer timer;
    timer.start();
    try {
        downloader.download(QUrl(QStringLiteral("http://127.0.0.1:%1/slow.bin").arg(port)), Path(m_dir->path()),
                            false, "slow", &token);
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(e.text(), QString("download stopped: the download stopped: its time budget of 1 s ran out"));
    }
    // Far below the 60 seconds the server sleeps, so the return is due to the budget of one second
    // and not to the server closing the connection.
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(!QFile::exists(at("slow.bin.part")));
    QVERIFY(!QFile::exists(at("slow.bin")));
    server.kill();
    server.waitForFinished();
}

// No display is needed, but the application object is: the fake's timer and the real transfers
// depend on its event loop.
QTEST_GUILESS_MAIN(TestTextDownloader)
#include "tst_textdownloader.moc"
