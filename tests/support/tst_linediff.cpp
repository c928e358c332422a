/*
 * Checks line comparison in three ways: against tables of expected change records and diff text,
 * with Cancellation tokens that cut the search short, and against the programs diff, patch and
 * cmp. The helpers build the input, such as lines chosen for their hash and alternating or random
 * lists. Many results also go through applyDiffChanges, which must turn the left list into the
 * right one, so a wrong range shows even where the exact records are not fixed. Random input comes
 * from fixed seeds, so a failure repeats.
 */
#include "support/cancellation.h"
#include "support/linediff.h"
#include "tests/testrequire.h"

#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using Changes = QList<DiffChange>;
Q_DECLARE_METATYPE(DiffChange)

namespace {

DiffChange added(int after, int first, int last)
{
    return {after, after, first, last, DiffChangeKind::Added};
}

// The mirror of added(): the right range holds one number twice, the right line behind which the
// left lines are missing. deleted(5, 5, 4) gives {5, 5, 4, 4}.
DiffChange deleted(int first, int last, int after)
{
    return {first, last, after, after, DiffChangeKind::Deleted};
}

DiffChange changed(int firstLeft, int lastLeft, int firstRight, int lastRight)
{
    return {firstLeft, lastLeft, firstRight, lastRight, DiffChangeKind::Changed};
}

// The hash folding written out from its definition, so that the search below
// finds lines whose folded value is 0 without asking the code under test.
quint32 foldedSum(const QString &line)
{
    // The start value keeps the sum above 0 even for an empty line. The shifts run 0, 7, 14, 5, 12
    // and so on and repeat after 16 characters.
    quint64 sum = 1;
    for (qsizetype k = 0; k < line.size(); ++k)
        sum += quint64(line[k].unicode()) << ((7 * k) % 16);
    // For "abc" the sum is 1 + 97 + (98 << 7) + (99 << 14) = 1634658, which is 24 * 65536 + 61794,
    // so the folded value is 24 + 61794 = 61818.
    return quint32((sum >> 16) + (sum & 0xFFFF));
}

int foldedHash(const QString &line)
{
    const quint32 s = foldedSum(line);
    // The low half is read as a signed 16-bit number before the high half is added: 61818 for
    // "abc" becomes 61818 - 65536 = -3718, the value hashes() expects. A folded sum of 0x1FFFF
    // gives 0, because -1 and 1 cancel out.
    return int(qint16(quint16(s & 0xFFFF))) + (qint32(s) >> 16);
}

// Three-character lines over a small range, searched for what the table needs.
QStringList threeCharacterLines()
{
    // The loops give 94 * 32 * 37 = 111,296 different lines. By the folding above, three
    // characters from these ranges have at most 65,536 different hashes, so two of the lines must
    // share one.
    QStringList lines;
    for (char16_t a = 0x21; a < 0x7F; ++a)
        for (char16_t b = 0x21; b < 0x7F; b += 3)
            for (char16_t c = 0x3000; c < 0x3100; c += 7)
                lines.append(QString(QChar(a)) + QChar(b) + QChar(c));
    return lines;
}

// Two different lines with the same hash.
std::pair<QString, QString> collidingPair()
{
    QHash<int, QString> seen;
    for (const QString &line : threeCharacterLines()) {
        const int hash = LineDiff::lineHash(line);
        const auto found = seen.constFind(hash);
        if (found != seen.constEnd() && *found != line)
            return {*found, line};
        seen.insert(hash, line);
    }
    return {};
}

// A folded value of 0 needs a sum beyond 32 bits: a run of private-use
// characters with one more character searched for.
QString lineFoldingToZero()
{
    // Sixteen characters of 0xE000 use each shift once and add up to 65535 * 57344 =
    // 3,758,039,040, still below 2^32 = 4,294,967,296, so shorter runs need not be tried.
    for (int length = 16; length < 80; ++length) {
        const QString run(length, QChar(0xE000));
        for (char16_t last = 0xE000; last < 0xF000; ++last) {
            const QString line = run + QChar(last);
            if (foldedHash(line) == 0)
                return line;
        }
    }
    return QString();
}

QByteArray normalDiffText(const QStringList &left, const QStringList &right, Cancellation *token = nullptr)
{
    char *buffer = nullptr;
    std::size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    writeNormalDiff(out, left, right, token);
    // open_memstream sets buffer and size only on a flush or a close, so the stream is closed
    // before they are read. The buffer then belongs to the caller, who frees it once the bytes are
    // copied.
    std::fclose(out);
    const QByteArray text(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

QStringList alternating(int count, const QString &first, const QString &second)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(i % 2 ? second : first);
    return lines;
}

// Each line gets a newline, the last one too, so diff has no missing final newline to report. An
// empty list gives an empty file.
bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return file.error() == QFileDevice::NoError;
}

// Counts the text lines of both sides and leaves out the headers and the --- separators, so a 2c2
// change counts 2. A bare < or > is an empty line written without the blank after the sign.
int countMarkedLines(const QByteArray &diff)
{
    int count = 0;
    for (const QByteArray &line : diff.split('\n'))
        count += line.startsWith("< ") || line.startsWith("> ") || line == "<" || line == ">";
    return count;
}

QStringList reversed(QStringList lines)
{
    std::reverse(lines.begin(), lines.end());
    return lines;
}

// `count` lines each drawn from `values` short texts.
QStringList randomLines(QRandomGenerator &random, int count, int values)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(random.bounded(values)));
    return lines;
}

} // namespace

class TestLineDiff : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hashes_data();
    void hashes();
    void compare_data();
    void compare();
    void zeroFoldedLineIsCompared();
    void characters();
    void normalDiff_data();
    void normalDiff();
    void adversarialInputStopsWithinItsBudget();
    void defaultTokenBudget();
    void patchAndDiffAgree();
    void asShortAsDiffUnderTheDefaultToken_data();
    void asShortAsDiffUnderTheDefaultToken();
};

void TestLineDiff::hashes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("hash");
    // The empty line keeps the start value 1, the same hash that zeroFoldedLineIsCompared() finds
    // for a line with text.
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("a") << "a" << 98;
    QTest::newRow("abc") << "abc" << -3718;
}

void TestLineDiff::hashes()
{
    QFETCH(QString, line);
    QFETCH(int, hash);
    QCOMPARE(LineDiff::lineHash(line), hash);
}

void TestLineDiff::compare_data()
{
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<Changes>("changes");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("both empty") << QStringList() << QStringList() << Changes();
    QTest::newRow("equal lines") << abc << QStringList{"a", "b", "c"} << Changes();
    QTest::newRow("left empty") << QStringList() << abc << Changes{added(0, 1, 3)};
    QTest::newRow("right empty") << abc << QStringList() << Changes{deleted(1, 3, 0)};
    QTest::newRow("one line changed") << abc << QStringList{"a", "x", "c"} << Changes{changed(2, 2, 2, 2)};
    QTest::newRow("one line into three") << abc << QStringList{"a", "x", "y", "z", "c"}
                                         << Changes{changed(2, 2, 2, 4)};
    QTest::newRow("case counts") << QStringList{"Main"} << QStringList{"main"} << Changes{changed(1, 1, 1, 1)};
    QTest::newRow("white space counts") << QStringList{"a b", "c"} << QStringList{"a  b", "c"}
                                        << Changes{changed(1, 1, 1, 1)};
    QTest::newRow("added after line 4") << QStringList{"1", "2", "3", "4"} << QStringList{"1", "2", "3", "4", "5"}
                                        << Changes{added(4, 5, 5)};
    QTest::newRow("deleted line 5") << QStringList{"1", "2", "3", "4", "5"} << QStringList{"1", "2", "3", "4"}
                                    << Changes{deleted(5, 5, 4)};
    QTest::newRow("added at the start") << QStringList{"b"} << QStringList{"a", "b"} << Changes{added(0, 1, 1)};
    QTest::newRow("deleted at the start") << QStringList{"a", "b"} << QStringList{"b"} << Changes{deleted(1, 1, 0)};
    QTest::newRow("several changes in order")
        << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "c", "d", "X", "e", "f", "g"}
        << Changes{deleted(2, 2, 1), added(4, 4, 4), added(6, 7, 7)};

    // Different lines of one hash are not matched, wherever they stand.
    const auto [first, second] = collidingPair();
    QVERIFY2(!first.isEmpty(), "no colliding pair in the searched lines");
    QCOMPARE(LineDiff::lineHash(first), LineDiff::lineHash(second));
    QTest::newRow("collision in the middle") << QStringList{"a", first, "c"} << QStringList{"a", second, "c"}
                                             << Changes{changed(2, 2, 2, 2)};
    QTest::newRow("collision as the last left line") << QStringList{"a", "b", first} << QStringList{"a", "b", second}
                                                     << Changes{changed(3, 3, 3, 3)};
    // The search matches the pair on its hash alone; the text check undoes it.
    QTest::newRow("collision as the only match of the search")
        << QStringList{"p", first, "q"} << QStringList{"r", second, "s"} << Changes{changed(1, 3, 1, 3)};
}

void TestLineDiff::compare()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(Changes, changes);
    const Changes result = LineDiff().compare(left, right);
    QCOMPARE(result, changes);
    // applyDiffChanges returns an optional, so a run that yields no list fails the comparison just
    // like a wrong one.
    QCOMPARE(applyDiffChanges(left, right, result), std::optional<QStringList>(right));
    // A list compared with itself (shared data) gives nothing.
    QCOMPARE(LineDiff().compare(left, left), Changes());
}

void TestLineDiff::zeroFoldedLineIsCompared()
{
    const QString zero = lineFoldingToZero();
    QVERIFY2(!zero.isEmpty(), "no line folding to 0 in the searched lines");
    // The line folds to 0, yet its reported hash is 1, the hash of the empty line.
    QCOMPARE(LineDiff::lineHash(zero), 1);
    const QStringList left{zero, "p", "q", "r"};
    QCOMPARE(LineDiff().compare(left, {zero, "p", "x", "r"}), Changes{changed(3, 3, 3, 3)});
    // It shares its hash with the empty line, but not its text.
    QCOMPARE(LineDiff().compare({"", "p"}, {zero, "p"}), Changes{changed(1, 1, 1, 1)});
}

void TestLineDiff::characters()
{
    QCOMPARE(LineDiff().compareCharacters("abc", "abXc"), Changes{added(2, 3, 3)});
    QCOMPARE(LineDiff().compareCharacters("abc", "abc"), Changes());
    QCOMPARE(LineDiff().compareCharacters("abcd", "axcd"), Changes{changed(2, 2, 2, 2)});
}

void TestLineDiff::normalDiff_data()
{
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QByteArray>("text");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("equal") << abc << abc << QByteArray();
    QTest::newRow("added to empty") << QStringList() << abc << QByteArray("0a1,3\n> a\n> b\n> c\n");
    QTest::newRow("deleted two") << QStringList{"a", "b"} << QStringList() << QByteArray("1,2d0\n< a\n< b\n");
    QTest::newRow("one changed") << abc << QStringList{"a", "x", "c"} << QByteArray("2c2\n< b\n---\n> x\n");
    // The short form 2c2 belongs to one line on each side. Here the right side has two, so both
    // ranges are written in full, the left one as 2,2.
    QTest::newRow("four numbers") << abc << QStringList{"a", "x", "y", "c"}
                                  << QByteArray("2,2c2,3\n< b\n---\n> x\n> y\n");
    // An added range keeps both numbers even for a single line: 4a5,5, where diff itself prints
    // 4a5. The text therefore cannot be compared with diff's byte for byte.
    QTest::newRow("single added line keeps two numbers")
        << QStringList{"1", "2", "3", "4"} << QStringList{"1", "2", "3", "4", "5"} << QByteArray("4a5,5\n> 5\n");
    QTest::newRow("single deleted line keeps two numbers")
        << QStringList{"1", "2", "3", "4", "5"} << QStringList{"1", "2", "3", "4"} << QByteArray("5,5d4\n< 5\n");
    // The literals are split before the e, which would otherwise be read as one more hex digit of
    // \x9f.
    QTest::newRow("non-ASCII as UTF-8") << QStringList{"Grüße"} << QStringList{"Größe €"}
                                        << QByteArray("1c1\n< Gr\xc3\xbc\xc3\x9f" "e\n---\n> Gr\xc3\xb6\xc3\x9f"
                                                      "e \xe2\x82\xac\n");
    // The length is given because the literal would end at its zero byte otherwise: 4 + 6 + 4 + 5
    // = 19 bytes for the four lines.
    QTest::newRow("a NUL inside a line") << QStringList{QString("a") + QChar(0) + "b"} << QStringList{"ab"}
                                         << QByteArray("1c1\n< a\0b\n---\n> ab\n", 19);
}

void TestLineDiff::normalDiff()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QByteArray, text);
    QCOMPARE(normalDiffText(left, right), text);
}

void TestLineDiff::adversarialInputStopsWithinItsBudget()
{
    const int n = 4000;
    const QStringList left = QStringList{"head"} + alternating(n, "a", "b") + QStringList{"tail"};
    const QStringList right = QStringList{"head"} + alternating(n, "b", "a") + QStringList{"tail"};
    // The duration of zero must not act as a deadline that has already passed: the expected reason
    // is the step budget of 1000.
    Cancellation token = Cancellation::withBudget(std::chrono::milliseconds(0), 1000);
    const Changes result = LineDiff().compare(left, right, &token);
    QVERIFY(token.stopped());
    QCOMPARE(token.reason(), Cancellation::Reason::StepBudget);
    // The unmatched middle is one change; the head and tail stay matched.
    QCOMPARE(result, Changes{changed(2, n + 1, 2, n + 1)});
    QCOMPARE(applyDiffChanges(left, right, result), std::optional<QStringList>(right));

    // Only additions in the middle: one Added record.
    Cancellation small = Cancellation::withBudget(std::chrono::milliseconds(0), 10);
    const QStringList shorter = alternating(40, "a", "b");
    const QStringList longer = alternating(40, "a", "b") + alternating(40, "b", "a") + alternating(40, "a", "b");
    // Where ten steps run out is not fixed here, so the check is only that the records still turn
    // the 40 lines into the 120.
    const Changes grown = LineDiff().compare(shorter, longer, &small);
    QCOMPARE(applyDiffChanges(shorter, longer, grown), std::optional<QStringList>(longer));
    // The token is used again without a reset, and the diff text must not come out empty even if
    // its budget is spent.
    const QByteArray text = normalDiffText(shorter, longer, &small);
    QVERIFY(!text.isEmpty());

    // Two long unrelated lists over two values need thousands of edit steps
    // in the first search alone, tens of milliseconds: the deadline of 1 ms
    // stops it, and the whole of both lists is one change.
    QRandomGenerator random(20000);
    // Different ends, so that nothing is matched before the search.
    const auto randomLines = [&random](const QString &end, const QString &inner) {
        // A list has 2 + 19996 + 2 = 20000 lines. The inner a or b makes the two lists differ at
        // both ends even when x and y, which occur in one list only, are disregarded.
        QStringList lines{end, inner};
        for (int i = 0; i < 19996; ++i)
            lines.append(random.bounded(2) ? QStringLiteral("a") : QStringLiteral("b"));
        return lines << inner << end;
    };
    const QStringList first = randomLines("x", "a"), second = randomLines("y", "b");
    Cancellation deadline = Cancellation::withBudget(std::chrono::milliseconds(1));
    const Changes cut = LineDiff().compare(first, second, &deadline);
    QCOMPARE(deadline.reason(), Cancellation::Reason::Deadline);
    QCOMPARE(cut, Changes{changed(1, 20000, 1, 20000)});
    // The lists of the old adversarial case, long runs of one shift, are
    // found at once without any token.
    const QStringList shifted = alternating(20000, "a", "b"), other = alternating(20000, "b", "a");
    QCOMPARE(LineDiff().compare(shifted, other), (Changes{deleted(1, 1, 0), added(20000, 20000, 20000)}));

    // Without a token the whole search runs and finds the one-line shift.
    const Changes full = LineDiff().compare(left, right);
    QCOMPARE(applyDiffChanges(left, right, full), std::optional<QStringList>(right));
    QCOMPARE(full, (Changes{deleted(2, 2, 1), added(n + 1, n + 1, n + 1)}));
}

void TestLineDiff::defaultTokenBudget()
{
    // Twice the search's limit of 4,096 edit steps per line.
    Cancellation token = LineDiff::defaultToken(3, 4);
    QVERIFY(token.poll(2 * 4096 * 7 + 64000000));
    QVERIFY(!token.poll());
    QCOMPARE(token.reason(), Cancellation::Reason::StepBudget);
    // Even when asked with a whole hour, the token must answer ten seconds or less, so it needs a
    // deadline beside its step budget.
    QVERIFY(LineDiff::defaultToken(1, 1).remaining(std::chrono::hours(1)) <= std::chrono::seconds(10));
}

// Random pairs over small alphabets: patch turns the left file into the right
// one with our diff, and our diff marks as many lines as diff --minimal.
void TestLineDiff::patchAndDiffAgree()
{
    const testrequire::Program programs[] = {{"diff", "diffutils"}, {"patch", "patch"}, {"cmp", "diffutils"}};
    if (!testrequire::requirePrograms(programs))
        return;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a"), b = dir.filePath("b"), ours = dir.filePath("ours.diff"),
                  out = dir.filePath("out");
    QRandomGenerator random(163);
    for (int round = 0; round < 500; ++round) {
        const int alphabet = 2 + int(random.bounded(4));
        const auto randomLines = [&] {
            QStringList lines;
            const int count = int(random.bounded(30));
            for (int i = 0; i < count; ++i)
                lines.append(QString(QChar(u'a' + int(random.bounded(alphabet)))));
            return lines;
        };
        const QStringList left = randomLines(), right = randomLines();
        QVERIFY(writeLines(a, left) && writeLines(b, right));
        const QByteArray diff = normalDiffText(left, right);
        QFile file(ours);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(diff);
        file.close();
        const QString context = QStringLiteral("round %1: %2 | %3").arg(round).arg(left.join(' '), right.join(' '));

        QProcess minimal;
        minimal.start("diff", {"--minimal", a, b});
        QVERIFY(minimal.waitForFinished());
        const QByteArray reference = minimal.readAllStandardOutput();
        // Equally short diffs can mark different lines, so the counts are compared, not the texts.
        // Without --minimal diff may settle for a longer result, and its count would be no measure
        // of the shortest one.
        QVERIFY2(countMarkedLines(diff) == countMarkedLines(reference), qPrintable(context));
        if (diff.isEmpty()) {
            QVERIFY2(left == right, qPrintable(context));
            continue;
        }
        // Removes the result of an earlier round, so that cmp cannot read a leftover file if patch
        // writes none.
        QFile::remove(out);
        QProcess patch;
        // --normal names the format instead of leaving patch to guess it, and -o leaves the file a
        // unchanged.
        patch.start("patch", {"--normal", "-s", "-o", out, a, ours});
        QVERIFY(patch.waitForFinished());
        QVERIFY2(patch.exitCode() == 0, qPrintable(context + QString::fromUtf8(patch.readAll())));
        QProcess compare;
        compare.start("cmp", {out, b});
        QVERIFY(compare.waitForFinished());
        QVERIFY2(compare.exitCode() == 0, qPrintable(context));
    }
}

void TestLineDiff::asShortAsDiffUnderTheDefaultToken_data()
{
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    const QString core = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtCore/");
    // A header that cannot be opened gives an empty list, which the test function reports. A final
    // newline in the header yields an empty last entry, which goes into the written file and the
    // compared list alike.
    const auto header = [&core](const char *name) {
        QFile file(core + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
    };
    const QStringList string = header("qstring.h"), bytes = header("qbytearray.h"), object = header("qobject.h");
    QTest::newRow("two related headers") << string << bytes;
    QTest::newRow("unrelated headers") << object << bytes;
    QTest::newRow("a header against its reverse") << string << reversed(string);
    // Large enough that the search splits many ranges at its limit of edit
    // steps: a budget that does not cover those splits marks twice the lines.
    QRandomGenerator random(256);
    QTest::newRow("random lines over 4 values") << randomLines(random, 50000, 4) << randomLines(random, 50000, 4);
    QTest::newRow("random lines over 300 values") << randomLines(random, 30000, 300) << randomLines(random, 30000, 300);
    const QStringList lines = randomLines(random, 30000, 4);
    QTest::newRow("random lines against their reverse") << lines << reversed(lines);
}

// The comparison of outside input, as the difference display and the
// archive comparison run it, marks no more than 1.1 times the lines diff
// marks (diff's own search splits ranges at the same limit).
void TestLineDiff::asShortAsDiffUnderTheDefaultToken()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QVERIFY2(!left.isEmpty() && !right.isEmpty(), "the Qt Core headers are not installed");
    const testrequire::Program programs[] = {{"diff", "diffutils"}};
    if (!testrequire::requirePrograms(programs))
        return;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    QVERIFY(writeLines(a, left) && writeLines(b, right));
    QProcess diff;
    diff.start("diff", {a, b});
    QVERIFY(diff.waitForFinished(-1));
    // diff exits with 1 when the files differ, 0 when they are equal and 2 on trouble, so a failed
    // run does not pass as a reference.
    QCOMPARE(diff.exitCode(), 1);
    const int reference = countMarkedLines(diff.readAllStandardOutput());

    Cancellation token = LineDiff::defaultToken(left.size(), right.size());
    const Changes changes = LineDiff().compare(left, right, &token);
    // A stopped search may report large unmatched stretches as one change, so a spent token is
    // reported with its own message before the lines are counted.
    QVERIFY2(!token.stopped(), qPrintable(token.message()));
    int marked = 0;
    for (const DiffChange &change : changes) {
        // An Added record holds a left line number twice, which would count as one marked line, so
        // its left side is skipped, and likewise the right side of a Deleted one. changed(2, 2, 2,
        // 4) counts 1 + 3 = 4 lines.
        if (change.kind != DiffChangeKind::Added)
            marked += change.lastLeft - change.firstLeft + 1;
        if (change.kind != DiffChangeKind::Deleted)
            marked += change.lastRight - change.firstRight + 1;
    }
    // The integer division rounds the limit down: a reference of 105 allows 1155 / 10 = 115 lines.
    QVERIFY2(marked <= reference * 11 / 10, qPrintable(QStringLiteral("%1 lines marked, diff %2").arg(marked).arg(reference)));
    QCOMPARE(applyDiffChanges(left, right, changes), std::optional<QStringList>(right));
}

QTEST_APPLESS_MAIN(TestLineDiff)
#include "tst_linediff.moc"
