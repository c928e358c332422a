// The host IDE driven from outside: `hoststudio` on a fresh copy of the
// host sample (examples/host), on an X server of its own, as the README
// tells it: a breakpoint set with F9 on the caret's line, F5 starts
// debugging, building first once the out-of-date question is answered
// Yes; gdb stops at main, F5 again runs to the breakpoint, and once more
// to the program's end. What happened is read from the window's title
// ("(Stopped)" while the program is stopped), the code editor's execution
// line on the screen, the Call Stack window's rows (Edit > Copy in it puts
// them on the clipboard), gdb's process below the IDE and the program the
// build made. Stopped at main, the Symbols window lists main where the
// program runs, and Go To Disassembly from it shows main's code. Stepped
// into twice(int x), Locals lists x; gdb killed while the program is
// stopped ends the session at once, with one box. With a gdb that answers
// one kind of command late, the session ends where gdb is (a late line
// table, a late deletion), F9 waits once for a line table gdb owes, and
// gdb's answer after a time-out shows the stop again; a program a signal
// ends is told so once.

#include "tests/childprocesses.h"
#include "tests/journeys/hostsample.h"
#include "tests/journeys/journey.h"
#include "tests/journeys/lategdb.h"
#include "tests/journeys/menuprobes.h"
#include "tests/journeys/propertiesscreen.h"
#include "tests/journeys/symbolswindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <csignal>

namespace {

using journey::HostSample;
using journey::Disc;
using journey::discIn;
using journey::LateGdb;
using journey::screenHeight;
using journey::screenWidth;
using journey::waitFor;
using testprocess::childrenNamed;

// The band the code editor draws in the execution-line colour along the
// column `x` (the line where the program stopped): its top and height; a
// null height when there is none.
std::pair<int, int> executionLineBand(const QImage &screen, int x)
{
    const int top = journey::executionLineTop(screen, x);
    if (top < 0)
        return {-1, 0};
    return {top, journey::bandHeight(screen, x, top)};
}

// The Call Stack window's current-frame arrow (its yellow mark) in the
// lower middle of the Debug layout, where the window docks; a null point
// without one.
QPoint currentFrameMark(const QImage &screen)
{
    int found = 0;
    QPoint sum;
    for (int y = screenHeight * 3 / 4; y < screenHeight * 98 / 100; ++y) {
        for (int x = screenWidth * 45 / 100; x < screenWidth * 80 / 100; ++x) {
            const QColor pixel = screen.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() > 140 && pixel.blue() < 90) {
                sum += QPoint(x, y);
                ++found;
            }
        }
    }
    return found ? sum / found : QPoint();
}

// gdb's address of main in the program run under it (gdb -batch, stopped
// at main); 0 when it gave none.
quint64 gdbAddressOfMain(const QString &program)
{
    QProcess gdb;
    // gdb must not ask a symbol server (it would ask, or fetch).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DEBUGINFOD_URLS"));
    gdb.setProcessEnvironment(environment);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                                      QStringLiteral("break main"), QStringLiteral("-ex"), QStringLiteral("run"),
                                      QStringLiteral("-ex"), QStringLiteral("print &main"), program});
    if (!gdb.waitForFinished(60000))
        return 0;
    static const QRegularExpression address(QStringLiteral("0x([0-9a-f]+) <main>"));
    return address.match(QString::fromLocal8Bit(gdb.readAllStandardOutput())).captured(1).toULongLong(nullptr, 16);
}

// The top of the Locals window's first row, where the Debug layout docks
// the window (the right column's first panel): the first white line below
// the list's header, along a column of its Value part; -1 without one.
int localsFirstRowTop(const QImage &screen)
{
    const int x = screenWidth * 87 / 100;
    for (int y = screenHeight / 5; y < screenHeight * 3 / 5; ++y) {
        if (qGray(screen.pixel(x, y)) < 200 && screen.pixel(x, y + 1) == qRgb(255, 255, 255))
            return y + 1;
    }
    return -1;
}

} // namespace

class HostIde : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HostSample> m_sample;
    std::unique_ptr<journey::VirtualDisplay> m_display;
    std::unique_ptr<journey::Studio> m_studio;

    const journey::X &x() const { return m_studio->x(); }
    bool isStopped() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped)")); }
    // Where the editor draws its current line: a column in the editor
    // area of both layouts (editing, and debugging with windows at both
    // sides).
    static int editorColumn() { return screenWidth * 45 / 100; }

    // Waits for a box of the IDE besides its main window and presses
    // Return in it (its default button); false when none came.
    bool answerBox(int timeoutMs)
    {
        if (!m_studio->waitForPopup(timeoutMs))
            return false;
        for (const QString &window : x().windows(m_studio->pid())) {
            if (window != m_studio->mainWindow())
                x().focus(window);
        }
        x().key(QStringLiteral("Return"));
        return m_studio->waitForNoPopup();
    }

    // The IDE started, then F5 with the question whether to build first
    // answered Yes: empty once gdb stopped at main, else what went wrong.
    QString debugToMain(const journey::Launch &launch)
    {
        if (!journey::startStudio(m_studio, m_display, launch))
            return QStringLiteral("the IDE did not start");
        x().key(QStringLiteral("F5"));
        if (!answerBox(30000))
            return QStringLiteral("no question whether to build before debugging");
        if (!waitFor([&] { return isStopped(); }, 120000))
            return x().windowName(m_studio->mainWindow());
        return QString();
    }

    // The IDE started with the stand-in gdb (made here) set as the
    // project's GDB Executable in the Properties window (the project chosen
    // in the Project Explorer), then F5 with the build question answered
    // Yes: empty once gdb stopped at main with no box, else what went wrong.
    QString debugToMainWith(LateGdb &gdb, const QString &shot)
    {
        if (!gdb.make())
            return QStringLiteral("no stand-in gdb");
        if (!journey::startStudio(m_studio, m_display, m_sample->launch(gdb.environment())))
            return QStringLiteral("the IDE did not start");
        if (const QString failure = journey::setGdbExecutable(*m_studio, gdb, shot); !failure.isEmpty())
            return failure;
        x().click(journey::editorPoint());
        x().key(QStringLiteral("F5"));
        if (!answerBox(30000))
            return QStringLiteral("no question whether to build before debugging");
        waitFor([&] { return isStopped() || !journey::boxesButWaits(*m_studio).isEmpty(); }, 120000);
        if (!isStopped())
            return x().windowName(journey::boxesButWaits(*m_studio).value(0));
        return QString();
    }

    // The caret on `line` of main.c (Ctrl+Home, Down), the editor focused.
    void caretToLine(int line)
    {
        x().click(journey::editorPoint());
        QStringList keys{QStringLiteral("ctrl+Home")};
        for (int down = 1; down < line; ++down)
            keys << QStringLiteral("Down");
        x().key(keys);
    }

    // Shift+F5 ends the session of the stand-in gdb, then the IDE exits.
    bool endSessionAndExit(const LateGdb &gdb)
    {
        if (!m_studio->focusMain())
            return false;
        x().key(QStringLiteral("shift+F5"));
        return waitFor([&] { return !isStopped() && !gdb.runs(m_studio->pid()); }, 30000) && m_studio->stop();
    }

    // An entry of the Debug menu (of its submenu opened by `keys`): Down
    // through the menu until its trace says the entry is chosen, then Return.
    bool debugMenuEntry(const QString &trace, const QStringList &keys, const QString &command)
    {
        if (!m_studio->menu(QStringLiteral("d"), keys))
            return false;
        for (int press = 0; press < 40; ++press) {
            x().key(QStringLiteral("Down"));
            if (waitFor([&] { return journey::lastHoveredCommand(trace) == command; }, 1000, 50)) {
                x().key(QStringLiteral("Return"));
                return m_studio->waitForNoPopup();
            }
        }
        return false;
    }
    // Debug > Run to Cursor.
    bool runToCursor(const QString &trace)
    {
        return debugMenuEntry(trace, {}, QStringLiteral("Debug.RunToCursor"));
    }

    // The Registers 1 window's rows as the Copy To Clipboard button of its
    // tool bar (the second from the right) puts them on the clipboard,
    // where the Debug layout docks the window (the right column's second
    // panel); empty when none came.
    QString registersText()
    {
        x().click(QPoint(1237, 636));
        QString text;
        waitFor([&] { return !(text = x().clipboard()).isEmpty(); }, 5000);
        return text;
    }

    // F10 from main's first line (the editor focused first): true once
    // Locals (Copy To Clipboard) lists count 21; its rows in `locals`.
    bool stepOverCountsTo21(QString &locals)
    {
        x().click(journey::editorPoint());
        x().key(QStringLiteral("F10"));
        static const QRegularExpression stepped(QStringLiteral(R"(^count\s+21\s)"), QRegularExpression::MultilineOption);
        return waitFor([&] { return stepped.match(locals = localsText()).hasMatch(); }, 30000, 500);
    }

    // `text` typed into the Value cell of the Locals window's first row
    // (Ctrl+A over what it held, Return); the top of that row, -1 when the
    // window is not where the Debug layout docks it.
    int typeIntoFirstLocal(const QString &text)
    {
        const int rowTop = localsFirstRowTop(x().stillScreen(10000));
        if (rowTop <= 0)
            return -1;
        x().click(QPoint(screenWidth * 86 / 100, rowTop + 7));
        x().waitForStillScreen(10000);
        x().key(QStringLiteral("ctrl+a"));
        x().type(text);
        x().key(QStringLiteral("Return"));
        return rowTop;
    }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("gcc"), QStringLiteral("gcc"));
        REQUIRE_PROGRAM(QStringLiteral("gdb"), QStringLiteral("gdb"));
        m_sample = std::make_unique<HostSample>();
        QVERIFY(m_sample->isValid());
        m_display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!m_display->name().isEmpty(), "Xvfb did not start");
    }

    void cleanup()
    {
        m_studio.reset();
        m_display.reset();
        m_sample.reset();
    }

    // The Locals window's rows as the Copy To Clipboard button of its tool
    // bar (the second from the right, above the list) puts them on the
    // clipboard; empty when the window is not where the Debug layout docks it.
    // The top of the first row is found on the screen unless given (a
    // selected first row is not white).
    QString localsText(int firstRowTop = -1)
    {
        const int rowTop = firstRowTop >= 0 ? firstRowTop : localsFirstRowTop(x().screenshot());
        if (rowTop < 0)
            return QString();
        x().click(QPoint(screenWidth - 57, rowTop - 40));
        QString text;
        waitFor([&] { return !(text = x().clipboard()).isEmpty(); }, 5000);
        return text;
    }

    // The Call Stack window's rows as Edit > Copy in it gives them, once a
    // click on its current frame's row has put the focus there.
    QString callStackRows()
    {
        const QPoint mark = currentFrameMark(x().stillScreen(10000));
        if (mark.isNull())
            return QString();
        x().click(mark + QPoint(60, 0));
        x().key(QStringLiteral("ctrl+c"));
        QString rows;
        waitFor([&] { return !(rows = x().clipboard()).isEmpty(); }, 5000);
        return rows;
    }

    // F9 on line 8 (the call of twice), F5: the question whether to build
    // first answered Yes, gdb stops at main's first line (line 7); F5 again
    // stops on the breakpoint one line further down, where the Call Stack
    // shows main at main.c : 8; F5 once more runs the program to its end,
    // and the session ends with gdb.
    void breakpointSetWithF9StopsTheDebuggedProgram()
    {
        // Started as the other journeys start the IDE: a start that does
        // not come up under a loaded machine is made once more.
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch()));
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("F9"), QStringLiteral("F5")});
        QVERIFY2(answerBox(30000), "no question whether to build before debugging");
        QVERIFY2(waitFor([&] { return isStopped(); }, 120000),
                 qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(QFileInfo::exists(m_sample->program()));
        QCOMPARE(childrenNamed(m_studio->pid(), QStringLiteral("gdb")).size(), 1);
        QVERIFY(x().waitForStillScreen(20000));
        const QImage stopped = x().screenshot();
        const auto [atMain, lineHeight] = executionLineBand(stopped, editorColumn());
        QVERIFY2(atMain >= 0 && lineHeight > 5, "no execution line in the editor");
        // The execution arrow in the margin left of the row's tint.
        const int text = journey::textStart(stopped, editorColumn(), atMain);
        const QRect gutter(QPoint(std::max(0, text - 100), atMain), QPoint(text - 1, atMain + lineHeight - 1));
        QVERIFY(journey::countPixels(stopped, gutter, journey::isArrowYellow) > 10);
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-main")));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        int atBreakpoint = atMain;
        QVERIFY2(waitFor([&] {
            atBreakpoint = executionLineBand(x().screenshot(), editorColumn()).first;
            return isStopped() && atBreakpoint > atMain;
        }, 30000, 300), "the program did not stop at the breakpoint");
        // main's first statement is line 7, the breakpoint's line 8.
        QVERIFY2(std::abs(atBreakpoint - atMain - lineHeight) <= 2,
                 qPrintable(QStringLiteral("%1 -> %2, lines of %3").arg(atMain).arg(atBreakpoint).arg(lineHeight)));
        const QString rows = callStackRows();
        QVERIFY2(rows.split(u'\n').constFirst().contains(QLatin1String("main.c : 8")), qPrintable(rows));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-breakpoint")));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QVERIFY2(waitFor([&] {
            return !isStopped() && childrenNamed(m_studio->pid(), QStringLiteral("gdb")).isEmpty();
        }, 30000), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(m_studio->stop());
    }

    // Locals lists a function's parameters. F5 (the build question
    // answered Yes) stops at main, F10 steps to line 8 (the call of twice),
    // F11 steps into twice(int x): the Call Stack's first row is
    // twice(x=21), and the Locals window (its Copy To Clipboard button, at
    // the right of its tool bar) lists x with 21. Screenshot
    // hostide-locals-twice.png.
    void localsListTheParameters()
    {
        const QString failure = debugToMain(m_sample->launch());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const int atMain = executionLineBand(x().stillScreen(20000), editorColumn()).first;
        QVERIFY2(atMain >= 0, "no execution line in the editor");
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F10"));
        QVERIFY2(waitFor([&] {
            return isStopped() && executionLineBand(x().screenshot(), editorColumn()).first > atMain;
        }, 30000, 300), "F10 did not step to the next line");
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F11"));
        // twice is above main in the file.
        QVERIFY2(waitFor([&] {
            const int line = executionLineBand(x().screenshot(), editorColumn()).first;
            return isStopped() && line >= 0 && line < atMain;
        }, 30000, 300), "F11 did not step into twice");
        const QString rows = callStackRows();
        QVERIFY2(rows.split(u'\n').constFirst().contains(QLatin1String("twice(x=21)")), qPrintable(rows));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-locals-twice"))));
        static const QRegularExpression parameter(QStringLiteral(R"(^\s*x\s+21\b)"),
                                                  QRegularExpression::MultilineOption);
        x().click(QPoint(1221, 221));
        QString locals;
        const bool listed = waitFor([&] { return parameter.match(locals = x().clipboard()).hasMatch(); }, 5000);
        QVERIFY2(listed, qPrintable(locals));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return childrenNamed(m_studio->pid(), QStringLiteral("gdb")).isEmpty(); }, 30000));
        QVERIFY(m_studio->stop());
    }

    // gdb killed (SIGKILL) while the program is stopped at main, the window
    // idle: within 2 s one box tells it and the session has ended (the
    // title without "(Stopped)"); the box closed with Return, F10 starts a
    // new session that stops at main with no box. Screenshots
    // hostide-gdb-killed*.png.
    void killedGdbEndsTheStoppedSession()
    {
        const QString failure = debugToMain(m_sample->launch());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(x().waitForStillScreen(20000));
        const QList<qint64> gdb = childrenNamed(m_studio->pid(), QStringLiteral("gdb"));
        QCOMPARE(gdb.size(), 1);
        const auto boxes = [&] {
            QStringList found = x().windows(m_studio->pid());
            found.removeAll(m_studio->mainWindow());
            return found;
        };
        QElapsedTimer sinceKill;
        sinceKill.start();
        QCOMPARE(::kill(pid_t(gdb.first()), SIGKILL), 0);
        const bool told = waitFor([&] {
            return boxes().size() == 1 && !x().windowName(m_studio->mainWindow()).endsWith(u')');
        }, 30000);
        const qint64 took = sinceKill.elapsed();
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-gdb-killed"))));
        QVERIFY2(told, qPrintable(QStringLiteral("%1 boxes, %2").arg(boxes().size()).arg(x().windowName(m_studio->mainWindow()))));
        QVERIFY2(took < 2000, qPrintable(QStringLiteral("told %1 ms after the kill").arg(took)));
        QVERIFY(answerBox(10000));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F10"));
        QVERIFY2(waitFor([&] { return isStopped(); }, 60000), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-gdb-killed-f10"))));
        QVERIFY2(boxes().isEmpty(), qPrintable(x().windowName(boxes().value(0))));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return childrenNamed(m_studio->pid(), QStringLiteral("gdb")).isEmpty(); }, 30000));
        QVERIFY(m_studio->stop());
    }

    // The Symbols window of a running program. F5 (the build question
    // answered Yes) stops at main; View > Tool Windows (L) > Symbols (Y)
    // shows the window in place of Locals; a click in its list, Ctrl+F
    // (Edit > Find there focuses its filter box) and "main" leave main's
    // row alone. Its context menu (a right click on the row's function
    // icon), Up three times from the top to Go To Disassembly, Return: the
    // Disassembly window shows main's code with the caret on its first
    // instruction, below the line "<main>" (Up, Shift+End and Ctrl+C put
    // that line on the clipboard). Back in the list, Tab from the row to
    // the Export to Text Editor button and Space: the new editor's text
    // (Ctrl+A, Ctrl+C) lists main at the address gdb gives it in the
    // running program (far above the one it was linked for: gcc makes
    // position-independent programs). The Disassembly window keeps the
    // execution arrow on the stopped program's row. Screenshots
    // hostide-symbols-*.png.
    void symbolsWhereTheProgramRuns()
    {
        const QString trace = m_sample->directory() + QStringLiteral("/menus.trace");
        QProcessEnvironment added;
        added.insert(QStringLiteral("TESSARY_MENU_TRACE"), trace);
        const QString failure = debugToMain(m_sample->launch(added));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const quint64 running = gdbAddressOfMain(m_sample->program());
        QVERIFY2(running > 0x100000, qPrintable(QString::number(running, 16)));

        // The window takes the place of Locals in the right column.
        const QPoint row = journey::symbolsRowOf(*m_studio, QStringLiteral("main"), QStringLiteral("hostide-symbols-main"));
        QVERIFY2(!row.isNull(), "no function row in the Symbols window");

        // Go To Disassembly from the row's context menu.
        QVERIFY(journey::goToDisassemblyFrom(*m_studio, row, trace, QStringLiteral("hostide-symbols-menu")));
        const QImage disassembly = x().stillScreen(10000);
        QVERIFY(!disassembly.isNull());
        x().save(disassembly, journey::screenshotPath(QStringLiteral("hostide-symbols-disassembly")));
        // The execution arrow stays on the row of the stopped program's
        // next instruction, in the gutter of the window docked at the left.
        const QRect gutter(QPoint(0, screenHeight / 6), QPoint(40, screenHeight * 95 / 100));
        QVERIFY2(journey::countPixels(disassembly, gutter, journey::isArrowYellow) > 10,
                 "no execution arrow in the Disassembly window");
        x().key({QStringLiteral("Up"), QStringLiteral("Home"), QStringLiteral("shift+End"), QStringLiteral("ctrl+c")});
        QString heading;
        waitFor([&] { return (heading = x().clipboard().trimmed()) == QLatin1String("<main>"); }, 5000);
        QCOMPARE(heading, QStringLiteral("<main>"));

        // The list exported: main at the running program's address.
        x().click(row + QPoint(30, 0));
        x().key({QStringLiteral("Tab"), QStringLiteral("space")});
        // The editor opens with the text: until then Ctrl+C copies the
        // list's row name alone.
        static const QRegularExpression mainRow(QStringLiteral(R"(^\s*main\s+0x([0-9a-f]+))"),
                                                QRegularExpression::MultilineOption);
        QString exported;
        const bool copied = waitFor([&] {
            x().key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
            return mainRow.match(exported = x().clipboard()).hasMatch();
        }, 15000, 500);
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-symbols-exported")));
        QVERIFY2(copied, qPrintable(exported));
        QCOMPARE(mainRow.match(exported).captured(1).toULongLong(nullptr, 16), running);
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return !isStopped(); }, 30000));
        QVERIFY(waitFor([&] { return childrenNamed(m_studio->pid(), QStringLiteral("gdb")).isEmpty(); }, 30000));
        // File > Exit asks whether to save the exported text: No.
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("x")}));
        QVERIFY(waitFor([&] { return x().windows(m_studio->pid()).size() > 1; }, 10000));
        for (const QString &window : x().windows(m_studio->pid())) {
            if (window != m_studio->mainWindow())
                x().focus(window);
        }
        x().key(QStringLiteral("alt+n"));
        QVERIFY(m_studio->waitForExit());
    }
    // A gdb that answers late: a stand-in (tests/journeys/data/lategdb.py)
    // passes every command to gdb and holds each "-break-insert" and
    // "-var-assign" 1.5 s first, as gdb takes as long for a breakpoint in a
    // big program; it is set as the project's GDB Executable in the
    // Properties window (the project chosen in the Project Explorer). F5
    // (the build question answered Yes): the start waits for its breakpoint
    // at main (its wait shown) and stops there, no box. F9 on line 9 draws
    // the line's disc once gdb has set the breakpoint; F9 again takes the
    // disc away and deletes the breakpoint in gdb ("-break-delete" sent),
    // and F5 runs the program to its end. F5 again and F10: the Locals
    // window (Copy To Clipboard) lists count 21; its value cell set to 5,
    // the window lists 5 once gdb has assigned it, and gdb was sent the
    // variable's deletion behind the assignment. Screenshots
    // hostide-late-*.png.
    void lateAnswersOfGdbAreApplied()
    {
        LateGdb gdb;
        const QString failure = debugToMainWith(gdb, QStringLiteral("hostide-late-gdb"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(gdb.commands(QStringLiteral("-break-insert main")).size(), 1);

        // F9 on line 9: its disc once gdb has answered.
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down")});
        const journey::CaretLine onLine = journey::caretLine(x().stillScreen(10000), editorColumn());
        QVERIFY2(onLine.top >= 0, "no caret line in the editor");
        const auto disc = [&] { return discIn(x().screenshot(), onLine.gutter); };
        x().key(QStringLiteral("F9"));
        QVERIFY2(waitFor([&] { return disc() == Disc::Set; }, 30000, 200), "no disc on the line gdb set a breakpoint on");
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-late-disc")));
        const QStringList inserted = gdb.commands(QStringLiteral("-break-insert --source"));
        QCOMPARE(inserted.size(), 1);
        QVERIFY2(inserted.constFirst().endsWith(QLatin1String("--line 9")), qPrintable(inserted.constFirst()));

        // F9 again: the disc goes, and gdb deletes the breakpoint.
        const qsizetype deletions = gdb.commands(QStringLiteral("-break-delete")).size();
        x().key(QStringLiteral("F9"));
        QVERIFY(waitFor([&] { return disc() == Disc::None; }, 30000, 200));
        QVERIFY2(waitFor([&] { return gdb.commands(QStringLiteral("-break-delete")).size() == deletions + 1; }, 30000),
                 qPrintable(gdb.commands(QStringLiteral("-break")).join(u'|')));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QVERIFY2(waitFor([&] { return !isStopped() && !gdb.runs(m_studio->pid()); }, 30000),
                 qPrintable(x().windowName(m_studio->mainWindow())));
        // The program's end sends nothing more but gdb's own end.
        QCOMPARE(gdb.commandsAfterLast(QStringLiteral("-exec-continue")), QStringList{QStringLiteral("-gdb-exit")});

        // A value written: the Locals window shows gdb's.
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        x().key(QStringLiteral("F5"));
        QVERIFY(waitFor([&] { return isStopped() || !journey::boxesButWaits(*m_studio).isEmpty(); }, 120000));
        QVERIFY2(isStopped(), qPrintable(x().windowName(journey::boxesButWaits(*m_studio).value(0))));
        QString locals;
        QVERIFY2(stepOverCountsTo21(locals), qPrintable(locals));
        // count is the first row: its value cell is edited.
        QVERIFY2(locals.startsWith(QLatin1String("count")), qPrintable(locals));
        QVERIFY(typeIntoFirstLocal(QStringLiteral("5")) > 0);
        static const QRegularExpression written(QStringLiteral(R"(^count\s+5\s)"), QRegularExpression::MultilineOption);
        QVERIFY2(waitFor([&] { return written.match(locals = localsText()).hasMatch(); }, 30000, 500),
                 qPrintable(locals));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-late-value")));
        const QStringList assigned = gdb.commands(QStringLiteral("-var-assign"));
        QCOMPARE(assigned.size(), 1);
        const QString variable = assigned.constFirst().section(u' ', 1, 1);
        QVERIFY2(waitFor([&] {
            return gdb.commands(QStringLiteral("-var-delete")).contains(QStringLiteral("-var-delete ") + variable);
        }, 10000), qPrintable(assigned.constFirst()));
        QVERIFY(endSessionAndExit(gdb));
    }
    // The Memory window writes a 64-bit program's memory where gdb reads
    // it. The stand-in passes every command to gdb and only logs it. F5
    // (the build question answered Yes) stops at main, F10 sets count to
    // 21; Debug > Debug Windows > Memory 1 (Down through the menu until its
    // trace names the entry), "&count" typed into its address field: gdb
    // reads count's address above 4 GiB; Home and 0, 7 typed on the list's
    // first byte: gdb writes 05, then 07, at that address
    // ("-data-write-memory-bytes 0x7fff... 07"), Locals (Copy To
    // Clipboard) lists count 7, and the window's text (Ctrl+C) lists the
    // address in 16 digits with 07; no box. Then "zzz" typed into count's
    // value cell in Locals is refused: one status line names it, gdb is
    // sent no "-var-assign", count stays 7. Screenshots hostide-memory-*.png.
    void memoryWritesWhereGdbReads()
    {
        LateGdb gdb{QString()};
        const QString trace = m_sample->directory() + QStringLiteral("/menus.trace");
        qputenv("TESSARY_MENU_TRACE", trace.toUtf8());
        const QString failure = debugToMainWith(gdb, QStringLiteral("hostide-memory-gdb"));
        qunsetenv("TESSARY_MENU_TRACE");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QString locals;
        QVERIFY2(stepOverCountsTo21(locals), qPrintable(locals));
        QVERIFY2(debugMenuEntry(trace, {QStringLiteral("w")}, QStringLiteral("ShowMemory1Window")),
                 qPrintable(journey::lastHoveredCommand(trace)));
        QVERIFY(x().waitForStillScreen(10000));
        // The window docks below the editor: its address field, then its list.
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(420, 864));
        x().type(QStringLiteral("&count"));
        x().key(QStringLiteral("Return"));
        // gdb read count's 64-bit address; the view lists it whole.
        static const QRegularExpression read(QStringLiteral(R"(^-data-read-memory-bytes 0x([0-9a-f]+) \d+$)"));
        quint64 address = 0;
        QVERIFY2(waitFor([&] {
            const QStringList reads = gdb.commands(QStringLiteral("-data-read-memory-bytes"));
            address = reads.isEmpty() ? 0 : read.match(reads.constLast()).captured(1).toULongLong(nullptr, 16);
            return address > 0xFFFFFFFFu;
        }, 30000, 200), qPrintable(gdb.commands(QStringLiteral("-data-read")).join(u'|')));
        const QString listed = QStringLiteral("%1").arg(address, 16, 16, QLatin1Char('0')).toUpper();
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-memory-count"))));
        // Home on the list's first byte, 0 and 7 typed: gdb writes at that address.
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(522, 930));
        x().key({QStringLiteral("Home"), QStringLiteral("0"), QStringLiteral("7")});
        const QString at = QStringLiteral("-data-write-memory-bytes 0x") + QString::number(address, 16);
        QVERIFY2(waitFor([&] {
            return gdb.commands(QStringLiteral("-data-write")) == QStringList{at + QStringLiteral(" 05"), at + QStringLiteral(" 07")};
        }, 30000, 200), qPrintable(gdb.commands(QStringLiteral("-data-write")).join(u'|')));
        static const QRegularExpression seven(QStringLiteral(R"(^count\s+7\s)"), QRegularExpression::MultilineOption);
        QVERIFY2(waitFor([&] { return seven.match(locals = localsText()).hasMatch(); }, 30000, 500), qPrintable(locals));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-memory-written")));
        // The Memory window's text (Ctrl+C in its list) starts at the address, with 07.
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(522, 930));
        x().key(QStringLiteral("ctrl+c"));
        QString copied;
        QVERIFY2(waitFor([&] { return (copied = x().clipboard()).startsWith(listed); }, 10000), qPrintable(copied));
        QVERIFY2(copied.section(u'\n', 0, 0).simplified().startsWith(listed + QStringLiteral(" 07 ")),
                 qPrintable(copied));
        QVERIFY(journey::boxesButWaits(*m_studio).isEmpty());
        // "zzz" typed into count's value cell in Locals: refused, one
        // status line names it (the menu record follows the status bar
        // since a menu opened), gdb is sent no assignment, count stays 7.
        QVERIFY2(locals.startsWith(QLatin1String("count")), qPrintable(locals));
        const int rowTop = typeIntoFirstLocal(QStringLiteral("zzz"));
        QVERIFY(rowTop > 0);
        const auto refusals = [&] {
            QStringList lines;
            for (const QString &line : QString::fromUtf8(journey::readFile(trace)).split(u'\n')) {
                if (line.startsWith(QLatin1String("status\t")) && line.contains(QLatin1String("'zzz'")))
                    lines << line.mid(7);
            }
            return lines;
        };
        QVERIFY2(waitFor([&] { return !refusals().isEmpty(); }, 10000), qPrintable(refusals().join(u'|')));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-memory-refused"))));
        QCOMPARE(refusals().size(), 1);
        QVERIFY2(seven.match(locals = localsText(rowTop)).hasMatch(), qPrintable(locals));
        QCOMPARE(gdb.commands(QStringLiteral("-var-assign")), QStringList());
        QVERIFY(endSessionAndExit(gdb));
    }

    // A line table gdb answers late: the stand-in holds each
    // "-symbol-list-lines" 1.5 s. F5 (the build question answered Yes)
    // stops at main; F9 on line 9 draws the full disc (not the "?" one)
    // once gdb has the breakpoint, which gdb was sent ("-break-insert ...
    // --line 9"); F5 stops on line 9; Debug > Run to Cursor with the caret
    // on line 10 stops there. Screenshots hostide-latelines-*.png.
    void lateLineTableLeavesNoLineWithoutCode()
    {
        LateGdb gdb(QStringLiteral("-symbol-list-lines"));
        const QString trace = m_sample->directory() + QStringLiteral("/menus.trace");
        qputenv("TESSARY_MENU_TRACE", trace.toUtf8());
        const QString failure = debugToMainWith(gdb, QStringLiteral("hostide-latelines-gdb"));
        qunsetenv("TESSARY_MENU_TRACE");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const int atMain = executionLineBand(x().stillScreen(20000), editorColumn()).first;
        QVERIFY2(atMain >= 0, "no execution line at main");

        caretToLine(9);
        const journey::CaretLine onLine = journey::caretLine(x().stillScreen(10000), editorColumn());
        QVERIFY2(onLine.top >= 0, "no caret line in the editor");
        const int lineTop = onLine.top;
        const int lineHeight = onLine.height;
        x().key(QStringLiteral("F9"));
        QVERIFY2(waitFor([&] { return discIn(x().screenshot(), onLine.gutter) == Disc::Set; }, 30000, 200),
                 qPrintable(gdb.commands(QStringLiteral("-")).join(u'|')));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-latelines-disc")));
        const QStringList inserted = gdb.commands(QStringLiteral("-break-insert --source"));
        QCOMPARE(inserted.size(), 1);
        QVERIFY2(inserted.constFirst().endsWith(QLatin1String("--line 9")), qPrintable(inserted.constFirst()));

        // F5 runs to the breakpoint on line 9.
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QVERIFY2(waitFor([&] {
            return isStopped() && std::abs(executionLineBand(x().screenshot(), editorColumn()).first - lineTop) <= 2;
        }, 30000, 300), "the program did not stop on line 9");
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-latelines-line9")));

        // Run to Cursor on line 10.
        caretToLine(10);
        QVERIFY(x().waitForStillScreen(10000));
        QVERIFY2(runToCursor(trace), qPrintable(journey::lastHoveredCommand(trace)));
        QVERIFY2(waitFor([&] {
            const int top = executionLineBand(x().screenshot(), editorColumn()).first;
            return isStopped() && std::abs(top - lineTop - lineHeight) <= 2;
        }, 30000, 300), qPrintable(x().windowName(m_studio->mainWindow())));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-latelines-line10")));
        QVERIFY(journey::boxesButWaits(*m_studio).isEmpty());
        QCOMPARE(gdb.commands(QStringLiteral("-break-insert -t --source")).size(), 1);
        QVERIFY(endSessionAndExit(gdb));
    }

    // F9 while gdb still owes the line table: the stand-in holds each
    // "-symbol-list-lines" 6 s. F5 (the build question answered Yes) stops
    // at main, where the editor's paint asks for main.c's table; F9 on
    // line 9 a second or two after the stop waits for that answer (its box shown,
    // the window painting meanwhile, no paint waiting inside it): the full
    // disc within 7 s of F9, no offer to end the session, under 2 s of the
    // IDE's processor time over the wait (nothing spins), the caret still
    // on line 9 once gdb's answer had the stop shown again, and one
    // "-symbol-list-lines" of main.c sent; F5 then stops on line 9.
    // Screenshots hostide-owedlines-*.png.
    void f9WaitsOnceForAnOwedLineTable()
    {
        LateGdb gdb(QStringLiteral("-symbol-list-lines"), QStringLiteral("gdb"), 6.0);
        const QString failure = debugToMainWith(gdb, QStringLiteral("hostide-owedlines-gdb"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QElapsedTimer sinceStop;
        sinceStop.start();
        // The stop's paint asked for the table, which gdb holds: its wait
        // shows beside the window (its busy bar keeps the screen moving).
        QVERIFY(waitFor([&] {
            return !gdb.commands(QStringLiteral("-symbol-list-lines")).isEmpty()
                   && journey::boxes(*m_studio).size() > journey::boxesButWaits(*m_studio).size();
        }, 10000, 50));
        QVERIFY(m_studio->focusMain());
        caretToLine(9);
        // The caret two lines below the execution line (main's first, 7).
        journey::CaretLine onLine;
        QVERIFY2(waitFor([&] {
            const QImage screen = x().screenshot();
            const int atMain = executionLineBand(screen, editorColumn()).first;
            onLine = journey::caretLine(screen, editorColumn());
            return atMain >= 0 && onLine.top > atMain + onLine.height;
        }, 10000, 50), "no caret line below the execution line");
        const int lineTop = onLine.top;
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-owedlines-caret")));
        // gdb still owes the table (held 6 s from the stop on).
        QVERIFY2(sinceStop.elapsed() < 4000, qPrintable(QString::number(sinceStop.elapsed())));
        const journey::OwedTableF9 f9 = journey::pressF9WhileTheTableIsOwed(*m_studio, gdb, onLine.gutter);
        // The picture once the window has drawn itself again where the box was.
        x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-owedlines-disc")));
        QVERIFY2(f9.failure(gdb).isEmpty(), qPrintable(f9.failure(gdb)));
        const QString caret = journey::caretStaysOn(x(), editorColumn(), lineTop);
        QVERIFY2(caret.isEmpty(), qPrintable(caret));
        QCOMPARE(gdb.commands(QStringLiteral("-symbol-list-lines")).size(), 1);
        const QStringList inserted = gdb.commands(QStringLiteral("-break-insert --source"));
        QCOMPARE(inserted.size(), 1);
        QVERIFY2(inserted.constFirst().endsWith(QLatin1String("--line 9")), qPrintable(inserted.constFirst()));
        QVERIFY2(journey::boxesButWaits(*m_studio).isEmpty(), qPrintable(x().windowName(journey::boxesButWaits(*m_studio).value(0))));

        // F5 runs to the breakpoint on line 9.
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QVERIFY2(waitFor([&] {
            return isStopped() && std::abs(executionLineBand(x().screenshot(), editorColumn()).first - lineTop) <= 2;
        }, 30000, 300), "the program did not stop on line 9");
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-owedlines-line9")));
        QVERIFY(journey::boxesButWaits(*m_studio).isEmpty());
        QVERIFY(endSessionAndExit(gdb));
    }

    // gdb answers the stop's line table only after its time-out (10 s):
    // the stand-in holds the first "-symbol-list-lines" 12 s. F5 (the build
    // question answered Yes) stops at main, whose paint asks for the table;
    // at the time-out the title reads "(Stopped, Debugger Not Answering)"
    // and the offer to end the session comes, answered No (Return, its
    // default); once gdb has answered, the stop shows again in full: the
    // title reads "(Stopped)", the Locals window (Copy To Clipboard) lists
    // count and result, the Call Stack main at main.c : 7, no box.
    // Screenshots hostide-answeredagain-*.png.
    void answerAfterATimeOutShowsTheStopAgain()
    {
        LateGdb gdb(QStringLiteral("-symbol-list-lines"), QStringLiteral("gdb"), 12.0, 1);
        const QString failure = debugToMainWith(gdb, QStringLiteral("hostide-answeredagain-gdb"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const auto title = [&] { return x().windowName(m_studio->mainWindow()); };
        QString offer;
        QVERIFY2(waitFor([&] { return !(offer = journey::offerBox(*m_studio)).isEmpty(); }, 30000), qPrintable(title()));
        QVERIFY2(waitFor([&] { return title().endsWith(QLatin1String("(Stopped, Debugger Not Answering)")); }, 10000),
                 qPrintable(title()));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-answeredagain-offer")));
        QVERIFY(x().focus(offer));
        x().key(QStringLiteral("Return"));
        QVERIFY(waitFor([&] { return journey::offerBox(*m_studio).isEmpty(); }, 10000));
        QVERIFY2(waitFor([&] { return isStopped(); }, 30000), qPrintable(title()));
        static const QRegularExpression both(QStringLiteral(R"(^count\s+-?\d+\s[\s\S]*^result\s+-?\d+\s)"),
                                             QRegularExpression::MultilineOption);
        QString locals;
        QVERIFY2(waitFor([&] { return both.match(locals = localsText()).hasMatch(); }, 10000, 100), qPrintable(locals));
        const QString rows = callStackRows();
        QVERIFY2(rows.split(u'\n').constFirst().contains(QLatin1String("main.c : 7")), qPrintable(rows));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-answeredagain-shown")));
        QVERIFY2(journey::boxesButWaits(*m_studio).isEmpty(), qPrintable(x().windowName(journey::boxesButWaits(*m_studio).value(0))));
        QVERIFY(endSessionAndExit(gdb));
    }

    // The start's breakpoint deleted late: the stand-in holds each
    // "-break-delete" 1.5 s. F5 (the build question answered Yes) stops at
    // main, where the window deletes the start's breakpoint; within 2 s of
    // gdb's answer the Locals window (Copy To Clipboard) lists count and
    // result, and the Registers window shows values. Screenshots
    // hostide-latedelete-*.png.
    void lateDeletionShowsTheStopAgain()
    {
        LateGdb gdb(QStringLiteral("-break-delete"));
        const QString failure = debugToMainWith(gdb, QStringLiteral("hostide-latedelete-gdb"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QElapsedTimer sinceSent;
        QVERIFY(waitFor([&] { return !gdb.commands(QStringLiteral("-break-delete")).isEmpty(); }, 30000, 50));
        sinceSent.start();
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-latedelete-held")));
        // main has not run its first line: the values are what the stack held.
        static const QRegularExpression both(QStringLiteral(R"(^count\s+-?\d+\s[\s\S]*^result\s+-?\d+\s)"),
                                             QRegularExpression::MultilineOption);
        static const QRegularExpression valued(QStringLiteral(R"(^\s*rip\s+0x[0-9a-fA-F]+)"),
                                               QRegularExpression::MultilineOption);
        // On the screen first (the clipboard waits on the window): rows in
        // Locals, values in the Registers window's Value column.
        const QRect registerValues(QPoint(1125, 700), QPoint(1255, 760));
        const bool drawn = waitFor([&] {
            const QImage screen = x().screenshot();
            return localsFirstRowTop(screen) >= 0 && journey::darkPixels(screen.copy(registerValues)) > 10;
        }, 30000, 50);
        const qint64 shown = sinceSent.elapsed();
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-latedelete-shown")));
        qInfo("shown %lld ms after the deletion was sent", shown);
        QVERIFY2(drawn, "no locals or no register values");
        // gdb got the deletion 1.5 s after it was sent.
        QVERIFY2(shown - 1500 < 2000, qPrintable(QString::number(shown)));
        QString locals;
        QVERIFY2(waitFor([&] { return both.match(locals = localsText()).hasMatch(); }, 10000, 100), qPrintable(locals));
        QString registers;
        QVERIFY2(waitFor([&] { return valued.match(registers = registersText()).hasMatch(); }, 10000, 100),
                 qPrintable(registers));
        QVERIFY2(!x().screenshot().isNull() && journey::boxesButWaits(*m_studio).isEmpty(), "a box besides the window");
        QVERIFY(endSessionAndExit(gdb));
    }
    // A program a signal ends. F5 (the build question answered Yes) stops
    // at main; the program is sent SIGTERM from outside; F5: gdb stops it
    // at the signal; F5 again: the signal ends it and the session ends,
    // with no box, and the status bar says so once ("The program was ended
    // by signal SIGTERM (Terminated)", as the menu record follows the
    // status bar once a menu has opened). Screenshot hostide-signal.png.
    // Ctrl+Alt+D, as the Debug Terminal's help page says, shows the terminal
    // (docked at the bottom) and moves the focus there, from the code editor
    // and from the Project Explorer: the letters typed next change nothing
    // above it, and Ctrl+W, which closes the window that has the focus,
    // closes the terminal, leaving main.c's editor. The editor got no
    // U+0004 and no letter: File > Exit asks nothing, main.c keeps its bytes.
    void debugTerminalKeyShowsTheTerminal()
    {
        const QString mainFile = m_sample->directory() + QStringLiteral("/hello/main.c");
        const QByteArray source = journey::readFile(mainFile);
        QVERIFY(!source.isEmpty());
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch()));
        // Where the terminal shows, over the lower part of the editor area;
        // what lies above it.
        const QRect terminalArea(0, screenHeight * 82 / 100, screenWidth * 70 / 100, screenHeight * 10 / 100);
        const QRect above(0, 0, screenWidth, screenHeight * 3 / 5);
        const auto alike = [](const QImage &a, const QImage &b, const QRect &area) {
            return a.copy(area) == b.copy(area);
        };
        for (const bool fromEditor : {true, false}) {
            const QString name = fromEditor ? QStringLiteral("editor") : QStringLiteral("projects");
            x().click(fromEditor ? journey::editorPoint()
                                 : QPoint(journey::projectExplorerX, journey::projectExplorerY));
            QVERIFY(x().waitForStillScreen(10000));
            const QImage before = x().screenshot();
            x().key(QStringLiteral("ctrl+alt+d"));
            QVERIFY2(waitFor([&] { return !alike(before, x().screenshot(), terminalArea); }, 10000), qPrintable(name));
            const QString shot = QStringLiteral("hostide-terminal-") + name;
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(shot)));
            const QImage shown = x().screenshot();
            x().type(QStringLiteral("zq"));
            QVERIFY(x().waitForStillScreen(10000));
            const QRect changed = journey::changedArea(shown, x().screenshot());
            QVERIFY2(!changed.intersects(above), qPrintable(name));
            x().key(QStringLiteral("ctrl+w"));
            QVERIFY2(waitFor([&] { return alike(before, x().screenshot(), terminalArea); }, 10000), qPrintable(name));
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(shot + QStringLiteral("-closed"))));
            QVERIFY2(journey::waitForCodeEditor(x(), 10000), qPrintable(name));
        }
        QVERIFY(m_studio->stop());
        QCOMPARE(journey::readFile(mainFile), source);
    }

    void programEndedBySignalIsTold()
    {
        const QString trace = m_sample->directory() + QStringLiteral("/menus.trace");
        QProcessEnvironment added;
        added.insert(QStringLiteral("TESSARY_MENU_TRACE"), trace);
        const QString failure = debugToMain(m_sample->launch(added));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A menu opened and closed: from then on the record follows the status bar.
        QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("Escape")}));
        QVERIFY(m_studio->waitForNoPopup());
        const QList<qint64> program = testprocess::descendantsNamed(m_studio->pid(), QStringLiteral("hello"));
        QCOMPARE(program.size(), 1);
        QCOMPARE(::kill(pid_t(program.first()), SIGTERM), 0);
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        // gdb stops the program at the signal; the window shows that stop.
        QVERIFY(waitFor([&] { return isStopped() || !childrenNamed(m_studio->pid(), QStringLiteral("gdb")).size(); },
                        30000));
        if (isStopped()) {
            QVERIFY(x().waitForStillScreen(10000));
            QVERIFY(m_studio->focusMain());
            x().key(QStringLiteral("F5"));
        }
        QVERIFY2(waitFor([&] { return !isStopped() && childrenNamed(m_studio->pid(), QStringLiteral("gdb")).isEmpty(); },
                         30000),
                 qPrintable(x().windowName(m_studio->mainWindow())));
        const QString told = QStringLiteral("The program was ended by signal SIGTERM (Terminated)");
        const auto statusLines = [&] {
            QStringList lines;
            for (const QString &line : QString::fromUtf8(journey::readFile(trace)).split(u'\n')) {
                if (line.startsWith(QLatin1String("status\t")))
                    lines << line.mid(7);
            }
            return lines;
        };
        QVERIFY2(waitFor([&] { return statusLines().contains(told); }, 10000), qPrintable(statusLines().join(u'|')));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("hostide-signal"))));
        QCOMPARE(statusLines().count(told), 1);
        QVERIFY2(journey::boxesButWaits(*m_studio).isEmpty(), qPrintable(x().windowName(journey::boxesButWaits(*m_studio).value(0))));
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(HostIde)
#include "tst_hostide.moc"
