// Moving the packages directory: the same directory (also through macros),
// quiet and first switches, an existing target, No (cached lists only, and
// fresh downloads when one is missing), Yes (the tree copied, hidden files
// not), a cancelled copy undone, a failed copy reported; a refresh asked
// for during the copy runs once afterwards.

#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "tests/packages/kwqtest.h"
#include "tests/packages/packagesystemtest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;
using namespace packagesystemtest;

namespace {

// The root is declared first because old and fresh take their paths from it as they are
// initialised; macros likewise precedes the system that is constructed with it. Nothing here
// creates fresh, so a test that wants an existing target has to make it.
struct Fixture {
    QTemporaryDir root;
    MacroTable macros;
    PackageSystem system {nullptr, macros};
    ScriptedPackageUi ui;
    RecordingDownloader downloader;
    QString old = root.filePath("old");
    QString fresh = root.filePath("new");

    // The old directory with an installed package, its cached list (of
    // the repository "one") and a hidden file; the system switched to it.
    Fixture()
    {
        system.setUi(&ui);
        system.setDownloader(&downloader);
        system.addRepositories({"https://remote.example.org/p|one"});
        writeFile(old + "/packages/inst_package.xml", "<package name=\"Inst\" version=\"1.0\"/>");
        writeFile(old + "/downloads/one/package.lst", listText(onePackage("Listed")).toUtf8());
        writeFile(old + "/samples/a/b.c", "int b;");
        writeFile(old + "/.hidden", "h");
        // The files are on disk before this switch, so the table holds both "Inst" and "Listed" as
        // soon as the constructor returns. The second argument makes the switch quiet.
        system.setDestinationDirectory(old, true);
    }
};

} // namespace

class TestPackageDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameDirectory()
    {
        Fixture fixture;
        QCOMPARE(tableNames(fixture.system), (QStringList {"Inst", "Listed"}));
        QSignalSpy changed(&fixture.system, &PackageSystem::packageListChanged);
        QVERIFY(!fixture.system.setDestinationDirectory(fixture.old, false));
        // "Here" expands to the root, so "$(Here)/old" names the directory already in use; the
        // comparison has to be made on the expanded path.
        fixture.macros.setSystemMacro("Here", fixture.root.path());
        QVERIFY(!fixture.system.setDestinationDirectory("$(Here)/old", false));
        QVERIFY(fixture.ui.asked.isEmpty());
        QCOMPARE(changed.size(), 0);
    }

    void quietAndFirstNeverAsk()
    {
        Fixture fixture;
        QVERIFY(fixture.ui.asked.isEmpty()); // the first switch
        // Quiet, although the old directory has a package and a cached list to offer. The tree
        // below shows that neither is copied; the targets folder comes from the switch itself.
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, true));
        QVERIFY(fixture.ui.asked.isEmpty());
        QCOMPARE(fixture.system.destinationDirectory(), fixture.fresh);
        QCOMPARE(fixture.macros.expandMacros("$(PackagesDir)"), fixture.fresh);
        QCOMPARE(treeFiles(fixture.fresh), (QStringList {"targets", "targets/frequencies.xml"}));
    }

    void existingTargetAdopted()
    {
        Fixture fixture;
        // The target has content before the switch, so even with quiet off there is no copy
        // question, and the table is read from the target: "Inst" and "Listed" are gone.
        QVERIFY(writeFile(fixture.fresh + "/packages/other_package.xml", "<package name=\"Other\" version=\"2\"/>"));
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        QVERIFY(fixture.ui.asked.isEmpty());
        QCOMPARE(tableNames(fixture.system), QStringList {"Other"});
    }

    void noCopiesTheCachedLists()
    {
        Fixture fixture;
        fixture.ui.copyAnswer = false;
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        QCOMPARE(fixture.ui.asked, QStringList {"copy"});
        QCOMPARE(treeFiles(fixture.fresh), (QStringList {"downloads", "downloads/one", "downloads/one/package.lst",
                                                         "targets", "targets/frequencies.xml"}));
        QCOMPARE(tableNames(fixture.system), QStringList {"Listed"}); // the installed package stayed behind
        // The one repository has its list among the copied files, so nothing is left to fetch.
        QVERIFY(fixture.downloader.requests.isEmpty());
        QVERIFY(QFileInfo::exists(fixture.old + "/packages/inst_package.xml"));
    }

    void downloadsWhenAListIsMissing()
    {
        Fixture fixture;
        fixture.system.setDownloadsAllowed([] { return true; }); // "Check Packages" on
        // With this file gone there is no list to carry over for "one", which leads to one
        // request; its directory must already be the new one, not the old.
        QVERIFY(QFile::remove(fixture.old + "/downloads/one/package.lst"));
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        QCOMPARE(fixture.downloader.requests.size(), 1);
        QCOMPARE(fixture.downloader.requests[0].directory, fixture.fresh + "/downloads/one");
    }

    void yesCopiesTheTree()
    {
        Fixture fixture;
        fixture.ui.copyAnswer = true;
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        // The ten steps are folders and files together: downloads, downloads/one and package.lst,
        // packages and its description, samples, samples/a and b.c, targets and frequencies.xml.
        // The hidden file is not counted.
        QCOMPARE(fixture.ui.asked, (QStringList {"copy", "progress 10", "progress end"}));
        QStringList expected = treeFiles(fixture.old);
        expected.removeAll(".hidden");
        QCOMPARE(treeFiles(fixture.fresh), expected);
        QCOMPARE(readFile(fixture.fresh + "/samples/a/b.c"), QByteArray("int b;"));
        QCOMPARE(tableNames(fixture.system), (QStringList {"Inst", "Listed"}));
    }

    void cancelUndoesTheCopy()
    {
        Fixture fixture;
        fixture.ui.copyAnswer = true;
        // Below the ten steps of the full copy, so the cancel falls in the middle, with something
        // to undo.
        fixture.ui.cancelAfter = 4;
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        // The directory made for the copy stays, empty; the switch completed.
        QCOMPARE(treeFiles(fixture.fresh), (QStringList {"targets", "targets/frequencies.xml"}));
        QCOMPARE(fixture.system.destinationDirectory(), fixture.fresh);
        // A cancel is no failure: there is no message and the new directory is in use, whereas
        // failedCopyReported stays on the old one.
        QVERIFY(fixture.ui.asked.filter("failure").isEmpty());
    }

    void failedCopyReported()
    {
        Fixture fixture;
        fixture.ui.copyAnswer = true;
        // A directory in the place of the second file copied.
        fixture.ui.onCopyStep = [&fixture](int value) {
            // The directory is made while the copy is running, because one present beforehand
            // would make the target an existing directory, which is adopted without a question.
            if (value == 1)
                QDir().mkpath(fixture.fresh + "/downloads/one/package.lst");
        };
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        const QString message = QStringLiteral("failure: Cannot copy '%1/downloads/one/package.lst' to "
                                               "'%2/downloads/one/package.lst'")
                                    .arg(fixture.old, fixture.fresh);
        QCOMPARE(fixture.ui.asked.filter("failure"), QStringList {message});
        QCOMPARE(fixture.system.destinationDirectory(), fixture.old); // the old directory stays in use
        QCOMPARE(tableNames(fixture.system), (QStringList {"Inst", "Listed"}));

        QString error;
        QDir().mkpath(fixture.root.filePath("target/x"));
        writeFile(fixture.root.filePath("source/x"), "file");
        // Called directly to tell the results apart: -2 where a file cannot be written because a
        // directory has its name, -1 where a directory cannot be made because a file has it.
        QCOMPARE(copyPackageDirectory(QDir(fixture.root.filePath("source")), QDir(fixture.root.filePath("target")),
                                      error, fixture.ui),
                 -2);
        writeFile(fixture.root.filePath("source2/d/f"), "file");
        writeFile(fixture.root.filePath("target2/d"), "a file where a directory goes");
        QCOMPARE(copyPackageDirectory(QDir(fixture.root.filePath("source2")), QDir(fixture.root.filePath("target2")),
                                      error, fixture.ui),
                 -1);
        QCOMPARE(error, "Cannot make directory " + fixture.root.filePath("target2") + "/d");
    }

    void refreshDuringTheCopyWaits()
    {
        Fixture fixture;
        fixture.ui.copyAnswer = true;
        // The pointer is kept to see that the record is not rebuilt while the copy runs. It is
        // compared in the callback alone, since the reload at the end may replace the records.
        const PackageSystemPackageInfo *held = fixture.system.packageByName("Inst");
        int refreshes = 0;
        bool recordsKept = true;
        fixture.ui.onCopyStep = [&](int) {
            // The daily timer firing in the copy loop's event processing.
            fixture.system.refreshPackageList();
            ++refreshes;
            recordsKept = recordsKept && fixture.system.packageByName("Inst") == held;
        };
        QSignalSpy changed(&fixture.system, &PackageSystem::packageListChanged);
        QVERIFY(fixture.system.setDestinationDirectory(fixture.fresh, false));
        // More than one request has to arrive, or the single signal counted below would not show
        // that they are merged.
        QVERIFY(refreshes > 1);
        QVERIFY(recordsKept);
        // The switch's own reload, then the refresh asked for meanwhile, once.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(tableNames(fixture.system), (QStringList {"Inst", "Listed"}));
    }

    void emptyTreeCopiesNothing()
    {
        // The copy function needs no system, just the two directories and the interface. The
        // missing target does no harm when the source has no entries: the result is 0, not one of
        // the negative codes.
        QTemporaryDir root;
        ScriptedPackageUi ui;
        QString error;
        QDir().mkpath(root.filePath("empty"));
        QCOMPARE(copyPackageDirectory(QDir(root.filePath("empty")), QDir(root.filePath("t")), error, ui), 0);
    }
};

QTEST_GUILESS_MAIN(TestPackageDirectory)
#include "tst_packagedirectory.moc"
