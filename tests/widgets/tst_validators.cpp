/*
 * Checks the input validators and the spin box that share one idea: validate() answers Invalid,
 * Intermediate or Acceptable, and may rewrite the text and cursor passed to it. Most tests are
 * tables whose rows give an input and the expected state, often with the text left behind; fixup()
 * has its own tables. Number reading and byte counting are also compared with python3, which
 * serves as an independent reference. Each test builds its own validators, so the tests share no
 * state and can run in any order.
 */
#include "widgets/inputs/validators.h"

#include "tests/guitest.h"

#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QValidator>

namespace {

// Reads "base bottom top text" lines and answers 0 (refused), 1 (empty or
// outside the range) or 2 (inside) for each, as int(text, base) reads it.
const char *pythonStates = R"PY(
import sys
for line in sys.stdin.read().split("\n"):
    if not line:
        continue
    base, bottom, top, text = (line.split(" ", 3) + [""])[:4]
    if text == "":
        print(1)
        continue
    try:
        value = int(text, int(base))
    except ValueError:
        print(0)
        continue
    print(2 if int(bottom) <= value <= int(top) else 1)
)PY";

// Gives an empty string when python3 is not on the search path, so callers pass the result to
// REQUIRE_TOOL before they start a process with it.
QString pythonPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Texts of digits and letters with an optional leading "-", biased towards
// the digits of the base so that many of them read. The base prefixes that
// python3 reads ("0b", "0o", "0x" in their bases) are left out: the
// validator reads no prefix.
QStringList generatedTexts(int base, QRandomGenerator &random)
{
    // The position of a character is its digit value up to 35 ("a" is 10, "z" is 35); the capitals
    // fill 36 to 61. Underscore, plus sign and blank are absent on purpose to the comparison:
    // python3's int() accepts them in places, which would bring in differences that have nothing
    // to do with digits.
    static const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString prefix = base == 2 ? QStringLiteral("b") : base == 8 ? QStringLiteral("o")
        : base == 16 ? QStringLiteral("x") : QString();
    // These four are present for every base, whatever the generator draws: empty, a sign without
    // digits, zero and negative zero.
    QStringList texts{QString(), QStringLiteral("-"), QStringLiteral("0"), QStringLiteral("-0")};
    // A text that is thrown away below is not counted, so each base ends up with exactly 80 texts,
    // 76 of them random.
    while (texts.size() < 80) {
        QString text;
        if (random.bounded(4) == 0)
            text.append(QLatin1Char('-'));
        // One to twelve characters. Twelve digits go far beyond int in the larger bases, so
        // overflow is covered too.
        const int length = 1 + random.bounded(12);
        for (int i = 0; i < length; ++i) {
            const bool inBase = random.bounded(5) != 0;
            // Four times in five the index stays below base and gives a valid digit; otherwise it
            // falls anywhere in the 62 characters, which may or may not be a digit of the base.
            const int index = inBase ? random.bounded(base) : random.bounded(int(alphabet.size()));
            QChar c = alphabet.at(index);
            // Letter digits are capitalised about half the time, so both cases are mixed within
            // one text.
            if (inBase && index >= 10 && random.bounded(2))
                c = c.toUpper();
            text.append(c);
        }
        // The sign is taken off first so that "-0x1" is recognised like "0x1".
        const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
        // In base 16 python3 reads "0x1" as 1 while the validator refuses it, so the text is
        // dropped. In base 36 the prefix is empty and "0x1" stays, since x is an ordinary digit
        // there.
        if (!prefix.isEmpty() && digits.size() >= 2 && digits.at(0) == QLatin1Char('0')
            && digits.at(1).toLower() == prefix.at(0))
            continue;
        texts.append(text);
    }
    return texts;
}

} // namespace

// The tables stand next to the slots that use them; a row's columns must be fetched under the same
// names and types as they were added.
class TestValidators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void baseValidatorCases_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("FF") << 16 << "FF" << int(QValidator::Acceptable);
        QTest::newRow("ff") << 16 << "ff" << int(QValidator::Acceptable);
        // 0x100 is 256, one above the top of 255. Out of range is Intermediate, not Invalid,
        // because the text is still a number in the base.
        QTest::newRow("100 above") << 16 << "100" << int(QValidator::Intermediate);
        QTest::newRow("G") << 16 << "G" << int(QValidator::Invalid);
        QTest::newRow("empty") << 16 << "" << int(QValidator::Intermediate);
        QTest::newRow("minus one below") << 16 << "-1" << int(QValidator::Intermediate);
        // A lone sign is refused outright, although a digit could follow it; python3's int()
        // raises an error for it too.
        QTest::newRow("minus alone") << 16 << "-" << int(QValidator::Invalid);
        QTest::newRow("prefix not read") << 16 << "0x1" << int(QValidator::Invalid);
        // 24 digits do not fit an int, yet the answer is the one for a value above the range, not
        // the one for unreadable text.
        QTest::newRow("huge saturates") << 16 << "FFFFFFFFFFFFFFFFFFFFFFFF" << int(QValidator::Intermediate);
        QTest::newRow("binary 11111111") << 2 << "11111111" << int(QValidator::Acceptable);
        QTest::newRow("binary 2") << 2 << "2" << int(QValidator::Invalid);
        // 7 * 36 + 3 = 255, exactly the top of the range, which is inclusive.
        QTest::newRow("base 36 73") << 36 << "73" << int(QValidator::Acceptable);
        // 35 * 36 + 0 = 1260, above 255.
        QTest::newRow("base 36 Z0 above") << 36 << "Z0" << int(QValidator::Intermediate);
    }
    void baseValidatorCases()
    {
        QFETCH(int, base);
        QFETCH(QString, text);
        QFETCH(int, state);
        BaseValidator validator(0, 255, base);
        int pos = 0;
        QCOMPARE(int(validator.validate(text, pos)), state);
    }

    // Every base from 2 to 36 against python3's int(text, base).
    void baseValidatorAgainstPython()
    {
        const QString python = pythonPath();
        REQUIRE_TOOL(python, "python3", "python3");
        // The fixed seed makes every run produce the same cases, so a failure can be repeated.
        // Adding or reordering draws changes all cases after that point.
        QRandomGenerator random(20261217);
        struct Case
        {
            int base;
            int bottom;
            int top;
            QString text;
        };
        QList<Case> cases;
        for (int base = 2; base <= 36; ++base) {
            // bottom lies in -4999 to 0 and top in 0 to 1048575, so the range is never empty and
            // always holds 0.
            const int bottom = -int(random.bounded(5000));
            const int top = int(random.bounded(1 << 20));
            // 35 bases with 80 texts each make 2800 cases. The generator is passed on by
            // reference, so each base continues the sequence and gets other texts.
            for (const QString &text : generatedTexts(base, random))
                cases.append({base, bottom, top, text});
        }
        QByteArray input;
        // The text goes last because it may be empty: the script splits at the first three blanks,
        // and "16 0 255 " still yields an empty fourth field.
        for (const Case &c : cases)
            input += QStringLiteral("%1 %2 %3 %4\n").arg(c.base).arg(c.bottom).arg(c.top).arg(c.text).toUtf8();
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(pythonStates)});
        QVERIFY(process.waitForStarted());
        process.write(input);
        // The script reads its input to the end before it answers. Without this close it would
        // keep waiting and waitForFinished would run into its timeout.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList expected =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Answers are matched to cases by position alone, so a missing or extra line has to stop
        // the test before the loop.
        QCOMPARE(expected.size(), cases.size());
        int acceptable = 0;
        for (int i = 0; i < cases.size(); ++i) {
            const Case &c = cases.at(i);
            BaseValidator validator(c.bottom, c.top, c.base);
            // validate() takes a reference it may write to, so it gets a copy; the failure message
            // below still shows the original text.
            QString text = c.text;
            int pos = int(text.size());
            const int state = int(validator.validate(text, pos));
            // The script's 0, 1 and 2 are the numeric values of QValidator::Invalid, Intermediate
            // and Acceptable, so the two can be compared directly.
            QVERIFY2(state == expected.at(i).toInt(),
                     qPrintable(QStringLiteral("base %1 range %2..%3 text \"%4\": %5, python3 %6")
                                    .arg(c.base).arg(c.bottom).arg(c.top).arg(c.text)
                                    .arg(state).arg(expected.at(i))));
            // The comparison adds 1 or 0. "0" and "-0" are inside every range and account for 70
            // acceptable cases; the check after the loop needs more than 280, so random texts must
            // contribute.
            acceptable += state == QValidator::Acceptable;
        }
        // The generated texts reach every answer, not only refusals.
        QVERIFY(acceptable > cases.size() / 10);
    }

    // Bases outside 2 to 36 fall back to 16. The rows sit on both edges: 1 and 37 fall back, 2 and
    // 36 are kept.
    void unsupportedBasesGiveSixteen_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("expected");
        QTest::newRow("1") << 1 << 16;
        QTest::newRow("37") << 37 << 16;
        QTest::newRow("0") << 0 << 16;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("36") << 36 << 36;
    }
    void unsupportedBasesGiveSixteen()
    {
        QFETCH(int, base);
        QFETCH(int, expected);
        BaseValidator validator(nullptr, nullptr, base);
        QCOMPARE(validator.base(), expected);
        // Starts from a supported base, which shows that setBase() with a bad one moves to 16 and
        // does not leave the 10 in place.
        BaseValidator ranged(0, 10, 10);
        ranged.setBase(base);
        QCOMPARE(ranged.base(), expected);
        SpinBox spin(0, 1000, 1, nullptr, nullptr, base);
        QCOMPARE(spin.base(), expected);
        // Only base 16 carries a prefix, so a fallback to 16 also brings the "0x".
        QCOMPARE(spin.prefix(), expected == 16 ? QStringLiteral("0x") : QString());
        // Shows that the fallback reaches validate() and not just base(): f is no digit in base 10
        // or below. No range was given to this validator, so 255 is accepted.
        if (expected == 16) {
            QString text = QStringLiteral("ff");
            int pos = 0;
            QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
        }
    }

    void spinBoxText_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // The digits are shown in lower case after the prefix, unlike in the hex validators, which
        // write capitals.
        QTest::newRow("hex 255") << 16 << 255 << "0xff";
        QTest::newRow("decimal 255") << 10 << 255 << "255";
        QTest::newRow("binary 5") << 2 << 5 << "101";
        // 35 is the largest single digit of the largest base.
        QTest::newRow("base 36 35") << 36 << 35 << "z";
    }
    void spinBoxText()
    {
        QFETCH(int, base);
        QFETCH(int, value);
        QFETCH(QString, shown);
        SpinBox spin(0, 1000, 1, nullptr, "spin", base);
        spin.setValue(value);
        QCOMPARE(spin.text(), shown);
        QCOMPARE(spin.objectName(), QStringLiteral("spin"));
        // The shown text reads back, with or without the prefix typed.
        spin.setValue(0);
        // The text is put into the spin box's inner line edit, as typing would do, and
        // interpretText() then turns it into the value.
        spin.findChild<QLineEdit *>()->setText(shown);
        // valueFromText() gets the text with its prefix, so for the first row it has to read
        // "0xff" as 255.
        QCOMPARE(spin.valueFromText(shown), value);
        spin.interpretText();
        QCOMPARE(spin.value(), value);
    }

    // No base is passed, and the first text shows that the default is 16. Switching the base
    // changes the text only: 255 becomes "377" in base 8, as 3 * 64 + 7 * 8 + 7 = 255.
    void spinBoxSwitchesBase()
    {
        SpinBox spin(0, 1000, 1);
        spin.setValue(255);
        QCOMPARE(spin.text(), QStringLiteral("0xff"));
        spin.setBase(10);
        QCOMPARE(spin.text(), QStringLiteral("255"));
        spin.setBase(8);
        QCOMPARE(spin.text(), QStringLiteral("377"));
    }

    void hexValidate_data()
    {
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        // Acceptable text is rewritten in place in capitals. The -1 in these first rows sets no
        // byte limit.
        QTest::newRow("upper-cased") << -1 << "ab 0f" << 5 << int(QValidator::Acceptable) << "AB 0F";
        QTest::newRow("empty at 0") << -1 << "" << 0 << int(QValidator::Intermediate) << "";
        // The text is capitalised even when it is refused, so "0x12" comes back as "0X12". This
        // validator has no notion of a prefix, and x is no hex digit.
        QTest::newRow("prefix refused") << -1 << "0x12" << 4 << int(QValidator::Invalid) << "0X12";
        QTest::newRow("letter G") << -1 << "1G" << 2 << int(QValidator::Invalid) << "1G";
        QTest::newRow("two bytes of two") << 2 << "12 34" << 5 << int(QValidator::Acceptable) << "12 34";
        // Differs from the next row only by the blank at the end. With it the 5 counts as a third
        // byte and exceeds the limit of two; without it the 5 is an unfinished byte and is not
        // counted.
        QTest::newRow("three of two") << 2 << "12 34 5 " << 8 << int(QValidator::Invalid) << "12 34 5 ";
        QTest::newRow("lone last digit") << 2 << "12 34 5" << 7 << int(QValidator::Acceptable) << "12 34 5";
    }
    void hexValidate()
    {
        QFETCH(int, maxBytes);
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(int, state);
        QFETCH(QString, after);
        HexValidator validator(nullptr, maxBytes);
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after);
    }

    void hexFixup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("identifier") << "A000000003" << "A0 00 00 00 03";
        // The lone last digit gets its zero in front: "123" becomes 12 and 03, not 12 and 30.
        QTest::newRow("lone digit") << "123" << "12 03";
        // Old blanks are ignored and the digits paired anew: "1 2 34" is treated as "1234", not as
        // the three groups 01, 02 and 34.
        QTest::newRow("stray blanks") << "1 2 34" << "12 34";
        QTest::newRow("one digit") << "7" << "07";
        QTest::newRow("empty") << "" << "";
    }
    void hexFixup()
    {
        QFETCH(QString, text);
        QFETCH(QString, fixed);
        HexValidator validator;
        validator.fixup(text);
        QCOMPARE(text, fixed);
    }

    // 32 digits are 16 bytes, 33 leave a lone digit that is not counted, 34
    // are 17 bytes; python3 counts the pairs.
    void aidValidatorAgainstPython_data()
    {
        QTest::addColumn<int>("digits");
        QTest::newRow("32") << 32;
        QTest::newRow("33") << 33;
        QTest::newRow("34") << 34;
    }
    void aidValidatorAgainstPython()
    {
        QFETCH(int, digits);
        const QString python = pythonPath();
        REQUIRE_TOOL(python, "python3", "python3");
        const QString text = QString(digits, QLatin1Char('a'));
        QProcess process;
        // With -c, sys.argv[1] is the first argument after the script. The integer division drops
        // a lone digit: 33 // 2 is 16.
        process.start(python, {QStringLiteral("-c"),
                               QStringLiteral("import sys; print(len(sys.argv[1]) // 2)"), text});
        QVERIFY(process.waitForFinished(20000));
        const int pairs = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt();
        AIDValidator validator;
        QCOMPARE(validator.maxBytes(), 16);
        QCOMPARE(HexValidator::countBytes(text), pairs);
        QString input = text;
        int pos = digits;
        // 33 digits are still Acceptable, because the unfinished byte does not count against the
        // limit of 16; 34 digits make 17 bytes and are refused.
        QCOMPARE(validator.validate(input, pos), pairs <= 16 ? QValidator::Acceptable : QValidator::Invalid);
        // Holds for all three rows, so the capitals are written back for the refused text as well.
        QCOMPARE(input, text.toUpper());
    }

    void prefixedValidate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        // A prefix without digits is already Acceptable. The x is written in lower case while hex
        // digits become capitals, as the next row shows.
        QTest::newRow("0X alone") << "0X" << 2 << int(QValidator::Acceptable) << "0x";
        QTest::newRow("0x1f") << "0x1f" << 4 << int(QValidator::Acceptable) << "0x1F";
        // An X that does not follow a leading 0 is Intermediate and the text stays untouched;
        // fixup() can still repair such input, as it does for "X1F".
        QTest::newRow("X12") << "X12" << 3 << int(QValidator::Intermediate) << "X12";
        QTest::newRow("1X2") << "1X2" << 3 << int(QValidator::Intermediate) << "1X2";
        // One misplaced X can be mended while typing, but a second one makes the text Invalid.
        QTest::newRow("two X") << "0X1X" << 4 << int(QValidator::Invalid) << "0X1X";
        QTest::newRow("12 without prefix") << "12" << 2 << int(QValidator::Acceptable) << "12";
        QTest::newRow("0xG rewritten") << "0xg" << 3 << int(QValidator::Invalid) << "0xG";
        QTest::newRow("empty at 0") << "" << 0 << int(QValidator::Intermediate) << "";
        QTest::newRow("stray letter") << "1Z" << 2 << int(QValidator::Invalid) << "1Z";
    }
    void prefixedValidate()
    {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(int, state);
        QFETCH(QString, after);
        PrefixedHexValidator validator;
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after);
    }

    void prefixedByteLimit()
    {
        // The limit is one byte and the prefix is not part of the count: "0x12" fits, "0x12 34"
        // holds two bytes.
        PrefixedHexValidator validator(nullptr, 1);
        QString text = QStringLiteral("0x12 34");
        int pos = 7;
        QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
        text = QStringLiteral("0x12");
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    }

    void prefixedFixup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("0X1F") << "0X1F" << "0x1F";
        QTest::newRow("X1F") << "X1F" << "0x1F";
        QTest::newRow("1F") << "1F" << "0x1F";
        // The X goes, the rest keeps its order and the prefix is put in front: "1X F" gives "1 F"
        // and then "0x1 F". The blank stays, whereas HexValidator's fixup pairs the digits afresh.
        QTest::newRow("1X F") << "1X F" << "0x1 F";
        QTest::newRow("lower 1f") << "1f" << "0x1F";
        // Both X and the 0 before them are taken as prefix, so the result is "0x1" and not "0x01".
        QTest::newRow("two X") << "0XX1" << "0x1";
    }
    void prefixedFixup()
    {
        QFETCH(QString, text);
        QFETCH(QString, fixed);
        PrefixedHexValidator validator;
        validator.fixup(text);
        QCOMPARE(text, fixed);
    }

    void javaClassName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // Plain int constants, because the state column holds int and the streamed type has to
        // match the column.
        const int acc = QValidator::Acceptable;
        const int mid = QValidator::Intermediate;
        const int bad = QValidator::Invalid;
        QTest::newRow("0 simple") << 0 << "Main" << acc;
        QTest::newRow("0 dot") << 0 << "a.B" << mid;
        // A reserved word is Intermediate because typing on can turn it into a valid name; the
        // comparison minds case, so "Class" passes.
        QTest::newRow("0 reserved") << 0 << "class" << mid;
        QTest::newRow("0 Class is no word") << 0 << "Class" << acc;
        QTest::newRow("0 underscore start") << 0 << "_x1" << acc;
        QTest::newRow("0 digit start") << 0 << "1x" << mid;
        QTest::newRow("0 empty") << 0 << "" << mid;
        // Mode 0 takes a name without dots, mode 1 takes names with or without a package, and mode
        // 2 insists on at least one dot.
        QTest::newRow("1 simple") << 1 << "Main" << acc;
        QTest::newRow("1 qualified") << 1 << "com.acme.Main" << acc;
        QTest::newRow("1 trailing dot") << 1 << "com." << mid;
        QTest::newRow("2 three parts") << 2 << "com.acme.Main" << acc;
        QTest::newRow("2 single") << 2 << "Main" << mid;
        QTest::newRow("2 two dots") << 2 << "com..Main" << mid;
        // Each part between the dots is checked on its own, so one reserved word in the middle is
        // enough to hold the name back.
        QTest::newRow("2 reserved part") << 2 << "com.int.Main" << mid;
        QTest::newRow("2 digit part") << 2 << "com.9a.Main" << mid;
        // A character that cannot occur in a name makes it Invalid, since no further typing would
        // mend it. The dollar sign counts as such here, although the Java language allows it.
        QTest::newRow("2 dollar") << 2 << "com.a$b" << bad;
        QTest::newRow("2 blank") << 2 << "com. Main" << bad;
        // A mode above 2 behaves like 2: "Main" lacks a dot and stays Intermediate, while modes 0
        // and 1 accept it.
        QTest::newRow("5 as 2") << 5 << "Main" << mid;
    }
    void javaClassName()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(int, state);
        JavaClassNameValidator validator(nullptr, "java", 0);
        // The validator is built with mode 0 and then switched, so the rows for other modes depend
        // on setMode() taking effect.
        validator.setMode(mode);
        // mode() returns the number as set, so 5 reads back as 5 even though validation treats it
        // as 2.
        QCOMPARE(validator.mode(), mode);
        int pos = 0;
        QCOMPARE(int(validator.validate(text, pos)), state);
    }

    void javaReservedWords()
    {
        const QStringList words = QStringLiteral(
            "abstract boolean break byte case catch char class const continue default do double else extends "
            "final finally float for goto if implements import instanceof int interface long native new "
            "package private protected public return short static super switch synchronized this throw "
            "throws transient try void volatile while").split(QLatin1Char(' '));
        // Guards the list above: if the blank at the end of one of the joined literals were lost,
        // two words would merge and the count would be 46.
        QCOMPARE(words.size(), 47);
        for (const QString &word : words)
            QVERIFY2(JavaClassNameValidator::isReservedWord(word), qPrintable(word));
        // "true" and "enum" cannot be identifiers in current Java but are not in this validator's
        // list; "Int" shows that the lookup minds case.
        for (const char *word : {"true", "enum", "Int", "String"})
            QVERIFY(!JavaClassNameValidator::isReservedWord(QString::fromLatin1(word)));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("posAfter");
        QTest::newRow("plain") << "my file-2.c" << 11 << int(QValidator::Acceptable) << "my file-2.c" << 11;
        // The cursor stands behind the slash, at 3. Removing the slash moves it to 2, so it stays
        // between "ma" and "in".
        QTest::newRow("slash typed") << "ma/in" << 3 << int(QValidator::Acceptable) << "main" << 2;
        QTest::newRow("colon at end") << "main:" << 5 << int(QValidator::Acceptable) << "main" << 4;
        // When nothing would be left, the text is refused and kept as it was, cursor included,
        // instead of being emptied.
        QTest::newRow("only slashes") << "//" << 2 << int(QValidator::Invalid) << "//" << 2;
        // Blanks alone are not yet a name but can be the start of one, so they are Intermediate.
        QTest::newRow("only blanks") << "   " << 3 << int(QValidator::Intermediate) << "   " << 3;
        QTest::newRow("empty") << "" << 0 << int(QValidator::Intermediate) << "" << 0;
    }
    void fileName()
    {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(int, state);
        QFETCH(QString, after);
        QFETCH(int, posAfter);
        FileNameValidator validator;
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, after);
        // The cursor is passed by reference and checked too, because a line edit takes over the
        // position that validate() hands back.
        QCOMPARE(pos, posAfter);
    }

    // A slash typed into a line edit never appears.
    void fileNameInLineEdit()
    {
        QLineEdit edit;
        FileNameValidator validator;
        edit.setValidator(&validator);
        // Sends one key at a time, so the validator sees "ab/" as an intermediate step, cuts it to
        // "ab", and the c then lands at the corrected cursor position.
        QTest::keyClicks(&edit, QStringLiteral("ab/c"));
        QCOMPARE(edit.text(), QStringLiteral("abc"));
    }

    void column_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // Empty text is a complete answer here, whereas the other validators in these tables call
        // it Intermediate.
        QTest::newRow("empty") << "" << int(QValidator::Acceptable);
        QTest::newRow("0") << "0" << int(QValidator::Acceptable);
        QTest::newRow("256") << "256" << int(QValidator::Acceptable);
        // 300 is above 256 but has no more digits than it, so it is Intermediate; 1000 has one
        // digit more and is refused at once.
        QTest::newRow("300") << "300" << int(QValidator::Intermediate);
        QTest::newRow("1000") << "1000" << int(QValidator::Invalid);
        QTest::newRow("letters") << "ab" << int(QValidator::Invalid);
    }
    void column()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        ColumnValidator validator(0, 256);
        int pos = int(text.size());
        QCOMPARE(int(validator.validate(text, pos)), state);
    }
};

// The class is declared in this .cpp file, so its generated meta-object code has to be included
// below.
TESSARY_GUI_TEST_MAIN(TestValidators)

#include "tst_validators.moc"
