// The long operations of a target interface over a fake flash memory: the
// group, message, progress and status calls of each, erasing by sectors
// within one access, cancellation and failure, verification that finds a
// difference, files that are not loadable, and the order in which a failed
// operation closes its group and ends its access.

#include "exceptiontext.h"
#include "faketarget.h"
#include "scriptinghost.h"

#include "settings/macros/macrotable.h"
#include "support/memoryrange.h"
#include "target/studiocancelexception.h"

#include <QTest>

namespace {

// A target whose load end script only leaves a line in the host's record.
class BracketTarget : public FakeTarget
{
public:
    explicit BracketTarget(ScriptingHost *host) : FakeTarget(host), m_host(host) {}
    bool executeLoadEndScript() override
    {
        m_host->calls << QStringLiteral("loadEnd");
        return true;
    }

private:
    ScriptingHost *m_host;
};

struct Bench
{
    MacroTable macros;
    ScriptingHost host{&macros};
    BracketTarget target{&host};
    FakeLoadFile file;
    FakeLoadFile uploaded;

    explicit Bench(const QString &sections = QStringLiteral("a@0x1000+16"))
    {
        host.target = &target;
        file.describe(sections);
        target.setDeviceType(QStringLiteral("Dev"));
    }

    // Runs the operation of that name; verify's answer as "true"/"false".
    QString run(const QString &operation)
    {
        const char *name = "/x/y/app.hex";
        FakeFlash *flash = &target.flash;
        if (operation == QLatin1String("eraseAll"))
            target.eraseAll();
        else if (operation == QLatin1String("lockAll"))
            target.lockAll();
        else if (operation == QLatin1String("unlockAll"))
            target.unlockAll();
        else if (operation == QLatin1String("eraseWholeMemory"))
            target.eraseWholeMemory(flash, QStringLiteral("Boot"));
        else if (operation == QLatin1String("lockWholeMemory"))
            target.lockWholeMemory(flash, QStringLiteral("Boot"));
        else if (operation == QLatin1String("unlockWholeMemory"))
            target.unlockWholeMemory(flash, QStringLiteral("Boot"));
        else if (operation == QLatin1String("eraseRange"))
            target.eraseRange(flash, erased, 0x1000, 16);
        else if (operation == QLatin1String("lockRange"))
            target.lockRange(flash, 0x1000, 16);
        else if (operation == QLatin1String("unlockRange"))
            target.unlockRange(flash, 0x1000, 16);
        else if (operation == QLatin1String("eraseLoadFile"))
            target.eraseLoadFile(&file, name, false, false);
        else if (operation == QLatin1String("downloadLoadFile"))
            target.downloadLoadFile(&file, name, false, false);
        else if (operation == QLatin1String("verifyLoadFile"))
            return target.verifyLoadFile(&file, name, false, false) ? QStringLiteral("true") : QStringLiteral("false");
        else if (operation == QLatin1String("uploadLoadFile"))
            target.uploadLoadFile(&file, name, &uploaded);
        return QString();
    }
    MemoryRangeList erased;
};

QString rangesText(const MemoryRangeList &ranges)
{
    QStringList texts;
    for (const MemoryRange &range : ranges)
        texts << QStringLiteral("%1-%2").arg(range.low(), 0, 16).arg(range.high(), 0, 16);
    return texts.join(QLatin1Char(','));
}

const QStringList allOperations = {"eraseAll",      "lockAll",          "unlockAll",      "eraseWholeMemory",
                                   "lockWholeMemory", "unlockWholeMemory", "eraseRange",    "lockRange",
                                   "unlockRange",   "eraseLoadFile",    "downloadLoadFile", "verifyLoadFile",
                                   "uploadLoadFile"};

} // namespace

class TestTargetOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every call each operation makes of its host, over one 16-byte section.
    void hostCalls_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        const QString progressDone = QStringLiteral("progress 10 -1   1");
        QTest::newRow("eraseAll") << "eraseAll"
                                  << QStringList{"beginGroup Erasing all memory 1 1 1",
                                                 "progress 0 10 Erasing entire Flash memory  1", progressDone,
                                                 "endGroup Erase successful", "loadEnd"};
        QTest::newRow("lockAll") << "lockAll"
                                 << QStringList{"beginGroup Locking All Memory 1 1 1",
                                                "progress 0 10 Locking entire FLASH memory  1", progressDone,
                                                "endGroup Lock successful", "loadEnd"};
        QTest::newRow("unlockAll") << "unlockAll"
                                   << QStringList{"beginGroup Unlocking all memory 1 1 1",
                                                  "progress 0 10 Unlocking entire FLASH memory  1", progressDone,
                                                  "endGroup Unlock successful", "loadEnd"};
        QTest::newRow("eraseWholeMemory") << "eraseWholeMemory"
                                          << QStringList{"beginGroup Erasing all memory 1 1 1",
                                                         "progress 0 10 Erasing entire Boot memory  1", progressDone,
                                                         "endGroup Erase successful", "loadEnd"};
        QTest::newRow("lockWholeMemory") << "lockWholeMemory"
                                         << QStringList{"beginGroup Locking all memory 1 1 1",
                                                        "progress 0 10 Locking entire Boot memory  1", progressDone,
                                                        "endGroup Lock succesful", "loadEnd"};
        QTest::newRow("unlockWholeMemory") << "unlockWholeMemory"
                                           << QStringList{"beginGroup Unlocking all memory 1 1 1",
                                                          "progress 0 10 Unlocking entire Boot memory  1",
                                                          progressDone, "endGroup Unlock successful", "loadEnd"};
        QTest::newRow("eraseRange") << "eraseRange"
                                    << QStringList{"beginGroup Erasing memory range 1 1 1",
                                                   "message Erasing 16 bytes of addresses 00001000 - 0000100f 0",
                                                   "progress 0 16 Erasing bytes 1", "progress 16 -1   1",
                                                   "endGroup Erase successful", "loadEnd"};
        QTest::newRow("lockRange") << "lockRange"
                                   << QStringList{"beginGroup Locking memory range 1 1 1",
                                                  "message Locking 16 bytes of addresses 00001000 - 0000100f 0",
                                                  "progress 0 16 Locking bytes 1", "progress 16 -1   1",
                                                  "endGroup Lock successful", "loadEnd"};
        QTest::newRow("unlockRange") << "unlockRange"
                                     << QStringList{"beginGroup Unlocking memory range 1 1 1",
                                                    "message Unlocking 16 bytes of addresses 00001000 - 0000100f 0",
                                                    "progress 0 16 Unlocking bytes 1", "progress 16 -1   1",
                                                    "endGroup Unlock successful", "loadEnd"};
        QTest::newRow("eraseLoadFile") << "eraseLoadFile"
                                       << QStringList{"beginGroup Erasing 'app.hex' on Dev 1 1 1",
                                                      "progress 0 16 Erasing bytes 1",
                                                      "message Erasing 16 bytes of a addresses 00001000 - 0000100f 0",
                                                      "progress 16 -1   1", "endGroup Erase successful", "loadEnd"};
        QTest::newRow("downloadLoadFile")
            << "downloadLoadFile"
            << QStringList{"beginGroup Downloading 'app.hex' to Dev 1 1 1", "progress 0 16 Programming bytes 1",
                           "message Programming 16 bytes of a addresses 00001000 - 0000100f 0", "progress 16 -1   1",
                           "endGroup Download successful", "loadEnd"};
        QTest::newRow("verifyLoadFile")
            << "verifyLoadFile"
            << QStringList{"beginGroup Verifying 'app.hex' on Dev 1 1 1", "progress 0 16 Verifying bytes 1",
                           "message Verifying 16 bytes of a addresses 00001000 - 0000100f 0", "progress 16 -1   1",
                           "endGroup Verify successful", "loadEnd"};
        QTest::newRow("uploadLoadFile")
            << "uploadLoadFile"
            << QStringList{"beginGroup Uploading app.hex from Dev 1 1 1", "progress 0 16 Uploading bytes 1",
                           "message uploading section a: size 0x10, addr 0x1000 0", "progress 16 -1   1",
                           "status Upload complete 0 1", "endGroup Upload successful", "loadEnd"};
    }
    void hostCalls()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        Bench bench;
        bench.target.flash.store(0x1000, sectionBytes(16));
        bench.run(operation);
        QCOMPARE(bench.host.calls, expected);
        QVERIFY(!bench.target.isBusy());
    }

    // A failure closes the group with the failure text before the access
    // ends (whose load end script reports on its own) and passes on.
    void failureClosesGroupFirst_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        QTest::newRow("eraseRange") << "eraseRange" << "Erase failed";
        QTest::newRow("lockRange") << "lockRange" << "Lock failed";
        QTest::newRow("unlockRange") << "unlockRange" << "Unlock failed";
        QTest::newRow("verifyLoadFile") << "verifyLoadFile" << "Verify failed";
        QTest::newRow("downloadLoadFile") << "downloadLoadFile" << "Download failed";
        QTest::newRow("uploadLoadFile") << "uploadLoadFile" << "Upload failed";
    }
    void failureClosesGroupFirst()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        Bench bench;
        bench.target.flash.chunkLimit = 0;  // a memory that takes no bytes fails every chunked access
        QCOMPARE(errorOf([&] { bench.run(operation); }), QStringLiteral("The target memory accepts no bytes per access."));
        QCOMPARE(bench.host.calls.mid(bench.host.calls.size() - 3),
                 (QStringList{QStringLiteral("status %1 1 1").arg(failure), QStringLiteral("endGroup ") + failure,
                              QStringLiteral("loadEnd")}));
        QVERIFY(!bench.target.isBusy());
    }

    // Cancelling ends with the cancel text as status, group end and error,
    // the error still the user's stop.
    void cancellation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::newRow("lockRange") << "lockRange" << "Lock cancelled";
        QTest::newRow("unlockRange") << "unlockRange" << "Unlock cancelled";
        QTest::newRow("eraseRange") << "eraseRange" << "Erase cancelled";
        QTest::newRow("eraseLoadFile") << "eraseLoadFile" << "Erase cancelled";
        QTest::newRow("downloadLoadFile") << "downloadLoadFile" << "Download cancelled";
        QTest::newRow("verifyLoadFile") << "verifyLoadFile" << "Verify cancelled";
    }
    void cancellation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, text);
        Bench bench;
        bench.target.flash.store(0x1000, sectionBytes(16));
        bench.host.cancelRequested = true;
        QString error;
        bool stopped = false;
        try {
            bench.run(operation);
        } catch (const HException &failure) {
            error = failure.text();
            stopped = isCancellation(failure);
        }
        QCOMPARE(error, text);
        QVERIFY(stopped);
        QCOMPARE(bench.host.calls.mid(bench.host.calls.size() - 3),
                 (QStringList{QStringLiteral("status %1 1 1").arg(text), QStringLiteral("endGroup ") + text,
                              QStringLiteral("loadEnd")}));
        QVERIFY(!bench.target.isBusy());
        QCOMPARE(bench.target.accessDepth(), 0);
    }

    // A memory that is not there is a failure of the operation.
    void withoutMemory_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        QTest::newRow("erase") << "erase" << "Erase failed";
        QTest::newRow("lock") << "lock" << "Lock failed";
        QTest::newRow("unlock") << "unlock" << "Unlock failed";
        QTest::newRow("eraseRange") << "eraseRange" << "Erase failed";
    }
    void withoutMemory()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        Bench bench;
        QCOMPARE(errorOf([&] {
                     if (operation == QLatin1String("erase"))
                         bench.target.eraseWholeMemory(nullptr, QStringLiteral("Boot"));
                     else if (operation == QLatin1String("lock"))
                         bench.target.lockWholeMemory(nullptr, QStringLiteral("Boot"));
                     else if (operation == QLatin1String("unlock"))
                         bench.target.unlockWholeMemory(nullptr, QStringLiteral("Boot"));
                     else
                         bench.target.eraseRange(nullptr, bench.erased, 0, 4);
                 }),
                 QStringLiteral("no target memory"));
        QCOMPARE(bench.host.calls.mid(1),
                 (QStringList{QStringLiteral("status %1 1 1").arg(failure), QStringLiteral("endGroup ") + failure,
                              QStringLiteral("loadEnd")}));
    }

    void lockRangeCancelledAtFirstChunk()
    {
        Bench bench;
        bench.host.cancelRequested = true;
        QCOMPARE(errorOf([&] { bench.target.lockRange(&bench.target.flash, 0x1000, 16); }),
                 QStringLiteral("Lock cancelled"));
        QVERIFY(bench.target.flash.calls.isEmpty());
        QVERIFY(!bench.target.isBusy());
    }

    // eraseRange over whole sectors: the memory's sector counts as erased,
    // the rest of it is passed in one step, and a second erase with the
    // same list erases nothing; a length of 0 erases nothing at all.
    void eraseRangeBySectors_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("length");
        QTest::addColumn<QStringList>("memory");
        QTest::addColumn<QStringList>("progress");
        QTest::newRow("one sector") << quint64(0x1000) << 0x1000u
                                    << QStringList{"beginErase", "erase 0x1000 1024 -> 0x1000 4096", "endErase"}
                                    << QStringList{"progress 0 4096 Erasing bytes 1", "progress 1024 -1   1",
                                                   "progress 4096 -1   1"};
        QTest::newRow("length 0") << quint64(0x1000) << 0u << QStringList{"beginErase", "endErase"}
                                  << QStringList{"progress 0 0 Erasing bytes 1"};
        QTest::newRow("two sectors") << quint64(0x1800) << 0x1000u
                                     << QStringList{"beginErase", "erase 0x1800 1024 -> 0x1000 4096",
                                                    "erase 0x2000 1024 -> 0x2000 4096", "endErase"}
                                     << QStringList{"progress 0 4096 Erasing bytes 1", "progress 1024 -1   1",
                                                    "progress 2048 -1   1", "progress 3072 -1   1",
                                                    "progress 4096 -1   1"};
    }
    void eraseRangeBySectors()
    {
        QFETCH(quint64, address);
        QFETCH(uint, length);
        QFETCH(QStringList, memory);
        QFETCH(QStringList, progress);
        Bench bench;
        bench.target.eraseRange(&bench.target.flash, bench.erased, address, length);
        QCOMPARE(bench.target.flash.calls, memory);
        QCOMPARE(bench.host.calls.filter(QStringLiteral("progress")), progress);
        bench.target.flash.calls.clear();
        bench.target.eraseRange(&bench.target.flash, bench.erased, address, length);
        QCOMPARE(bench.target.flash.calls, (QStringList{"beginErase", "endErase"}));
    }

    void eraseRangeOfLengthZeroMessage()
    {
        Bench bench;
        bench.target.eraseRange(&bench.target.flash, bench.erased, 0x1000, 0);
        QCOMPARE(bench.host.calls.at(1), QStringLiteral("message Erasing 0 bytes of addresses 00001000 - 00000fff 0"));
        QCOMPARE(bench.erased.count(), 0);
    }

    // An erased range that ends at the last 64-bit address is passed over.
    void eraseRangeAtTheTop()
    {
        Bench bench;
        bench.erased.add(0, ~uint64_t(0), true);
        bench.target.eraseRange(&bench.target.flash, bench.erased, 0xFFFFFFFFFFFFF000ull, 0x1000);
        QCOMPARE(bench.target.flash.calls, (QStringList{"beginErase", "endErase"}));
        QCOMPARE(bench.host.calls.filter(QStringLiteral("progress")).last(), QStringLiteral("progress 4096 -1   1"));
    }

    // eraseAll marks the 32-bit space erased even when nothing can be
    // erased, so that an erase of a load file in the same access erases
    // nothing; lockAll still locks such a memory.
    void eraseAllMarksEverything()
    {
        MacroTable macros;
        ScriptingHost host(&macros);
        FakeTarget target(&host);
        host.target = &target;
        FakeFlash locked(false);
        FakeLoadFile file;
        file.describe(QStringLiteral("a@0x1000+16"));
        target.beginTargetAccess();
        target.eraseAll();
        QCOMPARE(rangesText(target.erasedRanges()), QStringLiteral("0-ffffffff"));
        QCOMPARE(rangesText(target.changedRanges()), QStringLiteral("0-ffffffff"));
        target.eraseLoadFile(&file, "app.hex", false, false);
        target.endTargetAccess();
        QCOMPARE(target.flash.calls, (QStringList{"eraseAll", "beginErase", "endErase"}));
        QCOMPARE(host.calls.first(), QStringLiteral("beginGroup Erasing all memory 1 1 1"));
    }

    void eraseAllAndLockAllOnUnerasableFlash()
    {
        MacroTable macros;
        ScriptingHost host(&macros);
        struct Unerasable : FakeTarget
        {
            using FakeTarget::FakeTarget;
            FakeFlash rom{false};
            TargetMemoryInterface *flashMemory() override { return &rom; }
        } target(&host);
        FakeFlash eeprom;
        target.eeprom = &eeprom;
        target.eraseAll();
        QCOMPARE(target.rom.calls, QStringList());
        QCOMPARE(eeprom.calls, QStringList{"eraseAll"});
        QCOMPARE(host.calls, (QStringList{"beginGroup Erasing all memory 1 1 1",
                                          "progress 0 10 Erasing entire EEPROM memory  1", "progress 10 -1   1",
                                          "endGroup Erase successful"}));
        target.lockAll();
        QCOMPARE(target.rom.calls, QStringList{"lockAll"});
        QCOMPARE(eeprom.calls, (QStringList{"eraseAll", "lockAll"}));
        // Nothing erasable at all: an erase of a load file is skipped silently.
        target.eeprom = nullptr;
        host.calls.clear();
        FakeLoadFile file;
        file.describe(QStringLiteral("a@0x1000+16"));
        target.eraseLoadFile(&file, "app.hex", false, false);
        QVERIFY(host.calls.isEmpty());
    }

    void verifyFailedAnswersFalse()
    {
        Bench bench;
        bench.target.flash.store(0x1000, sectionBytes(16));
        bench.target.flash.differAt = 0x1008;
        QCOMPARE(bench.run(QStringLiteral("verifyLoadFile")), QStringLiteral("false"));
        QCOMPARE(bench.host.calls.mid(bench.host.calls.size() - 3),
                 (QStringList{"status Verify failed 1 1", "endGroup Verify failed", "loadEnd"}));
    }

    // A file that is not loadable is passed over without any report.
    void notLoadable_data()
    {
        QTest::addColumn<QString>("operation");
        for (const QString &operation : allOperations)
            if (operation.endsWith(QLatin1String("LoadFile")))
                QTest::newRow(operation.toUtf8()) << operation;
    }
    void notLoadable()
    {
        QFETCH(QString, operation);
        Bench bench;
        bench.file.setLoadable(false);
        const QString result = bench.run(operation);
        QVERIFY(result.isEmpty() || result == QLatin1String("true"));
        QVERIFY(bench.host.calls.isEmpty());
        QVERIFY(bench.target.flash.calls.isEmpty());
        QCOMPARE(bench.uploaded.sections().count(), 0);
    }

    // Upload adds new sections to the destination file.
    void uploadIntoNewSections()
    {
        Bench bench(QStringLiteral("a@0x1000+4,b@0x2000+2"));
        bench.target.flash.store(0x1000, QByteArray("wxyz"));
        bench.target.flash.store(0x2000, QByteArray("pq"));
        bench.run(QStringLiteral("uploadLoadFile"));
        QCOMPARE(bench.uploaded.sections().count(), 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bench.uploaded.sections().at(0).data(false)), 4),
                 QByteArray("wxyz"));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bench.uploaded.sections().at(1).data(false)), 2),
                 QByteArray("pq"));
    }

    void checkLoadFileFits()
    {
        Bench bench(QStringLiteral("a@0x3000+16"));
        bench.target.flash.ranges.addRange(0x1000, 0x1FFF, MemoryRange::ReadOnly, false);
        QCOMPARE(errorOf([&] { bench.target.checkLoadFileFits(&bench.file); }),
                 QStringLiteral("The 0x00003000 - 0x0000300F load section does not fit the target description."));
        QVERIFY(bench.host.calls.isEmpty());
    }

    void blankCheckRefused()
    {
        Bench bench;
        QCOMPARE(errorOf([&] { bench.target.blankCheck(); }),
                 QStringLiteral("Blank check not possible on this target interface"));
    }

    // Inside an outer access the operations share it: the load end script
    // runs once, when the outer access ends.
    void nestedAccessShared()
    {
        Bench bench;
        bench.target.beginTargetAccess();
        bench.run(QStringLiteral("eraseRange"));
        bench.run(QStringLiteral("lockRange"));
        QVERIFY(!bench.host.calls.contains(QStringLiteral("loadEnd")));
        QCOMPARE(bench.target.accessDepth(), 1);
        bench.target.endTargetAccess();
        QCOMPARE(bench.host.calls.count(QStringLiteral("loadEnd")), 1);
    }
};

QTEST_GUILESS_MAIN(TestTargetOperations)
#include "tst_targetoperations.moc"
