// Reading and writing target objects by their DWARF type: base types by
// encoding, enumerations by value and by name, pointers, members and the
// virtual table pointer, and whole variables through readValue and
// assignValue.
#include "tests/dwarf/bytelist.h"
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/madeuptypes.h"

#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"

#include <QTest>

using namespace DwarfNames;


namespace {

// Memory at 0x100 holding the bytes, pushed as the current block.
struct Pushed
{
    // The marker covers exactly the given bytes, has no type and takes its byte order from the
    // evaluator. Memory is filled before the push, so the pushed block finds these bytes at 0x100.
    // Nothing here pops the block again; each test makes its own evaluator.
    explicit Pushed(EvaluatorStandIn &e, const QByteArray &bytes)
        : var(&e, DebugMarkerType::Memory, 0x100, nullptr, 0, int(bytes.size()), 0, 0, !e.isBigEndian(), 4)
    {
        e.memoryBase = 0x100;
        e.memory = bytes;
        e.pushVariable(&var);
    }
    // Held by value because pushVariable() is given its address: the marker has to live as long as
    // the test works on the block.
    VarInfo var;
};

// The contents of the current block after a write. A block of another kind yields an empty array,
// which makes the comparison in the calling tests fail, since they expect four bytes.
QByteArray blockBytes(EvaluatorStandIn &e)
{
    auto *block = dynamic_cast<MemoryBlock *>(e.currentBlock());
    return block ? block->bytes() : QByteArray();
}

} // namespace

class TestTypedValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readBaseValue_data()
    {
        // The position column is the number of bytes the read must consume, which matters when one
        // object is read after another. The bytes are in little-endian order: 0x34, 0x12 is
        // 0x1234.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DebugValue>("value");
        QTest::addColumn<int>("position");
        QTest::newRow("boolean 1") << int(EncodingBoolean) << 1 << b({1}) << DebugValue(true) << 1;
        QTest::newRow("boolean 2 is false") << int(EncodingBoolean) << 1 << b({2}) << DebugValue(false) << 1;
        // Signed values are written here as raw bits with their size beside them: the byte 0xff is
        // 0xff of size 1, and the next row has 0xfffffffe of size 4 for -2.
        QTest::newRow("signed char") << int(EncodingSignedChar) << 1 << b({0xff}) << DebugValue(qint64(0xff), 1) << 1;
        QTest::newRow("signed 4") << int(EncodingSigned) << 4 << b({0xfe, 0xff, 0xff, 0xff})
                                  << DebugValue(qint64(0xfffffffe), 4) << 4;
        QTest::newRow("unsigned 2") << int(EncodingUnsigned) << 2 << b({0x34, 0x12})
                                    << DebugValue(quint64(0x1234), 2) << 2;
        QTest::newRow("unsigned char") << int(EncodingUnsignedChar) << 1 << b({0xff}) << DebugValue(quint64(255), 1)
                                       << 1;
        QTest::newRow("address") << int(EncodingAddress) << 4 << b({0, 0x10, 0, 0})
                                 << DebugValue(quint64(0x1000), 4) << 4;
        QTest::newRow("signed fixed") << int(EncodingSignedFixed) << 2 << b({0xff, 0xff})
                                      << DebugValue(qint64(0xffff), 2) << 2;
        QTest::newRow("unsigned fixed") << int(EncodingUnsignedFixed) << 2 << b({1, 0}) << DebugValue(quint64(1), 2)
                                        << 2;
        QTest::newRow("float") << int(EncodingFloat) << 4 << b({0, 0, 0xc0, 0x3f}) << DebugValue(4, 1.5) << 4;
        QTest::newRow("complex float is empty") << 3 << 8 << b({0, 0, 0xc0, 0x3f, 0, 0, 0, 0}) << DebugValue() << 8;
    }

    void readBaseValue()
    {
        QFETCH(int, encoding);
        QFETCH(int, size);
        QFETCH(QByteArray, bytes);
        QFETCH(DebugValue, value);
        QFETCH(int, position);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        Pushed pushed(e, bytes);
        QCOMPARE(e.readBaseValue(t.baseType(std::uint32_t(encoding), std::uint64_t(size))), value);
        QCOMPARE(e.currentBlock()->position(), position);
    }

    void baseTypeWithoutEncodingReadsNothing()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        Pushed pushed(e, b({1, 2, 3, 4}));
        // The complex float above yields no value either, but its eight bytes are skipped. A type
        // without an encoding leaves the position at 0, even though it has a byte size.
        DwarfDebuggingInformationEntry *sizeOnly = t.constant(t.entry(TagBaseType), AtByteSize, 4);
        QCOMPARE(e.readBaseValue(sizeOnly).kind(), DebugValue::None);
        QCOMPARE(e.currentBlock()->position(), 0);
    }

    void readEnumValue_data()
    {
        // A size of -1 leaves the byte size attribute out of the enumeration.
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DebugValue>("value");
        // The enumerator's constant is stored as 64 one bits. It matches because the comparison is
        // made in the enumeration's size: one byte of it is 0xff, printed as 255.
        QTest::newRow("NEG matches 0xFF") << 1 << b({0xff}) << DebugValue(QStringLiteral("NEG (255)"), 1, 255);
        // 7 is the value of the unnamed enumerator, so the plain number shows that an entry
        // without a name is passed over.
        QTest::newRow("no match") << 1 << b({0x07}) << DebugValue(quint64(7), 1);
        QTest::newRow("size 4") << 4 << b({2, 0, 0, 0}) << DebugValue(QStringLiteral("TWO (2)"), 4, 2);
        // TWO has this value and matches at size 4, but three bytes is not a size that is
        // compared, so the plain number is left.
        QTest::newRow("size 3 matches nothing") << 3 << b({2, 0, 0}) << DebugValue(quint64(2), 3);
        // Without a size four bytes are read, and the number stays plain: 2 doesn't become TWO.
        QTest::newRow("no byte size reads the word") << -1 << b({2, 0, 0, 0}) << DebugValue(quint64(2), 4);
    }

    void readEnumValue()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, bytes);
        QFETCH(DebugValue, value);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *enumeration = t.entry(TagEnumeration);
        if (size >= 0)
            t.constant(enumeration, AtByteSize, std::uint64_t(size));
        t.constant(t.name(t.entry(TagEnumerator, enumeration), ""), AtConstValue, 7); // unnamed: never matches
        t.constant(t.name(t.entry(TagEnumerator, enumeration), "NEG"), AtConstValue, ~0ull);
        t.constant(t.name(t.entry(TagEnumerator, enumeration), "TWO"), AtConstValue, 2);
        Pushed pushed(e, bytes);
        QCOMPARE(e.readEnumValue(enumeration), value);
    }

    void writeEnumValue_data()
    {
        QTest::addColumn<DebugValue>("value");
        // The block starts as four bytes of 0xaa and the enumeration is one byte long, so the 0xaa
        // that remain show how far a write reached.
        QTest::addColumn<QByteArray>("bytes");
        // This is the text form readEnumValue() produces, so a value that was read can be written
        // back.
        QTest::newRow("by name with its number") << DebugValue(QStringLiteral("RED (1)"), 1, 1) << b({1, 0xaa, 0xaa, 0xaa});
        // The number beside the name is 0, yet 2 is written: the name decides.
        QTest::newRow("by bare name") << DebugValue(QStringLiteral("GREEN"), 1, 0) << b({2, 0xaa, 0xaa, 0xaa});
        QTest::newRow("unknown name writes a word") << DebugValue(QStringLiteral("BLUE"), 1, 0) << b({0, 0, 0, 0});
        // The value has four bytes, but the enumeration's size sets the width of the write.
        QTest::newRow("integer writes one byte") << DebugValue(qint64(3), 4) << b({3, 0xaa, 0xaa, 0xaa});
        QTest::newRow("boolean") << DebugValue(true) << b({1, 0xaa, 0xaa, 0xaa});
        QTest::newRow("floating writes a word") << DebugValue(4, 1.5) << b({0, 0, 0xc0, 0x3f});
    }

    void writeEnumValue()
    {
        QFETCH(DebugValue, value);
        QFETCH(QByteArray, bytes);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *enumeration = t.constant(t.entry(TagEnumeration), AtByteSize, 1);
        t.constant(t.name(t.entry(TagEnumerator, enumeration), "RED"), AtConstValue, 1);
        t.constant(t.name(t.entry(TagEnumerator, enumeration), "GREEN"), AtConstValue, 2);
        Pushed pushed(e, b({0xaa, 0xaa, 0xaa, 0xaa}));
        e.writeEnumValue(enumeration, value);
        QCOMPARE(blockBytes(e), bytes);
    }

    void readRawValue_data()
    {
        // The rows read the bytes 1, 2, 3, 4, so the value tells the width that was used:
        // 0x04030201 for a word, 0x0201 for a short, 1 for a char.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<DebugValue>("value");
        QTest::newRow("pointer") << "pointer" << DebugValue(quint64(0x04030201), 4);
        QTest::newRow("reference") << "reference" << DebugValue(quint64(0x04030201), 4);
        QTest::newRow("typedef of short") << "typedef" << DebugValue(qint64(0x0201), 2);
        QTest::newRow("volatile const char") << "volatile const" << DebugValue(qint64(1), 1);
        // A typedef that names no type yields no value, while a missing type entry, in the last
        // row, is read as a word.
        QTest::newRow("typedef without type") << "bare typedef" << DebugValue();
        QTest::newRow("function") << "subprogram" << DebugValue(quint64(0x04030201), 4);
        QTest::newRow("structure") << "structure" << DebugValue();
        QTest::newRow("null is void") << "null" << DebugValue(quint64(0x04030201), 4);
    }

    void readRawValue()
    {
        QFETCH(QString, shape);
        QFETCH(DebugValue, value);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        const DwarfDebuggingInformationEntry *shortType = t.baseType(EncodingSigned, 2);
        const DwarfDebuggingInformationEntry *charType = t.baseType(EncodingSignedChar, 1);
        const DwarfDebuggingInformationEntry *type = nullptr;
        if (shape == QLatin1String("pointer"))
            type = t.typed(TagPointer, shortType);
        else if (shape == QLatin1String("reference"))
            type = t.typed(TagReference, shortType);
        else if (shape == QLatin1String("typedef"))
            type = t.typed(TagTypedef, shortType);
        else if (shape == QLatin1String("volatile const"))
            type = t.typed(TagVolatile, t.typed(TagConst, charType));
        else if (shape == QLatin1String("bare typedef"))
            type = t.typed(TagTypedef, nullptr);
        else if (shape == QLatin1String("subprogram"))
            type = t.entry(TagSubprogram);
        else if (shape == QLatin1String("structure"))
            type = t.constant(t.entry(TagStructure), AtByteSize, 4);
        Pushed pushed(e, b({1, 2, 3, 4}));
        QCOMPARE(e.readRawValue(type), value);
    }

    void writeTypedValue_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("registerStructures");
        QTest::addColumn<DebugValue>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pointer from an integer") << "pointer" << false << DebugValue(quint64(0x20001000), 4)
                                                 << b({0, 0x10, 0, 0x20});
        // The string carries the number 5, and even that isn't stored in the pointer.
        QTest::newRow("pointer from a string writes nothing") << "pointer" << false
                                                              << DebugValue(QStringLiteral("x"), 1, 5)
                                                              << b({0xaa, 0xaa, 0xaa, 0xaa});
        QTest::newRow("structure") << "structure" << false << DebugValue(quint64(7), 4) << b({0xaa, 0xaa, 0xaa, 0xaa});
        // The same two-byte structure as above, now written because hasRegisterStructures is set:
        // the low two bytes of 0x0102 go out as 2, 1 and the rest of the block stays.
        QTest::newRow("register structure") << "structure" << true << DebugValue(quint64(0x0102), 4)
                                            << b({2, 1, 0xaa, 0xaa});
        // The value is a floating number of eight bytes, but the type behind the const decides, so
        // the four bytes of a float are written.
        QTest::newRow("const float") << "const float" << false << DebugValue(8, 1.5) << b({0, 0, 0xc0, 0x3f});
        QTest::newRow("array writes nothing") << "array" << false << DebugValue(quint64(7), 4)
                                              << b({0xaa, 0xaa, 0xaa, 0xaa});
    }

    void writeTypedValue()
    {
        QFETCH(QString, shape);
        QFETCH(bool, registerStructures);
        QFETCH(DebugValue, value);
        QFETCH(QByteArray, bytes);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        e.hasRegisterStructures = registerStructures;
        const DwarfDebuggingInformationEntry *type = nullptr;
        if (shape == QLatin1String("pointer"))
            type = t.typed(TagPointer, e.baseTypes.intType);
        else if (shape == QLatin1String("structure"))
            type = t.constant(t.entry(TagStructure), AtByteSize, 2);
        else if (shape == QLatin1String("const float"))
            type = t.typed(TagConst, e.baseTypes.floatType);
        else if (shape == QLatin1String("array"))
            type = t.array(e.baseTypes.intType, {0});
        Pushed pushed(e, b({0xaa, 0xaa, 0xaa, 0xaa}));
        e.writeTypedValue(type, value);
        QCOMPARE(blockBytes(e), bytes);
    }

    void pointerFromAMarkerWritesItsAddress()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        VarInfo target(&e, DebugMarkerType::Memory, 0x2000ABCD, e.baseTypes.intType, 0, 4, 0, 0, true, 4);
        Pushed pushed(e, b({0, 0, 0, 0}));
        e.writeTypedValue(t.typed(TagPointer, e.baseTypes.intType), DebugValue(static_cast<MarkerType *>(&target)));
        QCOMPARE(blockBytes(e), b({0xcd, 0xab, 0x00, 0x20}));
    }

    void seekMember_data()
    {
        // The expected positions add the member's offset to the start of 4 that the test passes: 4
        // + 8 = 12 for the location expression, 4 + 6 = 10 for the constant, and 4 when the
        // attribute is absent.
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<int>("constant");
        QTest::addColumn<int>("position");
        QTest::newRow("plus_uconst 8") << b({0x23, 8}) << -1 << 12;
        QTest::newRow("constant 6") << QByteArray() << 6 << 10;
        QTest::newRow("no location") << QByteArray() << -1 << 4;
    }

    void seekMember()
    {
        QFETCH(QByteArray, location);
        QFETCH(int, constant);
        QFETCH(int, position);
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *member = t.entry(TagMember);
        if (!location.isEmpty())
            t.block(member, AtDataMemberLocation, location);
        if (constant >= 0)
            t.constant(member, AtDataMemberLocation, std::uint64_t(constant));
        Pushed pushed(e, QByteArray(16, '\0'));
        // The block is moved off its start first, so the result shows that the offset counts from
        // the argument 4 and not from the current position, which would give 9 in the first row.
        e.currentBlock()->seek(1);
        e.seekMember(4, member);
        QCOMPARE(e.currentBlock()->position(), position);
    }

    void vtablePointer()
    {
        EvaluatorStandIn e;
        MadeUpTypes t(e);
        DwarfDebuggingInformationEntry *base = t.entry(TagClass);
        // The pointer sits at offset 4, after the int, so the expected 0x11223344 comes from the
        // last four bytes; a read at the start of the object would give 1.
        DwarfDebuggingInformationEntry *vptr = t.member(base, t.typed(TagPointer, e.baseTypes.voidType), 4);
        t.constant(vptr, AtArtificial, 1);
        t.member(base, e.baseTypes.intType, 0);
        DwarfDebuggingInformationEntry *derived = t.entry(TagClass);
        t.member(derived, e.baseTypes.intType, 0);
        // The inheritance entry has no member location, so the base lies at the start of the
        // derived object and the same four bytes are found through it.
        t.reference(t.entry(TagInheritance, derived), AtType, base);
        DwarfDebuggingInformationEntry *plain = t.entry(TagStructure);
        t.member(plain, e.baseTypes.intType, 0);
        Pushed pushed(e, b({1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
        QCOMPARE(e.vtablePointer(0, base), quint64(0x11223344));
        QCOMPARE(e.vtablePointer(0, derived), quint64(0x11223344));
        QCOMPARE(e.vtablePointer(0, plain), quint64(0));
    }

    void readValueOfABitField()
    {
        EvaluatorStandIn e;
        // As a little-endian word this is 0x0000f000: bits 8 to 11 are 0 and bits 12 to 15 are
        // set. The field is four bits wide and starts at 8, then at 12.
        e.memory = b({0x00, 0xf0, 0x00, 0x00});
        VarInfo field(&e, DebugMarkerType::Memory, 0, e.baseTypes.intType, 0, 4, 8, 4, true, 4);
        field.bitOffsetFromLsb = true;
        QCOMPARE(e.readValue(&field), DebugValue(qint64(0), 4));
        // A field of a signed type keeps its sign; of an unsigned one its bits.
        field.bitOffset = 12;
        QCOMPARE(e.readValue(&field), DebugValue(qint64(-1), 4));
        field.typeEntry = e.baseTypes.unsignedIntType;
        QCOMPARE(e.readValue(&field), DebugValue(quint64(0xf), 4));
        // readValue() takes off what it pushed: three calls leave the stack empty.
        QCOMPARE(e.memoryDepth(), std::size_t(0));
    }

    void assignValueWritesTheTargetAndKeepsTheBlock()
    {
        EvaluatorStandIn e;
        e.memory = b({0, 0, 0, 0});
        VarInfo var(&e, DebugMarkerType::Memory, 0, e.baseTypes.shortType, 0, 2, 0, 0, true, 4);
        e.assignValue(&var, DebugValue(qint64(-2), 4));
        // The value has four bytes but the short two, so -2 is cut to fe ff.
        QCOMPARE(e.written.size(), std::size_t(2));
        QCOMPARE(e.written[0], std::uint8_t(0xfe));
        QCOMPARE(e.written[1], std::uint8_t(0xff));
        // Unlike readValue(), assignValue() leaves its block on the stack, and the caller has to
        // pop it.
        QCOMPARE(e.memoryDepth(), std::size_t(1));
        // Reading starts at the block's position, so it goes back to the start before the written
        // value is read.
        e.currentBlock()->rewind();
        QCOMPARE(e.readRawValue(var.typeEntry), DebugValue(qint64(0xfffe), 2));
        e.popMemory();
        QCOMPARE(var.value(), DebugValue(qint64(0xfffe), 2));
    }
};

QTEST_GUILESS_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
