// The disassembly cache and listing every debugger inherits: listing texts
// with source headers, source lines and labels, the line index, reuse of
// cached blocks and buffered memory, the range operations and the address
// arithmetic, and the default answers of the interface.

#include "tests/symbolic/recordingowner.h"
#include "tests/symbolic/testdebugger.h"

#include <QTest>

namespace {

// The source file of the listings: "line N" on line N, except the lines the
// listings need to say something else.
QStringList sourceOfF()
{
    QStringList lines;
    for (int n = 1; n <= 40; ++n)
        lines.append(QStringLiteral("line %1").arg(n));
    lines[26] = QStringLiteral("   ");              // line 27: blank
    lines[29] = QStringLiteral("  int   x =  1; "); // line 30: simplified when listed
    lines[30] = QStringLiteral("x++;");
    return lines;
}

// Memory with the program's bytes (hexadecimal text) at the address.
QByteArray memoryWith(quint64 address, const QByteArray &hexProgram)
{
    // Zero bytes fill the array up to the address so that an index equals a target address. This
    // allocates as many bytes as the address is high, so it suits only small addresses.
    return QByteArray(qsizetype(address), '\0') + QByteArray::fromHex(hexProgram);
}

QByteArray nops(int count)
{
    // Returns hexadecimal text, four digits per two-byte instruction, to be decoded by memoryWith.
    // nops(5) is 10 bytes and fills 0x100 up to, but not including, 0x10A.
    return QByteArray("0100").repeated(count);
}

QString dashes(int count)
{
    return QString(count, QLatin1Char('-'));
}

// "address:file:line" entries to the debugger's line starts.
QMap<quint64, QPair<QString, int>> lineStartsOf(const QStringList &entries)
{
    QMap<quint64, QPair<QString, int>> starts;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        starts.insert(parts[0].toULongLong(nullptr, 16), qMakePair(parts[1], parts[2].toInt()));
    }
    return starts;
}

QMap<quint64, QString> labelsOf(const QStringList &entries)
{
    QMap<quint64, QString> labels;
    for (const QString &entry : entries) {
        // Same form without the line: "106:loop" puts the label loop at 0x106.
        const QStringList parts = entry.split(QLatin1Char(':'));
        labels.insert(parts[0].toULongLong(nullptr, 16), parts[1]);
    }
    return labels;
}

} // namespace

class TestDisassembly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listing_data();
    void listing();
    void zeroLengthInstructionEndsListing();
    void cachedRangeIsNotReadAgain();
    void setDisassemblyAddress_data();
    void setDisassemblyAddress();
    void lineOfAddressOutsideEveryBlock();
    void clearDisassemblyDropsEverything();
    void rangesThatListNothing_data();
    void rangesThatListNothing();
    void addressArithmetic_data();
    void addressArithmetic();
    void defaultAnswers();
    void framesOutOfRange();
};

void TestDisassembly::listing_data()
{
    QTest::addColumn<QByteArray>("program"); // at 0x100
    QTest::addColumn<quint64>("end");
    QTest::addColumn<bool>("showSource");
    QTest::addColumn<bool>("showLabels");
    QTest::addColumn<QStringList>("lineStarts");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("expected");
    // Instruction lines and their addresses, "line:address".
    QTest::addColumn<QStringList>("index");

    // Instruction lines are indented by four spaces, while headers, source lines and labels start
    // at the left edge.
    const QString nop = QStringLiteral("    nop");
    QTest::newRow("header names line 26 before line 30")
        << nops(5) << quint64(0x10A) << true << false
        << QStringList{QStringLiteral("100:src/f.c:30"), QStringLiteral("102:src/f.c:31")} << QStringList()
        << QStringList{QStringLiteral("--- f.c -- 26 ") + dashes(46),
                       QStringLiteral("line 26"),
                       QStringLiteral("line 28"),
                       QStringLiteral("line 29"),
                       QStringLiteral("int x = 1;"),
                       nop,
                       QStringLiteral("x++;"),
                       nop,
                       nop,
                       nop,
                       nop}
        << QStringList{QStringLiteral("6:100"), QStringLiteral("8:102"), QStringLiteral("9:104"),
                       QStringLiteral("10:106"), QStringLiteral("11:108")};

    QStringList afterEleven{QStringLiteral("--- f.c -- 6 ") + dashes(47), QStringLiteral("line 6"),
                            QStringLiteral("line 7"), QStringLiteral("line 8"), QStringLiteral("line 9"),
                            QStringLiteral("line 10")};
    QStringList afterElevenIndex;
    for (int i = 0; i < 11; ++i) {
        afterEleven.append(nop);
        afterElevenIndex.append(QStringLiteral("%1:%2").arg(7 + i).arg(0x100 + 2 * i, 0, 16));
    }
    afterEleven << QStringLiteral("--- f.c -- 11 ") + dashes(46) << QStringLiteral("line 11") << nop << nop;
    afterElevenIndex << QStringLiteral("20:116") << QStringLiteral("21:118");
    QTest::newRow("header again after eleven instructions")
        << nops(13) << quint64(0x11A) << true << false
        << QStringList{QStringLiteral("100:f.c:10"), QStringLiteral("116:f.c:11")} << QStringList() << afterEleven
        << afterElevenIndex;

    // Takes over only the shared opening, without the instructions appended to it since.
    QStringList afterTen = afterEleven.mid(0, 6);
    QStringList afterTenIndex;
    for (int i = 0; i < 10; ++i) {
        afterTen.append(nop);
        afterTenIndex.append(QStringLiteral("%1:%2").arg(7 + i).arg(0x100 + 2 * i, 0, 16));
    }
    afterTen << QStringLiteral("line 11") << nop << nop << nop;
    afterTenIndex << QStringLiteral("18:114") << QStringLiteral("19:116") << QStringLiteral("20:118");
    QTest::newRow("no header after ten instructions")
        << nops(13) << quint64(0x11A) << true << false
        << QStringList{QStringLiteral("100:f.c:10"), QStringLiteral("114:f.c:11")} << QStringList() << afterTen
        << afterTenIndex;

    QTest::newRow("labels and branch targets")
        << QByteArray("0100028002100305") << quint64(0x108) << false << true << QStringList()
        << QStringList{QStringLiteral("100:main"), QStringLiteral("106:loop")}
        << QStringList{QStringLiteral("<main>"), nop, QStringLiteral("    jmp 0x100 <main>"),
                       QStringLiteral("    jmp 0x20"), QStringLiteral("<loop>"), QStringLiteral("    mov r5")}
        << QStringList{QStringLiteral("2:100"), QStringLiteral("3:102"), QStringLiteral("4:104"),
                       QStringLiteral("6:106")};

    QTest::newRow("labels off: no label lines or suffixes")
        << QByteArray("0100028002100305") << quint64(0x108) << false << false << QStringList()
        << QStringList{QStringLiteral("100:main"), QStringLiteral("106:loop")}
        << QStringList{nop, QStringLiteral("    jmp 0x100"), QStringLiteral("    jmp 0x20"), QStringLiteral("    mov r5")}
        << QStringList{QStringLiteral("1:100"), QStringLiteral("2:102"), QStringLiteral("3:104"),
                       QStringLiteral("4:106")};

    QTest::newRow("source before label, empty line skipped")
        << nops(1) << quint64(0x102) << true << true << QStringList{QStringLiteral("100:/w/g.c:3")}
        << QStringList{QStringLiteral("100:main")}
        << QStringList{QStringLiteral("--- g.c -- 1 ") + dashes(47), QStringLiteral("int a;"),
                       QStringLiteral("void main() {"), QStringLiteral("<main>"), nop}
        << QStringList{QStringLiteral("5:100")};

    QTest::newRow("source off: line starts ignored")
        << nops(2) << quint64(0x104) << false << false << QStringList{QStringLiteral("100:f.c:30")} << QStringList()
        << QStringList{nop, nop} << QStringList{QStringLiteral("1:100"), QStringLiteral("2:102")};

    // The third instruction has opcode 0, so the nop after it is not listed, although the range
    // goes on to 0x108.
    QTest::newRow("null instruction ends the listing")
        << QByteArray("0100010000000100") << quint64(0x108) << false << false << QStringList() << QStringList()
        << QStringList{nop, nop} << QStringList{QStringLiteral("1:100"), QStringLiteral("2:102")};
}

void TestDisassembly::listing()
{
    QFETCH(QByteArray, program);
    QFETCH(quint64, end);
    QFETCH(bool, showSource);
    QFETCH(bool, showLabels);
    QFETCH(QStringList, lineStarts);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, index);

    // Declared before the debugger, which is given a pointer to it, so that the owner is destroyed
    // last.
    RecordingOwner owner;
    // The switches and sources must be in place before disassembly() is called, since the text is
    // put together then and kept in the block.
    owner.showSource = showSource;
    owner.showLabels = showLabels;
    owner.sources.insert(QStringLiteral("f.c"), sourceOfF());
    owner.sources.insert(QStringLiteral("g.c"), {QStringLiteral("int a;"), QString(), QStringLiteral("void main() {")});
    TestDebugger debugger(&owner);
    debugger.memory = memoryWith(0x100, program);
    debugger.lineStarts = lineStartsOf(lineStarts);
    debugger.labels = labelsOf(labels);
    debugger.setRange(0x100, end);

    QStringList lines;
    const DisassemblyBlock *block = debugger.disassembly(lines);
    QVERIFY(block);
    QCOMPARE(lines, expected);
    QCOMPARE(block->lines, expected);
    QCOMPARE(block->start, quint64(0x100));
    // The block records the range asked for, not the place where the listing stopped. In the null
    // instruction row only 4 of 8 bytes are listed, yet the end is still 0x108.
    QCOMPARE(block->end, end);

    // Every instruction line, and no other, has its address in the index.
    QStringList indexed;
    // Line numbers start at 1. All bits set means the line has no instruction, as with headers,
    // source text and labels.
    for (int line = 1; line <= lines.size(); ++line) {
        const quint64 address = debugger.disassemblyAddressOfLine(line);
        if (address != ~quint64(0)) {
            indexed.append(QStringLiteral("%1:%2").arg(line).arg(address, 0, 16));
            // The two lookups must be inverses of each other for every instruction line.
            QCOMPARE(debugger.disassemblyLineOfAddress(address), line);
        }
    }
    QCOMPARE(indexed, index);
    QCOMPARE(debugger.disassemblyAddressOfLine(0), ~quint64(0));
    QCOMPARE(debugger.disassemblyAddressOfLine(int(lines.size()) + 1), ~quint64(0));
}

void TestDisassembly::zeroLengthInstructionEndsListing()
{
    // An instruction that claims no bytes would never reach the range's end.
    RecordingOwner owner;
    TestDebugger debugger(&owner);
    debugger.memory = memoryWith(0x100, "01007F000100");
    debugger.setRange(0x100, 0x106);
    QStringList lines;
    QVERIFY(debugger.disassembly(lines));
    // The instruction of length 0 at 0x102 is listed once and indexed, and then the listing stops,
    // so the nop at 0x104 does not appear.
    QCOMPARE(lines, (QStringList{QStringLiteral("    nop"), QStringLiteral("    stall")}));
    QCOMPARE(debugger.disassemblyLineOfAddress(0x100), 1);
    QCOMPARE(debugger.disassemblyAddressOfLine(2), quint64(0x102));
}

void TestDisassembly::cachedRangeIsNotReadAgain()
{
    RecordingOwner owner;
    TestDebugger debugger(&owner);
    // 280 bytes, from 0x100 up to 0x218, so the widened range below, which ends at 0x20A, still
    // lies within the program.
    debugger.memory = memoryWith(0x100, nops(140));
    debugger.setRange(0x100, 0x10A);
    QStringList lines;
    const DisassemblyBlock *first = debugger.disassembly(lines);
    QCOMPARE(lines.size(), 5);
    // The same pointer shows that the cached block was returned, and the single read of 0x10A -
    // 0x100 = 10 bytes shows that the memory was not fetched again.
    QCOMPARE(debugger.disassembly(lines), first);
    QCOMPARE(debugger.memoryReads, QStringList{QStringLiteral("0x100 10")});

    // A wider range reads the whole range anew.
    debugger.extendDisassembly(false);
    // Downwards the end moves by 256 bytes, 0x10A + 0x100 = 0x20A, and the start stays where it
    // was.
    QCOMPARE(debugger.disassemblyEnd(), quint64(0x20A));
    QVERIFY(debugger.disassembly(lines) != first);
    // 0x20A - 0x100 = 266 bytes, at two bytes for each instruction.
    QCOMPARE(lines.size(), 133);
    QCOMPARE(debugger.memoryReads, (QStringList{QStringLiteral("0x100 10"), QStringLiteral("0x100 266")}));

    // A range inside the buffer reads nothing; the wide block that covers it
    // makes way for the new one, the narrow one stays.
    debugger.setRange(0x102, 0x108);
    QVERIFY(debugger.disassembly(lines));
    QCOMPARE(lines.size(), 3);
    // Still the two reads from before: the six bytes from 0x102 come out of the buffer that holds
    // 0x100 to 0x20A.
    QCOMPARE(debugger.memoryReads.size(), 2);
    QStringList ranges;
    for (const auto &block : debugger.disassemblyBlocks())
        ranges.append(QStringLiteral("%1-%2").arg(block->start, 0, 16).arg(block->end, 0, 16));
    // The most recent block comes first, the order that decides which of two overlapping blocks
    // setDisassemblyAddress picks.
    QCOMPARE(ranges, (QStringList{QStringLiteral("102-108"), QStringLiteral("100-10a")}));

    // Upwards the range starts 256 bytes earlier, and the buffer is read anew.
    debugger.extendDisassembly(true);
    // 0x102 - 0x100 = 2, and the end stays at 0x108. The read that follows covers 0x108 - 2 = 262
    // bytes.
    QCOMPARE(debugger.disassemblyStart(), quint64(2));
    QCOMPARE(debugger.disassemblyEnd(), quint64(0x108));
    debugger.disassembly(lines);
    QCOMPARE(debugger.memoryReads.last(), QStringLiteral("0x2 262"));
    debugger.extendDisassembly(true);
    // Another 256 bytes would pass below address 0, so the start is held there.
    QCOMPARE(debugger.disassemblyStart(), quint64(0));
}

void TestDisassembly::setDisassemblyAddress_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");

    // Blocks [0x100, 0x10A) and, more recent, [0x104, 0x140) are cached.
    QTest::newRow("only the older block holds it") << quint64(0x102) << quint64(0x100) << quint64(0x10A);
    // 0x106 lies in both blocks, and the range takes on the bounds of the newer one, not of the
    // wider union.
    QTest::newRow("the most recent block wins") << quint64(0x106) << quint64(0x104) << quint64(0x140);
    // Blocks are half open: 0x140 is the first address after the newer one. The range therefore
    // becomes 256 bytes either side, 0x40 to 0x240.
    QTest::newRow("end of a block is outside it") << quint64(0x140) << quint64(0x40) << quint64(0x240);
    QTest::newRow("uncached: 256 bytes either side") << quint64(0x1000) << quint64(0xF00) << quint64(0x1100);
    // The start is held at 0, while the end is still counted from the address itself: 0x40 + 0x100
    // = 0x140.
    QTest::newRow("uncached near 0") << quint64(0x40) << quint64(0) << quint64(0x140);
}

void TestDisassembly::setDisassemblyAddress()
{
    QFETCH(quint64, address);
    QFETCH(quint64, start);
    QFETCH(quint64, end);

    RecordingOwner owner;
    TestDebugger debugger(&owner);
    // 32 instructions fill 0x100 to 0x140, exactly the area the two blocks cover.
    debugger.memory = memoryWith(0x100, nops(32));
    QStringList lines;
    debugger.setRange(0x100, 0x10A);
    // Setting a range caches nothing by itself; the block comes into being with this call, so each
    // range is listed before the next is set.
    debugger.disassembly(lines);
    debugger.setRange(0x104, 0x140);
    debugger.disassembly(lines);

    debugger.setDisassemblyAddress(address);
    QCOMPARE(debugger.disassemblyStart(), start);
    QCOMPARE(debugger.disassemblyEnd(), end);
}

void TestDisassembly::lineOfAddressOutsideEveryBlock()
{
    RecordingOwner owner;
    TestDebugger debugger(&owner);
    // 0x300 instructions take 0x600 bytes, 0x4E00 to 0x5400, which covers the range the lookup
    // chooses around 0x5000.
    debugger.memory = memoryWith(0x4E00, nops(0x300));
    // No block holds the address: the range moves there, and the answer
    // comes once a block is listed.
    QCOMPARE(debugger.disassemblyLineOfAddress(0x5000), -1);
    // The lookup is no pure query: on a miss it changes the current range to 256 bytes either side
    // of the address.
    QCOMPARE(debugger.disassemblyStart(), quint64(0x4F00));
    QCOMPARE(debugger.disassemblyEnd(), quint64(0x5100));
    QStringList lines;
    QVERIFY(debugger.disassembly(lines));
    QCOMPARE(debugger.disassemblyLineOfAddress(0x5000), 129);
    QCOMPARE(debugger.disassemblyAddressOfLine(129), quint64(0x5000));
    // Lines are found by the address an instruction starts at.
    QCOMPARE(debugger.disassemblyLineOfAddress(0x5001), -1);
}

void TestDisassembly::clearDisassemblyDropsEverything()
{
    RecordingOwner owner;
    TestDebugger debugger(&owner);
    debugger.memory = memoryWith(0x100, nops(5));
    debugger.setRange(0x100, 0x10A);
    QStringList lines;
    debugger.disassembly(lines);
    debugger.clearDisassembly();
    QVERIFY(debugger.disassemblyBlocks().empty());
    // This miss also moves the range to surround 0x104, which is why the range is set again before
    // the next listing.
    QCOMPARE(debugger.disassemblyLineOfAddress(0x104), -1);
    debugger.setRange(0x100, 0x10A);
    debugger.disassembly(lines);
    // The second read of the same range shows that the buffered memory was dropped together with
    // the blocks.
    QCOMPARE(debugger.memoryReads.size(), 2);
}

void TestDisassembly::rangesThatListNothing_data()
{
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");

    // Near the top of a 64-bit space the end saturates at 0xFFFFFFFF, below
    // the start.
    QTest::newRow("end below start") << quint64(0xFFFFFFFFFFFFFF80) << quint64(0xFFFFFFFFFFFFFE80)
                                     << quint64(0xFFFFFFFF);
    // Address 0 in a row means that start and end are set directly, without going through
    // setDisassemblyAddress.
    QTest::newRow("longer than any listing") << quint64(0) << quint64(0) << quint64(0x100001);
    QTest::newRow("empty") << quint64(0) << quint64(0x300) << quint64(0x300);
}

void TestDisassembly::rangesThatListNothing()
{
    QFETCH(quint64, address);
    QFETCH(quint64, start);
    QFETCH(quint64, end);

    RecordingOwner owner;
    owner.showSource = true;
    owner.showLabels = true;
    TestDebugger debugger(&owner);
    // There are instructions from address 0 on, so the overlong range would list some if it were
    // accepted.
    debugger.memory = memoryWith(0, nops(16));
    if (address)
        debugger.setDisassemblyAddress(address);
    else
        debugger.setRange(start, end);
    QCOMPARE(debugger.disassemblyStart(), start);
    QCOMPARE(debugger.disassemblyEnd(), end);
    // Old content, to show that the list is emptied even when there is nothing to put into it.
    QStringList lines{QStringLiteral("stale")};
    const DisassemblyBlock *block = debugger.disassembly(lines);
    // A range that lists nothing still gives a block, an empty one, and not null.
    QVERIFY(block);
    QVERIFY(lines.isEmpty());
    QVERIFY(block->index.isEmpty());
    // The range is rejected before any memory is fetched.
    QVERIFY(debugger.memoryReads.isEmpty());
}

void TestDisassembly::addressArithmetic_data()
{
    QTest::addColumn<bool>("after");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<quint64>("expected");

    // 100 - 256 would wrap to a huge unsigned number, so the result is held at 0.
    QTest::newRow("before: below 0 is 0") << false << quint64(100) << quint32(256) << quint64(0);
    QTest::newRow("before: exactly 0") << false << quint64(256) << quint32(256) << quint64(0);
    QTest::newRow("before") << false << quint64(0x1000) << quint32(256) << quint64(0xF00);
    // The count must be widened as an unsigned number: 0x100000000 - 0xFFFFFFFF = 1. Taken as
    // signed it would be -1, and the result would lie above the address.
    QTest::newRow("before: 32-bit count") << false << quint64(0x100000000) << quint32(0xFFFFFFFF) << quint64(1);
    QTest::newRow("after") << true << quint64(0x100) << quint32(256) << quint64(0x200);
    // The 64-bit sum wraps to 0x80, below the address it started from, and the fixed value
    // replaces it.
    QTest::newRow("after: wraps, held at 0xFFFFFFFF") << true << quint64(0xFFFFFFFFFFFFFF80) << quint32(256)
                                                      << quint64(0xFFFFFFFF);
    // 0xFF00 + 0xFF = 0xFFFF in the low digits, so the sum just fits and must not be taken for a
    // wrap.
    QTest::newRow("after: reaches the top") << true << quint64(0xFFFFFFFFFFFFFF00) << quint32(255)
                                            << quint64(0xFFFFFFFFFFFFFFFF);
    // The limit of 0xFFFFFFFF applies only after a wrap; an ordinary sum may pass it.
    QTest::newRow("after: past 32 bits") << true << quint64(0xFFFFFFFF) << quint32(1) << quint64(0x100000000);
}

void TestDisassembly::addressArithmetic()
{
    QFETCH(bool, after);
    QFETCH(quint64, address);
    QFETCH(quint32, count);
    QFETCH(quint64, expected);

    // The arithmetic must work without an owner.
    TestDebugger debugger(nullptr);
    QCOMPARE(after ? debugger.addressAfter(address, count) : debugger.addressBefore(address, count), expected);
}

void TestDisassembly::defaultAnswers()
{
    TestDebugger debugger(nullptr);
    QVERIFY(debugger.threadColumns().isEmpty());
    QCOMPARE(debugger.threadCount(), 0);
    QCOMPARE(debugger.thread(0), nullptr);
    QVERIFY(debugger.holdsDisplayDuringStartup());
    QVERIFY(debugger.disassemblyModes().isEmpty());
    QVERIFY(debugger.disassemblyMode().isEmpty());
    QCOMPARE(debugger.defaultTriggerType(), QStringLiteral("Execute"));
    QVERIFY(debugger.triggerTypes().isEmpty());
    QCOMPARE(debugger.wordSize(), 4);
    QCOMPARE(debugger.programCounterName(), QStringLiteral("PC"));
    QCOMPARE(debugger.stackPointerName(), QStringLiteral("SP"));
    // Address 0 is refused and 4 accepted, so a null pointer is not treated as readable memory.
    QVERIFY(!debugger.isReadableAddress(0));
    QVERIFY(debugger.isReadableAddress(4));
    QVERIFY(debugger.canChangeDisplayFormat());
    QVERIFY(!debugger.isTraceEnabled());
    // Set to 7 in advance to show that a refused read leaves the caller's variable alone.
    quint64 value = 7;
    QVERIFY(!debugger.readMappedRegister(0x40000000, 4, value));
    QCOMPARE(value, quint64(7));
    unsigned code = 0;
    QVERIFY(!debugger.readCode(0x100, true, code));
    // Without an owner nothing is listed with source or labels, and no
    // register description is read.
    QVERIFY(debugger.registerGroupNames().isEmpty());
    QVERIFY(debugger.peripheralGroupNames().isEmpty());
}

void TestDisassembly::framesOutOfRange()
{
    TestDebugger debugger(nullptr);
    debugger.frames.push_back(std::make_unique<Frame>());
    debugger.frames.push_back(std::make_unique<Frame>());
    QCOMPARE(debugger.frame(-1), nullptr);
    // frameCount() is one past the last valid index, so with two frames this asks for index 2.
    QCOMPARE(debugger.frame(debugger.frameCount()), nullptr);
    QCOMPARE(debugger.frame(1), debugger.frames[1].get());
}

QTEST_APPLESS_MAIN(TestDisassembly)
#include "tst_disassembly.moc"
