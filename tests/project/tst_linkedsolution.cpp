/*
 * Links solution files into an open top solution and looks at the element that results, at the
 * saved file, and at the errors when a link is refused. LinkFixture writes the top file to a
 * temporary directory, reads it and hands it to the project system; the tests then write further
 * files beside it and call linkSolution(). A successful link becomes a child of the top element,
 * while a refused one throws SolutionLoadError and must leave the top without children. The
 * project system also keeps a chain of files being loaded, which has to be empty again after a
 * link, whether it succeeded or threw.
 */
#include "project/linkedsolution.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "solutionfilefixture.h"
#include "solutiontreefixture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A project system whose target code a test chooses.
class TargetProjectSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    // Equals the target that the top file and writeLinked() use by default, so links are
    // compatible unless a test changes one side.
    int code = 8;
    int targetCode(ProjectElement *, const QString &) override { return code; }
};

// A saved top solution in a temporary directory, opened as the project
// system's solution.
struct LinkFixture
{
    // The order of the members matters: the system is built with the address of the macro table,
    // so the table has to come before it and outlive it.
    QTemporaryDir directory;
    MacroTable macros;
    TargetProjectSystem system{&macros};
    ProjectElement *top = nullptr;

    LinkFixture()
    {
        writeSolution(path(QStringLiteral("top.kwp")), "<solution Name=\"Top\" target=\"8\" version=\"2\" />\n");
        system.setSolution(system.readSolutionFile(QString(), path(QStringLiteral("top.kwp")), nullptr, nullptr,
                                                   QString()));
        // Only borrowed: the element was handed over to the system, so this pointer is good as
        // long as the system keeps that solution.
        top = system.solution();
    }

    QString path(const QString &name) const { return directory.filePath(name); }

    // The target goes into the attribute unconverted, so a test can also write text that is not a
    // number. The single project lets a test see whether the linked contents were indexed.
    void writeLinked(const QString &name, const QByteArray &target = QByteArrayLiteral("8"))
    {
        writeSolution(path(name), "<solution Name=\"Linked\" target=\"" + target + "\" version=\"2\">\n"
                                  "  <project Name=\"lp\" />\n</solution>\n");
    }
};

} // namespace

class TestLinkedSolution : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkingAppendsAMarkedSolution();
    void linkingTheSameFileTwiceReadsOnce();
    void macroNamesAreStoredAsWritten();
    void incompatibleTargetsAreRefused_data();
    void incompatibleTargetsAreRefused();
    void linkingBackIsRefused();
    void theSearchListIsEmptiedAfterALink();
    void unreadableFilesReachTheCaller();
};

void TestLinkedSolution::linkingAppendsAMarkedSolution()
{
    LinkFixture fixture;
    fixture.writeLinked(QStringLiteral("sub/linked.kwp"));
    fixture.system.setTrackChanges(true);
    ProjectElement *linked = fixture.system.linkSolution(fixture.top, fixture.path(QStringLiteral("sub/linked.kwp")),
                                                         nullptr, nullptr);
    QVERIFY(linked);
    QCOMPARE(linked->parentElement(), fixture.top);
    // The full path passed in is stored relative to the top file's directory, and resolvedPath()
    // leads back to the full one.
    QCOMPARE(linked->fileName(), QStringLiteral("sub/linked.kwp"));
    QVERIFY(linked->isLinked());
    QVERIFY(linked->canModify());
    QVERIFY(!linked->isModified());
    QCOMPARE(linked->resolvedPath().filePath(), fixture.path(QStringLiteral("sub/linked.kwp")));
    // The solution indexes know the linked projects.
    QVERIFY(fixture.system.solutionElements().contains(linked));
    // The index name joins the project and its solution: lp in the solution Linked gives
    // lp(Linked).
    QVERIFY(fixture.system.projectNames().contains(QStringLiteral("lp(Linked)")));

    // Saved, the top file holds the link, not the linked contents.
    fixture.system.setTrackChanges(false);
    QVERIFY(fixture.system.saveSolution(fixture.top, false));
    QCOMPARE(readBytes(fixture.path(QStringLiteral("top.kwp"))),
             QByteArray(solutionHead) + "<solution Name=\"Top\" target=\"8\" version=\"2\">\n"
                                        "  <import file_name=\"sub/linked.kwp\" />\n</solution>\n");
}

void TestLinkedSolution::linkingTheSameFileTwiceReadsOnce()
{
    LinkFixture fixture;
    fixture.writeLinked(QStringLiteral("linked.kwp"));
    ProjectElement *first = fixture.system.linkSolution(fixture.top, QStringLiteral("linked.kwp"), nullptr, nullptr);
    // Were the file read again, its absence would fail the link.
    QVERIFY(QFile::remove(fixture.path(QStringLiteral("linked.kwp"))));
    ProjectElement *second =
        fixture.system.linkSolution(fixture.top, fixture.path(QStringLiteral("linked.kwp")), nullptr, nullptr);
    // The first call gave a relative name and the second a full path; both come down to
    // linked.kwp, so the existing element is returned and no child is added.
    QCOMPARE(second, first);
    QCOMPARE(fixture.top->childCount(), 1);
}

void TestLinkedSolution::macroNamesAreStoredAsWritten()
{
    LinkFixture fixture;
    fixture.writeLinked(QStringLiteral("linked.kwp"));
    fixture.macros.setGlobalMacro(QStringLiteral("Here"), fixture.directory.path());
    ProjectElement *byMacro =
        fixture.system.linkSolution(fixture.top, QStringLiteral("$(Here)/linked.kwp"), nullptr, nullptr);
    QCOMPARE(byMacro->fileName(), QStringLiteral("$(Here)/linked.kwp"));
    // The same file by a plain name is another link.
    ProjectElement *byPath =
        fixture.system.linkSolution(fixture.top, fixture.path(QStringLiteral("linked.kwp")), nullptr, nullptr);
    // Links are matched by their stored name, not by the file it leads to, so $(Here)/linked.kwp
    // and linked.kwp make two elements.
    QVERIFY(byPath != byMacro);
    QCOMPARE(byPath->fileName(), QStringLiteral("linked.kwp"));
}

void TestLinkedSolution::incompatibleTargetsAreRefused_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("linkingCode");
    QTest::addColumn<QString>("message"); // empty: linked

    QTest::newRow("same code") << QByteArray("8") << 8 << QString();
    // The message names the target of the linked file, here 8, and not the 16 of the linking side.
    QTest::newRow("another named target") << QByteArray("8") << 16
                                          << QStringLiteral("incompatible solution target (ARM)");
    QTest::newRow("target without a name") << QByteArray("0") << 8
                                           << QStringLiteral("incompatible solution target (0)");
    QTest::newRow("zero on both sides") << QByteArray("0") << 0 << QString();
    // Read as 8 or as 0, this value would differ from 16 and be refused; that it links shows the
    // comparison is skipped when the text is not a decimal number.
    QTest::newRow("not a decimal number is ignored") << QByteArray("0x8") << 16 << QString();
    QTest::newRow("above the named targets") << QByteArray("99") << 8
                                             << QStringLiteral("incompatible solution target (99)");
}

void TestLinkedSolution::incompatibleTargetsAreRefused()
{
    QFETCH(QByteArray, target);
    QFETCH(int, linkingCode);
    QFETCH(QString, message);
    LinkFixture fixture;
    // The top file has already been read by the fixture, so this code affects only the link below.
    fixture.system.code = linkingCode;
    fixture.writeLinked(QStringLiteral("linked.kwp"), target);
    try {
        ProjectElement *linked =
            fixture.system.linkSolution(fixture.top, QStringLiteral("linked.kwp"), nullptr, nullptr);
        QVERIFY2(message.isEmpty(), "linked although refused");
        QCOMPARE(linked->parentElement(), fixture.top);
    } catch (const SolutionLoadError &error) {
        QVERIFY2(!message.isEmpty(), qPrintable(error.message));
        QCOMPARE(error.message, message);
        // The error carries the directory of the top solution rather than the path of the linked
        // file, and it has no position, so line and column stay at -1.
        QCOMPARE(error.fileName, fixture.directory.path());
        QVERIFY(!error.hasPosition);
        QCOMPARE(error.line, -1);
        QCOMPARE(error.column, -1);
        QCOMPARE(fixture.top->childCount(), 0);
    }
}

void TestLinkedSolution::linkingBackIsRefused()
{
    LinkFixture fixture;
    writeSolution(fixture.path(QStringLiteral("back.kwp")),
                  "<solution Name=\"Back\">\n  <import file_name=\"top.kwp\" />\n</solution>\n");
    // Two ways to a cycle: back.kwp imports the top file, and the top file is linked into itself.
    // In both cases the error names top.kwp, the file met for the second time, even when back.kwp
    // was the one asked for.
    for (const QString &name : {QStringLiteral("back.kwp"), QStringLiteral("top.kwp")}) {
        try {
            fixture.system.linkSolution(fixture.top, name, nullptr, nullptr);
            QFAIL("no SolutionLoadError");
        } catch (const SolutionLoadError &error) {
            QCOMPARE(error.fileName, fixture.path(QStringLiteral("top.kwp")));
            QCOMPARE(error.message, QStringLiteral(" solution already loaded"));
        }
    }
    QCOMPARE(fixture.top->childCount(), 0);
}

void TestLinkedSolution::theSearchListIsEmptiedAfterALink()
{
    LinkFixture fixture;
    fixture.writeLinked(QStringLiteral("linked.kwp"));
    fixture.system.linkSolution(fixture.top, QStringLiteral("linked.kwp"), nullptr, nullptr);
    // An entry left here for top.kwp would make the read below fail as already loaded.
    QVERIFY(fixture.system.loadChain().isEmpty());
    // So the open solution's own file can be read again.
    std::unique_ptr<ProjectElement> again = fixture.system.readSolutionFile(
        QString(), fixture.path(QStringLiteral("top.kwp")), nullptr, nullptr, QString());
    QCOMPARE(again->displayName(), QStringLiteral("Top"));
}

void TestLinkedSolution::unreadableFilesReachTheCaller()
{
    LinkFixture fixture;
    try {
        fixture.system.linkSolution(fixture.top, QStringLiteral("missing.kwp"), nullptr, nullptr);
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        // The relative name passed in is reported as a full path.
        QCOMPARE(error.fileName, fixture.path(QStringLiteral("missing.kwp")));
        QCOMPARE(error.message, QStringLiteral(" does not exist"));
    }
    QCOMPARE(fixture.top->childCount(), 0);
    // The chain has to be emptied on the way out of a throw as well, or a later link could be
    // refused because of this one.
    QVERIFY(fixture.system.loadChain().isEmpty());
}

QTEST_GUILESS_MAIN(TestLinkedSolution)
#include "tst_linkedsolution.moc"
