// The CPU emulator process against a stand-in emulator (uchelper) installed
// as bin/uc of a temporary installation: the regions text, the argument
// vector and working directory, memory and register requests, the fields and
// replies of the other commands, list replies with their counts, and an
// emulator that ends early, never answers or will not end.

#include "support/installation.h"
#include "target/uc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <limits>
#include <memory>

#include <signal.h>
#include <sys/wait.h>

namespace {

using Regions = std::vector<MemoryRange>;

// An emulator whose output lines are kept.
class TestEmulator : public UC
{
public:
    using UC::UC;
    // The bool that comes with a line is dropped, so a test sees the text and order of the output
    // but not what the flag said.
    QByteArrayList lines;

protected:
    void lineReceived(bool, const QByteArray &line) override { lines << line; }
};

// Ends are inclusive: 32 KiB at 0 and 128 KiB at 0x20000000. The first is announced as 0x10000
// bytes, so 0x10000 is the lowest address outside it, which outsideRegionsIsNotKept relies on.
const Regions twoRegions = {MemoryRange(0, 0x7fff), MemoryRange(0x20000000, 0x2001ffff)};

std::unique_ptr<TestEmulator> emulator(const char *cpu, const Regions &regions = twoRegions)
{
    return std::make_unique<TestEmulator>(cpu, regions);
}

// Since 7 is odd, i * 7 alone would repeat after 256 bytes and hide a block that landed 256 bytes
// off. The i / 256 term shifts each block by one: byte 0 is 0, byte 256 is (1792 + 1) & 0xff = 1.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xff);
    return bytes;
}

// Waits, without reaping it, until the child has ended.
bool waitForEnd(pid_t pid)
{
    // WNOWAIT leaves the ended child as a zombie, so the UC object can still collect its exit
    // status. A plain waitpid here would take that status away from it.
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) == 0;
}

// Signal 0 delivers nothing and just tests whether the pid exists. A zombie still exists, so ESRCH
// means the child was reaped as well as ended; a failure for another reason, such as EPERM, counts
// as still there.
bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

// Qt Test calls the private slots one by one and takes the rows of a test from the slot of the
// same name with _data added. The tests share the installation made by initTestCase, while each
// emulator is started by the test that uses it.
class TestEmulatorProcess : public QObject
{
    Q_OBJECT

private:
    // Removes the tree when the test object is destroyed, so it has to be a member: a local in
    // initTestCase would delete bin/uc before the first test.
    QTemporaryDir directory;
    // Root as installDirectory() reports it, kept in that form because argumentVector compares it
    // with the text the helper recorded.
    QString installation;

private Q_SLOTS:
    // Runs once before the tests; if a check in here fails, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY(directory.isValid());
        // QFile::copy does not create directories, so bin has to exist before the helper is copied
        // into it.
        QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("install/bin"))));
        QVERIFY(QFile::copy(QStringLiteral(TESSARY_BINARY_DIR "/tests/uchelper"),
                            directory.filePath(QStringLiteral("install/bin/uc"))));
        // No file named tessary is created here; the path merely has to lie in install/bin for the
        // directory above bin to come out as the installation, which the check below confirms.
        setInstallDirectory(directory.filePath(QStringLiteral("install/bin/tessary")), 1);
        installation = installDirectory().toString();
        QVERIFY(installation.endsWith(QStringLiteral("/install")));
    }

    void regionsText_data()
    {
        QTest::addColumn<QList<quint64>>("bounds"); // start and inclusive end of each region
        QTest::addColumn<QString>("text");
        const quint64 top = std::numeric_limits<quint64>::max();
        QTest::newRow("32 KiB and 128 KiB") << QList<quint64>{0, 0x7fff, 0x20000000, 0x2001ffff}
                                           << "0x0;0x10000;0x20000000;0x20000";
        // The region holds 0x27fff - 0x10000 + 1 = 0x18000 bytes, and the size goes down to the
        // next multiple of 0x10000.
        QTest::newRow("cut down") << QList<quint64>{0x10000, 0x27fff} << "0x10000;0x10000";
        // 0x100 bytes would round down to zero, so the size is raised to 0x10000 instead. The
        // start stays 0x100 and is not aligned.
        QTest::newRow("raised") << QList<quint64>{0x100, 0x1ff} << "0x100;0x10000";
        // With an inclusive end, equal bounds mean one byte, not an empty region.
        QTest::newRow("one byte") << QList<quint64>{0x8000, 0x8000} << "0x8000;0x10000";
        // The size needs 33 bits, so arithmetic in 32 bits would announce 0.
        QTest::newRow("4 GiB") << QList<quint64>{0, 0xffffffff} << "0x0;0x100000000";
        QTest::newRow("above 4 GiB") << QList<quint64>{0x100000000, 0x2ffffffff} << "0x100000000;0x200000000";
        // Here end - start + 1 wraps to 0 in 64 bits. The expected size is the largest multiple of
        // 0x10000 that 64 bits can hold.
        QTest::newRow("whole address space") << QList<quint64>{0, top} << "0x0;0xffffffffffff0000";
        // The lower bound becomes the start whichever way round the two are given.
        QTest::newRow("bounds reversed") << QList<quint64>{0x2001ffff, 0x20000000} << "0x20000000;0x20000";
        QTest::newRow("none") << QList<quint64>{} << "";
    }
    void regionsText()
    {
        QFETCH(QList<quint64>, bounds);
        QFETCH(QString, text);
        Regions regions;
        // Takes the bounds in pairs; an empty list runs the loop zero times and leaves no regions.
        for (qsizetype i = 0; i + 1 < bounds.size(); i += 2)
            regions.emplace_back(bounds[i], bounds[i + 1]);
        QCOMPARE(UC::regionsText(regions), text);
    }

    void argumentVector_data()
    {
        QTest::addColumn<QByteArray>("cpu");
        QTest::newRow("plain name") << QByteArray("cortex-m4");
        // A shell would split this at the semicolon and run touch. Started without one, the child
        // gets the whole text as a single argument.
        QTest::newRow("shell characters") << QByteArray("m0; touch x $(y) 'z'");
    }
    void argumentVector()
    {
        QFETCH(QByteArray, cpu);
        const QString record = installation + QStringLiteral("/uc-arguments.txt");
        // The rows share one record file, so a leftover from the previous row could pass for this
        // one's.
        QFile::remove(record);
        auto uc = emulator(cpu.constData());
        QVERIFY(uc->readRegister(0)); // the helper has written its record before it answers
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The arguments come first, one to a line, and the working directory last. SkipEmptyParts
        // drops the empty piece after a final newline.
        const QStringList expected = {installation + "/bin/uc", installation + "/bin/libunicorn.so",
                                      QString::fromUtf8(cpu), "0x0;0x10000;0x20000000;0x20000", "0x10000",
                                      installation};
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        // The relative name x would have been created in the working directory, which the last
        // expected entry shows to be the installation.
        QVERIFY(!QFile::exists(installation + QStringLiteral("/x")));
    }

    // The stand-in keeps only bytes inside the regions it was told of (and
    // answers 0xff outside them), so a high address of a 4 GiB region also
    // shows that the region was announced whole.
    void memoryRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("cpu");
        QTest::addColumn<QList<quint64>>("bounds");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<int>("size");
        QTest::newRow("3000 bytes") << QByteArray("cortex-m4") << QList<quint64>{0x20000000, 0x2001ffff}
                                    << quint64(0x20000100) << 3000;
        QTest::newRow("3000 bytes in pieces") << QByteArray("trickle") << QList<quint64>{0x20000000, 0x2001ffff}
                                              << quint64(0x20000100) << 3000;
        // 0xfffff000 + 4096 is 0x100000000, so the transfer ends exactly on the last byte of the
        // region.
        QTest::newRow("top of a 4 GiB region") << QByteArray("cortex-a9") << QList<quint64>{0, 0xffffffff}
                                               << quint64(0xfffff000) << 4096;
        QTest::newRow("above 4 GiB") << QByteArray("cortex-a53") << QList<quint64>{0x100000000, 0x1ffffffff}
                                     << quint64(0x1ffff0000) << 100;
        // A transfer of no bytes has to succeed and leave the stream usable, which the register
        // read at the end of the test checks.
        QTest::newRow("nothing") << QByteArray("cortex-m4") << QList<quint64>{0, 0xffff} << quint64(0) << 0;
    }
    void memoryRoundTrip()
    {
        QFETCH(QByteArray, cpu);
        QFETCH(QList<quint64>, bounds);
        QFETCH(quint64, address);
        QFETCH(int, size);
        auto uc = emulator(cpu.constData(), {MemoryRange(bounds[0], bounds[1])});
        const QByteArray bytes = pattern(size);
        QVERIFY(uc->writeMemory(address, bytes.constData(), uint32_t(size)));
        // The fill differs from the first pattern byte, 0, so a read that reports success without
        // storing anything is noticed.
        QByteArray back(size, '\x55');
        QVERIFY(uc->readMemory(address, back.data(), uint32_t(size)));
        QCOMPARE(back, bytes);
        // Register 0 was not written, so it reads 0. A byte left over from the memory replies
        // would shift this answer.
        QCOMPARE(uc->readRegister(0), std::optional<uint64_t>(0)); // still in step
    }

    void outsideRegionsIsNotKept()
    {
        auto uc = emulator("cortex-m4");
        const char bytes[4] = {1, 2, 3, 4};
        // A write outside the regions is still reported as done; what shows the loss is that the
        // bytes read back are neither those written nor the zeros in the buffer.
        QVERIFY(uc->writeMemory(0x10000, bytes, 4));
        char back[4] = {};
        QVERIFY(uc->readMemory(0x10000, back, 4));
        QCOMPARE(QByteArray(back, 4), QByteArray(4, '\xff'));
    }

    void registers()
    {
        auto uc = emulator("cortex-m4");
        // Eight different bytes reveal a swapped order or a value cut to 32 bits; the next line
        // uses the highest 32-bit register number.
        QVERIFY(uc->writeRegister(1, 0x0123456789abcdef));
        QVERIFY(uc->writeRegister(0xffffffff, 0xfedcba9876543210));
        QCOMPARE(uc->readRegister(1), std::optional<uint64_t>(0x0123456789abcdef));
        QCOMPARE(uc->readRegister(0xffffffff), std::optional<uint64_t>(0xfedcba9876543210));
        QCOMPARE(uc->readRegister(2), std::optional<uint64_t>(0));
    }

    // Every request reaches the emulator field by field: the stand-in keeps
    // the fields in registers 0x2000 + 0x10 * command + index and counts the
    // requests without fields there.
    void requestFields()
    {
        auto uc = emulator("cortex-m4");
        QVERIFY(uc->command5({1, 0x22222222, 3, 0x44444444, 0xffffffff}, 0x8000000000000001));
        // Replies are preset in registers from 0x3000 whose last digits are the decimal command
        // number: 0x3006 for command6, 0x3013 for command13. The recorded fields use real
        // arithmetic instead, so command10 lands at 0x20a0.
        QVERIFY(uc->writeRegister(0x3006, 0x6060606060606060));
        QCOMPARE(uc->command6({6, 7, 8, 9, 10}), std::optional<uint64_t>(0x6060606060606060));
        // Sent twice so that the expected 2 in register 0x2070 tells a counter from a mere flag.
        QVERIFY(uc->command7());
        QVERIFY(uc->command7());
        QVERIFY(uc->command8());
        QVERIFY(uc->command9());
        QVERIFY(uc->command10(0x1122334455667788));
        QVERIFY(uc->command11(0x99aabbccddeeff00));
        QVERIFY(uc->writeRegister(0x3013, 0x1313131313131313));
        QCOMPARE(uc->command13(), std::optional<uint64_t>(0x1313131313131313));
        QVERIFY(uc->command14());
        QVERIFY(uc->command16());
        // For command5 the five 32-bit fields are at 0x2050 to 0x2054 and the 64-bit one follows
        // at 0x2055. Of command6 the first and last fields are sampled.
        const QList<QPair<uint32_t, uint64_t>> expected = {
            {0x2050, 1}, {0x2051, 0x22222222}, {0x2052, 3}, {0x2053, 0x44444444}, {0x2054, 0xffffffff},
            {0x2055, 0x8000000000000001}, {0x2060, 6}, {0x2064, 10}, {0x2070, 2}, {0x2080, 1}, {0x2090, 1},
            {0x20a0, 0x1122334455667788}, {0x20b0, 0x99aabbccddeeff00}, {0x20e0, 1}, {0x2100, 1}};
        for (const auto &[number, value] : expected)
            QCOMPARE(uc->readRegister(number), std::optional<uint64_t>(value));
    }

    void command12_data()
    {
        QTest::addColumn<quint64>("reply");
        QTest::addColumn<bool>("answer");
        // Just the value 1 means true; 2 and 0xff are answered with false rather than taken as
        // nonzero.
        QTest::newRow("1") << quint64(1) << true;
        QTest::newRow("0") << quint64(0) << false;
        QTest::newRow("2") << quint64(2) << false;
        QTest::newRow("0xff") << quint64(0xff) << false;
    }
    void command12()
    {
        QFETCH(quint64, reply);
        QFETCH(bool, answer);
        auto uc = emulator("cortex-m4");
        QVERIFY(uc->writeRegister(0x3012, reply));
        // An optional holding false is a valid answer and differs from an empty optional, which
        // emulatorGone expects when the emulator cannot be asked.
        QCOMPARE(uc->command12(), std::optional<bool>(answer));
        QCOMPARE(uc->readRegister(0x3012), std::optional<uint64_t>(reply)); // still in step
    }

    void listReply_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << quint64(0) << true;
        QTest::newRow("three") << quint64(3) << true;
        QTest::newRow("at the cap") << quint64(0x10000) << true;
        QTest::newRow("one above the cap") << quint64(0x10001) << false;
        QTest::newRow("largest count") << quint64(0xffffffff) << false;
    }
    void listReply()
    {
        QFETCH(quint64, count);
        QFETCH(bool, accepted);
        // The rows spell out 0x10000 and 0x10001, so a changed cap has to fail here before those
        // rows stop testing its edge.
        QCOMPARE(UC::MaxListCount, 0x10000u);
        auto uc = emulator("cortex-m4");
        QVERIFY(uc->writeRegister(0x3015, count));
        // Old contents show that an accepted list replaces them, even with no elements, and that a
        // refused one leaves them alone.
        std::vector<uint64_t> values = {7, 8, 9, 10, 11};
        QCOMPARE(uc->command15(values), accepted);
        if (accepted) {
            QCOMPARE(values.size(), size_t(count));
            for (size_t i = 0; i < values.size(); ++i)
                QCOMPARE(values[i], 0x1500000000000000 + i);
        } else {
            QCOMPARE(values, (std::vector<uint64_t>{7, 8, 9, 10, 11}));
            QVERIFY(!uc->isAlive());
            QVERIFY(!uc->readRegister(0x3015)); // out of step: nothing more is asked
        }
    }

    void pairListReply_data() { listReply_data(); }
    void pairListReply()
    {
        QFETCH(quint64, count);
        QFETCH(bool, accepted);
        auto uc = emulator("cortex-m4");
        // The reply carries a value of its own besides the list: 0x3017 presets that value and
        // 0x3018 the number of pairs.
        QVERIFY(uc->writeRegister(0x3017, 0xabcdef0123456789));
        QVERIFY(uc->writeRegister(0x3018, count));
        std::vector<std::pair<uint64_t, uint64_t>> pairs = {{1, 2}, {3, 4}};
        const std::optional<uint64_t> result = uc->command17(pairs);
        if (accepted) {
            QCOMPARE(result, std::optional<uint64_t>(0xabcdef0123456789));
            QCOMPARE(pairs.size(), size_t(count));
            for (size_t i = 0; i < pairs.size(); ++i) {
                QCOMPARE(pairs[i].first, 0x1700000000000000 + i);
                // The second half is the complement of the index, so exchanged halves or a shift
                // by one element would show.
                QCOMPARE(pairs[i].second, ~uint64_t(i));
            }
        } else {
            QVERIFY(!result);
            QCOMPARE(pairs, (std::vector<std::pair<uint64_t, uint64_t>>{{1, 2}, {3, 4}}));
            QVERIFY(!uc->isAlive());
        }
    }

    // An emulator that has gone fails every operation; writing to it raises
    // no SIGPIPE here, and destroying its owner is quiet.
    void emulatorGone_data()
    {
        QTest::addColumn<QByteArray>("cpu");
        QTest::addColumn<bool>("waitFirst");
        QTest::newRow("ends at once") << QByteArray("exits") << true;
        QTest::newRow("ends half-way through a reply") << QByteArray("breaks") << false;
    }
    void emulatorGone()
    {
        QFETCH(QByteArray, cpu);
        QFETCH(bool, waitFirst);
        auto uc = emulator(cpu.constData());
        if (waitFirst) {
            // Without this wait the write could reach the pipe while the child still lives and
            // succeed.
            QVERIFY(waitForEnd(uc->processId()));
            const char bytes[4] = {1, 2, 3, 4};
            QVERIFY(!uc->writeMemory(0x20000000, bytes, 4));
        } else {
            // The write still succeeds, since this child breaks off inside a reply; the read after
            // it is the first call to fail.
            QVERIFY(uc->writeRegister(5, 0x0102030405060708));
            QVERIFY(!uc->readRegister(5));
        }
        QVERIFY(!uc->isAlive());
        QVERIFY(!uc->writeRegister(1, 1));
        QVERIFY(!uc->readRegister(1));
        std::vector<uint64_t> values = {1};
        QVERIFY(!uc->command15(values));
        QVERIFY(!uc->command12());
        // Taken before the reset, as the object that knows the pid is about to go.
        const pid_t pid = uc->processId();
        uc.reset();
        QVERIFY(processGone(pid));
    }

    void emulatorMute()
    {
        auto uc = emulator("mute");
        uc->setReadTimeout(300);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!uc->readRegister(1));
        // Ten milliseconds of slack below the 300 ms limit allow for timer rounding; the upper
        // bound is wide to suit a loaded machine.
        QVERIFY(timer.elapsed() >= 290);
        QVERIFY(timer.elapsed() < 3000);
        QVERIFY(!uc->isAlive());
        timer.restart();
        QVERIFY(!uc->command13());
        // The time-out has already ended the emulator, so a second request fails at once instead
        // of waiting another 300 ms.
        QVERIFY(timer.elapsed() < 100);
    }

    // The destructor asks the emulator to end, and kills one that does not
    // (SIGHUP, then SIGKILL after Process's grace period of two seconds).
    void destructorEndsTheEmulator_data()
    {
        QTest::addColumn<QByteArray>("cpu");
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("limit"); // generous: a loaded machine is slow to schedule the child
        QTest::newRow("obeys") << QByteArray("cortex-m4") << 0 << 3000;
        QTest::newRow("ignores the request to end") << QByteArray("deaf") << 0 << 3000;
        // The lower bound sits just under the two seconds of grace, proving that SIGHUP was given
        // its time before SIGKILL.
        QTest::newRow("ignores SIGHUP as well") << QByteArray("deaf-to-hangup") << 1900 << 8000;
    }
    void destructorEndsTheEmulator()
    {
        QFETCH(QByteArray, cpu);
        QFETCH(int, atLeast);
        QFETCH(int, limit);
        auto uc = emulator(cpu.constData());
        // An answer shows that the child is up, so the time measured below is that of ending it
        // and not of starting it.
        QVERIFY(uc->readRegister(0));
        const pid_t pid = uc->processId();
        QElapsedTimer timer;
        timer.start();
        uc.reset();
        const QByteArray elapsed = QByteArray::number(timer.elapsed());
        QVERIFY2(timer.elapsed() >= atLeast && timer.elapsed() < limit, elapsed.constData());
        QVERIFY(processGone(pid));
    }
};

// Supplies a main without a GUI application, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEmulatorProcess)
#include "tst_emulator.moc"
