// The grammar: accepted forms, every error message with the line it is
// reported at, recovery, the error limit and the nesting bound.
#include "stapltestsupport.h"

#include "stapl/stapltokens.h"

#include <QTest>

// Qt Test runs the private slots as tests and takes a slot whose name ends in _data as the source
// of rows for the slot it is named after, so the two names must change together. treeShapes()
// drives a parser directly and walks the tree it built; the other tests run a whole script text
// and judge it by the log.
class TestParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errors_data();
    void errors();
    void tooManyErrorsAfterTheItem();
    void treeShapes();
    void nestingIsBounded_data();
    void nestingIsBounded();
};

void TestParser::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    // Reading ends with the CRC statement, so the unbalanced text behind it brings no error.
    QTest::newRow("NOTE only, then CRC") << "NOTE \"A\" \"B\";\nNOTE \"C\" \"D\";\nCRC 1234; garbage ( ;" << none;
    QTest::newRow("NOTE with one string")
        << "NOTE \"A\";\n" << QStringList{"t.stp(2): error: string expected"};
    QTest::newRow("action list not closed by a semicolon")
        << "ACTION A = P, Q\nPROCEDURE P;\nENDPROC;\nPROCEDURE Q;\nENDPROC;"
        << QStringList{"t.stp(2): error: ',' expected", "t.stp(2): error: identifier or ';' expected"};
    QTest::newRow("action with description and marked items")
        << "ACTION A \"all\" = P OPTIONAL, P RECOMMENDED, P;\nPROCEDURE P;\nENDPROC;" << none;
    // After the missing name the top level reports the remaining tokens one at a time: "=", "P"
    // and ";" make the three "unexpected token" lines.
    QTest::newRow("action without a name")
        << "ACTION = P;" << QStringList{"t.stp(1): error: identifier expected", "t.stp(1): error: unexpected token",
                                       "t.stp(1): error: unexpected token", "t.stp(1): error: unexpected token"};
    QTest::newRow("CAPTURE with nothing")
        << inProcedure("BOOLEAN c[8];\nDRSCAN 8, #0, CAPTURE ;")
        << QStringList{"t.stp(5): error: bad expression", "t.stp(5): error: variable expected"};
    QTest::newRow("CAPTURE of a number")
        << inProcedure("DRSCAN 8, #0, CAPTURE 3;") << QStringList{"t.stp(4): error: variable expected"};
    QTest::newRow("scan clause neither CAPTURE nor COMPARE")
        << inProcedure("DRSCAN 8, #0, 3;")
        << QStringList{"t.stp(3): error: expected 'CAPTURE' or 'COMPARE'", "t.stp(3): error: ';' expected"};
    QTest::newRow("CAPTURE then COMPARE")
        << inProcedure("BOOLEAN c[8];\nBOOLEAN r;\nIRSCAN 8, #0, CAPTURE c[], COMPARE #1, #1, r;") << none;
    // The refused state also leaves the ";" missing, hence two errors. Recovery then gets past the
    // semicolon, and the IRSTOP on the next line parses normally.
    QTest::newRow("DRSTOP DRSHIFT")
        << inProcedure("DRSTOP DRSHIFT;\nIRSTOP IRPAUSE;")
        << QStringList{"t.stp(3): error: invalid stop state", "t.stp(3): error: ';' expected"};
    QTest::newRow("stop without a state")
        << inProcedure("IRSTOP 3;")
        << QStringList{"t.stp(3): error: expected JTAG state machine state"};
    QTest::newRow("stop with nothing")
        << inProcedure("IRSTOP;") << QStringList{"t.stp(4): error: expected JTAG state machine state"};
    QTest::newRow("STATE without a state")
        << inProcedure("STATE 3;") << QStringList{"t.stp(3): error: bad state requested", "t.stp(3): error: ';' expected"};
    // Minus is not a unary operator; a negative value has to be written as a subtraction, as in
    // the next row. One error is expected here, while "!!1" further down brings a second one for
    // the missing ";".
    QTest::newRow("minus sign refused")
        << inProcedure("INTEGER x = -1;") << QStringList{"t.stp(3): error: bad expression"};
    QTest::newRow("zero minus one accepted") << inProcedure("INTEGER x = 0 - 1;") << none;
    QTest::newRow("a second unary operator is a bad expression")
        << inProcedure("INTEGER x = !!1;")
        << QStringList{"t.stp(3): error: bad expression", "t.stp(3): error: ';' expected"};
    QTest::newRow("empty brackets on the left, a range on the right")
        << inProcedure("BOOLEAN a[8];\nBOOLEAN b[4];\na[] = #10101010;\nb[] = a[7..4];") << none;
    QTest::newRow("every operator")
        << inProcedure("INTEGER x = (1 || 0) && 1 | 2 ^ 3 & 4 == 5 != 6 <= 7 >= 8 < 9 > 1 << 2 >> 3 + 4 - 5 * 6 / 7 % 8;\n"
                       "x = ~x + !x;")
        << none;
    QTest::newRow("missing closing parenthesis")
        << inProcedure("INTEGER x = (1 + 2;")
        << QStringList{"t.stp(4): error: ')' expected"};
    // Recovery drops "3 + 4;" including its semicolon, so PRINT 1; is read as an ordinary next
    // statement and adds no error.
    QTest::newRow("bad statement skips past the semicolon")
        << inProcedure("IF 1 THEN 3 + 4; PRINT 1;") << QStringList{"t.stp(3): error: bad statement"};
    QTest::newRow("ELSE without IF ends the list")
        << inProcedure("INTEGER x;\nELSE x = 1;")
        << QStringList{"t.stp(4): error: ENDPROC expected", "t.stp(4): error: ';' expected",
                       "t.stp(5): error: unexpected token", "t.stp(6): error: unexpected token"};
    QTest::newRow("IF with THEN and ELSE")
        << inProcedure("INTEGER x;\nIF x == 0 THEN x = 1; ELSE x = 2;") << none;
    // A missing THEN is reported and parsing carries on as if it were there, with "x = 1;" still
    // accepted. The row without TO expects the same.
    QTest::newRow("IF without THEN")
        << inProcedure("INTEGER x;\nIF x == 0 x = 1;") << QStringList{"t.stp(4): error: THEN expected"};
    QTest::newRow("IF THEN with no statement")
        << inProcedure("IF 1 THEN ;") << QStringList{"t.stp(4): error: bad statement"};
    QTest::newRow("FOR with STEP, NEXT naming another variable")
        << inProcedure("INTEGER i;\nFOR i = 1 TO 9 STEP 2;\nNEXT j;") << none;
    QTest::newRow("FOR without TO")
        << inProcedure("INTEGER i;\nFOR i = 1 9;\nNEXT i;")
        << QStringList{"t.stp(4): error: TO expected"};
    // A script without errors goes on to be executed, so its loops must end: WHILE leaves n at 3
    // or more, and REPEAT counts it down to 0.
    QTest::newRow("WHILE, REPEAT and BEGIN blocks")
        << inProcedure("INTEGER n;\nWHILE n < 3; n = n + 1; WEND;\nREPEAT; n = n - 1; UNTIL n == 0;\nBEGIN n = 1; END;")
        << none;
    QTest::newRow("WEND missing")
        << inProcedure("WHILE 1; PRINT 1;")
        << QStringList{"t.stp(4): error: WEND expected", "t.stp(4): error: ';' expected",
                       "t.stp(5): error: ENDPROC expected", "t.stp(5): error: ';' expected"};
    QTest::newRow("labels, GOTO, CALL, EXIT, PRINT forms")
        << "ACTION A = P;\nPROCEDURE Q;\nENDPROC;\nPROCEDURE P USES Q;\nGOTO L;\nL: CALL Q;\nEXIT 0;\nPRINT;\nPRINT \"a\", 1, \"b\";\nENDPROC;"
        << none;
    QTest::newRow("padding statements")
        << inProcedure("PREDR 2;\nPREIR 3, #101;\nPOSTDR 0;\nPOSTIR 1, $1;") << none;
    QTest::newRow("the standard WAIT forms")
        << inProcedure("WAIT IDLE, 10 CYCLES, 1 USEC, IDLE;\nWAIT 5 USEC;\nWAIT 3 CYCLES;\nWAIT DRPAUSE, 2 CYCLES, IRPAUSE;\nWAIT 1 USEC, RESET;")
        << none;
    // The wait state and the end state are checked separately, so a single statement can give both
    // errors.
    QTest::newRow("WAIT with invalid states")
        << inProcedure("WAIT DRSHIFT, 10 CYCLES, DREXIT1;")
        << QStringList{"t.stp(3): error: invalid wait-state for WAIT", "t.stp(3): error: invalid end-state for WAIT"};
    QTest::newRow("WAIT without a unit")
        << inProcedure("WAIT 10;") << QStringList{"t.stp(4): error: USEC expected"};
    QTest::newRow("PUSH never starts a statement")
        << inProcedure("PUSH 1;")
        << QStringList{"t.stp(3): error: ENDPROC expected", "t.stp(3): error: ';' expected",
                       "t.stp(4): error: unexpected token", "t.stp(5): error: unexpected token"};
    QTest::newRow("data block")
        << "DATA D;\nBOOLEAN a[8] = $FF;\nINTEGER i = 3;\nENDDATA;" << none;
    QTest::newRow("data block without ENDDATA")
        << "DATA D;\nBOOLEAN a;\n" << QStringList{"t.stp(3): error: ENDDATA expected", "t.stp(3): error: ';' expected"};
    QTest::newRow("top-level statement") << "PRINT 1;"
        << QStringList{"t.stp(1): error: unexpected token", "t.stp(1): error: unexpected token",
                       "t.stp(1): error: unexpected token"};
    QTest::newRow("error at the last token of a line has the next line")
        << "PROCEDURE P;\nINTEGER x = )\n;\nENDPROC;"
        << QStringList{"t.stp(3): error: bad expression", "t.stp(3): error: ';' expected"};
    QTest::newRow("procedure without a name")
        << "PROCEDURE ;\nENDPROC;" << QStringList{"t.stp(2): error: identifier expected"};
}

// The second comparison holds for rows with syntax errors. A script that fails only in the
// semantic check logs no "Compilation failed", so such a script does not belong in these rows.
void TestParser::errors()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const STAPLTestRun run = runSTAPLText(text);
    QCOMPARE(errorLines(run.transcript), expected);
    QCOMPARE(run.transcript.contains(QStringLiteral("message Compilation failed")), !expected.isEmpty());
}

// The limit takes effect between top-level items: the 101 errors inside P are all reported, then
// comes one "too many errors" line, and Q is never begun.
void TestParser::tooManyErrorsAfterTheItem()
{
    QString body;
    for (int i = 0; i < 101; ++i)
        body += QStringLiteral("x = ;\n");
    const QString text = QStringLiteral("PROCEDURE P;\n") + body + QStringLiteral("ENDPROC;\nPROCEDURE Q;\nENDPROC;\n");
    const STAPLTestRun run = runSTAPLText(text);
    const QStringList errors = errorLines(run.transcript);
    QCOMPARE(errors.size(), 102);
    QCOMPARE(errors.first(), QStringLiteral("t.stp(3): error: bad expression"));
    QCOMPARE(errors.at(100), QStringLiteral("t.stp(103): error: bad expression"));
    QCOMPARE(errors.last(), QStringLiteral("t.stp(104): error: too many errors"));
    QVERIFY(run.transcript.contains(QStringLiteral("message Parsing procedure 'P'")));
    QVERIFY(!run.transcript.contains(QStringLiteral("message Parsing procedure 'Q'")));
}

void TestParser::treeShapes()
{
    using namespace STAPLToken;
    STAPLRecordingLog log;
    STAPLParser parser(log);
    parser.setUp();
    parser.setText(QStringLiteral("PROCEDURE P;\nDRSTOP DRSHIFT;\nINTEGER x;\nIF x == 0 THEN x = 1; ELSE x = 2;\n"
                                  "BOOLEAN a[4];\na[] = a[3..0];\nSTATE IDLE DRPAUSE;\nENDPROC;"));
    parser.parseProgram();
    // Both errors come from DRSTOP DRSHIFT: the invalid state and the ";" missed after it. The
    // tree is built all the same, with a node for each of the six statements.
    QCOMPARE(log.errorCount(), 2);
    STAPLTree *procedure = parser.program()->child(0);
    QCOMPARE(procedure->kind, int(Procedure));
    STAPLTree *body = procedure->child(1);
    QCOMPARE(body->kind, int(Sequence));
    QCOMPARE(body->children.size(), 6);

    QCOMPARE(body->child(0)->kind, int(DrStop));
    // Idle takes the place of the refused DRSHIFT, so the node still has a valid state as its
    // child.
    QCOMPARE(body->child(0)->child(0)->kind, int(Idle));

    STAPLTree *scalar = body->child(1)->child(0);
    QCOMPARE(scalar->kind, int(Integer));
    QCOMPARE(scalar->child(0), nullptr);
    QCOMPARE(scalar->integer, 0);
    // The script gives x no initial value, yet the declaration holds a Number node where a written
    // value would be.
    QCOMPARE(body->child(1)->child(1)->child(1)->kind, int(Number));

    STAPLTree *ifNode = body->child(2);
    QCOMPARE(ifNode->kind, int(If));
    // Child 1 is the THEN branch and child 2 the ELSE branch; the 2 checked below is the value
    // assigned in "x = 2".
    QVERIFY(ifNode->child(1) && ifNode->child(2));
    QCOMPARE(ifNode->child(2)->child(1)->integer, 2);

    // Empty brackets become a Range node without children, which stands for the whole array, while
    // a[3..0] on the right has its two bounds as children.
    STAPLTree *wholeTarget = body->child(4)->child(0);
    QCOMPARE(wholeTarget->kind, int(LeftBracket));
    QCOMPARE(wholeTarget->child(1)->kind, int(Range));
    QVERIFY(wholeTarget->child(1)->children.isEmpty());
    QCOMPARE(body->child(4)->child(1)->child(1)->children.size(), 2);

    STAPLTree *state = body->child(5);
    // The states form a chain with the last one outermost: DRPAUSE is on top and IDLE below it.
    // Code that needs them in script order has to start from the innermost node.
    QCOMPARE(state->child(0)->kind, int(DrPause));
    QCOMPARE(state->child(0)->child(0)->kind, int(Idle));
    // No run cleans up here, so the test empties the shared registry itself, after its last look
    // at the nodes.
    STAPLNodeRegistry::instance().clear();
}

void TestParser::nestingIsBounded_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("close");
    QTest::newRow("parentheses") << "(" << "1" << ")";
    // The parentheses between the operators are needed, because a second unary operator directly
    // after the first is a bad expression.
    QTest::newRow("unary operators in parentheses") << "!(~(" << "1" << "))";
    QTest::newRow("IF") << "IF 1 THEN " << "PRINT 1;" << "";
    QTest::newRow("BEGIN") << "BEGIN " << "PRINT 1;" << "END;";
    QTest::newRow("WHILE") << "WHILE 1; " << "PRINT 1;" << "WEND;";
    QTest::newRow("REPEAT") << "REPEAT; " << "PRINT 1;" << "UNTIL 1;";
    QTest::newRow("FOR") << "FOR i = 1 TO 2; " << "PRINT 1;" << "NEXT i;";
}

void TestParser::nestingIsBounded()
{
    QFETCH(QString, open);
    QFETCH(QString, inner);
    QFETCH(QString, close);
    // Deep enough to overflow the stack without the bound.
    const int depth = 100000;
    QString nested = open.repeated(depth) + inner + close.repeated(depth);
    // Rows with a parenthesis are expressions and need an assignment around them; the others are
    // already statements.
    if (open.contains(QLatin1Char('(')))
        nested = QStringLiteral("x = ") + nested + QStringLiteral(";");
    const QString text = QStringLiteral("PROCEDURE P;\n") + nested + QStringLiteral("\nENDPROC;\nPROCEDURE Q;\nENDPROC;");
    const STAPLTestRun run = runSTAPLText(text);
    QCOMPARE(errorLines(run.transcript), QStringList{"t.stp(2): error: nesting too deep"});
    QVERIFY(run.transcript.contains(QStringLiteral("message Compilation failed")));
    QVERIFY(!run.transcript.contains(QStringLiteral("message Parsing procedure 'Q'")));
}

QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
