// The calculator pad's engine without a window: its words and failures as
// a table of lines, and thousands of random lines against an independent
// reference model (calcpad_model.py, python3) that must print the same
// message and cells after every line.

#include "debugwindows/model/calcpadengine.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

// "<message>\t<mode> <width>\t<cells, the top first>": what the model
// prints for a line.
QString outcome(const CalcpadEngine &engine, const QString &message)
{
    // Chained arg calls fill the lowest numbered marker still in the text. A message such as "Bad
    // binary '%12'" therefore keeps its %12, because the mode, width and cells go into %2, %3 and
    // %4 first. This holds while a marker inside a message is numbered above 4.
    return QStringLiteral("%1\t%2 %3\t%4")
        .arg(message)
        .arg(engine.state().mode)
        .arg(engine.state().width)
        .arg(engine.cellTexts().join(QLatin1Char(' ')));
}

QString randomDigits(QRandomGenerator &random, const char *digits, int count)
{
    QString text;
    // The length of the digit string is the radix, so "01" gives binary digits and a sixteen
    // character string gives hex ones. Leading zeros can occur.
    const int radix = int(std::strlen(digits));
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(digits[random.bounded(radix)]);
    return text;
}

// A word as a user may type it: every command, numbers in every notation
// (some too large or malformed), and words that are neither.
QString randomWord(QRandomGenerator &random)
{
    static const char *const commands[] = {
        ":flt", ":hex", ":dec", ":bin", ":64", ":32", ":16", ":8", "ac",   "drop", "neg", "chs",  "not",  "sin",
        "cos",  "tan",  "asin", "acos", "atan", "sinh", "cosh", "tanh", "exp", "log",  "ln",  "pi",   "+inf", "inf",
        "-inf", "dup",  "enter", "x",   "swap", "+",    "-",    "*",    "/",   "mod",  "and", "&",    "or",   "|",
        "xor",  "^",    "^2",   "^3",   "=tax", "tax",  "+tax", "-tax", "new", "cls",  ":disp", ":nodisp", "AC", "Swap"};
    // Edge words: "add", "be", "abc" and "ff" consist of hex digits, "%12" has a digit outside its
    // base, and 18446744073709551616 is 2^64, one more than 64 bits hold.
    static const char *const others[] = {"add", "be", "sqrt", "SQRT", "zz", "1.2.3", "$g", "%12", "#1a", "2e3",
                                         "nan", "abc", "0",   "1",    "ff", "18446744073709551616", "$fffffffffffffffff"};
    // Commands take three of the eight draws, so operators meet filled stacks as well as empty
    // ones.
    switch (random.bounded(8)) {
    case 0:
    case 1:
    case 2:
        return QString::fromLatin1(commands[random.bounded(int(std::size(commands)))]);
    case 3:
        return QString::number(random.bounded(1000));
    case 4: {
        static const char *const prefixes[] = {"$", "0x", "%", "#"};
        const int which = random.bounded(4);
        const char *digits = which < 2 ? "0123456789abcdef" : which == 2 ? "01" : "0123456789";
        // At most 64 binary or 16 other digits follow the prefix, so these numbers fit in 64 bits.
        // Words that are too large come from the other table.
        return QLatin1String(prefixes[which]) + randomDigits(random, digits, 1 + random.bounded(which == 2 ? 64 : 16));
    }
    case 5:
        // The fraction is a plain integer without padding: 12 and 5 give "12.5", not "12.05".
        return QStringLiteral("%1.%2").arg(random.bounded(1000)).arg(random.bounded(100));
    case 6:
        return QString::number(random.generate64());
    default:
        return QString::fromLatin1(others[random.bounded(int(std::size(others)))]);
    }
}

} // namespace

class TestCalcpadEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lines run on a fresh engine; the last line's message and the cells.
    void lines_data()
    {
        // The column names and types must match the QFETCH lines in lines(). An empty message
        // stands for a line that succeeded.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("cells");
        // 3 - 4 is -1, which wraps to 2^64 - 1. The integer result fills 64 bits although the same
        // starting width stores floating numbers as singles.
        QTest::newRow("subtraction wraps, decimal") << QStringList{":dec 3 4 -"} << QString()
                                                    << QStringList{"18446744073709551615"};
        QTest::newRow("subtraction wraps, hex") << QStringList{"3 4 -"} << QString()
                                                << QStringList{"ffffffffffffffff"};
        QTest::newRow("a failed line leaves nothing") << QStringList{"5 +"} << "Not enough inputs" << QStringList{};
        // Without a prefix "ac" is the command that empties the stack, even of cells from earlier
        // lines. With "$" it is a number.
        QTest::newRow("hex words and commands")
            << QStringList{"add", "1 2 and", "$ac", "5 ac 7"} << QString() << QStringList{"7"};
        QTest::newRow("add is a number in hex") << QStringList{"add $ac"} << QString() << QStringList{"ac", "add"};
        // The cell holds the bits of the result: cos 0 is 1, and 3f800000 is 1.0 as a single
        // float.
        QTest::newRow("cos runs in hex") << QStringList{"0 cos"} << QString() << QStringList{"3f800000"};
        QTest::newRow("binary and decimal prefixes in every mode")
            << QStringList{"%101 #99", ":dec %101 #99", ":bin %101 #99", ":flt :64 %101 #99 :dec"} << QString()
            << QStringList{"99", "5", "99", "5", "99", "5", "99", "5"};
        // 1.5 as a single float has the bits 3fc00000, which read as a decimal integer are
        // 1069547520. The next row shows the same bits as 1.5 again, since changing the mode
        // leaves the cell alone.
        QTest::newRow("single float typed in decimal") << QStringList{":dec 1.5"} << QString()
                                                       << QStringList{"1069547520"};
        QTest::newRow("single float shown floating") << QStringList{":dec 1.5 :flt"} << QString()
                                                     << QStringList{"1.5"};
        QTest::newRow("no such command") << QStringList{":flt SQRT"} << "Bad command 'sqrt'" << QStringList{};
        // The rate is a plain factor, not a percentage: 200 * 100 is 20000. "=tax" also takes its
        // 100 off the stack.
        QTest::newRow("tax rate set and used") << QStringList{":flt :64 100 =tax 200 tax"} << QString()
                                               << QStringList{"20000"};
        // A new engine starts with a rate of 0.175, so this is 119 / 1.175.
        QTest::newRow("tax removed") << QStringList{":flt :64 119 -tax"} << QString()
                                     << QStringList{"101.2765957447"};
        QTest::newRow("tax outside the floating mode") << QStringList{"1 tax"} << "Bad mode" << QStringList{};
        // Only the failing line is undone: its 7 and 0 go, while the 1 from the line before stays.
        QTest::newRow("integer division by zero restores the line")
            << QStringList{":dec 1", "7 0 /"} << "Division by zero" << QStringList{"1"};
        // Floating division by zero gives infinity and succeeds, whereas "mod" in the next row
        // fails in the same mode.
        QTest::newRow("floating division by zero") << QStringList{":flt 7 0 /"} << QString() << QStringList{"inf"};
        QTest::newRow("mod by zero") << QStringList{":flt 7 0 mod"} << "Division by zero" << QStringList{};
        QTest::newRow("no floating number at width 8") << QStringList{":dec :8", "1.5"} << "Bad command '1.5'"
                                                       << QStringList{};
        QTest::newRow("decimal integers in the floating mode at width 16")
            << QStringList{":flt :16 12 30"} << QString() << QStringList{"30", "12"};
        QTest::newRow("no floating arithmetic at width 16") << QStringList{":flt :16", "1 2 +"} << "Bad mode"
                                                            << QStringList{};
        QTest::newRow("no constant at width 8") << QStringList{":8 pi"} << "Bad width for floating constant"
                                                << QStringList{};
        QTest::newRow("no function at width 8") << QStringList{":8 1 sin"} << "Bad width for floating operation"
                                                << QStringList{};
        QTest::newRow("bad hex") << QStringList{"$xyz"} << "Bad hex '$xyz'" << QStringList{};
        QTest::newRow("bad binary") << QStringList{"%102"} << "Bad binary '%102'" << QStringList{};
        QTest::newRow("above 64 bits") << QStringList{":dec 18446744073709551616"}
                                       << "Bad command '18446744073709551616'" << QStringList{};
        QTest::newRow("swap takes y first") << QStringList{":dec 1 2 swap"} << QString() << QStringList{"1", "2"};
        QTest::newRow("cube") << QStringList{":dec 3 ^3"} << QString() << QStringList{"27"};
        QTest::newRow("negation in every mode") << QStringList{":dec 1 neg"} << QString()
                                                << QStringList{"18446744073709551615"};
        // Thirteen significant digits are shown with trailing zeros dropped: 3.141592653590
        // becomes 3.14159265359.
        QTest::newRow("pi as a double") << QStringList{":flt :64 pi"} << QString() << QStringList{"3.14159265359"};
    }
    void lines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QStringList, cells);
        CalcpadEngine engine;
        // Only the last message is compared, so a failure in an earlier line of a row shows up
        // only through the cells.
        QString last;
        for (const QString &line : lines)
            last = engine.processLine(line);
        QCOMPARE(last, message);
        QCOMPARE(engine.cellTexts(), cells);
    }

    // 5,000 random lines, the same through the engine and the reference
    // model: the first line that differs fails the test and is printed.
    void agreesWithTheReferenceModel()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        // The fixed seed makes every run type the same lines. Adding a table entry or another draw
        // changes the lines that follow.
        QRandomGenerator random(20261229);
        QStringList lines;
        for (int i = 0; i < 5000; ++i) {
            QStringList words;
            for (int n = 1 + random.bounded(6); n > 0; --n)
                words << randomWord(random);
            lines << words.join(QLatin1Char(' '));
        }
        QProcess model;
        model.start(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/debugwindows/calcpad_model.py")});
        QVERIFY(model.waitForStarted());
        model.write(lines.join(QLatin1Char('\n')).toUtf8());
        // Closing the channel gives the model its end of input once the written lines have been
        // sent.
        model.closeWriteChannel();
        QVERIFY(model.waitForFinished(120000));
        QVERIFY2(model.exitCode() == 0, model.readAllStandardError().constData());
        const QStringList expected = QString::fromUtf8(model.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The newline after the model's last line leaves an empty last element, so 5000 lines
        // split into 5001.
        QCOMPARE(expected.size(), lines.size() + 1);
        // One engine runs all the lines, so stack, mode, width and tax rate carry over as they do
        // in the model.
        CalcpadEngine engine;
        for (int i = 0; i < lines.size(); ++i) {
            const QString message = engine.processLine(lines.at(i));
            const QString actual = outcome(engine, message);
            // The three strings go into one arg call, which replaces them together, so a typed
            // "%101" is not taken for a marker. Stopping here matters because later lines would
            // start from different states.
            if (actual != expected.at(i))
                QFAIL(qPrintable(QStringLiteral("line %1 \"%2\":\n  engine %3\n  model  %4")
                                     .arg(i + 1)
                                     .arg(lines.at(i), actual, expected.at(i))));
        }
    }
};

QTEST_GUILESS_MAIN(TestCalcpadEngine)
#include "tst_calcpadengine.moc"
