// The editor's side of debugging: the current-statement mark, the cached
// line-code flags the debugger and the Breakpoints window fill, and running
// to or moving the program counter to the caret line.

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/fakeeditordebugger.h"
#include "tests/guitest.h"

#include <QTest>

namespace {

QStringList lines(int count)
{
    QStringList texts;
    for (int n = 0; n < count; ++n)
        texts.append(QStringLiteral("    line %1").arg(n));
    return texts;
}

// The debugger's refusal of a breakpoint, which the editor lets through.
class NoBreakpointLeft : public HException
{
public:
    NoBreakpointLeft() : HException("no hardware breakpoint left") {}
};

// A debugger that records the caret-line requests and answers them from
// fields.
class CaretDebugger : public editortest::FakeEditorDebugger
{
public:
    bool setRunToLineBreakpoint(const QString &loadFile, const Path &file, int line) override
    {
        requests.append(QStringLiteral("break %1 %2 %3").arg(loadFile, file.toString()).arg(line));
        if (refuse)
            throw NoBreakpointLeft();
        return places;
    }
    bool setNextStatement(const QString &loadFile, const Path &file, int line) override
    {
        requests.append(QStringLiteral("next %1 %2 %3").arg(loadFile, file.toString()).arg(line));
        return places;
    }
    QStringList requests;
    bool places = true;
    bool refuse = false;
};

// The host names the debugger and maps /src/... to the debug path
// /build/... of load file app.elf; other files are unknown to it.
class DebugHost : public WindowOnlyGuiHost, public EditorHost
{
public:
    DebugHost()
    {
        setGuiHost(this);
        setEditorHost(this);
    }
    ~DebugHost() override
    {
        setEditorHost(nullptr);
        setGuiHost(nullptr);
    }
    EditorDebugger *editorDebugger() override { return withDebugger ? current : nullptr; }
    Path debugSourcePath(const Path &path, QString &sourceName) const override
    {
        sourceName.clear();
        if (!path.toString().startsWith(QLatin1String("/src/")))
            return Path();
        sourceName = QStringLiteral("app.elf");
        return Path(QStringLiteral("/build/") + path.toString().mid(5));
    }
    CaretDebugger *current = nullptr;
    bool withDebugger = true;
};

} // namespace

class ExecutionLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 0 and -1 take the mark away; a line puts it there (0-based for the
    // painter) with the caret at the start of the line.
    void setExecutionLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("caretLine");
        QTest::newRow("line 5") << 5 << 4 << 4;
        QTest::newRow("first line") << 1 << 0 << 0;
        QTest::newRow("0: none") << 0 << -1 << 2;
        QTest::newRow("-1: none") << -1 << -1 << 2;
    }
    void setExecutionLine()
    {
        QFETCH(int, line);
        QFETCH(int, stored);
        QFETCH(int, caretLine);
        editortest::TemporarySettings settings;
        CodeEdit editor;
        inspect(editor).buffer().setLines(lines(20));
        editor.setCaretPosition(CodeEditBufferPosition(2, 6));
        editor.setExecutionLine(3);
        editor.setCaretPosition(CodeEditBufferPosition(2, 6));
        editor.setExecutionLine(line);
        QCOMPARE(inspect(editor).paintState().currentStatementLine, stored);
        QCOMPARE(editor.executionLine(), stored < 0 ? -1 : line);
        QCOMPARE(inspect(editor).caret().position().line, caretLine);
        if (stored >= 0)
            QCOMPARE(inspect(editor).caret().position().column, 0);
        QCOMPARE(inspect(editor).fields().transactionDepth, 0);
    }

    // Each move repaints the row left and the row marked, once each; a
    // second mark of the same line repaints nothing.
    void movingRepaintsBothRowsOnce()
    {
        editortest::TemporarySettings settings;
        CodeEdit editor;
        inspect(editor).buffer().setLines(lines(8));
        editor.resize(400, 300);
        QList<int> rows;
        int wholeRepaints = 0;
        inspect(editor).debugging().setRowRepaintHook([&rows](int line) { rows.append(line); });
        inspect(editor).paintState().rowRepaint.setPaintHook(
            [&wholeRepaints](bool whole) { wholeRepaints += whole ? 1 : 0; });
        editor.setExecutionLine(3);
        QCOMPARE(rows, QList<int>{2});
        rows.clear();
        editor.setExecutionLine(6);
        QCOMPARE(rows, (QList<int>{2, 5}));
        rows.clear();
        editor.setExecutionLine(6);
        QVERIFY(rows.isEmpty());
        editor.setExecutionLine(-1);
        QCOMPARE(rows, QList<int>{5});
        QCOMPARE(wholeRepaints, 0);
    }

    void everyEditorForgetsItsBreakpointMarks()
    {
        editortest::TemporarySettings settings;
        CodeEdit first;
        CodeEdit second;
        inspect(first).buffer().setLines(lines(3));
        inspect(second).buffer().setLines(lines(2));
        // Bits 13 to 17 go, the others stay.
        const quint32 kept = CodeEditLine::Bookmarked | CodeEditLine::HasCode | CodeEditLine::InactiveCode;
        for (CodeEdit *editor : {&first, &second}) {
            for (const auto &line : inspect(editor).buffer().lines)
                line->flags |= 0x3E000 | kept;
        }
        CodeEditDebugOperations::invalidateAllBreakpointMarks();
        for (CodeEdit *editor : {&first, &second}) {
            for (const auto &line : inspect(editor).buffer().lines)
                QCOMPARE(line->flags & (0x3E000 | kept), kept);
        }
    }

    void runToCursorAndSetNextStatement()
    {
        editortest::TemporarySettings settings;
        DebugHost host;
        CaretDebugger debugger;
        host.current = &debugger;
        CodeEdit editor;
        editor.setPath(Path(QStringLiteral("/src/main.c")), false);
        inspect(editor).buffer().setLines(lines(10));
        editor.setCaretPosition(CodeEditBufferPosition(4, 2));
        QVERIFY(editor.runToCursor());
        QVERIFY(editor.setNextStatement());
        QCOMPARE(debugger.requests,
                 (QStringList{"break app.elf /build/main.c 5", "next app.elf /build/main.c 5"}));
        debugger.places = false;
        QVERIFY(!editor.runToCursor());
        QVERIFY(!editor.setNextStatement());
        debugger.refuse = true;
        QVERIFY_THROWS_EXCEPTION(NoBreakpointLeft, editor.runToCursor());
    }

    // Without a debugger, or a file the debug information does not know,
    // nothing is asked.
    void nothingToAsk()
    {
        editortest::TemporarySettings settings;
        DebugHost host;
        CaretDebugger debugger;
        host.current = &debugger;
        CodeEdit editor;
        editor.setPath(Path(QStringLiteral("/elsewhere/main.c")), false);
        inspect(editor).buffer().setLines(lines(3));
        QVERIFY(!editor.runToCursor());
        QVERIFY(!editor.setNextStatement());
        editor.setPath(Path(QStringLiteral("/src/main.c")), false);
        host.withDebugger = false;
        QVERIFY(!editor.runToCursor());
        QVERIFY(!editor.setNextStatement());
        QVERIFY(debugger.requests.isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(ExecutionLineTest)
#include "tst_executionline.moc"
