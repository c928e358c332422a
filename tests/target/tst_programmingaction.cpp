// The programming command's action runner over a target with two named
// regions: the calls each of the thirteen actions makes, in order, with the
// access around them and the region selection cleared after them; the
// actions a region offers; the failures that leave through the error path;
// and verify and compare of program files that the real objcopy wrote,
// read back through the load-file readers, against the fake memory.

#include "objcopyimage.h"
#include "programmingtarget.h"
#include "recordinghost.h"

#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"
#include "target/programmingactionrunner.h"
#include "target/studiocancelexception.h"
#include "tests/testrequire.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The window's side of the runner, recorded into the target's log.
class RecordingActionHost : public ProgrammingActionHost
{
public:
    explicit RecordingActionHost(QStringList *log) : m_log(log) {}

    bool compare = true;
    std::vector<SectionDifference> shown;
    QString shownFile;
    QString shownTitle;
    int shownDigits = 0;

    std::unique_ptr<LoadFileInterface> openProgramFile(const QString &path, const QString &format) override
    {
        *m_log << QStringLiteral("open ") + format;
        LoadFileFactory factory;
        return factory.open(path, format.toLatin1().constData());
    }
    void verifyComplete() override { *m_log << QStringLiteral("verifyComplete"); }
    bool askCompareDifferences() override
    {
        *m_log << QStringLiteral("askCompare");
        return compare;
    }
    void setBusy(bool busy) override { *m_log << QStringLiteral("busy %1").arg(busy); }
    void showDifferences(const QString &fileName, const QString &targetTitle,
                         const std::vector<SectionDifference> &differences, int addressDigits) override
    {
        *m_log << QStringLiteral("showDifferences");
        shown = differences;
        shownFile = fileName;
        shownTitle = targetTitle;
        shownDigits = addressDigits;
    }
    void invalidateMemoryWindows() override { *m_log << QStringLiteral("invalidate"); }

private:
    QStringList *m_log;
};

// 256 bytes of the image, programmed at 0x1000.
const quint64 imageAddress = 0x1000;

QByteArray imageBytes()
{
    return randomBytes(256, 7);
}

struct Bench
{
    MacroTable macros;
    RecordingHost host{&macros};
    ProgrammingTarget target{&host};
    RecordingActionHost window{&target.log};
    ProgrammingActionRunner runner{&target, &window};

    Bench() { target.setDeviceType(QStringLiteral("STM32F4")); }
    // The request for the action on "Flash" with the file and texts.
    static ProgrammingRequest request(const QString &action, const QString &file = QString(),
                                      const QString &format = QStringLiteral("ihex"),
                                      const QString &address = QString(), const QString &size = QString())
    {
        return {QStringLiteral("Flash"), file, format, address, size, action};
    }
    // The error text of the run, empty when it ran through.
    QString runFailing(const ProgrammingRequest &request)
    {
        try {
            runner.run(request);
        } catch (const HException &error) {
            return error.text();
        }
        return QString();
    }
    int emptyEndGroups() const { return int(host.calls.count(QStringLiteral("endGroup "))); }
};

} // namespace

class TestProgrammingAction : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_hexFile;
    QString m_srecFile;

    QString fileOf(const QString &format) const { return format == QLatin1String("srec") ? m_srecFile : m_hexFile; }
    // The program files objcopy wrote; a missing objcopy was reported (and
    // fails under CI).
    bool haveProgramFiles(const std::source_location &where = std::source_location::current()) const
    {
        return testrequire::require(!m_hexFile.isEmpty() && !m_srecFile.isEmpty(),
                                    testrequire::missingProgramText(QStringLiteral("objcopy"),
                                                                    QStringLiteral("binutils")),
                                    where);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (testrequire::requireProgram(QStringLiteral("objcopy"), QStringLiteral("binutils")).isEmpty())
            return;
        QString error;
        m_hexFile = objcopyImage(m_dir.path(), QStringLiteral("image.hex"), imageBytes(), imageAddress,
                                 QStringLiteral("ihex"), &error);
        QVERIFY2(!m_hexFile.isEmpty(), qPrintable(error));
        m_srecFile = objcopyImage(m_dir.path(), QStringLiteral("image.s19"), imageBytes(), imageAddress,
                                  QStringLiteral("srec"), &error);
        QVERIFY2(!m_srecFile.isEmpty(), qPrintable(error));
    }

    // Each action's calls, from the selection of the region to the
    // invalidation of the memory windows. The flash already holds the
    // image, so every verify matches. The range actions work on
    // 0x2000/0x1000 and never open the file.
    void actionSequences_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("steps"); // between "begin access" and "end access"
        const QStringList programSteps{"program", "programmingFinished"};
        QTest::newRow("erase program verify")
            << "Erase, Program and Verify" << QStringList{"open ihex", "erase", "program", "programmingFinished",
                                                          "compare"};
        QTest::newRow("erase all program verify")
            << "Erase All, Program and Verify"
            << QStringList{"open ihex", "eraseWhole Flash Flash", "eraseAll", "program", "programmingFinished",
                           "compare"};
        QTest::newRow("erase only") << "Erase Only" << QStringList{"open ihex", "erase"};
        QTest::newRow("program only") << "Program Only" << QStringList{"open ihex", "program", "programmingFinished"};
        QTest::newRow("verify only") << "Verify Only" << QStringList{"open ihex", "compare", "verifyComplete"};
        QTest::newRow("erase all") << "Erase All" << QStringList{"eraseWhole Flash Flash", "eraseAll"};
        QTest::newRow("erase range") << "Erase Range" << QStringList{"eraseRange Flash 0x2000 4096", "erase"};
        QTest::newRow("lock all") << "Lock All" << QStringList{"lockWhole Flash Flash", "lockAll"};
        QTest::newRow("lock") << "Lock" << QStringList{"open ihex", "lock"};
        QTest::newRow("lock range") << "Lock Range" << QStringList{"lockRange Flash 0x2000 4096", "lock"};
        QTest::newRow("unlock all") << "Unlock All" << QStringList{"unlockWhole Flash Flash", "unlockAll"};
        QTest::newRow("unlock") << "Unlock" << QStringList{"open ihex", "unlock"};
        QTest::newRow("unlock range") << "Unlock Range" << QStringList{"unlockRange Flash 0x2000 4096", "unlock"};
    }
    void actionSequences()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, steps);
        if (!haveProgramFiles())
            return;
        Bench bench;
        bench.target.flashRegion.store(imageAddress, imageBytes());
        bench.runner.run(Bench::request(action, m_hexFile, QStringLiteral("ihex"),
                                        action.endsWith(QLatin1String("Range")) ? QStringLiteral("0x2000") : QString(),
                                        QStringLiteral("0x1000")));
        QCOMPARE(bench.target.log, (QStringList{"select Flash", "begin access"} + steps
                                    + QStringList{"end access", "select ", "invalidate"}));
        QCOMPARE(bench.target.accessDepth(), 0);
        QCOMPARE(bench.emptyEndGroups(), 0);
    }

    // Program Only and Verify Only always; the others by the region's
    // capabilities ("EeLlUu": erase all, erase range, lock all, lock range,
    // unlock all, unlock range; '-' switches one off).
    void offeredActions_data()
    {
        QTest::addColumn<QString>("capabilities");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("all") << "EeLlUu" << ProgrammingActionRunner::actionTexts();
        QTest::newRow("none") << "------" << QStringList{"Program Only", "Verify Only"};
        QTest::newRow("erase range only")
            << "-e----" << QStringList{"Erase, Program and Verify", "Erase Only", "Program Only", "Verify Only",
                                       "Erase Range"};
        QTest::newRow("erase all only")
            << "E-----" << QStringList{"Erase All, Program and Verify", "Program Only", "Verify Only", "Erase All"};
        QTest::newRow("locks") << "--Ll--" << QStringList{"Program Only", "Verify Only", "Lock All", "Lock",
                                                          "Lock Range"};
        QTest::newRow("unlock range") << "-----u" << QStringList{"Program Only", "Verify Only", "Unlock",
                                                                 "Unlock Range"};
    }
    void offeredActions()
    {
        QFETCH(QString, capabilities);
        QFETCH(QStringList, offered);
        Bench bench;
        bench.target.flashRegion.offer(capabilities);
        QCOMPARE(ProgrammingActionRunner::offeredActions(&bench.target.flashRegion), offered);
        QCOMPARE(ProgrammingActionRunner::actionTexts().size(), 13);
    }

    // The file's own addresses without an address text; a binary image
    // placed at the typed address (an expression).
    void loadAddress_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("address");
        QTest::addColumn<quint64>("placed");
        QTest::newRow("hex, no address") << "ihex" << "" << quint64(imageAddress);
        QTest::newRow("srec, no address") << "srec" << "" << quint64(imageAddress);
        QTest::newRow("binary at an expression") << "bin" << "0x3000 + 0x10" << quint64(0x3010);
    }
    void loadAddress()
    {
        QFETCH(QString, format);
        QFETCH(QString, address);
        QFETCH(quint64, placed);
        QString file = fileOf(format);
        if (format == QLatin1String("bin")) {
            file = m_dir.filePath(QStringLiteral("image.rom"));
            QVERIFY(writeTestFile(file, imageBytes()));
        } else if (!haveProgramFiles()) {
            return;
        }
        Bench bench;
        bench.runner.run(Bench::request(QStringLiteral("Program Only"), file, format, address));
        QCOMPARE(bench.target.flashRegion.load(placed, 256), imageBytes());
        QVERIFY(bench.target.log.contains(QStringLiteral("invalidate")));
    }

    // Each failure leaves with its text before anything reaches the
    // memory; the access is closed, the host's open group ended once, the
    // selection cleared and the memory windows not told. Lengths above 32
    // bits and ranges past the last 64-bit address are refused rather than
    // cut; so is a load address above 32 bits.
    void failures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("error");
        QTest::newRow("start does not evaluate") << "Erase Range" << "" << "" << "16" << "invalid start address";
        QTest::newRow("size does not evaluate") << "Lock Range" << "" << "0x2000" << "zz" << "invalid size";
        QTest::newRow("size above 32 bits") << "Erase Range" << "" << "0x2000" << "0x100001000" << "invalid size";
        QTest::newRow("size of -1") << "Unlock Range" << "" << "0x2000" << "-1" << "invalid size";
        QTest::newRow("past the last address")
            << "Erase Range" << "" << "0xFFFFFFFFFFFFF000" << "0x2000" << "invalid size";
        QTest::newRow("no such file") << "Program Only" << "missing.hex" << "" << "" << "invalid file";
        QTest::newRow("load address does not evaluate")
            << "Program Only" << "image.hex" << "0x10 +" << "" << "invalid load address";
        QTest::newRow("load address above 32 bits")
            << "Verify Only" << "image.hex" << "0x100000000" << "" << "invalid load address";
    }
    void failures()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, address);
        QFETCH(QString, size);
        QFETCH(QString, error);
        Bench bench;
        QCOMPARE(bench.runFailing(Bench::request(action, file.isEmpty() ? QString() : m_dir.filePath(file),
                                                 QStringLiteral("ihex"), address, size)),
                 error);
        QStringList expected{"select Flash", "begin access"};
        if (!file.isEmpty())
            expected << QStringLiteral("open ihex");
        expected << QStringLiteral("end access") << QStringLiteral("select ");
        QCOMPARE(bench.target.log, expected);
        QCOMPARE(bench.target.accessDepth(), 0);
        QCOMPARE(bench.emptyEndGroups(), 1);
        QVERIFY(bench.target.selectedName.isEmpty());
    }

    // A boundary the refusals must not take: the last 4 KiB of the 64-bit
    // space and a length of exactly 0xFFFFFFFF are ranges that fit.
    void largestRanges_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("call");
        QTest::newRow("last page") << "0xFFFFFFFFFFFFF000" << "0x1000" << "lockRange Flash 0xfffffffffffff000 4096";
        QTest::newRow("largest length") << "0" << "0xFFFFFFFF" << "lockRange Flash 0x0 4294967295";
    }
    void largestRanges()
    {
        QFETCH(QString, address);
        QFETCH(QString, size);
        QFETCH(QString, call);
        Bench bench;
        bench.target.flashRegion.chunkLimit = 0xFFFFFFFFu;
        bench.runner.run(Bench::request(QStringLiteral("Lock Range"), QString(), QString(), address, size));
        QVERIFY2(bench.target.log.contains(call), qPrintable(bench.target.log.join(QLatin1Char('|'))));
    }

    // The user's cancel request ends the engine's step with
    // StudioCancelException, which takes the error path like any error.
    void cancelTakesTheErrorPath()
    {
        if (!haveProgramFiles())
            return;
        Bench bench;
        bench.host.cancelRequested = true;
        bool cancelled = false;
        try {
            bench.runner.run(Bench::request(QStringLiteral("Program Only"), m_hexFile));
        } catch (const StudioCancelException &) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(bench.target.log,
                 (QStringList{"select Flash", "begin access", "open ihex", "end access", "select "}));
        QCOMPARE(bench.emptyEndGroups(), 1);
        QCOMPARE(bench.target.accessDepth(), 0);
    }

    // A section outside the region's description: the fit check's own
    // message, before any erase.
    void sectionOutsideTheRegion()
    {
        if (!haveProgramFiles())
            return;
        Bench bench;
        bench.target.flashRegion.ranges.addRange(0x8000, 0x8FFF, 0, false, QByteArray("FLASH"));
        QCOMPARE(bench.runFailing(Bench::request(QStringLiteral("Erase, Program and Verify"), m_hexFile)),
                 QStringLiteral("The 0x00001000 - 0x000010FF load section does not fit the target description."));
        QVERIFY(!bench.target.log.contains(QStringLiteral("erase")));
        QCOMPARE(bench.emptyEndGroups(), 1);
    }

    // Verify against the fake memory: an unchanged image reports no
    // errors; one changed byte offers the comparison, which lists exactly
    // that byte, file side and target side; declined, nothing is shown.
    void verifyAndCompare_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("changedAt"); // offset into the image; -1 none
        QTest::addColumn<bool>("compare");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("hex unchanged") << "ihex" << -1 << true << QStringList{"compare", "verifyComplete"};
        QTest::newRow("srec unchanged") << "srec" << -1 << true << QStringList{"compare", "verifyComplete"};
        QTest::newRow("hex one byte changed")
            << "ihex" << 5 << true << QStringList{"compare", "askCompare", "busy 1", "read", "busy 0",
                                                  "showDifferences"};
        QTest::newRow("srec last byte changed")
            << "srec" << 255 << true << QStringList{"compare", "askCompare", "busy 1", "read", "busy 0",
                                                    "showDifferences"};
        QTest::newRow("comparison declined") << "ihex" << 5 << false << QStringList{"compare", "askCompare"};
    }
    void verifyAndCompare()
    {
        QFETCH(QString, format);
        QFETCH(int, changedAt);
        QFETCH(bool, compare);
        QFETCH(QStringList, steps);
        if (!haveProgramFiles())
            return;
        Bench bench;
        bench.window.compare = compare;
        QByteArray programmed = imageBytes();
        if (changedAt >= 0)
            programmed[changedAt] = char(programmed.at(changedAt) ^ 0x5A);
        bench.target.flashRegion.store(imageAddress, programmed);
        bench.runner.run(Bench::request(QStringLiteral("Verify Only"), fileOf(format), format));
        QCOMPARE(bench.target.log, (QStringList{"select Flash", "begin access", "open " + format} + steps
                                    + QStringList{"end access", "select ", "invalidate"}));
        if (changedAt < 0 || !compare) {
            QVERIFY(bench.window.shown.empty());
            return;
        }
        QCOMPARE(int(bench.window.shown.size()), 1);
        const SectionDifference &run = bench.window.shown.front();
        QCOMPARE(run.address, imageAddress + quint64(changedAt));
        QCOMPARE(run.fileBytes, imageBytes().mid(changedAt, 1));
        QCOMPARE(run.targetBytes, programmed.mid(changedAt, 1));
        QCOMPARE(bench.window.shownFile, QFileInfo(fileOf(format)).fileName());
        QCOMPARE(bench.window.shownTitle, QStringLiteral("STM32F4 - Board"));
        QCOMPARE(bench.window.shownDigits, 8);
    }
};

QTEST_GUILESS_MAIN(TestProgrammingAction)
#include "tst_programmingaction.moc"
