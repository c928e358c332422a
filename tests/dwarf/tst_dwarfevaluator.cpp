// The DWARF evaluator's variables: type sizes, locations folded from the
// interpreter's stack, the memory blocks of each location kind, floating
// reads and the splitting of template names.
#include "tests/dwarf/bytelist.h"
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/madeuptypes.h"

#include "debugger/dwarf/varinfo.h"

#include <QTest>

using namespace DwarfNames;

namespace {

// Gives a readable marker in place of the bytes if the current block is of another kind, so that a
// comparison fails with a text and not through a null pointer.
QByteArray blockBytes(DebugExpressionParser &parser)
{
    auto *block = dynamic_cast<MemoryBlock *>(parser.currentBlock());
    return block ? block->bytes() : QByteArray("<not a host block>");
}

// Gathers the result and the four output arguments of evaluateLocation(). The two flags tell how
// to read value: a register number if inRegister, the object's own value if isValue, otherwise an
// address.
struct Folded
{
    std::uint64_t value = 0;
    bool inRegister = false;
    bool isValue = false;
    // Bytes covered by a single piece, or 0 if the location names no size.
    std::int32_t size = 0;
    // Where a single piece starts within its register, in bytes.
    std::int32_t offset = 0;
};

// Evaluates one location expression for entry. The entry matters for operations that look up the
// enclosing function, such as the frame base.
Folded fold(EvaluatorStandIn &e, const DwarfDebuggingInformationEntry *entry, const QByteArray &expression,
            bool pushZero = false)
{
    Folded f;
    f.value = e.evaluateLocation(entry, reinterpret_cast<const std::uint8_t *>(expression.constData()),
                                 std::uint32_t(expression.size()), pushZero, f.inRegister, f.isValue, f.size, f.offset);
    return f;
}

} // namespace

class TestDwarfEvaluator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeUpBaseTypes()
    {
        EvaluatorStandIn e(false, 4);
        QCOMPARE(e.baseTypes.charType->name(), QStringLiteral("char"));
        QCOMPARE(e.baseTypes.longDoubleType->name(), QStringLiteral("long double"));
        QCOMPARE(e.byteSize(e.baseTypes.intType, 0), 4);
        QCOMPARE(e.byteSize(e.baseTypes.longLongType, 0), 8);
        QCOMPARE(e.byteSize(e.baseTypes.longDoubleType, 0), 16);
        QCOMPARE(e.unsignedTypeForSize(2), e.baseTypes.unsignedShortType);
        QCOMPARE(e.unsignedTypeForSize(4), e.baseTypes.uint32Type);
        // No unsigned type has 3 bytes, so the answer falls back to unsigned int. Size 4 has an
        // entry of its own, uint32Type.
        QCOMPARE(e.unsignedTypeForSize(3), e.baseTypes.unsignedIntType);
        // void takes the size of an address, so it is 8 on a target with 8-byte addresses.
        EvaluatorStandIn wide(false, 8);
        QCOMPARE(wide.byteSize(wide.baseTypes.voidType, 0), 8);
    }

    void byteSize_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("size");
        // 3 * 4 elements of 4 bytes.
        QTest::newRow("int[3][4]") << "int[3][4]" << 48;
        // The upper bound alone gives the count: 4 + 1 = 5 elements of 4 bytes, 20 and not 16.
        QTest::newRow("lower bound not subtracted") << "int[1..4]" << 20;
        QTest::newRow("count") << "int[count 3]" << 12;
        QTest::newRow("open array") << "int[]" << 0;
        // A structure that ends in an array without a bound has size 0 even though its entry
        // states 8 bytes; with char[2] at the end the stated 8 is used.
        QTest::newRow("trailing flexible member") << "struct flexible" << 0;
        QTest::newRow("trailing char[2]") << "struct char[2]" << 8;
        // The chain ends in a 2-byte type, so 2 means that it was followed to the end. At 101
        // typedefs the search has given up, and the result is 4, as for a missing entry.
        QTest::newRow("typedef chain of 99") << "typedefs 99" << 2;
        QTest::newRow("typedef chain of 101") << "typedefs 101" << 4;
        QTest::newRow("const int") << "const int" << 4;
        QTest::newRow("typedef without type") << "typedef" << 4;
        QTest::newRow("pointer") << "pointer" << 4;
        QTest::newRow("no entry") << "none" << 4;
    }

    void byteSize()
    {
        QFETCH(QString, shape);
        QFETCH(int, size);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        const DwarfDebuggingInformationEntry *intType = t.baseType(EncodingSigned, 4);
        const DwarfDebuggingInformationEntry *charType = t.baseType(EncodingSignedChar, 1);
        // Stays null for the shape "none", which matches no branch below.
        const DwarfDebuggingInformationEntry *type = nullptr;
        if (shape == QLatin1String("int[3][4]")) {
            // The list holds upper bounds, one less than the number of elements: 2 and 3 stand for
            // [3][4].
            type = t.array(intType, {2, 3});
        } else if (shape == QLatin1String("int[1..4]")) {
            DwarfDebuggingInformationEntry *a = t.array(intType, {4});
            t.constant(a->firstChild, 0x22, 1); // DW_AT_lower_bound
            type = a;
        } else if (shape == QLatin1String("int[count 3]")) {
            // -1 makes a dimension without an upper bound, so the count attribute added to the
            // subrange is what gives the 3.
            DwarfDebuggingInformationEntry *a = t.array(intType, {-1});
            t.constant(a->firstChild, AtCount, 3);
            type = a;
        } else if (shape == QLatin1String("int[]")) {
            type = t.array(intType, {-1});
        } else if (shape.startsWith(QLatin1String("struct"))) {
            DwarfDebuggingInformationEntry *s = t.entry(TagStructure);
            t.constant(s, AtByteSize, 8);
            t.member(s, intType, 0);
            // The upper bound 1 makes char[2]; -1 leaves the array open. At offset 4 it is the
            // last member, which is the one that decides.
            t.member(s, t.array(charType, {shape.contains(QLatin1String("[2]")) ? 1 : -1}), 4);
            type = s;
        } else if (shape.startsWith(QLatin1String("typedefs"))) {
            const DwarfDebuggingInformationEntry *chain = t.baseType(EncodingSigned, 2);
            // The number starts at character 9, behind "typedefs " with its space. Each round
            // wraps the chain in one more typedef.
            for (int i = shape.mid(9).toInt(); i > 0; --i)
                chain = t.typed(TagTypedef, chain);
            type = chain;
        } else if (shape == QLatin1String("const int")) {
            type = t.typed(TagConst, intType);
        } else if (shape == QLatin1String("typedef")) {
            type = t.typed(TagTypedef, nullptr);
        } else if (shape == QLatin1String("pointer")) {
            type = t.typed(TagPointer, intType);
        }
        QCOMPARE(e.byteSize(type, 0), size);
    }

    void isOptimizedAway_data()
    {
        QTest::addColumn<QByteArray>("location");
        // -1 stands for an entry without a low pc, since 0 is one of the values under test.
        QTest::addColumn<int>("lowPc");
        QTest::addColumn<bool>("away");
        // A static object at address 0 counts as removed.
        QTest::newRow("addr 0") << b({0x03, 0, 0, 0, 0}) << -1 << true;
        QTest::newRow("addr 0x1000") << b({0x03, 0, 0x10, 0, 0}) << -1 << false;
        // The one nonzero byte is the highest of the four, so the whole address has to be looked
        // at.
        QTest::newRow("addr high byte") << b({0x03, 0, 0, 0, 1}) << -1 << false;
        QTest::newRow("fbreg") << b({0x91, 0x78}) << -1 << false;
        // The index leads to no address, which is treated like address 0.
        QTest::newRow("addrx outside .debug_addr") << b({0xa1, 0}) << -1 << true;
        QTest::newRow("no location, low pc 0") << QByteArray() << 0 << true;
        QTest::newRow("no location, low pc 0x100") << QByteArray() << 0x100 << false;
        // An entry with neither attribute gives no sign of having been removed.
        QTest::newRow("neither") << QByteArray() << -1 << false;
    }

    void isOptimizedAway()
    {
        QFETCH(QByteArray, location);
        QFETCH(int, lowPc);
        QFETCH(bool, away);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *variable = t.entry(DwarfTag::variable);
        // The attributes are added where the row has them, because a missing one and an empty one
        // are different cases.
        if (!location.isEmpty())
            t.block(variable, AtLocation, location);
        if (lowPc >= 0)
            t.constant(variable, AtLowPc, std::uint64_t(lowPc));
        QCOMPARE(e.isOptimizedAway(variable), away);
    }

    // Pieces are the object's bytes in memory order: on a little-endian
    // target the first register holds the low half of a 64-bit value.
    void foldPieces_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<bool>("highValid");
        QTest::addColumn<quint64>("high");
        // Register 0 for 4 bytes, then register 1 for 4 bytes.
        const QByteArray r0r1 = b({0x50, 0x93, 4, 0x51, 0x93, 4});
        QTest::newRow("r0:r1 little-endian") << false << r0r1 << quint64(0x7766554433221100ull) << false << quint64(0);
        // In big-endian order the first piece holds the high half, so register 0 moves to the top.
        QTest::newRow("r0:r1 big-endian") << true << r0r1 << quint64(0x3322110077665544ull) << false << quint64(0);
        // Eight bytes fill the value; the third piece, bytes 8 to 11, goes to the composite's high
        // word.
        QTest::newRow("third piece to the high word") << false << r0r1 + b({0x52, 0x93, 4}) << quint64(0x7766554433221100ull)
                                                      << true << quint64(0xBBAA9988);
        // Two bytes from address 0x100 are 78 56, and the one-byte value 5 follows them: in
        // little-endian order 0x05, 0x56, 0x78 from the top.
        QTest::newRow("memory and value pieces") << false << b({0x03, 0, 1, 0, 0, 0x93, 2, 0x35, 0x9f, 0x93, 1})
                                                 << quint64(0x055678) << false << quint64(0);
        // The 16 bits from register 0 are 0x1100. The 8 bits at bit 8 of register 1 are its second
        // byte, 0x55, which lands above them.
        QTest::newRow("bit pieces count whole bytes") << false << b({0x50, 0x9d, 16, 0, 0x51, 0x9d, 8, 8})
                                                      << quint64(0x551100) << false << quint64(0);
        QTest::newRow("no pieces") << false << QByteArray() << quint64(0) << false << quint64(0);
        // The second piece claims 0x7fffffff bytes, while the register supplies 4. The bytes
        // beyond it read as zero, so the high word exists and is 0, and no storage of the claimed
        // size is needed.
        QTest::newRow("piece of a huge size") << false << b({0x50, 0x93, 4, 0x51, 0x93, 0xff, 0xff, 0xff, 0xff, 0x07})
                                              << quint64(0x7766554433221100ull) << true << quint64(0);
    }

    void foldPieces()
    {
        QFETCH(bool, bigEndian);
        QFETCH(QByteArray, expression);
        QFETCH(quint64, value);
        QFETCH(bool, highValid);
        QFETCH(quint64, high);
        EvaluatorStandIn e(bigEndian);
        // The digits of the three registers run from 00 to BB without a repeat, so each byte of a
        // result shows where it came from.
        e.registers[0] = 0x33221100;
        e.registers[1] = 0x77665544;
        e.registers[2] = 0xBBAA9988;
        e.memoryBase = 0x100;
        e.memory = b({0x78, 0x56, 0x34, 0x12});
        const Folded f = fold(e, e.newEntry(DwarfTag::variable), expression);
        QCOMPARE(f.value, value);
        // This holds for the row without pieces as well: an empty expression yields the value 0,
        // not address 0.
        QVERIFY(f.isValue);
        QVERIFY(!f.inRegister);
        QCOMPARE(f.size, 0);
        // Read after fold(), which runs the evaluation that sets it. It is present once pieces
        // reach beyond the eighth byte.
        QCOMPARE(e.compositeHighWord().has_value(), highValid);
        QCOMPARE(e.compositeHighWord().value_or(0), high);
    }

    void singlePiece_data()
    {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<bool>("inRegister");
        QTest::addColumn<bool>("isValue");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offset");
        QTest::newRow("address") << b({0x03, 0, 0x10, 0, 0}) << quint64(0x1000) << false << false << 0 << 0;
        // The result is the register's number, not its content.
        QTest::newRow("register") << b({0x55}) << quint64(5) << true << false << 0 << 0;
        // One piece of a register remains a register location and is not turned into a value,
        // unlike the composites of foldPieces().
        QTest::newRow("piece size") << b({0x55, 0x93, 2}) << quint64(5) << true << false << 2 << 0;
        // Bits become whole bytes, rounded down: 12 / 8 = 1 for the size and 16 / 8 = 2 for the
        // offset.
        QTest::newRow("bit piece 12 at 16") << b({0x55, 0x9d, 12, 16}) << quint64(5) << true << false << 1 << 2;
        // The number on the stack is the object itself, so isValue keeps it from being taken for
        // address 10.
        QTest::newRow("stack value") << b({0x3a, 0x9f}) << quint64(10) << false << true << 0 << 0;
    }

    void singlePiece()
    {
        QFETCH(QByteArray, expression);
        QFETCH(quint64, value);
        QFETCH(bool, inRegister);
        QFETCH(bool, isValue);
        QFETCH(int, size);
        QFETCH(int, offset);
        EvaluatorStandIn e;
        const Folded f = fold(e, e.newEntry(DwarfTag::variable), expression);
        QCOMPARE(f.value, value);
        QCOMPARE(f.inRegister, inRegister);
        QCOMPARE(f.isValue, isValue);
        QCOMPARE(f.size, size);
        QCOMPARE(f.offset, offset);
    }

    void frameBase()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        e.registers[13] = 0x20001000;
        DwarfDebuggingInformationEntry *function = t.entry(TagSubprogram);
        // A frame base that names a register means the register's content: 0x20001000, minus 8
        // from the variable's expression, gives 0x20000FF8.
        t.block(function, AtFrameBase, b({0x5d})); // DW_OP_reg13
        DwarfDebuggingInformationEntry *block = t.entry(0x0b, function); // a lexical block between
        // The variable hangs below the block, so the evaluator has to climb past it to reach the
        // function with the frame base.
        DwarfDebuggingInformationEntry *variable = t.entry(DwarfTag::variable, block);
        QCOMPARE(fold(e, variable, b({0x91, 0x78})).value, quint64(0x20000FF8));
        // Without a frame base the operation pushes nothing.
        DwarfDebuggingInformationEntry *orphan = t.entry(DwarfTag::variable);
        QVERIFY(e.run(orphan, reinterpret_cast<const std::uint8_t *>("\x91\x78"), 2, false).empty());
    }

    // A frame base defined by itself recurses only to the nesting bound; the
    // outer run then ends as for an unknown operation.
    void selfReferencingFrameBaseEnds()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *function = t.entry(TagSubprogram);
        // The frame base asks for the frame base, at offset 0.
        t.block(function, AtFrameBase, b({0x91, 0x00}));
        DwarfDebuggingInformationEntry *variable = t.entry(DwarfTag::variable, function);
        // Pushes 1, uses the frame base, then would push 2. The single entry left on the stack
        // shows that the run stopped at the failing operation.
        const LocationStack stack =
            e.run(variable, reinterpret_cast<const std::uint8_t *>("\x31\x91\x04\x32"), 4, false);
        QCOMPARE(stack.size(), std::size_t(1));
        QCOMPARE(stack[0].value, quint64(1));
        // Nested entry values end the same way.
        QByteArray nested = b({0x31});
        // Each round puts an entry value operation and the length so far in front. The lengths run
        // from 1 to 39, so one byte is enough for each.
        for (int i = 0; i < 20; ++i)
            nested = b({0xa3, int(nested.size())}) + nested;
        QVERIFY(e.run(variable, reinterpret_cast<const std::uint8_t *>(nested.constData()),
                      std::uint32_t(nested.size()), false).empty());
    }

    void memoryMarkerOfSizeZeroReadsAString()
    {
        EvaluatorStandIn e;
        e.memoryBase = 0x100;
        // The length is given because the text contains a zero, at which the constructor would
        // otherwise stop.
        e.memory = QByteArray("hello\0world", 11);
        VarInfo text(&e, DebugMarkerType::Memory, 0x100, nullptr, 0, 0, 0, 0, true, 4);
        e.pushMemory(&text, false);
        // The string ends with its terminating zero, which is part of the block; "world" is not.
        QCOMPARE(blockBytes(e), QByteArray("hello\0", 6));
        e.popMemory();
    }

    void lazyFromSize1025AndForSize0_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("lazy");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("1024") << 1024 << false;
        QTest::newRow("1025") << 1025 << true;
    }

    void lazyFromSize1025AndForSize0()
    {
        QFETCH(int, size);
        QFETCH(bool, lazy);
        EvaluatorStandIn e;
        // Larger than the biggest size tested, so no row fails for lack of memory.
        e.memory = QByteArray(2048, 'x');
        VarInfo object(&e, DebugMarkerType::Memory, 0, nullptr, 0, size, 0, 0, true, 4);
        e.pushVariable(&object);
        QCOMPARE(dynamic_cast<LazyMemoryBlock *>(e.currentBlock()) != nullptr, lazy);
        // A lazy block reads nothing when it is pushed; the others are fetched with a single read.
        QCOMPARE(e.memoryReads, lazy ? 0 : 1);
        // Writing back a block read on demand writes nothing.
        e.writeBack(&object);
        // For a block read at once, written gets one entry per byte.
        QVERIFY(lazy ? e.written.empty() : e.written.size() == std::size_t(size));
        e.popMemory();
    }

    void bitFieldBeforeItsUnitReadsOneMoreByte()
    {
        EvaluatorStandIn e;
        e.memory = QByteArray(8, '\1');
        // A bit offset of -1 starts one bit before the 4-byte unit, so that bit's byte has to be
        // read too: 4 + 1 = 5.
        VarInfo field(&e, DebugMarkerType::Memory, 0, nullptr, 0, 4, -1, 3, true, 4);
        e.pushMemory(&field, false);
        QCOMPARE(blockBytes(e).size(), 5);
    }

    void constantBlocks_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("size");
        QTest::addColumn<quint64>("address");
        // The part of a constant that does not fit into the 64 bits of address. It supplies bytes
        // 8 to 11 in either byte order; the order changes the sequence within each part.
        QTest::addColumn<quint64>("high");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("2 bytes big-endian") << true << 2 << quint64(0x1234) << quint64(0) << b({0x12, 0x34});
        QTest::newRow("2 bytes little-endian") << false << 2 << quint64(0x1234) << quint64(0) << b({0x34, 0x12});
        QTest::newRow("12 bytes little-endian") << false << 12 << quint64(0x0807060504030201ull) << quint64(0x0c0b0a09)
                                                << b({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        QTest::newRow("12 bytes big-endian") << true << 12 << quint64(0x0102030405060708ull) << quint64(0x090a0b0c)
                                             << b({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    }

    void constantBlocks()
    {
        QFETCH(bool, bigEndian);
        QFETCH(int, size);
        QFETCH(quint64, address);
        QFETCH(quint64, high);
        QFETCH(QByteArray, bytes);
        EvaluatorStandIn e(bigEndian);
        VarInfo constant(&e, DebugMarkerType::Constant, address, nullptr, 0, size, 0, 0, !bigEndian, 4);
        // The constructor has no argument for the high part, so it is set afterwards.
        constant.highPartValue = high;
        e.pushMemory(&constant, false);
        QCOMPARE(blockBytes(e), bytes);
        // A constant has no place in the target, so writing it back throws.
        QVERIFY_THROWS_EXCEPTION(ParserException, e.writeBack(&constant));
    }

    // A constant given by its bytes owns them; its address is never read
    // from, and it cannot be moved.
    void constantOwnsItsBytes()
    {
        EvaluatorStandIn e;
        // The size is negative here, and the block still has three bytes. The address is a value
        // that would show up in the block if it were used.
        VarInfo constant(&e, DebugMarkerType::Constant, 0xdeadbeef, nullptr, 0, -3, 0, 0, true, 4);
        constant.constantBytes = b({7, 8, 9});
        e.pushMemory(&constant, false);
        QCOMPARE(blockBytes(e), b({7, 8, 9}));
        try {
            constant.setFromText(QStringLiteral("4096"));
            QFAIL("a constant was moved");
        } catch (const ParserException &error) {
            QCOMPARE(error.message(), QStringLiteral("can't update a constant"));
        }
        // The exception is thrown before the address is changed.
        QCOMPARE(constant.address, quint64(0xdeadbeef));
        // Fewer owned bytes than the size: the rest is zero.
        VarInfo shortConstant(&e, DebugMarkerType::Constant, 0, nullptr, 0, -4, 0, 0, true, 4);
        shortConstant.constantBytes = b({1});
        e.pushMemory(&shortConstant, false);
        QCOMPARE(blockBytes(e), b({1, 0, 0, 0}));
    }

    // The block holds the whole register, and the offset merely sets the position in it. That lets
    // a write of two bytes keep the other two.
    void registerWithOffset()
    {
        EvaluatorStandIn e;
        e.registers[3] = 0x44332211;
        // The upper half of register 3: offset 2, size 2.
        VarInfo half(&e, DebugMarkerType::Register, 3, nullptr, 2, 2, 0, 0, true, 4);
        e.pushMemory(&half, false);
        QCOMPARE(blockBytes(e), b({0x11, 0x22, 0x33, 0x44}));
        QCOMPARE(e.currentBlock()->position(), 2);
        QCOMPARE(e.currentBlock()->readUint(2), quint64(0x4433));
        // Written back whole, the low half unchanged.
        e.currentBlock()->seek(2);
        e.currentBlock()->writeUint(0xBBAA, 2);
        e.writeBack(&half);
        // The little-endian bytes are now 11 22 AA BB, which is 0xBBAA2211.
        QCOMPARE(e.registers[3], quint64(0xBBAA2211));
        QCOMPARE(half.registerName(), QStringLiteral("r3"));
    }

    void hugeLocationsAreNotAllocated()
    {
        EvaluatorStandIn e;
        VarInfo bigRegister(&e, DebugMarkerType::Register, 1, nullptr, 0, 0x7fffffff, 0, 0, true, 4);
        // Registers and constants would need the block at once, so a size of 2,147,483,647 is
        // refused.
        QVERIFY_THROWS_EXCEPTION(ParserException, e.pushMemory(&bigRegister, false));
        VarInfo bigConstant(&e, DebugMarkerType::Constant, 1, nullptr, 0, 0x7fffffff, 0, 0, true, 4);
        QVERIFY_THROWS_EXCEPTION(ParserException, e.pushMemory(&bigConstant, false));
        VarInfo bigMemory(&e, DebugMarkerType::Memory, 0, nullptr, 0, 0x7fffffff, 0, 0, true, 4);
        // Memory of the same size is accepted, because a lazy block fetches nothing until it is
        // read.
        e.pushMemory(&bigMemory, false);
        QVERIFY(dynamic_cast<LazyMemoryBlock *>(e.currentBlock()));
        QCOMPARE(e.memoryReads, 0);
        // The two refused locations left no block behind; the depth counts the lazy one.
        QCOMPARE(e.memoryDepth(), std::size_t(1));
    }

    void readFailuresPass()
    {
        EvaluatorStandIn e;
        // No memory was given to this evaluator, so the address cannot be read.
        VarInfo nowhere(&e, DebugMarkerType::Memory, 0x5000, e.baseTypes.intType, 0, 4, 0, 0, true, 4);
        try {
            e.readValue(&nowhere);
            QFAIL("the read did not fail");
        } catch (const ParserException &error) {
            QCOMPARE(error.message(), QStringLiteral("Memory read failure"));
        }
        // The exception passes through readValue(), and the stack of blocks is as it was before
        // the call.
        QCOMPARE(e.memoryDepth(), std::size_t(0));
    }

    void implicitObjectMemberNeedsThis()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        // The member has a name and an offset, but nothing in this evaluator provides the object
        // it belongs to.
        VarInfo member(&e, DebugMarkerType::Memory, 0, t.name(t.entry(TagMember), "count"), 0, 4, 0, 0, true, 4);
        try {
            e.implicitObjectMember(&member);
            QFAIL("no object, yet a member");
        } catch (const ParserException &error) {
            QCOMPARE(error.message(), QStringLiteral("this symbol not found"));
        }
    }

    void setFromText_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("addressSize");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("address");
        QTest::newRow("decimal") << int(DebugMarkerType::Memory) << 4 << "4096" << quint64(4096);
        QTest::newRow("not a number") << int(DebugMarkerType::Memory) << 4 << "abc" << quint64(0);
        // 4294967297 is 2^32 + 1. With 4-byte addresses the excess is cut off and 1 remains; the
        // next row keeps it whole.
        QTest::newRow("wraps at 32 bits") << int(DebugMarkerType::Memory) << 4 << "4294967297" << quint64(1);
        QTest::newRow("64-bit target") << int(DebugMarkerType::Memory) << 8 << "4294967297" << quint64(4294967297ull);
        // For a register the text is its name, and the address becomes its number.
        QTest::newRow("register") << int(DebugMarkerType::Register) << 4 << "r5" << quint64(5);
    }

    void setFromText()
    {
        QFETCH(int, location);
        QFETCH(int, addressSize);
        QFETCH(QString, text);
        QFETCH(quint64, address);
        EvaluatorStandIn e;
        // 77 is not expected by any row, so an address left unchanged fails the comparison.
        VarInfo var(&e, location, 77, nullptr, 0, 4, 0, 0, true, addressSize);
        var.setFromText(text);
        QCOMPARE(var.address, address);
    }

    void copiesDropTheHighPart()
    {
        EvaluatorStandIn e;
        VarInfo original(&e, DebugMarkerType::Constant, 1, e.baseTypes.intType, 0, 12, 0, 0, true, 4);
        original.highPartValue = 9;
        const VarInfo copy(original);
        // The type is carried over to the copy, the high part is not. Code that needs it has to
        // take it from the original.
        QCOMPARE(copy.highPart(), quint64(0));
        QCOMPARE(copy.typeEntry, e.baseTypes.intType);
        // The short constructor describes a register: the number 7 becomes the address, and the
        // size stays 0.
        const VarInfo reg(&e, 7u, 0, true, 4);
        QCOMPARE(reg.location, qint32(DebugMarkerType::Register));
        QCOMPARE(reg.address, quint64(7));
        QCOMPARE(reg.size, 0);
    }

    void readFloat_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("position");
        QTest::newRow("half 1.0") << 2 << b({0x00, 0x3c}) << 1.0 << 2;
        // The smallest half-precision number, 2^-24, which has no implicit leading 1 and needs its
        // own path in the conversion.
        QTest::newRow("half subnormal") << 2 << b({0x01, 0x00}) << 5.9604644775390625e-08 << 2;
        QTest::newRow("half largest") << 2 << b({0xff, 0x7b}) << 65504.0 << 2;
        // An unsupported size gives 0 and leaves the position where it was, while the other rows
        // move on by their size.
        QTest::newRow("size 3 reads nothing") << 3 << b({0x00, 0x3c, 0x00}) << 0.0 << 0;
        QTest::newRow("float") << 4 << b({0x00, 0x00, 0xc0, 0x3f}) << 1.5 << 4;
        QTest::newRow("double") << 8 << b({0, 0, 0, 0, 0, 0, 0xf8, 0x3f}) << 1.5 << 8;
        // The same 1.5 as in the float and double rows: the exponent is in the last two bytes, and
        // 0x80 is the top bit of the fraction.
        QTest::newRow("binary128") << 16 << b({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f}) << 1.5 << 16;
    }

    void readFloat()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, bytes);
        QFETCH(double, value);
        QFETCH(int, position);
        EvaluatorStandIn e;
        e.memory = bytes;
        VarInfo object(&e, DebugMarkerType::Memory, 0, nullptr, 0, int(bytes.size()), 0, 0, true, 4);
        e.pushMemory(&object, false);
        // QCOMPARE allows a small difference between doubles; the comparison of the bytes further
        // down is exact.
        QCOMPARE(e.readFloat(size), value);
        QCOMPARE(e.currentBlock()->position(), position);
        // The same bytes come back from a write of the value.
        e.currentBlock()->rewind();
        e.writeFloat(size, value);
        if (size != 3)
            QCOMPARE(blockBytes(e), bytes);
    }

    void splitTemplateName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        // Commas within nested brackets do not split, and the space after a comma stays with the
        // argument.
        QTest::newRow("nested") << "A<int, B<C, D>, E>" << QStringList{"A", "int", " B<C, D>", " E"};
        QTest::newRow("no template") << "int" << QStringList{};
        QTest::newRow("empty argument list") << "A<>" << QStringList{"A"};
        QTest::newRow("empty argument kept") << "A<,int>" << QStringList{"A", "", "int"};
        QTest::newRow("text after the end ignored") << "A<int>::B<char>" << QStringList{"A", "int"};
        // An argument is taken at the comma or bracket that ends it. "char" has neither.
        QTest::newRow("unclosed argument dropped") << "A<int, char" << QStringList{"A", "int"};
    }

    void splitTemplateName()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        // The leading :: is needed: inside this class the plain name would find the test function
        // itself.
        QCOMPARE(::splitTemplateName(text), parts);
    }

    void templateTextExpansion()
    {
        EvaluatorStandIn e;
        // T and T0 share their beginning, which checks that $(T0) is replaced as a whole name and
        // not as T followed by a 0.
        const QMap<QString, QString> substitutions{{"T", "std::vector<int>"}, {"T0", "int"}, {"E", "v"}};
        QCOMPARE(e.expandTemplateText(substitutions, "(($(T0)*)$(E)._M_start)"), QStringLiteral("((int*)v._M_start)"));
    }
};

// Like the other test program, this one runs without a display.
QTEST_GUILESS_MAIN(TestDwarfEvaluator)
#include "tst_dwarfevaluator.moc"
