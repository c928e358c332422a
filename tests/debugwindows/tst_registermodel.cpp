// The Registers windows' headless rules: value texts per format, entered
// texts parsed (and refused when they are no number), bit fields taken out
// and put in, the row texts, the chooser's order, the CPU group test, the
// Add To Watch expression, the session element and the state rules over
// debug project names.

#include "debugwindows/model/registermodel.h"
#include "debugwindows/model/registersstate.h"

#include <QDomDocument>
#include <QTest>

using namespace registermodel;

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system. The macro specialises
// a Qt template, so it stands outside the anonymous namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<quint64>)

namespace {

// The session element as lines, one per child: its tag and its attributes
// in the order the format lists them (the document's own attribute order is
// not fixed), then the number of attributes it has.
QStringList sessionLines(const QDomElement &element)
{
    // An attribute that is absent prints as empty, just like one that is present but empty. The
    // count at the end of the line tells them apart: a complete element ends in "(8)", and an
    // attribute outside this list would raise the number.
    static const char *const names[] = {"name", "openNodes", "binaryNodes", "octalNodes", "decimalNodes",
                                        "unsignedNodes", "asciiNodes", "visibleNodes"};
    QStringList lines;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString line = child.tagName();
        for (const char *name : names)
            line += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + child.attribute(QLatin1String(name))
                    + QLatin1Char('"');
        lines << line + QStringLiteral(" (%1)").arg(child.attributes().count());
    }
    return lines;
}

// Sends the states through the real codec and lists what it wrote, so a comparison covers the
// written element and not the objects in memory.
QStringList sessionLines(const RegistersStateList &states)
{
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Registers1Window"));
    document.appendChild(element);
    RegistersSessionCodec::write(document, element, states);
    return sessionLines(element);
}

// Gives a borrowed pointer, since the list keeps ownership, or null when no state has the name.
// With duplicate names the first one wins.
RegistersWindowState *stateNamed(const RegistersStateList &states, const QString &name)
{
    for (const auto &state : states.states())
        if (state->name == name)
            return state.get();
    return nullptr;
}

} // namespace

class TestRegisterModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The format column holds the radix for 2, 8, 10 and 16; the rows also use 1 for a character
    // and 11 for unsigned decimal, so 10 means signed.
    void valueTexts_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("separators");
        QTest::addColumn<QString>("text");

        QTest::newRow("hex grouped") << quint64(0x12345678) << 4 << false << 16 << true << "0x1234'5678";
        QTest::newRow("hex plain") << quint64(0x12345678) << 4 << false << 16 << false << "0x12345678";
        // The size sets the digit count: 2 bytes make four hex digits, so 0x1F becomes "001f"
        // after the prefix.
        QTest::newRow("hex pads to the size") << quint64(0x1F) << 2 << false << 16 << false << "0x001f";
        QTest::newRow("binary grouped") << quint64(0xA5) << 1 << false << 2 << true << "0b1010'0101";
        // One byte needs three octal digits, so 8 is "010", and the leading "0" that marks octal
        // comes on top of that.
        QTest::newRow("octal") << quint64(8) << 1 << false << 8 << false << "0010";
        // The sign is taken from the register's size, not from the 64-bit carrier: 0xFFFFFFFB in 4
        // bytes is 4294967291 - 4294967296 = -5. Format 11 below shows the same bits as
        // 4294967291.
        QTest::newRow("signed") << quint64(0xFFFFFFFB) << 4 << false << 10 << false << "-5";
        // Decimal groups have three digits, while the hex and binary rows above use four.
        QTest::newRow("signed grouped") << quint64(1234567) << 4 << false << 10 << true << "1'234'567";
        QTest::newRow("unsigned") << quint64(0xFFFFFFFB) << 4 << false << 11 << false << "4294967291";
        QTest::newRow("unsigned grouped") << quint64(1234567) << 4 << false << 11 << true << "1'234'567";
        QTest::newRow("character") << quint64(0x41) << 4 << false << 1 << true << "A";
        // The value carries the raw bits. 0x3FC00000 is 1.5 in IEEE single precision, and the next
        // row holds the double with the same value, so the size selects the precision.
        QTest::newRow("single precision") << quint64(0x3FC00000) << 4 << true << 10 << false << "1.5";
        QTest::newRow("double precision") << quint64(0x3FF8000000000000) << 8 << true << 10 << false << "1.5";
        // Only a decimal format reads the bits as a floating-point number; in hex the pattern
        // itself is shown.
        QTest::newRow("floating in hex") << quint64(0x3FC00000) << 4 << true << 16 << false << "0x3fc00000";
    }
    void valueTexts()
    {
        QFETCH(quint64, value);
        QFETCH(int, size);
        QFETCH(bool, floating);
        QFETCH(int, format);
        QFETCH(bool, separators);
        QFETCH(QString, text);
        QCOMPARE(valueText(value, size, floating, format, separators), text);
    }

    // Bit fields show no groups and are never floating.
    void bitFieldTexts()
    {
        // The second argument is a width in bits, and the digits are padded to it: 4 bits are one
        // hex digit or four binary ones, and 20 bits are five hex digits.
        QCOMPARE(bitFieldValueText(0xA, 4, 16), QStringLiteral("0xa"));
        QCOMPARE(bitFieldValueText(0xA, 4, 2), QStringLiteral("0b1010"));
        QCOMPARE(bitFieldValueText(0xABCDE, 20, 16), QStringLiteral("0xabcde"));
    }

    // Every valid form writes the same value whatever the row's format
    // (floating registers aside); the texts that are no literal write
    // nothing.
    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<quint64>>("value");

        // A typed constant, because the column stores std::optional<quint64> and the streamed
        // value must have exactly that type.
        const std::optional<quint64> none;
        QTest::newRow("hex") << "0x1F" << std::optional<quint64>(31);
        QTest::newRow("hex upper prefix") << "0X1f" << std::optional<quint64>(31);
        QTest::newRow("binary") << "0b101" << std::optional<quint64>(5);
        // A leading zero selects octal, so "017" is 8 + 7 = 15. The "zero" row below makes sure
        // that a lone "0" is still accepted.
        QTest::newRow("octal") << "017" << std::optional<quint64>(15);
        QTest::newRow("separators") << "1'000" << std::optional<quint64>(1000);
        // A negative entry is kept as its 64-bit two's complement, here 0xFFFFFFFFFFFFFFFB.
        QTest::newRow("negative") << "-5" << std::optional<quint64>(quint64(0) - 5);
        QTest::newRow("suffixes") << "10UL" << std::optional<quint64>(10);
        QTest::newRow("blanks around") << "  42 " << std::optional<quint64>(42);
        QTest::newRow("zero") << "0" << std::optional<quint64>(0);
        // One bad character refuses the whole text. The valid digits before it are not used, so
        // "12z" does not write 12.
        QTest::newRow("letter after digits") << "12z" << none;
        QTest::newRow("prefix without digits") << "0x" << none;
        QTest::newRow("binary digit out of radix") << "0b2" << none;
        QTest::newRow("octal digit out of radix") << "09" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("sign alone") << "-" << none;
        // A separator has to stand between digits; one at the end refuses the entry.
        QTest::newRow("trailing separator") << "1'" << none;
        QTest::newRow("word") << "Fast" << none;
        QTest::newRow("largest") << "18446744073709551615" << std::optional<quint64>(~quint64(0));
        QTest::newRow("largest hex") << "0xFFFF'FFFF'FFFF'FFFF" << std::optional<quint64>(~quint64(0));
        // The magnitude 2^63 fits only with the minus sign in front, and its pattern is the top
        // bit alone. One further down, "-9223372036854775809", is refused in the last row.
        QTest::newRow("most negative") << "-9223372036854775808" << std::optional<quint64>(quint64(1) << 63);
        // This is 2^64, which would wrap to 0 if the parser did not detect the overflow. The
        // following rows hold the same limit in the other radixes.
        QTest::newRow("past 64 bits") << "18446744073709551616" << none;
        QTest::newRow("past 64 bits hex") << "0x1'0000'0000'0000'0000" << none;
        // A one and 64 zeros, which is 2^64 in binary.
        QTest::newRow("past 64 bits binary") << "0b1" + QString(64, u'0') << none;
        // Past the octal prefix this is a 2 followed by 21 zeros: 2 * 8^21 = 2^64.
        QTest::newRow("past 64 bits octal") << "02000000000000000000000" << none;
        QTest::newRow("below the signed range") << "-9223372036854775809" << none;
    }
    void entries()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<quint64>, value);
        QCOMPARE(parseIntegerLiteral(text), value);
        // The text's own prefix decides the radix, so the result is the same for each format, the
        // character format included. The size of 4 does not cut or refuse anything either: the
        // 64-bit entries come back whole.
        for (int format : {1, 2, 8, 10, 11, 16}) {
            QCOMPARE(parseRegisterEntry(text, 4, false, format), value);
        }
    }

    // In decimal a floating register reads a floating-point number: single
    // precision in the low half of a 4-byte register, double otherwise; a
    // text that is no number writes nothing.
    void floatingEntries()
    {
        // The result is the bit pattern to write, not the number converted to an integer: 1.5
        // gives 0x3FC00000 in 4 bytes and the double's pattern in 8.
        QCOMPARE(parseRegisterEntry(QStringLiteral("1.5"), 4, true, 10), std::optional<quint64>(0x3FC00000));
        QCOMPARE(parseRegisterEntry(QStringLiteral("1.5"), 8, true, 10),
                 std::optional<quint64>(0x3FF8000000000000));
        QCOMPARE(parseRegisterEntry(QStringLiteral("1.5x"), 4, true, 10), std::optional<quint64>());
        QCOMPARE(parseRegisterEntry(QStringLiteral(""), 4, true, 10), std::optional<quint64>());
        // Other formats of a floating register take integers.
        QCOMPARE(parseRegisterEntry(QStringLiteral("0x10"), 4, true, 16), std::optional<quint64>(16));
    }

    // A second width of 0 means that the field has just one range, whereas a first width of 0 is
    // refused. The result is the whole register value, or empty when a range does not fit in 64
    // bits.
    void bitFieldInsert_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint64>("field");
        QTest::addColumn<int>("secondOffset");
        QTest::addColumn<int>("secondWidth");
        QTest::addColumn<std::optional<quint64>>("result");

        // Bits 4 to 7 are cleared before the new value goes in: 0xF0 loses its F, then 3 << 4
        // gives 0x30. Without the clearing the old bits would remain and the result would be 0xF0.
        QTest::newRow("nibble") << quint64(0xF0) << 4 << 4 << quint64(3) << 0 << 0 << std::optional<quint64>(0x30);
        QTest::newRow("bit set") << quint64(0) << 3 << 1 << quint64(1) << 0 << 0 << std::optional<quint64>(0x8);
        QTest::newRow("bit cleared") << quint64(0x8) << 3 << 1 << quint64(0) << 0 << 0 << std::optional<quint64>(0);
        // Only bits 28 to 31 may change. The upper 32 bits must survive, which a mask inverted in
        // 32 bits and widened with zeros would break.
        QTest::newRow("upper half kept") << quint64(0xFFFFFFFFF0000000) << 28 << 4 << quint64(0) << 0 << 0
                                         << std::optional<quint64>(0xFFFFFFFF00000000);
        // 0x1F has five bits and the field four, so the value is cut to 0xF before the shift.
        // Otherwise bit 8, next to the field, would be set as well.
        QTest::newRow("wide field bits cut") << quint64(0) << 4 << 4 << quint64(0x1F) << 0 << 0
                                             << std::optional<quint64>(0xF0);
        // The low bits of the field go to the first range and the rest to the second: 0xF puts 3
        // into bits 0 and 1 and 3 into bits 8 and 9, which gives 0x003 + 0x300 = 0x303.
        QTest::newRow("two ranges") << quint64(0) << 0 << 2 << quint64(0xF) << 8 << 2
                                    << std::optional<quint64>(0x303);
        // Offset 63 with width 1 ends exactly at 64 and is still valid.
        QTest::newRow("top bit") << quint64(0) << 63 << 1 << quint64(1) << 0 << 0
                                 << std::optional<quint64>(0x8000000000000000);
        // 60 + 8 = 68 runs past the register. The field is refused as a whole instead of being cut
        // to the four bits that would fit.
        QTest::newRow("past 64 bits") << quint64(0) << 60 << 8 << quint64(1) << 0 << 0 << std::optional<quint64>();
        QTest::newRow("offset 64") << quint64(0) << 64 << 1 << quint64(1) << 0 << 0 << std::optional<quint64>();
        QTest::newRow("width 0") << quint64(0) << 0 << 0 << quint64(1) << 0 << 0 << std::optional<quint64>();
        // The first range is fine, but the second ends at 62 + 4 = 66. No partial result comes
        // back for the first range.
        QTest::newRow("second range past 64") << quint64(0) << 0 << 4 << quint64(1) << 62 << 4
                                              << std::optional<quint64>();
    }
    void bitFieldInsert()
    {
        QFETCH(quint64, value);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(quint64, field);
        QFETCH(int, secondOffset);
        QFETCH(int, secondWidth);
        QFETCH(std::optional<quint64>, result);
        QCOMPARE(insertBitField(value, offset, width, field, secondOffset, secondWidth), result);
    }

    void bitFieldExtract()
    {
        // 0x12345678 shifted right by 8 is 0x123456, and its low 4 bits are 6.
        QCOMPARE(extractBitField(0x12345678, 8, 4, 0, 0), quint64(0x6));
        // The reverse of the "two ranges" row above: bits 0 and 1 give 3, bits 8 and 9 give 3
        // moved up by the first width, so 3 + (3 << 2) = 0xF.
        QCOMPARE(extractBitField(0x303, 0, 2, 8, 2), quint64(0xF));
        // Wider than 32 bits: the low 32 bits.
        QCOMPARE(extractBitField(0x123456789A, 0, 40, 0, 0), quint64(0x3456789A));
        // A range past 64 bits reads as 0. The return type has no empty state, unlike
        // insertBitField, so a caller cannot tell this from a field that holds 0.
        QCOMPARE(extractBitField(0xFFFFFFFFFFFFFFFF, 60, 8, 0, 0), quint64(0));
    }

    void rowTexts()
    {
        // The arguments are offset and width, the text is high bit then low bit: 8 + 4 - 1 = 11. A
        // single bit keeps both numbers, as in "[3:3]".
        QCOMPARE(bitRangeText(8, 4), QStringLiteral("[11:8]"));
        QCOMPARE(bitRangeText(3, 1), QStringLiteral("[3:3]"));
        QCOMPARE(enumeratorText(QStringLiteral("Fast"), 2), QStringLiteral("Fast (2)"));
        // The value is printed as unsigned 32-bit, so -1 becomes 4294967295.
        QCOMPARE(enumeratorText(QStringLiteral("All"), -1), QStringLiteral("All (4294967295)"));
        QCOMPARE(accessText(0), QStringLiteral("Read/Write"));
        QCOMPARE(accessText(1), QStringLiteral("ReadOnly"));
        QCOMPARE(accessText(2), QStringLiteral("WriteOnly"));
        QCOMPARE(accessText(3), QStringLiteral("None"));
        // A code outside 0 to 3 gives an empty text, which differs from "None" for 3.
        QCOMPARE(accessText(4), QString());
        QCOMPARE(addressColumnText(0x40001000, false, true), QStringLiteral("0x40001000"));
        // The ten blanks are as wide as "0x40001000", so the column keeps its width when no
        // address is shown. In the next line the second argument blanks the column although the
        // third is still true.
        QCOMPARE(addressColumnText(0x40001000, false, false), QString(10, u' '));
        QCOMPARE(addressColumnText(3, true, true), QString(10, u' '));
    }

    void cpuGroups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cpu");
        QTest::newRow("CPU") << "CPU" << true;
        QTest::newRow("CPU Core") << "CPU Core" << true;
        QTest::newRow("ABI, Floating Point") << "ABI, Floating Point" << true;
        QTest::newRow("Cortex CPU Registers") << "Cortex CPU Registers" << true;
        QTest::newRow("Cortex CPU") << "Cortex CPU" << true;
        // "CPU" counts only as a word of its own, so "CPUID" is no match, while the comma in "CPU,
        // Core" ends the word. Case matters too, as the next row shows. "ABI, Floating Point" is
        // accepted without containing "CPU" at all.
        QTest::newRow("CPUID") << "CPUID" << false;
        QTest::newRow("cpu") << "cpu" << false;
        QTest::newRow("CPU, Core") << "CPU, Core" << true;
        QTest::newRow("GPIO") << "GPIO" << false;
    }
    void cpuGroups()
    {
        QFETCH(QString, name);
        QFETCH(bool, cpu);
        QCOMPARE(isCPURegisterGroup(name), cpu);
    }

    // CPU groups first in the debugger's order, memory-map groups by name
    // ignoring case, registers in order.
    void chooserOrder()
    {
        // The key picks the section and the text orders the rows within key 0. Negative keys are
        // the CPU groups, 0 the memory-map groups, positive keys the registers.
        struct Row
        {
            int key;
            QString text;
        };
        // The input is shuffled across the sections. Negative keys sort by distance from zero, so
        // CPU (-1) comes before FPU (-2), and R0 (1) before R1 (2).
        QList<Row> rows{{0, "uart"}, {2, "R1"}, {-2, "FPU"}, {0, "Gpio"}, {-1, "CPU"},
                        {1, "R0"},   {0, "ADC"}, {0, "a_b"}, {0, "AB"}, {0, "alpha"}, {0, "Beta"}};
        // The function is used directly as the sort predicate, so it has to be a strict ordering:
        // false for two equal rows.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row &a, const Row &b) { return chooserKeyLess(a.key, a.text, b.key, b.text); });
        QStringList order;
        for (const Row &row : rows)
            order << row.text;
        // Names compared upper-cased: "_" sorts after the letters.
        QCOMPARE(order, (QStringList{"CPU", "FPU", "AB", "ADC", "alpha", "a_b", "Beta", "Gpio", "uart", "R0", "R1"}));
    }

    void watchExpressions_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("wordSize");
        QTest::addColumn<QString>("expression");
        QTest::newRow("2 bytes") << 2 << 4 << "*(unsigned short *)0x4000";
        QTest::newRow("word") << 4 << 4 << "*(unsigned *)0x4000";
        // The word size matters for 4 bytes: with a 4-byte word the type is "unsigned", with an
        // 8-byte word it is "unsigned long".
        QTest::newRow("4 bytes, 8-byte word") << 4 << 8 << "*(unsigned long *)0x4000";
        QTest::newRow("1 byte") << 1 << 4 << "*(unsigned char *)0x4000";
        QTest::newRow("8 bytes") << 8 << 4 << "*(unsigned long long *)0x4000";
        // Sizes with no matching integer type give an empty expression rather than a type that
        // reads too much or too little.
        QTest::newRow("3 bytes") << 3 << 4 << "";
        QTest::newRow("16 bytes") << 16 << 4 << "";
    }
    void watchExpressions()
    {
        QFETCH(int, size);
        QFETCH(int, wordSize);
        QFETCH(QString, expression);
        QCOMPARE(watchExpression(0x4000, size, wordSize), expression);
    }

    void sessionElement()
    {
        RegistersStateList states;
        states.start(QStringLiteral("P_Debug"));
        // This pointer is used again after switchTo has added a second state and for the
        // comparisons further down, so the record must stay at its address while the list grows.
        RegistersWindowState *state = states.current();
        state->open = {"CPU", "CPU/R0"};
        state->binary = {"CPU/R1"};
        state->decimal = {"CPU/R2"};
        state->character = {"CPU/R3"};
        state->shown = {"CPU/R0", "CPU/R1", "CPU/R2", "CPU/R3", "GPIO/DIR"};
        // The callback would normally copy the tree into the state being left. Here it does
        // nothing, so the lists set by hand above stay as they are.
        states.switchTo(QStringLiteral("Q_Release"), false, [](RegistersWindowState &) {});
        // The states come in the order they were made, and each list is joined with ";". The
        // character list is written as asciiNodes and the shown list as visibleNodes. Empty lists
        // are still written, hence "(8)" for both.
        const QStringList golden{
            "RegisterWindow name=\"P_Debug\" openNodes=\"CPU;CPU/R0\" binaryNodes=\"CPU/R1\" octalNodes=\"\" "
            "decimalNodes=\"CPU/R2\" unsignedNodes=\"\" asciiNodes=\"CPU/R3\" "
            "visibleNodes=\"CPU/R0;CPU/R1;CPU/R2;CPU/R3;GPIO/DIR\" (8)",
            "RegisterWindow name=\"Q_Release\" openNodes=\"\" binaryNodes=\"\" octalNodes=\"\" decimalNodes=\"\" "
            "unsignedNodes=\"\" asciiNodes=\"\" visibleNodes=\"\" (8)"};
        QCOMPARE(sessionLines(states), golden);

        // The second element has only its name here. Reading must treat the seven absent lists as
        // empty, and writing must put them back, or the final comparison with the golden lines
        // fails.
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral(
            "<Registers1Window>"
            "<RegisterWindow name=\"P_Debug\" openNodes=\"CPU;CPU/R0\" binaryNodes=\"CPU/R1\" octalNodes=\"\" "
            "decimalNodes=\"CPU/R2\" unsignedNodes=\"\" asciiNodes=\"CPU/R3\" "
            "visibleNodes=\"CPU/R0;CPU/R1;CPU/R2;CPU/R3;GPIO/DIR\"/>"
            "<RegisterWindow name=\"Q_Release\"/>"
            "</Registers1Window>")));
        RegistersStateList restored;
        // The list is emptied first, and defaults are due at that point, so the later check that
        // they are not due shows the effect of restore().
        restored.clear();
        QVERIFY(restored.applyDefaults());
        restored.restore(RegistersSessionCodec::read(document.documentElement()));
        QCOMPARE(restored.states().size(), std::size_t(2));
        // The first restored state becomes the current one.
        QCOMPARE(restored.current()->name, QStringLiteral("P_Debug"));
        QVERIFY(!restored.applyDefaults());
        QCOMPARE(restored.current()->shown, state->shown);
        QCOMPARE(restored.current()->open, state->open);
        QCOMPARE(restored.current()->character, state->character);
        QCOMPARE(sessionLines(restored), golden);
    }

    // Missing attributes give empty texts; an element without children
    // gives no states; empty list parts are skipped.
    void sessionEdges()
    {
        // The child's tag is "Other", yet it still becomes a state: the reader goes by the
        // children and not by their tag name.
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<w><Other visibleNodes=\"A/B;;C/D;\"/></w>")));
        auto states = RegistersSessionCodec::read(document.documentElement());
        QCOMPARE(states.size(), std::size_t(1));
        QCOMPARE(states[0]->name, QString());
        QCOMPARE(states[0]->shown, (QStringList{"A/B", "C/D"}));
        QVERIFY(states[0]->open.isEmpty());
        // setContent replaces the earlier document, so the root now has no children.
        QVERIFY(document.setContent(QStringLiteral("<w/>")));
        RegistersStateList none;
        none.clear();
        none.restore(RegistersSessionCodec::read(document.documentElement()));
        QVERIFY(none.states().empty());
        // Restoring nothing must not count as a restored session: defaults stay due and there is
        // no current state.
        QVERIFY(none.applyDefaults());
        QCOMPARE(none.current(), nullptr);
    }

    // Two projects in turn keep their own records: each switch records the
    // tree into the state that was shown, and a project shown before gets
    // its state back without defaults.
    void twoProjectsInTurn()
    {
        RegistersStateList states;
        QStringList tree;
        // The tree is captured by reference, so each switch records what it holds at that moment
        // and not what it held when the lambda was made.
        const auto record = [&tree](RegistersWindowState &state) { state.shown = tree; };
        states.start(QStringLiteral("A_Debug"));
        QVERIFY(states.applyDefaults());
        // The name is already the current one, but the second argument says that the tree does not
        // show it yet, so there is work to do and the result is true.
        QVERIFY(states.switchTo(QStringLiteral("A_Debug"), false, record));
        // Stands for the window having applied its defaults. The flag must be cleared here so that
        // the true value seen after the switch to B_Debug comes from that switch.
        states.setApplyDefaults(false);
        tree = {"CPU/R0"};
        // The same project while the tree shows it: nothing to do.
        QVERIFY(!states.switchTo(QStringLiteral("A_Debug"), true, record));
        // The outgoing state is recorded before the current one changes: {"CPU/R0"} goes into
        // A_Debug, and the new B_Debug begins with defaults due.
        QVERIFY(states.switchTo(QStringLiteral("B_Debug"), true, record));
        QCOMPARE(states.current()->name, QStringLiteral("B_Debug"));
        QVERIFY(states.applyDefaults());
        QCOMPARE(stateNamed(states, "A_Debug")->shown, QStringList{"CPU/R0"});
        states.setApplyDefaults(false);
        tree = {"GPIO/DIR"};
        // A_Debug is already in the list, so its record is reused. The tree's {"GPIO/DIR"} must
        // land in B_Debug, the state being left, and not overwrite the one coming back.
        QVERIFY(states.switchTo(QStringLiteral("A_Debug"), true, record));
        QVERIFY(!states.applyDefaults());
        QCOMPARE(states.current()->shown, QStringList{"CPU/R0"});
        QCOMPARE(stateNamed(states, "B_Debug")->shown, QStringList{"GPIO/DIR"});
        // Returning to A_Debug did not add a second record with that name.
        QCOMPARE(states.states().size(), std::size_t(2));
    }

    // A restored state is used only for its own name: a session of another
    // project makes a new state with defaults and keeps the restored one.
    void restoredStateOfAnotherName()
    {
        auto restoredState = std::make_unique<RegistersWindowState>();
        restoredState->name = QStringLiteral("Old_Debug");
        restoredState->shown = {"CPU/R0"};
        // The states are owned by unique pointers, so the vector is filled by a move and handed to
        // restore() by another; it must not be used afterwards.
        std::vector<std::unique_ptr<RegistersWindowState>> read;
        read.push_back(std::move(restoredState));
        RegistersStateList states;
        states.clear();
        states.restore(std::move(read));
        // The current state already has a name, so start() leaves it alone. Only the switch below
        // makes the state for the new project.
        states.start(QStringLiteral("New_Debug"));
        QCOMPARE(states.current()->name, QStringLiteral("Old_Debug"));
        QVERIFY(states.switchTo(QStringLiteral("New_Debug"), false, [](RegistersWindowState &) {}));
        QCOMPARE(states.current()->name, QStringLiteral("New_Debug"));
        QVERIFY(states.applyDefaults());
        QCOMPARE(states.states().size(), std::size_t(2));
        QCOMPARE(stateNamed(states, "Old_Debug")->shown, QStringList{"CPU/R0"});
    }

    // A start with a nameless current state names it.
    void startNamesANamelessState()
    {
        // A restored element without a name attribute gives such a state, as sessionEdges() shows.
        std::vector<std::unique_ptr<RegistersWindowState>> read;
        read.push_back(std::make_unique<RegistersWindowState>());
        RegistersStateList states;
        states.restore(std::move(read));
        states.start(QStringLiteral("P_Debug"));
        QCOMPARE(states.current()->name, QStringLiteral("P_Debug"));
        // The name went to the existing record; a second state beside a nameless one would make
        // this 2.
        QCOMPARE(states.states().size(), std::size_t(1));
    }
};

// These rules need no widgets, so the test runs on a plain core application and without a display.
QTEST_GUILESS_MAIN(TestRegisterModel)
#include "tst_registermodel.moc"
