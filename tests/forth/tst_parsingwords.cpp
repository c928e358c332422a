// Parsing and input-source words: comments, WORD, PARSE, CHAR, [CHAR], S",
// >NUMBER, REFILL and SOURCE-ID on console lines and on multi-line input.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// Each test pairs a table with a runner: Qt Test calls the slot ending in _data first, then the
// runner once for each row. The runners build a new WordsFixture per row, so a word defined or a
// cell left by one row can't reach the next.
class ParsingWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consoleLines_data();
    void consoleLines();
    void multiLineInput_data();
    void multiLineInput();
};

void ParsingWordsTest::consoleLines_data()
{
    addConsoleColumns();

    QTest::newRow("comment") << "1 2 ( comment ) 3" << "I1 I2 I3" << "";
    QTest::newRow("comment without )") << "1 ( comment" << "I1" << "unexpected EOF";
    QTest::newRow("backslash") << "1 \\ 2 3" << "I1" << "";
    // 44 is the code of the comma. WORD skips the leading delimiters, takes abc up to the next
    // comma and resumes after it, so def is looked up next, folded to upper case.
    QTest::newRow("WORD with a comma") << "44 WORD ,,abc,def" << "SABC" << "undefined word: DEF";
    QTest::newRow("WORD at the end of the line") << "44 WORD" << "S" << "";
    // CHAR leaves a one-character string, not a number, so WORD refuses it as a delimiter. The
    // string is already popped by then, hence the empty stack.
    QTest::newRow("WORD of a string delimiter") << "CHAR , WORD x" << "" << "invalid argument: unrelocated literal required";
    QTest::newRow("PARSE with )") << "41 PARSE ab)cd" << "Sab" << "undefined word: CD";
    QTest::newRow("PARSE keeps case and blanks") << "41 PARSE a B)" << "Sa B" << "";
    // CHAR gives the character as text, while the compiled [CHAR] below gives its code, 120 for x.
    QTest::newRow("CHAR xyz") << "CHAR xyz" << "Sx" << "";
    QTest::newRow("CHAR at the end of the line") << "CHAR" << "I0" << "";
    QTest::newRow("[CHAR] xyz") << ": T [CHAR] xyz ;\nT" << "I120" << "";
    QTest::newRow("[CHAR] while interpreting") << "[CHAR] x" << "" << "interpreting a compile-only word";
    QTest::newRow("S\" while interpreting") << "S\" a b\"" << "Sa b" << "";
    QTest::newRow("S\" compiled") << ": T S\" hi\" ;\nT T" << "Shi Shi" << "";
    QTest::newRow("S\" without its quote") << "S\" abc" << "Sabc" << "";
    QTest::newRow(">NUMBER of 123abc") << "S\" 123abc\" >NUMBER" << "I123 Sabc" << "";
    QTest::newRow(">NUMBER of abc") << "S\" abc\" >NUMBER" << "I0 Sabc" << "";
    // Conversion stops at the first character that isn't a digit and leaves the number below the
    // unconverted rest. A minus sign stops it too, so -5 gives 0 and the whole text.
    QTest::newRow(">NUMBER of 9Z") << "S\" 9Z\" >NUMBER" << "I9 SZ" << "";
    QTest::newRow(">NUMBER of -5") << "S\" -5\" >NUMBER" << "I0 S-5" << "";
    QTest::newRow(">NUMBER of all digits") << "S\" 42\" >NUMBER" << "I42 S" << "";
    QTest::newRow(">NUMBER of an integer") << "4 >NUMBER" << "" << "invalid argument: string required";
    QTest::newRow("REFILL at the console") << "REFILL" << "I0" << "";
    QTest::newRow("SOURCE-ID at the console") << "SOURCE-ID" << "I0" << "";
    QTest::newRow("CONVERT") << "1 CONVERT" << "I1" << "olsolescent feature";
    QTest::newRow("QUERY") << "QUERY" << "" << "olsolescent feature";
    QTest::newRow("SAVE-INPUT") << "SAVE-INPUT" << "" << "unimplemented word: SAVE-INPUT";
    QTest::newRow("RESTORE-INPUT") << "RESTORE-INPUT" << "" << "unimplemented word: RESTORE-INPUT";
}

void ParsingWordsTest::consoleLines()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void ParsingWordsTest::multiLineInput_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");

    QTest::newRow("backslash skips to the next line") << QStringList{"1 \\ 2", "3"} << "I1 I3" << "";
    QTest::newRow("comment across lines") << QStringList{"1 ( a", "b ) 2"} << "I1 I2" << "";
    // A comment that isn't closed asks for more lines and fails once there are none. The 1 pushed
    // before it stays on the stack.
    QTest::newRow("comment running out of lines") << QStringList{"1 ( a", "b"} << "I1" << "unexpected EOF";
    // REFILL replaces the line being read, so the 5 after it never runs: its flag 1 is followed by
    // the 6 of the second line.
    QTest::newRow("REFILL reads the next line") << QStringList{"REFILL 5", "6"} << "I1 I6" << "";
    QTest::newRow("REFILL at the last line") << QStringList{"REFILL"} << "I0" << "";
}

void ParsingWordsTest::multiLineInput()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, after);
    QFETCH(QString, error);

    WordsFixture fixture;
    // An empty error text means the lines ran to their end.
    QCOMPARE(runLines(fixture.interpreter, lines), error);
    QCOMPARE(fixture.stack(), after);
}

QTEST_APPLESS_MAIN(ParsingWordsTest)
#include "tst_parsingwords.moc"
