// Solution files are outside input: a small one must not make the reader or
// the macro expansion of its properties run away.
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "solutionfilefixture.h"
#include "solutiontreefixture.h"
#include "support/diagnosticlog.h"

#include <QTemporaryDir>
#include <QTest>

// Writes small solution files whose contents multiply when processed, and checks that the work on
// them stops at a limit. Macro expansion answers with a shortened result, while reading a file
// that includes itself fails with an error and leaves no load state behind. Both tests go through
// a TestProjectSystem and silence the global log mask only around the call under test.
class TestSolutionBudgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void macrosPropertyExpansionIsBounded();
    void preprocessedGrowthFailsTheRead_data();
    void preprocessedGrowthFailsTheRead();
};

void TestSolutionBudgets::macrosPropertyExpansionIsBounded()
{
    // B = 10,000 characters, A = $(B) x 100, C = $(A) x 100: unbounded,
    // $(C) is 100,000,000 characters long.
    const QByteArray macros = "B=" + QByteArray(10000, 'b') + ";A=" + QByteArray("$(B)").repeated(100) + ";C="
                              + QByteArray("$(A)").repeated(100);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"s\">\n  <project Name=\"p\">\n    <configuration Name=\"Common\" "
                                "macros=\"" + macros + "\" />\n  </project>\n</solution>\n"));
    MacroTable macroTable;
    TestProjectSystem system(&macroTable);
    std::unique_ptr<ProjectElement> solution = system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    ProjectElement *project = solution->firstChildElement();
    QVERIFY(project);

    // The mask is global and a failing QVERIFY returns at once, so the old value is put back
    // before the result is checked.
    const int mask = logMask;
    setLogMask(0); // the warning is tested with the macro table
    const QString result = system.expandBuildMacros(project, QStringLiteral("$(C)"), QStringLiteral("Debug"));
    setLogMask(mask);
    // The full text would be 10,000 x 100 x 100 characters. The result may pass 16 MiB by at most
    // 20,000, which leaves room for a last piece of B.
    QVERIFY2(result.size() <= 16 * 1024 * 1024 + 20000, qPrintable(QString::number(result.size())));
    QVERIFY(result.startsWith(QString(10000, u'b')));
    // References past the limit stay in the text unexpanded, so the result still ends in the last
    // $(A) of C.
    QVERIFY(result.endsWith(QStringLiteral("$(A)")));
}

void TestSolutionBudgets::preprocessedGrowthFailsTheRead_data()
{
    QTest::addColumn<QByteArray>("body");
    // 2^32 inclusions within the include depth bound.
    QTest::newRow("self inclusion") << QByteArray("<solution Name=\"s\"><include filename=\"s.kwp\" no_root=\"1\"/>"
                                                  "<include filename=\"s.kwp\" no_root=\"1\"/></solution>\n");
}

void TestSolutionBudgets::preprocessedGrowthFailsTheRead()
{
    QFETCH(QByteArray, body);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, body));
    MacroTable macros;
    TestProjectSystem system(&macros);
    RecordingProgress progress;

    const int mask = logMask;
    setLogMask(0); // the preprocessor's warning is tested with the preprocessor
    const LoadFailure failure = readSolutionFailure(system, path, &progress);
    setLogMask(mask);
    QCOMPARE(failure.fileName, path);
    QCOMPARE(failure.message, QStringLiteral(" grows past 1000000 elements, 67108864 bytes or 10000 included files when "
                                            "preprocessed"));
    // The failure occurs deep inside nested includes, yet progress nesting and load chain must
    // both be unwound.
    QCOMPARE(progress.depth(), 0);
    QVERIFY(system.loadChain().isEmpty());
}

QTEST_GUILESS_MAIN(TestSolutionBudgets)
#include "tst_solutionbudgets.moc"
