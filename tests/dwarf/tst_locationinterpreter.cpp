// The location-expression stack machine over made-up entries: each
// operation group, the edge cases of its arithmetic, and the bounds that end
// malformed expressions.
#include "tests/dwarf/bytelist.h"
#include "tests/dwarf/evaluatorstandin.h"

#include "debugger/dwarf/dwarfnames.h"
#include "objectfile/dwarfentry.h"

#include <QTest>

using namespace DwarfNames;

namespace {

using Bytes = QByteArray;

// One stack entry as the tables give it.
struct Expected
{
    quint64 value;
    int kind = LocationStackEntry::Address;
    int size = 0;
};

} // namespace


// Qt Test calls a slot such as operations once for each row its operations_data partner adds. The
// test functions build their evaluators locally, so registers, memory and made-up entries from one
// row cannot affect the next.
class TestLocationInterpreter : public QObject
{
    Q_OBJECT

private:
    // Gives each source of a value its own range, so a wrong result shows where it was read from.
    // The expected values in the rows are computed from these numbers, so a change here means
    // changing the rows too.
    static void prepare(EvaluatorStandIn &e)
    {
        // Register i holds 0x1000 + 0x10 * i, so register 1 is 0x1010 and register 4 is 0x1040.
        for (std::size_t i = 0; i < e.registers.size(); ++i)
            e.registers[i] = 0x1000 + 0x10 * i;
        // Must follow the loop, which would otherwise overwrite it with 0x10D0.
        e.registers[13] = 0x20001000;
        // Differs from the current register 1 (0x1010), so the entry_value rows can tell the two
        // register sets apart.
        e.entryRegisters[1] = 0xE1;
        e.cfa = 0x20002000;
        e.tlsBase = 0x30000000;
        e.memoryBase = 0x100;
        // Read as little-endian: four bytes at 0x100 give 0x12345678, and two bytes at 0x104 give
        // 0xBBAA.
        e.memory = b({0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD});
    }

    // Runs the expression for a newly made variable entry. With pushZero the stack starts with a
    // single 0; otherwise it starts with the initial values, or empty if there are none.
    static LocationStack runOn(EvaluatorStandIn &e, const Bytes &expression, bool pushZero,
                               const std::vector<std::uint64_t> &initial = {})
    {
        DwarfDebuggingInformationEntry *variable = e.newEntry(DwarfTag::variable);
        // Pointer and length are passed together because expressions may contain zero bytes. The
        // cast makes bytes above 0x7f read as unsigned opcodes.
        return e.run(variable, reinterpret_cast<const std::uint8_t *>(expression.constData()),
                     std::uint32_t(expression.size()), pushZero, initial);
    }

    // Keeps the stack's own order, deepest entry first, and drops kind, size and type.
    static QList<quint64> valuesOf(const LocationStack &stack)
    {
        QList<quint64> values;
        for (const LocationStackEntry &entry : stack)
            values.append(entry.value);
        return values;
    }

private Q_SLOTS:
    // In these rows 0x30 + n pushes the literal n, up to 0x4f for 31, and the expected stack lists
    // the deepest entry first. Many rows put a literal after the operation under test: whether it
    // shows up in the result tells if the run went on or ended there.
    void operations_data()
    {
        // Column names and types must match the QFETCH calls in operations, and the rows must
        // stream their values in this order.
        QTest::addColumn<Bytes>("expression");
        QTest::addColumn<bool>("pushZero");
        QTest::addColumn<QList<quint64>>("stack");

        using L = QList<quint64>;
        // Constants.
        QTest::newRow("lit") << b({0x30, 0x4f}) << false << L{0, 31};
        // Signed constants are extended to the full 64 bits of an entry, even though the target
        // has 32-bit addresses.
        QTest::newRow("const1s -1") << b({0x09, 0xff}) << false << L{~0ull};
        QTest::newRow("const1u 255") << b({0x08, 0xff}) << false << L{255};
        QTest::newRow("const2s") << b({0x0b, 0xfe, 0xff}) << false << L{quint64(-2)};
        QTest::newRow("const4u") << b({0x0c, 0x78, 0x56, 0x34, 0x12}) << false << L{0x12345678};
        QTest::newRow("const8s") << b({0x0f, 1, 2, 3, 4, 5, 6, 7, 0x88}) << false << L{0x8807060504030201ull};
        // ULEB128, seven bits per byte, lowest first: 0x65 + (0x0e << 7) + (0x26 << 14) = 101 +
        // 1792 + 622592 = 624485.
        QTest::newRow("constu") << b({0x10, 0xe5, 0x8e, 0x26}) << false << L{624485};
        QTest::newRow("consts") << b({0x11, 0x7f}) << false << L{quint64(-1)};
        QTest::newRow("addr") << b({0x03, 0x00, 0x10, 0x00, 0x20}) << false << L{0x20001000};
        // A truncated address still pushes a 0, unlike the truncated const4 further down, which
        // pushes nothing.
        QTest::newRow("addr cut short") << b({0x31, 0x03, 0x00, 0x10}) << false << L{1, 0};
        // Stack operations.
        QTest::newRow("dup") << b({0x35, 0x12}) << false << L{5, 5};
        QTest::newRow("dup empty") << b({0x12}) << false << L{0};
        QTest::newRow("drop") << b({0x31, 0x32, 0x13}) << false << L{1};
        QTest::newRow("drop empty") << b({0x13, 0x31}) << false << L{1};
        QTest::newRow("over") << b({0x31, 0x32, 0x14}) << false << L{1, 2, 1};
        QTest::newRow("over short") << b({0x31, 0x14}) << false << L{1, 0};
        // The index counts down from the top, which is 0, so index 2 of 1, 2, 3 finds the 1.
        QTest::newRow("pick 2") << b({0x31, 0x32, 0x33, 0x15, 2}) << false << L{1, 2, 3, 1};
        QTest::newRow("pick too deep") << b({0x31, 0x15, 1}) << false << L{1, 0};
        QTest::newRow("swap") << b({0x31, 0x32, 0x16}) << false << L{2, 1};
        // The top entry moves below the next two: 1, 2, 3 becomes 3, 1, 2.
        QTest::newRow("rot") << b({0x31, 0x32, 0x33, 0x17}) << false << L{3, 1, 2};
        // Arithmetic and logic (32-bit target).
        QTest::newRow("minus wraps at 32 bits") << b({0x31, 0x32, 0x1c}) << false << L{0xFFFFFFFF};
        QTest::newRow("plus") << b({0x31, 0x32, 0x22}) << false << L{3};
        QTest::newRow("plus_uconst on zero") << b({0x23, 8}) << true << L{8};
        QTest::newRow("mul") << b({0x33, 0x34, 0x1e}) << false << L{12};
        // 0xf9 is -7. The quotient -3.5 is truncated toward zero to -3, not rounded down to -4.
        QTest::newRow("div signed") << b({0x09, 0xf9, 0x32, 0x1b}) << false << L{quint64(-3)};
        // The divisor is popped and the dividend stays as it was.
        QTest::newRow("div by zero") << b({0x35, 0x30, 0x1b}) << false << L{5};
        // The lone 0 is consumed and the literal 1 after it is not pushed, so a missing operand
        // ends the run.
        QTest::newRow("div empty") << b({0x30, 0x1b, 0x31}) << false << L{};
        // The true quotient, 2^31, does not fit in 32 signed bits, and in C++ that division is
        // undefined. The expected result is the dividend again, sign-extended to 64 bits.
        QTest::newRow("div most negative by -1") << b({0x0c, 0, 0, 0, 0x80, 0x09, 0xff, 0x1b}) << false
                                                 << L{0xFFFFFFFF80000000ull};
        QTest::newRow("abs") << b({0x09, 0xfb, 0x19}) << false << L{5};
        // Here the result is zero-extended, unlike the quotient in the row for the most negative
        // dividend.
        QTest::newRow("abs most negative") << b({0x0c, 0, 0, 0, 0x80, 0x19}) << false << L{0x80000000};
        QTest::newRow("mod") << b({0x37, 0x33, 0x1d}) << false << L{1};
        // The 7 stays and the run ends, since the trailing literal 1 is missing from the result.
        QTest::newRow("mod by zero") << b({0x37, 0x30, 0x1d, 0x31}) << false << L{7};
        // Gives -1 across all 64 bits, whereas 1 minus 2 above is cut to 0xFFFFFFFF.
        QTest::newRow("neg") << b({0x31, 0x1f}) << false << L{~0ull};
        QTest::newRow("not") << b({0x30, 0x20}) << false << L{~0ull};
        // 12 and 10 is 8, or 1 is 9, xor 15 is 6.
        QTest::newRow("and or xor") << b({0x3c, 0x3a, 0x1a, 0x31, 0x21, 0x3f, 0x27}) << false << L{6};
        // 1 << 31 is 0x80000000; shifting once more moves the bit out of the 32-bit word and
        // leaves 0.
        QTest::newRow("shl at 32 bits") << b({0x31, 0x4f, 0x24, 0x31, 0x24}) << false << L{0};
        // -16 is first taken as the 32-bit 0xFFFFFFF0, so zeros come in from bit 31 and not from
        // bit 63.
        QTest::newRow("shr logical") << b({0x09, 0xf0, 0x34, 0x25}) << false << L{0x0FFFFFFF};
        QTest::newRow("shra arithmetic") << b({0x09, 0xf0, 0x34, 0x26}) << false << L{~0ull};
        // Comparisons: the deeper entry is the left operand.
        QTest::newRow("gt") << b({0x32, 0x31, 0x2b}) << false << L{1};
        QTest::newRow("lt") << b({0x31, 0x32, 0x2d}) << false << L{1};
        QTest::newRow("eq ne") << b({0x33, 0x33, 0x29, 0x31, 0x2e}) << false << L{0};
        QTest::newRow("ge le") << b({0x33, 0x33, 0x2a, 0x33, 0x34, 0x2c}) << false << L{1, 1};
        // -1 counts as greater than 1, so the comparison is unsigned.
        QTest::newRow("unsigned compare") << b({0x09, 0xff, 0x31, 0x2b}) << false << L{1};
        // Jumps.
        QTest::newRow("skip forward") << b({0x2f, 1, 0, 0x31, 0x32}) << false << L{2};
        // The distance counts from the byte after the two-byte operand, so 1 steps over the
        // literal 3. The condition is popped whether or not the jump is taken.
        QTest::newRow("bra taken") << b({0x31, 0x28, 1, 0, 0x33, 0x34}) << false << L{4};
        QTest::newRow("bra not taken") << b({0x30, 0x28, 1, 0, 0x33, 0x34}) << false << L{3, 4};
        // An empty stack counts as a false condition, and the run goes on.
        QTest::newRow("bra on empty") << b({0x28, 1, 0, 0x33}) << false << L{3};
        // A distance of -16 points before the first byte: the run ends and keeps what is on the
        // stack.
        QTest::newRow("skip before start") << b({0x31, 0x2f, 0xf0, 0xff, 0x32}) << false << L{1};
        QTest::newRow("skip past end") << b({0x31, 0x2f, 0x10, 0, 0x32}) << false << L{1};
        QTest::newRow("skip operand cut") << b({0x31, 0x2f, 0x01}) << false << L{1};
        // Registers, frames and memory.
        QTest::newRow("breg13 -8") << b({0x7d, 0x78}) << false << L{0x20000FF8};
        QTest::newRow("bregx") << b({0x92, 13, 0x08}) << false << L{0x20001008};
        QTest::newRow("call_frame_cfa") << b({0x9c}) << false << L{0x20002000};
        QTest::newRow("deref") << b({0x0a, 0x00, 0x01, 0x06}) << false << L{0x12345678};
        QTest::newRow("deref_size 2") << b({0x0a, 0x04, 0x01, 0x94, 2}) << false << L{0xBBAA};
        QTest::newRow("form_tls_address") << b({0x38, 0x9b}) << false << L{0x30000008};
        QTest::newRow("GNU_push_tls_address") << b({0x38, 0xe0}) << false << L{0x30000008};
        QTest::newRow("entry_value of r1") << b({0xa3, 1, 0x51}) << false << L{0xE1};
        // The result is the current register 1 plus 4 (0x1010 + 4), not the entry value 0xE1.
        QTest::newRow("entry_value of an expression") << b({0xf3, 2, 0x71, 0x04}) << false << L{0x1014};
        QTest::newRow("entry_value empty") << b({0xa3, 0, 0x31}) << false << L{1};
        QTest::newRow("entry_value cut short") << b({0x31, 0xa3, 5, 0x51}) << false << L{1};
        // Ends of the run.
        QTest::newRow("call2 ends the run") << b({0x31, 0x98, 0, 0, 0x32}) << false << L{1};
        QTest::newRow("xderef ends the run") << b({0x31, 0x18, 0x32}) << false << L{1};
        QTest::newRow("nop") << b({0x96, 0x31}) << false << L{1};
        QTest::newRow("const4 cut short") << b({0x31, 0x0c, 1, 2}) << false << L{1};
        QTest::newRow("pick operand cut") << b({0x31, 0x15}) << false << L{1};
        // A three-byte block is stepped over without a push and the run goes on; kindsAndPieces
        // has a four-byte block that does push an entry.
        QTest::newRow("implicit_value 3") << b({0x9e, 3, 1, 2, 3, 0x31}) << false << L{1};
        QTest::newRow("lone piece") << b({0x93, 4}) << false << L{};
        // The continuation bit of 0x81 promises another byte. The bits read so far, 1, are pushed.
        QTest::newRow("constu cut mid-number") << b({0x10, 0x81}) << false << L{1};
    }

    void operations()
    {
        QFETCH(Bytes, expression);
        QFETCH(bool, pushZero);
        QFETCH(QList<quint64>, stack);
        EvaluatorStandIn e;
        prepare(e);
        QCOMPARE(valuesOf(runOn(e, expression, pushZero)), stack);
    }

    // Kind 1 is LocationStackEntry::Value, as breg13ValueIsRegisterMinus8 checks for the same
    // expression; kind 2 is what the register operations leave.
    void kindsAndPieces_data()
    {
        QTest::addColumn<Bytes>("expression");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("bitSizes");

        // A piece records its size on the entry before it, so two register and piece pairs give
        // two entries of 4 bytes.
        QTest::newRow("two register pieces") << b({0x53, 0x93, 4, 0x54, 0x93, 4}) << QList<int>{2, 2}
                                             << QList<int>{4, 4} << QList<int>{0, 0};
        QTest::newRow("breg and stack_value") << b({0x7d, 0x78, 0x9f}) << QList<int>{1} << QList<int>{0}
                                              << QList<int>{0};
        QTest::newRow("regx") << b({0x90, 40}) << QList<int>{2} << QList<int>{0} << QList<int>{0};
        QTest::newRow("implicit_value 4") << b({0x9e, 4, 1, 0, 0, 0}) << QList<int>{1} << QList<int>{0}
                                          << QList<int>{0};
        // A bit piece fills bitSize and leaves the byte size 0. The bit offset, 16, is not
        // compared.
        QTest::newRow("bit piece") << b({0x51, 0x9d, 12, 16}) << QList<int>{2} << QList<int>{0} << QList<int>{12};
        QTest::newRow("dup does not copy the kind") << b({0x51, 0x12}) << QList<int>{2, 0} << QList<int>{0, 0}
                                                    << QList<int>{0, 0};
        QTest::newRow("constx is a value") << b({0xa2, 0}) << QList<int>{1} << QList<int>{0} << QList<int>{0};
    }

    void kindsAndPieces()
    {
        QFETCH(Bytes, expression);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, bitSizes);
        EvaluatorStandIn e;
        prepare(e);
        const LocationStack stack = runOn(e, expression, false);
        QList<int> gotKinds, gotSizes, gotBits;
        for (const LocationStackEntry &entry : stack) {
            gotKinds.append(entry.kind);
            gotSizes.append(entry.size);
            gotBits.append(entry.bitSize);
        }
        // Comparing whole lists also checks the number of entries.
        QCOMPARE(gotKinds, kinds);
        QCOMPARE(gotSizes, sizes);
        QCOMPARE(gotBits, bitSizes);
    }

    void breg13ValueIsRegisterMinus8()
    {
        EvaluatorStandIn e;
        prepare(e);
        const LocationStack stack = runOn(e, b({0x7d, 0x78, 0x9f}), false);
        // QCOMPARE returns from the test on failure, so stack[0] is not read from an empty stack.
        QCOMPARE(stack.size(), std::size_t(1));
        QCOMPARE(stack[0].value, quint64(0x20000FF8));
        QCOMPARE(stack[0].kind, int(LocationStackEntry::Value));
    }

    void initialValuesAreCutToTheAddressSize()
    {
        EvaluatorStandIn narrow;
        // 0x100000010 loses its high half and enters as 0x10; plus then gives 0x12.
        QCOMPARE(valuesOf(runOn(narrow, b({0x22}), false, {0x100000010ull, 2})), QList<quint64>{0x12});
        EvaluatorStandIn wide(false, 8);
        QCOMPARE(valuesOf(runOn(wide, b({}), false, {0x100000010ull})), QList<quint64>{0x100000010ull});
        // With pushZero the initial values are not used.
        QCOMPARE(valuesOf(runOn(narrow, b({}), true, {5})), QList<quint64>{0});
    }

    // A 64-bit target does at 64 bits what a 32-bit one does at 32.
    void wideTargetArithmetic_data()
    {
        QTest::addColumn<Bytes>("expression");
        QTest::addColumn<quint64>("value");
        QTest::newRow("minus") << b({0x31, 0x32, 0x1c}) << ~0ull;
        // The count comes from consts because literals stop at 31.
        QTest::newRow("shl") << b({0x31, 0x11, 40, 0x24}) << (1ull << 40);
        // The 64-bit form of the overflowing division: the dividend comes back unchanged.
        QTest::newRow("div") << b({0x0e, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x09, 0xff, 0x1b}) << 0x8000000000000000ull;
        QTest::newRow("abs") << b({0x0e, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x19}) << 0x8000000000000000ull;
        QTest::newRow("addr is 8 bytes") << b({0x03, 1, 0, 0, 0, 2, 0, 0, 0}) << 0x0000000200000001ull;
    }

    void wideTargetArithmetic()
    {
        QFETCH(Bytes, expression);
        QFETCH(quint64, value);
        EvaluatorStandIn e(false, 8);
        QCOMPARE(valuesOf(runOn(e, expression, false)), QList<quint64>{value});
    }

    void bigEndianOperands()
    {
        EvaluatorStandIn e(true);
        // Read as little-endian, the operand would be 0x3412.
        QCOMPARE(valuesOf(runOn(e, b({0x0a, 0x12, 0x34}), false)), QList<quint64>{0x1234});
        // Jump distances follow the byte order too: 00 01 is 1 and steps over the literal 1, while
        // a little-endian reading, 256, would leave the expression.
        QCOMPARE(valuesOf(runOn(e, b({0x2f, 0, 1, 0x31, 0x32}), false)), QList<quint64>{2});
    }

    // Jumps that loop end at the operation bound; the stack is kept.
    void backwardSkipLoopEnds()
    {
        EvaluatorStandIn e;
        const LocationStack stack = runOn(e, b({0x31, 0x2f, 0xfc, 0xff}), false);
        // The distance -4 leads from the end back to byte 0. Each pass takes two operations, a
        // literal and the skip, and pushes one entry, hence half the bound.
        QCOMPARE(stack.size(), std::size_t(DwarfLocationExpressionEvaluator::maximumOperations / 2));
    }

    // Only the right operand carries the type under test. The depth column tells a plus that was
    // carried out (1) from one that left both operands in place (2).
    void typedPlus_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("size");
        QTest::addColumn<quint64>("left");
        QTest::addColumn<quint64>("right");
        QTest::addColumn<quint64>("sum");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("depth");

        // The one-byte sum stays 0x80, while the two- and four-byte rows expect sums sign-extended
        // to 64 bits.
        QTest::newRow("signed 1 wraps") << int(EncodingSigned) << 1 << quint64(0x7f) << quint64(1)
                                        << quint64(0x80) << 0 << 1;
        QTest::newRow("signed 2") << int(EncodingSigned) << 2 << quint64(0xffff) << quint64(0xffff)
                                  << quint64(-2) << 0 << 1;
        QTest::newRow("signed 4") << int(EncodingSignedFixed) << 4 << quint64(0x7fffffff) << quint64(1)
                                  << quint64(0xFFFFFFFF80000000ull) << 0 << 1;
        QTest::newRow("signed 8") << int(EncodingSigned) << 8 << quint64(5) << quint64(~0ull) << quint64(4)
                                  << 1 << 1;
        // No addition takes place for a three-byte integer, so the top is still the right operand,
        // 2, with the kind its constant was pushed with.
        QTest::newRow("signed 3 does nothing") << int(EncodingSigned) << 3 << quint64(1) << quint64(2)
                                               << quint64(2) << 1 << 2;
        // The operands are the bit patterns of 1.5 and 2.25, and the sum that of 3.75.
        QTest::newRow("float 4") << int(EncodingFloat) << 4 << quint64(0x3fc00000) << quint64(0x40100000)
                                 << quint64(0x40700000) << 1 << 1;
        QTest::newRow("float 8") << int(EncodingFloat) << 8 << quint64(0x3ff8000000000000ull)
                                 << quint64(0x4002000000000000ull) << quint64(0x400e000000000000ull) << 1 << 1;
        // The sum keeps its carry into bit 32 although both the type and the target's addresses
        // are 4 bytes wide.
        QTest::newRow("unsigned is plain") << int(EncodingUnsigned) << 4 << quint64(0xffffffff) << quint64(1)
                                           << quint64(0x100000000ull) << 0 << 1;
    }

    void typedPlus()
    {
        QFETCH(int, encoding);
        QFETCH(int, size);
        QFETCH(quint64, left);
        QFETCH(quint64, right);
        QFETCH(quint64, sum);
        QFETCH(int, kind);
        QFETCH(int, depth);
        EvaluatorStandIn e;
        DwarfDebuggingInformationEntry *type = e.newEntry(TagBaseType);
        for (auto [attribute, value] : {std::pair{AtByteSize, size}, std::pair{AtEncoding, encoding}}) {
            DwarfAttributeValue number;
            number.attribute = attribute;
            number.form = 0x0b;
            number.value = std::uint64_t(value);
            type->attributes.push_back(number);
        }
        // const8u left; const_type (that type, 8 bytes) right; plus.
        Bytes expression = b({0x0e});
        // Lowest byte first, since this evaluator is little-endian.
        for (int i = 0; i < 8; ++i)
            expression.append(char(left >> (8 * i)));
        // The offset is written as a single ULEB128 byte, which works only while it is below 0x80.
        // The constant is 8 bytes long whatever the size of the type.
        expression.append(b({0xa4, int(type->offset), 8}));
        for (int i = 0; i < 8; ++i)
            expression.append(char(right >> (8 * i)));
        expression.append(char(0x22));
        const LocationStack stack = runOn(e, expression, false);
        // Checked before back() is called, which is undefined on an empty stack.
        QCOMPARE(int(stack.size()), depth);
        QCOMPARE(stack.back().value, sum);
        QCOMPARE(stack.back().kind, kind);
    }

    void convertSetsTheType()
    {
        EvaluatorStandIn e;
        // Converting to offset 0 selects the generic type, which is held as a null type pointer;
        // any other offset names a base type entry.
        const LocationStack stack = runOn(e, b({0x31, 0xa8, int(e.baseTypes.intType->offset), 0x32, 0xa8, 0}), false);
        QCOMPARE(stack.size(), std::size_t(2));
        QCOMPARE(stack[0].type, e.baseTypes.intType);
        QVERIFY(stack[1].type == nullptr);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
QTEST_GUILESS_MAIN(TestLocationInterpreter)
#include "tst_locationinterpreter.moc"
