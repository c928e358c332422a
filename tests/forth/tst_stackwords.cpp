// The stack words: rearranging and copying cells of every kind on the data
// stack, and moving them to and from the return stack.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

class StackWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phrase_data();
    void phrase();
    void returnStack_data();
    void returnStack();
    void fullStack();
    void returnStackOutlivesALine();
};

void StackWordsTest::phrase_data()
{
    addPhraseColumns();

    QTest::newRow("DUP") << "I1" << "DUP" << "I1 I1" << "";
    QTest::newRow("DUP of a string keeps its text") << "Sabc" << "DUP" << "Sabc Sabc" << "";
    QTest::newRow("DUP of an empty cell") << "E" << "DUP" << "E E" << "";
    QTest::newRow("DUP of nothing") << "" << "DUP" << "" << "-3";
    QTest::newRow("DROP") << "I1 F2.5" << "DROP" << "I1" << "";
    QTest::newRow("DROP of nothing") << "" << "DROP" << "" << "-3";
    QTest::newRow("SWAP") << "AX+1 C:DUP" << "SWAP" << "C:DUP AX+1" << "";
    // SWAP pops both cells before it pushes either, so the 1 is gone when the second pop fails.
    QTest::newRow("SWAP of one cell loses it") << "I1" << "SWAP" << "" << "-3";
    QTest::newRow("OVER") << "I1 I2" << "OVER" << "I1 I2 I1" << "";
    QTest::newRow("OVER of one cell") << "I1" << "OVER" << "I1" << "-24";
    QTest::newRow("ROT") << "I1 I2 I3" << "ROT" << "I2 I3 I1" << "";
    QTest::newRow("ROT of two cells") << "I1 I2" << "ROT" << "" << "-3";
    QTest::newRow("-ROT") << "I1 I2 I3" << "-ROT" << "I3 I1 I2" << "";
    QTest::newRow("-ROT undoes ROT") << "I1 Sb F3" << "ROT -ROT" << "I1 Sb F3" << "";
    // Three cells turn in a circle of three steps, so two steps back equal one forward: I1 I2 I3
    // becomes I3 I1 I2, then I2 I3 I1.
    QTest::newRow("-ROT twice is ROT") << "I1 I2 I3" << "-ROT -ROT" << "I2 I3 I1" << "";
    QTest::newRow("NIP") << "I1 I2" << "NIP" << "I2" << "";
    QTest::newRow("TUCK") << "I1 I2" << "TUCK" << "I2 I1 I2" << "";
    // Only an integer 0 is left single. The rows below show that a float 0, an empty string,
    // offset 0 and an empty cell all count as non-zero.
    QTest::newRow("?DUP of 0") << "I0" << "?DUP" << "I0" << "";
    QTest::newRow("?DUP of 5") << "I5" << "?DUP" << "I5 I5" << "";
    QTest::newRow("?DUP of a float 0") << "F0" << "?DUP" << "F0 F0" << "";
    QTest::newRow("?DUP of a string") << "S" << "?DUP" << "S S" << "";
    QTest::newRow("?DUP of an address at offset 0") << "AX+0" << "?DUP" << "AX+0 AX+0" << "";
    QTest::newRow("?DUP of an execution token") << "C:DUP" << "?DUP" << "C:DUP C:DUP" << "";
    QTest::newRow("?DUP of an empty cell") << "E" << "?DUP" << "E E" << "";
    QTest::newRow("0 PICK is DUP") << "I1 I2 I3" << "0 PICK" << "I1 I2 I3 I3" << "";
    QTest::newRow("2 PICK") << "I1 I2 I3" << "2 PICK" << "I1 I2 I3 I1" << "";
    // The index itself is popped first, so the depth that counts is 3 and the highest valid index
    // is 2. The index is not put back on failure.
    QTest::newRow("PICK with u = depth") << "I1 I2 I3" << "3 PICK" << "I1 I2 I3" << "-24";
    QTest::newRow("PICK with u = -1") << "I1 I2 I3" << "-1 PICK" << "I1 I2 I3" << "-24";
    // The word uses only the low 32 bits of the index, so 2^32 acts as 0 and 2^32 + 2 as 2.
    // ForthStack::pick, given the full 64-bit value, would throw -24.
    QTest::newRow("PICK with u = 2^32 copies the top") << "I1 I2 I3" << "1 32 LSHIFT PICK" << "I1 I2 I3 I3" << "";
    QTest::newRow("PICK with u = 2^32 + 2") << "I1 I2 I3" << "1 32 LSHIFT 2 + PICK" << "I1 I2 I3 I1" << "";
    QTest::newRow("PICK of a float u") << "I1 F0" << "PICK" << "I1" << "-24 unrelocated literal required";
    // ROLL is refused before it touches the stack, so even an empty stack gives -267 and not an
    // underflow.
    QTest::newRow("ROLL") << "I1 I2 I3" << "ROLL" << "I1 I2 I3" << "-267 ROLL";
    QTest::newRow("ROLL of nothing") << "" << "ROLL" << "" << "-267 ROLL";
    QTest::newRow("DEPTH of nothing") << "" << "DEPTH" << "I0" << "";
    // The second DEPTH counts the result of the first.
    QTest::newRow("DEPTH twice") << "" << "DEPTH DEPTH" << "I0 I1" << "";
    QTest::newRow("2DUP") << "I1 I2" << "2DUP" << "I1 I2 I1 I2" << "";
    // 2DUP works by popping, so the single cell is lost, while 2OVER on too few cells keeps them
    // all.
    QTest::newRow("2DUP of one cell") << "I1" << "2DUP" << "" << "-3";
    QTest::newRow("2DROP") << "I1 I2 I3" << "2DROP" << "I1" << "";
    QTest::newRow("2SWAP") << "I1 I2 I3 I4" << "2SWAP" << "I3 I4 I1 I2" << "";
    QTest::newRow("2SWAP of three cells") << "I1 I2 I3" << "2SWAP" << "" << "-3";
    QTest::newRow("2OVER") << "I1 I2 I3 I4" << "2OVER" << "I1 I2 I3 I4 I1 I2" << "";
    QTest::newRow("2OVER of three cells") << "I1 I2 I3" << "2OVER" << "I1 I2 I3" << "-24";
}

void StackWordsTest::phrase()
{
    WordsFixture fixture;
    checkPhraseRow(fixture);
    // No phrase in the table may leave anything on the return stack, whether it succeeds or
    // throws.
    QCOMPARE(fixture.returnStack(), QString());
}

void StackWordsTest::returnStack_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("returnAfter");
    QTest::addColumn<QString>("thrown");

    QTest::newRow(">R") << "I1 Sx" << ">R" << "I1" << "Sx" << "";
    QTest::newRow(">R of nothing") << "" << ">R" << "" << "" << "-3";
    QTest::newRow(">R R>") << "AX+2" << ">R R>" << "AX+2" << "" << "";
    QTest::newRow("R> of nothing") << "I1" << "R>" << "I1" << "" << "-3";
    QTest::newRow("R@") << "I7" << ">R R@" << "I7" << "I7" << "";
    QTest::newRow("R@ of nothing") << "I1" << "R@" << "I1" << "" << "-24";
    // The pair keeps its order: the 3 that was on top of the data stack is on top of the return
    // stack too.
    QTest::newRow("2>R") << "I1 I2 I3" << "2>R" << "I1" << "I2 I3" << "";
    QTest::newRow("2>R of one cell") << "I1" << "2>R" << "" << "" << "-3";
    QTest::newRow("2>R 2R@") << "I1 I2" << "2>R 2R@" << "I1 I2" << "I1 I2" << "";
    QTest::newRow("2>R 2R@ 2R>") << "I1 I2" << "2>R 2R@ 2R>" << "I1 I2 I1 I2" << "" << "";
    QTest::newRow("2R> of nothing") << "" << "2R>" << "" << "" << "-3";
    // The first pop of 2R> succeeds and the second fails, so the cell is lost from both stacks.
    // 2R@ in the next row only copies, and its cell stays.
    QTest::newRow("2R> of one cell loses it") << "I1" << ">R 2R>" << "" << "" << "-3";
    QTest::newRow("2R@ of one cell") << "I1" << ">R 2R@" << "" << "I1" << "-24";
}

void StackWordsTest::returnStack()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, after);
    QFETCH(QString, returnAfter);
    QFETCH(QString, thrown);

    WordsFixture fixture;
    fixture.push(before);
    QCOMPARE(fixture.run(line), thrown);
    QCOMPARE(fixture.stack(), after);
    QCOMPARE(fixture.returnStack(), returnAfter);
}

// DUP pops x and pushes it back once before the second push fails.
void StackWordsTest::fullStack()
{
    WordsFixture fixture;
    // 511 integers and the string below make 512 cells, a full stack. The string differs from all
    // the others, so the checks can tell one copy on top from two.
    for (int i = 1; i < ForthStack::capacity; ++i)
        fixture.interpreter.dataStack.push(ForthCell(qint64(i)));
    fixture.push(QStringLiteral("Stop"));
    QCOMPARE(fixture.run(QStringLiteral("DUP")), QStringLiteral("-4"));
    QCOMPARE(fixture.interpreter.dataStack.depth(), ForthStack::capacity);
    QCOMPARE(cellText(fixture.interpreter.dataStack.pick(0)), QStringLiteral("Stop"));
    QCOMPARE(cellText(fixture.interpreter.dataStack.pick(1)), QStringLiteral("I511"));
    // runLine reports the text for the user, where fixture.run gives the code. DEPTH takes no
    // argument and still fails, as it has no room for its result.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("DEPTH")), QStringLiteral("stack overflow"));

    // The return stack overflows with the same code.
    for (int i = 0; i < ForthStack::capacity; ++i)
        fixture.interpreter.returnStack.push(ForthCell(qint64(i)));
    QCOMPARE(fixture.run(QStringLiteral(">R")), QStringLiteral("-4"));
    // The cell was popped before the push to the full return stack failed, so the data stack is
    // one shorter.
    QCOMPARE(fixture.interpreter.dataStack.depth(), ForthStack::capacity - 1);
}

// Nothing balances the return stack at the end of a line.
void StackWordsTest::returnStackOutlivesALine()
{
    WordsFixture fixture;
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("1 >R")), QString());
    QCOMPARE(fixture.stack(), QString());
    // Written in lower case, the word is still found. The 1 moved by the line before is waiting on
    // the return stack.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("r>")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I1"));
    QCOMPARE(fixture.returnStack(), QString());
}

QTEST_APPLESS_MAIN(StackWordsTest)
#include "tst_stackwords.moc"
