// Semihosting operations and system calls of the target I/O server:
// parameter blocks of 32 and 64 bits in either byte order, the terminal
// handles, host files, limits, clocks, temporary names and SYS_WRITEF.

#include "targetiorig.h"

#include <QDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// The fixed addresses lie far enough apart that a block of four 64-bit words, 0x200 to 0x21F, ends
// long before the name, and the tests put further records at 0x400 to 0x800 in between.
constexpr uint64_t Block = 0x200;
constexpr uint64_t Name = 0x1000;
constexpr uint64_t Buffer = 0x3000;

// One server on a rig of fake target memory, terminal, window and host. A test writes its strings
// with rig.data, lays out the parameter block with block(), then runs an operation with call(),
// which reads the block back in the layout that is64 selects. The block stays in memory after a
// call, so a second call() without a new block() repeats the same request.
struct Semihost
{
    // In the initializer list is64 names the parameter, not the member, so rig can be built before
    // the member is64 is set.
    Semihost(bool is64 = false, bool bigEndian = false) : rig(is64 ? 8 : 4, bigEndian), is64(is64) {}

    TargetIORig rig;
    bool is64;

    // The parameter block at Block: 32-bit units in target order, a 64-bit
    // word as two units, low first.
    void block(std::initializer_list<uint64_t> words)
    {
        uint64_t address = Block;
        for (uint64_t w : words) {
            // The 32-bit layout keeps the low half alone. In the 64-bit layout 0x100000002 becomes
            // 2 at 0x200 and 1 at 0x204, and the next word starts at 0x208.
            rig.data.put(address, 4, w & 0xFFFFFFFFu);
            address += 4;
            if (is64) {
                rig.data.put(address, 4, w >> 32);
                address += 4;
            }
        }
    }
    // For most operations the parameter is the address of the block, but SYS_WRITEC, SYS_WRITE0
    // and SYS_ELAPSED get the address of the data itself.
    int call(int operation, uint64_t parameter = Block, bool aarch64 = false)
    {
        return rig.server->semihostingRequest(&rig.data, operation, parameter, false, is64, aarch64);
    }
    // Overwrites both the text at Name and the block, so a test has to lay out its own block again
    // before the next operation. The length leaves out the terminating zero.
    int open(const QByteArray &name, int mode)
    {
        rig.data.putText(Name, name);
        block({Name, uint64_t(mode), uint64_t(name.size())});
        return call(0x01);
    }
    // Tells whether the memory log holds an access that starts in the 0x100 bytes from address on.
    // The second space-separated field of a log entry is taken as the hexadecimal address; for
    // Name the window is 0x1000 to 0x10FF.
    bool touched(uint64_t address) const
    {
        for (const QString &access : rig.data.log) {
            const uint64_t at = access.section(QLatin1Char(' '), 1, 1).toULongLong(nullptr, 16);
            if (at >= address && at < address + 0x100)
                return true;
        }
        return false;
    }
};

struct LayoutRow
{
    const char *name;
    bool is64;
    bool bigEndian;
};

const LayoutRow blockLayouts[] = {{"32 LE", false, false}, {"32 BE", false, true}, {"64 LE", true, false},
                                  {"64 BE", true, true}};

// Qt Test needs the columns before the first row, and the names must match those given to QFETCH.
void addLayoutColumns()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("bigEndian");
}

} // namespace

// Each test builds its own rig, so open handles, the error number, the long setting and the clock
// start don't leak from one test to the next. A test checks an operation by its result in r0 terms
// and by its effects: target memory, terminal text, window calls and scratch files.
class TestSemihosting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminalHandles_data();
    void terminalHandles();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void terminalOutput();
    void terminalRead_data();
    void terminalRead();
    void temporaryNames();
    void clocks();
    void lengthsOverTheLimit_data();
    void lengthsOverTheLimit();
    void commandLine();
    void systemSwitch();
    void writeFormatted_data();
    void writeFormatted();
    void longSettingStaysUntilNextWriteF();
    void aarch64ArgumentRecord();
    void writeFormattedFailures();
    void exits();
    void systemCalls_data();
    void systemCalls();
    void otherOperations();
};

void TestSemihosting::terminalHandles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("handle");
    // Open modes come in groups of four: 0 to 3 read, 4 to 7 write, 8 to 11 append. Mode 5 on the
    // terminal name gives 5 < 8, handle 1; mode 12 is the first one out of range.
    for (int mode = 0; mode < 12; ++mode)
        QTest::addRow("mode %d", mode) << mode << (mode < 4 ? 0 : mode < 8 ? 1 : 2);
    QTest::newRow("mode 12") << 12 << -1;
    QTest::newRow("mode 99") << 99 << -1;
}

void TestSemihosting::terminalHandles()
{
    QFETCH(int, mode);
    QFETCH(int, handle);
    Semihost s;
    QCOMPARE(s.open(":tt", mode), handle);
    // The terminal name must not reach the host file system, where a write or append mode would
    // leave a file called ":tt".
    QCOMPARE(QDir(s.rig.scratch.path()).entryList(QDir::Files), QStringList());
    if (handle >= 0) {
        s.block({uint64_t(handle)});
        QCOMPARE(s.call(0x09), 1);  // SYS_ISTTY
    }
}

void TestSemihosting::fileRoundTrip_data()
{
    addLayoutColumns();
    for (const LayoutRow &row : blockLayouts)
        QTest::newRow(row.name) << row.is64 << row.bigEndian;
}

void TestSemihosting::fileRoundTrip()
{
    QFETCH(bool, is64);
    QFETCH(bool, bigEndian);
    Semihost s(is64, bigEndian);
    const int handle = s.open("data.bin", 6);  // w+
    // Handles 0 to 2 belong to the terminal, so the first host file gets 3.
    QCOMPARE(handle, 3);
    s.rig.data.putText(Buffer, "abcdef");
    s.block({uint64_t(handle), Buffer, 6});
    // SYS_WRITE and SYS_READ return the number of bytes not transferred, so 0 means that all 6
    // were written.
    QCOMPARE(s.call(0x05), 0);  // SYS_WRITE
    s.block({uint64_t(handle), 2});
    QCOMPARE(s.call(0x0A), 0);  // SYS_SEEK
    // The dots make bytes that the read leaves alone visible: from position 2 of 6 bytes just
    // "cdef" remains, 8 - 4 = 4 is returned and four dots survive.
    s.rig.data.putText(Buffer, "........");
    s.block({uint64_t(handle), Buffer, 8});
    QCOMPARE(s.call(0x06), 4);  // SYS_READ: 4 of 8 bytes
    QCOMPARE(s.rig.data.textAt(Buffer), QByteArray("cdef...."));
    // A read cut short by the end of the file is no error and leaves the error number at 0.
    QCOMPARE(s.rig.server->semihostingErrorNumber(), 0);
    // Replaces the first word of the block, which is all that an operation with a single handle
    // argument reads.
    s.rig.data.putWord(Block, uint64_t(handle));
    QCOMPARE(s.call(0x0C), 6);  // SYS_FLEN leaves the file at its start
    s.block({uint64_t(handle), Buffer, 2});
    QCOMPARE(s.call(0x06), 0);
    // Two bytes from the start of the file replace "cd" and leave "ef" from the earlier read,
    // which proves the position that SYS_FLEN left.
    QCOMPARE(s.rig.data.textAt(Buffer), QByteArray("abef...."));
    s.block({uint64_t(handle)});
    QCOMPARE(s.call(0x09), 0);  // SYS_ISTTY of a host file
    s.rig.data.putWord(Block, uint64_t(handle));
    QCOMPARE(s.call(0x02), 0);  // SYS_CLOSE
    // The same block again: the first close released the handle, so now it is a bad one.
    QCOMPARE(s.call(0x02), -1);
    QCOMPARE(s.call(0x13), EBADF);  // SYS_ERRNO
    s.rig.data.putText(Name, "data.bin");
    s.rig.data.putText(Name + 0x40, "moved.bin");
    // Old name and length, then new name and length. The second name sits 0x40 further on so that
    // the two texts don't overlap.
    s.block({Name, 8, Name + 0x40, 9});
    QCOMPARE(s.call(0x0F), 0);  // SYS_RENAME
    QCOMPARE(s.rig.scratchFileContent(QStringLiteral("moved.bin")), QByteArray("abcdef"));
    s.block({Name + 0x40, 9});
    QCOMPARE(s.call(0x0E), 0);  // SYS_REMOVE
    QCOMPARE(s.call(0x0E), -1);
    QCOMPARE(s.call(0x13), ENOENT);
    // Bad handles: the length back, error number 9.
    s.block({7, Buffer, 5});
    QCOMPARE(s.call(0x05), 5);
    QCOMPARE(s.call(0x13), EBADF);
    QCOMPARE(s.call(0x06), 5);
    s.block({7, 0});
    QCOMPARE(s.call(0x0A), -1);
    s.block({7});
    QCOMPARE(s.call(0x09), -1);
    s.rig.data.putWord(Block, 7);
    QCOMPARE(s.call(0x0C), -1);
}

void TestSemihosting::terminalOutput()
{
    Semihost s;
    s.rig.data.putText(Buffer, "abc");
    s.block({2, Buffer, 3});
    QCOMPARE(s.call(0x05), 0);
    s.rig.data.putText(Buffer, "x\0yz");
    // The length is 4, but terminal text ends at the first zero byte: "x" appears, and the result
    // still reports everything as written.
    s.block({1, Buffer, 4});
    QCOMPARE(s.call(0x05), 0);
    // A byte above 0x7F is shown as the Latin-1 character of the same value, here U+00E9.
    s.rig.data.putText(Buffer, "\xE9");
    QCOMPARE(s.call(0x03, Buffer), 0);  // SYS_WRITEC
    s.rig.data.putText(Buffer, "zero-terminated");
    QCOMPARE(s.call(0x04, Buffer), 0);  // SYS_WRITE0
    QCOMPARE(s.rig.terminal.shown, QStringLiteral("abcx\u00E9zero-terminated"));
    // Each of the four operations reaches the window as one "output" call.
    QCOMPARE(s.rig.window.calls, QStringList(4, QStringLiteral("output")));
    // Handle 0 is for reading: a bad handle for writing.
    s.block({0, Buffer, 3});
    // The whole length comes back, which means that nothing was written.
    QCOMPARE(s.call(0x05), 3);
}

void TestSemihosting::terminalRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("buffer");
    // The result is the length less the characters stored. Without a line end nothing is taken, so
    // 5 of 5 remain; "hi" leaves 5 - 2 = 3, and the line end itself isn't stored. A line longer
    // than the buffer fills it and gives 0.
    QTest::newRow("no line") << QStringLiteral("partial") << 5 << 5 << QByteArray("=====");
    QTest::newRow("short line") << QStringLiteral("hi\n") << 5 << 3 << QByteArray("hi===");
    QTest::newRow("long line") << QStringLiteral("abcdefg\n") << 5 << 0 << QByteArray("abcde");
    QTest::newRow("empty line") << QStringLiteral("\n") << 5 << 5 << QByteArray("=====");
}

void TestSemihosting::terminalRead()
{
    QFETCH(QString, typed);
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(QByteArray, buffer);
    Semihost s;
    s.rig.terminal.typed = typed;
    s.rig.data.putText(Buffer, "=====");
    s.block({0, Buffer, uint64_t(length)});
    QCOMPARE(s.call(0x06), result);
    QCOMPARE(s.rig.data.textAt(Buffer), buffer);
    // SYS_READC: the next typed character, or -1.
    Semihost c;
    // Unlike SYS_READ, SYS_READC doesn't wait for a complete line: a lone "x" is delivered at
    // once, and the next call finds nothing.
    c.rig.terminal.typed = QStringLiteral("x");
    QCOMPARE(c.call(0x07), int('x'));
    QCOMPARE(c.call(0x07), -1);
    c.rig.data.putWord(Block, 0);
    QCOMPARE(c.call(0x0C), 0);  // SYS_FLEN of the terminal: nothing typed
    c.rig.terminal.typed = QStringLiteral("y");
    QCOMPARE(c.call(0x0C), 1);
}

void TestSemihosting::temporaryNames()
{
    Semihost s;
    // The block holds the buffer, the identifier and the buffer length. The same identifier must
    // give the same name until the server is reset.
    s.block({Buffer, 5, 200});
    QCOMPARE(s.call(0x0D), 0);
    const QByteArray first = s.rig.data.textAt(Buffer);
    QVERIFY(first.startsWith(QFile::encodeName(s.rig.scratch.path())));
    QCOMPARE(s.call(0x0D), 0);
    QCOMPARE(s.rig.data.textAt(Buffer), first);
    // Another identifier, another name; after reset the identifier is new.
    s.block({Buffer, 6, 200});
    QCOMPARE(s.call(0x0D), 0);
    QVERIFY(s.rig.data.textAt(Buffer) != first);
    s.rig.server->resetTargetIO({});
    s.block({Buffer, 5, 200});
    QCOMPARE(s.call(0x0D), 0);
    QVERIFY(s.rig.data.textAt(Buffer) != first);
    // Cut to the buffer: length - 1 characters and the zero.
    s.rig.data.putText(Buffer, "==========");
    s.block({Buffer, 9, 4});
    QCOMPARE(s.call(0x0D), 0);
    // Identifier 9 has a name of its own, but every name here begins with the scratch path, so the
    // first three characters can be compared with those of the earlier name.
    QCOMPARE(s.rig.data.textAt(Buffer), first.left(3));
    // With length 4 the bytes at offsets 0 to 3 may change; offset 4 is the first that must stay.
    QCOMPARE(uint8_t(s.rig.data.bytes[qsizetype(Buffer) + 4]), uint8_t('='));
    // A buffer of length 0 gets nothing.
    s.rig.data.putText(Buffer, "keep");
    s.block({Buffer, 9, 0});
    QCOMPARE(s.call(0x0D), -1);
    QCOMPARE(s.rig.data.textAt(Buffer), QByteArray("keep"));
}

void TestSemihosting::clocks()
{
    Semihost s;
    // The reset starts the clock, so SYS_CLOCK, which counts hundredths of a second, must read 0
    // right after it.
    s.rig.server->resetTargetIO({});
    QCOMPARE(s.call(0x10), 0);     // SYS_CLOCK
    QCOMPARE(s.call(0x31), 1000);  // SYS_TICKFREQ
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const int now = s.call(0x11);  // SYS_TIME
    QVERIFY(now >= before && now <= QDateTime::currentSecsSinceEpoch());
    QTest::qWait(40);
    // Filled with ones so that a half of the 64-bit result left unwritten shows up as a huge value
    // and breaks the upper bound below.
    s.rig.data.put(Buffer, 4, 0xFFFFFFFF);
    s.rig.data.put(Buffer + 4, 4, 0xFFFFFFFF);
    QCOMPARE(s.call(0x30, Buffer), 0);  // SYS_ELAPSED
    const uint64_t ms = s.rig.data.get(Buffer, 4) | (s.rig.data.get(Buffer + 4, 4) << 32);
    QVERIFY2(ms >= 40 && ms < 60000, qPrintable(QString::number(ms)));
    // The wait of 40 ms is 4 hundredths of a second.
    QVERIFY(s.call(0x10) >= 4);
}

void TestSemihosting::lengthsOverTheLimit_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<qulonglong>>("block");
    // One more than 0x100000. The terminal handles 1 and 0 in the write and read rows are valid,
    // so the length alone must cause the refusal.
    const qulonglong over = 0x100001;
    QTest::newRow("SYS_OPEN") << 0x01 << QList<qulonglong>{Name, 0, over};
    QTest::newRow("SYS_WRITE") << 0x05 << QList<qulonglong>{1, Name, over};
    QTest::newRow("SYS_READ") << 0x06 << QList<qulonglong>{0, Name, over};
    QTest::newRow("SYS_REMOVE") << 0x0E << QList<qulonglong>{Name, over};
    QTest::newRow("SYS_RENAME old") << 0x0F << QList<qulonglong>{Name, over, Name, 3};
    // The old name has a good length here, yet the test expects no access to it: both lengths must
    // be checked before either name is read.
    QTest::newRow("SYS_RENAME new") << 0x0F << QList<qulonglong>{Name, 3, Name, over};
    QTest::newRow("SYS_SYSTEM") << 0x12 << QList<qulonglong>{Name, over};
    // The low 32 bits of this length are 0, so a length cut to 32 bits would pass the limit
    // unnoticed.
    QTest::newRow("SYS_SYSTEM 64-bit length") << 0x12 << QList<qulonglong>{Name, 0x100000000ULL};
}

void TestSemihosting::lengthsOverTheLimit()
{
    QFETCH(int, operation);
    QFETCH(QList<qulonglong>, block);
    Semihost s(true, false);
    // Commands are allowed so that a refused SYS_SYSTEM row shows the length check and not the
    // switch.
    s.rig.server->setSystemCommandsAllowed(true);
    uint64_t address = Block;
    for (qulonglong w : block) {
        s.rig.data.put(address, 8, w);
        address += 8;
    }
    s.rig.data.putText(Name, "abc");
    QCOMPARE(s.call(operation), -1);
    // A refused request must not read the name or buffer at all. The log therefore has to leave
    // out the test's own putText.
    QVERIFY(!s.touched(Name));
    QVERIFY(s.rig.host->commands.isEmpty());
}

void TestSemihosting::commandLine()
{
    Semihost s;
    s.rig.data.putText(Buffer, "==========");
    s.block({Buffer, 100});
    QCOMPARE(s.call(0x15), 0);
    QCOMPARE(s.rig.data.textAt(Buffer), QByteArray("a bc"));
    s.rig.data.putText(Buffer, "==========");
    // Length 3 leaves room for two characters and the zero, so "a bc" is cut to "a ".
    s.block({Buffer, 3});
    QCOMPARE(s.call(0x15), 0);
    QCOMPARE(s.rig.data.textAt(Buffer), QByteArray("a "));
    s.rig.data.putText(Buffer, "keep");
    s.block({Buffer, 0});
    QCOMPARE(s.call(0x15), -1);
    QCOMPARE(s.rig.data.textAt(Buffer), QByteArray("keep"));
    // The argument vector, as the debug I/O request writes it.
    s.block({Buffer, 100});
    QCOMPARE(s.call(0x54), 2);
    // Three 4-byte little-endian words come first: pointers to 0x300C and 0x300E and a null
    // pointer. They take 12 bytes, so the strings start at 0x300C: "a" with its zero takes 2 bytes
    // and "bc" follows at 0x300E, 17 bytes in all. The result 2 is the number of arguments.
    QCOMPARE(s.rig.data.bytes.mid(Buffer, 17).toHex(), QByteArray("0c300000" "0e300000" "00000000" "6100626300"));
}

void TestSemihosting::systemSwitch()
{
    Semihost s;
    s.rig.data.putText(Name, "reboot");
    s.block({Name, 6});
    // Commands are refused until they are allowed: the user sees the command text and the host
    // doesn't run it.
    QCOMPARE(s.call(0x12), -1);
    QCOMPARE(s.rig.terminal.shown, QStringLiteral("Refused to run the target's host command: reboot\n"));
    QVERIFY(s.rig.host->commands.isEmpty());
    s.rig.server->setSystemCommandsAllowed(true);
    // The host's status must come back unchanged; cut to one byte, 256 would look like success.
    s.rig.host->commandStatus = 256;
    QCOMPARE(s.call(0x12), 256);
    QCOMPARE(s.rig.host->commands, QList<QByteArray>{"reboot"});
}

void TestSemihosting::writeFormatted_data()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("arguments");  // items at V
    QTest::addColumn<QString>("shown");
    QTest::newRow("32 LE") << false << false << QByteArray("%d %s %ld") << QByteArray("#-3 \"str\" l:-4")
                           << QStringLiteral("-3 str -4");
    QTest::newRow("32 BE double") << false << true << QByteArray("%x %.2f") << QByteArray("#255 d:1.5")
                                  << QStringLiteral("ff 1.50");
    // The 64-bit layout: %ld takes 8 bytes.
    QTest::newRow("64 LE long") << true << false << QByteArray("%ld|%d") << QByteArray("L:-5000000000 #7")
                                << QStringLiteral("-5000000000|7");
    // Both values need more than 32 bits, so a lost half or halves in the wrong order would change
    // the text.
    QTest::newRow("64 BE long") << true << true << QByteArray("%lu %lx") << QByteArray("L:5000000000 L:0x123456789")
                                << QStringLiteral("5000000000 123456789");
    // An empty format is treated like a missing one and shows this fixed text, whose length is
    // also the result.
    QTest::newRow("empty format") << false << false << QByteArray() << QByteArray()
                                  << QStringLiteral("(null-format-string-pointer)");
}

void TestSemihosting::writeFormatted()
{
    QFETCH(bool, is64);
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, arguments);
    QFETCH(QString, shown);
    Semihost s(is64, bigEndian);
    s.rig.nextString = 0x1800;  // argument strings apart from the format
    s.rig.layOut(TargetIORig::V, arguments);
    s.rig.data.putText(Name, format);
    // The list parameter is the address of the caller's argument pointer.
    s.rig.data.putWord(0x500, TargetIORig::V);
    s.block({Name, 0x500});
    // SYS_WRITEF returns the number of characters shown.
    QCOMPARE(s.call(0x40), int(shown.size()));
    QCOMPARE(s.rig.terminal.shown, shown);
}

void TestSemihosting::longSettingStaysUntilNextWriteF()
{
    Semihost s(true, false);
    s.rig.data.putText(Name, "%ld");
    // Stored in 8 bytes, as %ld expects in the 64-bit layout; "-6" makes the result 2.
    s.rig.data.put(TargetIORig::V, 8, uint64_t(-6LL));
    s.rig.data.putWord(0x500, TargetIORig::V);
    s.block({Name, 0x500});
    QCOMPARE(s.call(0x40), 2);
    // A later printf request still takes %ld in 8 bytes.
    s.rig.terminal.shown.clear();
    s.rig.request(10, "\"%ld,%d\" L:-7000000000 #1", false);
    QCOMPARE(s.rig.terminal.shown, QStringLiteral("-7000000000,1"));
    // A SYS_WRITEF in the 32-bit layout clears it.
    Semihost t(false, false);
    t.rig.data.putText(Name, "%d");
    t.rig.data.putWord(0x500, TargetIORig::V);
    // This rig has 4-byte words, so the block at 0x600 is written in 8-byte units by hand for a
    // request in the 64-bit layout. The block at Block holds the same two values in the 32-bit
    // layout.
    t.rig.data.put(0x600, 8, Name);
    t.rig.data.put(0x608, 8, 0x500);
    t.rig.data.putWord(Block, Name);
    t.rig.data.putWord(Block + 4, 0x500);
    // Calls the server directly because call() would pass the rig's own is64. The order matters:
    // the first request sets 8-byte longs, and the second, in the 32-bit layout, has to clear
    // that.
    t.rig.server->semihostingRequest(&t.rig.data, 0x40, 0x600, false, true, false);
    t.rig.server->semihostingRequest(&t.rig.data, 0x40, Block, false, false, false);
    t.rig.terminal.shown.clear();
    t.rig.request(10, "\"%ld,%d\" l:-7 #1", false);
    // The printf request now takes the long from 4 bytes; taking 8 would swallow the 1 that
    // belongs to %d.
    QCOMPARE(t.rig.terminal.shown, QStringLiteral("-7,1"));
}

void TestSemihosting::aarch64ArgumentRecord()
{
    // General and vector arguments are counted separately, so the mixed order of the format checks
    // that each offset moves on its own. Neither save area runs out, so the stack pointer at the
    // start of the record is left unset.
    Semihost s(true, false);
    // The va_list record: the tops of the general (0x600) and vector (0x800)
    // register save areas and the negative offsets to the next argument.
    const uint64_t record = 0x400;
    s.rig.data.put(record + 8, 8, 0x600);
    s.rig.data.put(record + 16, 8, 0x800);
    s.rig.data.put(record + 24, 4, uint32_t(-16));
    s.rig.data.put(record + 28, 4, uint32_t(-32));
    // The first general argument is at 0x600 - 16 = 0x5F0 and the next one 8 bytes on, at 0x5F8.
    s.rig.data.put(0x5F0, 8, 7);
    s.rig.data.put(0x5F8, 8, uint64_t(-2LL));
    auto putDouble = [&](uint64_t address, double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        s.rig.data.put(address, 8, bits);
    };
    // The first vector argument is at 0x800 - 32 = 0x7E0. Vector registers are saved in 16 bytes
    // each, so the next double is at 0x7F0.
    putDouble(0x7E0, 1.5);
    putDouble(0x7F0, 2.25);
    s.rig.data.putText(Name, "%d %f %ld %f");
    s.block({Name, record});
    QCOMPARE(s.call(0x40, Block, true), 22);
    QCOMPARE(s.rig.terminal.shown, QStringLiteral("7 1.500000 -2 2.250000"));
    // A later debug I/O printf takes its double from its own argument list,
    // not from the save area of the record.
    s.rig.terminal.shown.clear();
    s.rig.request(10, "\"%.2f\" d:0.75", false);
    QCOMPARE(s.rig.terminal.shown, QStringLiteral("0.75"));
}

void TestSemihosting::writeFormattedFailures()
{
    Semihost s;
    s.rig.data.failFrom = 0x9000;
    s.rig.data.failTo = 0x9100;
    // SYS_WRITEF reports an unreadable block by throwing, so a normal return from the call is the
    // failure here.
    try {
        s.call(0x40, 0x9000);
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("SYS_WRITEF failed to peek ioblock"));
    }
    // The request that threw must not leave any string held in the server.
    QCOMPARE(s.rig.server->heldStringCount(), 0);
    // Other operations answer -1 for a block they cannot read.
    QCOMPARE(s.call(0x05, 0x9000), -1);
    QCOMPARE(s.call(0x01, 0x9000), -1);
}

void TestSemihosting::exits()
{
    Semihost s;
    // The reason is read from memory at the parameter, not taken from the parameter itself. Reason
    // 0x20026 ends the program with status 0, and 0x20023 below with status 1.
    s.rig.data.putWord(Block, 0x20026);
    try {
        // The exit operation tells the window first and then leaves by an exception, so no result
        // reaches the caller.
        s.call(0x18);
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("exit"));
    }
    s.rig.data.putWord(Block, 0x20023);
    QVERIFY_THROWS_EXCEPTION(HException, s.call(0x18));
    QCOMPARE(s.rig.window.calls, (QStringList{"exit 0", "exit 1"}));
}

void TestSemihosting::systemCalls_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<qulonglong>("file");
    QTest::addColumn<qulonglong>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("shown");
    // A successful write returns 0, not the number of bytes. Files 1 and 2 go to the terminal; 0
    // and 3 are refused.
    QTest::newRow("write 1") << 64 << 1ULL << 3ULL << 0 << QStringLiteral("hel");
    // The length of 100 reaches past the text, and output stops at the zero byte after 6
    // characters.
    QTest::newRow("write 2 to zero") << 64 << 2ULL << 100ULL << 0 << QStringLiteral("hello\u00E9");
    QTest::newRow("write 3") << 64 << 3ULL << 3ULL << -1 << QString();
    QTest::newRow("write 0") << 64 << 0ULL << 3ULL << -1 << QString();
    QTest::newRow("write too long") << 64 << 1ULL << 0x100001ULL << -1 << QString();
    QTest::newRow("other") << 63 << 1ULL << 3ULL << -1 << QString();
}

void TestSemihosting::systemCalls()
{
    QFETCH(int, number);
    QFETCH(qulonglong, file);
    QFETCH(qulonglong, length);
    QFETCH(int, result);
    QFETCH(QString, shown);
    TargetIORig rig;
    rig.data.putText(Buffer, "hello\xE9");
    QCOMPARE(rig.server->syscallRequest(&rig.data, number, file, Buffer, length), result);
    QCOMPARE(rig.terminal.shown, shown);
    // Refused calls must not reach the window, not even with empty text.
    QCOMPARE(rig.window.calls, shown.isEmpty() ? QStringList() : QStringList{QStringLiteral("output")});
    try {
        // Call 93 ends the program with its first argument as the status, and like the semihosting
        // exit it throws once the window has been told.
        rig.server->syscallRequest(&rig.data, 93, 5, 0, 0);
        QFAIL("no exception");
    } catch (const HException &) {
    }
    QCOMPARE(rig.window.calls.last(), QStringLiteral("exit 5"));
}

void TestSemihosting::otherOperations()
{
    Semihost s;
    QCOMPARE(s.call(0x00), 1);
    QCOMPARE(s.call(0x08), 0);  // SYS_ISERROR
    QCOMPARE(s.call(0x0B), -1);
    QCOMPARE(s.call(0x20), -1);
    QCOMPARE(s.call(0x99), -1);
    // None of these operations, answered or refused, may print anything on the terminal.
    QCOMPARE(s.rig.terminal.shown, QString());
}

// Runs without a GUI but with a core application. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSemihosting)
#include "tst_semihosting.moc"
