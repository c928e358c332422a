// Sealed definitions run from their threaded form: every case here runs as
// it does element by element (stack, throws, execution budget, nesting
// limit, the loop stack) and also where control leaves a definition's list.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

class ThreadedCodeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsInsideDefinitions_data();
    void wordsInsideDefinitions();
    void budgetRunsOutWhereItDid_data();
    void budgetRunsOutWhereItDid();
    void literalPairOnAFullStack_data();
    void literalPairOnAFullStack();
    void pushesOntoAFullStack_data();
    void pushesOntoAFullStack();
    void nestingLimitAtACall_data();
    void nestingLimitAtACall();
    void branchIntoAnotherList_data();
    void branchIntoAnotherList();
    void loopLeftByExitGoesOnInItsDefinition();
    void relinkedElementRunsOnIntoItsNewList();
};

void ThreadedCodeTest::wordsInsideDefinitions_data()
{
    addConsoleColumns();

    // Each definition runs twice: once as it is first met, once more.
    QTest::newRow("integers") << ": T 7 3 MOD 2 3 < 5 5 = 4 1 > 0 0= ;\nT T"
                              << "I1 I-1 I1 I1 I1 I1 I-1 I1 I1 I1" << "";
    QTest::newRow("stack words") << ": S 1 2 OVER SWAP DUP DROP ;\nS S" << "I1 I1 I2 I1 I1 I2" << "";
    QTest::newRow("address plus integer either way")
        << "CREATE T 1 , 2 ,\n: S T 1 + @ 1 T + @ ;\nS S" << "I2 I2 I2 I2" << "";
    QTest::newRow("store through an address") << "CREATE T 1 , 2 ,\n: P T 1 + ! ;\n9 P T 1 + @ 8 P T 1 + @"
                                              << "I9 I8" << "";
    QTest::newRow("cells of other sorts through an address")
        << "CREATE T 1 , 2 ,\n: P T 1 + ! ;\n: G T 1 + @ ;\nS\" ab\" P G 1.5e0 P G 7 P G T P G"
        << "Sab F1.5 I7 AT+0" << "";
    QTest::newRow("fetch outside the region") << "CREATE T 1 ,\n: F T 5 + @ ;\nF" << ""
                                              << "invalid address: cell fetch outside allotted region";
    QTest::newRow("store outside the region") << "CREATE T 1 ,\n: P T -1 + ! ;\n4 P" << ""
                                              << "invalid address: cell store outside allotted region";
    // + then @ or ! run as one step; where they cannot, + runs alone.
    QTest::newRow("+ then @ and +, then !")
        << "CREATE T 1 , 2 , 3 ,\n: G T SWAP + @ ;\n: P T SWAP + ! ;\n: Q T + ! ;\n"
           "9 2 P 0 G 2 G S\" x\" 1 P 1 G 5 1 Q 1 G 2 G"
        << "I1 I9 Sx I5 I9" << "";
    QTest::newRow("+ then @ outside the region") << "CREATE T 1 ,\n: G T SWAP + @ ;\n3 G -1 G" << ""
                                                 << "invalid address: cell fetch outside allotted region";
    QTest::newRow("+ then ! outside the region") << "CREATE T 1 ,\n: P T SWAP + ! ;\n7 1 P" << ""
                                                 << "invalid address: cell store outside allotted region";
    QTest::newRow("+ of two integers then @") << ": G + @ ;\n1 2 G" << ""
                                              << "invalid address: not a data address";
    QTest::newRow("+ of a float then !") << "CREATE T 1 ,\n: P + ! ;\n1 T 1.5e0 P" << "I1"
                                         << "invalid argument: invalid operand combination";
    QTest::newRow("+ then ! with nothing to store") << "CREATE T 1 ,\n: P T SWAP + ! ;\n0 P" << ""
                                                    << "stack underflow";
    // A literal, + and then @ or ! run as one step; where they cannot, the
    // literal runs alone.
    QTest::newRow("a literal, + then @ and !")
        << "CREATE T 1 , 2 , 3 ,\n1 CONSTANT ONE\n: G T + @ ;\n: P T + ! ;\n: H ONE + @ ;\n"
           "9 2 P 0 G 2 G S\" x\" 1 P 1 G T H 1.5e0 0 P 0 G"
        << "I1 I9 Sx Sx F1.5" << "";
    QTest::newRow("a literal, + then @ outside the region") << "CREATE T 1 ,\n: G T + @ ;\n0 G 1 G" << "I1"
                                                             << "invalid address: cell fetch outside allotted region";
    QTest::newRow("a literal, + then ! below the region") << "CREATE T 1 ,\n: P T + ! ;\n5 -1 P" << ""
                                                           << "invalid address: cell store outside allotted region";
    QTest::newRow("a literal, + of a float then !") << "CREATE T 1 ,\n: P T + ! ;\n1 1.5e0 P" << "I1"
                                                     << "invalid argument: invalid operand combination";
    QTest::newRow("a literal, + of an address then @") << "CREATE T 1 ,\n: G T + @ ;\nT G" << ""
                                                        << "invalid argument: invalid operand combination";
    QTest::newRow("a literal, + then ! with nothing to store") << "CREATE T 1 ,\n: P T + ! ;\n0 P" << ""
                                                               << "stack underflow";
    QTest::newRow("floats are not ordered") << ": L < ;\n1.5e0 2.5e0 L" << ""
                                            << "invalid argument: invalid operand combination";
    QTest::newRow("floats equal nothing") << ": E = ;\n1.0e0 1.0e0 E" << "I0" << "";
    QTest::newRow("a float is not zero") << ": Z 0= ;\n0.0e0 Z" << "I0" << "";
    QTest::newRow("DUP on an empty stack") << ": D DUP ;\nD" << "" << "stack underflow";
    QTest::newRow("OVER of one cell") << ": O OVER ;\n1 O" << "I1" << "invalid argument";
    QTest::newRow("MOD by zero") << ": M MOD ;\n7 0 M" << "" << "divide by zero";
    QTest::newRow("MOD by -1") << ": M MOD ;\n7 -1 M" << "I0" << "";
    QTest::newRow("DO with a float limit") << ": DF 0 DO LOOP ;\n1.0e0 DF" << ""
                                           << "invalid argument: unrelocated literal required";
    QTest::newRow("IF with a float") << ": B IF 1 THEN ;\n0.0e0 B" << ""
                                     << "invalid argument: unrelocated literal required";
    QTest::newRow("OF with a float selector") << ": K CASE 1 OF 2 ENDOF 3 SWAP ENDCASE ;\n1.0e0 K" << "I3" << "";
    QTest::newRow("a literal and the word after it")
        << ": P 10 3 - 2 + 9 = 6 8 < 9 7 > 17 5 MOD ;\nP P" << "I1 I-1 I1 I2 I1 I-1 I1 I2" << "";
    QTest::newRow("a literal and + onto an address") << "CREATE T 1 , 2 ,\n: S T 1 + @ ;\nS" << "I2" << "";
    QTest::newRow("a literal and - with a float") << ": M 2 - ;\n1.5e0 M" << ""
                                                  << "invalid argument: invalid operand combination";
    QTest::newRow("a literal and < with an address") << "CREATE T\n: L 2 < ;\nT L" << ""
                                                     << "invalid argument: invalid operand combination";
    QTest::newRow("a literal and = with a string") << ": E 2 = ;\nS\" 2\" E" << "I0" << "";
    QTest::newRow("a literal and MOD by 0") << ": Z 0 MOD ;\n7 Z" << "" << "divide by zero";
    QTest::newRow("a literal and MOD by -1") << ": N -1 MOD ;\n7 N" << "I0" << "";
    QTest::newRow("a literal and - on an empty stack") << ": M 2 - ;\nM" << "" << "stack underflow";
    QTest::newRow("literals and OF tests") << ": K CASE 1 OF 10 ENDOF 2 OF 20 ENDOF 30 SWAP ENDCASE ;\n1 K 2 K 3 K"
                                           << "I10 I20 I30" << "";
    QTest::newRow("a literal and OF on an empty stack") << ": K CASE 1 OF 10 ENDOF ENDCASE ;\nK" << ""
                                                        << "stack underflow";
    QTest::newRow("the loop index and +") << ": C 0 4 0 DO I + LOOP ;\nC C" << "I6 I6" << "";
    QTest::newRow("the loop index and + onto a float") << ": F 2 0 DO I + LOOP ;\n1.5e0 F" << ""
                                                       << "invalid argument: invalid operand combination";
    QTest::newRow("a literal, a comparison and IF") << ": B 5 < IF 1 ELSE 2 THEN ;\n3 B 7 B 5 B" << "I1 I2 I2" << "";
    QTest::newRow("a literal, = and IF") << ": Q 4 = IF 9 THEN ;\n4 Q 5 Q" << "I9" << "";
    QTest::newRow("a literal, > and UNTIL") << ": C 0 BEGIN 1 + DUP 5 > UNTIL ;\nC" << "I6" << "";
    QTest::newRow("a literal, a comparison and IF with a float") << ": B 5 < IF 1 THEN ;\n1.5e0 B" << ""
                                                                 << "invalid argument: invalid operand combination";
    QTest::newRow("an empty definition") << ": E ;\n: U 1 E E 2 ;\nU U" << "I1 I2 I1 I2" << "";
    // DEPTH and ROT run their own way: the steps after them see what they did.
    QTest::newRow("words run their own way between steps") << ": G 1 DEPTH + 5 6 7 ROT DROP ;\nG G"
                                                            << "I2 I6 I7 I5 I6 I7" << "";
    QTest::newRow("constant and loop index") << "5 CONSTANT FIVE\n: C 0 3 0 DO I FIVE + + LOOP ;\nC" << "I18"
                                             << "";
}

void ThreadedCodeTest::wordsInsideDefinitions()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
    QCOMPARE(fixture.interpreter.nesting(), 0);
}

void ThreadedCodeTest::budgetRunsOutWhereItDid_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("left");

    // SQ costs 7: itself, then the call, the word and the primitive of DUP
    // and of *. TT costs 7 too: T is a word of one literal. QUAD costs 17:
    // itself, then twice the call of SQ and its 7. PL costs 27: itself, three
    // literals, DO, three passes of the loop's start label, I, +, 2 and
    // +LOOP (7 each; +LOOP runs its own way) and the label after the loop.
    QTest::newRow("enough") << "3 SQ" << qint64(8) << "I9" << "" << qint64(1);
    QTest::newRow("just enough") << "3 SQ" << qint64(7) << "I9" << "" << qint64(0);
    QTest::newRow("not for the primitive of *") << "3 SQ" << qint64(6) << "I3 I3" << "user interrupt" << qint64(0);
    QTest::newRow("not for the call of *") << "3 SQ" << qint64(4) << "I3 I3" << "user interrupt" << qint64(0);
    QTest::newRow("not for the primitive of DUP") << "3 SQ" << qint64(3) << "I3" << "user interrupt" << qint64(0);
    QTest::newRow("only SQ itself") << "3 SQ" << qint64(1) << "I3" << "user interrupt" << qint64(0);
    QTest::newRow("not for the second literal") << "TT" << qint64(6) << "AT+0" << "user interrupt" << qint64(0);
    QTest::newRow("calls inside calls") << "2 QUAD" << qint64(20) << "I16" << "" << qint64(3);
    QTest::newRow("not for the second call") << "2 QUAD" << qint64(10) << "I4" << "user interrupt" << qint64(0);
    QTest::newRow("an element's own way between steps") << "PL" << qint64(30) << "I6" << "" << qint64(3);
    QTest::newRow("out inside the loop") << "PL" << qint64(13) << "I0" << "user interrupt" << qint64(0);
    // MI costs 6: itself, two literals, and the call, the word and the
    // primitive of -.
    QTest::newRow("a literal and -") << "MI" << qint64(6) << "I9" << "" << qint64(0);
    QTest::newRow("not for the literal's -") << "MI" << qint64(3) << "I10 I1" << "user interrupt" << qint64(0);
    QTest::newRow("not for the primitive of -") << "MI" << qint64(5) << "I10 I1" << "user interrupt" << qint64(0);
    // KI costs 6 for a selector of 1: itself, the literal, the OF test, the
    // literal after it, ENDOF's branch and the label it goes to.
    QTest::newRow("a literal and OF") << "1 KI" << qint64(6) << "I5" << "" << qint64(0);
    QTest::newRow("not for the literal after OF") << "1 KI" << qint64(3) << "" << "user interrupt" << qint64(0);
    QTest::newRow("not for the OF test") << "1 KI" << qint64(2) << "I1 I1" << "user interrupt" << qint64(0);
    // LB costs 9: itself, two literals, the call, the word and the
    // primitive of <, IF's test, the literal 7 and THEN's label.
    QTest::newRow("a comparison tested by IF") << "LB" << qint64(9) << "I7" << "" << qint64(0);
    QTest::newRow("not for IF's test") << "LB" << qint64(6) << "I-1" << "user interrupt" << qint64(0);
    QTest::newRow("not for the literal after IF") << "LB" << qint64(7) << "" << "user interrupt" << qint64(0);
    // AF costs 13: itself, then the call, the word and the primitive (or
    // literal) of U, SWAP, + and @, the last two run as one step.
    QTest::newRow("+ then @") << "1 AF" << qint64(13) << "I5" << "" << qint64(0);
    QTest::newRow("not for the primitive of @") << "1 AF" << qint64(12) << "AU+1" << "user interrupt" << qint64(0);
    QTest::newRow("not for the primitive of +") << "1 AF" << qint64(9) << "AU+0 I1" << "user interrupt"
                                                << qint64(0);
    // AG costs 10: itself, then the call, the word and the literal of U, and
    // the call, the word and the primitive of + and of @, run as one step.
    QTest::newRow("a literal, + then @") << "1 AG" << qint64(10) << "I5" << "" << qint64(0);
    QTest::newRow("not for the primitive of @ after a literal") << "1 AG" << qint64(9) << "AU+1"
                                                                << "user interrupt" << qint64(0);
    QTest::newRow("not for the primitive of + after a literal") << "1 AG" << qint64(6) << "I1 AU+0"
                                                                << "user interrupt" << qint64(0);
    QTest::newRow("not for the literal before +") << "1 AG" << qint64(3) << "I1" << "user interrupt"
                                                  << qint64(0);
    // NN costs 5: itself and twice the call of NO and NO itself.
    QTest::newRow("calls of an empty definition") << "NN" << qint64(5) << "" << "" << qint64(0);
    QTest::newRow("not for the second empty one") << "NN" << qint64(4) << "" << "user interrupt" << qint64(0);
    QTest::newRow("not for the second call") << "NN" << qint64(3) << "" << "user interrupt" << qint64(0);
}

void ThreadedCodeTest::budgetRunsOutWhereItDid()
{
    QFETCH(QString, line);
    QFETCH(qint64, budget);
    QFETCH(QString, after);
    QFETCH(QString, error);
    QFETCH(qint64, left);

    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(": SQ DUP * ;\nCREATE T\n: TT T T ;\n: QUAD SQ SQ ;\n"
                                                ": PL 0 6 0 DO I + 2 +LOOP ;\n: MI 10 1 - ;\n"
                                                ": KI CASE 1 OF 5 ENDOF ENDCASE ;\n: NO ;\n: NN NO NO ;\n"
                                                ": LB 1 2 < IF 7 THEN ;\nCREATE U 4 , 5 ,\n"
                                                ": AF U SWAP + @ ;\n: AG U + @ ;")),
             QString());
    fixture.interpreter.setExecutionBudget(budget);
    QCOMPARE(runLine(fixture.interpreter, line), error);
    QCOMPARE(fixture.stack(), after);
    QCOMPARE(fixture.interpreter.executionBudget(), left);
    QCOMPARE(fixture.interpreter.nesting(), 0);
}

void ThreadedCodeTest::literalPairOnAFullStack_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("top");

    // "5 -" pushes the 5 first, so a full stack overflows even though the
    // pair leaves the depth as it was; so does "T + @" with T's address.
    const QString minus = QStringLiteral(": M 5 - ;");
    const QString fetch = QStringLiteral("CREATE T 1 , 2 ,\n: M T + @ ;");
    QTest::newRow("room for the literal") << minus << ForthStack::capacity - 1 << "" << qint64(-4);
    QTest::newRow("no room for the literal") << minus << ForthStack::capacity << "stack overflow" << qint64(1);
    QTest::newRow("room for the address") << fetch << ForthStack::capacity - 1 << "" << qint64(2);
    QTest::newRow("no room for the address") << fetch << ForthStack::capacity << "stack overflow" << qint64(1);
}

void ThreadedCodeTest::literalPairOnAFullStack()
{
    QFETCH(QString, definition);
    QFETCH(int, depth);
    QFETCH(QString, error);
    QFETCH(qint64, top);

    WordsFixture fixture;
    QCOMPARE(fixture.console(definition), QString());
    for (int i = 0; i < depth; ++i)
        fixture.interpreter.dataStack.push(ForthCell(qint64(1)));
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("M")), error);
    QCOMPARE(fixture.interpreter.dataStack.depth(), depth);
    QCOMPARE(fixture.interpreter.dataStack.top().value(), top);
}

void ThreadedCodeTest::pushesOntoAFullStack_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("top");

    QTest::newRow("integer literal") << ": F BEGIN 7 AGAIN ;" << "7";
    QTest::newRow("float literal") << ": F BEGIN 1.5e0 AGAIN ;" << "1.5";
    QTest::newRow("constant") << "9 CONSTANT NINE\n: F BEGIN NINE AGAIN ;" << "9";
    QTest::newRow("DUP") << ": F 3 BEGIN DUP AGAIN ;" << "3";
    QTest::newRow("OVER") << ": F 1 2 BEGIN OVER AGAIN ;" << "2";
    QTest::newRow("loop index") << ": F 1000 0 DO I LOOP ;" << "511";
}

// Each push in a loop until the stack is full: the push that finds no room
// throws -4 and leaves the 512 cells as they were, and a definition run
// afterwards finds them.
void ThreadedCodeTest::pushesOntoAFullStack()
{
    QFETCH(QString, definition);
    QFETCH(QString, top);

    WordsFixture fixture;
    QCOMPARE(fixture.console(definition + QStringLiteral("\n: D DROP DEPTH ;")), QString());
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("F")), QStringLiteral("stack overflow"));
    QCOMPARE(fixture.interpreter.dataStack.depth(), ForthStack::capacity);
    QCOMPARE(fixture.interpreter.dataStack.top().displayText(), top);
    // DROP leaves 511 cells, which DEPTH counts and pushes.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("D")), QString());
    QCOMPARE(fixture.interpreter.dataStack.depth(), ForthStack::capacity);
    QCOMPARE(fixture.interpreter.dataStack.top().value(), qint64(ForthStack::capacity - 1));
}

void ThreadedCodeTest::nestingLimitAtACall_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");

    // The console's call is the first level; count + 1 levels run DEEP, and
    // the deepest calls DUP from there.
    QTest::newRow("DUP at the last level") << ForthInterpreter::maxNesting - 2 << "";
    QTest::newRow("DUP one level too deep") << ForthInterpreter::maxNesting - 1 << "return stack overflow";
}

void ThreadedCodeTest::nestingLimitAtACall()
{
    QFETCH(int, count);
    QFETCH(QString, error);

    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(": DEEP DUP IF 1 - RECURSE THEN ;")), QString());
    QCOMPARE(runLine(fixture.interpreter, QString::number(count) + QLatin1String(" DEEP")), error);
    QCOMPARE(fixture.stack(), QStringLiteral("I0"));
    QCOMPARE(fixture.interpreter.nesting(), 0);
}

void ThreadedCodeTest::branchIntoAnotherList_data()
{
    QTest::addColumn<qint64>("flag");
    QTest::addColumn<QString>("after");

    QTest::newRow("taken: goes on in the other list") << qint64(0) << "I7";
    QTest::newRow("not taken: ends its own") << qint64(1) << "";
}

void ThreadedCodeTest::branchIntoAnotherList()
{
    QFETCH(qint64, flag);
    QFETCH(QString, after);

    ForthInterpreter interpreter;
    auto *label = interpreter.make<PLabel>();
    PCFA *other = definitionOf(interpreter, QStringLiteral("OTHER"),
                               {label, interpreter.make<PLiteralChild>(ForthCell(qint64(7)))});
    PCFA *jumping = definitionOf(interpreter, QStringLiteral("JUMPING"), {interpreter.make<PZBranch>(label)});
    interpreter.runChain(other); // OTHER has run from its own threaded form
    interpreter.dataStack.setDepth(0);
    for (int run = 0; run < 2; ++run) {
        interpreter.dataStack.push(ForthCell(flag));
        interpreter.runChain(jumping);
        QCOMPARE(stackText(interpreter.dataStack), after);
        interpreter.dataStack.setDepth(0);
    }
    QCOMPARE(interpreter.ip, nullptr);
}

// EXIT leaves A's loop frame behind: B's LOOP then steps A's frame and
// jumps to the start of A's loop, which goes on to its end in B's level;
// B's own frame stays.
void ThreadedCodeTest::loopLeftByExitGoesOnInItsDefinition()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(": A 10 0 DO I DUP 3 = IF EXIT THEN DROP LOOP ;\n"
                                            ": B 2 0 DO A LOOP ;\nB")),
             QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I3"));
    QCOMPARE(std::ssize(fixture.interpreter.loopStack), 1);
}

// Appending an element to a second list changes its `next`: the list it was
// in first runs on into the new one.
void ThreadedCodeTest::relinkedElementRunsOnIntoItsNewList()
{
    ForthInterpreter interpreter;
    auto *label = interpreter.make<PLabel>();
    PCFA *first = definitionOf(interpreter, QStringLiteral("FIRST"),
                               {interpreter.make<PLiteralChild>(ForthCell(qint64(1))), label});
    interpreter.runChain(first);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1"));
    definitionOf(interpreter, QStringLiteral("SECOND"), {label, interpreter.make<PLiteralChild>(ForthCell(qint64(2)))});
    interpreter.runChain(first);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I1 I2"));
}

QTEST_APPLESS_MAIN(ThreadedCodeTest)
#include "tst_threadedcode.moc"
