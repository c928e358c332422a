// Word objects and compiled code: definitions, branches, calls and the inner
// interpreter, with its nesting limit and execution budget.

#include "forthtestutil.h"

#include "forth/forthinstaller.h"
#include "forth/wordlist.h"

#include <QTest>

using namespace forthtest;

namespace {

// Pops n and pushes n - 1 twice (the second copy is the flag of a PZBranch).
class Decrement : public pcode
{
public:
    // PZBranch consumes the upper copy as its flag, while the lower one stays as the counter for
    // the next level of recursion.
    void execute(ForthInterpreter &interpreter) override
    {
        const qint64 n = interpreter.dataStack.pop().toInteger();
        interpreter.dataStack.push(ForthCell(n - 1));
        interpreter.dataStack.push(ForthCell(n - 1));
    }
};

// Counts how often it ran.
class Counter : public pcode
{
public:
    // Leaves the stacks alone, so it can sit in a chain and count passes without changing what the
    // other elements see.
    void execute(ForthInterpreter &) override { ++runs; }
    int runs = 0;
};

// A class derived from a core element with an execute of its own: the
// inner interpreter must run that, never the base's.
template<class Base>
class Marked : public Base
{
public:
    using Base::Base;
    // 77 is a value that none of the bases would produce here: a base PLiteralChild would push its
    // 5, a base PZBranch would pop a flag. The inherited constructors let the tests build a marked
    // element with the same arguments as its base.
    void execute(ForthInterpreter &interpreter) override { interpreter.dataStack.push(ForthCell(qint64(77))); }
};

} // namespace

// Chains are built either by hand with append() and seal() or in one step with definitionOf(),
// then run directly through runChain() or as text through runLine(). Each test function creates
// its own interpreter, so stacks, nesting and budget start fresh. Qt Test runs a slot once for
// each row that the slot of the same name with _data provides.
class CodeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendAndSeal();
    void defaultOperations();
    void ofBranch_data();
    void ofBranch();
    void zeroBranch_data();
    void zeroBranch();
    void exitBranchesToTheExitLabel();
    void emptyDefinition();
    void recursionRestoresEachLevel();
    void selfCallingDefinitionEndsWithMinus5();
    void budgetStopsALoop();
    void budgetCountsElements();
    void derivedElementsRunTheirOwnExecute_data();
    void derivedElementsRunTheirOwnExecute();
};

// A definition is a singly linked chain: first and last mark its ends and next joins the elements.
// Sealing closes it to further elements.
void CodeTest::appendAndSeal()
{
    ForthInterpreter interpreter;
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    // An empty definition has a null first, which is also what ends a walk over the chain.
    QCOMPARE(definition->first, nullptr);
    auto *a = interpreter.make<PLabel>();
    auto *b = interpreter.make<PLabel>();
    definition->append(a);
    definition->append(b);
    QCOMPARE(definition->first, a);
    QCOMPARE(a->next, b);
    QCOMPARE(definition->last, b);
    definition->seal();
    definition->seal(); // twice does nothing
    QVERIFY(definition->sealed);
    // Sealing has not changed the chain: b is still the last element.
    QCOMPARE(definition->last, b);
    QCOMPARE(thrownCode([&] { definition->append(interpreter.make<PLabel>()); }), QStringLiteral("-270 F"));
    QCOMPARE(thrownText([&] { definition->append(interpreter.make<PLabel>()); }),
             QStringLiteral("sealed definition: F"));
    // A refused append must throw before it links anything. After two refusals b still ends the
    // chain, so a run cannot stray into the rejected labels.
    QCOMPARE(b->next, nullptr);
}

// Covers what a word answers when it lacks an optional part, and that the same accessors succeed
// once body or privateCfa is set.
void CodeTest::defaultOperations()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    PCFA *dup = interpreter.find(QStringLiteral("DUP"));
    QVERIFY(dup);
    QCOMPARE(thrownText([&] { dup->pfa(); }), QStringLiteral("DUP does not have a PFA"));
    QCOMPARE(thrownCode([&] { dup->storeMethod(); }), QStringLiteral("-268 DUP"));
    // The execution token is a CodeAddress cell that refers to the word object itself, with an
    // offset of 0.
    const ForthCell token = dup->cfa();
    QCOMPARE(token.kind(), CellKind::CodeAddress);
    QCOMPARE(token.word(), dup);
    QCOMPARE(token.value(), 0);

    // A bare pcode has neither a token nor an execute of its own, so both calls throw. The execute
    // error carries the name given here, while the CFA error has a fixed text without it.
    pcode plain(QStringLiteral("PLAIN"));
    QCOMPARE(thrownCode([&] { plain.cfa(); }), QStringLiteral("-1 no CFA"));
    QCOMPARE(thrownText([&] { plain.cfa(); }), QStringLiteral("no CFA"));
    QCOMPARE(thrownCode([&] { plain.execute(interpreter); }), QStringLiteral("-265 PLAIN"));
    QCOMPARE(thrownText([&] { plain.execute(interpreter); }),
             QStringLiteral("host execution of this word not supported: PLAIN"));
    PIMemory region(QStringLiteral("R"));
    // Setting body is enough to give the element a PFA, and pfa() hands back that same pointer.
    plain.body = &region;
    QCOMPARE(plain.pfa(), &region);

    // Both words are named V on purpose: the value finds its store method through the privateCfa
    // pointer, not by a lookup of the name.
    auto *value = interpreter.make<PPrivateCFA>(QStringLiteral("V"));
    auto *store = interpreter.make<PPrivateCFA>(QStringLiteral("V"));
    value->privateCfa = store;
    QCOMPARE(value->storeMethod(), store);
}

void CodeTest::ofBranch_data()
{
    QTest::addColumn<qint64>("selector");
    QTest::addColumn<qint64>("test");
    QTest::addColumn<QString>("stack");

    // The definition is: OF-test, literal 100 (the clause), label (next case).
    QTest::newRow("unequal keeps the selector and skips") << qint64(1) << qint64(2) << "I1";
    // With 2 2 both cells are dropped and control falls into the clause, leaving only 100. With 1
    // 2 just the test value goes, and the jump to the label passes over the literal, leaving the
    // selector 1 for the next case.
    QTest::newRow("equal drops both and runs the clause") << qint64(2) << qint64(2) << "I100";
}

void CodeTest::ofBranch()
{
    QFETCH(qint64, selector);
    QFETCH(qint64, test);
    QFETCH(QString, stack);

    ForthInterpreter interpreter;
    auto *next = interpreter.make<PLabel>();
    // The label is handed to POfBranch before it is part of the chain, so it serves as a forward
    // target. It has to be appended as well, since the jump continues from there.
    PCFA *definition = definitionOf(interpreter, QStringLiteral("CASE1"),
                                    {interpreter.make<POfBranch>(next),
                                     interpreter.make<PLiteralChild>(ForthCell(qint64(100))), next});
    // The selector goes below the test value, the order in which compiled CASE code leaves them.
    interpreter.dataStack.push(ForthCell(selector));
    interpreter.dataStack.push(ForthCell(test));
    interpreter.runChain(definition);
    QCOMPARE(stackText(interpreter.dataStack), stack);

    // Both rows leave a cell behind, which would serve as the missing selector and hide the
    // underflow. The stack is therefore emptied, so that the test value is alone and the branch
    // throws -3.
    interpreter.dataStack.setDepth(0);
    interpreter.dataStack.push(ForthCell(test));
    QCOMPARE(thrownCode([&] { interpreter.runChain(definition); }), QStringLiteral("-3"));
}

void CodeTest::zeroBranch_data()
{
    // The expected column holds either the stack after the run or the code of the throw, so one
    // table covers both outcomes.
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero branches") << "I0" << "";
    QTest::newRow("non-zero continues") << "I-1" << "I100";
    QTest::newRow("a float is no flag") << "F1" << "-24 unrelocated literal required";
    QTest::newRow("a string is no flag") << "Sx" << "-24 unrelocated literal required";
    QTest::newRow("empty stack") << "" << "-3";
}

void CodeTest::zeroBranch()
{
    QFETCH(QString, flag);
    QFETCH(QString, expected);

    ForthInterpreter interpreter;
    auto *end = interpreter.make<PLabel>();
    // The label ends the chain behind the literal: a zero flag jumps over the 100, any other
    // integer falls through and pushes it.
    PCFA *definition = definitionOf(interpreter, QStringLiteral("Z"),
                                    {interpreter.make<PZBranch>(end),
                                     interpreter.make<PLiteralChild>(ForthCell(qint64(100))), end});
    // The first letter picks the kind of cell: I-1 is the integer -1 and Sx the string x, while F
    // pushes 1.0 whatever follows it. An empty text pushes nothing, which gives the underflow row.
    if (flag.startsWith('I'))
        interpreter.dataStack.push(ForthCell(flag.mid(1).toLongLong()));
    else if (flag.startsWith('F'))
        interpreter.dataStack.push(ForthCell(1.0));
    else if (flag.startsWith('S'))
        interpreter.dataStack.push(ForthCell(flag.mid(1)));
    // thrownCode() answers "no throw" when the run completes, and only then is the stack compared
    // instead of the code.
    const QString thrown = thrownCode([&] { interpreter.runChain(definition); });
    QCOMPARE(thrown == QLatin1String("no throw") ? stackText(interpreter.dataStack) : thrown, expected);
}

void CodeTest::exitBranchesToTheExitLabel()
{
    ForthInterpreter interpreter;
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    // compile() and compileExit() take no definition as argument, they add to the current one. It
    // is set by hand because no colon word has run.
    interpreter.definition = definition;
    interpreter.compile(interpreter.make<PLiteralChild>(ForthCell(qint64(1))));
    interpreter.compileExit();
    interpreter.compile(interpreter.make<PLiteralChild>(ForthCell(qint64(2))));
    interpreter.compileExit(); // a second EXIT reuses the label
    // The exit label must follow the last compiled element, so the checks on the end of the chain
    // are valid only after this call.
    interpreter.finishDefinition();
    QCOMPARE(definition->last, definition->exitLabel);
    int branches = 0;
    for (pcode *element = definition->first; element; element = element->next) {
        if (auto *branch = dynamic_cast<PBranch *>(element)) {
            QCOMPARE(branch->target, definition->exitLabel);
            ++branches;
        }
    }
    // The chain is literal 1, branch, literal 2, branch, label. Two EXITs give two branches, both
    // aimed at the single label.
    QCOMPARE(branches, 2);
    interpreter.runChain(definition);
    // The run pushes 1 and takes the first branch to the end, so the literal 2 is never reached.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1"));
    // A finished run leaves no instruction pointer behind.
    QCOMPARE(interpreter.ip, nullptr);
}

// A definition without elements must run as a no-op, both directly and through a PCall. The 3 on
// the stack shows that neither run takes or adds a cell.
void CodeTest::emptyDefinition()
{
    ForthInterpreter interpreter;
    PCFA *definition = definitionOf(interpreter, QStringLiteral("NOTHING"), {});
    interpreter.dataStack.push(ForthCell(qint64(3)));
    interpreter.runChain(definition);
    interpreter.runChain(interpreter.make<PCall>(definition));
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I3"));
}

void CodeTest::recursionRestoresEachLevel()
{
    // F: decrement, leave when zero, else call F and push 7 afterwards.
    ForthInterpreter interpreter;
    // The definition calls itself, so its pointer has to exist before the PCall is made. That is
    // why it is filled with append() here and not built by definitionOf().
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    auto *end = interpreter.make<PLabel>();
    for (pcode *element : QList<pcode *>{interpreter.make<Decrement>(), interpreter.make<PZBranch>(end),
                                         interpreter.make<PCall>(definition),
                                         interpreter.make<PLiteralChild>(ForthCell(qint64(7))), end})
        definition->append(element);
    definition->seal();
    interpreter.dataStack.push(ForthCell(qint64(3)));
    interpreter.runChain(definition);
    // From 3 the levels leave 2, 1 and 0 as the counter. The third level finds 0 and branches to
    // the end, then the two outer levels resume after their calls and push 7 each, giving 0 7 7. A
    // return to a wrong position would change the number of sevens.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I0 I7 I7"));
    // As many levels were left as were entered.
    QCOMPARE(interpreter.nesting(), 0);
}

void CodeTest::selfCallingDefinitionEndsWithMinus5()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    installForthWords(interpreter);
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    auto *counter = interpreter.make<Counter>();
    definition->append(counter);
    definition->append(interpreter.make<PCall>(definition));
    definition->seal();
    // The text interpreter can find F by name only once it is in a word list.
    interpreter.addToCurrent(definition);

    QCOMPARE(runLine(interpreter, QStringLiteral("1 F 2")), QStringLiteral("return stack overflow"));
    // The counter is the first element, so it runs once per level entered: 1000 levels run and the
    // next call throws. The number has to be read before the CATCH below, which runs F again.
    QCOMPARE(counter->runs, 1000);
    QCOMPARE(interpreter.nesting(), 0);
    // The 1 was pushed before F failed and stays. The 2 is missing because the error ends the rest
    // of the line.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1"));

    // CATCH turns it into a number like any other throw.
    interpreter.dataStack.push(definition->cfa());
    // CATCH takes the token and pushes the throw code -5 in its place, so the line itself ends
    // without an error and the earlier 1 is untouched.
    QCOMPARE(runLine(interpreter, QStringLiteral("CATCH")), QString());
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I-5"));
}

void CodeTest::budgetStopsALoop()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    installForthWords(interpreter);
    auto *start = interpreter.make<PLabel>();
    // The branch goes back to the label before it, so this word has no end of its own. Run it only
    // with a budget set.
    PCFA *loop = definitionOf(interpreter, QStringLiteral("LOOPS"), {start, interpreter.make<PBranch>(start)});
    interpreter.addToCurrent(loop);
    // A CATCH inside the loop cannot keep it running.
    auto *again = interpreter.make<PLabel>();
    PCFA *catching = definitionOf(interpreter, QStringLiteral("CATCHES"),
                                  {again, interpreter.make<PLiteralChild>(loop->cfa()),
                                   interpreter.make<PCall>(interpreter.find(QStringLiteral("CATCH"))),
                                   interpreter.make<PBranch>(again)});
    interpreter.addToCurrent(catching);

    for (const QString &word : {QStringLiteral("LOOPS"), QStringLiteral("CATCHES")}) {
        // The budget is used up by each run, so it is set again for the second word.
        interpreter.setExecutionBudget(100000);
        QCOMPARE(runLine(interpreter, word), QStringLiteral("user interrupt"));
        QCOMPARE(interpreter.executionBudget(), 0);
        QCOMPARE(interpreter.nesting(), 0);
    }
    // One message for each word: in CATCHES the interrupt passed through CATCH and ended the line.
    // Had it been caught, the branch would have started LOOPS again.
    QCOMPARE(messages.errors, QStringList({QStringLiteral("user interrupt"), QStringLiteral("user interrupt")}));
}

void CodeTest::budgetCountsElements()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    // A new interpreter starts at -1, the setting under which the tests without a budget run.
    QCOMPARE(interpreter.executionBudget(), -1);
    // TRUE is a definition of one literal: the definition and its element.
    interpreter.setExecutionBudget(4);
    QCOMPARE(runLine(interpreter, QStringLiteral("TRUE 5 FALSE")), QString());
    // TRUE and FALSE use two units each and the typed 5 uses none, so 4 units are just enough.
    // Reaching 0 is no error in itself, only running something more is.
    QCOMPARE(interpreter.executionBudget(), 0);
    QCOMPARE(runLine(interpreter, QStringLiteral("6 TRUE")), QStringLiteral("user interrupt"));
    // With nothing left the 6 is still pushed, as a typed number costs nothing, and TRUE is
    // stopped before it adds its flag.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I-1 I5 I0 I6"));
}

void CodeTest::derivedElementsRunTheirOwnExecute_data()
{
    QTest::addColumn<QString>("base");
    // The names must match the comparisons in the test function. A name without a branch there
    // falls into the final else and would be tested as PColonChild, so a new base needs an entry
    // in both places.
    for (const char *base : {"PLabel", "PBranch", "PZBranch", "PCall", "PLiteralChild", "POfBranch", "PColonChild"})
        QTest::newRow(base) << QString::fromLatin1(base);
}

void CodeTest::derivedElementsRunTheirOwnExecute()
{
    QFETCH(QString, base);

    ForthInterpreter interpreter;
    auto *label = interpreter.make<PLabel>();
    pcode *element = nullptr;
    if (base == QLatin1String("PLabel"))
        element = interpreter.make<Marked<PLabel>>();
    else if (base == QLatin1String("PBranch"))
        element = interpreter.make<Marked<PBranch>>(label);
    else if (base == QLatin1String("PZBranch"))
        element = interpreter.make<Marked<PZBranch>>(label);
    else if (base == QLatin1String("PCall"))
        element = interpreter.make<Marked<PCall>>(definitionOf(interpreter, QStringLiteral("EMPTY"), {}));
    else if (base == QLatin1String("PLiteralChild"))
        element = interpreter.make<Marked<PLiteralChild>>(ForthCell(qint64(5)));
    else if (base == QLatin1String("POfBranch"))
        element = interpreter.make<Marked<POfBranch>>(label);
    else
        element = interpreter.make<Marked<PColonChild>>(QStringLiteral("MARKED"));
    // Twice: the first run finds how to run the element, the second uses it.
    PCFA *definition = definitionOf(interpreter, QStringLiteral("F"), {element, label});
    interpreter.runChain(definition);
    interpreter.runChain(definition);
    // One 77 for each run. The second matters as much as the first, since a remembered way of
    // running the element must also lead to the derived execute.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I77 I77"));
    // Called as a word through PCall, the way compiled code calls it.
    if (base == QLatin1String("PColonChild")) {
        PCFA *caller = definitionOf(interpreter, QStringLiteral("G"), {interpreter.make<PCall>(element)});
        interpreter.runChain(caller);
        interpreter.runChain(caller);
        // The stack was not cleared, so two more runs through G bring the count to four.
        QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I77 I77 I77 I77"));
    }
}

// This main creates no application object, so the tests cannot rely on an event loop. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(CodeTest)
#include "tst_code.moc"
