// Data-breakpoint conditions parsed by the debugger's expression parser and
// analysed into the terms a watch unit takes: comparisons with their codes,
// masks and values, negation, plain objects and addresses, registers, the
// refusals, and chains of && and || of any length.

#include "debugger/expressions/expression.h"
#include "debugger/expressions/markertype.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/simpleexpressionparser.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"

#include <QTest>

#include <map>
#include <memory>

namespace {

// An object of the test program at a location.
class ProgramObject : public DebugMarkerType
{
public:
    // The meaning of address follows location: a memory address for Memory, the register number
    // for Register. The parameters shadow the inherited members, hence this-> on each assignment.
    ProgramObject(qint32 location, quint64 address, quint32 offset, qint32 size)
    {
        this->location = location;
        this->address = address;
        this->offset = offset;
        this->size = size;
    }
    // The same number for every object, 0x12, or 18 in decimal. No expected term contains 18, so a
    // term that took the object's current value in place of the constant would stand out.
    DebugValue value() override { return DebugValue(quint64(0x12), size); }
    void setFromText(const QString &) override {}
    QString registerName() const override { return QStringLiteral("r5"); }
};

// Constant expressions plus the names of the test program: x and y in memory,
// "field" a member at offset 8 of an object in memory, r in register 5, and
// "k" a constant object.
class ConditionParser : public SimpleExpressionParser
{
public:
    ConditionParser()
    {
        // The objects differ in size, 4 bytes for x, 2 for y and 1 for field, so a term's size
        // alone shows whether it was taken from the right object.
        m_objects["x"] = std::make_unique<ProgramObject>(DebugMarkerType::Memory, 0x2000, 0, 4);
        m_objects["y"] = std::make_unique<ProgramObject>(DebugMarkerType::Memory, 0x2010, 0, 2);
        m_objects["field"] = std::make_unique<ProgramObject>(DebugMarkerType::Memory, 0x3000, 8, 1);
        m_objects["r"] = std::make_unique<ProgramObject>(DebugMarkerType::Register, 5, 0, 4);
        m_objects["k"] = std::make_unique<ProgramObject>(DebugMarkerType::Constant, 7, 0, 4);
    }

    // The marker stays owned by m_objects, so the pointer is valid only while the parser lives.
    // Callers therefore declare the parser before the expression, which is then destroyed first.
    MarkerType *lookupSymbol(const QString &name) override
    {
        const auto found = m_objects.find(name.toStdString());
        // The row for z expects this message to arrive inside a DebuggerBreakpointFailure, the
        // only exception type that analysed() catches.
        if (found == m_objects.end())
            throw ParserException(QLatin1String("no symbol ") + name);
        return found->second.get();
    }
    DebugValue markerValue(MarkerType *marker) override { return marker->value(); }

private:
    std::map<std::string, std::unique_ptr<ProgramObject>> m_objects;
};

// "code mem|reg address size value mask", the address in hexadecimal.
QString termText(const DataBreakpointCondition &term)
{
    // Each arg() call fills the lowest-numbered placeholder left, so the calls must stay in this
    // order. For "x == 5" the result is "2 mem 0x2000 4 5 -1": code 2, four bytes at 0x2000, value
    // 5, and a mask with all bits set because the condition has none.
    return QStringLiteral("%1 %2 0x%3 %4 %5 %6")
        .arg(term.code)
        .arg(term.isRegister ? QStringLiteral("reg") : QStringLiteral("mem"))
        .arg(term.address, 0, 16)
        .arg(term.size)
        .arg(term.value)
        .arg(term.mask);
}

// The terms of the condition, or "error: " and the failure's message.
QStringList analysed(const QString &condition)
{
    ConditionParser parser;
    QStringList texts;
    try {
        const std::unique_ptr<Expression> expression = parser.parse(condition);
        QList<DataBreakpointCondition> terms;
        SymbolicDebuggerInterface::analyseBreakpointConditions(expression.get(), terms);
        // Texts are added only after the analysis has returned, so a condition that fails part of
        // the way gives the error alone, without the terms found before it.
        for (const DataBreakpointCondition &term : std::as_const(terms))
            texts.append(termText(term));
    } catch (const DebuggerBreakpointFailure &failure) {
        texts.append(QLatin1String("error: ") + failure.message());
    }
    return texts;
}

} // namespace

// Qt Test calls each slot once per row of the slot with the same name plus "_data", so the two
// must be renamed together.
class TestBreakpointConditions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conditions_data();
    void conditions();
    void singleTerm_data();
    void singleTerm();
    void longChainsInOrder_data();
    void longChainsInOrder();
    void emptyCondition();
};

// The rows fix the code numbers: 0 for an object alone, 1 for a negated object, then 2 ==, 3 !=, 4
// >=, 5 <=, 6 > and 7 <.
void TestBreakpointConditions::conditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("expected");

    auto one = [](const char *text) { return QStringList{QLatin1String(text)}; };
    QTest::newRow("equal") << QStringLiteral("x == 5") << one("2 mem 0x2000 4 5 -1");
    // Value and mask are printed in decimal, so the mask 0xF0 appears as 240. It comes after the
    // value 0, although it is written first in the condition.
    QTest::newRow("masked not equal") << QStringLiteral("(x & 0xF0) != 0") << one("3 mem 0x2000 4 0 240");
    QTest::newRow("greater or equal") << QStringLiteral("x >= 1") << one("4 mem 0x2000 4 1 -1");
    QTest::newRow("less or equal") << QStringLiteral("y <= 2") << one("5 mem 0x2010 2 2 -1");
    QTest::newRow("greater") << QStringLiteral("x > 3") << one("6 mem 0x2000 4 3 -1");
    QTest::newRow("less") << QStringLiteral("x < 4") << one("7 mem 0x2000 4 4 -1");
    // The first -1 is the value compared with, the second the mask of a condition without &.
    QTest::newRow("negative value: its bit pattern") << QStringLiteral("x == -1") << one("2 mem 0x2000 4 -1 -1");
    QTest::newRow("object alone") << QStringLiteral("x") << one("0 mem 0x2000 4 0 -1");
    QTest::newRow("negated object") << QStringLiteral("!x") << one("1 mem 0x2000 4 0 -1");
    // The term's address is the object's address plus the member's offset, 0x3000 + 8 = 0x3008,
    // and its size is the member's single byte.
    QTest::newRow("member: base plus offset") << QStringLiteral("field == 1") << one("2 mem 0x3008 1 1 -1");
    QTest::newRow("integer is the address, one byte") << QStringLiteral("0x4000") << one("0 mem 0x4000 1 0 -1");
    // For a register the address field carries the register number, 5, and "reg" is what keeps it
    // apart from memory address 5.
    QTest::newRow("register object") << QStringLiteral("r") << one("0 reg 0x5 4 0 -1");
    QTest::newRow("register compared") << QStringLiteral("r == 7") << one("2 reg 0x5 4 7 -1");
    // The three terms come out flat, in written order. Nothing in their texts tells && from ||, so
    // these rows check order and content, not how the terms are joined.
    QTest::newRow("and, or, not listed left to right")
        << QStringLiteral("x == 5 && y != 2 || !r")
        << QStringList{QStringLiteral("2 mem 0x2000 4 5 -1"), QStringLiteral("3 mem 0x2010 2 2 -1"),
                       QStringLiteral("1 reg 0x5 4 0 -1")};
    // Parentheses change the shape of the expression tree but not the order of the terms.
    QTest::newRow("nested on the right")
        << QStringLiteral("x == 1 && (y == 2 || r == 3)")
        << QStringList{QStringLiteral("2 mem 0x2000 4 1 -1"), QStringLiteral("2 mem 0x2010 2 2 -1"),
                       QStringLiteral("2 reg 0x5 4 3 -1")};

    // Negation is accepted on a plain object, as in "!x", but not on a comparison, even though !=
    // could express this one.
    QTest::newRow("negated comparison") << QStringLiteral("!(x == 5)")
                                        << one("error: ! only applicable to range expressions");
    // The right side must be a constant even when, as here, it names an object with a valid
    // address.
    QTest::newRow("object on the right") << QStringLiteral("x == y") << one("error: Constant required for rhs");
    QTest::newRow("no object on the left") << QStringLiteral("3 == 4") << one("error: Symbol required for lhs");
    QTest::newRow("object as mask") << QStringLiteral("(x & y) == 1")
                                    << one("error: Constant required for rhs of mask");
    QTest::newRow("text has no address") << QStringLiteral("\"text\"") << one("error: Expression has no address");
    // The object is found and has 7 in its address field, but its location is Constant, so that
    // number must not be used as an address.
    QTest::newRow("constant object has no address") << QStringLiteral("k")
                                                     << one("error: Expression has no address");
    QTest::newRow("comparison without object") << QStringLiteral("1 < 2")
                                               << one("error: Symbol required for lhs");
    QTest::newRow("unknown name: the evaluator's message") << QStringLiteral("z == 1") << one("error: no symbol z");
    // The first term is valid by itself, yet the expected list holds only the error.
    QTest::newRow("a bad term after good ones fails the whole")
        << QStringLiteral("x == 1 || y == x") << one("error: Constant required for rhs");
}

void TestBreakpointConditions::conditions()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, expected);
    QCOMPARE(analysed(condition), expected);
}

void TestBreakpointConditions::singleTerm_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected");

    // Code 6 for >, value 1 and mask 3: the mask is taken out of the left side, leaving x as the
    // object to watch.
    QTest::newRow("comparison") << QStringLiteral("(x & 3) > 1") << QStringLiteral("6 mem 0x2000 4 1 3");
    // One term is never split or negated: the joined value has no address.
    QTest::newRow("and is no term") << QStringLiteral("x == 1 && y == 2")
                                    << QStringLiteral("error: Expression has no address");
}

void TestBreakpointConditions::singleTerm()
{
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    ConditionParser parser;
    // Parsing stays outside the try block, so only a refusal by the analysis is turned into text
    // here.
    const std::unique_ptr<Expression> expression = parser.parse(condition);
    QString text;
    try {
        text = termText(SymbolicDebuggerInterface::analyseBreakpointCondition(expression.get()));
    } catch (const DebuggerBreakpointFailure &failure) {
        text = QLatin1String("error: ") + failure.message();
    }
    QCOMPARE(text, expected);
}

void TestBreakpointConditions::longChainsInOrder_data()
{
    QTest::addColumn<QString>("join");
    QTest::newRow("and") << QStringLiteral(" && ");
    QTest::newRow("or") << QStringLiteral(" || ");
    // The empty string is no operator; it tells the test to switch between the two from one term
    // to the next.
    QTest::newRow("alternating") << QString();
}

void TestBreakpointConditions::longChainsInOrder()
{
    // The parser nests such a chain as deep as it is long.
    QFETCH(QString, join);
    // Long enough that the depth of the parsed tree matters, while each term remains distinct
    // through its number.
    const int count = 900;
    QString condition;
    QStringList expected;
    for (int i = 1; i <= count; ++i) {
        // The first term has no operator before it. When alternating, even terms get || and odd
        // ones &&, so the text starts "x == 1 || x == 2 && x == 3". Since && binds tighter, the
        // tree groups terms 2 and 3, but the terms must still come out as 1, 2, 3.
        if (i > 1)
            condition += join.isEmpty() ? (i % 2 ? QStringLiteral(" && ") : QStringLiteral(" || ")) : join;
        condition += QStringLiteral("x == %1").arg(i);
        expected.append(QStringLiteral("2 mem 0x2000 4 %1 -1").arg(i));
    }
    QCOMPARE(analysed(condition), expected);
}

void TestBreakpointConditions::emptyCondition()
{
    ConditionParser parser;
    const std::unique_ptr<Expression> expression = parser.parse(QString());
    // Empty text parses to a null expression, not to a failure, so both analysis functions must
    // handle null themselves.
    QVERIFY(!expression);
    QList<DataBreakpointCondition> terms;
    // The first pass calls the function for whole conditions, the second the one for a single
    // term; both must refuse with the same message.
    for (int single = 0; single < 2; ++single) {
        try {
            if (single)
                SymbolicDebuggerInterface::analyseBreakpointCondition(expression.get());
            else
                SymbolicDebuggerInterface::analyseBreakpointConditions(expression.get(), terms);
            // Reached only if the call above returned without throwing.
            QFAIL("an empty condition was accepted");
        } catch (const DebuggerBreakpointFailure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Empty data breakpoint condition"));
        }
    }
    // The list passed to the failed call must not have gained a term.
    QVERIFY(terms.isEmpty());
}

// Runs without an application object, so the tests here cannot rely on an event loop. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_APPLESS_MAIN(TestBreakpointConditions)
#include "tst_breakpointconditions.moc"
