// The IDE's script system in the real product window: result lists, error
// reports (their headings, texts and buttons), the nesting limit, stop
// requests and budgets, the host objects every context gets, and the
// user's ways in (the script-file command, the JavaScript console, the
// stop command). Also the Build object over a test host.

#include "console/javascriptconsole.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/product/buildesclass.h"
#include "mainwindow/product/productstartup.h"
#include "mainwindow/product/studioscriptsystem.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "support/hexception.h"
#include "support/path.h"
#include "target/builtinscript.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/product/hostide.h"
#include "tests/project/groupfixture.h"
#include "tests/scripthost/methodtable.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <thread>

using hostide::readFile;
using hostide::writeFile;

namespace {

// The system is looked up by name on each call and not cached. The result is null if the
// registered object has another type; initTestCase checks this once, and the tests after it use
// the pointer unchecked.
StudioScriptSystem *scriptSystem()
{
    return qobject_cast<StudioScriptSystem *>(LaterObjects::instance().object(QStringLiteral("StudioScriptSystem")));
}

// The window's "studio" object in these tests: it runs nested scripts.
class NestingProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs the text as a nested run; a failure of the nesting limit is
    // recorded with the depth it left, then passed on.
    Q_INVOKABLE bool nest(const QString &text)
    {
        // This is called from a script, so a run is already active and run() enters one level
        // deeper. The handler sees the depth after the failed entry was undone but while the outer
        // runs still count.
        try {
            return scriptSystem()->run(text, 1, QString(), QString(), QString());
        } catch (const HException &failure) {
            failures.append(failure.text());
            depthsAfterFailure.append(scriptSystem()->depth());
            // The bare throw passes on the same exception, so it can travel through the outer
            // levels to the test. The innermost handler runs first, which makes entry 0 of both
            // lists that of the entry which failed.
            throw;
        }
    }
    // A plain call with an argument and a result, to show that strings cross the bridge in both
    // directions.
    Q_INVOKABLE QString twice(const QString &text) { return text + text; }

    QStringList failures;
    QList<int> depthsAfterFailure;
};

// Null until the window makes its studio object for the first script context. As a QPointer it
// turns null again when that object is destroyed, so a test cannot reach a dead probe.
QPointer<NestingProbe> probe;

// A command that does not exist counts as disabled, so a test that expects true also proves that
// the command is registered.
bool commandEnabled(const char *name)
{
    QAction *command = commandTable->findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

// Run Script is held back at most by where the focus is (it runs the
// focused editor's script), never by a run that ended.
bool scriptRunFree()
{
    // A disabled command is accepted only when the reason given starts with "No script to run",
    // which depends on the focus. Another reason, such as a run still going on, makes this false.
    QAction *command = commandTable->findCommand(QStringLiteral("ScriptRun"));
    return command && (command->isEnabled()
                       || commandUnavailableReason(command).startsWith(QLatin1String("No script to run")));
}

// A build the test host finishes on its own after a few event-loop turns.
class FakeBuilds : public BuildScriptHost
{
public:
    void startBuild(int code) override
    {
        // Recorded even for a build that never ends, so a test can tell whether a build was
        // started and with which code.
        codes.append(code);
        m_running = true;
        // The end comes from the event loop 20 ms later. A wait that did not process events would
        // never see m_running turn false.
        if (endsOnItsOwn)
            QTimer::singleShot(20, [this] { m_running = false; });
    }
    bool buildInProgress() const override { return m_running; }
    // The result belongs to the build started last: with results {1, 2}, the second start makes
    // codes.size() - 1 equal 1 and gives 2. An index outside the list, also the -1 before the
    // first build, gives 1.
    int lastBuildResult() const override { return results.value(codes.size() - 1, 1); }
    QString buildConfiguration() const override { return QStringLiteral("Debug"); }
    void setBuildConfiguration(const QString &name) override { configurations.append(name); }
    QString activeProjectName() const override { return QString(); }
    void setActiveProjectByName(const QString &name) override { activated.append(name); }
    // Without a project system and an active project there is no target group to find; the rows
    // "no target group" and "no target list" rest on this.
    ProjectSystem *projectSystem() const override { return nullptr; }
    ProjectElement *activeProject() const override { return nullptr; }

    QList<int> codes;
    QList<int> results;  // by build; complete when not given
    bool endsOnItsOwn = true; // else the build lasts as long as the test
    QStringList configurations, activated;

private:
    bool m_running = false;
};

// Builds of the group fixture's project: each records the target entry
// selected when it starts.
class TargetBuilds : public FakeBuilds
{
public:
    // The fixture is held by reference and asked again at each build, so it has to outlive this
    // object.
    explicit TargetBuilds(GroupFixture &fixture) : m_fixture(fixture) {}
    void startBuild(int code) override
    {
        // The selection is read before the base class starts the build, and read anew from the
        // project, so the list shows what was really set for each build and in which order.
        const PropertyClass *group = m_fixture.tree.system.findPropertyValueGroup(
            m_fixture.project, QStringLiteral("Common"), QStringLiteral("Target"), false);
        targets.append(groupPropertyValue(&m_fixture.tree.system, m_fixture.project, QStringLiteral("Common"), group));
        FakeBuilds::startBuild(code);
    }
    ProjectSystem *projectSystem() const override { return &m_fixture.tree.system; }
    ProjectElement *activeProject() const override { return m_fixture.project; }

    QStringList targets;

private:
    GroupFixture &m_fixture;
};

} // namespace

class TestScriptSystem : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProductStartup> m_startup;
    StudioWindow *m_window = nullptr;
    QTemporaryDir m_directory;

    StudioScriptSystem *system() const { return scriptSystem(); }

    // Runs a script whose error box is answered with `answer`; the headings
    // of the boxes shown.
    QStringList boxesOf(const std::function<void()> &action, int answer = StudioDialog::Ok)
    {
        // Clearing at both ends keeps answers and log entries of one test from reaching the next.
        // The log is copied before the last clear, which would empty it.
        MessageBoxAnswerQueue::clear();
        // The answer is queued twice, so a second, unexpected box is answered as well and shows up
        // in the returned list.
        MessageBoxAnswerQueue::push({answer, answer});
        action();
        const QStringList shown = MessageBoxAnswerQueue::log();
        MessageBoxAnswerQueue::clear();
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        m_startup = std::make_unique<ProductStartup>();
        m_window = m_startup->createWindow();
        QVERIFY(m_window);
        // The product window's studio object is made on the first script;
        // the probe stands in for it.
        LaterObjects::instance().registerFactory(QStringLiteral("LumoraJavaScriptStudioObject"),
                                                 [](QObject *parent) -> QObject * {
                                                     // The factory runs only when the object is first
                                                     // asked for, so probe is set at that moment. The
                                                     // object goes to the parent it is given, and the
                                                     // test keeps only the weak pointer.
                                                     probe = new NestingProbe(parent);
                                                     return probe;
                                                 });
        // The factory has to be registered before the first script runs, since the object is then
        // made once and kept. The script system is looked up only after the startup is finished.
        m_startup->finishStartup();
        QVERIFY(system());
        QCOMPARE(system()->parent(), static_cast<QObject *>(m_window));
        // The window's commands run scripts through this interface. Comparing as
        // StudioScriptRunner pointers makes sure it is the very object the tests use and not a
        // second runner.
        QVERIFY(m_window->scriptRunner() == static_cast<StudioScriptRunner *>(system()));
    }

    void resultLists_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        // Only the value of the last statement counts: the 1 is dropped and 3 is given as text.
        QTest::newRow("a number") << "1; 3" << QStringList{"3"};
        // An object becomes a flat list that alternates name and value in the order of creation:
        // a, 1, b, x.
        QTest::newRow("an object") << "var o = {}; o.a = 1; o.b = 'x'; o" << QStringList{"a", "1", "b", "x"};
        // An array lists its length before its elements, so one element gives four entries:
        // length, 1, 0, p.
        QTest::newRow("an array") << "['p']" << QStringList{"length", "1", "0", "p"};
        QTest::newRow("an empty object") << "({})" << QStringList{};
        // The value undefined gives an empty list, as an empty object does; a caller cannot tell
        // the two apart from the list alone.
        QTest::newRow("undefined") << "var u; u" << QStringList{};
        QTest::newRow("the studio bridge") << "studio.twice('ab')" << QStringList{"abab"};
    }
    void resultLists()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QCOMPARE(system()->runForResults(script, 1, QString(), QString(), QString()), expected);
        // The same text runs a second time for its success flag. That is true also when the script
        // has no value, since run() reports whether the script failed and not what it gave.
        QVERIFY(system()->run(script, 1, QString(), QString(), QString()));
        // After a run the depth is 0 and the context is gone. A context taken during a run must
        // therefore not be kept beyond it.
        QCOMPARE(system()->depth(), 0);
        QVERIFY(!system()->context());
    }

    void hostObjects_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // The types are joined into one string, so a missing object shows as "undefined" at its
        // own place in the comparison.
        QTest::newRow("every object")
            << "[typeof Studio, typeof Script, typeof WScript, typeof Debug, typeof QNSys, typeof BinaryFile, "
               "typeof Build, typeof studio].join()"
            << "object,object,object,object,object,object,object,object";
        // The window's programs are ELF files: it adds the class of its own.
        QTest::newRow("the ELF window's ElfFile") << "typeof ElfFile" << "object";
        QTest::newRow("Script and WScript are one") << "Script == WScript" << "true";
        QTest::newRow("no arguments") << "Script.Arguments.length" << "0";
        QTest::newRow("a fresh global object per run") << "typeof leftOver" << "undefined";
        QTest::newRow("Build's configuration is the window's")
            << "Build.buildConfiguration() == studio.twice('').concat(Build.buildConfiguration())" << "true";
    }
    void hostObjects()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        // This run leaves a global variable behind on purpose. The row that asks for typeof
        // leftOver gets "undefined" only if the next run starts with a new global object.
        system()->run(QStringLiteral("var leftOver = 1"), 1, QString(), QString(), QString());
        QCOMPARE(system()->runForResults(script, 1, QString(), QString(), QString()), QStringList{expected});
    }

    void scriptAndBuildTables()
    {
        // The tables are read inside a run, from its context.
        system()->enter(1);
        // enter() opens a run without a script, and the context is there only until the matching
        // leave(). Both comparisons therefore have to be done before leave() is called.
        ESContext *context = system()->context();
        const methodtable::Row script[] = {{"Echo", "Script.prototype.Echo", 0, 1,
                                            "<b>WScript.Echo(s)</b> echos string <i>s</i> to the output terminal."}};
        methodtable::compare(context, "Script", script);
        // The number before the help text rises by one from row to row, from 0 to 19. It is not
        // the code handed to the build host: cleanSolution has 1 here but starts a build with code
        // 2, as buildCodes shows.
        const methodtable::Row build[] = {
            {"buildSolution", "Build.prototype.buildSolution", 0, 0,
             "<b>Build.buildSolution()</b> builds the current solution."},
            {"cleanSolution", "Build.prototype.cleanSolution", 0, 1,
             "<b>Build.cleanSolution()</b> cleans the current solution."},
            {"rebuildSolution", "Build.prototype.rebuildSolution", 0, 2,
             "<b>Build.rebuildSolution()</b> rebuilds the current solution."},
            {"batchBuildSolution", "Build.prototype.batchBuildSolution", 0, 3,
             "<b>Build.batchBuildSolution()</b> batch builds the current solution."},
            {"batchCleanSolution", "Build.prototype.batchCleanSolution", 0, 4,
             "<b>Build.batchCleanSolution()</b> batch cleans the current solution."},
            {"batchRebuildSolution", "Build.prototype.batchRebuildSolution", 0, 5,
             "<b>Build.batchRebuildSolution()</b> batch rebuilds the current solution."},
            {"buildActiveProject", "Build.prototype.buildActiveProject", 0, 6,
             "<b>Build.buildActiveProject()</b> builds the current active project."},
            {"cleanActiveProject", "Build.prototype.cleanActiveProject", 0, 7,
             "<b>Build.cleanActiveProject()</b> cleans the current active project."},
            {"rebuildActiveProject", "Build.prototype.rebuildActiveProject", 0, 8,
             "<b>Build.rebuildActiveProject()</b> rebuilds the current active project."},
            {"batchBuildActiveProject", "Build.prototype.batchBuildActiveProject", 0, 9,
             "<b>Build.batchBuildActiveProject()</b> batch builds the current active project."},
            {"batchCleanActiveProject", "Build.prototype.batchCleanActiveProject", 0, 10,
             "<b>Build.batchCleanActiveProject()</b> batch cleans the current active project."},
            {"batchRebuildActiveProject", "Build.prototype.batchRebuildActiveProject", 0, 11,
             "<b>Build.batchRebuildActiveProject()</b> batch rebuilds the current active project."},
            {"buildConfiguration", "Build.prototype.buildConfiguration", 0, 12,
             "<b>Build.buildConfiguration()</b> returns the current build configuration."},
            {"setBuildConfiguration", "Build.prototype.setBuildConfiguration", 1, 13,
             "<b>Build.setBuildConfiguration(configuration)</b> sets the current build configuration to "
             "<i>configuration</i>."},
            {"activeProject", "Build.prototype.activeProject", 0, 14,
             "<b>Build.activeProject(project)</b> returns the active project."},
            {"setActiveProject", "Build.prototype.setActiveProject", 1, 15,
             "<b>Build.setActiveProject(project)</b> sets the active project to <i>project</i>."},
            {"listTargetProcessors", "Build.prototype.listTargetProcessors", 0, 16,
             "<b>Build.listTargetProcessors()</b> returns a list of all the possible target processors for the "
             "current active project."},
            {"targetProcessor", "Build.prototype.targetProcessor", 1, 17,
             "<b>Build.targetProcessor()</b> returns the target processor selected for the current active project."},
            {"setTargetProcessor", "Build.prototype.setTargetProcessor", 1, 18,
             "<b>Build.setTargetProcessor(target)</b> sets the target processor for the current active project to "
             "<i>target</i>."},
            {"buildActiveProjectAllTargets", "Build.prototype.buildActiveProjectAllTargets", 0, 19,
             "<b>Build.buildActiveProjectAllTargets()</b> builds the current active project for all target "
             "processors."},
        };
        methodtable::compare(context, "Build", build);
        // Each enter() needs its leave(), or the system would count as running for the tests that
        // follow. The check after it shows that this was the last level.
        system()->leave();
        QVERIFY(!system()->context());
    }

    // What the box shows for a thrown value (the engine's scripts throw
    // only its own Error objects; host code may throw any value).
    void errorReports_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("captionPrefix");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("goTo");
        // A thrown value that is not an Error ignores the caption prefix: "Project" does not
        // appear in the heading, and the value goes into the text.
        QTest::newRow("a string") << "'boom'" << "" << "Project" << "Script runtime error"
                                  << "Uncaught exception: boom" << false;
        QTest::newRow("a number") << "42" << "" << "" << "Script runtime error" << "Uncaught exception: 42" << false;
        // A message property does not make an Error. The object is shown by its string conversion,
        // and its message is not used.
        QTest::newRow("an object made like an Error")
            << "var o = new Object(); o.message = 'no prototype'; o" << "" << "" << "Script runtime error"
            << "Uncaught exception: [object Object]" << false;
        // The path is cleaned, from /tmp/../tmp/script.js to /tmp/script.js. With a file name and
        // a line above 0 the report also offers to go there.
        QTest::newRow("an Error with a file name")
            << "var e = new Error('bad'); e.fileName = '/tmp/../tmp/script.js'; e.lineNumber = 2; "
               "e.sourceLine = 'x = y'; e"
            << "" << "Project" << "Project Script runtime error - bad"
            << "At line 2 of /tmp/script.js\n\nSource line in error: x = y" << true;
        // Without a file name the line number 4 is not shown either, and only the source line
        // remains. The empty prefix still leaves its separating space at the start of the heading.
        QTest::newRow("an Error without a file name")
            << "var e = new Error('plain'); e.fileName = undefined; e.lineNumber = 4; e.sourceLine = 'z'; e" << ""
            << "" << " Script runtime error - plain" << "Source line in error: z" << false;
        QTest::newRow("an Error at line 0")
            << "var e = new Error('early'); e.fileName = '/a.js'; e.lineNumber = 0; e.sourceLine = ''; e" << ""
            << "" << " Script runtime error - early" << "" << false;
        // An Error whose sourceLine was never set is not treated like one with an empty string:
        // the text shows the word undefined.
        QTest::newRow("an Error without its properties")
            << "var e = new Error('bare'); e" << "" << "" << " Script runtime error - bare"
            << "Source line in error: undefined" << false;
    }
    void errorReports()
    {
        QFETCH(QString, value);
        QFETCH(QString, fileName);
        QFETCH(QString, captionPrefix);
        std::unique_ptr<ESContext> context(ESContext::create());
        const ESCompletion made = context->evaluate(QString(), value);
        // The value is the normal result of the evaluation and is not thrown. The report function
        // is handed the value directly, so it is tested apart from a run and its box.
        QCOMPARE(int(made.type), int(ESCompletion::Normal));
        const ScriptErrorReport report = scriptErrorReport(context.get(), made.value, fileName, captionPrefix, QString());
        QTEST(report.heading, "heading");
        QTEST(report.text, "text");
        // A file name in the report is what stands for a Go To button, so the column only asks
        // whether it is empty.
        QTEST(!report.goToFile.isEmpty(), "goTo");
    }

    // A script error in a run: one box with the error, false, and the
    // system idle again.
    void runtimeErrorBox()
    {
        // Starts as true, so only a value really returned by the failed run can make the check
        // below pass.
        bool result = true;
        // This file is never written. The report takes the name from the call, so a script need
        // not exist on disk to be named in an error.
        const QString file = m_directory.filePath(QStringLiteral("named.js"));
        const QStringList boxes =
            boxesOf([&] { result = system()->run(QStringLiteral("var a = 1;\nnotDefinedAnywhere();"), 1, file,
                                                 QStringLiteral("Project"), QString()); });
        QVERIFY(!result);
        const ScriptErrorReport &report = system()->lastErrorReport();
        // The single entry shows both that one box appeared and that lastErrorReport() describes
        // that same box.
        QCOMPARE(boxes, QStringList{report.heading});
        QVERIFY2(report.heading.startsWith(QStringLiteral("Project Script runtime error - ")),
                 qPrintable(report.heading));
        QVERIFY2(report.text.startsWith(QStringLiteral("At line 2 of ") + file), qPrintable(report.text));
        QCOMPARE(report.goToFile, file);
        QCOMPARE(system()->depth(), 0);
        QVERIFY(scriptRunFree());
    }

    // The note names the kind twice, only for a run without a file name.
    void missingScriptFileNote()
    {
        // The file name is empty and the kind is "Target", which together bring the note. It is
        // expected at the end of the text, after the usual error lines.
        boxesOf([&] { system()->run(QStringLiteral("notDefinedAnywhere()"), 1, QString(), QString(),
                                    QStringLiteral("Target")); });
        const ScriptErrorReport noted = system()->lastErrorReport();
        QVERIFY2(noted.text.endsWith(QStringLiteral(
                     "Note that no Target Script File has been specified. If the script being executed calls\nTarget "
                     "Script File functions then this is the cause of the error.")),
                 qPrintable(noted.text));
        // The same script and kind with a file name: the note must be gone, which shows that the
        // kind alone does not cause it.
        boxesOf([&] { system()->run(QStringLiteral("notDefinedAnywhere()"), 1, QStringLiteral("/tmp/named.js"),
                                    QString(), QStringLiteral("Target")); });
        QVERIFY(!system()->lastErrorReport().text.contains(QStringLiteral("Note that no")));
    }

    // "Go To" opens the script's file at the error's line.
    void goToOpensTheLine()
    {
        const QString file = m_directory.filePath(QStringLiteral("failing.js"));
        const QByteArray text = "var first = 1;\nvar second = 2;\nnotDefinedAnywhere();\n";
        // Here the file has to exist, because the editor opens it. The same bytes are run as the
        // script, so the line in the error and the line in the file agree.
        QVERIFY(writeFile(file, text));
        boxesOf([&] { system()->run(QString::fromLatin1(text), 1, file, QString(), QString()); },
                StudioDialog::GoTo);
        CodeEdit *editor = nullptr;
        // The editor is searched by path, because earlier tests may have left other files open in
        // the same window.
        for (CodeEdit *open : m_window->codeEditors()) {
            if (open->path().toString() == file)
                editor = open;
        }
        QVERIFY(editor);
        QCOMPARE(editor->path().toString(), file);
        QVERIFY2(inspect(editor).caret().position().line == 2,
                 qPrintable(QString::number(system()->lastErrorReport().goToLine)));
    }

    void nestingLimit()
    {
        // The window makes its studio object for the first context.
        QVERIFY(system()->run(QStringLiteral("1"), 1, QString(), QString(), QString()));
        QVERIFY(probe);
        // The probe lives as long as the window's studio object, so its lists may hold entries of
        // earlier runs; value(0) below must belong to this test.
        probe->failures.clear();
        probe->depthsAfterFailure.clear();
        // Each level starts the next: the fifth entry fails.
        const QString level = QStringLiteral("studio.nest(%1)");
        QString script = QStringLiteral("1");
        // The text is wrapped five times. The run itself is entry 1, the first three nest calls
        // make entries 2 to 4, and the fourth call asks for entry 5 and fails; the innermost call
        // is never reached.
        for (int i = 0; i < 5; ++i) {
            QString quoted = script;
            // Backslashes are doubled before the quotes are escaped; the other way round, the
            // backslashes just added would be doubled too and the string would end early. The text
            // 1 becomes studio.nest("1"), then studio.nest("studio.nest(\"1\")").
            quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            script = level.arg(QLatin1Char('"') + quoted + QLatin1Char('"'));
        }
        QString failure;
        // The limit is not reported in a box like a script error: it reaches the caller as an
        // HException. The inner handler keeps its text, and boxesOf still gets to clear its queue.
        const QStringList boxes = boxesOf([&] {
            try {
                system()->run(script, 1, QString(), QString(), QString());
            } catch (const HException &error) {
                failure = error.text();
            }
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(system()->lastErrorReport().heading + QLatin1Char(' ') + script));
        QCOMPARE(failure, QStringLiteral("script recursion limit reached"));
        // The failed entry left the depth as it was before it.
        QCOMPARE(probe->depthsAfterFailure.value(0), 4);
        // Each of the four levels entered has to be left while the exception passes. A level left
        // behind would keep the stop command enabled and Run Script held back.
        QCOMPARE(system()->depth(), 0);
        QVERIFY(!system()->context());
        QVERIFY(scriptRunFree());
        QVERIFY(!commandEnabled("JavaScriptStopScript"));
    }

    void commandsWhileRunning()
    {
        // Both flags start at the opposite of what is expected, so the test fails if the timer
        // never fires.
        bool stopEnabled = false, runEnabled = true;
        // The timer can fire only if the engine lets events through during the endless loop. The
        // commands are read inside the callback because their state changes back when the run
        // ends.
        QTimer::singleShot(50, [&] {
            stopEnabled = commandEnabled("JavaScriptStopScript");
            runEnabled = commandEnabled("ScriptRun");
            // Without this request the loop below would not come to an end.
            system()->requestStop();
        });
        QVERIFY(system()->run(QStringLiteral("while (true) {}"), 1, QString(), QString(), QString()));
        QVERIFY(stopEnabled);
        QVERIFY(!runEnabled);
    }

    void stopBeforeRunIgnored()
    {
        // A request made while nothing runs sets the flag but has nothing to stop. The next run
        // has to clear it on entry, or it would end before its first result.
        system()->requestStop();
        QVERIFY(system()->stopRequested());
        // The sum of 0 to 99999 is 99999 * 100000 / 2 = 4999950000. The full value shows that the
        // loop ran to its end, and it is too large for a 32-bit integer.
        QCOMPARE(system()->runForResults(QStringLiteral("var n = 0; for (var i = 0; i < 100000; ++i) n += i; n"), 1,
                                         QString(), QString(), QString()),
                 QStringList{QStringLiteral("4999950000")});
        QVERIFY(!system()->stopRequested());
    }

    // A stop ends an endless loop quietly: success, and no box.
    void stopEndsEndlessLoop()
    {
        // The request comes from the event loop of the same thread, 100 ms into the run.
        QTimer::singleShot(100, system(), &StudioScriptSystem::requestStop);
        bool result = false;
        QElapsedTimer clock;
        clock.start();
        const QStringList boxes = boxesOf([&] {
            result = system()->run(QStringLiteral("while (true) {}"), 1, QString(), QString(), QString());
        });
        QVERIFY(result);
        QVERIFY(boxes.isEmpty());
        // A wide bound for loaded machines: it tells a stop that works from one that does not, and
        // measures no speed.
        QVERIFY(clock.elapsed() < 20000);
        // The flag stays set after the run, so a caller can tell a stopped script from a finished
        // one, although both return true. The next run clears it.
        QVERIFY(system()->stopRequested());
    }

    // The debugger's stop reaches the script system too.
    void debuggerStopEndsScript()
    {
        // Only the window's signal is emitted here, so the script can end only if the script
        // system is connected to it.
        QTimer::singleShot(100, m_window, [this] { Q_EMIT m_window->stoppingDebugger(); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(system()->run(QStringLiteral("while (true) {}"), 1, QString(), QString(), QString()));
        QVERIFY(clock.elapsed() < 20000);
    }

    // An internal failure of the engine: its own box, false, and idle.
    void fatalError()
    {
        bool result = true;
        const QStringList boxes = boxesOf([&] {
            // The function calls itself without end until the engine's stack is used up. This is a
            // failure of the engine and not a thrown value, so the box has a fixed heading without
            // the usual prefix and message.
            result = system()->run(QStringLiteral("function f() { return f(); } f()"), 1, QString(), QString(),
                                   QString());
        });
        QVERIFY(!result);
        QCOMPARE(boxes, QStringList{QStringLiteral("Script Fatal Error")});
        QCOMPARE(system()->lastErrorReport().text, QStringLiteral("virtual machine stack too small"));
        // The engine's failure must unwind the run like an ordinary error, or the next script
        // would start one level too deep.
        QCOMPARE(system()->depth(), 0);
        QVERIFY(scriptRunFree());
    }

    // A run the IDE starts on its own ends at the settings' time budget,
    // with the budget's message.
    void systemRunBudget()
    {
        QVERIFY(environmentSettings);
        EnvironmentPropertyValue *budget = environmentSettings->setting(QStringLiteral("Environment/Scripts/Time Budget"));
        QVERIFY(budget);
        // The setting is shared by the whole test program, so its old value is kept for the tests
        // that follow.
        const QString before = budget->propertyValue();
        budget->setPropertyValue(QStringLiteral("1"));
        bool result = true;
        const QStringList boxes = boxesOf([&] {
            // runOnItsOwn() and not run(): the budget applies to runs that the user did not start.
            // The setting is in seconds, so the loop is cut off after 1 s.
            result = system()->runOnItsOwn(QStringLiteral("while (true) {}"), QString(), QString(), QString());
        });
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // would leave the short budget in force.
        budget->setPropertyValue(before);
        // Running out of time is a failure with a box, whereas a stop that was asked for returns
        // true without one.
        QVERIFY(!result);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(system()->lastErrorReport().heading.endsWith(
                     QStringLiteral("the script stopped: its time budget of 1 s ran out")),
                 qPrintable(system()->lastErrorReport().heading));
    }

    // The run's token reaches QNSys.run: a stop ends a sleeping command.
    void stopEndsWaitedCommand()
    {
        // The waited command holds the user interface, as it always has:
        // the stop comes from another thread here.
        StudioScriptSystem *scripts = system();
        // requestStop() is called here from a thread other than the one that runs the script, so
        // it has to stay callable from outside the user interface thread.
        std::thread stopper([scripts] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            scripts->requestStop();
        });
        QElapsedTimer clock;
        clock.start();
        // The stop has to work twice: it ends the waited command, and then the endless loop behind
        // it. If only the command ended, the script would go on forever.
        const bool result = system()->run(QStringLiteral("QNSys.run('sleep 30', true); while (true) {}"), 1,
                                          QString(), QString(), QString());
        // Joined before the checks: a failing QVERIFY would return and destroy a thread that can
        // still be joined, which ends the whole program.
        stopper.join();
        QVERIFY(result);
        // The command alone would sleep for 30 s, so an end within 10 s shows that it was cut
        // short.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void echoToConsole()
    {
        QAction *show = commandTable->findCommand(QStringLiteral("ShowJavaScriptConsole"));
        QVERIFY(show);
        // The command is triggered before the console is asked for, so that there is a console to
        // receive the echo.
        show->trigger();
        JavaScriptConsole *console = javaScriptConsole();
        QVERIFY(console);
        // Echo adds no line end of its own; a newline in the text ends a line.
        QVERIFY(system()->run(QStringLiteral("Script.Echo('same'); WScript.Echo('same'); Script.Echo(); "
                                             "Script.Echo('\\nnext')"),
                              1, QString(), QString(), QString()));
        const QString after = console->text();
        // The two echoes without a line end give "samesame", the call without an argument adds
        // "undefined", and the newline comes from the last text itself. Searching for the part
        // leaves other console content out of account.
        QVERIFY2(after.contains(QStringLiteral("samesameundefined\nnext")), qPrintable(after));
    }

    // In the window QNSys.popup asks with a Yes/No box.
    void popupBox_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("yes") << int(StudioDialog::Yes) << "true";
        QTest::newRow("no") << int(StudioDialog::No) << "false";
    }
    void popupBox()
    {
        QFETCH(int, answer);
        QStringList results;
        const QStringList boxes = boxesOf(
            [&] {
                // The value of the popup call is the value of the script, so the button pressed
                // comes back as "true" or "false".
                results = system()->runForResults(QStringLiteral("QNSys.popup('Erase the flash?')"), 1, QString(),
                                                  QString(), QString());
            },
            answer);
        QCOMPARE(boxes.size(), 1);
        // value(0) gives an empty string if the script gave no result, so the comparison fails
        // cleanly where an index would be out of range.
        QTEST(results.value(0), "expected");
    }

    // Build through the real window: without a solution nothing builds and
    // the answer comes from the last build at once.
    void buildWithoutSolution()
    {
        QElapsedTimer clock;
        clock.start();
        // The wrapper answers a box that may appear, so the call cannot block; which boxes were
        // shown does not matter to this test.
        boxesOf([&] {
            QCOMPARE(system()->runForResults(QStringLiteral("Build.cleanSolution()"), 1, QString(), QString(),
                                             QString()),
                     QStringList{QStringLiteral("true")});
        });
        QVERIFY(clock.elapsed() < 20000);
        // No active project gives an empty string, which is a list with one empty entry. It
        // differs from the empty list that undefined gives.
        QCOMPARE(system()->runForResults(QStringLiteral("Build.activeProject()"), 1, QString(), QString(), QString()),
                 QStringList{QString()});
    }

    void badSignature()
    {
        // Declared before the context that calls into it, so it is destroyed after that context.
        BuiltinScript builtin;
        std::unique_ptr<ESContext> context(ESContext::create());
        builtin.addToContext(context.get());
        // A method with the number 7 is made up here. The class's own table holds only Echo with
        // the number 0, so call() meets a number it does not know.
        ESMethodDescriptor other;
        ESClass::defineMethod(&other, "Other", "Script.prototype.Other", 0, false, 7);
        context->defineNativeFunction(context->globalObject(), other, context->functionPrototype(), &builtin);
        const ESCompletion completion = context->evaluate(QString(), QStringLiteral("Other()"));
        // The failure reaches the script as a thrown Error object with a message, and no C++
        // exception leaves evaluate().
        QCOMPARE(int(completion.type), int(ESCompletion::Throw));
        QVERIFY(completion.value.isObject());
        QCOMPARE(context->toString(methodtable::propertyOf(context.get(), completion.value.objectValue(),
                                                            QStringLiteral("message"))),
                 QStringLiteral("bad signature in BuiltinScript::call"));
    }

    // The user's way in: a script file run through its command runs in the
    // script system with the host objects; the stop command ends it.
    void scriptFileCommand()
    {
        const QString out = m_directory.filePath(QStringLiteral("objects.txt"));
        const QString file = m_directory.filePath(QStringLiteral("objects.js"));
        // A run started by the command returns nothing to the test, so the script writes its
        // findings to a file that is read back afterwards.
        QVERIFY(writeFile(file, QStringLiteral("QNSys.writeStringToFile('%1', [typeof BinaryFile, typeof QNSys, "
                                               "typeof Debug].join())")
                                    .arg(out)
                                    .toUtf8()));
        QVERIFY(m_window->fileOpening()->openFile(Path(file)));
        // The user's click in the script's editor: Run Script runs the
        // focused editor's script.
        CodeEdit *editor = nullptr;
        for (CodeEdit *open : m_window->findChildren<CodeEdit *>())
            if (open->path().toString() == file)
                editor = open;
        QVERIFY(editor);
        // The focus is set first and the user interface updated after it, because the command's
        // enabled state follows the focused editor. Read too early, the state would still be that
        // of the editor before.
        editor->setFocus();
        m_window->updateGUI(editor);
        QAction *run = commandTable->findCommand(QStringLiteral("ScriptRun"));
        QVERIFY(run && run->isEnabled());
        run->trigger();
        QCOMPARE(QString::fromLatin1(readFile(out)), QStringLiteral("object,object,object"));

        const QString endless = m_directory.filePath(QStringLiteral("endless.js"));
        QVERIFY(writeFile(endless, "while (true) {}\n"));
        QVERIFY(m_window->fileOpening()->openFile(Path(endless)));
        // The stop is sent through the user's command this time, not by a direct call. The timer
        // is set before the trigger, since run->trigger() returns only when the script has ended.
        QTimer::singleShot(200, [] { commandTable->findCommand(QStringLiteral("JavaScriptStopScript"))->trigger(); });
        QElapsedTimer clock;
        clock.start();
        // The same action runs another script now: endless.js was opened last, and the command has
        // to pick it up without the focus being set by hand.
        const QStringList boxes = boxesOf([&] { run->trigger(); });
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(boxes.isEmpty());
        QVERIFY(system()->stopRequested());
        QVERIFY(!system()->isRunning());
    }

    // The JavaScript console's contexts get the same host objects.
    void consoleHasHostObjects()
    {
        commandTable->findCommand(QStringLiteral("ShowJavaScriptConsole"))->trigger();
        JavaScriptConsole *console = javaScriptConsole();
        QVERIFY(console);
        // The plus signs keep the check honest: the expected "object+object+object" does not occur
        // in the typed line, so an echo of the input cannot satisfy it.
        console->process(QStringLiteral("[typeof BinaryFile, typeof QNSys, typeof Build].join('+')"));
        QVERIFY2(console->text().contains(QStringLiteral("object+object+object")), qPrintable(console->text()));
    }

    void buildCodes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("expected");
        // The host's code 2 goes with clean and 1 with rebuild, while the method table numbers
        // them the other way round. Handing the table's number straight to the host would start
        // the wrong action.
        QTest::newRow("clean solution") << "Build.cleanSolution()" << QList<int>{1} << QList<int>{2} << "true";
        QTest::newRow("rebuild solution") << "Build.rebuildSolution()" << QList<int>{1} << QList<int>{1} << "true";
        QTest::newRow("batch clean project") << "Build.batchCleanActiveProject()" << QList<int>{0} << QList<int>{13}
                                             << "true";
        // Result 0 means that nothing had to be built, and it counts as success just like 1; the
        // results 2 and 3 below give false.
        QTest::newRow("up to date") << "Build.buildSolution()" << QList<int>{0} << QList<int>{0} << "true";
        QTest::newRow("failed") << "Build.buildActiveProject()" << QList<int>{2} << QList<int>{7} << "false";
        QTest::newRow("terminated") << "Build.rebuildActiveProject()" << QList<int>{3} << QList<int>{8} << "false";
        // Without a group there is nothing to go through: the answer is false, and the empty code
        // list shows that no build was started.
        QTest::newRow("no target group") << "Build.buildActiveProjectAllTargets()" << QList<int>{} << QList<int>{}
                                         << "false";
        QTest::newRow("no target list") << "typeof Build.listTargetProcessors()" << QList<int>{} << QList<int>{}
                                        << "undefined";
        QTest::newRow("configuration") << "Build.buildConfiguration()" << QList<int>{} << QList<int>{} << "Debug";
    }
    void buildCodes()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, results);
        FakeBuilds builds;
        builds.results = results;
        // The class is used without the window: it needs only a host and a context. The host is
        // borrowed and must be set before a script calls a build method.
        BuildESClass build;
        build.setHost(&builds);
        std::unique_ptr<ESContext> context(ESContext::create());
        build.makePrototype(context.get());
        // The wait ends once the build ended, events going on meanwhile.
        QTEST(context->toString(context->evaluate(QString(), script).value), "expected");
        // Compared after the script has run, so the list holds each build the script started and
        // shows that there was no extra one.
        QTEST(builds.codes, "codes");
    }

    // The target processors are the entries of the project's "Target" group.
    void targetProcessors_data()
    {
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("built");
        // The copied group has the entries M3 and M4 in this order, and M3 is selected at the
        // start; the other rows build on both facts.
        QTest::newRow("list") << QList<int>{} << "Build.listTargetProcessors().join()" << "M3,M4" << QStringList{};
        QTest::newRow("selected") << QList<int>{} << "Build.targetProcessor()" << "M3" << QStringList{};
        QTest::newRow("select") << QList<int>{} << "Build.setTargetProcessor('M4'); Build.targetProcessor()" << "M4"
                                << QStringList{};
        // The call itself gives back the entry it was asked to select, whereas the row before
        // reads the selection in a second call.
        QTest::newRow("select gives its argument") << QList<int>{} << "Build.setTargetProcessor('M4')" << "M4"
                                                   << QStringList{};
        QTest::newRow("all targets") << QList<int>{1, 0} << "Build.buildActiveProjectAllTargets()" << "true"
                                     << QStringList{"M3", "M4"};
        // The results 1 and 2 let the first build succeed and the second fail. Both targets were
        // started, and one failure is enough for the answer false.
        QTest::newRow("the second fails") << QList<int>{1, 2} << "Build.buildActiveProjectAllTargets()" << "false"
                                          << QStringList{"M3", "M4"};
        // A terminated build, result 3, ends the whole series: M4 is never started, although its
        // result would have been 1.
        QTest::newRow("the first is terminated") << QList<int>{3, 1} << "Build.buildActiveProjectAllTargets()"
                                                 << "false" << QStringList{"M3"};
        // Building for both targets changes the selection to M3 and then to M4. To make sure the
        // old one is put back, M4 is selected beforehand, and it must hold after a failed build
        // too.
        QTest::newRow("the selection comes back")
            << QList<int>{1, 2} << "Build.setTargetProcessor('M4'); Build.buildActiveProjectAllTargets(); "
                                   "Build.targetProcessor()"
            << "M4" << QStringList{"M3", "M4"};
    }
    void targetProcessors()
    {
        QFETCH(QList<int>, results);
        QFETCH(QString, script);
        GroupFixture fixture(QStringLiteral(TESSARY_SOURCE_DIR "/tests/project/data/groups"));
        QVERIFY(fixture.copied);
        // The builds read the selection from this same fixture, so a target set by the script is
        // the one they record.
        TargetBuilds builds(fixture);
        builds.results = results;
        BuildESClass build;
        build.setHost(&builds);
        std::unique_ptr<ESContext> context(ESContext::create());
        build.makePrototype(context.get());
        QTEST(context->toString(context->evaluate(QString(), script).value), "expected");
        // Empty in the rows that only list or select, which shows that changing the target does
        // not start a build by itself.
        QTEST(builds.targets, "built");
    }

    // A stopped token ends the wait with false; the build goes on.
    void buildWaitEndedByToken()
    {
        FakeBuilds builds;
        // However long the wait takes to look at the token on a loaded machine.
        builds.endsOnItsOwn = false;
        BuildESClass build;
        build.setHost(&builds);
        Cancellation token;
        // Cancelled before the build is asked for, so the first look at the token already ends the
        // wait and the result does not depend on timing.
        token.cancel();
        QVERIFY(!build.buildAndWait(0, token));
        // The build was started in spite of the cancelled token: the token governs the waiting and
        // not the start.
        QCOMPARE(builds.codes, QList<int>{0});
        // Still running after the call returned, so a caller that gets false must not take it to
        // mean that the build has ended.
        QVERIFY(builds.buildInProgress());
    }
};

TESSARY_GUI_TEST_MAIN(TestScriptSystem)
#include "tst_scriptsystem.moc"
