// The text output and string words: the display text of every kind of cell,
// what reaches the message sink, and the strings CR, SPACES, ",,",
// STRING-ARG and HTML-ESCAPE build.

#include "forthtestutil.h"

#include <QTest>

using namespace forthtest;

// Runs the text output and string words in fresh fixtures and compares what reaches the recording
// message sink, what is left on the stack and what is thrown. Words such as . and .R turn a cell
// into its display text and send it to printed, .( goes to errors, and CR and SPACES push a string
// without printing, so the tests look at both the sink and the stack. Results of the string words
// are read back from the stack, and the last slots drive them up to and beyond the length limit.
class OutputWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayText_data();
    void displayText();
    void printed_data();
    void printed();
    void phrase_data();
    void phrase();
    void stringArg_data();
    void stringArg();
    void htmlEscape_data();
    void htmlEscape();
    void dotS();
    void dotQuoteCompiles();
    void dotQuoteOutsideADefinition();
    void dotParen_data();
    void dotParen();
    void silentWithoutASink();
    void stringLimit_data();
    void stringLimit();
    void doublingEnds();
};

void OutputWordsTest::displayText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer") << "I42" << "42";
    QTest::newRow("negative integer") << "I-5" << "-5";
    QTest::newRow("most negative integer") << "I-9223372036854775808" << "-9223372036854775808";
    QTest::newRow("float 0.1") << "F0.1" << "0.1";
    QTest::newRow("float 1.5") << "F-1.5" << "-1.5";
    QTest::newRow("float 2.0") << "F2" << "2";
    // Floats show six significant digits in the manner of printf's %g: 100000 is still written
    // out, 1000000 becomes 1e+06, and trailing zeros go, so 2.0 prints as 2.
    QTest::newRow("float, six digits") << "F3.14159265" << "3.14159";
    QTest::newRow("float 100000") << "F100000" << "100000";
    QTest::newRow("float 1e6") << "F1000000" << "1e+06";
    QTest::newRow("float 1234567") << "F1234567" << "1.23457e+06";
    QTest::newRow("float 1e-7") << "F0.0000001" << "1e-07";
    QTest::newRow("float 0.0001") << "F0.0001" << "0.0001";
    QTest::newRow("float 1e300") << "F1e300" << "1e+300";
    QTest::newRow("float infinity") << "F-inf" << "-inf";
    QTest::newRow("string") << "Sabc" << "abc";
    QTest::newRow("empty string") << "S" << "";
    QTest::newRow("address one cell in") << "AX+1" << "#<DATA-ADDRESS X+1>";
    QTest::newRow("address at offset 0") << "AY+0" << "#<DATA-ADDRESS Y>";
    // A negative offset brings its own sign, so no plus is written, and offset 0 is left out
    // altogether.
    QTest::newRow("address at a negative offset") << "AX+-12" << "#<DATA-ADDRESS X-12>";
    // The offset is -2^63, whose negation does not fit in 64 bits, so writing a minus and then the
    // negated number would go wrong here.
    QTest::newRow("address at the most negative offset")
        << "AX+-9223372036854775808" << "#<DATA-ADDRESS X-9223372036854775808>";
    QTest::newRow("execution token") << "C:DUP" << "#<CODE-ADDRESS DUP>";
    QTest::newRow("execution token of a word with a marker in its name") << "C:STRING-ARG"
                                                                          << "#<CODE-ADDRESS STRING-ARG>";
    QTest::newRow("empty cell") << "E" << "0";
}

void OutputWordsTest::displayText()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);

    WordsFixture fixture;
    QCOMPARE(fixture.cell(cell).displayText(), text);
    // "." prints it with one blank after it.
    fixture.push(cell);
    QCOMPARE(fixture.run(QStringLiteral(".")), QString());
    QCOMPARE(fixture.messages.printed, text + QLatin1Char(' '));
    QCOMPARE(fixture.stack(), QString());
}

void OutputWordsTest::printed_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("thrown");

    QTest::newRow(". of -5") << "" << "-5 ." << "-5 " << "";
    QTest::newRow(". of nothing") << "" << "." << "" << "-3";
    QTest::newRow(".R of 42 without a width") << "" << "42 0 .R" << "42" << "";
    QTest::newRow(".R in a field of 5") << "" << "42 5 .R" << "   42" << "";
    QTest::newRow(".R of -7 in a field of 4") << "" << "-7 4 .R" << "  -7" << "";
    QTest::newRow(".R in a field too narrow") << "" << "12345 3 .R" << "12345" << "";
    QTest::newRow(".R in a negative field") << "" << "42 -3 .R" << "42" << "";
    QTest::newRow(".R of a float") << "F1.5" << "6 .R" << "   1.5" << "";
    // The display text has 19 characters, so a field of 22 puts three blanks in front.
    QTest::newRow(".R of an address") << "AX+1" << "22 .R" << "   #<DATA-ADDRESS X+1>" << "";
    // A width that is no integer counts as no width: the text is printed unpadded and nothing is
    // thrown, unlike the float operand of EMIT.
    QTest::newRow(".R with a float width is unaligned") << "I42 F5" << ".R" << "42" << "";
    QTest::newRow(".R with a string width is unaligned") << "I42 S5" << ".R" << "42" << "";
    // The width is -2^63. Subtracting the text length from it would overflow, yet the output has
    // to be the same as for a width of -3.
    QTest::newRow(".R with the most negative width") << "" << "42 1 63 LSHIFT .R" << "42" << "";
    // The field asks for 999 blanks in front of the 1. The cap of 500 applies to the blanks, not
    // to the whole text, so 501 characters come out.
    QTest::newRow(".R pads with at most 500 blanks") << "" << "1 1000 .R" << QString(500, u' ') + u'1' << "";
    QTest::newRow(".R of one cell") << "" << "5 .R" << "" << "-3";
    QTest::newRow("EMIT 65") << "" << "65 EMIT" << "A" << "";
    // EMIT uses the low eight bits: 321 - 256 = 65 and -191 + 256 = 65 both give A.
    QTest::newRow("EMIT 321 is A") << "" << "321 EMIT" << "A" << "";
    QTest::newRow("EMIT -191 is A") << "" << "-191 EMIT" << "A" << "";
    QTest::newRow("EMIT 233 is Latin-1") << "" << "233 EMIT" << QString(QChar(0xe9)) << "";
    QTest::newRow("EMIT 0") << "" << "0 EMIT" << QString(QChar(0)) << "";
    QTest::newRow("EMIT of a float") << "F65" << "EMIT" << "" << "-24 unrelocated literal required";
    QTest::newRow("SPACE") << "" << "SPACE 1 . SPACE" << " 1  " << "";
    QTest::newRow("CR prints nothing") << "" << "CR" << "" << "";
    QTest::newRow("SPACES prints nothing") << "" << "3 SPACES" << "" << "";
}

void OutputWordsTest::printed()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, printed);
    QFETCH(QString, thrown);

    WordsFixture fixture;
    fixture.push(before);
    QCOMPARE(fixture.run(line), thrown);
    QCOMPARE(fixture.messages.printed, printed);
    QVERIFY(fixture.messages.errors.isEmpty());
}

void OutputWordsTest::phrase_data()
{
    addPhraseColumns();
    const QString notText = QStringLiteral("-24 string required");
    const QString notInteger = QStringLiteral("-24 unrelocated literal required");

    QTest::newRow("3 SPACES") << "" << "3 SPACES" << "S   " << "";
    // In the expected text the first blank after S is the string itself and the second separates
    // the cells.
    QTest::newRow("1 SPACES") << "" << "1 SPACES COUNT" << "S  I1" << "";
    QTest::newRow("1000 SPACES") << "" << "1000 SPACES COUNT NIP" << "I500" << "";
    QTest::newRow("500 SPACES") << "" << "500 SPACES COUNT NIP" << "I500" << "";
    QTest::newRow("-1 SPACES") << "" << "-1 SPACES" << "S" << "";
    // Cut to 32 bits the count would be 0 and give an empty string; the expected 500 shows that
    // the cap sees the full 64-bit value.
    QTest::newRow("2^32 SPACES") << "" << "1 32 LSHIFT SPACES COUNT NIP" << "I500" << "";
    QTest::newRow("SPACES of a float") << "F3" << "SPACES" << "" << notInteger;
    QTest::newRow("CR") << "" << "CR COUNT" << "S\n I1" << "";
    QTest::newRow("COUNT") << "Sabc" << "COUNT" << "Sabc I3" << "";
    QTest::newRow("COUNT of the empty string") << "S" << "COUNT" << "S I0" << "";
    // The accented letter is one UTF-16 unit and the character beyond 16 bits is a surrogate pair,
    // together 3.
    QTest::newRow("COUNT counts UTF-16 units") << QStringLiteral("S\u00e9\U0001F600") << "COUNT"
                                               << QStringLiteral("S\u00e9\U0001F600 I3") << "";
    QTest::newRow("COUNT of an integer") << "I1" << "COUNT" << "" << notText;
    QTest::newRow(",, of two integers") << "" << "1 2 ,," << "S12" << "";
    QTest::newRow(",, of a string and a float") << "Sa F1.5" << ",," << "Sa1.5" << "";
    QTest::newRow(",, of an address and a token") << "AX+-1 C:DUP" << ",,"
                                                  << "S#<DATA-ADDRESS X-1>#<CODE-ADDRESS DUP>" << "";
    QTest::newRow(",, of one cell") << "I1" << ",," << "" << "-3";
    QTest::newRow("HTML-ESCAPE of an integer") << "I1" << "HTML-ESCAPE" << "" << notText;
}

void OutputWordsTest::phrase()
{
    WordsFixture fixture;
    checkPhraseRow(fixture);
    QCOMPARE(fixture.messages.printed, QString());
}

void OutputWordsTest::stringArg_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("result");

    QTest::newRow("x=%1 with 7") << "x=%1" << "I7" << "x=7";
    QTest::newRow("%2-%1 with 7") << "%2-%1" << "I7" << "%2-7";
    QTest::newRow("every occurrence") << "%1+%1" << "Sab" << "ab+ab";
    // The lowest marker number present is the one replaced, at each place it occurs. Here %2 is
    // lowest, so both %3 stay for a later STRING-ARG.
    QTest::newRow("lowest of %3 and %2") << "%3 %2 %3" << "I0" << "%3 0 %3";
    QTest::newRow("two digits") << "%10 %9" << "I5" << "%10 5";
    // Two digits behind the % belong to one marker: %10 is below %11 and is replaced by 5, and the
    // result %115 is the kept %11 with that 5 behind it.
    QTest::newRow("%10 below %11") << "%11%10" << "I5" << "%115";
    QTest::newRow("%0 is no marker") << "%0 %1" << "I5" << "%0 5";
    // The leading zero is read as part of the number, so %05 counts as 5, which is below 7.
    QTest::newRow("%05 is marker 5") << "%05 %7" << "I8" << "8 %7";
    QTest::newRow("no marker") << "abc %" << "I5" << "abc %";
    QTest::newRow("a lone % before a marker") << "100% %1" << "I5" << "100% 5";
    QTest::newRow("a marker in the argument stays") << "%1 %2" << "S%2" << "%2 %2";
    QTest::newRow("an address") << "at %1" << "AX+2" << "at #<DATA-ADDRESS X+2>";
    QTest::newRow("a float") << "%1" << "F0.5" << "0.5";
}

void OutputWordsTest::stringArg()
{
    QFETCH(QString, text);
    QFETCH(QString, argument);
    QFETCH(QString, result);

    WordsFixture fixture;
    // The text is pushed as a cell directly because push splits its notation at blanks, and texts
    // such as %3 %2 %3 contain them.
    fixture.interpreter.dataStack.push(ForthCell(text));
    fixture.push(argument);
    QCOMPARE(fixture.run(QStringLiteral("STRING-ARG")), QString());
    QCOMPARE(fixture.interpreter.dataStack.depth(), 1);
    QCOMPARE(fixture.interpreter.dataStack.pop().toText(), result);

    // The text must be a string; x was popped first and is gone too.
    fixture.push(QStringLiteral("I9 I1"));
    fixture.push(argument);
    QCOMPARE(fixture.run(QStringLiteral("STRING-ARG")), QStringLiteral("-24 string required"));
    QCOMPARE(fixture.stack(), QStringLiteral("I9"));
}

void OutputWordsTest::htmlEscape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("a b/c") << "a b/c" << "a%20b%2fc";
    QTest::newRow("letters and digits stay") << "Az09" << "Az09";
    QTest::newRow("an accented letter stays") << QStringLiteral("caf\u00e9") << QStringLiteral("caf\u00e9");
    QTest::newRow("a Greek letter stays") << QStringLiteral("\u03bb") << QStringLiteral("\u03bb");
    // One UTF-16 unit gives one % and its lower-case hex value, with at least two digits and four
    // where needed. The euro sign, U+20AC, thus becomes %20ac, which is not a %20 followed by ac.
    QTest::newRow("the euro sign") << QStringLiteral("5\u20ac") << "5%20ac";
    QTest::newRow("control characters") << QStringLiteral("\n\t") << "%0a%09";
    QTest::newRow("punctuation") << "<&>\"%'" << "%3c%26%3e%22%25%27";
    QTest::newRow("no-break space") << QStringLiteral("\u00a0") << "%a0";
    // The character is stored as the surrogates D83D and DE00, and each is escaped by itself.
    QTest::newRow("a character beyond 16 bits") << QStringLiteral("\U0001F600") << "%d83d%de00";
    QTest::newRow("empty") << "" << "";
}

void OutputWordsTest::htmlEscape()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);

    WordsFixture fixture;
    fixture.interpreter.dataStack.push(ForthCell(text));
    QCOMPARE(fixture.run(QStringLiteral("HTML-ESCAPE")), QString());
    QCOMPARE(fixture.interpreter.dataStack.depth(), 1);
    QCOMPARE(fixture.interpreter.dataStack.pop().toText(), escaped);
}

void OutputWordsTest::dotS()
{
    WordsFixture fixture;
    QCOMPARE(fixture.run(QStringLiteral(".S")), QString());
    QCOMPARE(fixture.messages.printed, QStringLiteral("\n<-Top "));

    fixture.messages.printed.clear();
    fixture.push(QStringLiteral("I1 I2 I3"));
    QCOMPARE(fixture.run(QStringLiteral(".S")), QString());
    QCOMPARE(fixture.messages.printed, QStringLiteral("\n1 2 3 <-Top "));
    QCOMPARE(fixture.stack(), QStringLiteral("I1 I2 I3"));

    fixture.messages.printed.clear();
    // These five go on top of the three integers that .S left in place, which makes the depth of 8
    // checked below.
    fixture.push(QStringLiteral("F0.5 Sab AX+1 C:DUP E"));
    QCOMPARE(fixture.run(QStringLiteral(".S")), QString());
    QCOMPARE(fixture.messages.printed,
             QStringLiteral("\n1 2 3 0.5 ab #<DATA-ADDRESS X+1> #<CODE-ADDRESS DUP> 0 <-Top "));
    QCOMPARE(fixture.interpreter.dataStack.depth(), 8);
}

// ." compiles the text as a literal and a "." behind it: nothing is printed
// until the definition runs.
void OutputWordsTest::dotQuoteCompiles()
{
    WordsFixture fixture;
    auto *definition = fixture.interpreter.make<PColonChild>(QStringLiteral("GREET"));
    fixture.interpreter.definition = definition;
    fixture.interpreter.state = 1;
    // Just one blank after the word ." is skipped, so the second text begins with a blank of its
    // own, which joins the blank printed after world. The third has no closing quote and runs to
    // the end of the line.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral(".\" Hello, world\" .\"  two  blanks\" .\" to the end")),
             QString());
    QCOMPARE(fixture.messages.printed, QString());
    // Nothing in the line closed the definition, so state is reset and the definition sealed by
    // hand before it runs.
    fixture.interpreter.state = 0;
    definition->seal();
    fixture.interpreter.runChain(definition);
    QCOMPARE(fixture.messages.printed, QStringLiteral("Hello, world  two  blanks to the end "));
    QCOMPARE(fixture.stack(), QString());

    // A sealed definition refuses the elements.
    fixture.interpreter.state = 1;
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral(".\" late\"")),
             QStringLiteral("sealed definition: GREET"));
}

void OutputWordsTest::dotQuoteOutsideADefinition()
{
    WordsFixture fixture;
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral(".\" hi\" 5")),
             QStringLiteral("interpreting a compile-only word"));
    QCOMPARE(fixture.messages.printed, QString());
    QCOMPARE(fixture.stack(), QString());
    // Compiling without a definition.
    fixture.interpreter.state = 1;
    // State 1 gets the word past the compile-only refusal, and it then stops because there is no
    // definition to add to.
    QCOMPARE(fixture.run(QStringLiteral(".\"")), QStringLiteral("-256"));
}

void OutputWordsTest::dotParen_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("after");

    QTest::newRow("closed") << ".( Hello there) 7" << "Hello there" << "I7";
    QTest::newRow("to the end of the line") << ".( no end 7" << "no end 7" << "";
    // The empty text is still reported: errors then holds one empty string rather than being
    // empty.
    QTest::newRow("empty") << ".( ) 7" << "" << "I7";
}

// ".(" shows its text through error, as one line, in both states.
void OutputWordsTest::dotParen()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    QFETCH(QString, after);

    WordsFixture fixture;
    QCOMPARE(runLine(fixture.interpreter, line), QString());
    QCOMPARE(fixture.messages.errors, QStringList{error});
    QCOMPARE(fixture.messages.printed, QString());
    QCOMPARE(fixture.stack(), after);
}

// Without a sink the output words still take their operands.
void OutputWordsTest::silentWithoutASink()
{
    WordsFixture fixture;
    fixture.interpreter.messages = nullptr;
    // The . takes 4, .R takes 5 and 3, EMIT takes 65, and SPACE and .S take nothing, so 1 and 2
    // remain and 6 joins them.
    QCOMPARE(runLine(fixture.interpreter, QStringLiteral("1 2 3 4 . 5 .R 65 EMIT SPACE .S .( hidden) 6")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I1 I2 I6"));
    QCOMPARE(fixture.messages.printed, QString());
    QVERIFY(fixture.messages.errors.isEmpty());
}

void OutputWordsTest::stringLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("length");

    const int limit = 1 << 20;
    QTest::newRow(",, up to the limit") << QString(limit - 1, u'a') << "Sb" << ",," << limit;
    // A negative length marks a refusal: one character more than in the row above gives the throw
    // -17 instead of a result size.
    QTest::newRow(",, beyond the limit") << QString(limit, u'a') << "Sb" << ",," << -17;
    QTest::newRow("STRING-ARG up to the limit") << QString(limit / 2 - 2, u'a') + "%1" << "I12" << "STRING-ARG"
                                                << limit / 2;
    // The text has 131072 markers, 262144 characters in all. Nine characters in place of each
    // would make 1179648, so it is the result that is too long, not the input.
    QTest::newRow("STRING-ARG beyond the limit") << QStringLiteral("%1").repeated(limit / 8)
                                                 << QStringLiteral("S") + QString(9, u'x') << "STRING-ARG" << -17;
    // Each blank becomes %20, three characters: 349525 blanks give 1048575, one under the limit,
    // and one blank more would give 1048578.
    QTest::newRow("HTML-ESCAPE up to the limit") << QString(limit / 3, u' ') << "" << "HTML-ESCAPE" << limit / 3 * 3;
    QTest::newRow("HTML-ESCAPE beyond the limit") << QString(limit / 3 + 1, u' ') << "" << "HTML-ESCAPE" << -17;
}

// The string words refuse to build a string longer than 2^20 characters:
// -17, and nothing is pushed.
void OutputWordsTest::stringLimit()
{
    QFETCH(QString, text);
    QFETCH(QString, argument);
    QFETCH(QString, line);
    QFETCH(int, length);

    WordsFixture fixture;
    fixture.interpreter.dataStack.push(ForthCell(text));
    // For HTML-ESCAPE the argument is empty and push adds no cell, so the text is the sole
    // operand.
    fixture.push(argument);
    if (length < 0) {
        QCOMPARE(fixture.run(line), QStringLiteral("-17 string longer than 1048576 characters"));
        QCOMPARE(fixture.interpreter.dataStack.depth(), 0);
        return;
    }
    QCOMPARE(fixture.run(line), QString());
    QCOMPARE(fixture.interpreter.dataStack.depth(), 1);
    QCOMPARE(fixture.interpreter.dataStack.pick(0).toText().size(), length);
}

// Doubling a string on every step ends in an error the console shows.
void OutputWordsTest::doublingEnds()
{
    WordsFixture fixture;
    QString line = QStringLiteral("500 SPACES");
    // One step keeps the old string and puts its double on top, so after n steps the top has 500 *
    // 2^n characters. Step 11 gives 1024000; step 12 would give 2048000 and throws, so the 40
    // steps are more than enough.
    for (int i = 0; i < 40; ++i)
        line += QStringLiteral(" DUP DUP ,,");
    QCOMPARE(runLine(fixture.interpreter, line),
             QStringLiteral("string buffer overflow: string longer than 1048576 characters"));
    // The refused step has used up two of its three copies; the one left on top is the result of
    // step 11.
    QCOMPARE(fixture.interpreter.dataStack.pick(0).toText().size(), 500 << 11);
}

QTEST_APPLESS_MAIN(OutputWordsTest)
#include "tst_outputwords.moc"
