#include "net/downloadqueue.h"
#include "net/downloadtask.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/net/scripteddownloader.h"
#include "tests/net/scriptedserver.h"

#include "support/cancellation.h"
#include "support/hexception.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

using nettest::scriptedBody;
using namespace nettest;

namespace {

EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSetting(QLatin1String(key));
}

} // namespace

class TestDownloadQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void naming_data();
    void naming();
    void sharedDestinationIsNumbered();
    void overwriteReplacesOnlyAtTheEnd();
    void secondDownloadWaitsForTheFirst();
    void resumesAfterStoredBytes_data();
    void resumesAfterStoredBytes();
    void resumedLengthAtTheLimit();
    void retriesAreCapped_data();
    void retriesAreCapped();
    void remaining_data();
    void remaining();
    void noLengthResponse();
    void history();
    void historyDropsDeletedFiles();
    void clearHistoryKeepsRunning();
    void renameFailureIsAnError();
    void queuedStartFailureEndsThatRow();
    void startFailureKeepsNoRow();
    void requesterSlotsAreCalledByName();
    void requesterTokenIsWatchedNotShared();
    void resumedFromRealServerEqualsCurl_data();
    void resumedFromRealServerEqualsCurl();
    void brokenBodiesLeaveNoFile_data();
    void brokenBodiesLeaveNoFile();
    void stallResumesWithRange_data();
    void stallResumesWithRange();

public Q_SLOTS:
    void recordFinished(const DownloadInfo &info) { m_finishedFiles << info.file.toString(); }

private:
    std::unique_ptr<DownloadQueue> makeQueue();
    QString at(const QString &name) const { return m_dir->filePath(name); }
    QUrl url(const QString &name) const { return QUrl(QStringLiteral("http://example.org/") + name); }
    void script(const QString &name, const QList<Attempt> &attempts) { m_downloads.scripts[url(name).toString()] = attempts; }
    bool waitEnded(const DownloadTask *task) { return QTest::qWaitFor([task] { return task->info().finished; }, 5000); }

    QTemporaryDir m_settingsRoot;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDownloads m_downloads;
    QStringList m_finishedFiles;
};

void TestDownloadQueue::initTestCase()
{
    m_settings = std::make_unique<EnvironmentSettings>(false, m_settingsRoot.filePath(QStringLiteral("shared")),
                                                       m_settingsRoot.filePath(QStringLiteral("version")),
                                                       QStringList{QStringLiteral("UTF-8")});
}

void TestDownloadQueue::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_downloads = ScriptedDownloads();
    m_finishedFiles.clear();
    setting("Environment/Internet/Max Concurrent Downloads")->setPropertyValue(QStringLiteral("4"));
    setting("Environment/Internet/Max Download History Items")->setPropertyValue(QStringLiteral("100"));
    setting("Environment/Internet/Download History")->setStringList({});
}

void TestDownloadQueue::cleanup()
{
    m_downloads.release();
}

std::unique_ptr<DownloadQueue> TestDownloadQueue::makeQueue()
{
    auto queue = std::make_unique<DownloadQueue>();
    queue->setDownloaderFactory([this](const DownloadSettings &settings, QObject *parent) -> Downloader * {
        return new ScriptedDownloader(m_downloads, settings, parent);
    });
    return queue;
}

void TestDownloadQueue::naming_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");

    const QString longStem(250, QLatin1Char('x'));
    QTest::newRow("free") << "http://h/report.pdf" << 0 << QStringList() << "report.pdf";
    QTest::newRow("(1)") << "http://h/report.pdf" << 0 << QStringList{"report.pdf"} << "report(1).pdf";
    QTest::newRow("(2)") << "http://h/report.pdf" << 0 << QStringList{"report.pdf", "report(1).pdf"}
                         << "report(2).pdf";
    QTest::newRow("no dot") << "http://h/data" << 0 << QStringList{"data"} << "data(1)";
    QTest::newRow("complete suffix") << "http://h/a.tar.gz" << 0 << QStringList{"a.tar.gz"} << "a(1).tar.gz";
    QTest::newRow("overwrite keeps the name") << "http://h/a.zip" << int(DownloadOverwrite) << QStringList{"a.zip"}
                                              << "a.zip";
    QTest::newRow("name from URL") << "http://h:8/f.rss?a=1" << int(DownloadNameFromUrl) << QStringList()
                                   << "http3a2f2fh3a82ff.rss3fa3d1";
    QTest::newRow("name from URL, numbered by the file name")
        << "http://h/f.rss" << int(DownloadNameFromUrl) << QStringList{"http3a2f2fh2ff.rss"} << "f(1).rss";
    QTest::newRow("no file name") << "http://h/" << 0 << QStringList() << "download";
    QTest::newRow("dot dot") << "http://h/a/%2E%2E" << 0 << QStringList() << "download";
    const QByteArray digest =
        QCryptographicHash::hash((longStem + ".zip").toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    QTest::newRow("long name") << "http://h/" + longStem + ".zip" << 0 << QStringList()
                               << QString(191, 'x') + "-" + QString::fromLatin1(digest) + ".zip";
}

void TestDownloadQueue::naming()
{
    QFETCH(QString, address);
    QFETCH(int, flags);
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    for (const QString &file : existing)
        QVERIFY(writeFile(at(file), "old"));
    auto queue = makeQueue();
    QCOMPARE(queue->destinationFor(QUrl(address), m_dir->path(), flags), at(name));
}

// Two archives of one name from different places never share a part file,
// even when both may overwrite.
void TestDownloadQueue::sharedDestinationIsNumbered()
{
    auto queue = makeQueue();
    m_downloads.scripts["http://one.example/pack.zip"] = {served({"one"}, 3, true)};
    m_downloads.scripts["http://two.example/pack.zip"] = {served({"two"}, 3)};
    DownloadTask *first = queue->addDownload(QUrl("http://one.example/pack.zip"), m_dir->path(), nullptr,
                                             DownloadOverwrite);
    DownloadTask *second = queue->addDownload(QUrl("http://two.example/pack.zip"), m_dir->path(), nullptr,
                                              DownloadOverwrite);
    QCOMPARE(first->destination(), at("pack.zip"));
    QCOMPARE(second->destination(), at("pack(1).zip"));
    QVERIFY(waitEnded(second));
    m_downloads.release();
    QVERIFY(waitEnded(first));
    QCOMPARE(readFile(at("pack.zip")), QByteArray("one"));
    QCOMPARE(readFile(at("pack(1).zip")), QByteArray("two"));
}

void TestDownloadQueue::overwriteReplacesOnlyAtTheEnd()
{
    QVERIFY(writeFile(at("a.zip"), "old"));
    script("a.zip", {served({"new ", "body"}, 8, true)});
    auto queue = makeQueue();
    DownloadTask *task = queue->addDownload(url("a.zip"), m_dir->path(), nullptr, DownloadOverwrite);
    QTest::qWait(50);
    QCOMPARE(readFile(at("a.zip")), QByteArray("old"));
    QVERIFY(QFile::exists(at("a.zip.part")));
    m_downloads.release();
    QVERIFY(waitEnded(task));
    QCOMPARE(task->info().errorText, QString());
    QCOMPARE(readFile(at("a.zip")), QByteArray("new body"));
    QVERIFY(!QFile::exists(at("a.zip.part")));
}

void TestDownloadQueue::secondDownloadWaitsForTheFirst()
{
    setting("Environment/Internet/Max Concurrent Downloads")->setPropertyValue(QStringLiteral("1"));
    script("first", {served({"1"}, 1, true)});
    script("second", {served({"2"}, 1)});
    auto queue = makeQueue();
    QSignalSpy moved(queue.get(), &DownloadQueue::taskMoved);
    DownloadTask *first = queue->addDownload(url("first"), m_dir->path(), nullptr, 0);
    DownloadTask *second = queue->addDownload(url("second"), m_dir->path(), nullptr, 0);
    QVERIFY(first->inProgress());
    QVERIFY(second->isQueued());
    QVERIFY(!second->inProgress());
    QCOMPARE(queue->activeCount(), 1);
    QTest::qWait(50);
    QVERIFY(!m_downloads.offsets.contains(url("second").toString()));
    m_downloads.release();
    QVERIFY(waitEnded(first));
    QVERIFY(!second->isQueued());
    QVERIFY(second->inProgress() || second->info().finished);
    QVERIFY(moved.count() >= 1);
    QVERIFY(waitEnded(second));
    QCOMPARE(queue->activeCount(), 0);
    QCOMPARE(readFile(at("second")), QByteArray("2"));
}

void TestDownloadQueue::resumesAfterStoredBytes_data()
{
    QTest::addColumn<bool>("honoursRange");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::newRow("206: the 1,000 bytes are kept") << true << QList<qint64>{0, 1000};
    QTest::newRow("200: the body replaces them") << false << QList<qint64>{0, 1000};
}

void TestDownloadQueue::resumesAfterStoredBytes()
{
    QFETCH(bool, honoursRange);
    QFETCH(QList<qint64>, offsets);
    const QByteArray whole = scriptedBody(3000);
    Attempt dropped = failing({whole.left(1000)}, 3000, QStringLiteral("connection closed"));
    Attempt rest = honoursRange ? served({whole.mid(1000)}, 2000) : ignoringRange({whole}, 3000);
    script("file.bin", {dropped, rest});
    auto queue = makeQueue();
    DownloadTask *task = queue->addDownload(url("file.bin"), m_dir->path(), nullptr, 0);
    QVERIFY(waitEnded(task));
    QCOMPARE(m_downloads.offsets.value(url("file.bin").toString()), offsets);
    QCOMPARE(task->info().errorText, QString());
    QVERIFY(readFile(at("file.bin")) == whole);
}

// A resumed download whose server announces the largest length there is
// still ends with the file whole: the whole length (the part here plus the
// announced rest) is held at the largest qint64 rather than overflowing
// (which the sanitizer build reports), and no length seen goes negative.
void TestDownloadQueue::resumedLengthAtTheLimit()
{
    const QByteArray whole = scriptedBody(3000);
    script("huge.bin", {failing({whole.left(1000)}, 3000, QStringLiteral("connection closed")),
                        served({whole.mid(1000)}, std::numeric_limits<qint64>::max())});
    auto queue = makeQueue();
    DownloadTask *task = queue->addDownload(url("huge.bin"), m_dir->path(), nullptr, 0);
    QList<qint64> totals;
    connect(task, &DownloadTask::progress, this, [&totals](const DownloadInfo &info) { totals.append(info.total); });
    QVERIFY(waitEnded(task));
    QCOMPARE(m_downloads.offsets.value(url("huge.bin").toString()), (QList<qint64>{0, 1000}));
    QVERIFY(std::all_of(totals.cbegin(), totals.cend(), [](qint64 total) { return total >= -1; }));
    QVERIFY(readFile(at("huge.bin")) == whole);
}

void TestDownloadQueue::retriesAreCapped_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("starts");
    QTest::newRow("an empty piece earns none") << QByteArray("") << 5 << 1;
    QTest::newRow("growth earns at most 20") << QByteArray("x") << 30 << 1 + DownloadTask::maxRetries;
}

void TestDownloadQueue::retriesAreCapped()
{
    QFETCH(QByteArray, piece);
    QFETCH(int, attempts);
    QFETCH(int, starts);
    QList<Attempt> script;
    for (int i = 0; i < attempts; ++i)
        script << failing({piece}, 0, QStringLiteral("failure %1").arg(i + 1));
    this->script("f", script);
    auto queue = makeQueue();
    QSignalSpy errors(queue.get(), &DownloadQueue::finished);
    DownloadTask *task = queue->addDownload(url("f"), m_dir->path(), nullptr, 0);
    QVERIFY(waitEnded(task));
    QCOMPARE(m_downloads.offsets.value(url("f").toString()).size(), starts);
    QCOMPARE(task->info().errorText, QStringLiteral("failure %1").arg(starts));
    QVERIFY(!QFile::exists(at("f.part")));
    QVERIFY(!QFile::exists(at("f")));
}

void TestDownloadQueue::remaining_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.5 rounds up to 2") << qint64(600000) << qint64(60000) << qint64(10000) << "2 minutes remaining";
    QTest::newRow("result 1") << qint64(600000) << qint64(60000) << qint64(5000) << "1 minute remaining";
    QTest::newRow("result 0") << qint64(600000) << qint64(600000) << qint64(5000) << "1 minute remaining";
    QTest::newRow("no length") << qint64(0) << qint64(5000) << qint64(5000) << "1 minute remaining";
    QTest::newRow("past 2 GiB") << qint64(6) << qint64(3) << qint64(3) << "1 minute remaining";
    QTest::newRow("large counts") << (qint64(5) << 30) << (qint64(1) << 30) << qint64(60000) << "4 minutes remaining";
    // A server's largest length after one byte in a day: held, never cast
    // beyond qint64; nothing done yet is no estimate.
    QTest::newRow("largest length") << std::numeric_limits<qint64>::max() << qint64(1) << qint64(86400000)
                                    << "1000000000000 minutes remaining";
    QTest::newRow("nothing done") << qint64(600000) << qint64(0) << qint64(5000) << "1 minute remaining";
}

void TestDownloadQueue::remaining()
{
    QFETCH(qint64, total);
    QFETCH(qint64, done);
    QFETCH(qint64, elapsed);
    QFETCH(QString, text);
    QCOMPARE(DownloadTask::remainingText(total, done, elapsed), text);
}

void TestDownloadQueue::noLengthResponse()
{
    script("n", {served({"abc", "def"}, 0, true)});
    auto queue = makeQueue();
    DownloadTask *task = queue->addDownload(url("n"), m_dir->path(), nullptr, 0);
    QCOMPARE(task->rowHeight(), 48);
    QSignalSpy progress(task, &DownloadTask::progress);
    QSignalSpy changed(task, &DownloadTask::changed);
    int heightAtFirst = 0;
    QString statusAtFirst;
    connect(task, &DownloadTask::progress, this, [&](const DownloadInfo &info) {
        if (heightAtFirst == 0 && !info.finished) {
            heightAtFirst = task->rowHeight();
            statusAtFirst = task->statusText();
        }
    });
    m_downloads.release();
    QVERIFY(waitEnded(task));
    const DownloadInfo first = progress.first().first().value<DownloadInfo>();
    QCOMPARE(first.total, 0);
    QCOMPARE(first.done, 3);
    QCOMPARE(heightAtFirst, 64);
    QCOMPARE(statusAtFirst, QStringLiteral("1 minute remaining"));
    QCOMPARE(task->info().total, -1);
    QCOMPARE(task->rowHeight(), 48);
    QCOMPARE(task->statusText(), QStringLiteral("6 bytes - example.org"));
}

void TestDownloadQueue::history()
{
    setting("Environment/Internet/Max Download History Items")->setPropertyValue(QStringLiteral("2"));
    for (const char *name : {"a", "hidden", "b", "c"})
        script(name, {served({name}, 1)});
    auto queue = makeQueue();
    // One after the other: the list keeps the order of the requests.
    for (const char *name : {"a", "hidden", "b", "c"}) {
        const int flags = QByteArray(name) == "hidden" ? int(DownloadHidden) : 0;
        QVERIFY(waitEnded(queue->addDownload(url(name), m_dir->path(), nullptr, flags)));
    }
    const QStringList expected{url("a").toString() + "," + at("a") + ",", url("b").toString() + "," + at("b") + ","};
    QCOMPARE(setting("Environment/Internet/Download History")->listValue(), expected);

    // Read back, by a queue of a later session: the hidden download is not there.
    auto later = makeQueue();
    later->loadHistory();
    QCOMPARE(int(later->tasks().size()), 2);
    QCOMPARE(later->tasks().at(0)->destination(), at("a"));
    QCOMPARE(later->tasks().at(1)->statusText(), QStringLiteral("1 byte - example.org"));
    QVERIFY(!later->tasks().at(0)->isActive());

    // A password in the URL never reaches the settings.
    const QUrl secret(QStringLiteral("http://user:secret@example.org/d"));
    m_downloads.scripts[secret.toString()] = {served({"d"}, 1)};
    QVERIFY(waitEnded(later->addDownload(secret, m_dir->path(), nullptr, 0)));
    setting("Environment/Internet/Max Download History Items")->setPropertyValue(QStringLiteral("10"));
    QVERIFY(waitEnded(later->addDownload(url("e"), m_dir->path(), nullptr, 0)));
    const QString stored = setting("Environment/Internet/Download History")->propertyValue();
    QVERIFY(stored.contains(QStringLiteral("http://example.org/d,")));
    QVERIFY(!stored.contains(QStringLiteral("secret")));
}

void TestDownloadQueue::historyDropsDeletedFiles()
{
    QVERIFY(writeFile(at("kept"), "k"));
    setting("Environment/Internet/Download History")
        ->setStringList({"http://h/kept," + at("kept") + ",", "http://h/gone," + at("gone") + ",", "broken"});
    auto queue = makeQueue();
    queue->loadHistory();
    QCOMPARE(int(queue->tasks().size()), 1);
    QCOMPARE(queue->tasks().front()->destination(), at("kept"));
}

void TestDownloadQueue::clearHistoryKeepsRunning()
{
    QVERIFY(writeFile(at("old"), "o"));
    setting("Environment/Internet/Download History")->setStringList({"http://h/old," + at("old") + ","});
    script("running", {served({"r"}, 1, true)});
    auto queue = makeQueue();
    queue->loadHistory();
    DownloadTask *running = queue->addDownload(url("running"), m_dir->path(), nullptr, 0);
    QCOMPARE(int(queue->tasks().size()), 2);
    queue->clearHistory();
    QCOMPARE(int(queue->tasks().size()), 1);
    QCOMPARE(queue->tasks().front(), running);
    QCOMPARE(setting("Environment/Internet/Download History")->listValue(), QStringList());
    m_downloads.release();
    QVERIFY(waitEnded(running));
    QCOMPARE(setting("Environment/Internet/Download History")->listValue().size(), 1);
}

void TestDownloadQueue::renameFailureIsAnError()
{
    script("r.zip", {served({"body"}, 4, true)});
    auto queue = makeQueue();
    DownloadTask *task = queue->addDownload(url("r.zip"), m_dir->path(), nullptr, 0);
    QSignalSpy errors(task, &DownloadTask::error);
    QVERIFY(QDir().mkpath(at("r.zip/inside")));
    m_downloads.release();
    QVERIFY(waitEnded(task));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(task->info().errorText, QStringLiteral("cannot rename %1 to %2").arg(at("r.zip.part"), at("r.zip")));
    QVERIFY(QFileInfo(at("r.zip")).isDir());
}

void TestDownloadQueue::queuedStartFailureEndsThatRow()
{
    setting("Environment/Internet/Max Concurrent Downloads")->setPropertyValue(QStringLiteral("1"));
    script("first", {served({"1"}, 1, true)});
    script("third", {served({"3"}, 1)});
    auto queue = makeQueue();
    DownloadTask *first = queue->addDownload(url("first"), m_dir->path(), nullptr, 0);
    DownloadTask *second = queue->addDownload(url("second"), m_dir->path(), nullptr, 0);
    DownloadTask *third = queue->addDownload(url("third"), m_dir->path(), nullptr, 0);
    QSignalSpy progress(second, &DownloadTask::progress);
    QSignalSpy finished(second, &DownloadTask::finished);
    QSignalSpy errors(second, &DownloadTask::error);
    QVERIFY(QDir().mkpath(at("second.part/inside")));
    m_downloads.release();
    QVERIFY(waitEnded(first));
    QVERIFY(waitEnded(third));
    QCOMPARE(second->info().finished, true);
    QCOMPARE(second->info().errorText, QStringLiteral("cannot open %1.part for writing").arg(at("second")));
    QCOMPARE(progress.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(readFile(at("third")), QByteArray("3"));
    QCOMPARE(queue->activeCount(), 0);
}

// A download that cannot start at once is refused whole: the queue keeps
// no row of it, and the next download takes the free place.
void TestDownloadQueue::startFailureKeepsNoRow()
{
    setting("Environment/Internet/Max Concurrent Downloads")->setPropertyValue(QStringLiteral("1"));
    script("next", {served({"n"}, 1)});
    auto queue = makeQueue();
    QVERIFY(QDir().mkpath(at("blocked.part/inside")));
    QString error;
    try {
        queue->addDownload(url("blocked"), m_dir->path(), nullptr, 0);
    } catch (const HException &exception) {
        error = exception.text();
    }
    QCOMPARE(error, QStringLiteral("cannot open %1.part for writing").arg(at("blocked")));
    QVERIFY(queue->tasks().empty());
    QCOMPARE(queue->activeCount(), 0);
    DownloadTask *next = queue->addDownload(url("next"), m_dir->path(), nullptr, 0);
    QCOMPARE(queue->activeCount(), 1);
    m_downloads.release();
    QVERIFY(waitEnded(next));
    QCOMPARE(readFile(at("next")), QByteArray("n"));
}

void TestDownloadQueue::requesterSlotsAreCalledByName()
{
    script("s", {served({"s"}, 1)});
    auto queue = makeQueue();
    const DownloadInfo *info =
        queue->download(url("s"), m_dir->path(), nullptr, 0, nullptr, nullptr, this, "recordFinished");
    QVERIFY(QTest::qWaitFor([info] { return info->finished; }, 5000));
    QCOMPARE(m_finishedFiles, QStringList{at("s")});
    script("t", {served({"t"}, 1)});
    queue->download(url("t"), m_dir->path(), nullptr, 0, nullptr, nullptr, this, SLOT(recordFinished(DownloadInfo)));
    QVERIFY(QTest::qWaitFor([this] { return m_finishedFiles.size() == 2; }, 5000));
}

// One token for several downloads (a run of the package manager): each
// download's budget is its own, a row stopped or deleted with the history
// leaves the token alone, and cancelling the token stops what still runs.
void TestDownloadQueue::requesterTokenIsWatchedNotShared()
{
    script("a", {served({"aaaa"}, 4)});
    script("b", {served({"bbbb"}, 4)});
    script("c", {served({"c"}, 1, true)});
    script("d", {served({"d"}, 1, true)});
    auto queue = makeQueue();
    Cancellation token;
    DownloadTask *a = queue->addDownload(url("a"), m_dir->path(), nullptr, 0, &token, 5);
    DownloadTask *b = queue->addDownload(url("b"), m_dir->path(), nullptr, 0, &token, 5);
    QVERIFY(waitEnded(a));
    QVERIFY(waitEnded(b));
    // Eight bytes in all, under each download's five.
    QCOMPARE(a->info().errorText, QString());
    QCOMPARE(b->info().errorText, QString());
    QVERIFY(!token.stopped());
    QCOMPARE(token.stepsTaken(), quint64(0));

    DownloadTask *c = queue->addDownload(url("c"), m_dir->path(), nullptr, 0, &token);
    DownloadTask *d = queue->addDownload(url("d"), m_dir->path(), nullptr, 0, &token);
    c->stop();
    queue->clearHistory();
    QVERIFY(!token.stopped());
    token.cancel();
    m_downloads.release();
    QVERIFY(waitEnded(d));
    QVERIFY2(!d->info().errorText.isEmpty(), "the cancelled token stopped the download");
    QVERIFY(!QFile::exists(at("d")));
}

// A transfer dropped after 1,000 bytes and resumed gives the file curl
// makes from a 1,000-byte start with "-C -".
void TestDownloadQueue::resumedFromRealServerEqualsCurl_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("qt") << "Qt";
    QTest::newRow("threaded") << "System";
}

void TestDownloadQueue::resumedFromRealServerEqualsCurl()
{
    QFETCH(QString, backend);
    setting("Environment/Internet/HTTP Backend")->setPropertyValue(backend);
    nettest::ScriptedServer server;
    QVERIFY(server.start());
    auto queue = std::make_unique<DownloadQueue>();
    DownloadTask *task = queue->addDownload(server.url("/flaky/300000/1000/" + backend), m_dir->path(), nullptr, 0);
    QVERIFY(waitEnded(task));
    QCOMPARE(task->info().errorText, QString());
    QCOMPARE(task->retries(), 1);
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).header("Range"), QStringLiteral("bytes=1000-"));

    const QString oracle = at("oracle.bin");
    QVERIFY(writeFile(oracle, scriptedBody(1000)));
    nettest::curlBody(server.url("/body/300000"), {"-C", "-", "-o", oracle});
    QVERIFY(readFile(task->destination()) == readFile(oracle));
    QCOMPARE(readFile(oracle).size(), 300000);
}

// A body that ends short or whose chunk framing breaks fails: the error
// says why, and neither the file nor its ".part" is left behind.
void TestDownloadQueue::brokenBodiesLeaveNoFile_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    for (const char *backend : {"Qt", "System"}) {
        const char *cut = "connection closed before the end of the body";
        QTest::addRow("%s: cut body", backend) << backend << "/drop/5000/1000/cut.bin" << cut;
        QTest::addRow("%s: cut at once", backend) << backend << "/drop/5000/0/cut.bin" << cut;
        QTest::addRow("%s: bad chunk size", backend) << backend << "/badchunk/2500/bad.bin" << "bad chunk size";
    }
}

void TestDownloadQueue::brokenBodiesLeaveNoFile()
{
    QFETCH(QString, backend);
    QFETCH(QString, path);
    QFETCH(QString, error);
    setting("Environment/Internet/HTTP Backend")->setPropertyValue(backend);
    nettest::ScriptedServer server;
    QVERIFY(server.start());
    auto queue = std::make_unique<DownloadQueue>();
    DownloadTask *task = queue->addDownload(server.url(path), m_dir->path(), nullptr, 0);
    QVERIFY(QTest::qWaitFor([task] { return task->info().finished; }, 30000));
    QVERIFY2(!task->info().errorText.isEmpty(), "a broken body was taken as complete");
    if (!error.isEmpty())
        QCOMPARE(task->info().errorText, error);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A server that stops sending after 1,000 bytes: the stall ends that
// attempt only, the next asks for the rest with a range and completes.
void TestDownloadQueue::stallResumesWithRange_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("qt") << "Qt";
    QTest::newRow("threaded") << "System";
}

void TestDownloadQueue::stallResumesWithRange()
{
    QFETCH(QString, backend);
    setting("Environment/Internet/HTTP Backend")->setPropertyValue(backend);
    nettest::ScriptedServer server;
    QVERIFY(server.start());
    auto queue = std::make_unique<DownloadQueue>();
    queue->setStallLimit(std::chrono::milliseconds(500));
    DownloadTask *task = queue->addDownload(server.url("/stallonce/300000/1000/" + backend), m_dir->path(), nullptr, 0);
    QVERIFY(QTest::qWaitFor([task] { return task->info().finished; }, 20000));
    QCOMPARE(task->info().errorText, QString());
    QCOMPARE(task->retries(), 1);
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).header("Range"), QString());
    QCOMPARE(requests.at(1).header("Range"), QStringLiteral("bytes=1000-"));
    QVERIFY(readFile(task->destination()) == scriptedBody(300000));
}

QTEST_GUILESS_MAIN(TestDownloadQueue)
#include "tst_downloadqueue.moc"
