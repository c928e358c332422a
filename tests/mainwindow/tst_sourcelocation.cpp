// Source location from the main window: debug paths resolved to local files
// (file map, project, solution, learned roots, search paths, the question),
// the editors of sources, editor files mapped back to debug paths, source
// lines for the debugger, the program counter shown, data tips and the
// status bar's menu.

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/codeeditinspector.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/mainwindow/sourcelocationtest.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"

#include <QApplication>
#include <QMenu>
#include <QTextDocument>
#include <QTimer>

namespace {

// Button codes queued as answers to the follow-up message box. The rows of locateQuestion show
// their effect: 3 leaves the debug path mapped to nothing, so it is not asked about again, and 4
// leaves the map empty.
constexpr int yes = 3, no = 4;

// The window over a solution (tree/sol/app.sln) with one project holding
// the file ../projdir/main.c.
struct Fixture
{
    // The order of the members matters, since C++ builds them from top to bottom: the settings
    // exist before the window is built, and the macros before the project system that takes their
    // address.
    StudioSettings settings;
    SourceWindow window;
    TestProjectWindow projects;
    MacroTable macros;
    MinimalProjectSystem system{&macros};
    SourceTree tree;

    Fixture()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setResolvedPath(tree.file(QStringLiteral("sol/app.sln"), ""));
        // The raw pointer is taken before the move, because root is empty once setSolution has it
        // and the project still has to be appended to the solution.
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
        // The path is relative and climbs out of the solution's directory. The "project element"
        // row looks up this same text and expects projdir/main.c at the top of the tree.
        system.addFile(project, QStringLiteral("../projdir/main.c"));
        window.useProjectSystem(&system);
        MessageBoxAnswerQueue::clear();
    }
    // An answer that a test queued but did not use is dropped here, so it cannot answer a message
    // box in a later test.
    ~Fixture() { MessageBoxAnswerQueue::clear(); }

    StudioSourceLocation *location() const { return window.sourceLocation(); }
    // Prompting is off unless the caller asks for it, so a plain look-up has to find the file by
    // itself. An empty string means that nothing was found.
    QString resolve(const QString &debugPath, bool prompt = false)
    {
        return window.resolveSourcePath(Path(debugPath), prompt).toString();
    }
    void set(const char *key, const QString &value) { settings.set(QLatin1String(key), value); }
    // Wrapping the value in QLatin1String selects the QString overload above. Passing the bare
    // pointer on would make this function call itself without end.
    void set(const char *key, const char *value) { set(key, QLatin1String(value)); }
};

// Tells a path entered as ignored from a path with no entry: the look-up must succeed and also
// yield an empty path. As the result starts as "unset", a look-up that reports success without
// writing it does not pass.
bool mappedToNothing(Fixture &fixture, const QString &debugPath)
{
    Path mapped(QStringLiteral("unset"));
    return fixture.window.searchFileMap().lookup(Path(debugPath), mapped) && mapped.isEmpty();
}

} // namespace

// Each test builds its own Fixture, so file maps, settings and recorded questions do not carry
// over between tests or data rows. The message box answers are shared by the whole process and
// have to be cleared separately.
class TestSourceLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so a row that
    // failed halfway leaves no answers to the next one.
    void init() { MessageBoxAnswerQueue::clear(); }

    // ---- Resolving a debug path: the steps in order.
    void resolveSteps_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("debugPath");
        QTest::addColumn<QString>("expected"); // relative to the tree; "" none
        QTest::newRow("empty path") << "" << "" << "";
        // session/s.c exists and would match by file name, as the next row shows. An empty result
        // therefore proves that the mapping ended the search.
        QTest::newRow("mapped to nothing: never searched") << "ignore" << "/build/s.c" << "";
        // The map points to gone/s.c, which is not created. The search goes on and finds the file
        // by its name under the session path.
        QTest::newRow("mapped to a missing file: passed over") << "missing" << "/build/s.c" << "session/s.c";
        QTest::newRow("mapped to an existing file") << "mapped" << "/build/s.c" << "mapped/s.c";
        QTest::newRow("existing absolute path") << "" << "@abs/a.c" << "abs/a.c";
        QTest::newRow("project element") << "" << "../projdir/main.c" << "projdir/main.c";
        QTest::newRow("solution directory") << "" << "sub/s2.c" << "sol/sub/s2.c";
        // The map gets /build/r/one.c paired with roots/r/one.c. Replacing the same leading part
        // of /build/r/two.c gives roots/r/two.c, which lies in none of the search paths.
        QTest::newRow("learned roots with the option") << "roots" << "/build/r/two.c" << "roots/r/two.c";
        QTest::newRow("learned roots without the option") << "roots off" << "/build/r/two.c" << "";
        // The relative path is appended as a whole to the session directory. The next row has no
        // matching directory there, so just its file name n.c is tried.
        QTest::newRow("session path, whole path") << "" << "lib/w.c" << "session/lib/w.c";
        QTest::newRow("session path, file name") << "" << "/elsewhere/n.c" << "session/n.c";
        // both.c is created in the session directory and in the global one, so the result shows
        // which of them is searched first.
        QTest::newRow("session before global") << "" << "/x/both.c" << "session/both.c";
        QTest::newRow("global path, macros expanded") << "" << "/x/g.c" << "global%1/g.c";
        QTest::newRow("nothing found, no prompt") << "" << "/nowhere/z.c" << "";
    }
    void resolveSteps()
    {
        QFETCH(QString, setup);
        QFETCH(QString, debugPath);
        QFETCH(QString, expected);
        Fixture fixture;
        SourceTree &tree = fixture.tree;
        // These files exist for every row, so the rows differ in the map, the option and the path
        // looked up, not in what is on disk. gone/s.c is left out on purpose.
        for (const char *name : {"abs/a.c", "projdir/main.c", "sol/sub/s2.c", "session/s.c", "mapped/s.c",
                                 "session/lib/w.c", "session/n.c", "session/both.c", "roots/r/one.c", "roots/r/two.c"})
            tree.file(QLatin1String(name));
        // The directory is named after the window's own build configuration, so the
        // $(Configuration) macro in the setting below must expand to the same name for g.c to be
        // found.
        const QString configuration = fixture.window.buildConfiguration();
        tree.file(QStringLiteral("global") + configuration + QStringLiteral("/g.c"));
        tree.file(QStringLiteral("global") + configuration + QStringLiteral("/both.c"));
        fixture.window.setDebugSearchPath({tree.path(QStringLiteral("session"))});
        fixture.set("Environment/Debugger/Source Path", tree.path(QStringLiteral("global$(Configuration)")));
        DebugSearchFileMap &map = fixture.window.searchFileMap();
        if (setup == QLatin1String("ignore"))
            map.addMapping(Path(debugPath), Path(), false);
        if (setup == QLatin1String("missing"))
            map.addMapping(Path(debugPath), Path(tree.path(QStringLiteral("gone/s.c"))), false);
        if (setup == QLatin1String("mapped"))
            map.addMapping(Path(debugPath), Path(tree.path(QStringLiteral("mapped/s.c"))), false);
        // Matches both "roots" and "roots off". The two rows get the same mapping and differ only
        // in the option set below.
        if (setup.startsWith(QLatin1String("roots")))
            map.addMapping(Path(QStringLiteral("/build/r/one.c")), Path(tree.path(QStringLiteral("roots/r/one.c"))),
                           true);
        fixture.location()->setSearchPathOption(setup != QLatin1String("roots off"));
        // The tree's location is known only at run time, so a row marks an absolute path with "@"
        // and the rest is resolved here: "@abs/a.c" becomes the full path of abs/a.c.
        if (debugPath.startsWith(QLatin1Char('@')))
            debugPath = tree.path(debugPath.mid(1));

        // Prompting is allowed where the path is ignored: it must not ask.
        const bool prompt = setup == QLatin1String("ignore");
        // Fills in the %1 of the global row. The other rows have no place marker and keep their
        // text.
        expected = expected.arg(configuration);
        // An empty expectation means no file at all, so it is compared as an empty string and not
        // turned into a path of the tree.
        QCOMPARE(fixture.resolve(debugPath, prompt), expected.isEmpty() ? QString() : tree.path(expected));
        QVERIFY(fixture.window.questions.isEmpty());
        // A file found through a root pair is also entered in the map under its own debug path, so
        // a direct look-up of /build/r/two.c now succeeds.
        if (setup == QLatin1String("roots")) {
            Path entered;
            QVERIFY(map.lookup(Path(debugPath), entered));
            QCOMPARE(entered.toString(), tree.path(expected));
        }
    }

    // A located file teaches the map a root pair when the option is set.
    void chosenFileTeachesRoots()
    {
        Fixture fixture;
        const QString a = fixture.tree.file(QStringLiteral("home/u/src/a.c"));
        const QString b = fixture.tree.file(QStringLiteral("home/u/src/b.c"));
        // Sets the file that the "Locate" question gives back, as if the user had picked it.
        fixture.window.answers->located = a;
        QCOMPARE(fixture.resolve(QStringLiteral("/build/src/a.c"), true), a);
        // The recorded question holds the full debug path before the bar and the bare file name
        // after it.
        QCOMPARE(fixture.window.questions, QStringList{QStringLiteral("locate Locate /build/src/a.c|a.c")});
        // This look-up may not prompt and no search path is set, so b.c can only come from the
        // learned pair. Both a.c paths end in src/a.c, and replacing the differing start, /build
        // by home/u, leads to home/u/src/b.c.
        QCOMPARE(fixture.resolve(QStringLiteral("/build/src/b.c")), b);
    }

    // ---- The "Locate" question and its follow-up.
    void locateQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("No: asked again next time") << no << false;
        QTest::newRow("Yes: never asked again") << yes << true;
    }
    void locateQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, ignored);
        Fixture fixture;
        // No located file is set, so the "Locate" question brings nothing and the follow-up
        // message box takes this answer.
        MessageBoxAnswerQueue::push({answer});
        QVERIFY(fixture.resolve(QStringLiteral("/build/q.c"), true).isEmpty());
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't find source file")});
        QCOMPARE(mappedToNothing(fixture, QStringLiteral("/build/q.c")), ignored);
        // After Yes the map holds one entry, the path mapped to nothing. After No it must stay
        // empty, or the next look-up would not ask.
        QCOMPARE(fixture.window.searchFileMap().fileMap().size(), ignored ? 1 : 0);
        // Queued for both rows. In the Yes row the second look-up asks nothing, so this answer
        // stays unused until the Fixture clears it.
        MessageBoxAnswerQueue::push({no});
        QVERIFY(fixture.resolve(QStringLiteral("/build/q.c"), true).isEmpty());
        // Counts both look-ups together: one question if the path was ignored after the first, two
        // if it was asked about again.
        QCOMPARE(fixture.window.questions.size(), ignored ? 1 : 2);
    }

    // With the question's option on, unfound files are ignored unasked.
    void skippedPromptIgnoresUnasked()
    {
        Fixture fixture;
        // With the option on, the look-up below is allowed to prompt and still must not. The path
        // ends up in the map as ignored, just as after answering Yes.
        fixture.location()->setSkipSourcePrompt(true);
        QVERIFY(fixture.resolve(QStringLiteral("/build/k.c"), true).isEmpty());
        QVERIFY(fixture.window.questions.isEmpty());
        QVERIFY(mappedToNothing(fixture, QStringLiteral("/build/k.c")));
    }

    // A second look-up while the question is open asks nothing.
    void noSecondQuestion()
    {
        Fixture fixture;
        // Starts as "unset" so that the check for an empty result fails if the nested look-up
        // never ran.
        QString inner = QStringLiteral("unset");
        // Runs while the first question is open. The inner look-up is allowed to prompt, so it is
        // the open question that keeps it from asking. A failing QVERIFY in here leaves just the
        // lambda, and inner then stays "unset" for the check outside to catch.
        fixture.window.answers->whileAsking = [&] {
            QVERIFY(StudioSourceLocation::locateQuestionOpen());
            inner = fixture.resolve(QStringLiteral("/build/other.c"), true);
        };
        // One answer is enough, since only the outer look-up for first.c gets as far as the
        // follow-up.
        MessageBoxAnswerQueue::push({no});
        fixture.resolve(QStringLiteral("/build/first.c"), true);
        QVERIFY(inner.isEmpty());
        QCOMPARE(fixture.window.questions.size(), 1);
        // The mark has to be taken back when the question closes, or no later look-up could ask.
        QVERIFY(!StudioSourceLocation::locateQuestionOpen());
    }

    // ---- Finding or opening the editor of a source.
    void locateSourceFile()
    {
        Fixture fixture;
        const QString local = fixture.tree.file(QStringLiteral("local/a.c"));
        // At this point the map is the one link between /build/a.c and the local file, so the
        // editor opened must come through it.
        fixture.window.searchFileMap().addMapping(Path(QStringLiteral("/build/a.c")), Path(local), false);
        CodeEdit *opened = fixture.window.locateSourceFile(QStringLiteral("app.elf"), Path(QStringLiteral("/build/a.c")));
        QVERIFY(opened);
        QCOMPARE(opened->path().toString(), local);
        QVERIFY(fixture.window.focused.contains(opened));
        // Open now: the same editor, found again.
        QCOMPARE(fixture.window.locateSourceFile(QString(), Path(QStringLiteral("/build/a.c"))), opened);

        // A located file is preferred to the map's.
        const QString other = fixture.tree.file(QStringLiteral("other/a.c"));
        // A second editor is opened by hand on another a.c. Both candidates are then open, and the
        // result depends on the order of preference alone.
        auto *otherEditor = new CodeEdit(&fixture.window);
        QVERIFY(otherEditor->load(Path(other), QString()));
        fixture.window.addEditor(otherEditor, nullptr);
        // Ties other/a.c to the same program and debug path, while the map entry still leads to
        // local/a.c.
        fixture.window.control()->locatedSources().addSource(Path(other), QStringLiteral("app.elf"),
                                                             Path(QStringLiteral("/build/a.c")));
        QCOMPARE(fixture.window.locateSourceFile(QStringLiteral("app.elf"), Path(QStringLiteral("/build/a.c"))),
                 otherEditor);
        // Nothing found: no editor.
        MessageBoxAnswerQueue::push({no});
        QVERIFY(!fixture.window.locateSourceFile(QString(), Path(QStringLiteral("/missing/x.c"))));
    }

    // ---- Editor files back to debug paths.
    void debugSourcePath_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("debugPath");
        QTest::newRow("disassembly") << "one" << "disassembly" << "" << "";
        QTest::newRow("one located source") << "one" << "/src/a.c" << "app.elf" << "/build/a.c";
        // The path stays that of the source added first, /build/a.c and not /build/a2.c, while the
        // name is the last one shown, last.elf, which is neither of the two added.
        QTest::newRow("two located sources: the last shown") << "two" << "/src/a.c" << "last.elf" << "/build/a.c";
        QTest::newRow("through the session's debugger") << "sessions" << "/src/a.c" << "boot.elf" << "/src/a.c";
        // The debugger knows the file but lists no programs: the file's own path comes back with
        // an empty name.
        QTest::newRow("a debugger without programs") << "no programs" << "/src/a.c" << "" << "/src/a.c";
        // The map is read backwards: the local file is the value, and the key it was entered
        // under, /build/m.c, is the answer.
        QTest::newRow("through the file map's key") << "map" << "/src/a.c" << "" << "/build/m.c";
        QTest::newRow("nothing known") << "" << "/src/a.c" << "" << "";
    }
    void debugSourcePath()
    {
        QFETCH(QString, setup);
        QFETCH(QString, file);
        Fixture fixture;
        StudioLocatedSources &cache = fixture.window.control()->locatedSources();
        // Set for every row, so "one located source" also proves that a single source's own name,
        // app.elf, wins over the last one shown.
        fixture.window.control()->setLastLocatedSource(QStringLiteral("last.elf"));
        const Path local(QStringLiteral("/src/a.c"));
        if (setup == QLatin1String("one") || setup == QLatin1String("two")) {
            cache.addSource(local, QStringLiteral("app.elf"), Path(QStringLiteral("/build/a.c")));
            cache.addSession(local, nullptr, QStringLiteral("Debug"));
        }
        if (setup == QLatin1String("two"))
            cache.addSource(local, QStringLiteral("lib.elf"), Path(QStringLiteral("/build/a2.c")));
        if (setup == QLatin1String("sessions") || setup == QLatin1String("no programs")) {
            fixture.window.sessions = 1;
            if (setup == QLatin1String("sessions"))
                fixture.window.debugger.programs = {QStringLiteral("boot.elf")};
            // The debugger knows the file in both session rows. They differ only in whether it
            // lists boot.elf among its programs.
            fixture.window.debugger.sourcesOf.insert(QStringLiteral("/src/a.c"), {QStringLiteral("boot.elf")});
        }
        if (setup == QLatin1String("map"))
            fixture.window.searchFileMap().addMapping(Path(QStringLiteral("/build/m.c")), local, false);
        QFETCH(QString, debugPath);
        QFETCH(QString, sourceName);
        // Starts as "unset" so that the rows expecting an empty name prove that the call writes
        // the name even when it has none to give.
        QString name = QStringLiteral("unset");
        QCOMPARE(fixture.window.debugSourcePath(Path(file), name).toString(), debugPath);
        QCOMPARE(name, sourceName);
    }

    // The session's names are kept: a second question asks no debugger.
    void debugSourcePathKeepsSessionNames()
    {
        Fixture fixture;
        fixture.window.sessions = 1;
        fixture.window.debugger.programs = {QStringLiteral("boot.elf")};
        fixture.window.debugger.sourcesOf.insert(QStringLiteral("/src/a.c"), {QStringLiteral("boot.elf")});
        QString name;
        fixture.window.debugSourcePath(Path(QStringLiteral("/src/a.c")), name);
        fixture.window.debugSourcePath(Path(QStringLiteral("/src/a.c")), name);
        QCOMPARE(name, QStringLiteral("boot.elf"));
        // The whole list of calls is compared: two look-ups lead to one request, and the second
        // takes boot.elf from what was kept.
        QCOMPARE(fixture.window.debugger.calls, QStringList{QStringLiteral("sources /src/a.c")});
    }

    // ---- Source lines for the debugger.
    void sourceLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("line 0") << 0 << "";
        QTest::newRow("first line") << 1 << "one";
        QTest::newRow("last line") << 3 << "three";
        QTest::newRow("one past the last") << 4 << "";
    }
    void sourceLine()
    {
        QFETCH(int, line);
        Fixture fixture;
        const QString file = fixture.tree.file(QStringLiteral("lines.c"), "one\ntwo\nthree\n");
        QFETCH(QString, text);
        QCOMPARE(fixture.window.sourceLine(Path(file), line), text);
    }

    // A file read once is answered from memory, and one that cannot be read
    // stays empty even when it appears later.
    void sourceLinesRemembered()
    {
        Fixture fixture;
        // This only makes up the path. The file is not created until after the first read has
        // failed.
        const QString path = fixture.tree.path(QStringLiteral("late.c"));
        QVERIFY(fixture.window.sourceLine(Path(path), 1).isEmpty());
        fixture.tree.file(QStringLiteral("late.c"), "now here\n");
        QVERIFY(fixture.window.sourceLine(Path(path), 1).isEmpty());
        // The debug session's end forgets the lines read.
        fixture.window.debugSessionStopped();
        QCOMPARE(fixture.window.sourceLine(Path(path), 1), QStringLiteral("now here"));
    }

    // ---- The program counter shown.
    void locateToPCSkipsModifiedEditors_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("saved editor: the current line") << false;
        QTest::newRow("unsaved changes: never") << true;
    }
    void locateToPCSkipsModifiedEditors()
    {
        QFETCH(bool, modified);
        Fixture fixture;
        const QString file = fixture.tree.file(QStringLiteral("pc.c"), "a\nb\nc\nd\n");
        CodeEdit *editor = fixture.window.openTextFile(Path(file), 0);
        QVERIFY(editor);
        if (modified)
            editor->setModified();
        // Where the debugger will say the program counter is. The line counts from 1, so 3 is the
        // line holding "c".
        fixture.window.debugger.pcFile = Path(file);
        fixture.window.debugger.pcLine = 3;
        fixture.window.setState(StudioWindow::DebugStopped);
        // The stop itself asks the debugger for the Autos window's values.
        fixture.window.debugger.calls.clear();
        // The slot is called by name, and a direct connection makes it finish before the checks.
        // The type written in Q_ARG must match the slot's signature, or nothing is called and the
        // check for "locate 0x100" fails.
        QMetaObject::invokeMethod(fixture.location(), "locateToPC", Qt::DirectConnection,
                                  Q_ARG(SymbolicDebuggerAddress, 0x100));
        // value(0) gives an empty string if no call was recorded, so a missing request fails the
        // comparison and does not read past the list.
        QCOMPARE(fixture.window.debugger.calls.value(0), QStringLiteral("locate 0x100"));
        // -1 means that no line is marked. In the unsaved editor that must hold after the stop as
        // well as after this call.
        QCOMPARE(editor->executionLine(), modified ? -1 : 3);
        // An address shown this way belongs to no chosen call frame, so none may be selected, yet
        // the display and the focus on showing must still be on.
        QCOMPARE(fixture.window.selectedFrame(), -1);
        QVERIFY(fixture.window.displayEnabled());
        QVERIFY(fixture.window.focusOnShow());
    }

    // ---- A stop shown again.
    void stopShownAgain_data()
    {
        QTest::addColumn<QString>("between"); // what came after the first showing, the caret moved to line 6
        QTest::addColumn<int>("caretLine");    // where the caret is after the next showing (1-based)
        QTest::addColumn<int>("executionLine");
        QTest::addColumn<int>("frame");
        QTest::newRow("nothing: the caret stays") << "" << 6 << 3 << 0;
        QTest::newRow("the outer frame chosen: kept, the caret stays") << "outer frame" << 6 << 3 << 1;
        QTest::newRow("the stop moved: its line") << "moved" << 5 << 5 << 0;
        QTest::newRow("the program ran: a new stop, its line") << "ran" << 3 << 3 << 0;
        QTest::newRow("no frames at the first showing: its line") << "frames owed" << 3 << 3 << 0;
        QTest::newRow("Show Next Statement: its line") << "show next" << 3 << 3 << 0;
    }
    // The debugger has the window show the stop it shows already once more
    // (what it knows of the stop changed: a late answer): the caret the user
    // moved, and the frame chosen, stay while the stop is where it was
    // shown. A stop at another place, a new stop, one the first showing had
    // no frames for, and Show Next Statement go to the stop's line.
    void stopShownAgain()
    {
        QFETCH(QString, between);
        QFETCH(int, caretLine);
        QFETCH(int, executionLine);
        QFETCH(int, frame);
        Fixture fixture;
        const QString file = fixture.tree.file(QStringLiteral("again.c"), "a\nb\nc\nd\ne\nf\ng\nh\n");
        CodeEdit *editor = fixture.window.openTextFile(Path(file), 0);
        QVERIFY(editor);
        SourceDebugger &debugger = fixture.window.debugger;
        debugger.pcFile = Path(file);
        debugger.pcLine = 3;
        // Frames gdb had not answered yet: the first showing has none.
        const bool owed = between == QLatin1String("frames owed");
        // Holds the debugger's frames while it is to have none. Swapping the vectors hands over
        // ownership both ways, so the same frames return before the second showing.
        std::vector<std::unique_ptr<Frame>> frames;
        if (owed)
            frames.swap(debugger.frames);
        fixture.window.setState(StudioWindow::DebugStopped);
        // Without frames the first showing marks no line, which is why the next one must go to the
        // stop's line.
        QCOMPARE(editor->executionLine(), owed ? -1 : 3);
        if (owed)
            frames.swap(debugger.frames);
        if (between == QLatin1String("outer frame"))
            fixture.window.selectCallFrame(1);
        editor->gotoLine(6, 0);
        if (between == QLatin1String("moved"))
            debugger.pcLine = 5;
        // Only passes through the running state. The stop that follows is the same call that the
        // other rows make.
        if (between == QLatin1String("ran"))
            fixture.window.setState(StudioWindow::DebugRunning);
        // Takes the place of the second stop, so this row tests the command and not a repeated
        // showing.
        if (between == QLatin1String("show next"))
            fixture.window.control()->debugShowNextClicked();
        else
            fixture.window.setState(StudioWindow::DebugStopped);
        QCOMPARE(editor->caretModel().position().line + 1, caretLine);
        QCOMPARE(editor->executionLine(), executionLine);
        QCOMPARE(fixture.window.selectedFrame(), frame);
    }

    // ---- Data tips.
    void dataTips_data()
    {
        // Passed to setState as a number: 0 idle, 1 building, 2 running, 3 stopped, as the row
        // names say.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("formatRows");
        QTest::addColumn<bool>("structure");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("tip"); // "" none; "html" the table form
        QTest::newRow("idle") << 0 << true << 0 << false << false << "x" << "";
        QTest::newRow("building") << 1 << true << 0 << false << false << "x" << "";
        QTest::newRow("setting off") << 3 << false << 0 << false << false << "x" << "";
        QTest::newRow("no frame selected") << 3 << true << -1 << false << false << "x" << "";
        QTest::newRow("running: one line") << 2 << true << 0 << false << false << "x" << "  x = 8192  ";
        QTest::newRow("stopped: one line") << 3 << true << 1 << false << false << "x" << "  x = 8192  ";
        QTest::newRow("format rows: the table") << 3 << true << 0 << true << false << "x" << "html";
        // Both format rows are switched on, but a structure has no single number to convert, so
        // the one-line form is expected.
        QTest::newRow("structure: one line anyway") << 3 << true << 0 << true << true << "s" << "  s = {a=1}  ";
        // Put into HTML unescaped, "<b" would be read as the start of a tag and vanish from the
        // tip. Escaped, it comes back as typed.
        QTest::newRow("markup shown literally") << 3 << true << 0 << false << false << "a<b" << "  a<b = 8192  ";
        QTest::newRow("markup in the table") << 3 << true << 0 << true << false << "x&y" << "html";
        QTest::newRow("bad expression: silent") << 3 << true << 0 << false << false << "bad" << "";
    }
    void dataTips()
    {
        QFETCH(int, state);
        QFETCH(int, frame);
        QFETCH(QString, expression);
        QFETCH(QString, tip);
        QFETCH(bool, setting);
        QFETCH(bool, formatRows);
        QFETCH(bool, structure);
        Fixture fixture;
        fixture.set("Environment/Debugger/Show Data Tips", setting ? "Yes" : "No");
        const bool rows = formatRows;
        fixture.set("Environment/Debugger/Extended Tooltip Display Mode/Hexadecimal", rows ? "Yes" : "No");
        fixture.set("Environment/Debugger/Extended Tooltip Display Mode/Decimal", rows ? "Yes" : "No");
        fixture.window.debugger.structure = structure;
        const QString file = fixture.tree.file(QStringLiteral("tip.c"));
        // Gives the local file a debug path. The request to the debugger must name /build/tip.c,
        // found backwards through the map, and not the file in the tree.
        fixture.window.searchFileMap().addMapping(Path(QStringLiteral("/build/tip.c")), Path(file), false);
        CodeEdit *editor = fixture.window.openTextFile(Path(file), 0);
        QVERIFY(editor);
        fixture.window.setState(state);
        // Set after the state, because a stop selects a frame itself and would overwrite the row's
        // choice.
        fixture.window.setSelectedFrame(frame);
        // The tip and the calls are cleared last, so what is checked below comes from the request
        // alone and not from the stop.
        inspect(editor).fields().tipText.clear();
        fixture.window.debugger.calls.clear();
        // The editor gives the line counted from 0, while the debugger is asked with lines counted
        // from 1: 6 here becomes ":7" in the recorded call.
        QMetaObject::invokeMethod(fixture.location(), "dataTipRequested", Qt::DirectConnection,
                                  Q_ARG(CodeEdit *, editor), Q_ARG(int, 6), Q_ARG(QString, expression));
        if (tip.isEmpty()) {
            QVERIFY2(inspect(editor).fields().tipText.isEmpty(), qPrintable(inspect(editor).fields().tipText));
            return;
        }
        // The selected frame is part of the request. For the "stopped: one line" row the call
        // reads "evaluateInto x 1 /build/tip.c:7".
        QCOMPARE(fixture.window.debugger.calls.value(0),
                 QStringLiteral("evaluateInto %1 %2 /build/tip.c:7").arg(expression).arg(frame));
        // Tool tips take text that looks like markup as HTML: the tip is
        // HTML, and what it shows is the expression as typed.
        QVERIFY(Qt::mightBeRichText(inspect(editor).fields().tipText));
        // Renders the HTML the way a reader sees it: tags disappear and entities become
        // characters. Non-breaking spaces are then made plain, so the rows can be written with
        // ordinary spaces.
        QTextDocument shown;
        shown.setHtml(inspect(editor).fields().tipText);
        const QString plain = shown.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
        if (tip == QLatin1String("html")) {
            QVERIFY(inspect(editor).fields().tipText.startsWith(QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>")));
            // The rows in their order: decimal, then hexadecimal at the value's size.
            QVERIFY(inspect(editor).fields().tipText.contains(
                QStringLiteral("<tr><td align=\"right\"><b>Decimal:&nbsp;</b></td><td>8192</td></tr>"
                               "<tr><td align=\"right\"><b>Hexadecimal:&nbsp;</b></td><td>0x00002000</td></tr>")));
            QVERIFY(inspect(editor).fields().tipText.endsWith(QStringLiteral("</table></p><p></p>")));
            // For "x&y" this shows that the ampersand was escaped in the table's heading and is
            // displayed as typed.
            QVERIFY2(plain.contains(expression), qPrintable(plain));
        } else {
            QCOMPARE(plain, tip);
        }
    }

    // ---- The status bar's menu.
    void statusBarMenuCopyCommand_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("a message shows") << "Build finished";
        QTest::newRow("no message") << "";
    }
    void statusBarMenuCopyCommand()
    {
        QFETCH(QString, message);
        Fixture fixture;
        fixture.window.createGUI();
        // The table is a global pointer and may be null. The command is then null too, and the
        // check below fails cleanly where a call through the pointer would crash.
        QAction *copy = commandTable ? commandTable->findCommand(QStringLiteral("CopyStatusBarMessage")) : nullptr;
        QVERIFY(copy);
        // Starts the command in the opposite state to the expected one, so the last check passes
        // only if showing the menu updated it.
        copy->setEnabled(message.isEmpty());
        if (!message.isEmpty())
            fixture.window.studioStatusBar()->showMessage(message);
        else
            fixture.window.studioStatusBar()->clearMessage();
        bool shown = false;
        // Started before the menu is shown, because the menu holds up the test until it closes.
        // The timer fires inside the menu's own event loop, notes that a popup is open and closes
        // it.
        QTimer::singleShot(50, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                shown = true;
                popup->close();
            }
        });
        // The qualified name calls StudioWindow's own version, even if the test window's class
        // overrides it.
        fixture.window.StudioWindow::showStatusBarMenu(QPoint(10, 10));
        QVERIFY(shown);
        QCOMPARE(copy->isEnabled(), !message.isEmpty());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included
// here as well, or its meta-object, by which Qt Test finds the slots, would not be defined.
TESSARY_GUI_TEST_MAIN(TestSourceLocation)
#include "tst_sourcelocation.moc"
