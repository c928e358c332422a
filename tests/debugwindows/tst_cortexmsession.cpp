// A real Cortex-M debug session on an emulated board: the breakpoint set in
// the Breakpoints window is hit (one in a file the program was not built
// from says why there is none), and the Locals, Call Stack, Registers,
// Memory and Watch windows show what gdb-multiarch shows of a second board
// running the same image; values typed into the Locals and Memory windows
// reach the first board, as gdb reads them from it afterwards.

#include "tests/gdbrows.h"
#include "tests/debugwindows/cortexmsession.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/callswindow.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindow.h"
#include "debugwindows/variablewindow.h"
#include "debugwindows/variableviewitem.h"
#include "debugwindows/watchwindow.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using gdbrows::gdbLocals;
using gdbrows::windowRows;

// Looks a register up in gdb's "info registers" text. A name that is missing gives all 64 bits
// set, which no 32-bit register value can equal, so a failed lookup can never pass as a match.
quint64 gdbRegister(const QString &answer, const QString &name)
{
    // The name must start a line and be followed by blanks, so r1 doesn't match the line of r10 or
    // r12. Only the hexadecimal column is captured; gdb's second, natural form of the value is
    // ignored.
    const QRegularExpression line(QStringLiteral("^%1\\s+0x([0-9a-f]+)").arg(name), QRegularExpression::MultilineOption);
    bool ok = false;
    const quint64 value = line.match(answer).captured(1).toULongLong(&ok, 16);
    return ok ? value : ~quint64(0);
}

// The bytes of gdb's "x/Nxb" answer.
QList<int> gdbBytes(const QString &answer)
{
    // Each answer line starts with an address, as in "0x20000000 <buf>:", followed by the values,
    // each after a tab. Requiring the tab and exactly two digits keeps the address out of the
    // list.
    QList<int> bytes;
    static const QRegularExpression byte(QStringLiteral("\\t0x([0-9a-f]{2})"));
    for (auto match = byte.globalMatch(answer); match.hasNext();)
        bytes << match.next().captured(1).toInt(nullptr, 16);
    return bytes;
}

// The line comes from a marker in the source, so the test survives edits to leaf.c. A marker that
// isn't found gives 0, which the caller rejects before using it as a line number.
int markedLine(const QString &file)
{
    return gdbsession::markerLines(file).value(QStringLiteral("leaf"));
}

} // namespace

class TestCortexMSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs in three stages: gdb alone on one board collects the expected answers, the windows are
    // then compared with them on another board, and finally gdb reads that second board to confirm
    // the edits. The expected values hold because both boards run the same image to the same
    // breakpoint.
    void sessionMatchesGdb()
    {
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        REQUIRE_PROGRAM("qemu-system-arm", "qemu-system-arm");
        QElapsedTimer clock;
        clock.start();
        // Settings are replaced for the length of the test and chosen before a window exists.
        // Decimal display is needed because the rows are compared as text with gdb's, such as
        // "counter=5".
        editortest::TemporarySettings settings;
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
        // The Call Stack checks further down read the stack pointer and frame size columns, so
        // both must be switched on here.
        for (const char *key : {"Environment/Call Stack/Show Stack Pointer", "Environment/Call Stack/Show Stack Usage",
                                "Environment/Call Stack/Show Stack Usage In Bytes"})
            editortest::setSetting(key, QStringLiteral("Yes"));
        QTemporaryDir dir;
        const QString error = cortexm::buildProgram(QStringLiteral(TESSARY_TEST_DATA "/cortexm"), dir.path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString image = dir.filePath(QStringLiteral("prog.elf"));
        const QString leafFile = dir.filePath(QStringLiteral("leaf.c"));
        const int line = markedLine(leafFile);
        QVERIFY(line > 0);

        // The oracle: a second board with the same image under gdb alone.
        const int oraclePort = cortexm::freePort();
        // Declared outside the block because the answers outlive the board that gave them.
        QStringList oracle;
        QString lineAddress;
        {
            cortexm::Board board;
            QVERIFY(board.start(image, oraclePort));
            // The answers are used by position: oracle[n] belongs to the nth command of the first
            // list, counted from 0. The last list connects, sets the breakpoint and runs to it.
            // The "frame" commands take up positions too and decide which frame the following
            // answers describe, so a new command is best appended.
            oracle = gdbAnswers(image,
                                {QStringLiteral("info line leaf.c:%1").arg(line), QStringLiteral("info locals"),
                                 QStringLiteral("info registers"), QStringLiteral("x/64xb &buf"), QStringLiteral("bt"),
                                 QStringLiteral("frame 1"), QStringLiteral("info locals"), QStringLiteral("frame 0"),
                                 QStringLiteral("print/d buf[3]"), QStringLiteral("print/d s.a"),
                                 QStringLiteral("info frame"), QStringLiteral("frame 1"), QStringLiteral("info frame"),
                                 QStringLiteral("info args"), QStringLiteral("frame 0"), QStringLiteral("info args")},
                                {QStringLiteral("target remote 127.0.0.1:%1").arg(oraclePort),
                                 QStringLiteral("break leaf.c:%1").arg(line), QStringLiteral("continue")});
            // One answer for each of the 16 commands; a shorter list would make the indexes below
            // point at the wrong answer or past the end.
            QCOMPARE(oracle.size(), 16);
            lineAddress = gdbLineStart(oracle[0]);
            QVERIFY2(!lineAddress.isEmpty(), qPrintable(oracle[0]));
        }
        // Locals lists a frame's parameters with its local variables.
        const QStringList oracleLocals0 = gdbLocals(oracle[1] + u'\n' + oracle[15]);
        // Answers 6 and 13 were both asked with frame 1 selected, as 1 and 15 were with frame 0.
        const QStringList oracleLocals1 = gdbLocals(oracle[6] + u'\n' + oracle[13]);
        // Makes sure the stop has real locals to compare. It also shows that counter starts at 5,
        // so the 42 read back at the end can only come from the edit.
        QVERIFY2(oracleLocals0.contains(QStringLiteral("counter=5")), qPrintable(oracle[1]));

        // The session: the first board under the IDE's GDB debugger.
        const int port = cortexm::freePort();
        // With different ports, each connection can be tied to one board only.
        QVERIFY(port != oraclePort);
        cortexm::Board board;
        QVERIFY(board.start(image, port));
        cortexm::Session session;
        const QString failure = session.start(image, port);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The emulator has to be still up after the debugger has connected, otherwise the failures
        // below would be misleading.
        QVERIFY(board.isRunning());
        gdbsession::TestDebugger &debugger = *session.debugger;

        // The windows reach the debugger and the selected frame through this host, and it also
        // records the calls shown in a failure message below.
        cortexm::SessionHost host;
        host.currentDebugger = &debugger;
        host.state = 3;
        host.targetConnected = true;
        // Registered before the windows are built. The inner block destroys them all before the
        // host is withdrawn, so no window outlives the host it works with.
        setDebugWindowHost(&host);
        {
            BreakpointWindow breakpoints(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", nullptr,
                                         "BreakpointWindow");
            LocalsWindow locals(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr, "LocalsWindow");
            CallsWindow calls(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr, "CallStackWindow");
            RegistersWindow registers(QStringLiteral("Registers 1"), QIcon(), "Registers1Window", nullptr,
                                      "Registers1Window");
            MemoryWindow memory(QStringLiteral("Memory 1"), QIcon(), "Memory1Window", nullptr, "Memory1Window");
            WatchWindow watch(QStringLiteral("Watch 1"), QIcon(), "Watch1Window", nullptr, "Watch1Window");

            // The breakpoint is entered in the window and then applied to the debugger before the
            // program runs; otherwise there would be nothing to stop at and runToStop would fail
            // after its time limit.
            breakpoints.setBreakpoint(Path(leafFile), line, BreakpointState(1));
            breakpoints.applyBreakpoints();
            QVERIFY(session.runToStop(10000));
            // The test asks for the marking itself once the program has stopped, then looks for a
            // row that is both flagged as hit and drawn bold.
            breakpoints.markHitBreakpoint();
            bool hitMarked = false;
            for (QTreeWidgetItemIterator it(breakpoints.list()); *it; ++it)
                if (BreakpointListItem *row = BreakpointWindow::asBreakpointItem(*it))
                    hitMarked = hitMarked || (row->record().hit && row->bold());
            QVERIFY(hitMarked);
            // F9 on a file the board's program was not built from: its row
            // and the disc's tip say why there is no breakpoint.
            const Path stray(dir.filePath(QStringLiteral("stray.c")));
            // The target is already stopped here, so the refusal is expected at once. The row must
            // still exist, because it is the place where the reason is shown.
            breakpoints.setBreakpoint(stray, 3, BreakpointState(1));
            const BreakpointListItem *strayRow = breakpoints.findSourceBreakpoint(stray, 3);
            QVERIFY(strayRow);
            const QString noLines = QStringLiteral("cannot set a breakpoint at stray.c:3: gdb has no lines of the file");
            QCOMPARE(strayRow->statusText(), noLines);
            QCOMPARE(breakpoints.breakpointTip(stray, 3), noLines);

            // The stop is the marked line's address on the real board.
            registers.start(nullptr, QStringLiteral("Debug"));
            registers.updateDisplay();
            // Values keyed by the name in the row's first column, so that the order of the rows
            // doesn't matter.
            QMap<QString, quint64> ours;
            RegisterGroupListItem *cpu = registers.findGroupItem(QStringLiteral("CPU"));
            QVERIFY(cpu);
            // A 32-bit target's registers in 8 digits.
            static const QRegularExpression eightDigits(QStringLiteral("^(0x)?[0-9A-Fa-f]{8}$"));
            for (int i = 0; i < cpu->childCount(); ++i) {
                // Children of another type and rows that have no value yet are skipped; a register
                // lost this way is caught by the contains check below.
                auto *row = dynamic_cast<RegistersWindowListViewItem *>(cpu->child(i));
                if (row && row->hasValue) {
                    ours.insert(row->text(0), row->text(1).toULongLong(nullptr, 16));
                    QVERIFY2(eightDigits.match(row->text(1)).hasMatch(), qPrintable(row->text(0) + u' ' + row->text(1)));
                }
            }
            // Both sides are parsed as numbers, so a "0x" prefix or leading zeros make no
            // difference. Equality means the program stopped on the first instruction of the
            // marked line.
            QCOMPARE(ours.value(QStringLiteral("pc")), lineAddress.toULongLong(nullptr, 16));
            QStringList names;
            for (int r = 0; r <= 12; ++r)
                names << QStringLiteral("r%1").arg(r);
            names << QStringLiteral("sp") << QStringLiteral("lr") << QStringLiteral("pc") << QStringLiteral("xpsr");
            for (const QString &name : std::as_const(names)) {
                // Checked first because a missing name would read as 0 from the map, and 0 is a
                // perfectly possible register value.
                QVERIFY2(ours.contains(name), qPrintable(name));
                QCOMPARE(ours.value(name), gdbRegister(oracle[2], name));
            }

            // Locals of frame 0, then of frame 1 after the Call Stack's switch.
            locals.updateDisplay();
            // The lists are compared whole, so order, names and values must all agree with gdb.
            QCOMPARE(windowRows(locals.view()), oracleLocals0);
            calls.updateDisplay();
            // The rows by frame, innermost first, whatever order the window
            // lists them in.
            QMap<int, QString> byFrame;
            // The items themselves are kept as well, to read other columns and to select a frame
            // later.
            QMap<int, QTreeWidgetItem *> rowOfFrame;
            for (int i = 0; i < calls.list()->topLevelItemCount(); ++i)
                if (auto *row = dynamic_cast<CallStackItem *>(calls.list()->topLevelItem(i))) {
                    byFrame.insert(row->frameIndex(), row->text(0));
                    rowOfFrame.insert(row->frameIndex(), row);
                }
            // QMap returns its values in key order, so index 0 is frame 0, the innermost.
            const QStringList functions = byFrame.values();
            QStringList gdbFunctions;
            // gdb prints "#0  leaf (" for a frame at the start of a line but "#1  0x000001a4 in
            // step (" for a caller, so the address part is optional.
            static const QRegularExpression frameLine(QStringLiteral("^#\\d+\\s+(?:0x[0-9a-f]+ in )?(\\w+)"),
                                                      QRegularExpression::MultilineOption);
            for (auto match = frameLine.globalMatch(oracle[4]); match.hasNext();)
                gdbFunctions << match.next().captured(1);
            // Fixing the call chain to three frames first is what allows the loops below to count
            // to 3 and to index these lists.
            QCOMPARE(gdbFunctions, (QStringList{"leaf", "step", "main"}));
            QCOMPARE(functions.size(), gdbFunctions.size());
            // A row may show more than the bare name, so it only has to contain it.
            for (int i = 0; i < functions.size(); ++i)
                QVERIFY2(functions[i].contains(gdbFunctions[i]), qPrintable(functions.join(u'|')));
            // Each frame's stack pointer is gdb's: the innermost one the sp
            // register, each caller's the "Previous frame's sp" of the frame
            // it called; every frame but the outermost takes stack.
            const int spColumn = calls.columnNumber(CallsWindow::StackPointer);
            const int sizeColumn = calls.columnNumber(CallsWindow::FrameSize);
            QVERIFY(spColumn > 0 && sizeColumn > 0);
            // Gives 0 when the sentence isn't in the answer; the ordering check further down then
            // fails, so a missing value isn't overlooked.
            const auto previousSp = [](const QString &infoFrame) {
                static const QRegularExpression sp(QStringLiteral("Previous frame's sp is 0x([0-9a-f]+)"));
                return sp.match(infoFrame).captured(1).toULongLong(nullptr, 16);
            };
            // Answer 10 describes frame 0 and so gives the stack pointer of frame 1; answer 12
            // describes frame 1 and gives that of frame 2.
            const QList<quint64> gdbStackPointers{gdbRegister(oracle[2], QStringLiteral("sp")), previousSp(oracle[10]),
                                                  previousSp(oracle[12])};
            for (int frame = 0; frame < 3; ++frame) {
                QTreeWidgetItem *row = rowOfFrame.value(frame);
                QVERIFY(row);
                QCOMPARE(row->text(spColumn).toULongLong(nullptr, 16), gdbStackPointers[frame]);
                // Ten characters are "0x" and eight digits, as in 0x2000ffd8, the width of a
                // 32-bit address.
                QVERIFY2(row->text(spColumn).size() == 10, qPrintable(row->text(spColumn)));
                // Only the number before the first blank is read. Frame 2 is left out because it
                // has no caller in the list to measure against.
                if (frame < 2)
                    QVERIFY2(row->text(sizeColumn).section(u' ', 0, 0).toInt() > 0, qPrintable(row->text(sizeColumn)));
            }
            // The stack grows downwards, so each caller's pointer must be higher than that of the
            // function it called.
            QVERIFY(gdbStackPointers[0] < gdbStackPointers[1] && gdbStackPointers[1] < gdbStackPointers[2]);
            // The Function column shows the whole text.
            calls.resize(600, 300);
            calls.show();
            QVERIFY(QTest::qWaitForWindowExposed(&calls));
            for (int frame = 0; frame < 3; ++frame) {
                QTreeWidgetItem *row = rowOfFrame.value(frame);
                const int needed = calls.list()->fontMetrics().horizontalAdvance(row->text(0));
                QVERIFY2(calls.list()->columnWidth(0) >= needed,
                         qPrintable(QStringLiteral("%1 < %2").arg(calls.list()->columnWidth(0)).arg(needed)));
            }
            const QStringList text = calls.callStackText(true);
            QCOMPARE(text.size(), 3);
            for (int i = 0; i < 3; ++i)
                QVERIFY2(text[i].contains(gdbFunctions[i]), qPrintable(text.join(u'|')));
            // switchToFrame works on the current row, so the row of frame 1 is selected first.
            // Locals is then refreshed by hand to read the new frame.
            calls.list()->setCurrentItem(rowOfFrame.value(1));
            calls.switchToFrame();
            QCOMPARE(host.selectedFrame, 1);
            locals.updateDisplay();
            QCOMPARE(windowRows(locals.view()), oracleLocals1);
            // Back to the innermost frame: gdb's print answers were taken there, and the counter
            // edited below is one of its locals.
            host.setCurrentFrame(0);
            locals.updateDisplay();

            // The Memory window on buf holds gdb's 64 bytes.
            const QList<int> bytes = gdbBytes(oracle[3]);
            QCOMPARE(bytes.size(), 64);
            memory.resize(700, 300);
            memory.show();
            QVERIFY(QTest::qWaitForWindowExposed(&memory));
            // Both the start and the length are expressions for the debugger to evaluate;
            // sizeof(buf) has to come out as 64 to match the "x/64xb" answer.
            memory.update(QStringLiteral("&buf"), QStringLiteral("sizeof(buf)"));
            QCOMPARE(memory.view()->count(), 64u);
            QList<int> shown;
            for (quint32 i = 0; i < memory.view()->count(); ++i)
                shown << int(memory.view()->entries().entry(i).value);
            QCOMPARE(shown, bytes);
            memory.view()->copyText(false);
            const QString copied = QGuiApplication::clipboard()->text();
            // Each line: the address, two blanks, the bytes, two blanks, the
            // text.
            QList<int> copiedValues;
            // Splitting at two blanks makes the bytes piece 1, for example "01 02" in "20000000
            // 01 02  ..". Blanks inside the text column only add later pieces, which aren't read.
            for (const QString &copiedLine : copied.split(u'\n', Qt::SkipEmptyParts))
                for (const QString &word : copiedLine.split(QStringLiteral("  ")).value(1).split(u' ', Qt::SkipEmptyParts))
                    copiedValues << word.toInt(nullptr, 16);
            QVERIFY2(copiedValues == bytes, qPrintable(copied));

            // Watches equal gdb's print.
            watch.addWatch(QStringLiteral("buf[3]"));
            watch.addWatch(QStringLiteral("s.a"));
            watch.updateDisplay();
            // Rows keep the order in which the watches were added, and column 1 holds the value.
            QCOMPARE(watch.view()->topLevelItem(0)->text(1), gdbValue(oracle[8]));
            QCOMPARE(watch.view()->topLevelItem(1)->text(1), gdbValue(oracle[9].section(u'\n', 0, 0)));

            // Typing into the Locals window's counter row and over the first
            // byte of the Memory view writes the board.
            locals.show();
            QVERIFY(QTest::qWaitForWindowExposed(&locals));
            // The row is looked up after the last refresh of Locals, so the pointer belongs to the
            // current list.
            QTreeWidgetItem *counter = nullptr;
            for (int i = 0; i < locals.view()->topLevelItemCount(); ++i)
                if (locals.view()->topLevelItem(i)->text(0) == QLatin1String("counter"))
                    counter = locals.view()->topLevelItem(i);
            QVERIFY(counter);
            locals.view()->setCurrentItem(counter, 1);
            // visualRect gives viewport coordinates, which is why the click is sent to the
            // viewport and not to the view.
            const QPoint cell = locals.view()->visualRect(locals.view()->indexFromItem(counter, 1)).center();
            QTest::mouseClick(locals.view()->viewport(), Qt::LeftButton, {}, cell);
            QLineEdit *edit = nullptr;
            // The editor may appear only after further events, so the test waits for it instead of
            // looking once.
            QTRY_VERIFY((edit = locals.view()->viewport()->findChild<QLineEdit *>()) != nullptr);
            // Without the selection, the digits would be added to the old 5 instead of replacing
            // it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("42"));
            QTest::keyClick(edit, Qt::Key_Return);
            // Waits until the row itself shows the new value. On failure the message lists the
            // host's calls and the debugger's errors.
            QTRY_VERIFY2(counter->text(1) == QLatin1String("42"), qPrintable(host.calls.join(u'|') + debugger.errors.join(u'|')));

            memory.view()->setFocus();
            // Ctrl+Home puts the cursor on the first byte, and the two hex digits typed next fill
            // exactly that byte.
            QTest::keyClick(memory.view(), Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(memory.view(), QStringLiteral("FF"));
            QTRY_COMPARE(int(memory.view()->entries().entry(0).value), 0xFF);

            // Registers and breakpoints are reset while the debugger and the host are still there.
            registers.reset();
            breakpoints.resetBreakpoints(true);
        }
        setDebugWindowHost(nullptr);
        // The session lets go of the board before gdb connects to the same port; the emulator
        // itself must keep running, as its memory holds the values to read.
        session.debugger->stopDebugger();

        // gdb reads the written values back from the first board.
        const QStringList written = gdbAnswers(image, {QStringLiteral("print counter"), QStringLiteral("x/1xb &buf")},
                                               {QStringLiteral("target remote 127.0.0.1:%1").arg(port),
                                                QStringLiteral("frame 0")});
        QCOMPARE(written.size(), 2);
        QCOMPARE(gdbValue(written[0].section(u'\n', 0, 0)), QStringLiteral("42"));
        QCOMPARE(gdbBytes(written[1]), QList<int>{0xFF});
        board.stop();
        // The limit of two minutes covers the whole run, including the build and both boards.
        QVERIFY2(clock.elapsed() < 120000, qPrintable(QString::number(clock.elapsed())));
    }
};

// Supplies the program's main function. The moc include after it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
TESSARY_GUI_TEST_MAIN(TestCortexMSession)
#include "tst_cortexmsession.moc"
