// The package system's downloader over the download queue: the list is
// fetched into the directory replacing the old one, the end reported once
// to `finished`, a failure to `failed` after it, and a part file that cannot
// be made reported as a failure too.

#include "net/downloadqueue.h"
#include "packages/download/queuepackagedownloader.h"
#include "settings/environment/environmentsettings.h"
#include "tests/net/scripteddownloader.h"
#include "tests/net/scriptedserver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nettest;

class TestQueuePackageDownloader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsAreReported_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("success") << false << false << QStringList{"finished"};
        QTest::newRow("failure") << true << false << QStringList{"finished", "failed"};
        QTest::newRow("no part file") << false << true << QStringList{"finished", "failed"};
    }

    void endsAreReported()
    {
        QFETCH(bool, fails);
        QFETCH(bool, blocked);
        QFETCH(QStringList, calls);
        QTemporaryDir root;
        EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                     QStringList{QStringLiteral("UTF-8")});
        QTemporaryDir directory;
        QVERIFY(writeFile(directory.filePath(QStringLiteral("package.lst")), "old"));
        if (blocked)
            QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("package.lst.part/inside"))));
        ScriptedDownloads downloads;
        const QUrl url(QStringLiteral("http://packages.example.org/package.lst"));
        downloads.scripts[url.toString()] = {fails ? failing({}, 0, QStringLiteral("HTTP status 404")) : served({"new"}, 3)};
        DownloadQueue queue;
        queue.setDownloaderFactory([&downloads](const DownloadSettings &snapshot, QObject *parent) -> Downloader * {
            return new ScriptedDownloader(downloads, snapshot, parent);
        });
        QueuePackageDownloader downloader(&queue);
        QStringList seen;
        QString file;
        QString failure;
        downloader.download(
            url, directory.path(), true,
            [&](const PackageDownload &info) {
                seen << QStringLiteral("finished");
                file = info.file;
            },
            [&](const PackageDownload &info) {
                seen << QStringLiteral("failed");
                failure = info.errorText;
            });
        QVERIFY(seen.isEmpty()); // every end comes through the event loop
        QTRY_COMPARE(seen, calls);
        QTest::qWait(20);
        QCOMPARE(seen, calls);
        // The failure box of the package list shows what went wrong.
        if (fails)
            QVERIFY2(failure.contains(QLatin1String("404")), qPrintable(failure));
        else if (blocked)
            QVERIFY(!failure.isEmpty());
        if (!fails && !blocked) {
            QCOMPARE(file, directory.filePath(QStringLiteral("package.lst")));
            QCOMPARE(readFile(file), QByteArray("new"));
        }
    }
};

QTEST_GUILESS_MAIN(TestQueuePackageDownloader)
#include "tst_queuepackagedownloader.moc"
