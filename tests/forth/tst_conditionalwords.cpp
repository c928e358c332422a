// Conditional compilation: [IF] [ELSE] [THEN] skip input words, nested and
// across lines; [DEFINED] and [UNDEFINED] test the search order.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// Each row is a list of input lines given to one interpreter, so a skip begun on one line can end
// on a later one.
class ConditionalWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
};

void ConditionalWordsTest::lines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");

    QTest::newRow("0 [IF]") << QStringList{"0 [IF] 1 [ELSE] 2 [THEN]"} << "I2" << "";
    QTest::newRow("-1 [IF]") << QStringList{"-1 [IF] 1 [ELSE] 2 [THEN]"} << "I1" << "";
    QTest::newRow("7 [IF] without [ELSE]") << QStringList{"7 [IF] 1 [THEN]"} << "I1" << "";
    QTest::newRow("lower case") << QStringList{"0 [if] 1 [else] 2 [then]"} << "I2" << "";
    // The flag is false only for an integer zero here: a float 0 takes the true part, and so does
    // an empty string in the next row.
    QTest::newRow("a float zero is true") << QStringList{"0E0 [IF] 1 [ELSE] 2 [THEN]"} << "I1" << "";
    QTest::newRow("a string is true") << QStringList{"S\" \" [IF] 1 [THEN]"} << "I1" << "";
    // The inner [IF] is met while skipping, so its [ELSE] and [THEN] are matched to it. Only the
    // second [ELSE] belongs to the outer level, and 6 runs.
    QTest::newRow("nested") << QStringList{"0 [IF] [IF] [ELSE] [THEN] 5 [ELSE] 6 [THEN]"} << "I6" << "";
    QTest::newRow("skipping across lines") << QStringList{"0 [IF] 1", "2 [THEN] 3"} << "I3" << "";
    // A backslash drops the rest of its line even during a skip, so the [THEN] on the second line
    // is the one that counts.
    QTest::newRow("backslash hides a [THEN]") << QStringList{"0 [IF] \\ [THEN]", "[THEN] 3"} << "I3" << "";
    // Parentheses are not honoured during a skip. The [THEN] between them ends it, and the ) that
    // follows is looked up as a word.
    QTest::newRow("[THEN] inside parentheses counts")
        << QStringList{"0 [IF] ( [THEN] ) 4 [THEN]"} << "" << "undefined word: )";
    // Words are compared whole, so [IF]X opens no level and the one [THEN] is enough.
    QTest::newRow("[IF]X is not [IF]") << QStringList{"0 [IF] [IF]X [THEN] 8"} << "I8" << "";
    QTest::newRow("no matching [THEN]") << QStringList{"0 [IF] 1", "2"} << "" << "[IF] has no matching [THEN]";
    QTest::newRow("[IF] on an empty stack") << QStringList{"[IF]"} << "" << "stack underflow";
    // The first [ELSE] starts a skip to [THEN], and the second does not end it, so 2 is left out.
    QTest::newRow("[ELSE] reached after a true part") << QStringList{"1 [IF] 1 [ELSE] [ELSE] 2 [THEN] 3"} << "I1 I3" << "";
    QTest::newRow("[DEFINED] DUP") << QStringList{"[DEFINED] DUP"} << "I-1" << "";
    QTest::newRow("[UNDEFINED] DUP") << QStringList{"[UNDEFINED] DUP"} << "I0" << "";
    QTest::newRow("[DEFINED] dup") << QStringList{"[DEFINED] dup"} << "I-1" << "";
    QTest::newRow("[DEFINED] of an unknown word") << QStringList{"[DEFINED] NOWHERE"} << "I0" << "";
    QTest::newRow("[UNDEFINED] of an unknown word") << QStringList{"[UNDEFINED] NOWHERE"} << "I-1" << "";
    // The brackets compute the flag while X is being compiled, and [IF] then selects what is
    // compiled. X contains only the 2.
    QTest::newRow("inside a definition")
        << QStringList{": X [ 0 ] [IF] 1 [ELSE] 2 [THEN] ;", "X"} << "I2" << "";
}

void ConditionalWordsTest::lines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, after);
    QFETCH(QString, error);

    WordsFixture fixture;
    // The lines have to run first, as the stack is compared with what they left.
    QCOMPARE(runLines(fixture.interpreter, lines), error);
    QCOMPARE(fixture.stack(), after);
}

QTEST_APPLESS_MAIN(ConditionalWordsTest)
#include "tst_conditionalwords.moc"
