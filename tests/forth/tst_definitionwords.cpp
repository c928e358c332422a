// Defining words (":", ";", :NONAME, CREATE, DOES>, VARIABLE, CONSTANT,
// VALUE, TO, IMMEDIATE, RECURSE) and the words of compilation state and
// execution tokens, run as console lines.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// The table-driven tests judge a word by the stack and error text it leaves. The others also read
// the interpreter's word list, data region and open definition, or the recorded warnings, since
// those effects never show on the stack. When several lines of a row fail, the expected errors are
// joined with a bar.
class DefinitionWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void definitions_data();
    void definitions();
    void executionTokens_data();
    void executionTokens();
    void redefinitionWarnings_data();
    void redefinitionWarnings();
    void nonameIsInNoWordList();
    void dataSpaceOutlivesItsDefinition();
    void failedSemicolonLeavesDefinitionUnentered();
};

void DefinitionWordsTest::definitions_data()
{
    addConsoleColumns();

    QTest::newRow("colon definition") << ": SQ DUP * ;\n3 SQ" << "I9" << "";
    QTest::newRow("lower-case name") << ": sq dup * ;\n4 SQ" << "I16" << "";
    // A name is not entered until its semicolon succeeds, so the SQ inside the new body still
    // finds the old one: 3 * 3 + 1 = 10.
    QTest::newRow("redefinition calls the old word") << ": SQ DUP * ;\n: SQ SQ 1 + ;\n3 SQ" << "I10" << "";
    // RECURSE is needed because FACT cannot be found by name while its own body is being compiled.
    // The calls go down from 5 to 1, where 1 > fails and leaves 1, and the products then build up
    // to 120.
    QTest::newRow("RECURSE calls the new word")
        << ": FACT DUP 1 > IF DUP 1 - RECURSE * THEN ;\n5 FACT" << "I120" << "";
    QTest::newRow("CREATE with commas") << "CREATE T 1 , 2 ,\nT @ T CHAR+ @" << "I1 I2" << "";
    QTest::newRow("CREATE alone pushes nothing") << "CREATE T" << "" << "";
    QTest::newRow("CREATE then T") << "CREATE T\nT" << "AT+0" << "";
    // CREATE inside CONST takes the name FIVE and the comma puts 5 in its first cell. Running FIVE
    // pushes that cell's address, then the part after DOES> fetches from it.
    QTest::newRow("CONST with DOES>") << ": CONST CREATE , DOES> @ ;\n5 CONST FIVE\nFIVE" << "I5" << "";
    QTest::newRow("two words of one defining word")
        << ": CONST CREATE , DOES> @ ;\n5 CONST FIVE 6 CONST SIX\nSIX FIVE" << "I6 I5" << "";
    // An ordinary child pushes its address before the DOES> part runs, which would give AM+0 I7.
    // With that part immediate, the 7 comes first.
    QTest::newRow("IMMEDIATE after DOES> marks the DOES> part")
        << ": MARK CREATE DOES> 7 ; IMMEDIATE\nMARK M\nM" << "I7 AM+0" << "";
    QTest::newRow("DOES> while interpreting") << "DOES>" << "" << "interpreting a compile-only word";
    QTest::newRow(":NONAME with EXECUTE") << "3 :NONAME DUP + ; EXECUTE" << "I6" << "";
    QTest::newRow("CONSTANT") << "5 CONSTANT FIVE\nFIVE FIVE" << "I5 I5" << "";
    // The name is read before the value is popped. The underflow then drops the rest of the line,
    // so 1 is not pushed, and K stays undefined for the second line.
    QTest::newRow("CONSTANT on an empty stack consumes the name")
        << "CONSTANT K 1\nK" << "" << "stack underflow|undefined word: K";
    QTest::newRow("CONSTANT of a float") << "1.5E0 CONSTANT F\nF" << "F1.5" << "";
    QTest::newRow("CONSTANT of a string") << "S\" ab\" CONSTANT S\nS" << "Sab" << "";
    QTest::newRow("VALUE") << "5 VALUE V\nV" << "I5" << "";
    QTest::newRow("TO while interpreting") << "5 VALUE V\n7 TO V\nV" << "I7" << "";
    QTest::newRow("TO compiled") << "5 VALUE V\n: SETV TO V ;\n9 SETV V" << "I9" << "";
    QTest::newRow("TO stores any kind") << "5 VALUE V\n2.5E0 TO V V" << "F2.5" << "";
    // The target is checked before the value is popped, so 1 stays on the stack; the same holds
    // for the unknown word in the next row.
    QTest::newRow("TO of a constant") << "5 CONSTANT K\n1 TO K" << "I1" << "no store method defined: K";
    QTest::newRow("TO of an unknown word") << "1 TO NOWHERE" << "I1" << "undefined word: NOWHERE";
    QTest::newRow("VALUE on an empty stack") << "VALUE V" << "" << "stack underflow";
    QTest::newRow("VARIABLE") << "VARIABLE X\n5 X ! X @" << "I5" << "";
    // VARIABLE and CONSTANT leave no current definition for IMMEDIATE to mark, unlike a colon
    // definition, which stays current after its semicolon.
    QTest::newRow("IMMEDIATE after VARIABLE") << "VARIABLE X IMMEDIATE" << "" << "no current definition";
    QTest::newRow("IMMEDIATE after CONSTANT") << "1 CONSTANT K IMMEDIATE" << "" << "no current definition";
    QTest::newRow("IMMEDIATE runs the word while compiling")
        << ": SEVEN 7 ; IMMEDIATE\n: G SEVEN ;\nG" << "I7" << "";
    QTest::newRow("comma after a colon definition still fills CREATE's region")
        << "CREATE X 1 ,\n: G 2 ;\n3 ,\nX @ X CHAR+ @" << "I1 I3" << "";
    // CREATE opens a definition but puts nothing on the control stack, so the semicolon underflows
    // there. In the IF row below it finds an entry, but of the wrong kind, and reports a different
    // error.
    QTest::newRow("semicolon after CREATE with an empty control stack")
        << "CREATE X ;" << "" << "control structure mismatch: control stack underflow";
    QTest::newRow("semicolon while interpreting with nothing open") << ";" << "" << "no current definition";
    // G stays the current definition after it is sealed, which is why the second semicolon can
    // name it instead of reporting that there is none.
    QTest::newRow("semicolon after a sealed definition")
        << ": G ;\n;" << "" << "sealed definition: G";
    QTest::newRow("semicolon meets an IF")
        << ": G 1 IF ;" << "" << "control structure mismatch: no <colon-sys> on control stack; unterminated control structure?";
    QTest::newRow("RECURSE with nothing open") << "RECURSE" << "" << "no current definition";
    // The error must also end compilation, or 1 and 2 would be compiled instead of pushed.
    QTest::newRow("a failed line leaves interpreting") << ": G NOWHERE ;\n1 2" << "I1 I2" << "undefined word: NOWHERE";
}

void DefinitionWordsTest::definitions()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void DefinitionWordsTest::executionTokens_data()
{
    addConsoleColumns();

    QTest::newRow("STATE while interpreting") << "STATE" << "I0" << "";
    // S is immediate, so it runs while G is being compiled and pushes 1; LITERAL then compiles
    // that 1 into G.
    QTest::newRow("STATE at compile time") << ": S STATE ; IMMEDIATE\n: G S LITERAL ;\nG" << "I1" << "";
    // STATE pushes the flag itself, not the address of a cell holding it, so a fetch from it
    // fails.
    QTest::newRow("STATE pushes no address") << "STATE @" << "" << "invalid address: not a data address";
    QTest::newRow("[ while interpreting") << "[" << "" << "interpreting a compile-only word";
    // The brackets suspend compilation, so 2 3 + is worked out once, while L is being compiled,
    // and L holds the finished 5.
    QTest::newRow("] then [ inside a definition") << ": L [ 2 3 + ] LITERAL ;\nL" << "I5" << "";
    QTest::newRow("] with no open definition compiles into nothing")
        << "] 1" << "" << "no current definition";
    QTest::newRow("' DUP EXECUTE") << "4 ' DUP EXECUTE" << "I4 I4" << "";
    QTest::newRow("' of lower case") << "4 ' dup EXECUTE" << "I4 I4" << "";
    // The name is folded to upper case before the lookup, as the error text shows.
    QTest::newRow("' of an unknown word") << "' nowhere" << "" << "undefined word: NOWHERE";
    QTest::newRow("['] inside a definition") << ": G ['] DUP ;\n2 G EXECUTE" << "I2 I2" << "";
    QTest::newRow("['] while interpreting") << "['] DUP" << "" << "interpreting a compile-only word";
    QTest::newRow("EXECUTE of an integer") << "3 EXECUTE" << "" << "invalid address: not a code address";
    QTest::newRow("EXECUTE on an empty stack") << "EXECUTE" << "" << "stack underflow";
    QTest::newRow(">BODY of a CREATEd word") << "CREATE X\n' X >BODY X" << "AX+0 AX+0" << "";
    QTest::newRow(">BODY of a value") << "5 VALUE V\n' V >BODY" << ""
                                      << ">BODY not allowed on imported word V";
    QTest::newRow(">BODY of a colon definition") << ": G ;\n' G >BODY" << "" << "G does not have a PFA";
    QTest::newRow(">BODY of a string") << "S\" x\" >BODY" << "" << "invalid address: not a code address";
    // COMPILE-DUP does not duplicate anything when it runs; it appends a call of DUP to D2, the
    // definition then open.
    QTest::newRow("POSTPONE of a plain word")
        << ": COMPILE-DUP POSTPONE DUP ; IMMEDIATE\n: D2 COMPILE-DUP ;\n4 D2" << "I4 I4" << "";
    // POSTPONE holds IF back until MY-IF runs, so the branch is built in G: 0 takes the ELSE part
    // and -1 the first part.
    QTest::newRow("POSTPONE of an immediate word")
        << ": MY-IF POSTPONE IF ; IMMEDIATE\n: G MY-IF 1 ELSE 2 THEN ;\n0 G -1 G" << "I2 I1" << "";
    QTest::newRow("[COMPILE] of an immediate word")
        << ": MY-THEN [COMPILE] THEN ; IMMEDIATE\n: G IF 1 MY-THEN 2 ;\n0 G" << "I2" << "";
    // Unlike POSTPONE, [COMPILE] puts the call of a plain word straight into G, so G itself
    // duplicates the 3.
    QTest::newRow("[COMPILE] calls a plain word")
        << ": G [COMPILE] DUP ;\n3 G" << "I3 I3" << "";
    QTest::newRow("POSTPONE of an unknown word") << ": G POSTPONE NOWHERE ;" << "" << "undefined word: NOWHERE";
    QTest::newRow("COMPILE, appends a call") << ": G [ ' DUP COMPILE, ] ;\n5 G" << "I5 I5" << "";
    QTest::newRow("LITERAL of a float") << ": G [ 1.5E0 ] LITERAL ;\nG G" << "F1.5 F1.5" << "";
    // The open definition is looked for before the value is popped, so 1 survives the error.
    QTest::newRow("LITERAL with nothing open") << "1 LITERAL" << "I1" << "no current definition";
}

void DefinitionWordsTest::executionTokens()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void DefinitionWordsTest::redefinitionWarnings_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("a new SQ") << ": SQ DUP * ;\n: SQ SQ 1 + ;"
                              << QStringList{QStringLiteral("redefining built-in SQ in vocabulary FORTH")};
    // The part after DOES> is entered as a word under one fixed name, so a second defining word
    // collides with the first although A and B differ.
    QTest::newRow("a second DOES> definition")
        << ": A CREATE DOES> ;\n: B CREATE DOES> ;"
        << QStringList{QStringLiteral("redefining built-in DOES>-DOES> in vocabulary FORTH")};
    QTest::newRow("no warning for fresh names") << ": A ;\nVARIABLE B\n1 CONSTANT C\n2 VALUE D" << QStringList();
}

void DefinitionWordsTest::redefinitionWarnings()
{
    QFETCH(QString, lines);
    QFETCH(QStringList, warnings);

    WordsFixture fixture;
    QCOMPARE(fixture.console(lines), QString());
    // The whole list is compared, so an extra, missing or reordered warning fails the row.
    QCOMPARE(fixture.messages.warnings, warnings);
}

void DefinitionWordsTest::nonameIsInNoWordList()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(":NONAME 1 ;")), QString());
    // The token on the stack shows a name, but looking that name up must fail: the token is the
    // way to reach the word.
    QVERIFY(!fixture.interpreter.find(QStringLiteral("(NONAME-CHILD)")));
    QCOMPARE(fixture.stack(), QStringLiteral("C:(NONAME-CHILD)"));
}

// ":" keeps the data region that CREATE made current; CONSTANT, VARIABLE
// and VALUE drop it, so HERE then makes a fresh anonymous region.
void DefinitionWordsTest::dataSpaceOutlivesItsDefinition()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral("CREATE X\n: G ;")), QString());
    QCOMPARE(fixture.interpreter.dataSpace->name, QStringLiteral("X"));
    QCOMPARE(fixture.console(QStringLiteral("VARIABLE Y")), QString());
    // VARIABLE Y has to drop X's region as well as the definition; otherwise a later comma or
    // ALLOT would extend X.
    QVERIFY(!fixture.interpreter.dataSpace);
    QVERIFY(!fixture.interpreter.definition);
    QCOMPARE(fixture.console(QStringLiteral("HERE")), QString());
    QVERIFY(fixture.interpreter.dataSpace->name.startsWith(QLatin1String("(ANON#")));
}

void DefinitionWordsTest::failedSemicolonLeavesDefinitionUnentered()
{
    WordsFixture fixture;
    // BEGIN leaves its own entry on the control stack, on top of the one the semicolon looks for,
    // so the definition is refused and G is never entered in the word list.
    QCOMPARE(fixture.console(QStringLiteral(": G BEGIN ;")),
             QStringLiteral("control structure mismatch: no <colon-sys> on control stack; unterminated control structure?"));
    QVERIFY(!fixture.interpreter.find(QStringLiteral("G")));
}

QTEST_APPLESS_MAIN(DefinitionWordsTest)
#include "tst_definitionwords.moc"
