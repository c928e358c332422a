// The outer interpreter: number conversion, lookup, uncaught throws, string
// and file sources, lines and words of any length, and the two ways a host
// runs it (a console line, an address field).

#include "forthtestutil.h"

#include "forth/forthinstaller.h"
#include "forth/forthnumber.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>

using namespace forthtest;

// Drives the interpreter with source text from strings and files and compares the stack, the error
// text and the read position afterwards. A line is cut into words, and a word is looked up,
// converted to a number or reported as undefined; depending on the state a number is pushed or
// compiled into the open definition. Several slots set state, definition and source by hand to
// reach one situation directly, and some leave out installForthWords so that no named word can
// interfere. The _data slots fill the rows for the slot of the same name.
class OuterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void interpretedNumber_data();
    void interpretedNumber();
    void compiledNumbersKeep64Bits();
    void lowerCaseWordsAreFound();
    void uncaughtThrow();
    void fileSource_data();
    void fileSource();
    void includeRestoresTheSource();
    void openFileFailure();
    void zeroByteEndsALine();
    void longLinesAndWords();
    void floatLiteralIgnoresTheLocale();
    void consoleLines();
    void addressField_data();
    void addressField();
    void wordParser_data();
    void wordParser();
};

void OuterTest::interpretedNumber_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("error");

    QTest::newRow("10 20") << "10 20" << "I10 I20" << "";
    QTest::newRow("$FF") << "$FF" << "I255" << "";
    QTest::newRow("$ff") << "$ff" << "I255" << "";
    QTest::newRow("%101") << "%101" << "I5" << "";
    QTest::newRow("-$10") << "-$10" << "I-16" << "";
    QTest::newRow("+#12") << "+#12" << "I12" << "";
    // A sign goes before the base prefix, as in -$10. Behind the prefix it is no digit, and the
    // word is undefined.
    QTest::newRow("#-1 is undefined") << "#-1" << "" << "undefined word: #-1";
    QTest::newRow("a lone sign") << "-" << "" << "undefined word: -";
    QTest::newRow("a lone prefix") << "$" << "" << "undefined word: $";
    QTest::newRow("1E3") << "1E3" << "F1000" << "";
    QTest::newRow("2E") << "2E" << "F2" << "";
    QTest::newRow("a lone E") << "E" << "F0" << "";
    QTest::newRow("-1.5e-1") << "-1.5e-1" << "F-0.14999999999999999" << "";
    QTest::newRow("+-E has no valid prefix") << "+-E" << "F0" << "";
    // A decimal point is accepted just in a float, and it is the E that makes one, so 1.5 and 12.
    // fail although 1.5E0 is a number.
    QTest::newRow("1.5") << "1.5" << "" << "undefined word: 1.5";
    QTest::newRow("12.") << "12." << "" << "undefined word: 12.";
    // Conversion stops at the first character that is no digit of the base and drops the rest:
    // 12XY gives 12, and %102 gives binary 10, which is 2.
    QTest::newRow("12XY") << "12XY" << "I12" << "";
    QTest::newRow("%102") << "%102" << "I2" << "";
    // An interpreted integer is cut to its low 32 bits and sign-extended: 2^32 leaves 0, and 2^31
    // sets the sign bit and becomes -2^31. Compiled literals keep the full value.
    QTest::newRow("4294967296 pushes 0") << "4294967296" << "I0" << "";
    QTest::newRow("2147483648 is cut to 32 bits") << "2147483648" << "I-2147483648" << "";
    QTest::newRow("-1") << "-1" << "I-1" << "";
    QTest::newRow("rest of the line after an error") << "1 XY 2" << "I1" << "undefined word: XY";
}

void OuterTest::interpretedNumber()
{
    QFETCH(QString, line);
    QFETCH(QString, stack);
    QFETCH(QString, error);

    ForthInterpreter interpreter;
    QCOMPARE(runLine(interpreter, line), error);
    QCOMPARE(stackText(interpreter.dataStack), stack);
}

void OuterTest::compiledNumbersKeep64Bits()
{
    ForthInterpreter interpreter;
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    // The definition is opened by hand: this pointer together with state 1 sends the numbers into
    // the definition rather than to the stack.
    interpreter.definition = definition;
    interpreter.state = 1;
    QCOMPARE(runLine(interpreter, QStringLiteral("4294967296 1E3 -$10")), QString());
    QVERIFY(interpreter.dataStack.depth() == 0);
    definition->seal();
    interpreter.runChain(definition);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I4294967296 F1000 I-16"));

    // A sealed definition refuses the literal.
    QCOMPARE(runLine(interpreter, QStringLiteral("5")), QStringLiteral("sealed definition: F"));
    // The uncaught throw has put the interpreter back to interpreting and detached the definition.
    // Setting state to 1 alone afterwards reaches the other refusal, where a literal has no
    // definition to go to.
    QCOMPARE(interpreter.state, 0);
    QCOMPARE(interpreter.definition, nullptr);
    interpreter.state = 1;
    QCOMPARE(runLine(interpreter, QStringLiteral("5")), QStringLiteral("no current definition"));
}

void OuterTest::lowerCaseWordsAreFound()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    QCOMPARE(runLine(interpreter, QStringLiteral("forth-wordlist true False")), QString());
    // The names are folded to upper case for the lookup; the results are word list id 0, then -1
    // for true and 0 for false.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I0 I-1 I0"));
}

void OuterTest::uncaughtThrow()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    installForthWords(interpreter);
    auto *definition = interpreter.make<PColonChild>(QStringLiteral("OPEN"));
    interpreter.definition = definition;
    interpreter.state = 1;
    // This cell plays the part of something left on the return stack before the line; the throw
    // must not clear it, which the depth of 1 confirms.
    interpreter.returnStack.push(ForthCell(qint64(9)));
    QCOMPARE(runLine(interpreter, QStringLiteral("1 2 FOO TRUE")), QStringLiteral("undefined word: FOO"));
    QCOMPARE(messages.errors, QStringList{QStringLiteral("undefined word: FOO")});
    QCOMPARE(interpreter.state, 0);
    QCOMPARE(interpreter.definition, nullptr);
    // The literals went into the definition; nothing after FOO ran.
    QCOMPARE(interpreter.dataStack.depth(), 0);
    QCOMPARE(interpreter.returnStack.depth(), 1);
    // The throw cleared interpreter.definition without destroying the object, so the two literals
    // compiled before FOO can still be sealed in and run.
    definition->seal();
    interpreter.runChain(definition);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I2"));
    // An interpreting line keeps what it pushed before the throw.
    QCOMPARE(runLine(interpreter, QStringLiteral("3 ABORT 4")), QStringLiteral("abort thrown"));
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I2 I3"));
}

void OuterTest::fileSource_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<int>("lines");

    // CR and LF each end a line, so the pair leaves an empty line between: 1 2, empty, 3, empty
    // makes 4.
    QTest::newRow("CR LF lines") << QByteArray("1 2\r\n3\r\n") << "I1 I2 I3" << 4;
    QTest::newRow("last line without line end") << QByteArray("1\n2 3") << "I1 I2 I3" << 2;
    QTest::newRow("CR only") << QByteArray("1\r2\r") << "I1 I2" << 2;
    QTest::newRow("empty lines") << QByteArray("\n\n7\n\n") << "I7" << 4;
    QTest::newRow("empty file") << QByteArray() << "" << 0;
    // The count stops at the line in which the throw happened; the 3 after it is not reached.
    QTest::newRow("error ends the including") << QByteArray("1\nNOPE 2\n3\n") << "I1" << 2;
}

void OuterTest::fileSource()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, stack);
    QFETCH(int, lines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("source.fth"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    const auto [id, error] = interpreter.openFile(path, "r");
    QCOMPARE(error, 0);
    QCOMPARE(id, 0);
    QCOMPARE(interpreter.files.size(), size_t(1));
    QCOMPARE(interpreter.files[0]->name, path);
    // A throw inside passes on to the caller, which reports it.
    const QString thrown = thrownCode([&] { interpreter.includeFile(id); });
    QCOMPARE(stackText(interpreter.dataStack), stack);
    QCOMPARE(interpreter.files[0]->line, lines);
    // The file is closed whether the including ended normally or by a throw, while the entry stays
    // in files with its name and line count.
    QCOMPARE(interpreter.files[0]->file, nullptr);
    QCOMPARE(thrown == QLatin1String("no throw"), !content.contains("NOPE"));
    // A closed entry keeps its id and cannot be included again.
    QCOMPARE(thrownCode([&] { interpreter.includeFile(id); }), QStringLiteral("-37 file id 0 is not an open file"));
}

void OuterTest::includeRestoresTheSource()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inner.fth"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("20 21\n");
    file.close();

    ForthInterpreter interpreter;
    StringSource outer(QStringLiteral("1 2 3"));
    // Puts the outer source in the middle of its line, behind the 1, so that a reset to the start
    // would show as a wrong toIn. includeFile does not run the remaining 2 3, which is why the
    // stack ends up with 20 and 21 alone.
    outer.position = 2;
    interpreter.source = &outer;
    interpreter.sourceId = 0;
    interpreter.toIn = 2;
    const auto [first, error] = interpreter.openFile(path, "r");
    QCOMPARE(error, 0);
    interpreter.includeFile(first);
    QCOMPARE(interpreter.source, &outer);
    QCOMPARE(interpreter.toIn, 2);
    QCOMPARE(interpreter.sourceId, 0);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I20 I21"));
    // The word location is not restored with the source: it still names the included file and the
    // line of the last word read there.
    QCOMPARE(interpreter.wordLocation.sourceName, path);
    QCOMPARE(interpreter.wordLocation.line, 1);
    // Recorded before the end of the line was seen: where the last parse ended.
    QCOMPARE(interpreter.wordLocation.position, 5);
}

void OuterTest::openFileFailure()
{
    ForthInterpreter interpreter;
    // A failed open returns the errno value and id -1 and adds no entry, so it uses up no file id.
    const auto [id, error] = interpreter.openFile(QStringLiteral("/nonexistent/dir/x.fth"), "r");
    QCOMPARE(error, ENOENT);
    QCOMPARE(id, -1);
    QVERIFY(interpreter.files.empty());
}

void OuterTest::zeroByteEndsALine()
{
    ForthInterpreter interpreter;
    // The explicit length of 6 keeps the zero byte and what follows it; built from the pointer
    // alone, the array would end after the 2.
    StringSource source(QByteArray("1 2\0 3", 6));
    interpreter.source = &source;
    QCOMPARE(interpreter.interpret(), QString());
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I2"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zero.fth"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("4\0 5\n6\n", 7));
    file.close();
    interpreter.dataStack.setDepth(0);
    // In a file the zero byte cuts off the rest of its own line, here the 5, and reading goes on
    // with the 6 on the next line.
    interpreter.includeFile(interpreter.openFile(path, "r").first);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I4 I6"));
}

void OuterTest::longLinesAndWords()
{
    // A line of 1,000 characters: 333 times "10 " and a final 7.
    const QString line = QStringLiteral("10 ").repeated(333) + QLatin1Char('7');
    QCOMPARE(line.size(), 1000);
    ForthInterpreter interpreter;
    QCOMPARE(runLine(interpreter, line), QString());
    // 333 tens and the 7 make 334 cells; a line cut short would give fewer.
    QCOMPARE(interpreter.dataStack.depth(), 334);
    QCOMPARE(cellText(interpreter.dataStack.pick(0)), QStringLiteral("I7"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.fth"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line.toLatin1() + "\n8\n");
    file.close();
    ForthInterpreter fromFile;
    fromFile.includeFile(fromFile.openFile(path, "r").first);
    QCOMPARE(fromFile.dataStack.depth(), 335);
    QCOMPARE(cellText(fromFile.dataStack.pick(1)), QStringLiteral("I7"));
    QCOMPARE(fromFile.files[0]->line, 2);

    // Words of 300 characters: a number with leading zeros, and an unknown
    // word reported whole.
    ForthInterpreter words;
    QCOMPARE(runLine(words, QString(299, u'0') + QLatin1String("5 ") + QString(300, u'X')),
             QLatin1String("undefined word: ") + QString(300, u'X'));
    QCOMPARE(stackText(words.dataStack), QStringLiteral("I5"));
}

void OuterTest::floatLiteralIgnoresTheLocale()
{
    // The IDE runs in the user's locale; a decimal comma must not change a
    // literal. tools/setup.sh provides the locale.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QFAIL("locale de_DE.UTF-8 is not installed (tools/setup.sh)");
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
    ForthInterpreter interpreter;
    // The results are kept in variables and the locale is put back before they are compared,
    // because a failing QCOMPARE leaves the function at once and the locale holds for the whole
    // process.
    const QString result = runLine(interpreter, QStringLiteral("1.5E0 2,5E0 -0.25E1"));
    const QString stack = stackText(interpreter.dataStack);
    std::setlocale(LC_ALL, previous.constData());
    // A comma is no decimal mark: 2,5E0 is the integer 2 and the rest ignored.
    QCOMPARE(result, QString());
    QCOMPARE(stack, QStringLiteral("F1.5 I2 F-2.5"));
    QCOMPARE(cellText(forthNumber(QStringLiteral("-0.25E1"))), QStringLiteral("F-2.5"));
}

void OuterTest::consoleLines()
{
    // The console: one interpreter, each entered line a string source of its
    // own; a definition left open carries on to the next line.
    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    installForthWords(interpreter);
    QCOMPARE(runLine(interpreter, QStringLiteral("1 2")), QString());
    QCOMPARE(runLine(interpreter, QString()), QString());
    QCOMPARE(runLine(interpreter, QStringLiteral("TRUE")), QString());
    QCOMPARE(interpreter.source, nullptr);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I2 I-1"));
    interpreter.definition = interpreter.make<PColonChild>(QStringLiteral("F"));
    interpreter.state = 1;
    QCOMPARE(runLine(interpreter, QStringLiteral("3")), QString());
    QCOMPARE(interpreter.state, 1);
    QCOMPARE(runLine(interpreter, QStringLiteral("4")), QString());
    // The last element is the literal for 4, so state and definition outlived the end of the line
    // on which 3 was entered.
    QVERIFY(dynamic_cast<PLiteralChild *>(interpreter.definition->last));
    QVERIFY(messages.errors.isEmpty());
}

void OuterTest::addressField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("result");

    QTest::newRow("42") << "42" << "I42" << "";
    QTest::newRow("hex") << "$20000000" << "I536870912" << "";
    QTest::newRow("DUP") << "42 DUP" << "I42" << "undefined word: DUP";
    QTest::newRow("empty") << "" << "" << "";
}

void OuterTest::addressField()
{
    QFETCH(QString, text);
    QFETCH(QString, stack);
    QFETCH(QString, result);

    // A fresh interpreter without words or sink, one interpret() call.
    ForthInterpreter interpreter;
    StringSource source(text.toLatin1());
    interpreter.source = &source;
    QCOMPARE(interpreter.interpret(), result);
    QCOMPARE(stackText(interpreter.dataStack), stack);
}

void OuterTest::wordParser_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<bool>("keepCase");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("toIn");

    // toIn ends one past the delimiter that closed the word: two blanks, dup at 2 to 4, the blank
    // at 5, so 6. Where the line itself ends the word, as in the next row, toIn equals the line
    // length.
    QTest::newRow("blank") << QByteArray("  dup swap") << ' ' << false << "DUP" << 6;
    QTest::newRow("blank keeping case") << QByteArray("\tdup") << ' ' << true << "dup" << 4;
    // Bytes 0x01, 0x7f and 0x80 count as blanks. The literal is written in pieces because a hex
    // escape would otherwise swallow the a, b or c behind it, which are hex digits too.
    QTest::newRow("control characters are blanks") << QByteArray("\x01\x7f" "ab\x80" "c") << ' ' << true << "ab"
                                                    << 5;
    QTest::newRow("end of line") << QByteArray("   ") << ' ' << false << "" << 3;
    // Leading delimiters are skipped for a parenthesis as for a blank: abc starts at 2, the
    // parenthesis at 5 is taken as well, and toIn is 6.
    QTest::newRow("other delimiter") << QByteArray("))abc)def") << ')' << false << "ABC" << 6;
    QTest::newRow("other delimiter to the end") << QByteArray("x y") << '"' << true << "x y" << 3;
}

void OuterTest::wordParser()
{
    QFETCH(QByteArray, line);
    QFETCH(char, delimiter);
    QFETCH(bool, keepCase);
    QFETCH(QString, word);
    QFETCH(int, toIn);

    ForthInterpreter interpreter;
    StringSource source(line);
    interpreter.source = &source;
    QCOMPARE(interpreter.word(delimiter, true, keepCase), word);
    QCOMPARE(interpreter.toIn, toIn);
    // Interpreter and source each hold the read position, and word has to advance both to the same
    // place.
    QCOMPARE(source.position, toIn);
}

QTEST_APPLESS_MAIN(OuterTest)
#include "tst_outer.moc"
