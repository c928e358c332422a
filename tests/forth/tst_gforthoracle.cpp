// This interpreter against gforth on what both systems share: the stack
// words, integer arithmetic on hand-picked and random operands, the bitwise
// and shift words, the comparisons, the 2-words, ".R" and the floating
// words. Each phrase runs in gforth inside a definition of its own (gforth's
// return stack belongs to its text interpreter) and here as a console line.
//
// Normalisations: in rows marked as flags, integers compare as zero or
// non-zero (true is 1 for most comparisons here and -1 in gforth); gforth's
// floored "/" and "MOD" are replaced in a prelude by symmetric forms built on
// SM/REM, and its "*/" and "*/MOD" by ones that wrap the product in one cell
// as this interpreter does; floats sit on gforth's float stack and compare
// to a relative 1e-12. Literals stay within 32 bits, which this interpreter
// keeps of an interpreted number; wider operands are built with LSHIFT and
// XOR in both systems.

#include "forthtestutil.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>

using namespace forthtest;

namespace {

struct OracleRow
{
    QString name;
    QString phrase;
    bool flags = false;
};

// Symmetric division and a product that wraps before it is divided.
const char gforthPrelude[] =
    ": /MOD >R S>D R> SM/REM ; "
    ": / /MOD NIP ; "
    ": MOD /MOD DROP ; "
    ": */MOD >R * R> /MOD ; "
    ": */ */MOD NIP ; "
    ": ORACLE-MARK ( n -- ) CR .\" @@\" 0 .R .\" @@\" ; "
    ": ORACLE-DUMP .\" @@S\" BEGIN DEPTH WHILE SPACE 0 .R REPEAT "
    "  .\" @@F\" BEGIN FDEPTH WHILE FS. REPEAT ; "
    "17 SET-PRECISION ";

constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

// A 64-bit value as a phrase of 32-bit literals: (a << 32) XOR b, where the
// sign extension of b is folded into a.
QString literal(qint64 value)
{
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return QString::number(value);
    const auto low = static_cast<qint32>(static_cast<quint32>(value));
    quint32 high = static_cast<quint32>(static_cast<quint64>(value) >> 32);
    if (low < 0)
        high = ~high;
    return QStringLiteral("%1 32 LSHIFT %2 XOR").arg(static_cast<qint32>(high)).arg(low);
}

QString floatLiteral(double value)
{
    return QString::number(value, 'e', 17);
}

// Operands that exercise signs, zero, the limits and wrap.
qint64 randomOperand(QRandomGenerator &random)
{
    static const qint64 special[] = {0, 1, -1, 2, -2, int64Min, int64Max, int64Min + 1, int64Max - 1,
                                     qint64(1) << 32, -(qint64(1) << 32), 0x7fffffff, -0x80000000LL};
    switch (random.bounded(4)) {
    case 0:
        return special[random.bounded(int(std::size(special)))];
    case 1:
        return qint64(random.bounded(-1000, 1000));
    case 2:
        return qint64(static_cast<qint32>(random.generate()));
    default:
        return static_cast<qint64>(random.generate64());
    }
}

// The product as both systems form it for */ and */MOD.
qint64 wrappedProduct(qint64 a, qint64 b)
{
    return static_cast<qint64>(static_cast<quint64>(a) * static_cast<quint64>(b));
}

// A divisor that is neither 0 nor -1 under the most negative dividend: the
// one overflowing quotient is this interpreter's own choice, not shared.
qint64 safeDivisor(qint64 dividend, qint64 divisor)
{
    if (divisor == 0)
        return 7;
    if (divisor == -1 && dividend == int64Min)
        return -2;
    return divisor;
}

void addHandPicked(QList<OracleRow> &rows)
{
    const QString min = literal(int64Min);
    const QString max = literal(int64Max);
    rows << OracleRow{"DUP", "1 2 DUP"} << OracleRow{"DROP", "1 2 DROP"} << OracleRow{"SWAP", "1 2 SWAP"}
         << OracleRow{"OVER", "1 2 OVER"} << OracleRow{"ROT", "1 2 3 ROT"} << OracleRow{"-ROT", "1 2 3 -ROT"}
         << OracleRow{"-ROT -ROT", "1 2 3 -ROT -ROT"} << OracleRow{"ROT -ROT", "1 2 3 ROT -ROT"}
         << OracleRow{"NIP", "1 2 NIP"} << OracleRow{"TUCK", "1 2 TUCK"} << OracleRow{"?DUP 0", "0 ?DUP"}
         << OracleRow{"?DUP 5", "5 ?DUP"} << OracleRow{"?DUP -1", "-1 ?DUP"}
         << OracleRow{"PICK", "1 2 3 2 PICK 0 PICK"} << OracleRow{"DEPTH", "DEPTH 7 DEPTH"}
         << OracleRow{"2DUP", "1 2 2DUP"} << OracleRow{"2DROP", "1 2 3 2DROP"}
         << OracleRow{"2SWAP", "1 2 3 4 2SWAP"} << OracleRow{"2OVER", "1 2 3 4 2OVER"}
         << OracleRow{">R R>", "1 2 >R 3 R>"} << OracleRow{"R@", "1 >R R@ R> 2 >R R@ R@ R> DROP"}
         << OracleRow{"2>R 2R@ 2R>", "1 2 2>R 2R@ 2R>"} << OracleRow{"2>R R> R>", "1 2 2>R R> R>"};
    rows << OracleRow{"7 -2 /", "7 -2 /"} << OracleRow{"7 -2 MOD", "7 -2 MOD"}
         << OracleRow{"-7 2 /MOD", "-7 2 /MOD"} << OracleRow{"-7 -2 /MOD", "-7 -2 /MOD"}
         << OracleRow{"1 2 3 */", "1 2 3 */"} << OracleRow{"4 3 2 */MOD", "4 3 2 */MOD"}
         << OracleRow{"-7 3 2 */MOD", "-7 3 2 */MOD"}
         << OracleRow{"*/ wraps", "1 62 LSHIFT 1+ 4 3 */MOD"} << OracleRow{"max 1+", max + " 1+"}
         << OracleRow{"min 1-", min + " 1-"} << OracleRow{"min NEGATE", min + " NEGATE"}
         << OracleRow{"min ABS", min + " ABS"} << OracleRow{"-5 ABS", "-5 ABS 5 ABS 0 ABS"}
         << OracleRow{"2/", "-1 2/ -3 2/ 5 2/ " + min + " 2/"} << OracleRow{"2*", "-3 2* 1 62 LSHIFT 2*"}
         << OracleRow{"1+ 1-", "0 1+ 0 1-"} << OracleRow{"MAX MIN", "-1 2 MAX -1 2 MIN " + min + " " + max + " MAX"}
         << OracleRow{"min 1 /", min + " 1 /"} << OracleRow{"min 2 /MOD", min + " 2 /MOD"}
         << OracleRow{"min -2 /MOD", min + " -2 /MOD"} << OracleRow{"max -1 /MOD", max + " -1 /MOD"};
    rows << OracleRow{"INVERT", "0 INVERT 5 INVERT"} << OracleRow{"AND OR XOR", "12 10 AND 12 10 OR 12 10 XOR"}
         << OracleRow{"-8 1 RSHIFT", "-8 1 RSHIFT"} << OracleRow{"-1 1 RSHIFT", "-1 1 RSHIFT"}
         << OracleRow{"1 63 LSHIFT", "1 63 LSHIFT"};
    rows << OracleRow{"= <>", "1 1 = 1 2 = 1 1 <> 1 2 <>", true}
         << OracleRow{"< >", "1 2 < 2 1 < 1 2 > 2 1 > -1 1 <", true}
         << OracleRow{">=", "3 3 >= 3 2 >= 2 3 >=", true}
         << OracleRow{"zero words", "0 0= 5 0= 0 0<> -5 0<> -1 0< 0 0< 1 0> 0 0> 0 0>= -1 0>=", true}
         << OracleRow{"U>", "-1 1 U> 1 -1 U> 1 32 LSHIFT 1 U> 2 2 U>", true}
         << OracleRow{"WITHIN", "5 1 10 WITHIN 10 1 10 WITHIN 0 10 1 WITHIN 5 10 1 WITHIN 5 5 5 WITHIN", true};
    for (int width : {0, 1, 2, 3, 5, 12, 25, -3})
        rows << OracleRow{QStringLiteral(".R width %1").arg(width), QStringLiteral("42 %1 .R -7 %1 .R").arg(width)};
    rows << OracleRow{".R of min", min + " 22 .R"} << OracleRow{".", "-5 . 0 . " + max + " ."};
    for (double value : {1.5, -1.5, 2.0, -0.5, 0.0, 3.14159, 1e10, 1e-5, 100.0, 1.5707963267948966, -2.5e3}) {
        const QString r = floatLiteral(value);
        rows << OracleRow{QStringLiteral("floats of %1").arg(value),
                          QStringLiteral("%1 FLOOR %1 FSIN %1 FCOS %1 FTAN").arg(r)};
    }
}

void addRandom(QList<OracleRow> &rows)
{
    // A fixed seed: the same rows every run.
    QRandomGenerator random(20261216);
    const struct
    {
        const char *word;
        bool flags;
    } binaryWords[] = {{"+", false}, {"-", false}, {"*", false}, {"MAX", false}, {"MIN", false},
                       {"AND", false}, {"OR", false}, {"XOR", false}, {"=", true}, {"<>", true},
                       {"<", true}, {">", true}, {">=", true}, {"U>", true}};
    for (const auto &word : binaryWords) {
        for (int i = 0; i < 8; ++i) {
            const qint64 a = randomOperand(random);
            const qint64 b = randomOperand(random);
            rows << OracleRow{QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(QLatin1String(word.word)),
                              literal(a) + ' ' + literal(b) + ' ' + QLatin1String(word.word), word.flags};
        }
    }
    for (const char *word : {"/", "MOD", "/MOD"}) {
        for (int i = 0; i < 12; ++i) {
            const qint64 a = randomOperand(random);
            const qint64 b = safeDivisor(a, randomOperand(random));
            rows << OracleRow{QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(QLatin1String(word)),
                              literal(a) + ' ' + literal(b) + ' ' + QLatin1String(word)};
        }
    }
    for (const char *word : {"*/", "*/MOD"}) {
        for (int i = 0; i < 12; ++i) {
            const qint64 a = randomOperand(random);
            const qint64 b = randomOperand(random);
            const qint64 c = safeDivisor(wrappedProduct(a, b), randomOperand(random));
            rows << OracleRow{QStringLiteral("%1 %2 %3 %4").arg(a).arg(b).arg(c).arg(QLatin1String(word)),
                              literal(a) + ' ' + literal(b) + ' ' + literal(c) + ' ' + QLatin1String(word)};
        }
    }
    for (const char *word : {"NEGATE", "ABS", "1+", "1-", "2*", "2/", "INVERT", "0=", "0<", "0>"}) {
        for (int i = 0; i < 4; ++i) {
            const qint64 a = randomOperand(random);
            const bool flags = word[0] == '0';
            rows << OracleRow{QStringLiteral("%1 %2").arg(a).arg(QLatin1String(word)),
                              literal(a) + ' ' + QLatin1String(word), flags};
        }
    }
    for (int i = 0; i < 10; ++i) {
        const qint64 n = randomOperand(random);
        const qint64 lo = randomOperand(random);
        const qint64 hi = randomOperand(random);
        rows << OracleRow{QStringLiteral("%1 %2 %3 WITHIN").arg(n).arg(lo).arg(hi),
                          literal(n) + ' ' + literal(lo) + ' ' + literal(hi) + " WITHIN", true};
    }
    // Every shift distance, of random patterns.
    for (int distance = 0; distance < 64; ++distance) {
        const qint64 a = randomOperand(random);
        rows << OracleRow{QStringLiteral("shifts by %1").arg(distance),
                          QStringLiteral("%1 %2 LSHIFT %1 %2 RSHIFT").arg(literal(a)).arg(distance)};
    }
    for (int i = 0; i < 8; ++i) {
        const qint64 a = randomOperand(random);
        const int width = int(random.bounded(0, 25));
        rows << OracleRow{QStringLiteral("%1 %2 .R").arg(a).arg(width),
                          QStringLiteral("%1 %2 .R").arg(literal(a)).arg(width)};
    }
    for (int i = 0; i < 8; ++i) {
        const QString r = floatLiteral(random.bounded(20.0) - 10.0);
        rows << OracleRow{QStringLiteral("random floats %1").arg(r),
                          QStringLiteral("%1 FLOOR %1 FSIN %1 FCOS %1 FTAN").arg(r)};
    }
}

QList<OracleRow> oracleRows()
{
    QList<OracleRow> rows;
    addHandPicked(rows);
    addRandom(rows);
    return rows;
}

// What one phrase left: its printed text, the integers bottom first and the
// floats bottom first.
struct Outcome
{
    QString printed;
    QList<qint64> integers;
    QList<double> floats;
};

bool closeEnough(double a, double b)
{
    if (a == b)
        return true;
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

class GforthOracleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void agree_data();
    void agree();

private:
    QList<OracleRow> rows = oracleRows();
    QList<Outcome> gforth;
};

// All phrases run in one gforth process; each leaves a marked record.
void GforthOracleTest::initTestCase()
{
    const QString program = testrequire::requireProgram(QStringLiteral("gforth"), QStringLiteral("gforth"));
    if (program.isEmpty())
        return;
    QString script = QString::fromLatin1(gforthPrelude);
    for (int i = 0; i < rows.size(); ++i)
        script += QStringLiteral(": ORACLE-ROW-%1 %2 ; %1 ORACLE-MARK ORACLE-ROW-%1 ORACLE-DUMP ")
                      .arg(i)
                      .arg(rows[i].phrase);
    script += QStringLiteral("CR BYE");

    QProcess gforthProcess;
    gforthProcess.start(program, {QStringLiteral("-e"), script});
    QVERIFY(gforthProcess.waitForFinished(120000));
    const QString output = QString::fromLatin1(gforthProcess.readAllStandardOutput());
    QVERIFY2(gforthProcess.exitCode() == 0, qPrintable(QString::fromLocal8Bit(gforthProcess.readAllStandardError())));

    static const QRegularExpression record(QStringLiteral("\n@@(\\d+)@@(.*)@@S([^@]*)@@F([^@\n]*)(?=\n|$)"),
                                           QRegularExpression::InvertedGreedinessOption);
    gforth.resize(rows.size());
    int found = 0;
    for (auto it = record.globalMatch(output); it.hasNext(); ++found) {
        const QRegularExpressionMatch match = it.next();
        Outcome &outcome = gforth[match.captured(1).toInt()];
        outcome.printed = match.captured(2);
        // Both stacks were dumped top first.
        for (const QString &number : match.captured(3).split(u' ', Qt::SkipEmptyParts))
            outcome.integers.prepend(number.toLongLong());
        for (const QString &number : match.captured(4).split(u' ', Qt::SkipEmptyParts))
            outcome.floats.prepend(number.toDouble());
    }
    QCOMPARE(found, rows.size());
}

void GforthOracleTest::agree_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(qPrintable(rows[i].name)) << i;
}

void GforthOracleTest::agree()
{
    QFETCH(int, row);
    const OracleRow &oracleRow = rows[row];
    const Outcome &expected = gforth[row];
    // Every phrase leaves something to compare.
    QVERIFY(!expected.integers.isEmpty() || !expected.floats.isEmpty() || !expected.printed.isEmpty());

    WordsFixture fixture;
    QCOMPARE(runLine(fixture.interpreter, oracleRow.phrase), QString());
    QCOMPARE(fixture.messages.printed, expected.printed);
    QCOMPARE(fixture.returnStack(), QString());

    Outcome actual;
    for (int u = fixture.interpreter.dataStack.depth() - 1; u >= 0; --u) {
        const ForthCell &cell = fixture.interpreter.dataStack.pick(u);
        if (cell.kind() == CellKind::Float)
            actual.floats.append(cell.floatValue());
        else
            actual.integers.append(cell.toInteger());
    }
    if (oracleRow.flags) {
        QList<bool> actualFlags, expectedFlags;
        for (qint64 value : actual.integers)
            actualFlags.append(value != 0);
        for (qint64 value : expected.integers)
            expectedFlags.append(value != 0);
        QCOMPARE(actualFlags, expectedFlags);
    } else {
        QCOMPARE(actual.integers, expected.integers);
    }
    QCOMPARE(actual.floats.size(), expected.floats.size());
    for (int i = 0; i < actual.floats.size(); ++i)
        QVERIFY2(closeEnough(actual.floats[i], expected.floats[i]),
                 qPrintable(QStringLiteral("%1 here, %2 in gforth")
                                .arg(actual.floats[i], 0, 'g', 17)
                                .arg(expected.floats[i], 0, 'g', 17)));
}

QTEST_APPLESS_MAIN(GforthOracleTest)
#include "tst_gforthoracle.moc"
