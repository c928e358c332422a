// Formatted I/O of the target I/O server on target data: arguments fetched
// with the target's widths and alignment, the console buffer, the UTF-8
// output decoder and the argument-vector writer.

#include "targetiorig.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// The text is cut at 511 characters, so a row whose host output is longer would compare against a
// shortened text. The values pass through C varargs, where short becomes int and float becomes
// double, so a caller must pick conversions that fit the promoted types.
template <typename... A>
QString hostText(const char *format, A... a)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a...);
    return QString::fromLatin1(buffer);
}

// A printf request laid out for a target and the host's snprintf of the
// same values.
struct OracleRow
{
    const char *name;
    int wordSize;
    bool bigEndian;
    // Whether 8-byte values start at a multiple of 8 in the argument block. With 4-byte words the
    // format takes offset 0 and a long long goes to offset 8, so the row "long long aligned" puts
    // #0 at offset 4 as padding that no conversion prints. The unaligned row has no such item.
    bool align8;
    int code;  // 10 printf, 12 double as float
    // The format comes first, then its arguments in order. The prefix sets the size of an item: #
    // is one target word, l: a 32-bit value, L: a 64-bit one, d: a double and f: a float.
    const char *items;
    // Runs when the test reaches the row, not when the table is built.
    std::function<QString()> host;
};

// Format and values stand twice in a row, once in the items and once in the lambda, and must be
// changed together. The lambdas use fixed-width types and PRI macros for long because the host's
// long may have 64 bits while the target's has 32. On 2-byte words a long spans two words, and the
// %d that follows l:-70000 shows that the fetch moves on by both.
const OracleRow oracleRows[] = {
    {"ints W4", 4, false, false, 10, "\"%d|%u|%x|%X|%o|%5d|%-4d|\" #-5 #7 #255 #0xABC #8 #42 #3",
     [] { return hostText("%d|%u|%x|%X|%o|%5d|%-4d|", -5, 7u, 255u, 0xABCu, 8u, 42, 3); }},
    {"ints W4 BE", 4, true, false, 10, "\"%+d|%08x|%#o|%c\" #12 #0xBEEF #8 #65",
     [] { return hostText("%+d|%08x|%#o|%c", 12, 0xBEEFu, 8u, 'A'); }},
    {"16-bit ints", 2, false, false, 10, "\"%d|%u|%x|%i\" #0xFFFF #0xFFFF #0xFFFF #0x8000",
     [] {
         // The h modifier narrows the promoted host values back to 16 bits: a target word 0xFFFF
         // prints as -1 with %d but as 65535 with %u, and 0x8000 prints as -32768.
         const unsigned short all = 0xFFFF;
         return hostText("%hd|%hu|%hx|%hi", short(-1), all, all, short(-32768));
     }},
    {"16-bit ints BE", 2, true, false, 10, "\"%d %d\" #0x7FFF #0xFFFE",
     [] { return hostText("%hd %hd", short(32767), short(-2)); }},
    {"32-bit long", 4, false, false, 10, "\"%ld|%lu|%lx|%li\" l:-5 l:-1 l:0x80000000 l:0xFFFFFFFE",
     [] { return hostText("%" PRId32 "|%" PRIu32 "|%" PRIx32 "|%" PRIi32, int32_t(-5), uint32_t(0xFFFFFFFF),
                          uint32_t(0x80000000), int32_t(-2)); }},
    {"32-bit long on 16-bit words", 2, false, false, 10, "\"%ld %d\" l:-70000 #9",
     [] { return hostText("%" PRId32 " %d", int32_t(-70000), 9); }},
    {"32-bit long in 8-byte words", 8, true, false, 10, "\"%ld %lu\" l:-3 l:4000000000",
     [] { return hostText("%" PRId32 " %" PRIu32, int32_t(-3), uint32_t(4000000000u)); }},
    {"long long aligned", 4, false, true, 10, "\"%lld|%llu\" #0 L:-123456789012 L:-1",
     [] { return hostText("%lld|%llu", -123456789012LL, ~0ULL); }},
    {"long long unaligned", 4, false, false, 10, "\"%lld\" L:77",
     [] { return hostText("%lld", 77LL); }},
    {"doubles", 4, false, false, 10, "\"%.3e|%g|%f|%10.4f|%G\" d:12345.678 d:0.0001 d:-2.5 d:3.14159265 d:1e-10",
     [] { return hostText("%.3e|%g|%f|%10.4f|%G", 12345.678, 0.0001, -2.5, 3.14159265, 1e-10); }},
    {"doubles aligned", 8, true, true, 10, "\"%d %f\" #1 d:0.125",
     [] { return hostText("%d %f", 1, 0.125); }},
    {"double as float", 4, false, false, 12, "\"%f %d %e\" f:1.5 #3 f:-0.25",
     [] { return hostText("%f %d %e", double(1.5f), 3, double(-0.25f)); }},
    {"strings", 8, false, false, 10, "\"[%s|%-6s|%5.2s|%.1s]\" \"one\" \"ab\" \"xyz\" \"q\"",
     [] { return hostText("[%s|%-6s|%5.2s|%.1s]", "one", "ab", "xyz", "q"); }},
    {"star width", 4, true, false, 10, "\"%*d|%-*.*f\" #6 #42 #8 #2 d:2.5",
     [] { return hostText("%*d|%-*.*f", 6, 42, 8, 2, 2.5); }},
};

// Returns one line for each text, in the order given, with its code points as lower-case
// hexadecimal numbers separated by blanks. That is the form codePointsOf() produces, so the two
// can be compared as strings. *error is written only on failure.
QString runDecoderOracle(const QList<QByteArray> &texts, QString *error)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *error = QStringLiteral("python3 is missing");
        return {};
    }
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import sys\n"
                                          "for line in sys.stdin:\n"
                                          "    t = bytes.fromhex(line.strip()).decode('utf-8')\n"
                                          "    print(' '.join('%x' % ord(c) for c in t))\n")});
    // The texts travel as hexadecimal digits, so no byte of a text can be taken for the line end
    // that separates it from the next.
    QByteArray input;
    for (const QByteArray &text : texts)
        input += text.toHex() + '\n';
    process.write(input);
    // The script reads until its input ends. With the channel left open it would keep waiting and
    // the wait below would run into its 60 seconds.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromLatin1(process.readAllStandardOutput());
}

// Comparing code points instead of strings makes a mismatch readable in the test log, even for
// characters that a console can't show.
QString codePointsOf(const QString &text)
{
    QStringList parts;
    // toUcs4() joins surrogate pairs, so U+1F600 gives "1f600" and not its two UTF-16 units d83d
    // and de00.
    for (char32_t c : text.toUcs4())
        parts << QString::number(uint(c), 16);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once per row.
// The tests build their own rigs, so shown text, files and pending bytes don't carry over from one
// test to another.
class TestTargetIOFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printfAgainstHost_data();
    void printfAgainstHost();
    void absentString_data();
    void absentString();
    void printedCountGoesToItsArgument();
    void consoleOutputIsCut();
    void scanStoresByTargetWidth_data();
    void scanStoresByTargetWidth();
    void fileStreams();
    void decoderKnownSequences_data();
    void decoderKnownSequences();
    void decoderAgainstPython();
    void undecodedOutputIsLatin1();
    void argumentVector_data();
    void argumentVector();
};

void TestTargetIOFormat::printfAgainstHost_data()
{
    // The column holds just an index into oracleRows, which spares registering OracleRow as a meta
    // type. The counter follows the order of the array, so it must go up once per row.
    QTest::addColumn<int>("row");
    int i = 0;
    for (const OracleRow &row : oracleRows)
        QTest::newRow(row.name) << i++;
}

void TestTargetIOFormat::printfAgainstHost()
{
    QFETCH(int, row);
    const OracleRow &r = oracleRows[row];
    TargetIORig rig(r.wordSize, r.bigEndian);
    rig.request(r.code, r.items, false, r.align8);
    const QString expected = r.host();
    QCOMPARE(rig.terminal.shown, expected);
    // The request returns the number of characters printed. The size of the host's text serves as
    // that number because the rows print ASCII only, one byte per character.
    QCOMPARE(rig.result(), expected.size());
    // Comparing the whole list also fails when the window is notified twice or in another way.
    QCOMPARE(rig.window.calls, QStringList{QStringLiteral("output")});
}

void TestTargetIOFormat::absentString_data()
{
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("W2") << 2 << false;
    QTest::newRow("W4") << 4 << false;
    QTest::newRow("W4 BE") << 4 << true;
    QTest::newRow("W8 BE") << 8 << true;
}

void TestTargetIOFormat::absentString()
{
    QFETCH(int, wordSize);
    QFETCH(bool, bigEndian);
    TargetIORig rig(wordSize, bigEndian);
    // The absent string takes its word: 2 follows.
    rig.request(10, "\"%d %s %d\" #1 N #2", false);
    QCOMPARE(rig.terminal.shown, QStringLiteral("1 (null) 2"));
    // "1", a blank, the six characters of "(null)", a blank and "2" make 10, so the replacement
    // text counts as printed.
    QCOMPARE(rig.result(), 10);
    // An absent format is replaced.
    rig.terminal.shown.clear();
    // Here the format's own word is absent, so there are no conversions to carry out and the
    // replacement is shown by itself.
    rig.request(10, "N", false);
    QCOMPARE(rig.terminal.shown, QStringLiteral("(null-format-string-pointer)"));
}

void TestTargetIOFormat::printedCountGoesToItsArgument()
{
    TargetIORig rig;
    // Drops the accesses logged so far, so that the list compared below holds those of the request
    // alone.
    rig.data.log.clear();
    rig.request(10, "\"ab%ncd%hn\" B #0x3010", false);
    QCOMPARE(rig.terminal.shown, QStringLiteral("abcd"));
    // Two characters, "ab", precede %n, and four, "abcd", precede %hn. Neither conversion prints
    // anything itself.
    QCOMPARE(rig.data.get(TargetIORig::B, 4), uint64_t(2));
    QCOMPARE(rig.data.get(0x3010, 4), uint64_t(4));
    QStringList writes;
    for (const QString &access : rig.data.log) {
        if (access.startsWith(QLatin1Char('w')))
            writes << access;
    }
    // The order matters as well as the addresses: both counts are stored before the write at
    // 0x100. The h in %hn doesn't narrow the store, which is 4 bytes wide like that of %n.
    QCOMPARE(writes, (QStringList{"w 0x3000 4", "w 0x3010 4", "w 0x100 4"}));
}

void TestTargetIOFormat::consoleOutputIsCut()
{
    TargetIORig rig;
    rig.request(10, "\"%2000d|\" #5", false);
    // The field of 2000 characters and the bar make 2001, so the result counts the full output
    // although less of it is shown.
    QCOMPARE(rig.result(), 2001);
    QCOMPARE(rig.terminal.shown.size(), 1023);
    // The 5 would be character 2000 and the bar character 2001. Both lie behind the cut at 1023,
    // which leaves nothing but padding.
    QCOMPARE(rig.terminal.shown, QString(1023, QLatin1Char(' ')));
}

// The column bytes is the width the store must have, and stored is the value read back in the
// target's byte order. Plain %d follows the word size, so -2 is 0xFFFE on 2-byte words and
// 0xFFFFFFFE on 4-byte ones. The widths of the other conversions are fixed.
void TestTargetIOFormat::scanStoresByTargetWidth_data()
{
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qulonglong>("stored");
    QTest::newRow("int W2") << 2 << false << QByteArray("%d") << QStringLiteral("-2\n") << 2 << 0xFFFEULL;
    QTest::newRow("int W4 BE") << 4 << true << QByteArray("%d") << QStringLiteral("-2\n") << 4 << 0xFFFFFFFEULL;
    QTest::newRow("int W8") << 8 << false << QByteArray("%d") << QStringLiteral("7\n") << 8 << 7ULL;
    QTest::newRow("char") << 4 << false << QByteArray("%hhd") << QStringLiteral("-1\n") << 1 << 0xFFULL;
    QTest::newRow("short") << 4 << true << QByteArray("%hx") << QStringLiteral("abcd\n") << 2 << 0xABCDULL;
    // A long stays at 4 bytes even on 8-byte words, and the next row stores 8 bytes for a long
    // long on 2-byte words.
    QTest::newRow("long") << 8 << false << QByteArray("%ld") << QStringLiteral("-1\n") << 4 << 0xFFFFFFFFULL;
    QTest::newRow("long long") << 2 << false << QByteArray("%lld") << QStringLiteral("-1\n") << 8 << ~0ULL;
    // 1.5 is 0x3FC00000 in IEEE single precision and 0x3FF8000000000000 in double precision, so a
    // store in the wrong precision can't pass.
    QTest::newRow("float") << 4 << false << QByteArray("%f") << QStringLiteral("1.5\n") << 4 << 0x3FC00000ULL;
    QTest::newRow("double") << 4 << true << QByteArray("%lf") << QStringLiteral("1.5\n") << 8
                            << 0x3FF8000000000000ULL;
    // %s stops at the blank, so "hey" and its terminator are stored: 68 65 79 00, which reads as
    // 0x00796568 in little-endian order.
    QTest::newRow("string") << 4 << false << QByteArray("%s") << QStringLiteral("hey you\n") << 4 << 0x00796568ULL;
}

void TestTargetIOFormat::scanStoresByTargetWidth()
{
    QFETCH(int, wordSize);
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, format);
    QFETCH(QString, typed);
    QFETCH(int, bytes);
    QFETCH(qulonglong, stored);
    TargetIORig rig(wordSize, bigEndian);
    // The pattern makes a store that is too wide visible. It covers 16 bytes, so the byte behind
    // the widest value, 8 bytes long, still belongs to it.
    rig.data.bytes.replace(TargetIORig::B, 16, QByteArray(16, '\x5A'));
    rig.terminal.typed = typed;
    rig.data.log.clear();
    rig.request(14, "\"" + format + "\" B", false);
    QCOMPARE(rig.result(), 1);
    if (format == "%s")
        QCOMPARE(rig.data.get(TargetIORig::B, 4), stored);  // byte by byte, little-endian in the row
    else
        QCOMPARE(rig.data.get(TargetIORig::B, bytes), stored);
    // Nothing beyond the stored value changed.
    QCOMPARE(uint8_t(rig.data.bytes[qsizetype(TargetIORig::B) + (format == "%s" ? 4 : bytes)]), uint8_t(0x5A));
}

void TestTargetIOFormat::fileStreams()
{
    TargetIORig rig;
    rig.openFixture("out.txt", "");
    rig.request(9, "H \"%s=%d;\" \"x\" #-4", false);
    // "x=-4;" has five characters. The terminal must stay empty because the text goes to the
    // stream.
    QCOMPARE(rig.result(), 5);
    QCOMPARE(rig.terminal.shown, QString());
    rig.request(57, "H \"%d!\" V", false);
    rig.request(37, "H", true);
    // The literal x= has to match before %d reads the number. The scan finds it at the start of
    // the file, although more text was written in between, and it counts one stored value.
    rig.request(13, "H \"x=%d;\" B", false);
    QCOMPARE(rig.result(), 1);
    QCOMPARE(rig.signedWordAt(TargetIORig::B), -4);
    rig.server->resetTargetIO({});
    // Only the five characters of the first write are compared; what request 57 adds behind them
    // is left out.
    QCOMPARE(rig.scratchFileContent(QStringLiteral("out.txt")).left(5), QByteArray("x=-4;"));
}

// The bytes of second go out in a separate request, so a row can cut a sequence in two and check
// that the decoder keeps the unfinished part.
void TestTargetIOFormat::decoderKnownSequences_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("shown");
    // The payload bits of E2 82 AC are 2, 02 and 2C, and 0x2000 + 0x80 + 0x2C gives U+20AC.
    QTest::newRow("euro") << QByteArray("\xE2\x82\xAC") << QByteArray() << QStringLiteral("\u20AC");
    // The literal is divided before the b because a hexadecimal escape takes in all digits that
    // follow, and b is one of them.
    QTest::newRow("euro split") << QByteArray("a\xE2\x82") << QByteArray("\xAC" "b") << QStringLiteral("a\u20ACb");
    QTest::newRow("two units") << QByteArray("\xF0\x9F\x98\x80") << QByteArray()
                               << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("two units split") << QByteArray("\xF0") << QByteArray("\x9F\x98\x80")
                                     << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("last code point") << QByteArray("\xF4\x8F\xBF\xBF") << QByteArray()
                                     << QString::fromUcs4(U"\U0010FFFF", 1);
    // F4 90 80 80 would be 0x110000, one more than the last code point. The whole sequence turns
    // into a single U+FFFD and the z after it decodes normally.
    QTest::newRow("above the last, F4") << QByteArray("\xF4\x90\x80\x80") << QByteArray("z")
                                        << QStringLiteral("\uFFFDz");
    QTest::newRow("above the last, F7") << QByteArray("\xF7\xBF\xBF\xBF") << QByteArray()
                                        << QStringLiteral("\uFFFD");
    // The byte that breaks the sequence is lost with it: the A isn't shown and no U+FFFD takes its
    // place. Output resumes with the next byte.
    QTest::newRow("broken sequence") << QByteArray("\xE2\x82" "A") << QByteArray("B") << QStringLiteral("B");
    QTest::newRow("stray continuation") << QByteArray("\x80x") << QByteArray() << QStringLiteral("x");
    QTest::newRow("F8 ignored") << QByteArray("\xF8y") << QByteArray() << QStringLiteral("y");
}

void TestTargetIOFormat::decoderKnownSequences()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, shown);
    TargetIORig rig;
    rig.request(10, "\"" + first + "\"", false);
    if (!second.isEmpty())
        rig.request(10, "\"" + second + "\"", false);
    QCOMPARE(codePointsOf(rig.terminal.shown), codePointsOf(shown));
    // putchar decodes as well, one byte per request.
    TargetIORig single;
    // The cast keeps the number positive where char is signed: 0xE2 is sent as 226 and not as -30.
    for (char c : QByteArray(first + second))
        single.request(23, "#" + QByteArray::number(uint8_t(c)), true);
    QCOMPARE(codePointsOf(single.terminal.shown), codePointsOf(shown));
    // Reset forgets a pending sequence.
    single.request(23, "#0xE2", true);
    single.server->resetTargetIO({});
    single.request(23, "#0x82", true);
    single.request(23, "#0x41", true);
    // E2 waits for two more bytes. After the reset 82 is a stray continuation and is dropped, so A
    // appears. Had E2 been kept, A would have broken the sequence and vanished, as in the row
    // "broken sequence". Earlier output is still in the terminal, hence the check of the end
    // alone.
    QVERIFY(single.terminal.shown.endsWith(QLatin1Char('A')));
}

void TestTargetIOFormat::decoderAgainstPython()
{
    REQUIRE_PROGRAM("python3");
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(66);
    QList<QByteArray> texts;
    for (int i = 0; i < 40; ++i) {
        QList<char32_t> points;
        const int count = 1 + int(random.bounded(8));
        for (int k = 0; k < count; ++k) {
            // The four cases yield code points of one, two, three and four UTF-8 bytes: 0x21 to
            // 0x7E, 0x80 to 0x7FF, 0x800 to 0xFFFF and 0x10000 to 0x10FFFF.
            switch (random.bounded(4)) {
            case 0: points << char32_t(0x21 + random.bounded(0x5E)); break;
            case 1: points << char32_t(0x80 + random.bounded(0x780)); break;
            case 2: {
                char32_t c = char32_t(0x800 + random.bounded(0xF800));
                // Surrogates are not characters and have no valid UTF-8 form, so Python would
                // reject them.
                if (c >= 0xD800 && c <= 0xDFFF)
                    c = 0xE000;
                points << c;
                break;
            }
            default: points << char32_t(0x10000 + random.bounded(0x100000)); break;
            }
        }
        // A quote inside a text would end the quoted item of the request too early. Replacing the
        // byte can't damage a longer sequence, whose bytes are all 0x80 or above.
        texts << QString::fromUcs4(points.constData(), points.size()).toUtf8().replace('"', 'q');
    }
    QString error;
    const QStringList decoded = runDecoderOracle(texts, &error).split(QLatin1Char('\n'));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray &text = texts[i];
        // Tries the cut at all byte positions, inside characters too. At 0 and at the full size
        // one of the two requests prints an empty string.
        for (int split = 0; split <= text.size(); ++split) {
            TargetIORig rig;
            // The text is passed through %s because it may contain percent signs, which would act
            // as conversions in a format.
            rig.request(10, "\"%s\" \"" + text.left(split) + "\"", false);
            rig.request(10, "\"%s\" \"" + text.mid(split) + "\"", false);
            QCOMPARE(codePointsOf(rig.terminal.shown), decoded.value(i));
        }
    }
}

void TestTargetIOFormat::undecodedOutputIsLatin1()
{
    TargetIORig rig;
    rig.request(24, "\"\xE2\x82\xAC\"", true);
    rig.request(20, "\"\xC3\xA9\" #1", false);
    // Requests 24 and 20 bypass the decoder: a byte becomes the character of the same value, so C3
    // A9 shows as two characters and not as U+00E9. The line end comes from request 24.
    QCOMPARE(rig.terminal.shown, QStringLiteral("\u00E2\u0082\u00AC\n\u00C3\u00A9"));
}

// The vector at B starts with one pointer per argument and a null pointer, followed by the strings
// with their terminators. For "a" and "bc" with 4-byte words the three pointers take 12 bytes, so
// the strings start at 0x300C and 0x300E; 2-byte words move them to 0x3006 and 0x3008.
void TestTargetIOFormat::argumentVector_data()
{
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<int>("written");
    QTest::addColumn<QByteArray>("bytes");  // hexadecimal, from B
    const QStringList aBc{QStringLiteral("a"), QStringLiteral("bc")};
    QTest::newRow("a bc W4") << 4 << false << aBc << 100ULL << 2
                             << QByteArray("0c300000" "0e300000" "00000000" "6100626300");
    QTest::newRow("a bc W4 BE") << 4 << true << aBc << 100ULL << 2
                             << QByteArray("0000300c" "0000300e" "00000000" "6100626300");
    QTest::newRow("a bc W2") << 2 << false << aBc << 100ULL << 2 << QByteArray("0630" "0830" "0000" "6100626300");
    QTest::newRow("a bc W8") << 8 << false << aBc << 100ULL << 2
                             << QByteArray("1830000000000000" "1a30000000000000" "0000000000000000" "6100626300");
    // "a" alone needs 4 + 4 + 2 = 10 bytes and both arguments need 12 + 2 + 3 = 17. With 12 only
    // "a" is written, and its string moves up to 0x3008 since there is one pointer less.
    QTest::newRow("only a fits") << 4 << false << aBc << 12ULL << 1 << QByteArray("08300000" "00000000" "6100");
    QTest::newRow("exactly both") << 4 << false << aBc << 17ULL << 2
                             << QByteArray("0c300000" "0e300000" "00000000" "6100626300");
    // There is no room even for the null pointer, so memory must stay untouched.
    QTest::newRow("size below W") << 4 << false << aBc << 3ULL << 0 << QByteArray();
    QTest::newRow("size W") << 4 << false << aBc << 4ULL << 0 << QByteArray("00000000");
    QTest::newRow("size W+3") << 4 << false << aBc << 7ULL << 0 << QByteArray("00000000");
    QTest::newRow("no arguments") << 4 << false << QStringList() << 100ULL << 0 << QByteArray("00000000");
}

void TestTargetIOFormat::argumentVector()
{
    QFETCH(int, wordSize);
    QFETCH(bool, bigEndian);
    QFETCH(QStringList, arguments);
    QFETCH(qulonglong, size);
    QFETCH(int, written);
    QFETCH(QByteArray, bytes);
    TargetIORig rig(wordSize, bigEndian);
    // The reset hands over the arguments that request 84 copies to the target, so it has to come
    // first.
    rig.server->resetTargetIO(arguments);
    rig.data.bytes.replace(TargetIORig::B, 64, QByteArray(64, '\x5A'));
    rig.request(84, "B #" + QByteArray::number(size), false);
    QCOMPARE(rig.result(), written);
    const int length = int(bytes.size() / 2);
    QCOMPARE(rig.data.bytes.mid(TargetIORig::B, length).toHex(), bytes);
    // The byte behind the expected ones must keep the fill pattern. In the row "size below W" the
    // length is 0, so this checks the byte at B itself.
    QCOMPARE(uint8_t(rig.data.bytes[qsizetype(TargetIORig::B) + length]), uint8_t(0x5A));
}

// A main function without a GUI application is enough here. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestTargetIOFormat)
#include "tst_targetioformat.moc"
