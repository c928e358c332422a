// The walk of a Tools menu command over an element: files counted under the
// tool's configuration and run under the build configuration, excluded files
// skipped, a question before a large run, and the run's texts in the log.
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/toolwalk.h"
#include "tests/gcc/gcctree.h"

#include <QTest>

namespace {

// A tool that records the files it runs on; it applies by file pattern.
struct RecordingTool : ToolTarget
{
    ToolWalk walk{*this};
    QString patterns = QStringLiteral("*");
    bool perFile = true;
    QStringList ran;
    bool nestedRunRefused = false;
    bool tryNestedRun = false;
    BuildLogModel *log = nullptr;

    bool runsPerFile() const override { return perFile; }
    bool appliesTo(ProjectElement *file) override
    {
        return ToolWalk::fileMatches(file, walk.configuration(), patterns);
    }
    void runOnElement(ProjectElement *file) override
    {
        walk.progressStep();
        if (tryNestedRun)
            nestedRunRefused = !walk.run(log, QStringLiteral("again"), QStringLiteral("Debug"))
                               && !walk.applyTo(file, QStringLiteral("Debug"));
        ran.append(file->fileName());
        walk.itemDone();
    }
};

// Solution S with project P holding folder F of `count` C files f1.c ...
// and the public configurations Debug and Release.
struct WalkTree : GccTree
{
    ProjectElement *app = nullptr;
    ProjectElement *folder = nullptr;

    explicit WalkTree(int count)
    {
        for (const char *name : {"Debug", "Release"})
            system->createConfiguration(solution, QLatin1String(name), ProjectSystem::PublicConfiguration);
        app = executable(QStringLiteral("P"));
        folder = add(app, QStringLiteral("folder"), QStringLiteral("F"));
        for (int i = 1; i <= count; ++i)
            file(folder, QStringLiteral("f%1.c").arg(i));
    }

    ProjectElement *fileAt(int index) const
    {
        ProjectElement *at = folder->firstChildElement();
        while (at && (!at->isKind(ProjectElement::File) || index-- > 0))
            at = at->nextSiblingElement();
        return at;
    }
};

} // namespace

class TestToolWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void largeRunsAsk_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("onFile");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");   // the count asked about; -1: no question
        QTest::addColumn<int>("runs");
        QTest::newRow("19 files run without asking") << 19 << false << false << -1 << 19;
        QTest::newRow("20 files ask, OK runs") << 20 << false << true << 20 << 20;
        QTest::newRow("20 files ask, Cancel runs nothing") << 20 << false << false << 20 << 0;
        QTest::newRow("a single file never asks") << 30 << true << false << -1 << 1;
    }
    void largeRunsAsk()
    {
        QFETCH(int, files);
        QFETCH(bool, onFile);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(int, runs);
        WalkTree tree(files);
        RecordingTool tool;
        tool.walk.setTarget(onFile ? tree.fileAt(3) : tree.folder, QStringLiteral("Debug"));
        int question = -1;
        const bool goAhead = tool.walk.confirmRun([&](int count) {
            question = count;
            return answer;
        });
        QCOMPARE(question, asked);
        if (goAhead)
            tool.walk.applyTo(tool.walk.element(), QStringLiteral("Debug"));
        QCOMPARE(tool.ran.size(), runs);
        if (onFile)
            QCOMPARE(tool.ran, QStringList{QStringLiteral("f4.c")});
    }

    void questionTexts()
    {
        QCOMPARE(ToolWalk::confirmationCaption(), QStringLiteral("Tool"));
        QCOMPARE(ToolWalk::confirmationHeading(), QStringLiteral("Confirm tool execution"));
        QCOMPARE(ToolWalk::confirmationText(20), QStringLiteral("This action will run on at least 20 items.  Proceed?"));
    }

    void toolThatDoesNotRunPerFileNeverAsks()
    {
        WalkTree tree(25);
        RecordingTool tool;
        tool.perFile = false;
        tool.walk.setTarget(tree.app, QStringLiteral("Debug"));
        bool asked = false;
        QVERIFY(tool.walk.confirmRun([&](int) { return asked = true; }));
        QVERIFY(!asked);
        RecordingTool none;
        QVERIFY(!none.walk.confirmRun([](int) { return true; })); // no element: no run
    }

    // Counting reads the tool's configuration, running the build's: f2.c
    // is excluded in Debug, f3.c in Release, f4.c everywhere.
    void excludedFilesAreSkipped_data()
    {
        QTest::addColumn<QString>("toolConfiguration");
        QTest::addColumn<QString>("buildConfiguration");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("Debug tool, Release build")
            << "Debug" << "Release" << 3 << QStringList{"f1.c", "f2.c", "f5.c"};
        QTest::newRow("Release tool, Debug build")
            << "Release" << "Debug" << 3 << QStringList{"f1.c", "f3.c", "f5.c"};
    }
    void excludedFilesAreSkipped()
    {
        QFETCH(QString, toolConfiguration);
        QFETCH(QString, buildConfiguration);
        QFETCH(int, count);
        QFETCH(QStringList, ran);
        WalkTree tree(5);
        const QString key = QStringLiteral("build_exclude_from_build");
        tree.set(tree.fileAt(1), key, QStringLiteral("Yes"), QStringLiteral("Debug"));
        tree.set(tree.fileAt(2), key, QStringLiteral("Yes"), QStringLiteral("Release"));
        tree.set(tree.fileAt(3), key, QStringLiteral("Yes"));
        RecordingTool tool;
        tool.walk.setTarget(tree.solution, toolConfiguration);
        QCOMPARE(tool.walk.countItems(tree.solution), count);
        tool.walk.applyTo(tree.solution, buildConfiguration);
        QCOMPARE(tool.ran, ran);
    }

    void patternsSelectTheFiles()
    {
        WalkTree tree(2);
        tree.file(tree.folder, QStringLiteral("g.cpp"));
        tree.file(tree.folder, QStringLiteral("x.c.bak"));
        RecordingTool tool;
        tool.patterns = QStringLiteral("*.c");
        tool.walk.setTarget(tree.app, QStringLiteral("Debug"));
        QCOMPARE(tool.walk.countItems(tree.app), 2);
        tool.walk.applyTo(tree.app, QStringLiteral("Debug"));
        QCOMPARE(tool.ran, (QStringList{"f1.c", "f2.c"}));
    }

    void matchesFilePatterns_data()
    {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star, empty name") << "*" << "" << true;
        QTest::newRow("no patterns") << "" << "a.c" << true;
        QTest::newRow("suffix") << "*.c" << "a.c" << true;
        QTest::newRow("whole name: not a.cpp") << "*.c" << "a.cpp" << false;
        QTest::newRow("whole name: not x.c.bak") << "*.c" << "x.c.bak" << false;
        QTest::newRow("second part") << "*.h;*.c" << "a.c" << true;
        QTest::newRow("empty parts dropped") << ";;*.h;" << "b.h" << true;
        QTest::newRow("parts untrimmed") << "*.h; *.c" << "a.c" << false;
        QTest::newRow("blanks do not split") << "*.h *.c" << "a.c" << false;
        QTest::newRow("case-sensitive") << "*.C" << "a.c" << false;
        QTest::newRow("question mark") << "?.c" << "a.c" << true;
    }
    void matchesFilePatterns()
    {
        QFETCH(QString, patterns);
        QFETCH(QString, fileName);
        QFETCH(bool, matches);
        QCOMPARE(ToolWalk::matchesFilePatterns(patterns, fileName), matches);
    }

    void runOverAProjectLogsItsGroupAndTheEnd()
    {
        WalkTree tree(3);
        BuildLogModel log;
        RecordingTool tool;
        tool.walk.setTarget(tree.app, QStringLiteral("Debug"));
        QVERIFY(tool.walk.run(&log, QStringLiteral("  Checking   Syntax "), QStringLiteral("Debug")));
        QCOMPARE(tool.ran.size(), 3);
        QCOMPARE(log.topLevel().size(), size_t(2));
        const BuildLogEntry *group = log.topLevel().front().get();
        QCOMPARE(group->messageText(), QStringLiteral("  Checking   Syntax  'P' in configuration 'Debug'"));
        QCOMPARE(group->flags(), 0x10024000u);
        QCOMPARE(group->totalSteps(), 3);
        QCOMPARE(group->doneSteps(), 3);
        QVERIFY(group->isFinished());
        const BuildLogEntry *finished = log.topLevel().back().get();
        QCOMPARE(finished->messageText(), QStringLiteral("Finished Checking Syntax"));
        QCOMPARE(finished->flags() & 0x426000u, 0x426000u);
        QCOMPARE(finished->doneSteps(), 3);
        QCOMPARE(log.currentGroup(), nullptr);
        QCOMPARE(tool.walk.doneItems(), 3);
    }

    void runOnAFileHasAPlainGroup()
    {
        WalkTree tree(3);
        BuildLogModel log;
        RecordingTool tool;
        tool.walk.setTarget(tree.fileAt(0), QStringLiteral("Debug"));
        QVERIFY(tool.walk.run(&log, QStringLiteral("Formatting Code"), QStringLiteral("Debug")));
        QCOMPARE(log.topLevel().size(), size_t(2));
        const BuildLogEntry *group = log.topLevel().front().get();
        QCOMPARE(group->messageText(), QStringLiteral("Formatting Code"));
        QCOMPARE(group->flags(), 0u);
        QCOMPARE(tool.walk.totalItems(), 0);
        QCOMPARE(log.topLevel().back()->messageText(), QStringLiteral("Finished Formatting Code"));
        QCOMPARE(log.currentGroup(), nullptr);
    }

    void aRunUnderWayRefusesAnother()
    {
        WalkTree tree(2);
        BuildLogModel log;
        RecordingTool tool;
        tool.log = &log;
        tool.tryNestedRun = true;
        tool.walk.setTarget(tree.folder, QStringLiteral("Debug"));
        QVERIFY(tool.walk.run(&log, QStringLiteral("Checking Syntax"), QStringLiteral("Debug")));
        QVERIFY(tool.nestedRunRefused);
        QCOMPARE(tool.ran.size(), 2);
        QVERIFY(!tool.walk.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestToolWalk)
#include "tst_toolwalk.moc"
