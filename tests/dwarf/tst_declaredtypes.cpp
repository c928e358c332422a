// Types written in expressions as DWARF types: casts of variables and
// numbers, sizeof, register layouts, array counts, and the type tests on
// variables. Variables live in a byte array and carry made-up types.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/madeuptypes.h"

#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/declaredtype.h"
#include "support/byteorder.h"

#include <QTest>

#include <bit>

using namespace DwarfNames;


namespace {

// The string expressions in the rows spell this address out, as 0x20000000 and 0x20000028 (base +
// 40), so a change here has to be made in them too. Its bytes matter as well: the row that reads
// v_p as an unsigned char expects the first stored byte of this number.
constexpr std::uint64_t base = 0x20000000;

// A stand-in whose names are a fixed set of variables:
//   v_i    int          0x12345678      at base
//   v_f    float        2.75            at base + 4
//   v_neg  float        -2.75           at base + 8
//   v_e    enum (int)   5               at base + 12
//   v_a    char[8]      "abcdefg"       at base + 16
//   v_d    double       -7.5            at base + 24
//   v_n    int          -1              at base + 32
//   v_t    typedef const int = 7        at base + 36
//   v_p    int *        base            at base + 40
//   v_u    unsigned     3               at base + 44
class Variables : public EvaluatorStandIn
{
public:
    // The 4 matches the target's word: pointers, sizeof results and a register of size 0 are all
    // expected to be 4 bytes wide. The made-up types are bound to this evaluator, so its base
    // types and theirs can be mixed in one type chain.
    explicit Variables(bool bigEndian) : EvaluatorStandIn(bigEndian, 4), types(*this)
    {
        memoryBase = base;
        // The last variable, v_u, starts at offset 44 and takes 4 bytes, so 48 is an exact fit. A
        // variable added behind it needs a larger array, and the array must get its size before
        // the pointer below is taken.
        memory = QByteArray(48, '\0');
        auto *bytes = reinterpret_cast<unsigned char *>(memory.data());
        // Numbers are stored in the target's byte order, so a variable has the same value on both
        // kinds of target and most cast rows can share one expectation.
        putUintN(bytes, 0, 0x12345678, 4, bigEndian);
        // The bit pattern is stored, not the number converted to an integer: 2.75f goes in as
        // 0x40300000, whereas a plain conversion would store 2.
        putUintN(bytes, 4, std::bit_cast<std::uint32_t>(2.75f), 4, bigEndian);
        putUintN(bytes, 8, std::bit_cast<std::uint32_t>(-2.75f), 4, bigEndian);
        putUintN(bytes, 12, 5, 4, bigEndian);
        // Eight bytes take in the terminating zero and fill the array exactly. Characters are
        // single bytes, so the byte order plays no part.
        std::memcpy(bytes + 16, "abcdefg", 8);
        putUintN(bytes, 24, std::bit_cast<std::uint64_t>(-7.5), 8, bigEndian);
        putUintN(bytes, 32, 0xffffffffu, 4, bigEndian);
        putUintN(bytes, 36, 7, 4, bigEndian);
        putUintN(bytes, 40, base, 4, bigEndian);
        putUintN(bytes, 44, 3, 4, bigEndian);

        auto *floating = types.baseType(EncodingFloat, 4);
        // The enumeration has a size of its own and also refers to int as its underlying type; the
        // casts to floating and the type tests need it to be told apart from a plain int.
        auto *enumeration = types.constant(types.entry(TagEnumeration), AtByteSize, 4);
        types.reference(enumeration, AtType, baseTypes.intType);
        // Builds the chain typedef, const, int, so that code which strips just one layer does not
        // reach the int.
        auto *constInt = types.typed(TagConst, baseTypes.intType);
        auto *typedefInt = types.typed(TagTypedef, constInt);
        add("v_i", 0, baseTypes.intType);
        add("v_f", 4, floating);
        add("v_neg", 8, floating);
        add("v_e", 12, enumeration);
        // The 7 is the upper bound, not the count: indices 0 to 7 make 8 chars, which is what
        // sizeof v_a is expected to give.
        add("v_a", 16, types.array(baseTypes.charType, {7}));
        add("v_d", 24, baseTypes.doubleType);
        add("v_n", 32, baseTypes.intType);
        add("v_t", 36, typedefInt);
        add("v_p", 40, types.typed(TagPointer, baseTypes.intType));
        add("v_u", 44, baseTypes.unsignedIntType);
    }

    // Hands the parser a copy of the stored model. An unknown name ends in a ParserException, the
    // same type the tests catch for bad expressions.
    MarkerType *lookupSymbol(const QString &name) override
    {
        const auto found = variables.find(name);
        if (found == variables.end())
            throw ParserException(name + QStringLiteral(" symbol not found"));
        // A fresh variable each time: casts retype the variable in place.
        const VarInfo &model = *found->second;
        return newVarInfo(model.location, model.address, model.typeEntry, model.size);
    }

    // Declared before the variables, so it is constructed before them and destroyed after them;
    // the models point at type entries made through it.
    MadeUpTypes types;

private:
    // The size is worked out from the type by the evaluator itself, so a typedef has to be
    // followed down to its base type here already. The offset is relative to base and has to agree
    // with where the constructor put the bytes.
    void add(const char *name, std::uint64_t offset, const DwarfDebuggingInformationEntry *type)
    {
        variables[QString::fromLatin1(name)] = std::make_unique<VarInfo>(
            this, DebugMarkerType::Memory, base + offset, type, 0u, byteSize(type, 0), 0, 0, !isBigEndian(), 4);
    }

    // These are models that stay unchanged; lookupSymbol copies location, address, type and size
    // out of them.
    std::map<QString, std::unique_ptr<VarInfo>> variables;
};

// Gives null when there is no marker or it is not a VarInfo, so callers verify the result before
// they use it. The pointer is used after the DebugValue has gone, as in castToArrayType, so the
// value must not be what keeps the marker alive.
VarInfo *markerOf(const DebugValue &value)
{
    return dynamic_cast<VarInfo *>(value.marker());
}

} // namespace

// Each test function builds its own Variables, so retyped markers, temporaries and the register
// structure flag do not carry over from one row to the next.
class TestDeclaredTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void casts_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("location");
        // For a Constant the marker's address field holds the value's bits; for Memory it is the
        // target address of the object.
        QTest::addColumn<quint64>("address");
        QTest::addColumn<int>("size");
        // What reading the marker gives, already cut to the size of the declared type. A default
        // DebugValue means the row has no single value to compare, as with arrays.
        QTest::addColumn<DebugValue>("value");
        constexpr int constant = DebugMarkerType::Constant;
        constexpr int memory = DebugMarkerType::Memory;
        // The expectations are the same for both byte orders except where a pointer is read as one
        // char: 0x20000000 starts with byte 0x20 on a big-endian target and with 0x00 on a
        // little-endian one.
        for (const bool big : {false, true}) {
            const char *order = big ? "big-endian" : "little-endian";
            // The byte order is already streamed in as the first column, so each row goes on with
            // the expression.
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", name, order) << big; };
            // An integer cast keeps all the operand's bits; the size shows the low ones.
            row("(unsigned char)int") << "(unsigned char)v_i" << constant << quint64(0x12345678) << 1
                                      << DebugValue(quint64(0x78), 1);
            // The low half, 0x5678, has its top bit clear, so the signed result is positive.
            row("(short)int") << "(short)v_i" << constant << quint64(0x12345678) << 2
                              << DebugValue(qint64(0x5678), 2);
            // Widening a negative number keeps its sign.
            row("(long long)-1") << "(long long)v_n" << constant << quint64(~0ull) << 8
                                 << DebugValue(qint64(-1), 8);
            // The sign comes from the operand, not from the target type: the int -1 is extended to
            // 64 one bits first, and then those bits are read as unsigned.
            row("(unsigned long long)-1") << "(unsigned long long)v_n" << constant << quint64(~0ull) << 8
                                          << DebugValue(quint64(~0ull), 8);
            row("(unsigned)unsigned") << "(unsigned int)v_u" << constant << quint64(3) << 4
                                      << DebugValue(quint64(3), 4);
            // Floating to integer truncates toward zero.
            row("(int)2.75f") << "(int)v_f" << constant << quint64(2) << 4 << DebugValue(qint64(2), 4);
            // The marker keeps -2 in all 64 bits, while the value read through it is cut to 4
            // bytes and not extended again: 0xfffffffe.
            row("(int)-2.75f") << "(int)v_neg" << constant << quint64(std::uint64_t(-2)) << 4
                               << DebugValue(qint64(0xfffffffe), 4);
            // -7.5 truncates to -7, and its low byte is 256 - 7 = 249, or 0xf9. Rounding down
            // would give -8 and 0xf8.
            row("(char)-7.5") << "(char)v_d" << constant << quint64(std::uint64_t(-7)) << 1
                              << DebugValue(qint64(0xf9), 1);
            // Integers and enumerators made floating are converted by value.
            row("(float)int") << "(float)v_i" << constant << quint64(std::bit_cast<std::uint32_t>(305419896.0f))
                              << 4 << DebugValue(4, double(305419896.0f));
            // The address column holds the bit pattern of the double here. Note the argument
            // order: a floating DebugValue takes the size first, an integer one takes it last.
            row("(double)-1") << "(double)v_n" << constant << quint64(std::bit_cast<std::uint64_t>(-1.0)) << 8
                              << DebugValue(8, -1.0);
            row("(double)enum") << "(double)v_e" << constant << quint64(std::bit_cast<std::uint64_t>(5.0)) << 8
                                << DebugValue(8, 5.0);
            row("(float)unsigned") << "(float)v_u" << constant << quint64(std::bit_cast<std::uint32_t>(3.0f)) << 4
                                   << DebugValue(4, 3.0);
            // The two formats differ in layout, so the bits cannot be copied: 2.75 is 0x40300000
            // as a float and 0x4006000000000000 as a double.
            row("(double)float") << "(double)v_f" << constant << quint64(std::bit_cast<std::uint64_t>(2.75)) << 8
                                 << DebugValue(8, 2.75);
            // -7.5 is exact in both formats, so the narrowed value can be compared without a
            // tolerance.
            row("(float)double") << "(float)v_d" << constant << quint64(std::bit_cast<std::uint32_t>(-7.5f)) << 4
                                 << DebugValue(4, -7.5);
            // Through typedefs and qualifiers.
            row("(char)typedef") << "(char)v_t" << constant << quint64(7) << 1 << DebugValue(qint64(7), 1);
            // An array decays to a pointer to its first element.
            row("(char *)array") << "(char *)v_a" << constant << quint64(base + 16) << 4
                                 << DebugValue(quint64(base + 16), 4);
            // A number becomes an object at that address.
            row("(int[4])number") << "(int[4])0x20000000" << memory << quint64(base) << 16 << DebugValue();
            // The number is the pointer's value and nothing is read from that address, unlike the
            // array cast above, which yields an object in memory.
            row("(int *)number") << "(int *)0x20000028" << constant << quint64(base + 40) << 4
                                 << DebugValue(quint64(base + 40), 4);
            // Anything else is the same object seen as the declared type.
            row("(unsigned char)pointer") << "(unsigned char)v_p" << memory << quint64(base + 40) << 1
                                          << DebugValue(quint64(big ? 0x20 : 0x00), 1);
            // A cast from array to array does not decay: two ints cover the same 8 bytes that hold
            // the chars.
            row("(int[2])array") << "(int[2])v_a" << memory << quint64(base + 16) << 8 << DebugValue();
        }
    }

    void casts()
    {
        QFETCH(bool, bigEndian);
        QFETCH(QString, expression);
        QFETCH(int, location);
        QFETCH(quint64, address);
        QFETCH(int, size);
        QFETCH(DebugValue, value);
        Variables e(bigEndian);
        const DebugValue result = e.evaluate(expression);
        VarInfo *marker = markerOf(result);
        QVERIFY(marker);
        QCOMPARE(marker->location, location);
        // The sum is compared, so it does not matter how a cast splits the position between
        // address and offset.
        QCOMPARE(quint64(marker->address + marker->offset), address);
        QCOMPARE(marker->size, size);
        if (value.kind() != DebugValue::None)
            QCOMPARE(e.markerValue(marker), value);
    }

    // (int[4])0x20000000 is an array of 4 int at that address: its elements
    // read from there.
    void castToArrayType()
    {
        Variables e(false);
        VarInfo *marker = markerOf(e.evaluate(QStringLiteral("(int[4])0x20000000")));
        QVERIFY(marker && marker->typeEntry);
        QCOMPARE(marker->typeEntry->tag, std::uint32_t(TagArray));
        const DwarfDebuggingInformationEntry *range = marker->typeEntry->firstChild;
        // One subrange without a sibling means one dimension.
        QVERIFY(range && range->tag == TagSubrange && !range->nextSibling);
        DwarfAttributeValue bound;
        // DWARF stores the highest index, so a count of 4 appears as 3.
        QVERIFY(DwarfExpressionEvaluator::findAttribute(range, AtUpperBound, bound));
        QCOMPARE(bound.value, quint64(3));
        QVERIFY(DwarfExpressionEvaluator::findAttribute(marker->typeEntry, AtType, bound));
        // Compares entry pointers: the element type has to be the evaluator's own int entry, not
        // an equal one made for the cast.
        QCOMPARE(e.resolveType(bound, 0), e.baseTypes.intType);
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<DebugValue>("size");
        // A sizeof result is itself an unsigned 4-byte number on this target, and the comparison
        // covers that width too.
        const auto four = [](quint64 n) { return DebugValue(n, 4); };
        QTest::newRow("char") << "sizeof(char)" << four(1);
        QTest::newRow("short") << "sizeof(unsigned short)" << four(2);
        QTest::newRow("int") << "sizeof(int)" << four(4);
        QTest::newRow("long is 4 bytes") << "sizeof(long)" << four(4);
        QTest::newRow("long long") << "sizeof(unsigned long long)" << four(8);
        QTest::newRow("float") << "sizeof(float)" << four(4);
        QTest::newRow("double") << "sizeof(double)" << four(8);
        // The parser takes a plain type name in sizeof(...); other declared
        // types are sized through a cast.
        QTest::newRow("pointer") << "sizeof((char *)0)" << four(4);
        // The cast number counts as an array object, so its whole extent is measured: 4 ints of 4
        // bytes. If it decayed to a pointer the result would be 4.
        QTest::newRow("array type") << "sizeof((int[4])0)" << four(16);
        // Both dimensions count: 3 * 5 * 2 bytes.
        QTest::newRow("2-D array type") << "sizeof((short[3][5])0)" << four(30);
        QTest::newRow("array variable") << "sizeof v_a" << four(8);
        QTest::newRow("double variable") << "sizeof(v_d)" << four(8);
        QTest::newRow("typedef variable") << "sizeof v_t" << four(4);
        QTest::newRow("register without fields") << "sizeof((register 2;)0)" << four(2);
        // A leading 0 selects the word size, 4 bytes here. The field EN starts at bit 0 and is 1
        // bit wide.
        QTest::newRow("register of word size") << "sizeof((register 0 EN 0 1;)0)" << four(4);
    }

    void sizes()
    {
        QFETCH(QString, expression);
        QFETCH(DebugValue, size);
        Variables e(false);
        // A parser error becomes the failure text of this row instead of leaving the test function
        // as an exception.
        try {
            QCOMPARE(e.evaluate(expression), size);
        } catch (const ParserException &error) {
            QFAIL(qPrintable(error.message()));
        }
    }

    // Register fields count from the least significant bit; DW_AT_bit_offset
    // counts from the most significant one on a little-endian target.
    void registerLayout_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("bitOffsets");
        // EN is bit 0 with width 1 and MODE starts at bit 4 with width 2. Counted from the top of
        // 32 bits that is 32 - 0 - 1 = 31 and 32 - 4 - 2 = 26; on the big-endian target the
        // positions stay 0 and 4.
        QTest::newRow("little-endian") << false << 4 << QList<int>{31, 26};
        QTest::newRow("big-endian") << true << 4 << QList<int>{0, 4};
        QTest::newRow("word size") << false << 0 << QList<int>{31, 26};
        // The size of the register enters the sum: 16 - 0 - 1 = 15 and 16 - 4 - 2 = 10.
        QTest::newRow("2 bytes") << false << 2 << QList<int>{15, 10};
    }

    void registerLayout()
    {
        QFETCH(bool, bigEndian);
        QFETCH(int, size);
        QFETCH(QList<int>, bitOffsets);
        Variables e(bigEndian);
        RegisterType layout(size);
        layout.fields.push_back({QStringLiteral("EN"), 0, 1});
        layout.fields.push_back({QStringLiteral("MODE"), 4, 2});
        // The flag is tested before and after the call, which shows that building the structure is
        // what sets it.
        QVERIFY(!e.hasRegisterStructures);
        const DwarfDebuggingInformationEntry *record = e.entryForRegisterType(layout);
        QVERIFY(e.hasRegisterStructures);
        QCOMPARE(record->tag, std::uint32_t(TagStructure));
        const int expectedSize = size == 0 ? 4 : size;
        QCOMPARE(e.byteSize(record, 0), expectedSize);
        QStringList names;
        QList<int> offsets;
        QList<int> widths;
        // The sibling order has to be the order in which the fields were declared, since the lists
        // are compared element by element.
        for (const DwarfDebuggingInformationEntry *m = record->firstChild; m; m = m->nextSibling) {
            QCOMPARE(m->tag, std::uint32_t(TagMember));
            QCOMPARE(m->parent, record);
            names.append(m->name());
            DwarfAttributeValue v;
            QVERIFY(DwarfExpressionEvaluator::findAttribute(m, AtBitOffset, v));
            offsets.append(int(v.value));
            QVERIFY(DwarfExpressionEvaluator::findAttribute(m, AtBitSize, v));
            widths.append(int(v.value));
            // Each member is stored in a unit as wide as the register, and its bit offset counts
            // within that unit; a smaller unit would make the offsets wrong.
            QVERIFY(DwarfExpressionEvaluator::findAttribute(m, AtByteSize, v));
            QCOMPARE(int(v.value), expectedSize);
        }
        QCOMPARE(names, (QStringList{QStringLiteral("EN"), QStringLiteral("MODE")}));
        QCOMPARE(offsets, bitOffsets);
        QCOMPARE(widths, (QList<int>{1, 2}));
    }

    // Without fields no structure is needed, and the register becomes a plain unsigned type of its
    // size.
    void registerWithoutFields_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "unsigned char";
        QTest::newRow("2") << 2 << "unsigned short";
        QTest::newRow("4") << 4 << "uint32_t";
        QTest::newRow("8") << 8 << "unsigned long long";
        // No integer type has 3 bytes, so the word type is used instead of an error.
        QTest::newRow("3 is the word") << 3 << "unsigned int";
    }

    void registerWithoutFields()
    {
        QFETCH(int, size);
        QFETCH(QString, name);
        Variables e(false);
        QCOMPARE(e.entryForRegisterType(RegisterType(size))->name(), name);
        QVERIFY(!e.hasRegisterStructures);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        // A count below 1 would give an upper bound of -1: an array of 4 GB.
        QTest::newRow("count 0") << "(int[0])0x20000000" << "bad index type";
        QTest::newRow("negative count") << "(int[-1])0x20000000" << "bad index type";
        // A floating count is refused, not truncated to 1.
        QTest::newRow("floating count") << "(int[1.5])0x20000000" << "bad index type";
        // The type of the operand decides, so a variable holding 2.75 is refused like a literal.
        QTest::newRow("count from a float variable") << "(int[v_f])0x20000000" << "bad index type";
        // The count is checked when the type is built, so the error appears even though sizeof
        // needs no object at the address.
        QTest::newRow("sizeof, count 0") << "sizeof((char[0])0)" << "bad index type";
    }

    void failures()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        Variables e(false);
        try {
            e.evaluate(expression);
            // Reached when evaluate returns normally; without it a bad count that is accepted
            // would pass unnoticed.
            QFAIL("no exception");
        } catch (const ParserException &error) {
            QCOMPARE(error.message(), message);
        }
    }

    // A count read from a variable.
    void countFromVariable()
    {
        // v_u holds 3, so the array takes 3 * 2 = 6 bytes.
        Variables e(false);
        QCOMPARE(e.evaluate(QStringLiteral("sizeof((short[v_u])0)")), DebugValue(quint64(6), 4));
    }

    // An inline structure has no type entry: no size.
    void sizeOfInlineStructure()
    {
        // The answer for a type without an entry is an empty value, not an exception, so callers
        // have to check for it.
        Variables e(false);
        StructType inline_;
        QCOMPARE(e.sizeOfType(inline_), DebugValue());
        QCOMPARE(e.sizeOfType(SimpleType(SimpleType::Short, true)), DebugValue(quint64(2), 4));
    }

    // No program is loaded here. The two name queries then answer no, while asking for the entry
    // itself throws, with the qualified name in full in the message.
    void userTypeWithoutFile()
    {
        Variables e(false);
        QVERIFY(!e.isTypeName(QStringLiteral("S")));
        QVERIFY(!e.isTemplateName(QStringLiteral("S")));
        try {
            e.entryForUserType(QStringLiteral("A::B"));
            QFAIL("no exception");
        } catch (const ParserException &error) {
            QCOMPARE(error.message(), QStringLiteral("cannot find A::B"));
        }
    }

    void typeTests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<bool>>("answers"); // pointer, array, enumeration, base, floating
        QTest::newRow("int") << "v_i" << QList<bool>{false, false, false, true, false};
        // Floating is a subset of base type, so both answers are yes. An enumeration, in contrast,
        // is not a base type even though it refers to int.
        QTest::newRow("float") << "v_f" << QList<bool>{false, false, false, true, true};
        QTest::newRow("enumeration") << "v_e" << QList<bool>{false, false, true, false, false};
        QTest::newRow("array") << "v_a" << QList<bool>{false, true, false, false, false};
        QTest::newRow("pointer") << "v_p" << QList<bool>{true, false, false, false, false};
        QTest::newRow("typedef of const int") << "v_t" << QList<bool>{false, false, false, true, false};
    }

    void typeTests()
    {
        QFETCH(QString, name);
        QFETCH(QList<bool>, answers);
        Variables e(false);
        MarkerType *marker = e.lookupSymbol(name);
        // All five tests run on the same marker, and a test may replace its type with the stripped
        // one, so the later tests also show that stripping does not change the answers.
        const QList<bool> got{e.isPointer(marker), e.isArray(marker), e.isEnumeration(marker), e.isBaseType(marker),
                              e.isFloating(marker)};
        QCOMPARE(got, answers);
    }

    // The test strips the type and keeps the stripped one; nothing left is void.
    void typeTestsNormalize()
    {
        Variables e(false);
        auto *marker = dynamic_cast<VarInfo *>(e.lookupSymbol(QStringLiteral("v_t")));
        // The call is needed for its side effect: afterwards the marker no longer refers to the
        // typedef but to the int entry itself.
        QVERIFY(e.isBaseType(marker));
        QCOMPARE(marker->typeEntry, e.baseTypes.intType);
        // A marker may have no type entry at all; the test then fills in the void entry, so later
        // code finds a type there.
        VarInfo *untyped = e.newVarInfo(DebugMarkerType::Memory, base, nullptr, 4);
        QVERIFY(!e.isPointer(untyped));
        QCOMPARE(untyped->typeEntry, e.baseTypes.voidType);
    }

    void clearTemporaries()
    {
        Variables e(false);
        // The result is dropped, yet the cast leaves something in temporaries; the check before
        // clearing makes sure the final one is not met by a list that was empty all along.
        e.evaluate(QStringLiteral("(char)v_i"));
        QVERIFY(!e.temporaries.empty());
        e.clearTemporaries();
        QVERIFY(e.temporaries.empty());
    }
};

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestDeclaredTypes)
#include "tst_declaredtypes.moc"
