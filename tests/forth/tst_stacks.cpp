// The data and return stacks, the control-flow stack and data regions.

#include "forthtestutil.h"

#include <QTest>

#include <bit>
#include <limits>

using namespace forthtest;

namespace {

// Two empty entry types that differ only in their dynamic type, which is all findInner has to tell
// them apart.
class Marker : public CSEntry
{
};

class OtherMarker : public CSEntry
{
};

// A cell of each sort a region must give back as it was stored, with the
// numbers whose bits are easiest to lose: a float of -0.0, an integer of all
// ones, a negative offset and an empty text.
ForthCell sampleCell(const QString &name, PMemory *region, pcode *word)
{
    if (name == QLatin1String("integer"))
        return ForthCell(qint64(-42));
    if (name == QLatin1String("string"))
        return ForthCell(QStringLiteral("ab"));
    if (name == QLatin1String("float"))
        return ForthCell(2.5);
    if (name == QLatin1String("address"))
        return ForthCell(qint64(3), region);
    if (name == QLatin1String("code address"))
        return ForthCell::codeAddress(word);
    // This compares equal to 0.0 and differs only in the sign bit, so a plain comparison of floats
    // would miss its loss.
    if (name == QLatin1String("float -0.0"))
        return ForthCell(-0.0);
    if (name == QLatin1String("integer -1"))
        return ForthCell(qint64(-1));
    if (name == QLatin1String("address -1"))
        return ForthCell(qint64(-1), region);
    // Empty but not null. cellFields prints "" for it and null for a cell without text, so a
    // region that mixes up the two is caught.
    if (name == QLatin1String("empty string"))
        return ForthCell(QString(QLatin1String("")));
    // A name not listed above yields the empty cell, so the names in the data rows must match
    // these exactly.
    return ForthCell();
}

// Every field, the float's bits included.
QString cellFields(const ForthCell &cell)
{
    // The float goes in as the hexadecimal form of its bits: -0.0 gives 8000000000000000 where 0.0
    // gives 0. Region and word are shown by name, with a dash when the cell has none.
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(int(cell.kind()))
        .arg(cell.value())
        .arg(std::bit_cast<quint64>(cell.floatValue()), 0, 16)
        .arg(cell.region() ? cell.region()->name : QStringLiteral("-"))
        .arg(cell.word() ? cell.word()->name : QStringLiteral("-"))
        .arg(cell.text().isNull() ? QStringLiteral("null") : QLatin1Char('"') + cell.text() + QLatin1Char('"'));
}

} // namespace

// These tests call the stacks, regions and interpreter directly instead of running lines of Forth.
// Failures are compared in two forms: thrownCode gives the number with its detail, thrownText the
// message shown to the user. Both give "no throw" when nothing was thrown.
class StacksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullAndEmptyStack();
    void pick_data();
    void pick();
    void setDepthKeepsCells();
    void controlStackLimits();
    void controlStackPickAndFind();
    void ofEntryCompilesItsBranch();
    void allotHereFetchStore();
    void regionKeepsCellsWhole_data();
    void regionKeepsCellsWhole();
    void refusedAllot_data();
    void refusedAllot();
    void anonymousRegionsCountAcrossInterpreters();
    void compilingChecks();
};

void StacksTest::fullAndEmptyStack()
{
    ForthInterpreter interpreter;
    for (ForthStack *stack : {&interpreter.dataStack, &interpreter.returnStack}) {
        QCOMPARE(thrownCode([&] { stack->pop(); }), QStringLiteral("-3"));
        QCOMPARE(stack->depth(), 0);
        // The values 0 to 511 fill the stack, so the top is 511. The refused push below must leave
        // both the depth and that top cell alone.
        for (int i = 0; i < 512; ++i)
            stack->push(ForthCell(qint64(i)));
        QCOMPARE(stack->depth(), 512);
        QCOMPARE(thrownCode([&] { stack->push(ForthCell(qint64(-1))); }), QStringLiteral("-4"));
        QCOMPARE(stack->depth(), 512);
        QCOMPARE(cellText(stack->pop()), QStringLiteral("I511"));
    }
    // The texts the user sees.
    QCOMPARE(thrownText([&] { ForthStack().pop(); }), QStringLiteral("stack underflow"));
    // The loop left 511 cells on the data stack, so the first push fills the last place and only
    // the second one overflows.
    QCOMPARE(thrownText([&] { interpreter.dataStack.push(ForthCell(1)); interpreter.dataStack.push(ForthCell(1)); }),
             QStringLiteral("stack overflow"));
}

void StacksTest::pick_data()
{
    QTest::addColumn<qint64>("u");
    QTest::addColumn<QString>("expected");

    QTest::newRow("top") << qint64(0) << "I30";
    QTest::newRow("depth - 1 is the bottom") << qint64(2) << "I10";
    QTest::newRow("depth") << qint64(3) << "-24";
    QTest::newRow("negative") << qint64(-1) << "-24";
    // Cut to 32 bits this index would be 0 and would find the top cell. The stack must check all
    // 64 bits before it narrows anything.
    QTest::newRow("2^32") << (qint64(1) << 32) << "-24";
}

void StacksTest::pick()
{
    QFETCH(qint64, u);
    QFETCH(QString, expected);

    ForthStack stack;
    for (qint64 value : {10, 20, 30})
        stack.push(ForthCell(value));
    QString result;
    // The result is set only when pick returns, so the next line compares the cell if nothing was
    // thrown and the code otherwise.
    const QString thrown = thrownCode([&] { result = cellText(stack.pick(u)); });
    QCOMPARE(thrown == QLatin1String("no throw") ? result : thrown, expected);
    QCOMPARE(stack.depth(), 3);
}

void StacksTest::setDepthKeepsCells()
{
    ForthStack stack;
    stack.push(ForthCell(qint64(1)));
    stack.push(ForthCell(qint64(2)));
    // Lowering the depth only hides the cells. Raising it again brings back the same 1 and 2, so
    // code that saves and restores a depth gets its cells back as long as nothing was pushed in
    // between.
    stack.setDepth(0);
    QCOMPARE(stack.depth(), 0);
    stack.setDepth(2);
    QCOMPARE(stackText(stack), QStringLiteral("I1 I2"));
    // A depth beyond the capacity is cut to 512 rather than refused.
    stack.setDepth(100000);
    QCOMPARE(stack.depth(), 512);
}

void StacksTest::controlStackLimits()
{
    ControlStack stack;
    QCOMPARE(thrownCode([&] { stack.pop(); }), QStringLiteral("-22 control stack underflow"));
    // One entry more than the stack holds. The stack keeps pointers, so the entries must outlive
    // their time on it, and pop gives back the very same object.
    Marker entries[101];
    for (int i = 0; i < 100; ++i)
        stack.push(&entries[i]);
    QCOMPARE(stack.depth(), 100);
    QCOMPARE(thrownCode([&] { stack.push(&entries[100]); }), QStringLiteral("-22 control stack overflow"));
    QCOMPARE(thrownText([&] { stack.push(&entries[100]); }),
             QStringLiteral("control structure mismatch: control stack overflow"));
    QCOMPARE(stack.depth(), 100);
    QCOMPARE(stack.pop(), &entries[99]);
}

void StacksTest::controlStackPickAndFind()
{
    ControlStack stack;
    QCOMPARE(stack.findInner(typeid(Marker), 1), -1);
    Marker a, c;
    OtherMarker b;
    stack.push(&a);
    stack.push(&b);
    stack.push(&c);
    QCOMPARE(stack.pick(0), &c);
    QCOMPARE(stack.pick(2), &a);
    QCOMPARE(thrownCode([&] { stack.pick(3); }), QStringLiteral("-22 CS-PICK outside stack"));
    // From the top the entries are c, b, a at indexes 0, 1, 2. findInner looks for the n-th entry
    // of a type from the top and returns its index as pick counts it: the second Marker is a, at
    // 2. It returns -1 when there are too few.
    QCOMPARE(stack.findInner(typeid(Marker), 1), 0);
    QCOMPARE(stack.findInner(typeid(Marker), 2), 2);
    QCOMPARE(stack.findInner(typeid(Marker), 3), -1);
    QCOMPARE(stack.findInner(typeid(OtherMarker), 1), 1);
    // The type must match exactly; entries of classes derived from CSEntry don't count as CSEntry.
    QCOMPARE(stack.findInner(typeid(CSEntry), 1), -1);
}

void StacksTest::ofEntryCompilesItsBranch()
{
    ForthInterpreter interpreter;
    // Making the entry compiles a branch at once, so it fails when no definition is open.
    QCOMPARE(thrownCode([&] { interpreter.make<CSOfSys>(interpreter); }), QStringLiteral("-256"));
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    interpreter.definition = definition;
    auto *entry = interpreter.make<CSOfSys>(interpreter);
    auto *branch = dynamic_cast<POfBranch *>(definition->first);
    QVERIFY(branch);
    QCOMPARE(branch->target, entry->label);
    // The branch is the only element so far. Its target label belongs to the entry but isn't in
    // the definition yet.
    QCOMPARE(definition->last, definition->first);
}

void StacksTest::allotHereFetchStore()
{
    ForthInterpreter interpreter;
    PMemory *region = interpreter.ensureDataSpace();
    QCOMPARE(interpreter.ensureDataSpace(), region);
    // Asking for the data space makes the region but no page of cells; pages come with the first
    // store.
    QCOMPARE(region->cells.pages(), 0);
    const ForthCell first = region->here();
    QCOMPARE(first.value(), 0);
    // allot returns the address from before it grew the region, which is the start of the new
    // cells.
    QCOMPARE(region->allot(10).value(), 0);
    const ForthCell here = region->here();
    // Subtracting two addresses of one region gives a plain integer, the distance in cells.
    QCOMPARE(cellText(here - first), QStringLiteral("I10"));
    // A cell that was allotted but never stored reads as the empty cell. The address `here` is
    // offset 10, one past the last cell, and can't be fetched.
    QCOMPARE(cellText(ForthCell::fetch(first)), QStringLiteral("E"));
    QCOMPARE(thrownText([&] { ForthCell::fetch(here); }),
             QStringLiteral("invalid address: cell fetch outside allotted region"));

    ForthCell::store(first + ForthCell(qint64(9)), ForthCell(qint64(5)));
    // Of the 10 cells 5 remain, at offsets 0 to 4. Offset 9 is now out of bounds although its cell
    // still exists, and 5 is the first offset a store must refuse.
    region->allot(-5);
    QCOMPARE(region->allotted, 5);
    QCOMPARE(thrownCode([&] { ForthCell::fetch(first + ForthCell(qint64(9))); }),
             QStringLiteral("-9 cell fetch outside allotted region"));
    QCOMPARE(thrownCode([&] { ForthCell::store(first + ForthCell(qint64(5)), ForthCell(1)); }),
             QStringLiteral("-9 cell store outside allotted region"));
    // Allotting makes no cells: only the page of the stored cell exists.
    region->allot(300);
    QCOMPARE(region->allotted, 305);
    QCOMPARE(region->cells.pages(), 1);
    // Shrinking didn't clear the cell, so growing past it again shows the old 5.
    QCOMPARE(cellText(ForthCell::fetch(first + ForthCell(qint64(9)))), QStringLiteral("I5"));
    // Negative counts may make `allotted` negative; nothing can be fetched then.
    region->allot(-400);
    QCOMPARE(region->allotted, -95);
    QCOMPARE(thrownCode([&] { ForthCell::fetch(first); }), QStringLiteral("-9 cell fetch outside allotted region"));
}

void StacksTest::regionKeepsCellsWhole_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QStringList names = {QStringLiteral("integer"), QStringLiteral("string"), QStringLiteral("float"),
                               QStringLiteral("address"), QStringLiteral("code address"),
                               QStringLiteral("float -0.0"), QStringLiteral("integer -1"),
                               QStringLiteral("address -1"), QStringLiteral("empty string")};
    for (const QString &name : names)
        QTest::addRow("%s alone", qPrintable(name)) << name << QString();
    // The columns hold the cells in the order they are stored, so the name reads the other way
    // round: here the string goes in first and the integer replaces it.
    QTest::newRow("integer over a string") << "string" << "integer";
    QTest::newRow("string over an integer") << "integer" << "string";
    QTest::newRow("string over a string") << "empty string" << "string";
    QTest::newRow("float over a string") << "string" << "float -0.0";
    QTest::newRow("address over an integer") << "integer" << "address";
}

// A region gives back each cell stored in it field for field, also where a
// cell of another sort was stored before, and its neighbours stay empty.
void StacksTest::regionKeepsCellsWhole()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    // The region and the word are named because cellFields identifies them by name in address
    // cells and code addresses.
    PIMemory region(QStringLiteral("R"));
    PColonChild word(QStringLiteral("W"));
    region.allot(200);
    const ForthCell last = sampleCell(second.isEmpty() ? first : second, &region, &word);
    // The offsets must rise. While 63 is checked its neighbour 64 has to be still empty, which
    // would fail if 64 had been stored first. The highest neighbour looked at is 131, inside the
    // 200 allotted cells.
    for (const qint64 offset : {qint64(0), qint64(63), qint64(64), qint64(130)}) {
        region.store(offset, sampleCell(first, &region, &word));
        if (!second.isEmpty())
            region.store(offset, last);
        QCOMPARE(cellFields(region.fetch(offset)), cellFields(last));
        QCOMPARE(cellFields(region.fetch(offset + 1)), cellFields(ForthCell()));
    }
}

void StacksTest::refusedAllot_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("accepted");

    const qint64 cap = qint64(1) << 20;
    // 10 + (cap - 10) is exactly 1048576 and passes; the next row asks for one cell more and is
    // refused.
    QTest::newRow("up to the cap") << qint64(10) << cap - 10 << true;
    QTest::newRow("one past the cap") << qint64(10) << cap - 9 << false;
    QTest::newRow("2^32") << qint64(0) << (qint64(1) << 32) << false;
    // Added to the start of 5 this count would overflow 64 bits, so the limit can't be checked on
    // a wrapped sum.
    QTest::newRow("largest count") << qint64(5) << std::numeric_limits<qint64>::max() << false;
    // `allotted` is a 32-bit number that may go negative, so the lower limit is the smallest value
    // it can hold. Starting from -1, the same count would fall one below it.
    QTest::newRow("down to INT32_MIN") << qint64(0) << qint64(std::numeric_limits<qint32>::min()) << true;
    QTest::newRow("below INT32_MIN") << qint64(-1) << qint64(std::numeric_limits<qint32>::min()) << false;
    QTest::newRow("smallest count") << qint64(0) << std::numeric_limits<qint64>::min() << false;
}

void StacksTest::refusedAllot()
{
    QFETCH(qint64, start);
    QFETCH(qint64, count);
    QFETCH(bool, accepted);

    PIMemory region(QStringLiteral("R"));
    // Set directly so that a row can start at any size, also a negative one, without going through
    // the checks of allot.
    region.allotted = qint32(start);
    const qsizetype pages = region.cells.pages();
    const QString thrown = thrownText([&] { region.allot(count); });
    if (accepted) {
        QCOMPARE(thrown, QStringLiteral("no throw"));
        // The sum is formed only for accepted rows; with the largest count it would overflow.
        QCOMPARE(region.allotted, qint32(start + count));
        return;
    }
    // Refusals at the lower end carry the same text, with the requested count and not the size it
    // would lead to.
    QCOMPARE(thrown, QStringLiteral("invalid argument: cannot allot %1 cells: a region holds at most 1048576 cells")
                         .arg(count));
    QCOMPARE(region.allotted, qint32(start));
    QCOMPARE(region.cells.pages(), pages);
}

void StacksTest::anonymousRegionsCountAcrossInterpreters()
{
    ForthInterpreter first;
    ForthInterpreter second;
    // The counter is shared by all interpreters in the process, and earlier tests may have used
    // some numbers. The test takes whatever number comes first and expects the following ones
    // relative to it.
    const QString firstName = first.ensureDataSpace()->name;
    QVERIFY2(firstName.startsWith("(ANON#") && firstName.endsWith(')'), qPrintable(firstName));
    // The prefix is six characters long, so (ANON#7) is cut to 7) and then to 7.
    const int number = firstName.mid(6).chopped(1).toInt();
    QVERIFY(number >= 1);
    QCOMPARE(second.ensureDataSpace()->name, QStringLiteral("(ANON#%1)").arg(number + 1));
    // A new region after the data space was given up counts on.
    first.dataSpace = nullptr;
    QCOMPARE(first.ensureDataSpace()->name, QStringLiteral("(ANON#%1)").arg(number + 2));
    QVERIFY(dynamic_cast<PIMemory *>(first.dataSpace));
}

void StacksTest::compilingChecks()
{
    ForthInterpreter interpreter;
    auto *element = interpreter.make<PLabel>();
    QCOMPARE(thrownCode([&] { interpreter.compile(element); }), QStringLiteral("-256"));
    QCOMPARE(thrownCode([&] { interpreter.requireCompiling(); }), QStringLiteral("-14"));
    QCOMPARE(interpreter.finishDefinition(), nullptr);

    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    interpreter.definition = definition;
    // Set so that the check after finishDefinition can see it cleared.
    interpreter.locals = interpreter.makeWordList();
    // An exit is compiled before its label has a place. finishDefinition puts the label at the
    // very end of the definition, where the exit leads.
    interpreter.compileExit();
    QVERIFY(definition->exitLabel);
    QCOMPARE(interpreter.finishDefinition(), definition);
    QVERIFY(definition->sealed);
    QCOMPARE(definition->last, definition->exitLabel);
    QCOMPARE(interpreter.locals, nullptr);
    // A finished definition stays current but sealed. That is why compiling now fails with -270
    // and its name, not with -256 as when there was no definition at all.
    QCOMPARE(interpreter.definition, definition);
    QCOMPARE(thrownCode([&] { interpreter.compile(element); }), QStringLiteral("-270 F"));
    QCOMPARE(thrownCode([&] { interpreter.requireOpenDefinition(); }), QStringLiteral("-270 F"));

    interpreter.dataStack.push(ForthCell(qint64(1)));
    // popText removes the cell before it looks at its kind, so the second call finds an empty
    // stack.
    QCOMPARE(thrownCode([&] { interpreter.popText(); }), QStringLiteral("-24 string required"));
    QCOMPARE(thrownCode([&] { interpreter.popText(); }), QStringLiteral("-3"));
}

QTEST_APPLESS_MAIN(StacksTest)
#include "tst_stacks.moc"
