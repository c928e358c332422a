// The semantic checks: duplicate and undeclared names, USES, and that a
// finding keeps the script from running.
#include "stapltestsupport.h"

#include <QTest>

// Runs short STAPL scripts through runSTAPLText and compares the error lines of the recorded
// transcript with the expected ones. The rows of findings_data feed findings, which also requires
// the execution group to appear exactly when a row expects no finding. The remaining two slots use
// one script apiece: one fixes the transcript of a script without findings, the other supplies an
// expression deep enough to strain a recursive walk. The class has no data members, so the slots
// share no state and can run in any order.
class TestChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findings_data();
    void findings();
    void cleanScriptOnlyAnnouncesProcedures();
    void deepTreesAreNotWalkedForEver();
};

void TestChecks::findings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Every finding carries the line at which parsing stopped.
    QTest::newRow("duplicate procedures")
        << "PROCEDURE P;\nENDPROC;\nPROCEDURE P;\nENDPROC;\nPROCEDURE P;\nENDPROC;"
        << QStringList{"t.stp(6): error: procedure 'P' already defined", "t.stp(6): error: procedure 'P' already defined"};
    QTest::newRow("data block used twice")
        << "DATA D;\nBOOLEAN a;\nINTEGER b[2];\nENDDATA;\nPROCEDURE P USES D, D;\nENDPROC;\n"
        << QStringList{"t.stp(7): error: data block 'D' already defined", "t.stp(7): error: variable 'A' already defined",
                       "t.stp(7): error: variable 'B' already defined"};
    QTest::newRow("variable clashing with a used block's variable")
        << "DATA D;\nBOOLEAN a;\nENDDATA;\nPROCEDURE P USES D;\nINTEGER a;\nENDPROC;"
        << QStringList{"t.stp(6): error: variable 'A' already defined"};
    QTest::newRow("variable declared twice, once in a block")
        << "PROCEDURE P;\nINTEGER x;\nBEGIN INTEGER x; END;\nENDPROC;"
        << QStringList{"t.stp(4): error: variable 'X' already defined"};
    QTest::newRow("label defined twice")
        << "PROCEDURE P;\nL: L:\nENDPROC;" << QStringList{"t.stp(3): error: label 'L' already defined"};
    // Q is defined in the script, but that is not enough: the calling procedure has to list it in
    // USES.
    QTest::newRow("CALL of a procedure missing from USES")
        << "ACTION A = P;\nPROCEDURE Q;\nENDPROC;\nPROCEDURE P;\nCALL Q;\nENDPROC;"
        << QStringList{"t.stp(6): error: undeclared procedure 'Q', assuming 'PROCEDURE Q;'"};
    // Three uses of x in P give one finding; Q starts over and gives the second.
    QTest::newRow("undeclared identifier once per procedure")
        << "PROCEDURE P;\nx = x + x;\nENDPROC;\nPROCEDURE Q;\nPRINT x;\nENDPROC;"
        << QStringList{"t.stp(6): error: undeclared variable 'X', assuming 'BOOLEAN X;'",
                       "t.stp(6): error: undeclared variable 'X', assuming 'BOOLEAN X;'"};
    QTest::newRow("undeclared label")
        << "PROCEDURE P;\nGOTO M;\nGOTO M;\nENDPROC;" << QStringList{"t.stp(4): error: undeclared label 'M', assuming 'M:'"};
    QTest::newRow("using what does not exist")
        << "PROCEDURE P USES NOPE;\nENDPROC;" << QStringList{"t.stp(2): error: using undeclared procedure or data block 'NOPE'"};
    // USES X brings in the block, so v is known and PRINT v is accepted, while CALL X finds no
    // procedure of that name.
    QTest::newRow("a name of a block and a procedure counts as the block")
        << "DATA X;\nINTEGER v;\nENDDATA;\nPROCEDURE X;\nENDPROC;\nPROCEDURE P USES X;\nCALL X;\nPRINT v;\nENDPROC;"
        << QStringList{"t.stp(9): error: undeclared procedure 'X', assuming 'PROCEDURE X;'"};
    QTest::newRow("a block's variables are seen only through USES")
        << "DATA D;\nINTEGER v;\nENDDATA;\nPROCEDURE P;\nPRINT v;\nENDPROC;"
        << QStringList{"t.stp(6): error: undeclared variable 'V', assuming 'BOOLEAN V;'"};
    // A use may precede its declaration. No ACTION names P, so the jump into the nested block is
    // only checked here and not executed.
    QTest::newRow("declarations anywhere in the body, labels in nested blocks")
        << "PROCEDURE P;\nPRINT y;\nGOTO L;\nBEGIN L: END;\nINTEGER y;\nENDPROC;" << QStringList{};
    // W is declared nowhere, yet no finding is expected; the name is looked up only when the block
    // is initialised during a run.
    QTest::newRow("a block's initial values are not checked")
        << "DATA D;\nINTEGER v = w;\nENDDATA;\nPROCEDURE P USES D;\nENDPROC;" << QStringList{};
}

void TestChecks::findings()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const STAPLTestRun run = runSTAPLText(text);
    QCOMPARE(errorLines(run.transcript), expected);
    QVERIFY(run.transcript.contains(QStringLiteral("begin Semantic checking")));
    QCOMPARE(run.transcript.contains(QStringLiteral("begin Executing script")), expected.isEmpty());
}

void TestChecks::cleanScriptOnlyAnnouncesProcedures()
{
    const STAPLTestRun run =
        runSTAPLText(QStringLiteral("PROCEDURE Q;\nENDPROC;\nPROCEDURE P USES Q;\nINTEGER i;\nCALL Q;\nENDPROC;"));
    const qsizetype begin = run.transcript.indexOf(QStringLiteral("begin Semantic checking"));
    QVERIFY(begin >= 0);
    // Four entries include the closing "end", so any additional message inside the group would
    // break the comparison.
    QCOMPARE(run.transcript.mid(begin, 4),
             (QStringList{"begin Semantic checking", "message Checking procedure Q", "message Checking procedure P", "end"}));
}

void TestChecks::deepTreesAreNotWalkedForEver()
{
    // A long chain of operators makes a tree as deep as it is long; the
    // checks stop descending and the run stops with an error, neither of
    // them overflows the stack.
    const QString chain = QStringLiteral("1") + QStringLiteral(" + 1").repeated(200000);
    const STAPLTestRun run = runSTAPLText(inProcedure(QStringLiteral("INTEGER x = ") + chain + QStringLiteral(";")));
    // The checks report nothing about the tree they gave up on, so the script still reaches
    // execution, where the depth limit produces the only entry.
    QCOMPARE(errorLines(run.transcript), QStringList{});
    QCOMPARE(executed(run.transcript), QStringList{"error nesting or recursion too deep"});
}

QTEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
