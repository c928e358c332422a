// The debugger commands of the code editor: the breakpoint state of a line
// from the Breakpoints window and its cache in the line flags, and the
// commands that hand the caret line (counted from 1) or the expression
// under the caret to the debugger windows.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codedocument.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/debugwindowsrecorder.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/fakeeditordebugger.h"
#include "tests/editor/stillcaretview.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::RecordingEditorHost;

namespace {

// The path fill() gives the editor, the key under which tests file their breakpoints, and the one
// path that DebugHost maps to a debug path. The expected call strings spell it out as /src/main.c,
// so they must change together with it.
const Path source(QStringLiteral("/src/main.c"));

// Answers the address of line 3 of the debug path /build/main.c of
// app.elf, no code elsewhere, and records the questions.
class AddressDebugger : public editortest::FakeEditorDebugger
{
public:
    quint64 addressOfLine(const QString &loadFile, const Path &file, int line) override
    {
        asked.append(QStringLiteral("%1 %2 %3").arg(loadFile, file.toString()).arg(line));
        return line == 3 ? 0x8000120 : ~quint64(0);
    }
    QStringList asked;
};

// Installs itself as the GUI host for as long as it lives and leaves none behind, so two of them
// must not overlap. Tests declare it before the editor; the editor is then destroyed first, while
// the host is still in place.
class DebugHost : public WindowOnlyGuiHost
{
public:
    DebugHost() { setGuiHost(this); }
    ~DebugHost() override { setGuiHost(nullptr); }
    // The name is cleared first, so a path other than source yields both an empty name and an
    // empty path. The "empty debug path" row depends on that result.
    Path debugSourcePath(const Path &path, QString &sourceName) const override
    {
        sourceName.clear();
        if (path != source)
            return Path();
        sourceName = QStringLiteral("app.elf");
        return Path(QStringLiteral("/build/main.c"));
    }
    // The session flag and the window state are separate fields, so a test can set one without the
    // other and show that either is enough.
    bool isDebugging() const override { return debugging; }
    int mainWindowState() const override { return state; }
    bool debugging = false;
    int state = 0;
};

void fill(CodeEdit &editor)
{
    editor.setPath(source, false);
    inspect(editor).buffer().setLines({QStringLiteral("int buf[4];"), QStringLiteral("int main(void)"),
                                       QStringLiteral("{"), QStringLiteral("    buf[0] = 1;"),
                                       QStringLiteral("    return 0;"), QStringLiteral("}")});
}

} // namespace

// Edit brackets that only count the repaints asked of them.
class CountingBrackets : public CodeEditBrackets
{
public:
    void beginTransaction(int, int) override {}
    void endTransaction(int) override {}
    void requestRepaint() override { ++repaints; }
    int repaints = 0;
};

class DebugCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Built on a document alone: the line's flags keep the answer, clamped
    // to the four states, with the trace bit, until the marks are dropped.
    void cachesTheClampedAnswerWithoutAnEditor_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<int>("cached");
        QTest::newRow("none") << 0 << false << 0;
        QTest::newRow("disabled trace point") << 2 << true << 2;
        QTest::newRow("unverified") << 3 << false << 3;
        // Clamping works at both ends: 9 is kept as 3, and -1 in the next row as 0. That row also
        // reports a trace point, which shows that the trace bit is stored even when the state ends
        // up as 0.
        QTest::newRow("above the states") << 9 << false << 3;
        QTest::newRow("below the states") << -1 << true << 0;
    }
    void cachesTheClampedAnswerWithoutAnEditor()
    {
        QFETCH(int, answer);
        QFETCH(bool, trace);
        QFETCH(int, cached);
        CodeDocument document;
        document.buffer().setLines({QStringLiteral("a"), QStringLiteral("b")});
        CodeEditState state;
        CountingBrackets brackets;
        StillCaretView caretView;
        CodeEditCoordinates coordinates{document.buffer(), state.settings(), state.viewState()};
        CodeEditCaret caret{state.settings(), state.displayFlags(), document.buffer(), coordinates, brackets,
                            caretView};
        CodeEditSelectionQueries selection{caret, document.buffer(), coordinates};
        QList<int> asked;
        bool ownRecords = true;
        // The callback stands in for the Breakpoints window. It receives the line counted from 0
        // and the line's record, and hands the trace bit back through the pointer. It captures
        // asked and ownRecords by reference, so both must be declared before this object.
        CodeEditDebugOperations debugging(document, state.settings(), state.viewState(), caret, brackets,
                                          [&](int line, CodeEditLine *record, bool *isTrace) {
            asked.append(line);
            // Results are accumulated with "and", so a single call with a record other than the
            // buffer's own line makes the later check fail.
            ownRecords = ownRecords && record == document.buffer().lineAt(line);
            *isTrace = trace;
            return answer;
        });
        QCOMPARE(debugging.cachedBreakpointState(1), cached);
        // The second query must come from the flags; asked still holds a single 1 afterwards.
        QCOMPARE(debugging.cachedBreakpointState(1), cached);
        QCOMPARE(asked, QList<int>{1});
        QVERIFY(ownRecords);
        const quint32 flags = document.buffer().lineAt(1)->flags;
        QVERIFY(flags & CodeEditLine::BreakpointKnown);
        // The bit named BreakpointDisabled is compared with trace, not with the state: the row
        // with state 3 and no trace expects it clear.
        QCOMPARE(bool(flags & CodeEditLine::BreakpointDisabled), trace);
        QCOMPARE(debugging.cachedBreakpointState(5), 0);
        debugging.invalidateBreakpointMarks();
        // One repaint request covers the whole document, not one per line.
        QCOMPARE(brackets.repaints, 1);
        QCOMPARE(document.buffer().lineAt(1)->flags & CodeEditDebugOperations::lineCodeFlagMask, 0u);
        QCOMPARE(debugging.cachedBreakpointState(1), cached);
        QCOMPARE(asked, (QList<int>{1, 1}));
    }

    void breakpointStateAt()
    {
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        host.windows.breakpoints[{source.toString(), 4}] = {2, true};
        CodeEdit editor;
        fill(editor);
        // Starts as true so that the first query proves the flag is written, not merely left
        // alone, when the line has no breakpoint.
        bool trace = true;
        QCOMPARE(editor.breakpointStateAt(0, nullptr, &trace), 0);
        QCOMPARE(trace, false);
        QCOMPARE(editor.breakpointStateAt(3, nullptr, &trace), 2);
        QCOMPARE(trace, true);
        QCOMPARE(host.windows.asked, (QList<int>{1, 4}));
    }

    // The cache answers until the marks are invalidated; then the window is
    // asked again, and the other flags stay.
    void cacheClearedByInvalidation()
    {
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        host.windows.breakpoints[{source.toString(), 2}] = {1, false};
        CodeEdit editor;
        fill(editor);
        // A flag unrelated to breakpoints, set beforehand, to show that invalidation masks out its
        // own bits and does not zero the whole field.
        inspect(editor).buffer().lineAt(1)->flags |= CodeEditLine::Bookmarked;
        QCOMPARE(inspect(editor).debugging().cachedBreakpointState(1), 1);
        QCOMPARE(inspect(editor).debugging().cachedBreakpointState(1), 1);
        QCOMPARE(host.windows.asked, QList<int>{2});
        // The window's answer changes behind the cache. The new state 2 can be seen only after the
        // marks are dropped, because the flags still hold state 1.
        host.windows.breakpoints[{source.toString(), 2}] = {2, true};
        // Called without an object, yet it must reach the editor created above.
        CodeEditDebugOperations::invalidateAllBreakpointMarks();
        // 0x3E000 covers bits 13 to 17. After the next query has refilled the cache, bit 13
        // (0x2000) must be set again.
        QCOMPARE(inspect(editor).buffer().lineAt(1)->flags & 0x3E000, 0u);
        QVERIFY(inspect(editor).buffer().lineAt(1)->flags & CodeEditLine::Bookmarked);
        QCOMPARE(inspect(editor).debugging().cachedBreakpointState(1), 2);
        QCOMPARE(host.windows.asked, (QList<int>{2, 2}));
        QVERIFY(inspect(editor).buffer().lineAt(1)->flags & 0x2000);
    }

    // The painted margin asks each painted line again after invalidation.
    void paintingAsksAfterInvalidation()
    {
        editortest::TemporarySettings settings;
        // The setting has to be written before readSettings() below, which brings it into the
        // editor that already exists.
        editortest::setSetting("Text Editor/Icon Gutter", QStringLiteral("true"));
        RecordingEditorHost host;
        CodeEdit editor;
        fill(editor);
        editor.readSettings();
        editor.resize(400, 300);
        editor.grab();
        const qsizetype first = host.windows.asked.size();
        // Six is the number of lines in fill(), so the grab must have painted them all. The exact
        // count is left open, and the later checks are relative to it: unchanged after a plain
        // repaint, doubled after invalidation.
        QVERIFY(first >= 6);
        editor.grab();
        QCOMPARE(host.windows.asked.size(), first);
        inspect(editor).debugging().invalidateBreakpointMarks();
        editor.grab();
        QCOMPARE(host.windows.asked.size(), 2 * first);
    }

    // The breakpoint commands go through the window with 1-based lines.
    void breakpointCommands()
    {
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        CodeEdit editor;
        fill(editor);
        editor.setCaretPosition({3, 6});
        editor.toggleBreakpoint();
        editor.toggleBreakpointEnable();
        editor.editBreakpoint();
        editor.setExpressionBreakpoint();
        // The last number of a "set" record tells the two toggles apart: 1 from toggleBreakpoint,
        // 2 from toggleBreakpointEnable. The expression buf comes from the word under the caret at
        // column 6.
        QCOMPARE(host.windows.calls, (QStringList{"set /src/main.c 4 1", "set /src/main.c 4 2", "edit /src/main.c 4",
                                                  "expression /src/main.c 4 buf"}));
    }

    void addressOfLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("withDebugger");
        QTest::addColumn<int>("line");
        QTest::addColumn<qint64>("address");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("line with code") << source.toString() << true << 2 << qint64(0x8000120)
                                        << QStringList{"app.elf /build/main.c 3"};
        QTest::newRow("no code") << source.toString() << true << 0 << qint64(-1)
                                 << QStringList{"app.elf /build/main.c 1"};
        // DebugHost returns an empty path for this file, so the lookup must end before the
        // debugger is asked; the empty list checks that, not just the -1.
        QTest::newRow("empty debug path") << "/other/x.c" << true << 2 << qint64(-1) << QStringList();
        QTest::newRow("no debugger") << source.toString() << false << 2 << qint64(-1) << QStringList();
    }
    void addressOfLine()
    {
        QFETCH(QString, file);
        QFETCH(bool, withDebugger);
        QFETCH(int, line);
        QFETCH(qint64, address);
        QFETCH(QStringList, asked);
        editortest::TemporarySettings settings;
        DebugHost gui;
        AddressDebugger debugger;
        RecordingEditorHost host;
        host.currentDebugger = withDebugger ? &debugger : nullptr;
        CodeEdit editor;
        fill(editor);
        // Replaces the path set by fill(), so that a row can choose a file without a debug path.
        editor.setPath(Path(file), false);
        QCOMPARE(editor.addressOfLine(line), address);
        QCOMPARE(debugger.asked, asked);
        // The disassembly is located only for a line with code.
        debugger.asked.clear();
        // The same line is now given through the caret, because locateDisassembly() takes no
        // argument.
        editor.setCaretPosition({line, 0});
        editor.locateDisassembly();
        QCOMPARE(host.windows.calls,
                 address == -1 ? QStringList() : QStringList{QStringLiteral("disassembly 0x8000120")});
    }

    void locateMemoryOnWord()
    {
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        CodeEdit editor;
        fill(editor);
        editor.setCaretPosition({3, 5});
        editor.locateMemory();
        editor.quickWatch();
        // The memory window gets an address and a size expression built from the word, while quick
        // watch gets the bare word with its file and line.
        QCOMPARE(host.windows.calls, (QStringList{"memory &buf sizeof(buf)", "quick /src/main.c 4 buf"}));
    }

    // Two equal watches: the command removes one, the first.
    void removeFromWatchRemovesFirstOnly()
    {
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        CodeEdit editor;
        fill(editor);
        editor.setCaretPosition({0, 5});
        editor.addToWatch();
        // A different occurrence of the same word: the watch stores the expression, so both
        // additions read "buf". The caret stays here and supplies the word to remove.
        editor.setCaretPosition({3, 5});
        editor.addToWatch();
        QCOMPARE(host.windows.watches, (QStringList{"buf", "buf"}));
        editor.removeFromWatch();
        QCOMPARE(host.windows.watches, QStringList{"buf"});
        QCOMPARE(host.windows.calls.last(), QStringLiteral("unwatch buf"));
    }

    // An empty expression adds nothing; the Watch window is still shown
    // while debugging (session or states 2 and 3), never otherwise.
    void addToWatchEmptyExpression_data()
    {
        QTest::addColumn<bool>("debugging");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("shown");
        QTest::newRow("not debugging") << false << 0 << false;
        QTest::newRow("session") << true << 0 << true;
        // States 2 and 3 are tried with the session flag off, so the state alone must be enough to
        // show the window.
        QTest::newRow("running") << false << 2 << true;
        QTest::newRow("stopped") << false << 3 << true;
        QTest::newRow("state 1") << false << 1 << false;
    }
    void addToWatchEmptyExpression()
    {
        QFETCH(bool, debugging);
        QFETCH(int, state);
        QFETCH(bool, shown);
        editortest::TemporarySettings settings;
        DebugHost gui;
        gui.debugging = debugging;
        gui.state = state;
        RecordingEditorHost host;
        CodeEdit editor;
        fill(editor);
        // Just behind the lone brace, where there is no word to take as expression.
        editor.setCaretPosition({2, 1});
        editor.addToWatch();
        QVERIFY(host.windows.watches.isEmpty());
        QCOMPARE(host.windows.calls, shown ? QStringList{"show watch"} : QStringList());
    }

    // The whole text goes to the host, which picks the engine by extension.
    void runScriptHandsWholeText()
    {
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        CodeEdit editor;
        editor.setPath(Path(QStringLiteral("/src/a.txt")), false);
        inspect(editor).buffer().setLines({QStringLiteral("one"), QStringLiteral("two")});
        // The caret sits inside the second line, so handing over just the caret line would be
        // noticed. The expected text joins the lines with a line feed and has none at the end.
        editor.setCaretPosition({1, 1});
        editor.runScript();
        QCOMPARE(host.windows.calls, QStringList{"script /src/a.txt one\ntwo"});
    }
};

TESSARY_GUI_TEST_MAIN(DebugCommandsTest)
#include "tst_debugcommands.moc"
