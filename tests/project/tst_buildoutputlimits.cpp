// Children that misbehave in what they print, built for real through the
// build engine into the build log's model with a small text budget: a flood
// of lines, random bytes, lines that never end, bytes that are not UTF-8.
// Each build ends in time and in bounded memory, and the text page shows
// what python3 computes from the same bytes. Then a real make run: the log
// counts what grep counts in the same output.

#include "tests/peakresident.h"
#include "tests/testrequire.h"

#include "project/buildlogmodel.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"

#include "buildfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString reset = QStringLiteral("\x1b[0m");
constexpr qint64 textBudget = qint64(16) * 1024 * 1024;

// How much the peak resident size may grow while one child runs. Under
// AddressSanitizer freed memory waits in its quarantine (256 MB by default)
// and every allocation carries red zones, so the bound is wider there.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 peakGrowthKilobytes = 1024 * 1024;
#else
constexpr qint64 peakGrowthKilobytes = 256 * 1024;
#endif

// A project P in the directory whose own step runs one shell command, built
// by one step runner into a build log's model.
struct ShellBuild
{
    QTemporaryDir directory;
    BuildTree tree;
    ProjectElement *project = tree.project(QStringLiteral("P"));
    BuildLogModel log;
    int result = 0;
    qint64 milliseconds = 0;

    explicit ShellBuild(const QString &script)
    {
        tree.system.workingDirectory = directory.path();
        tree.system.commands[project] = {{QStringLiteral("sh"), QStringLiteral("-c"), script}};
        tree.index();
        log.setTextBudget(textBudget);
    }

    void run()
    {
        StudioIdler idler(&tree.system, &log, true);
        StudioBuilder builder(1, &tree.system, &log, &idler, 0);
        Builder *slots[1] = {&builder};
        QElapsedTimer timer;
        timer.start();
        result = tree.system.build(project, QStringLiteral("Debug"), 1, slots, &idler, 0, true, false);
        milliseconds = timer.elapsed();
    }

    QString path(const QString &name) const { return directory.filePath(name); }

    // The text page's lines between the step's own line and the end.
    QStringList stepOutput() const
    {
        QStringList lines;
        bool inStep = false;
        for (int i = 0; i < log.textLines().count(); ++i) {
            const QString text = log.textLines().at(i).text();
            if (inStep)
                lines.append(text);
            else
                inStep = text == QStringLiteral("1> Linking 'P'") + reset;
        }
        return lines;
    }
};

QStringList pythonTextLines(const QString &outputFile)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(TESSARY_TEST_DATA "/outputlimits/text_lines.py"), outputFile});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {QStringLiteral("<python3 failed>")};
    QStringList lines;
    const QJsonArray array = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue &value : array)
        lines.append(value.toString());
    return lines;
}

} // namespace

class TestBuildOutputLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void misbehavingChild_data();
    void misbehavingChild();
    void makeBuildCountsWhatGrepCounts();
};

void TestBuildOutputLimits::initTestCase()
{
    static const testrequire::Program programs[] = {{"python3", "python3"}, {"make", "make"}, {"gcc-12", "gcc-12"}};
    const QString missing = testrequire::missingPrograms(programs);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestBuildOutputLimits::misbehavingChild_data()
{
    QTest::addColumn<QString>("producer");
    QTest::addColumn<bool>("fitsBudget");
    QTest::newRow("100 MB of 100-character lines")
        << "head -c 100M /dev/zero | tr '\\0' x | fold -w 100" << false;
    QTest::newRow("10 MB of random bytes") << "head -c 10M /dev/urandom" << true;
    QTest::newRow("1 MiB line without line feed") << "head -c 1048576 /dev/zero | tr '\\0' y" << true;
    QTest::newRow("5 MiB line without line feed") << "head -c 5M /dev/zero | tr '\\0' z" << true;
    QTest::newRow("5 MiB line of three-byte characters")
        << "head -c 1747627 /dev/zero | sed 's/\\x0/\\xe2\\x82\\xac/g'" << true;
    QTest::newRow("bytes that are not UTF-8") << "printf 'a\\377\\376b\\n'" << true;
    QTest::newRow("line ends of three kinds") << "printf 'a\\r\\nb\\rc\\n\\nd'" << true;
}

// The output is also kept in a file by tee, for python3's reading of the
// very bytes the build log read.
void TestBuildOutputLimits::misbehavingChild()
{
    QFETCH(QString, producer);
    QFETCH(bool, fitsBudget);
    ShellBuild build(QStringLiteral("(") + producer + QStringLiteral(") | tee output.bin"));
    const qint64 peakBefore = peakresident::kilobytes();
    build.run();
    const qint64 growth = peakresident::kilobytes() - peakBefore;
    QCOMPARE(build.result, 1);
    QVERIFY2(build.milliseconds < 60000, qPrintable(QStringLiteral("%1 ms").arg(build.milliseconds)));
    QVERIFY2(growth < peakGrowthKilobytes, qPrintable(QStringLiteral("peak grew by %1 kB").arg(growth)));

    if (fitsBudget) {
        QCOMPARE(build.log.textLines().droppedLines(), qint64(0));
        const QStringList expected = pythonTextLines(build.path(QStringLiteral("output.bin")));
        const QStringList shown = build.stepOutput();
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i) {
            if (shown.at(i) != expected.at(i))
                QFAIL(qPrintable(QStringLiteral("line %1 differs: %2 characters shown, %3 expected")
                                     .arg(i)
                                     .arg(shown.at(i).size())
                                     .arg(expected.at(i).size())));
        }
        return;
    }
    // The oldest lines went; the summary line heads the page and counts them.
    const BuildLogTextLines &lines = build.log.textLines();
    QVERIFY(lines.droppedLines() > 0);
    QVERIFY(lines.storedCharacters() <= textBudget);
    QCOMPARE(lines.at(0).text(), QStringLiteral("[%1 earlier lines dropped]").arg(lines.droppedLines()));
    QCOMPARE(lines.at(lines.count() - 1).text(), QStringLiteral("1> ") + QString(100, QLatin1Char('x')) + reset);
    // Every line was written: 1 Mi output lines and the step's own line.
    QCOMPARE(lines.writtenLines(), qint64(1024 * 1024 + 1));
}

// make -k over three files with errors and warnings as the project's step:
// the log counts as many errors and warnings as grep finds in the output of
// the same run.
void TestBuildOutputLimits::makeBuildCountsWhatGrepCounts()
{
    ShellBuild build(QStringLiteral("make -k 2>&1 | tee make.txt"));
    for (const char *name : {"Makefile", "first.c", "second.c", "third.c"}) {
        QVERIFY(QFile::copy(QStringLiteral(TESSARY_TEST_DATA "/makebuild/") + QLatin1String(name),
                            build.path(QLatin1String(name))));
    }
    build.run();
    const auto grepCount = [&build](const QString &pattern) {
        QProcess grep;
        grep.setWorkingDirectory(build.directory.path());
        grep.start(QStringLiteral("grep"), {QStringLiteral("-cE"), pattern, QStringLiteral("make.txt")});
        return grep.waitForFinished(30000) ? grep.readAllStandardOutput().trimmed().toInt() : -1;
    };
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    build.log.collectTotals(errors, warnings, notes);
    QVERIFY(errors > 0 && warnings > 0);
    QCOMPARE(errors + warnings, grepCount(QStringLiteral(": (error|warning):")));
    QCOMPARE(errors, grepCount(QStringLiteral(": error:")));
    QCOMPARE(warnings, grepCount(QStringLiteral(": warning:")));
}

QTEST_GUILESS_MAIN(TestBuildOutputLimits)
#include "tst_buildoutputlimits.moc"
