// Evaluation and statements: values, types, arrays, loops, GOTO, PRINT and
// data blocks, with the run-time errors they raise.
#include "stapltestsupport.h"
#include "tests/teststop.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

// Executes small scripts and compares what they print, or the run-time error that ends them, with
// the expected transcript entries. Rows of procedureBodies_data hold only statements, which
// inProcedure turns into a script, while scripts_data supplies whole scripts for behaviour that
// spans procedures, data blocks and actions. Both first require an empty list of check findings,
// so an expected error must come from the run itself. The last two pairs of slots cover loops
// without an end, stopped by a step budget, a deadline or a cancel; the final one builds its
// parser by hand to pass in a cancellation token.
class TestInterpreter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void procedureBodies_data();
    void procedureBodies();
    void scripts_data();
    void scripts();
    void stepBudgetStopsTheRun_data();
    void stepBudgetStopsTheRun();
    void endlessLoopsStopWithinTheBudget_data();
    void endlessLoopsStopWithinTheBudget();
};

void TestInterpreter::procedureBodies_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expected");

    // These helpers add the prefixes under which the transcript records errors and PRINT output,
    // so the rows below show only the text itself.
    auto error = [](const char *message) -> QString { return QStringLiteral("error ") + QLatin1String(message); };
    auto printed = [](const char *text) -> QString { return QStringLiteral("message ") + QLatin1String(text); };

    // Types and comparison.
    QTest::newRow("scalar compared with an array")
        << "INTEGER b[2];\nPRINT 1 == b[];" << QStringList{error("incompatible type")};
    QTest::newRow("integer array compared with a Boolean array")
        << "INTEGER i[2];\nBOOLEAN b[2];\nPRINT i[] != b[];" << QStringList{error("incompatible type")};
    // The leftmost digit of a binary literal is element 0. #1 and #01 therefore differ at element
    // 0, while #10 and #100 agree in elements 0 and 1 and the extra element is 0.
    QTest::newRow("#1 and #01 differ, #10 and #100 are equal")
        << "PRINT #1 == #01, #10 == #100, #1 != #01;" << QStringList{printed("011")};
    QTest::newRow("bad type") << "PRINT #1 + 1;" << QStringList{error("bad type")};
    // 4294967295 does not fit a signed 32-bit integer and wraps to -1, so the second comparison
    // gives 0.
    QTest::newRow("relational operators are signed")
        << "PRINT 0 - 1 < 0, 4294967295 > 0, 3 <= 3, 2 >= 3;" << QStringList{printed("1010")};
    // An array is no valid operand here, but the left side already decides the first two results,
    // so the array raises no error.
    QTest::newRow("logical operators decide early")
        << "BOOLEAN b[2];\nPRINT 0 && b[], 1 || b[], 1 && 0;" << QStringList{printed("010")};

    // Conditions.
    QTest::newRow("IF 2") << "IF 2 THEN PRINT 1;" << QStringList{error("Boolean value '0' or '1' expected, evaluated '2'")};
    QTest::newRow("IF of a negative number")
        << "IF 0 - 1 THEN PRINT 1;" << QStringList{error("Boolean value '0' or '1' expected, evaluated '-1'")};
    QTest::newRow("array as a condition")
        << "BOOLEAN a[2];\nIF a[] THEN PRINT 1;" << QStringList{error("Boolean value '0' or '1' expected, evaluated an array")};
    QTest::newRow("IF with THEN and ELSE")
        << "IF 1 THEN PRINT \"then\"; ELSE PRINT \"else\";\nIF 0 THEN PRINT \"then\"; ELSE PRINT \"else\";"
        << QStringList{printed("then"), printed("else")};
    QTest::newRow("a BOOLEAN scalar holds any integer until it is a condition")
        << "BOOLEAN b = 5;\nPRINT b;\nIF b THEN PRINT 1;"
        << QStringList{printed("5"), error("Boolean value '0' or '1' expected, evaluated '5'")};

    // Arrays.
    QTest::newRow("dimension 0") << "BOOLEAN a[0];" << QStringList{error("bad array dimension '0' for 'A[]'")};
    QTest::newRow("dimension 16384") << "BOOLEAN a[16384];\nPRINT \"ok\";" << QStringList{printed("ok")};
    QTest::newRow("dimension 16385") << "INTEGER a[16385];" << QStringList{error("bad array dimension '16385' for 'A[]'")};
    // Reading past the end gives 0 instead of an error; the next rows show that writing there, or
    // below 0, is refused.
    QTest::newRow("element 9 of eight reads 0") << "BOOLEAN a[8] = $FF;\nPRINT a[9], a[7];" << QStringList{printed("01")};
    QTest::newRow("element 9 of eight written")
        << "BOOLEAN a[8];\na[9] = 1;" << QStringList{error("array index out of bounds")};
    QTest::newRow("negative element written")
        << "INTEGER a[8];\na[0 - 1] = 1;" << QStringList{error("array index out of bounds")};
    // A descending range keeps the literal's order: its leftmost digit goes to a[0], giving 1, 1,
    // 0, 1.
    QTest::newRow("#1101 into 3..0")
        << "BOOLEAN a[4];\na[3..0] = #1101;\nPRINT a[0], a[1], a[2], a[3];" << QStringList{printed("1101")};
    // An ascending range reverses the order: the leftmost digit goes to a[3], so a[3]=1, a[2]=1,
    // a[1]=0 and a[0]=1, printed from a[0] as 1011.
    QTest::newRow("#1101 into 0..3")
        << "BOOLEAN a[4];\na[0..3] = #1101;\nPRINT a[0], a[1], a[2], a[3];" << QStringList{printed("1011")};
    QTest::newRow("range beyond the array written")
        << "BOOLEAN a[4];\na[4..0] = #1;" << QStringList{error("array index out of bounds")};
    QTest::newRow("range read in both orders")
        << "BOOLEAN a[8] = $A5;\nPRINT a[7..4], \" \", a[0..3], \" \", a[9..8];" << QStringList{printed("$a $a $0")};
    // 16384 elements is the longest range allowed, equal to the largest array. Elements 8 to 16383
    // read as 0, and the comparison treats the shorter a[] as equal to that.
    QTest::newRow("range read of 16384 elements")
        << "BOOLEAN a[8] = $FF;\nPRINT a[16383..0] == a[];" << QStringList{printed("1")};
    QTest::newRow("range read longer than the largest array")
        << "BOOLEAN a[8];\nPRINT a[16384..0];" << QStringList{error("array index out of bounds")};
    // This range spans 4294967296 elements. Computed in 32 bits the length would wrap to 0 and
    // slip under the limit, so the bounds check needs wider arithmetic.
    QTest::newRow("range read across the whole integer range")
        << "BOOLEAN a[8];\nPRINT a[2147483647..(0 - 2147483647 - 1)];" << QStringList{error("array index out of bounds")};
    // 7 becomes 1 in the Boolean element and stays 7 in the integer one, hence "17". A BOOLEAN
    // scalar, by contrast, keeps its 5 in the row further up.
    QTest::newRow("Boolean elements are normalised, integer ones kept")
        << "BOOLEAN b[2];\nINTEGER i[2];\nb[0] = 7;\ni[0] = 7;\nPRINT b[0], i[0];" << QStringList{printed("17")};
    // The scalar is not spread over the elements: all four former ones are cleared.
    QTest::newRow("scalar into a range writes zeros")
        << "BOOLEAN a[4] = #1111;\na[] = 1;\nPRINT a[];" << QStringList{printed("$0")};
    QTest::newRow("indexed scalar") << "INTEGER x;\nPRINT x[0];" << QStringList{error("indexed value is not an array")};
    QTest::newRow("array assigned to a scalar")
        << "INTEGER x;\nBOOLEAN a[2];\nx = a[];" << QStringList{error("can't assign array to scalar X")};
    QTest::newRow("whole array assigned without brackets")
        << "BOOLEAN a[2];\na = 1;" << QStringList{error("can't assign to whole array 'A', use 'A[]'")};

    // PRINT.
    QTest::newRow("PRINT $a5") << "BOOLEAN a[8] = $A5;\nPRINT a[], \" \", $A5;" << QStringList{printed("$a5 $a5")};
    // Integer arrays print from the highest index down, so i[2] comes first.
    QTest::newRow("PRINT [5, 4, 3]")
        << "INTEGER i[3];\ni[0] = 3;\ni[1] = 4;\ni[2] = 5;\nPRINT i[];" << QStringList{printed("[5, 4, 3]")};
    QTest::newRow("string followed by 5") << "PRINT \"n=\", 5;" << QStringList{printed("n=5")};
    QTest::newRow("integer array followed by further items")
        << "INTEGER i[2] = 9;\nPRINT i[], \"x\", 1, i[];" << QStringList{printed("[0, 0]x1[0, 0]")};
    // Five bits need two hex digits, giving $1f, and an empty literal prints as a bare $.
    QTest::newRow("empty PRINT and odd sizes")
        << "BOOLEAN b[5] = #11111;\nPRINT;\nPRINT b[], #;" << QStringList{printed(""), printed("$1f$")};

    // Loops and jumps.
    QTest::newRow("FOR 1 TO 3")
        << "INTEGER i;\nINTEGER n;\nFOR i = 1 TO 3;\nn = n + 1;\nNEXT i;\nPRINT n, \" \", i;" << QStringList{printed("3 3")};
    // The loop variable is not assigned when no pass is made, so i keeps its 7.
    QTest::newRow("FOR with a start above the end")
        << "INTEGER i = 7;\nFOR i = 5 TO 3;\nPRINT \"x\";\nNEXT i;\nPRINT i;" << QStringList{printed("7")};
    // The step is added to whatever the body left behind: 1 becomes 2, then 5; 5 becomes 6, then
    // 9; 9 becomes 10, then 13, which is past 10.
    QTest::newRow("FOR with STEP and a body that changes the variable")
        << "INTEGER i;\nFOR i = 1 TO 10 STEP 3;\nPRINT i;\ni = i + 1;\nNEXT i;"
        << QStringList{printed("1"), printed("5"), printed("9")};
    // The end has to be recognised without storing a further increment, since 2147483647 + 1 would
    // wrap to a negative number and the loop would go on.
    QTest::newRow("FOR up to the largest integer ends")
        << "INTEGER i;\nINTEGER n;\nFOR i = 2147483645 TO 2147483647;\nn = n + 1;\nNEXT i;\nPRINT n, \" \", i;"
        << QStringList{printed("3 2147483647")};
    QTest::newRow("WHILE") << "INTEGER n;\nWHILE n < 3;\nn = n + 1;\nWEND;\nPRINT n;" << QStringList{printed("3")};
    // The first loop leaves n at 3. The second has a condition that is true at once, yet its body
    // runs before the test and makes it 4.
    QTest::newRow("REPEAT runs its body until the condition holds")
        << "INTEGER n;\nREPEAT;\nn = n + 1;\nUNTIL n == 3;\nREPEAT;\nn = n + 1;\nUNTIL 1;\nPRINT n;" << QStringList{printed("4")};
    QTest::newRow("GOTO backwards")
        << "INTEGER n;\nL: n = n + 1;\nIF n < 3 THEN GOTO L;\nPRINT n;" << QStringList{printed("3")};
    QTest::newRow("GOTO out of a loop")
        << "INTEGER n;\nWHILE 1;\nn = n + 1;\nIF n == 4 THEN GOTO OUT;\nWEND;\nOUT: PRINT n;" << QStringList{printed("4")};
    // The semantic checks accept a label inside a nested block, so this jump fails only when
    // executed.
    QTest::newRow("GOTO into a nested block")
        << "GOTO L;\nBEGIN\nL: PRINT 1;\nEND;" << QStringList{error("Compiler error: can't find label 'L'")};
    // The operand is not evaluated either, otherwise 1 / 0 would end the run.
    QTest::newRow("EXIT does nothing") << "EXIT 1 / 0;\nPRINT \"after\";" << QStringList{printed("after")};

    // Operators given a meaning here.
    QTest::newRow("remainder, not, complement, xor")
        << "PRINT 7 % 3, \" \", (0 - 7) % 3, \" \", !0, !5, \" \", ~0, \" \", 6 ^ 3;" << QStringList{printed("1 -1 10 -1 5")};
    // Counts outside 0 to 31 have defined results here, unlike in C++: a left shift gives 0, and a
    // right shift gives the sign, -1 for -8 and 0 for 8.
    QTest::newRow("shifts")
        << "PRINT 1 << 4, \" \", (0 - 8) >> 1, \" \", 1 << 32, \" \", 1 << (0 - 1), \" \", (0 - 8) >> 40, \" \", 8 >> 40;"
        << QStringList{printed("16 -4 0 0 -1 0")};
    QTest::newRow("padding and WAIT have no effect")
        << "PREDR 4, #0000;\nPOSTIR 2;\nPREIR 1;\nPOSTDR 0;\nWAIT IDLE, 10 CYCLES, 1 USEC, IDLE;\nPRINT \"ok\";"
        << QStringList{printed("ok")};

    // Wrap-around arithmetic and division.
    QTest::newRow("numbers and sums wrap")
        << "PRINT 4294967295, \" \", 2147483647 + 1, \" \", 65536 * 65536, \" \", 0 - 2147483647 - 2;"
        << QStringList{printed("-1 -2147483648 0 2147483647")};
    QTest::newRow("division truncates toward zero") << "PRINT (0 - 7) / 2, \" \", 7 / 2;" << QStringList{printed("-3 3")};
    QTest::newRow("division by zero") << "PRINT 1 / 0;" << QStringList{error("division by zero")};
    QTest::newRow("remainder by zero") << "PRINT 1 % 0;" << QStringList{error("division by zero")};
    // The true quotient, 2147483648, does not fit, and in C++ both operations on these operands
    // are undefined, so the interpreter must handle a divisor of -1 itself.
    QTest::newRow("smallest integer by -1 wraps")
        << "INTEGER m = 0 - 2147483647 - 1;\nPRINT m / (0 - 1), \" \", m % (0 - 1);" << QStringList{printed("-2147483648 0")};

}

void TestInterpreter::procedureBodies()
{
    QFETCH(QString, body);
    QFETCH(QStringList, expected);
    const STAPLTestRun run = runSTAPLText(inProcedure(body));
    // errorLines picks out the findings that carry a file and line; run-time errors are not among
    // them, so this holds for rows that expect an error too.
    QCOMPARE(errorLines(run.transcript), QStringList{});
    QCOMPARE(executed(run.transcript), expected);
}

void TestInterpreter::scripts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // P raises v from 1 to 2 and Q prints 2; initialising the block again for Q would print 1.
    QTest::newRow("data block initialised once, shared by two procedures")
        << "DATA D;\nINTEGER v = 1;\nENDDATA;\nPROCEDURE P USES D;\nv = v + 1;\nENDPROC;\n"
           "PROCEDURE Q USES D;\nPRINT v;\nENDPROC;\nACTION A = P, Q;"
        << QStringList{"message 2"};
    QTest::newRow("a block's initial value with an unknown name fails at run time")
        << "DATA D;\nINTEGER v = w;\nENDDATA;\nPROCEDURE P USES D;\nENDPROC;\nACTION A = P;"
        << QStringList{"error compiler error: no definition of 'W' in execution context"};
    // C stores 5 after printing, yet the second call prints 0 again: a procedure's own variables
    // start afresh at every CALL, unlike those of a data block.
    QTest::newRow("variables keep their values between calls")
        << "PROCEDURE C;\nINTEGER n;\nPRINT n;\nn = 5;\nENDPROC;\nPROCEDURE P USES C;\nCALL C;\nCALL C;\nENDPROC;\nACTION A = P;"
        << QStringList{"message 0", "message 0"};
    QTest::newRow("a procedure calling itself")
        << "PROCEDURE A USES A;\nCALL A;\nENDPROC;\nACTION X = A;" << QStringList{"error nesting or recursion too deep"};
    QTest::newRow("two procedures calling each other")
        << "PROCEDURE A USES B;\nCALL B;\nENDPROC;\nPROCEDURE B USES A;\nCALL A;\nENDPROC;\nACTION X = A;"
        << QStringList{"error nesting or recursion too deep"};
    // Action A gives p and q, passing over NOPE without an error, and B gives the last p.
    QTest::newRow("every action and every item runs, marked or not, unknown items skipped")
        << "ACTION A = P OPTIONAL, NOPE, Q RECOMMENDED;\nACTION B = P;\nPROCEDURE P;\nPRINT \"p\";\nENDPROC;\n"
           "PROCEDURE Q;\nPRINT \"q\";\nENDPROC;"
        << QStringList{"message p", "message q", "message p"};
}

void TestInterpreter::scripts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const STAPLTestRun run = runSTAPLText(text);
    QCOMPARE(errorLines(run.transcript), QStringList{});
    QCOMPARE(executed(run.transcript), expected);
}

// None of these loops has a statement in its body that does work, so the turns and jumps
// themselves must use up steps.
void TestInterpreter::stepBudgetStopsTheRun_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("empty WHILE") << "WHILE 1;\nWEND;";
    QTest::newRow("empty REPEAT") << "REPEAT;\nUNTIL 0;";
    QTest::newRow("GOTO loop") << "L: GOTO L;";
    // i moves down from 1, away from the end value 2, so the loop would take some two thousand
    // million turns before wrapping.
    QTest::newRow("empty FOR with a negative step") << "INTEGER i;\nFOR i = 1 TO 2 STEP 0 - 1;\nNEXT i;";
}

void TestInterpreter::stepBudgetStopsTheRun()
{
    QFETCH(QString, body);
    const STAPLTestRun run = runSTAPLText(inProcedure(body), QStringLiteral("t.stp"),
                                          STAPLJTAGProvider::Status::Available, 5000);
    QCOMPARE(executed(run.transcript),
             QStringList{"error the STAPL script stopped: its budget of 5000 steps ran out"});
}

// Nested loops to the largest integer would run for ever: a small time budget
// or a cancel from another thread ends them with a message naming the cause.
void TestInterpreter::endlessLoopsStopWithinTheBudget_data()
{
    QTest::addColumn<bool>("cancelFromThread");
    QTest::addColumn<QString>("message");
    QTest::newRow("deadline") << false << "error the STAPL script stopped: its time budget of 150 ms ran out";
    QTest::newRow("cancel") << true << "error the STAPL script was cancelled";
}

void TestInterpreter::endlessLoopsStopWithinTheBudget()
{
    QFETCH(bool, cancelFromThread);
    QFETCH(QString, message);
    const QString text = inProcedure(QStringLiteral("INTEGER i;\nINTEGER j;\nFOR i = 0 TO 2147483647;\n"
                                                    "FOR j = 0 TO 2147483647;\nNEXT j;\nNEXT i;"));
    // Order matters: the provider holds a pointer to the model, and the parser is given the log
    // and the provider, so the parser is declared last of these and destroyed first.
    STAPLTapModel model;
    STAPLFixedProvider provider(STAPLJTAGProvider::Status::Available, &model);
    STAPLRecordingLog log;
    STAPLParser parser(log, &provider);
    parser.setUp();
    TestStop stop(cancelFromThread, QStringLiteral("the STAPL script"));
    // The token has to be in place before runSTAPLScript, which returns only once the run has
    // ended.
    parser.setCancellation(stop.token);
    QElapsedTimer timer;
    timer.start();
    runSTAPLScript(parser, QStringLiteral("t.stp"), text);
    stop.join();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(executed(log.transcript()), QStringList{message});
}

QTEST_GUILESS_MAIN(TestInterpreter)
#include "tst_interpreter.moc"
