// The programming steps over a fake flash memory (4096-byte sectors erased
// whole, 1024-byte chunks): the host calls of each step, what reaches the
// memory, the fit check, cancellation, verification and upload, and loops
// that reach the last 64-bit address.

#include "exceptiontext.h"
#include "faketarget.h"
#include "scriptinghost.h"

#include "settings/macros/macrotable.h"
#include "support/memoryrange.h"
#include "target/programmingengine.h"
#include "target/studiocancelexception.h"

#include <QTest>

namespace {

// Wires a scripted host, a fake target with its flash, a described load file and the list of
// erased ranges, so that a test can run one engine step by name and then read the calls that host
// and flash recorded. The members hold pointers to each other, so they are declared in the order
// they need one another, and a Bench has to stay where it was constructed.
struct Bench
{
    MacroTable macros;
    ScriptingHost host{&macros};
    FakeTarget target{&host};
    FakeLoadFile file;
    // Shared by the steps run on one Bench: erasing adds ranges to it, and programming and
    // verifying in differential mode take from it which parts to work on.
    MemoryRangeList erased;

    explicit Bench(const QString &sections = QString())
    {
        // The target got the host's address at construction; the way back can be set only now,
        // when both objects exist.
        host.target = &target;
        // The text lists sections as name@address+size, separated by commas. The name may be
        // empty, as in "@0x2000+4", the numbers may be hex or decimal, and a trailing ~ gives a
        // section without bytes.
        file.describe(sections);
    }
    LoadFileSections &sections() { return file.sections(); }
    // Stores each section's bytes in the flash, as a programmed target has them.
    void programmed()
    {
        // Sections without bytes are passed over, so the flash keeps what it held at their
        // addresses.
        for (int i = 0; i < sections().count(); ++i) {
            const LoadFileSectionInterface &s = sections().at(i);
            if (s.data(false))
                target.flash.store(s.address(), sectionBytes(s.size()));
        }
    }
    // Runs the named step with the total and answers verify's result ("true"
    // or "false"; empty for the others).
    QString run(const QString &step, uint32_t total, bool differential = false)
    {
        // Takes the flash as the general memory interface the engine functions work on. The chain
        // below knows just these six step names; another name runs nothing and gives the same
        // empty answer as a step without a result.
        TargetMemoryInterface *flash = &target.flash;
        if (step == QLatin1String("unlock"))
            unlockSections(&target, flash, sections(), total);
        else if (step == QLatin1String("erase"))
            eraseSections(&target, flash, erased, sections(), total, false, differential, false);
        else if (step == QLatin1String("program"))
            programSections(&target, flash, erased, sections(), total, false, differential);
        else if (step == QLatin1String("verify"))
            return verifySections(&target, flash, erased, sections(), total, false, differential)
                       ? QStringLiteral("true")
                       : QStringLiteral("false");
        else if (step == QLatin1String("upload"))
            uploadSections(&target, flash, sections(), total, uploaded.sections());
        else if (step == QLatin1String("lock"))
            lockSections(&target, flash, sections(), total);
        return QString();
    }
    // Receives the sections an upload creates. It is separate from file, so the sections read back
    // can be counted apart from those that described the request.
    FakeLoadFile uploaded;
};

} // namespace

// Qt Test calls each private slot as a test, once for each row of the slot with the same name and
// _data at its end. Every test builds its own Bench, so no flash content, erased range or recorded
// call carries over between rows.
class TestProgrammingEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The messages and progress of each step for a named and an unnamed
    // section, 20 bytes in all.
    void hostCalls_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("expected");
        // The last address is inclusive: 16 bytes from 0x1000 end at 0x100f.
        const QString named = QStringLiteral(" 16 bytes of .text addresses 00001000 - 0000100f 0");
        // Without a name the text goes straight from "of" to "addresses", with no double space
        // left behind.
        const QString unnamed = QStringLiteral(" 4 bytes of addresses 00002000 - 00002003 0");
        // Builds the five calls the steps other than upload share: a start with the total, then
        // for each section a message and the bytes done so far. The progress is cumulative, so the
        // second section reports 16 + 4 = 20.
        const auto rows = [&](const char *label, const char *verb) {
            return QStringList{QStringLiteral("progress 0 20 %1 bytes 1").arg(QLatin1String(label)),
                               QStringLiteral("message ") + QLatin1String(verb) + named,
                               QStringLiteral("progress 16 -1   1"),
                               QStringLiteral("message ") + QLatin1String(verb) + unnamed,
                               QStringLiteral("progress 20 -1   1")};
        };
        QTest::newRow("unlock") << "unlock" << rows("Unlocking", "Unlocking");
        QTest::newRow("erase") << "erase" << rows("Erasing", "Erasing");
        QTest::newRow("program") << "program" << rows("Programming", "Programming");
        QTest::newRow("verify") << "verify" << rows("Verifying", "Verifying");
        QTest::newRow("lock") << "lock" << rows("Locking", "Locking");
        // Upload words its messages differently, with size and address in hex. An empty name
        // leaves "section :" there.
        QTest::newRow("upload") << "upload"
                                << QStringList{"progress 0 20 Uploading bytes 1",
                                               "message uploading section .text: size 0x10, addr 0x1000 0",
                                               "progress 16 -1   1",
                                               "message uploading section : size 0x4, addr 0x2000 0",
                                               "progress 20 -1   1"};
    }
    void hostCalls()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, expected);
        Bench bench(QStringLiteral(".text@0x1000+16,@0x2000+4"));
        // Verifying has to find equal bytes here, since a difference in the first section would
        // end it before the second section's message.
        bench.programmed();
        bench.run(step, 20);
        QCOMPARE(bench.host.calls, expected);
    }

    // With a total of 0 no progress starts; erasing does nothing at all.
    void totalBytesZero_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("memory");
        QTest::newRow("erase") << "erase" << QStringList() << QStringList();
        // The section's 16 bytes are still counted, and a last progress then goes back to the
        // total, hence 16 followed by 0. When the count reaches the total, as in hostCalls, there
        // is no such extra call.
        QTest::newRow("lock") << "lock"
                              << QStringList{"message Locking 16 bytes of a addresses 00001000 - 0000100f 0",
                                             "progress 16 -1   1", "progress 0 -1   1"}
                              << QStringList{"lock 0x1000 16"};
        // The chunk carries no "last" mark although it is the only one. The same section run with
        // its real size as the total does get the mark, as the row "differential without host
        // setting" shows.
        QTest::newRow("program") << "program"
                                 << QStringList{"message Programming 16 bytes of a addresses 00001000 - 0000100f 0",
                                                "progress 16 -1   1", "progress 0 -1   1"}
                                 << QStringList{"program 0x1000 16"};
    }
    void totalBytesZero()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, memory);
        Bench bench(QStringLiteral("a@0x1000+16"));
        bench.run(step, 0);
        QCOMPARE(bench.host.calls, expected);
        QCOMPARE(bench.target.flash.calls, memory);
    }

    // What reaches the memory: chunks, sectors erased once, empty and
    // excluded sections, sections without bytes, differential mode and
    // ranges at the top of the address space.
    void memoryCalls_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("sections");
        // Comma-separated words that prepare the Bench before the step; memoryCalls() translates
        // them.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        // The request covers the section's 4 bytes, and the part after the arrow is what the fake
        // erased for it, the whole sector. The empty section causes no call.
        QTest::newRow("empty section erase") << "erase" << "a@0x1000+0,b@0x2000+4" << ""
                                             << QStringList{"beginErase", "erase 0x2000 4 -> 0x2000 4096", "endErase"};
        QTest::newRow("empty section program") << "program" << "a@0x1000+0" << "" << QStringList();
        QTest::newRow("empty section lock") << "lock" << "a@0x1000+0" << "" << QStringList();
        // The first erase clears 0x1000 to 0x1fff, which already covers b at 0x1800, so no second
        // request follows.
        QTest::newRow("two sections one sector")
            << "erase" << "a@0x1000+16,b@0x1800+16" << ""
            << QStringList{"beginErase", "erase 0x1000 16 -> 0x1000 4096", "endErase"};
        // The section reaches 0x2387. The first chunk's erase takes the sector up to 0x1fff, the
        // chunks inside it are skipped, and the next request starts at 0x2000 with the remaining
        // 5000 - 4096 = 904 bytes.
        QTest::newRow("sector after sector")
            << "erase" << "a@0x1000+5000" << ""
            << QStringList{"beginErase", "erase 0x1000 1024 -> 0x1000 4096", "erase 0x2000 904 -> 0x2000 4096",
                           "endErase"};
        // 3000 bytes split into 1024 + 1024 + 952, and just the final chunk is marked as last.
        QTest::newRow("program chunks") << "program" << "a@0x1000+3000" << ""
                                        << QStringList{"program 0x1000 1024", "program 0x1400 1024",
                                                       "program 0x1800 952 last"};
        QTest::newRow("program without data") << "program" << "a@0x1000+1500~" << ""
                                              << QStringList{"fill 0x1000 1024 0", "fill 0x1400 476 0"};
        QTest::newRow("verify without data") << "verify" << "a@0x1000+16~" << ""
                                             << QStringList{"compare 0x1000 16"};
        QTest::newRow("upload chunks") << "upload" << "a@0x1000+1500" << ""
                                       << QStringList{"readChunk 0x1000 1024", "readChunk 0x1400 476"};
        QTest::newRow("unlock chunks") << "unlock" << "a@0x1000+1500" << ""
                                       << QStringList{"unlock 0x1000 1024", "unlock 0x1400 476"};
        for (const char *step : {"program", "verify", "upload"})
            QTest::addRow("excluded %s", step) << step << "skip@0x1000+16" << "exclude" << QStringList();
        // Erasing opens and closes its bracket even when no section is left to erase.
        QTest::newRow("excluded erase") << "erase" << "skip@0x1000+16" << "exclude"
                                        << QStringList{"beginErase", "endErase"};
        QTest::newRow("excluded erase beside") << "erase" << "skip@0x1000+16,b@0x3000+16" << "exclude"
                                               << QStringList{"beginErase", "erase 0x3000 16 -> 0x3000 4096",
                                                              "endErase"};
        // Locking and unlocking do not look at the exclusion, unlike the other steps.
        QTest::newRow("excluded lock") << "lock" << "skip@0x1000+16" << "exclude" << QStringList{"lock 0x1000 16"};
        QTest::newRow("excluded unlock") << "unlock" << "skip@0x1000+16" << "exclude"
                                         << QStringList{"unlock 0x1000 16"};
        // Erasing is the step that compares: equal content is left alone and adds nothing to the
        // erased list.
        QTest::newRow("differential equal erase") << "erase" << "a@0x1000+16" << "differential,programmed"
                                                  << QStringList{"beginErase", "compare 0x1000 16", "endErase"};
        // Programming goes by the erased list and not by a comparison of its own. The list is
        // empty here, so there is no call at all; the verify row below follows the same rule.
        QTest::newRow("differential equal program") << "program" << "a@0x1000+16" << "differential,programmed"
                                                    << QStringList();
        QTest::newRow("differential equal verify") << "verify" << "a@0x1000+16" << "differential,programmed"
                                                   << QStringList();
        QTest::newRow("differential changed erase")
            << "erase" << "a@0x1000+16" << "differential"
            << QStringList{"beginErase", "compare 0x1000 16", "erase 0x1000 16 -> 0x1000 4096", "endErase"};
        // The section covers 0x1000 to 0x2fff, but only the 1024 bytes from 0x1800 to 0x1bff were
        // erased, so just these are written. That chunk counts as the last one although the
        // section goes on behind it.
        QTest::newRow("differential program in erased part")
            << "program" << "a@0x1000+0x2000" << "differential,erased 0x1800-0x1bff"
            << QStringList{"program 0x1800 1024 last"};
        // The memory's own differential setting is not enough: without the host's setting the
        // whole section is programmed, even with an empty erased list.
        QTest::newRow("differential without host setting") << "program" << "a@0x1000+16" << "memoryDifferential"
                                                           << QStringList{"program 0x1000 16 last"};
        QTest::newRow("erase on demand refused")
            << "eraseOnDemand" << "a@0x1000+16" << "noEraseNeeded" << QStringList{"beginErase", "endErase"};
        // Section and erased range both end at the last 64-bit address, where an exclusive end
        // would wrap to 0. The whole section must still be recognised as erased.
        QTest::newRow("erased to the last address")
            << "erase" << "a@0xFFFFFFFFFFFFF000+4096" << "erased 0xFFFFFFFFFFFFF000-0xFFFFFFFFFFFFFFFF"
            << QStringList{"beginErase", "endErase"};
        // This range holds 2^64 bytes, a length that wraps to 0 in 64 bits, so it must not be
        // taken for an empty range.
        QTest::newRow("erased from zero to the last address")
            << "erase" << "a@0x1000+16" << "erased 0x0-0xFFFFFFFFFFFFFFFF" << QStringList{"beginErase", "endErase"};
        // The section fills the upper half of the last sector. Its first chunk erases the whole
        // sector, and the second, at 0xfffffffffffffc00, needs no further call.
        QTest::newRow("erase the last sector")
            << "erase" << "a@0xFFFFFFFFFFFFF800+2048" << ""
            << QStringList{"beginErase", "erase 0xfffffffffffff800 1024 -> 0xfffffffffffff000 4096", "endErase"};
        // The part common to the section and the erased range ends at the last address, so the
        // loop has to stop there without stepping round to 0.
        QTest::newRow("differential program at the last address")
            << "program" << "a@0xFFFFFFFFFFFFFC00+1024" << "differential,erased 0x0-0xFFFFFFFFFFFFFFFF"
            << QStringList{"program 0xfffffffffffffc00 1024 last"};
        QTest::newRow("differential verify at the last address")
            << "verify" << "a@0xFFFFFFFFFFFFFC00+1024~" << "differential,erased 0x0-0xFFFFFFFFFFFFFFFF"
            << QStringList{"compare 0xfffffffffffffc00 1024"};
    }
    void memoryCalls()
    {
        QFETCH(QString, step);
        QFETCH(QString, sections);
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        Bench bench(sections);
        for (const QString &item : setup.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (item == QLatin1String("exclude"))
                bench.target.excludedNames << QStringLiteral("skip");
            else if (item == QLatin1String("differential"))
                bench.host.differential = bench.target.flash.differential = true;
            else if (item == QLatin1String("memoryDifferential"))
                bench.target.flash.differential = true;
            else if (item == QLatin1String("programmed"))
                bench.programmed();
            else if (item == QLatin1String("noEraseNeeded"))
                bench.target.flash.eraseNeeded = false;
            else if (item.startsWith(QLatin1String("erased "))) {
                // Skips the seven characters of "erased " and splits the inclusive bounds at the
                // dash. Base 0 lets the 0x prefix choose hex.
                const QStringList bounds = item.mid(7).split(QLatin1Char('-'));
                bench.erased.add(bounds[0].toULongLong(nullptr, 0), bounds[1].toULongLong(nullptr, 0), true);
            }
        }
        // Bench::run() has no way to ask for an erase on demand, so this step calls the engine
        // directly. The other rows all pass differential as true, which changes nothing until the
        // setup has switched on the host's and the memory's settings.
        if (step == QLatin1String("eraseOnDemand"))
            eraseSections(&bench.target, &bench.target.flash, bench.erased, bench.sections(), 16, false, false, true);
        else
            bench.run(step, bench.sections().totalSize(), true);
        QCOMPARE(bench.target.flash.calls, expected);
    }

    // Erasing records what the memory really erased; an erase on demand
    // that the memory does not need records the chunk itself.
    void erasedRanges_data()
    {
        QTest::addColumn<bool>("eraseOnDemand");
        QTest::addColumn<QString>("ranges");
        QTest::newRow("sectors") << false << "1000-1fff";
        QTest::newRow("not needed") << true << "1000-100f";
    }
    void erasedRanges()
    {
        QFETCH(bool, eraseOnDemand);
        QFETCH(QString, ranges);
        Bench bench(QStringLiteral("a@0x1000+16"));
        // Set for both rows, but it counts only for an erase on demand. The plain erase goes ahead
        // and records the full sector 1000-1fff, while the other row records just the 16 requested
        // bytes.
        bench.target.flash.eraseNeeded = false;
        eraseSections(&bench.target, &bench.target.flash, bench.erased, bench.sections(), 16, false, false,
                      eraseOnDemand);
        QStringList texts;
        for (const MemoryRange &range : bench.erased)
            texts << QStringLiteral("%1-%2").arg(range.low(), 0, 16).arg(range.high(), 0, 16);
        QCOMPARE(texts.join(QLatin1Char(',')), ranges);
    }

    void programWritesZerosForMissingData()
    {
        Bench bench(QStringLiteral("a@0x1000+8~"));
        bench.run(QStringLiteral("program"), 8);
        QCOMPARE(bench.target.flash.load(0x1000, 8), QByteArray(8, '\0'));
        // Verification treats the missing bytes as zeros too, so it agrees with what programming
        // wrote; a single byte of 1 inside the section is then enough to make it fail.
        QCOMPARE(bench.run(QStringLiteral("verify"), 8), QStringLiteral("true"));
        bench.target.flash.store(0x1004, QByteArray(1, '\x01'));
        QCOMPARE(bench.run(QStringLiteral("verify"), 8), QStringLiteral("false"));
    }

    // A difference ends verification at once with the progress at the total.
    void verifyMismatch_data()
    {
        QTest::addColumn<quint64>("differAt");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("compares");
        QTest::newRow("equal") << quint64(FakeFlash::Nowhere) << "true"
                               << QStringList{"compare 0x1000 1024", "compare 0x1400 976", "compare 0x3000 16"};
        // 0x1010 lies in the first chunk, 0x1000 to 0x13ff, so neither the rest of a nor section b
        // is compared.
        QTest::newRow("first chunk") << quint64(0x1010) << "false" << QStringList{"compare 0x1000 1024"};
        QTest::newRow("second section") << quint64(0x3000) << "false"
                                        << QStringList{"compare 0x1000 1024", "compare 0x1400 976",
                                                       "compare 0x3000 16"};
    }
    void verifyMismatch()
    {
        QFETCH(quint64, differAt);
        QFETCH(QString, result);
        QFETCH(QStringList, compares);
        Bench bench(QStringLiteral("a@0x1000+2000,b@0x3000+16"));
        bench.programmed();
        bench.target.flash.differAt = differAt;
        QCOMPARE(bench.run(QStringLiteral("verify"), 2016), result);
        QCOMPARE(bench.target.flash.calls, compares);
        // The total is 2000 + 16 = 2016, and the progress ends there even when only the first
        // chunk was compared.
        QCOMPARE(bench.host.calls.last(), QStringLiteral("progress 2016 -1   1"));
    }

    void fitCheck_data()
    {
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("error");
        QTest::newRow("inside") << "a@0x1000+0x1000" << "" << "";
        // 0x1800 to 0x27FF crosses from one described range into the next. The two touch and have
        // the same access, so together they hold the section.
        QTest::newRow("across two ranges of one access") << "a@0x1800+0x1000" << "" << "";
        QTest::newRow("past the end")
            << "a@0x2800+0x1000" << ""
            << "The 0x00002800 - 0x000037FF load section does not fit the target description.";
        QTest::newRow("before the start")
            << "a@0x0+16" << "" << "The 0x00000000 - 0x0000000F load section does not fit the target description.";
        // Address 0 lies outside the description, yet excluded and empty sections are not checked.
        QTest::newRow("excluded") << "skip@0x0+16" << "" << "";
        QTest::newRow("empty section") << "a@0x0+0" << "" << "";
        // The first section fits; the message names the one that does not.
        QTest::newRow("second section")
            << "a@0x1000+16,b@0x10000+16" << ""
            << "The 0x00010000 - 0x0001000F load section does not fit the target description.";
    }
    void fitCheck()
    {
        QFETCH(QString, sections);
        QFETCH(QString, error);
        Bench bench(sections);
        bench.target.excludedNames << QStringLiteral("skip");
        bench.target.flash.ranges.addRange(0x1000, 0x1FFF, MemoryRange::ReadOnly, false);
        bench.target.flash.ranges.addRange(0x2000, 0x2FFF, MemoryRange::ReadOnly, false);
        QCOMPARE(errorOf([&] { checkLoadSectionsFit(&bench.target, &bench.target.flash, bench.sections()); }), error);
        // The check works from the description alone and must not touch the memory.
        QVERIFY(bench.target.flash.calls.isEmpty());
    }

    void fitCheckWithoutDescription()
    {
        // No range is described here, so there is nothing to check against and any address passes;
        // a null memory is accepted in the same way.
        Bench bench(QStringLiteral("a@0x0+16"));
        QCOMPARE(errorOf([&] { checkLoadSectionsFit(&bench.target, &bench.target.flash, bench.sections()); }),
                 QString());
        QCOMPARE(errorOf([&] { checkLoadSectionsFit(&bench.target, nullptr, bench.sections()); }), QString());
    }

    // Where each step asks for cancellation: unlock, lock and verify after a
    // chunk, erase and program before one; upload never.
    void cancellation_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("question");
        QTest::addColumn<QStringList>("memory");
        QTest::newRow("unlock after the first chunk") << "unlock" << 0 << QStringList{"unlock 0x1000 1024"};
        // The question is asked after the final chunk as well, so a cancel still throws when the
        // whole section, 1024 + 976 bytes, is already locked.
        QTest::newRow("lock after the second chunk") << "lock" << 1
                                                     << QStringList{"lock 0x1000 1024", "lock 0x1400 976"};
        QTest::newRow("verify after the first chunk") << "verify" << 0 << QStringList{"compare 0x1000 1024"};
        // The exception leaves between the brackets: beginErase was called, and endErase does not
        // follow.
        QTest::newRow("erase before the first chunk") << "erase" << 0 << QStringList{"beginErase"};
        QTest::newRow("program before the second chunk") << "program" << 1 << QStringList{"program 0x1000 1024"};
    }
    void cancellation()
    {
        QFETCH(QString, step);
        QFETCH(int, question);
        QFETCH(QStringList, memory);
        Bench bench(QStringLiteral("a@0x1000+2000"));
        // With equal bytes in the flash, verification cannot end on a difference, which would
        // return false rather than throw.
        bench.programmed();
        // Counts the host's cancel questions from 0; the one with this number is answered with a
        // cancel.
        bench.host.cancelAtQuestion = question;
        bool cancelled = false;
        try {
            bench.run(step, 2000);
        } catch (const StudioCancelException &) {
            cancelled = true;
        }
        // Needed beside the call list: in the lock row the calls are the same as those of a
        // complete run, so only the exception shows the cancel.
        QVERIFY(cancelled);
        QCOMPARE(bench.target.flash.calls, memory);
    }

    void uploadNeverCancels()
    {
        Bench bench(QStringLiteral("a@0x1000+2000"));
        // Would cancel at the very first question. There is no try block, so an exception would
        // fail the test.
        bench.host.cancelAtQuestion = 0;
        bench.run(QStringLiteral("upload"), 2000);
        QCOMPARE(bench.uploaded.sections().count(), 1);
    }

    // Upload adds one new section per section not excluded, with the
    // target's bytes, the address taken as 32 bits.
    void uploadSectionsRead()
    {
        // The third section lies above 4 GiB. Its bytes are stored at the full address
        // 0x100003000, while the section created for it has only the low 32 bits, 0x3000.
        Bench bench(QStringLiteral(".a@0x1000+6,skip@0x2000+4,.b@0x100003000+3"));
        bench.target.excludedNames << QStringLiteral("skip");
        bench.target.flash.store(0x1000, QByteArray("abcdef"));
        bench.target.flash.store(0x100003000, QByteArray("xyz"));
        // The total of 13 includes the 4 bytes of the excluded section: 6 + 4 + 3.
        bench.run(QStringLiteral("upload"), 13);
        LoadFileSections &uploaded = bench.uploaded.sections();
        QCOMPARE(uploaded.count(), 2);
        QCOMPARE(QByteArray(uploaded.at(0).name()), QByteArray(".a"));
        QCOMPARE(uploaded.at(0).address(), quint64(0x1000));
        // data() gives a bare byte pointer, so the length has to be passed along to compare
        // exactly the section's bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(uploaded.at(0).data(false)), 6), QByteArray("abcdef"));
        QCOMPARE(QByteArray(uploaded.at(1).name()), QByteArray(".b"));
        QCOMPARE(uploaded.at(1).address(), quint64(0x3000));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(uploaded.at(1).data(false)), 3), QByteArray("xyz"));
    }

    // No memory: nothing happens, verification succeeds.
    void nullMemory_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : {"unlock", "erase", "program", "verify", "upload", "lock"})
            QTest::newRow(step) << step;
    }
    void nullMemory()
    {
        QFETCH(QString, step);
        // The section and the total of 16 are real work, so the missing host calls come from the
        // null memory and not from an empty request.
        Bench bench(QStringLiteral("a@0x1000+16"));
        MemoryRangeList erased;
        FakeLoadFile uploaded;
        LoadFileSections &sections = bench.sections();
        // Only verify overwrites this; for the steps without a result the check below passes on
        // the initial value.
        bool result = true;
        // Bench::run() always hands over its own flash, so the steps are called directly here to
        // pass a null memory.
        if (step == QLatin1String("unlock"))
            unlockSections(&bench.target, nullptr, sections, 16);
        else if (step == QLatin1String("erase"))
            eraseSections(&bench.target, nullptr, erased, sections, 16, false, false, false);
        else if (step == QLatin1String("program"))
            programSections(&bench.target, nullptr, erased, sections, 16, false, false);
        else if (step == QLatin1String("verify"))
            result = verifySections(&bench.target, nullptr, erased, sections, 16, false, false);
        else if (step == QLatin1String("upload"))
            uploadSections(&bench.target, nullptr, sections, 16, uploaded.sections());
        else
            lockSections(&bench.target, nullptr, sections, 16);
        QVERIFY(result);
        QVERIFY(bench.host.calls.isEmpty());
        QCOMPARE(uploaded.sections().count(), 0);
    }
};

// Runs the tests with a QCoreApplication, without a GUI. The moc file is included after it because
// the Q_OBJECT class is declared in a source file, and its generated meta-object code needs to see
// that declaration.
QTEST_GUILESS_MAIN(TestProgrammingEngine)
#include "tst_programmingengine.moc"
