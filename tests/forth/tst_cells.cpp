// Typed cells: the operations on every pair of kinds, the checked accessors
// and fetch/store through data addresses.

#include "forthtestutil.h"

#include <QTest>

#include <bit>
#include <limits>
#include <memory>
#include <utility>

using namespace forthtest;

// Each test reads its rows as short texts, turns them into cells with cellOf() and compares the
// outcome as text again. Where an operation may throw, one expected column holds either the result
// or the text of the throw. The regions and the word are members, so they outlive the cells that
// point to them, and they also keep their state from one row to the next.
class CellsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void binaryOperation_data();
    void binaryOperation();
    void accessor_data();
    void accessor();
    void fetchStore_data();
    void fetchStore();
    void fields_data();
    void fields();
    void copiesShareText();

private:
    // Not static, because address and code cells refer to this object's own regions and word.
    ForthCell cellOf(const QString &code);

    PIMemory regionA{QStringLiteral("RA")};
    PIMemory regionB{QStringLiteral("RB")};
    // It gets no elements and is never run; the tests need only its execution token and its name.
    PColonChild word{QStringLiteral("W")};
};

// "I5", "F1.5", "Sx", "A3" (region RA, offset 3), "B3" (region RB), "C"
// (execution token of W), "E".
ForthCell CellsTest::cellOf(const QString &code)
{
    // The code must not be empty, since its first letter is read unconditionally. Input and output
    // notations differ: "A3" here is printed by cellText as "ARA+3".
    const QString rest = code.mid(1);
    switch (code.at(0).unicode()) {
    case u'I':
        return ForthCell(rest.toLongLong());
    case u'F':
        return ForthCell(rest.toDouble());
    case u'S':
        return ForthCell(rest);
    case u'A':
        return ForthCell(rest.toLongLong(), &regionA);
    case u'B':
        return ForthCell(rest.toLongLong(), &regionB);
    case u'C':
        return word.cfa();
    // Covers "E", but an unknown letter also becomes an empty cell, so a mistyped row does not
    // fail at this point.
    default:
        return ForthCell();
    }
}

// The expected column holds a cell text, "true" or "false", or the code and message of a throw.
void CellsTest::binaryOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");

    const QString invalid = QStringLiteral("-24 invalid operand combination");
    const QString unrelocated = QStringLiteral("-24 unrelocated literal required");
    const QString min = QString::number(std::numeric_limits<qint64>::min());
    const QString max = QString::number(std::numeric_limits<qint64>::max());

    QTest::newRow("5 3 -") << "-" << "I5" << "I3" << "I2";
    QTest::newRow("address - 1") << "-" << "A3" << "I1" << "ARA+2";
    QTest::newRow("1 - address") << "-" << "I1" << "A3" << invalid;
    // The distance between two addresses of one region is an integer and no longer carries the
    // region: 5 - 2 = 3.
    QTest::newRow("address - address") << "-" << "A5" << "A2" << "I3";
    QTest::newRow("address - other region") << "-" << "A5" << "B2" << invalid;
    QTest::newRow("float - integer") << "-" << "F1" << "I1" << invalid;
    QTest::newRow("integer + integer") << "+" << "I5" << "I3" << "I8";
    QTest::newRow("address + integer") << "+" << "A3" << "I2" << "ARA+5";
    QTest::newRow("integer + address") << "+" << "I2" << "B3" << "ARB+5";
    QTest::newRow("address + address") << "+" << "A1" << "A2" << invalid;
    QTest::newRow("float + integer") << "+" << "F1" << "I1" << invalid;
    QTest::newRow("string + integer") << "+" << "Sx" << "I1" << invalid;
    QTest::newRow("code + integer") << "+" << "C" << "I1" << invalid;
    QTest::newRow("empty + integer") << "+" << "E" << "I1" << invalid;
    QTest::newRow("max + 1 wraps") << "+" << ("I" + max) << "I1" << ("I" + min);
    QTest::newRow("min - 1 wraps") << "-" << ("I" + min) << "I1" << ("I" + max);
    // Masking works on the offset and keeps the region, whichever side the address is on: 7 AND -2
    // clears the lowest bit and gives 6.
    QTest::newRow("address AND mask") << "&" << "A7" << "I-2" << "ARA+6";
    QTest::newRow("mask AND address") << "&" << "I-2" << "B7" << "ARB+6";
    QTest::newRow("1 OR 2") << "|" << "I1" << "I2" << "I3";
    QTest::newRow("address OR 1") << "|" << "A4" << "I1" << "ARA+5";
    QTest::newRow("6 XOR 3") << "^" << "I6" << "I3" << "I5";
    QTest::newRow("float XOR float") << "^" << "F1" << "F1" << invalid;
    QTest::newRow("6 * 7") << "*" << "I6" << "I7" << "I42";
    // Multiplication and division want integers on both sides, so they refuse with another message
    // than + and -.
    QTest::newRow("float * integer") << "*" << "F1" << "I1" << unrelocated;
    QTest::newRow("integer * address") << "*" << "I1" << "A1" << unrelocated;
    // (2^63 - 1) * 2 is 2^64 - 2, which reads as -2 in 64 signed bits.
    QTest::newRow("max * 2 wraps") << "*" << ("I" + max) << "I2" << "I-2";
    QTest::newRow("-7 2 /") << "/" << "I-7" << "I2" << "I-3";
    QTest::newRow("-7 2 MOD") << "%" << "I-7" << "I2" << "I-1";
    QTest::newRow("7 -2 MOD") << "%" << "I7" << "I-2" << "I1";
    QTest::newRow("1 0 /") << "/" << "I1" << "I0" << "-10";
    QTest::newRow("1 0 MOD") << "%" << "I1" << "I0" << "-10";
    QTest::newRow("string / 0 checks the first operand first") << "/" << "Sx" << "I0" << unrelocated;
    QTest::newRow("min / -1 wraps") << "/" << ("I" + min) << "I-1" << ("I" + min);
    QTest::newRow("min MOD -1 is 0") << "%" << ("I" + min) << "I-1" << "I0";
    // An ordinary dividend with divisor -1, to check that the special case for the smallest
    // integer still negates all others.
    QTest::newRow("9 / -1") << "/" << "I9" << "I-1" << "I-9";
    QTest::newRow("integers equal") << "=" << "I1" << "I1" << "true";
    QTest::newRow("integers unequal") << "=" << "I1" << "I2" << "false";
    // Equality answers false for cells of different kinds, where the ordering operators throw.
    QTest::newRow("integer = address") << "=" << "I1" << "A1" << "false";
    // Equal contents do not make floats, strings, code addresses or empty cells equal. In these
    // rows only integers, and addresses of one region with the same offset, compare as true. A
    // test that wants to compare cells of other kinds has to go through cellText.
    QTest::newRow("floats of one value") << "=" << "F1" << "F1" << "false";
    QTest::newRow("equal strings") << "=" << "Sa" << "Sa" << "false";
    QTest::newRow("one cell") << "=" << "A2" << "A2" << "true";
    QTest::newRow("other regions") << "=" << "A2" << "B2" << "false";
    QTest::newRow("code addresses") << "=" << "C" << "C" << "false";
    QTest::newRow("empty cells") << "=" << "E" << "E" << "false";
    QTest::newRow("integer <> address") << "<>" << "I1" << "A1" << "true";
    QTest::newRow("integers <>") << "<>" << "I3" << "I3" << "false";
    QTest::newRow("integer <") << "<" << "I-1" << "I2" << "true";
    QTest::newRow("addresses <") << "<" << "A1" << "A2" << "true";
    QTest::newRow("addresses >") << ">" << "A1" << "A2" << "false";
    // Two regions have no order between them, so this throws even though = on the same kind of
    // pair simply answers false.
    QTest::newRow("other regions <") << "<" << "A1" << "B2" << invalid;
    QTest::newRow("other regions >") << ">" << "A1" << "B2" << invalid;
    QTest::newRow("floats <") << "<" << "F1" << "F2" << invalid;
    QTest::newRow("integer < address") << "<" << "I1" << "A2" << invalid;
    QTest::newRow("<= equal") << "<=" << "I2" << "I2" << "true";
    QTest::newRow(">= smaller") << ">=" << "I1" << "I2" << "false";
    QTest::newRow("<= other regions") << "<=" << "A1" << "B1" << invalid;
    QTest::newRow(">= strings") << ">=" << "Sa" << "Sb" << invalid;
}

void CellsTest::binaryOperation()
{
    QFETCH(QString, operation);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);

    const ForthCell a = cellOf(first);
    const ForthCell b = cellOf(second);
    QString result;
    // A throw leaves result empty; only a ForthException is turned into text, anything else
    // escapes.
    const QString thrown = thrownCode([&] {
        const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        if (operation == "+")
            result = cellText(a + b);
        else if (operation == "-")
            result = cellText(a - b);
        else if (operation == "&")
            result = cellText(a & b);
        else if (operation == "|")
            result = cellText(a | b);
        else if (operation == "^")
            result = cellText(a ^ b);
        else if (operation == "*")
            result = cellText(a * b);
        else if (operation == "/")
            result = cellText(a / b);
        else if (operation == "%")
            result = cellText(a % b);
        else if (operation == "=")
            result = flag(a == b);
        else if (operation == "<>")
            result = flag(a != b);
        else if (operation == "<")
            result = flag(a < b);
        else if (operation == ">")
            result = flag(a > b);
        else if (operation == "<=")
            result = flag(a <= b);
        else if (operation == ">=")
            result = flag(a >= b);
        else
            QFAIL("unknown operation");
    });
    QCOMPARE(thrown == QLatin1String("no throw") ? result : thrown, expected);
}

// Addresses are written with A and never with B in this table, because accessor() takes the letter
// A as the sign of a data address.
void CellsTest::accessor_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dataRegion of an address") << "A1" << "dataRegion" << "RA";
    // The two address accessors refuse with -9, the value accessors with -24.
    QTest::newRow("dataRegion of an integer") << "I1" << "dataRegion" << "-9 not a data address";
    QTest::newRow("codeWord of a token") << "C" << "codeWord" << "W";
    QTest::newRow("codeWord of an address") << "A1" << "codeWord" << "-9 not a code address";
    QTest::newRow("toInteger of an integer") << "I-4" << "toInteger" << "-4";
    // Accessors do not convert: 1.0 is refused as an integer although it is whole, and an integer
    // is refused as a float below.
    QTest::newRow("toInteger of a float") << "F1" << "toInteger" << "-24 unrelocated literal required";
    QTest::newRow("toInteger of an address") << "A1" << "toInteger" << "-24 unrelocated literal required";
    QTest::newRow("toFloat of a float") << "F2.5" << "toFloat" << "2.5";
    QTest::newRow("toFloat of an integer") << "I1" << "toFloat" << "-24 float required";
    QTest::newRow("toText of a string") << "Sabc" << "toText" << "abc";
    QTest::newRow("toText of an empty cell") << "E" << "toText" << "-24 string required";
}

void CellsTest::accessor()
{
    QFETCH(QString, cell);
    QFETCH(QString, accessor);
    QFETCH(QString, expected);

    const ForthCell value = cellOf(cell);
    QString result;
    // The returned pointers can be followed at once, since a cell of the wrong kind throws before
    // there is a pointer. Any accessor name not listed ends in toText().
    const QString thrown = thrownCode([&] {
        if (accessor == "dataRegion")
            result = value.dataRegion()->name;
        else if (accessor == "codeWord")
            result = value.codeWord()->name;
        else if (accessor == "toInteger")
            result = QString::number(value.toInteger());
        else if (accessor == "toFloat")
            result = QString::number(value.toFloat());
        else
            result = value.toText();
    });
    QCOMPARE(thrown == QLatin1String("no throw") ? result : thrown, expected);
    // The kind tests never throw.
    QCOMPARE(value.isDataAddress(), cell.startsWith('A'));
    // The first letter of the row's text decides which kind test must answer true.
    QCOMPARE(value.isCodeAddress(), cell.startsWith('C'));
    QCOMPARE(value.isInteger(), cell.startsWith('I'));
}

void CellsTest::fetchStore_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fetched");
    QTest::addColumn<QString>("stored");

    const QString fetchOutside = QStringLiteral("-9 cell fetch outside allotted region");
    const QString storeOutside = QStringLiteral("-9 cell store outside allotted region");
    // An allotted cell that has not been written reads as empty. The two rows inside the region
    // use different cells, because regionA is kept between rows; a second row on the same cell
    // would find E only if allot() empties it.
    QTest::newRow("first cell") << "A0" << "E" << "I7";
    QTest::newRow("last allotted cell") << "A3" << "E" << "I7";
    // Four cells are allotted, so offsets 0 to 3 are valid and 4 is the first one outside.
    QTest::newRow("offset equal to allotted") << "A4" << fetchOutside << storeOutside;
    QTest::newRow("negative offset") << "A-1" << fetchOutside << storeOutside;
    // A 32-bit index would take these for cells 0 and 1.
    QTest::newRow("offset 2^32") << "A4294967296" << fetchOutside << storeOutside;
    QTest::newRow("offset 2^32 + 1") << "A4294967297" << fetchOutside << storeOutside;
    QTest::newRow("offset -2^32") << "A-4294967296" << fetchOutside << storeOutside;
    // The kind is checked before the offset; 0 would otherwise be in range.
    QTest::newRow("through an integer") << "I0" << "-9 not a data address" << "-9 not a data address";
}

// Fetches, then stores and fetches again through the same address. The stored column is therefore
// the value read back, or the refusal of the store.
void CellsTest::fetchStore()
{
    QFETCH(QString, address);
    QFETCH(QString, fetched);
    QFETCH(QString, stored);

    // The region outlives the row, so the allotment starts again from 0 to keep A4 outside in
    // every row.
    regionA.allotted = 0;
    regionA.allot(4);
    const ForthCell where = cellOf(address);
    QString result;
    QString thrown = thrownCode([&] { result = cellText(ForthCell::fetch(where)); });
    QCOMPARE(thrown == QLatin1String("no throw") ? result : thrown, fetched);

    // A store that throws skips the fetch after it. Text left in result from the first fetch does
    // no harm, as result is read only when nothing was thrown.
    thrown = thrownCode([&] {
        ForthCell::store(where, ForthCell(qint64(7)));
        result = cellText(ForthCell::fetch(where));
    });
    QCOMPARE(thrown == QLatin1String("no throw") ? result : thrown, stored);
    // A store replaces the whole cell, kind included.
    if (stored == QLatin1String("I7")) {
        // The cell held the integer 7 and now holds a string, so a store that wrote only the value
        // would show here.
        ForthCell::store(where, ForthCell(QStringLiteral("s")));
        QCOMPARE(cellText(ForthCell::fetch(where)), QStringLiteral("Ss"));
    }
    // Nothing outside the allotted cells changed.
    for (qint64 offset = 4; offset < 4 * RegionCells::pageCells; ++offset)
        QCOMPARE(regionA.cells.at(offset).kind(), CellKind::Empty);
}


void CellsTest::fields_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected"); // kind value float-bits region word text

    // The first number is the numeric value of the kind, so renumbering CellKind breaks these
    // rows.
    QTest::newRow("empty") << "E" << "0 0 0 - - null";
    QTest::newRow("address") << "A3" << "1 3 0 RA - null";
    QTest::newRow("negative address") << "B-2" << "1 -2 0 RB - null";
    QTest::newRow("code address") << "C" << "2 0 0 - W null";
    QTest::newRow("integer") << "I-1" << "3 -1 0 - - null";
    QTest::newRow("largest integer") << "I9223372036854775807" << "3 9223372036854775807 0 - - null";
    // The float is given as its bits in hexadecimal: 2.5 is 1.25 * 2^1, with exponent field 400
    // and fraction 4000000000000.
    QTest::newRow("float") << "F2.5" << "4 0 4004000000000000 - - null";
    // -0 compares equal to 0, and only the sign bit shows that it was kept.
    QTest::newRow("float -0") << "F-0" << "4 0 8000000000000000 - - null";
    QTest::newRow("string") << "Sab" << "6 0 0 - - ab";
}

// Each kind answers its own fields and 0, null or empty for the others.
void CellsTest::fields()
{
    QFETCH(QString, cell);
    QFETCH(QString, expected);

    const ForthCell made = cellOf(cell);
    // Asks for every field whatever the kind, so these getters must answer without a throw. A null
    // text is written as "null" to tell it from an empty one.
    const auto fieldsOf = [](const ForthCell &value) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(int(value.kind()))
            .arg(value.value())
            .arg(std::bit_cast<quint64>(value.floatValue()), 0, 16)
            .arg(value.region() ? value.region()->name : QStringLiteral("-"))
            .arg(value.word() ? value.word()->name : QStringLiteral("-"))
            .arg(value.text().isNull() ? QStringLiteral("null") : value.text());
    };
    QCOMPARE(fieldsOf(made), expected);
    QCOMPARE(made.isInteger(), made.kind() == CellKind::Integer);
    QCOMPARE(made.isDataAddress(), made.kind() == CellKind::DataAddress);
    QCOMPARE(made.isCodeAddress(), made.kind() == CellKind::CodeAddress);
    // A copy, an assigned cell of another kind and a moved cell answer alike.
    ForthCell assigned(QStringLiteral("old"));
    // The target holds a string first, so rows of other kinds also check that assignment drops the
    // old text.
    assigned = made;
    // The move takes from a copy, which leaves made intact for the comparisons below.
    ForthCell copy(made);
    ForthCell moved(std::move(copy));
    QCOMPARE(fieldsOf(assigned), expected);
    QCOMPARE(fieldsOf(moved), expected);
    // setInteger() must clear what the old kind left, such as a region, a word or a text; a
    // leftover would show in the fields.
    assigned.setInteger(5);
    QCOMPARE(fieldsOf(assigned), QStringLiteral("3 5 0 - - null"));
    QCOMPARE(fieldsOf(made), expected);
}

// Copies of a string cell share the text, and each lets go of it alone.
void CellsTest::copiesShareText()
{
    // Held by pointer so that this cell can be destroyed while its copies live on.
    auto first = std::make_unique<ForthCell>(QStringLiteral("shared"));
    ForthCell second = *first;
    ForthCell third;
    third = second;
    // Equal pointers mean one shared buffer; comparing the strings would also pass for separate
    // copies.
    QVERIFY(first->text().constData() == third.text().constData());
    first.reset();
    // One holder has been destroyed and this one is overwritten, which leaves third as the last.
    // Its text must still be whole, so neither of them may have released more than its own share.
    second = ForthCell(qint64(1));
    QCOMPARE(third.text(), QStringLiteral("shared"));
    const ForthCell &same = third;
    // Self-assignment with a single holder left: releasing the old text before taking the new one
    // would destroy it.
    third = same;
    QCOMPARE(third.text(), QStringLiteral("shared"));
    ForthCell taken = std::move(third);
    QCOMPARE(taken.text(), QStringLiteral("shared"));
    // A cell that was moved from becomes Empty, kind 0, and no longer holds the text.
    QCOMPARE(int(third.kind()), 0);
}

QTEST_APPLESS_MAIN(CellsTest)
#include "tst_cells.moc"
