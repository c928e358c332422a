// Branches (IF, ELSE, THEN, AHEAD, BEGIN ... UNTIL/AGAIN/WHILE/REPEAT, CASE,
// EXIT) and counted loops (DO, ?DO, LOOP, +LOOP, I, J, LEAVE) compiled into
// definitions and run.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// Most tests type source text at a console and compare the stack and the message. The last ones
// also look into the interpreter, at the frames on the loop stack and at the exit label of a
// compiled word.
class ControlWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void branches_data();
    void branches();
    void loops_data();
    void loops();
    void loopStackAfterwards_data();
    void loopStackAfterwards();
    void loopStackIsCapped();
    void ifAfterCreateCompilesIntoIt();
    void severalExitsShareOneLabel();
};

void ControlWordsTest::branches_data()
{
    // The columns are the console text, the stack afterwards and the error message. A newline in
    // the text separates input lines.
    addConsoleColumns();

    const QString ifElse = QStringLiteral(": T IF 1 ELSE 2 THEN ;\n");
    QTest::newRow("IF with zero") << ifElse + "0 T" << "I2" << "";
    QTest::newRow("IF with -1") << ifElse + "-1 T" << "I1" << "";
    QTest::newRow("IF with 1") << ifElse + "1 T" << "I1" << "";
    // IF refuses a float instead of reading it as false, and the flag has been consumed when the
    // error appears.
    QTest::newRow("IF with a float zero") << ifElse + "0E0 T" << "" << "invalid argument: unrelocated literal required";
    QTest::newRow("IF with a string") << ifElse + "S\" a\" T" << "" << "invalid argument: unrelocated literal required";
    QTest::newRow("IF on an empty stack") << ifElse + "T" << "" << "stack underflow";
    // With 0 the part is skipped and the 5 stays. With 1 the 5 is dropped and 6 takes its place.
    QTest::newRow("IF THEN skips") << ": T 5 SWAP IF DROP 6 THEN ;\n0 T 1 T" << "I5 I6" << "";
    QTest::newRow("AHEAD") << ": T 1 AHEAD 2 THEN 3 ;\nT" << "I1 I3" << "";
    QTest::newRow("BEGIN UNTIL") << ": T 0 BEGIN 1 + DUP 3 = UNTIL ;\nT" << "I3" << "";
    // The test comes before the body: the counter rises to 4, where 4 < 4 fails and WHILE leaves
    // with the 4 on the stack.
    QTest::newRow("BEGIN WHILE REPEAT") << ": T 0 BEGIN DUP 4 < WHILE 1 + REPEAT ;\nT" << "I4" << "";
    QTest::newRow("WHILE false at once") << ": T 9 BEGIN 0 WHILE 1 + REPEAT ;\nT" << "I9" << "";
    QTest::newRow("BEGIN AGAIN left by EXIT") << ": T 0 BEGIN 1 + DUP 5 = IF EXIT THEN AGAIN ;\nT" << "I5" << "";
    QTest::newRow("EXIT in the middle") << ": T 1 EXIT 2 ;\nT" << "I1" << "";
    // The colon has left an item of another kind on the control stack, so THEN reports a missing
    // <orig>. After CREATE there is no such item, and the same word reports an underflow.
    QTest::newRow("THEN right after colon")
        << ": T THEN" << "" << "control structure mismatch: no <orig> on control stack; missing IF?";
    QTest::newRow("ELSE without IF")
        << ": T ELSE" << "" << "control structure mismatch: no <orig> on control stack; missing IF?";
    QTest::newRow("UNTIL without BEGIN")
        << ": T 1 UNTIL" << "" << "control structure mismatch: no <dest> on control stack; missing BEGIN?";
    QTest::newRow("AGAIN without BEGIN")
        << ": T AGAIN" << "" << "control structure mismatch: no <dest> on control stack; missing BEGIN?";
    QTest::newRow("WHILE without BEGIN")
        << ": T 1 WHILE" << "" << "control structure mismatch: no <dest> on control stack; missing BEGIN?";
    QTest::newRow("REPEAT without BEGIN")
        << ": T REPEAT" << "" << "control structure mismatch: no <dest> on control stack, missing BEGIN?";
    // BEGIN supplies the <dest>, so the check gets as far as the <orig> that WHILE would have
    // left.
    QTest::newRow("REPEAT without WHILE")
        << ": T BEGIN REPEAT" << "" << "control structure mismatch: no <orig> on control stack; missing WHILE?";
    QTest::newRow("IF with nothing open") << "IF" << "" << "no current definition";
    QTest::newRow("THEN with an empty control stack")
        << "CREATE X THEN" << "" << "control structure mismatch: control stack underflow";
    // After the semicolon T is still the current definition but sealed, so the message differs
    // from the one with nothing open.
    QTest::newRow("IF into a sealed definition") << ": T ;\nIF" << "" << "sealed definition: T";

    const QString cases = QStringLiteral(": T CASE 1 OF 10 ENDOF 2 OF 20 ENDOF 99 SWAP ENDCASE ;\n");
    QTest::newRow("CASE first match") << cases + "1 T" << "I10" << "";
    QTest::newRow("CASE second match") << cases + "2 T" << "I20" << "";
    // Without a match the selector is still there: 99 SWAP turns 7 into 99 7, and ENDCASE drops
    // the 7. Code between the last ENDOF and ENDCASE must therefore keep the selector on top.
    QTest::newRow("CASE without match drops the selector") << cases + "7 T" << "I99" << "";
    // Comparing an integer with an address is no error for OF, they are just unequal. The default
    // part leaves 0.
    QTest::newRow("OF with an address test value")
        << "CREATE X\n: T CASE X OF 1 ENDOF 0 SWAP ENDCASE ;\n5 T" << "I0" << "";
    QTest::newRow("OF with a matching address")
        << "CREATE X\n: T CASE X OF 1 ENDOF 0 SWAP ENDCASE ;\nX T" << "I1" << "";
    QTest::newRow("OF without CASE") << ": T 1 OF" << "" << "control structure mismatch: OF not within CASE";
    QTest::newRow("ENDOF without OF")
        << ": T CASE ENDOF" << "" << "control structure mismatch: ENDOF not matched with OF";
    // CASE is the only item here, too few for ENDOF. Inside a colon definition there is one more,
    // so there the kind of the item is checked instead.
    QTest::newRow("ENDOF with one item on the control stack")
        << "CREATE X CASE ENDOF" << "" << "control structure mismatch: control stack underflow";
    QTest::newRow("ENDOF after IF")
        << ": T CASE 1 IF ENDOF" << "" << "control structure mismatch: ENDOF not matched with OF";
    QTest::newRow("ENDCASE without CASE")
        << ": T ENDCASE" << "" << "control structure mismatch: ENDCASE not matched with CASE";
}

void ControlWordsTest::branches()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void ControlWordsTest::loops_data()
{
    addConsoleColumns();

    QTest::newRow("10 0 DO I LOOP") << ": T 10 0 DO I LOOP ;\nT" << "I0 I1 I2 I3 I4 I5 I6 I7 I8 I9" << "";
    // DO makes no test on entry, the limit is checked only at the end of a pass. Hence 0 0 runs
    // once, and 5 10 stops after index 10 because 11 is already past the limit. ?DO is the form
    // that skips equal bounds.
    QTest::newRow("0 0 DO runs once") << ": T 0 0 DO I LOOP ;\nT" << "I0" << "";
    QTest::newRow("5 10 DO runs once") << ": T 5 10 DO I LOOP ;\nT" << "I10" << "";
    QTest::newRow("+LOOP with 2") << ": T 10 0 DO I 2 +LOOP ;\nT" << "I0 I2 I4 I6 I8" << "";
    // Counting down, the limit itself is not visited: after 2 the index reaches 0 and the loop
    // ends.
    QTest::newRow("+LOOP with -2") << ": T 0 10 DO I -2 +LOOP ;\nT" << "I10 I8 I6 I4 I2" << "";
    QTest::newRow("+LOOP with -1 never reaches the limit") << ": T 0 3 DO I -1 +LOOP ;\nT" << "I3 I2 I1" << "";
    QTest::newRow("5 5 ?DO skips") << ": T 5 5 ?DO I LOOP ;\nT" << "" << "";
    QTest::newRow("5 5 DO runs once") << ": T 5 5 DO I LOOP ;\nT" << "I5" << "";
    QTest::newRow("3 0 ?DO runs") << ": T 3 0 ?DO I LOOP ;\nT" << "I0 I1 I2" << "";
    QTest::newRow("nested I") << ": T 2 0 DO 20 10 DO I 10 +LOOP I LOOP ;\nT" << "I10 I0 I10 I1" << "";
    // Within two loops J passes the compile-time check and throws only when it runs. Within one
    // loop it is refused while compiling.
    QTest::newRow("J compiles, then throws") << ": T 2 0 DO 2 0 DO J LOOP LOOP ;\nT" << "" << "unimplemented word: J";
    QTest::newRow("J inside one loop") << ": T 2 0 DO J LOOP ;" << "" << "control structure mismatch: J not in DO-LOOP";
    // The 3 was pushed before the test, so it is on the stack although LEAVE ends the loop in that
    // pass.
    QTest::newRow("LEAVE inside IF") << ": T 10 0 DO I DUP 3 = IF LEAVE THEN LOOP ;\nT" << "I0 I1 I2 I3" << "";
    QTest::newRow("LOOP without DO")
        << ": T LOOP" << "" << "control structure mismatch: no <do-sys> on control stack; missing DO?";
    QTest::newRow("+LOOP without DO")
        << ": T 1 +LOOP" << "" << "control structure mismatch: no <do-sys> on control stack; missing DO?";
    QTest::newRow("DO with a float") << ": T 1.0E0 0 DO LOOP ;\nT" << "" << "invalid argument: unrelocated literal required";
    // The start index is on top and is checked first, so the limit 1 is left on the stack.
    QTest::newRow("DO with a string index") << ": T 1 S\" a\" DO LOOP ;\nT" << "I1" << "invalid argument: unrelocated literal required";
    QTest::newRow("+LOOP with a float step") << ": T 3 0 DO 1.0E0 +LOOP ;\nT" << "" << "invalid argument: unrelocated literal required";
    QTest::newRow("I outside a loop") << ": T I ;" << "" << "control structure mismatch: I not in DO-LOOP";
    QTest::newRow("I in a word called from a loop")
        << ": INNER I ;" << "" << "control structure mismatch: I not in DO-LOOP";
    QTest::newRow("LEAVE outside a loop") << ": T LEAVE ;" << "" << "control structure mismatch: LEAVE not in DO-LOOP";
    // DO fails for lack of a definition before it touches its operands, so 10 and 0 are still
    // there.
    QTest::newRow("DO while interpreting") << "10 0 DO" << "I10 I0" << "no current definition";
    // CATCH brings the data stack back to its earlier depth and adds the 7.
    QTest::newRow("THROW out of a loop caught")
        << ": T 3 0 DO I 1 = IF 7 THROW THEN LOOP ;\n' T CATCH" << "I7" << "";
    QTest::newRow("EXIT in a loop") << ": T 10 0 DO I 2 = IF I EXIT THEN LOOP 99 ;\nT" << "I2" << "";
    // The indices 0 and 2 match and give 10 and 20, while 1 and 3 reach the default part and give
    // 0.
    QTest::newRow("a loop full of CASE")
        << ": T 4 0 DO I CASE 0 OF 10 ENDOF 2 OF 20 ENDOF 0 SWAP ENDCASE LOOP ;\nT" << "I10 I0 I20 I0" << "";
}

void ControlWordsTest::loops()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

// A finished or skipped loop leaves no frame; EXIT, THROW and a failed step
// leave what they found, as the loop stack has no owner to clean it.
void ControlWordsTest::loopStackAfterwards_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("frames");

    QTest::newRow("a finished loop") << ": T 3 0 DO LOOP ;\nT" << 0;
    QTest::newRow("a skipped ?DO") << ": T 5 5 ?DO LOOP ;\nT" << 0;
    QTest::newRow("LEAVE") << ": T 3 0 DO LEAVE LOOP ;\nT" << 0;
    QTest::newRow("EXIT inside a loop") << ": T 3 0 DO EXIT LOOP ;\nT" << 1;
    // CATCH restores the data stack but not the loop stack, so the frame of the abandoned loop
    // remains.
    QTest::newRow("THROW inside a loop") << ": T 3 0 DO 1 THROW LOOP ;\n' T CATCH DROP" << 1;
    // DROP takes the 1, so +LOOP finds no step. This row expects no frame to remain, unlike the
    // EXIT and THROW rows.
    QTest::newRow("+LOOP without its step") << ": T 3 0 DO DROP +LOOP ;\n1 T" << 0;
}

void ControlWordsTest::loopStackAfterwards()
{
    QFETCH(QString, lines);
    QFETCH(int, frames);

    WordsFixture fixture;
    // The returned message is not compared, as the last row does not end normally. Only the number
    // of frames counts here.
    fixture.console(lines);
    QCOMPARE(std::ssize(fixture.interpreter.loopStack), frames);
}

// EXIT leaves one frame behind per run, so running T maxLoopFrames times fills the loop stack
// exactly. All runs need the same fixture, since the frames have to add up.
void ControlWordsTest::loopStackIsCapped()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(": T 1 0 DO EXIT LOOP ;")), QString());
    for (int run = 0; run < ForthInterpreter::maxLoopFrames; ++run)
        QCOMPARE(fixture.console(QStringLiteral("T")), QString());
    QCOMPARE(fixture.console(QStringLiteral("T")), QStringLiteral("loop stack overflow"));
    // The refused DO has added no frame, so the count stays at the maximum.
    QCOMPARE(std::ssize(fixture.interpreter.loopStack), ForthInterpreter::maxLoopFrames);
}

void ControlWordsTest::ifAfterCreateCompilesIntoIt()
{
    WordsFixture fixture;
    // Typed at the console, IF appends its branch to X, which then meets
    // X's own address as its flag.
    QCOMPARE(fixture.console(QStringLiteral("CREATE X IF THEN\nX")),
             QStringLiteral("invalid argument: unrelocated literal required"));
    // Y pushes its own address first, and DROP removes it so that IF sees the number typed before
    // Y. 0 Y leaves 6, and 1 Y leaves 5 and 6.
    QCOMPARE(fixture.console(QStringLiteral("CREATE Y ] DROP IF 5 THEN 6 [\n0 Y 1 Y")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I6 I5 I6"));
}

void ControlWordsTest::severalExitsShareOneLabel()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(": T DUP 0 = IF EXIT THEN DUP 1 = IF EXIT THEN 100 + ;\n0 T 1 T 2 T")),
             QString());
    // 0 leaves by the first EXIT and 1 by the second, both unchanged. 2 passes both tests and
    // becomes 102.
    QCOMPARE(fixture.stack(), QStringLiteral("I0 I1 I102"));
    PCFA *word = fixture.interpreter.find(QStringLiteral("T"));
    QVERIFY(word->exitLabel);
    // The label is the very last element, so a branch to it from any EXIT passes over all the
    // remaining code.
    QCOMPARE(word->last, static_cast<pcode *>(word->exitLabel));
}

QTEST_APPLESS_MAIN(ControlWordsTest)
#include "tst_controlwords.moc"
