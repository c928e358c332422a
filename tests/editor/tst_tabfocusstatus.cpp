// Tab and Backtab by key presses, the tab size bounds, column guides, the
// status text, the focus (the incremental find bar keeps the editor current,
// another editor moves the recency list) and a split closed by dragging its
// handle.

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/keyboardtest.h"
#include "tests/guitest.h"

#include <QSignalSpy>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using keyboardtest::None;
using keyboardtest::Position;
using Ends = QPair<Position, Position>;

} // namespace

// QtTest runs each test function once per row of the function with the same name and "_data", and
// init() before each of those runs. A run builds its own CodeEdit, so text, caret and options
// start anew. What editors share, such as codeEditShared(), outlives a run and has to be reset
// between them.
class TabFocusStatusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole class, so a setting that one row stores is still there for the next
    // row.
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    // Runs before each row, not once per function.
    void init() { keyboardtest::resetShared(); }

    // Positions are zero-based pairs of line and column. Ends{None, None} in "select" leaves the
    // caret at the end of the first line, and in "selection" it expects that nothing is selected
    // afterwards.
    void tab_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Ends>("select");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("indentsDirectives");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<Ends>("selection");
        const QStringList six{"l0", "l1", "l2", "abcdef", "ghijkl", "mnopqr", "l6"};
        // The stops are 4 columns apart, so from column 6 the next one is 8 and two spaces go in,
        // not a full four.
        QTest::newRow("caret at column 6 to the next stop") << QStringList{"abcdef"} << Ends{None, None} << "Tab"
                                                           << true << QStringList{"abcdef  "} << Ends{None, None};
        // The selection grows to whole lines: (3, 2) to (5, 2) becomes (3, 0) to (6, 0), the start
        // of the line after the last indented one.
        QTest::newRow("selection inside lines 3 to 5")
            << six << Ends{Position(3, 2), Position(5, 2)} << "Tab" << true
            << QStringList{"l0", "l1", "l2", "    abcdef", "    ghijkl", "    mnopqr", "l6"}
            << Ends{Position(3, 0), Position(6, 0)};
        QTest::newRow("selection ending at column 0")
            << six << Ends{Position(3, 0), Position(5, 0)} << "Tab" << true
            << QStringList{"l0", "l1", "l2", "    abcdef", "    ghijkl", "mnopqr", "l6"}
            << Ends{Position(3, 0), Position(5, 0)};
        const QStringList directives{"#if A", "x", "#endif"};
        // With the option off, lines starting with "#" keep their place and just "x" moves. The
        // selection still grows over all three lines, to (3, 0).
        QTest::newRow("directives skipped") << directives << Ends{Position(0, 0), Position(2, 3)} << "Tab" << false
                                            << QStringList{"#if A", "    x", "#endif"}
                                            << Ends{Position(0, 0), Position(3, 0)};
        QTest::newRow("directives indented when set") << directives << Ends{Position(0, 0), Position(2, 3)} << "Tab"
                                                      << true << QStringList{"    #if A", "    x", "    #endif"}
                                                      << Ends{Position(0, 0), Position(3, 0)};
        // The option is off here too, yet "    #if A" loses its four spaces: it holds back
        // indenting, not outdenting.
        QTest::newRow("backtab outdents directives")
            << QStringList{"    #if A", "        x"} << Ends{Position(0, 0), Position(1, 2)} << "Shift+Tab" << false
            << QStringList{"#if A", "    x"} << Ends{Position(0, 0), Position(2, 0)};
        // Columns 1 to 3, "bc", are removed first. The caret is then at column 1, and three spaces
        // reach the stop at 4, which gives "a", three spaces and "def".
        QTest::newRow("a one-line selection is replaced") << QStringList{"abcdef"} << Ends{Position(0, 1), Position(0, 3)}
                                                          << "Tab" << true << QStringList{"a   def"} << Ends{None, None};
        // The caret is at the end of the line, behind the "x". Backtab takes one level off the
        // front of the line all the same, from eight spaces to four.
        QTest::newRow("backtab outdents the caret line") << QStringList{"        x"} << Ends{None, None} << "Shift+Tab"
                                                         << true << QStringList{"    x"} << Ends{None, None};
    }
    void tab()
    {
        QFETCH(QStringList, lines);
        QFETCH(Ends, select);
        QFETCH(QString, key);
        QFETCH(bool, indentsDirectives);
        QFETCH(QStringList, result);
        QFETCH(Ends, selection);
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, Position(0, int(lines.at(0).size())));
        inspect(editor).fields().options.tabKeyIndentsPreprocessorDirectives = indentsDirectives;
        // None has a negative line, which tells it from a real position such as (0, 0).
        if (select.first.line >= 0)
            editor.setSelection(CodeEditSelection{select.first, select.second}, true);
        // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift held, so the test sends
        // that key itself to the view that has the input.
        if (key == QLatin1String("Shift+Tab"))
            QTest::keyClick(inspect(editor).fields().currentView, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            keyboardtest::press(editor, key);
        QCOMPARE(editortest::lineTexts(editor), result);
        QCOMPARE(keyboardtest::selection(editor), selection);
        // Undoing everything must give exactly the starting lines. This shows that the indent is
        // an undoable edit, and also that prepare() leaves no undo step that would take its own
        // text away.
        editor.undoAll();
        QCOMPARE(editortest::lineTexts(editor), lines);
    }

    // The two commands move by one and stop at 2 and 16. "zero" is no command name; it makes the
    // test call setTabSize(0).
    void tabSize_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("size");
        QTest::newRow("decrease stops at 2") << 2 << "decreaseTabSize" << 2;
        QTest::newRow("decrease") << 8 << "decreaseTabSize" << 7;
        QTest::newRow("increase stops at 16") << 16 << "increaseTabSize" << 16;
        QTest::newRow("increase") << 15 << "increaseTabSize" << 16;
        // The setter has a lower bound of its own, 1, which is below the 2 where the decrease
        // command stops.
        QTest::newRow("set 0 gives 1") << 8 << "zero" << 1;
    }
    void tabSize()
    {
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(int, size);
        CodeEdit editor;
        editor.setTabSize(start);
        if (command == QLatin1String("zero"))
            editor.setTabSize(0);
        else
            keyboardtest::run(editor, command);
        QCOMPARE(inspect(editor).fields().options.tabSize, size);
    }

    // Both rows start from the guides 80 and 120. "stored" is the text of the setting and "guides"
    // the list the editor paints from; a toggle has to change both alike.
    void columnGuides_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("guides");
        QTest::newRow("a guide at the caret goes") << 80 << "120" << QList<int>{120};
        // The list is not sorted: 40 goes behind 80 and 120, in the setting as well.
        QTest::newRow("a new guide is appended") << 40 << "80,120,40" << QList<int>{80, 120, 40};
    }
    void columnGuides()
    {
        QFETCH(int, column);
        QFETCH(QString, stored);
        QFETCH(QList<int>, guides);
        CodeEdit editor;
        // The guides are stored per language, and the ending of this path makes it the C and C++
        // setting that is read back below.
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/guides.c")));
        // The line is one character long, so the caret can stand at column 40 or 80 only with
        // virtual space on.
        inspect(editor).fields().options.virtualSpace = true;
        keyboardtest::prepare(editor, {QStringLiteral("x")}, Position(0, column));
        // Written directly, so that both rows begin with the same list whatever the row before has
        // stored in the setting.
        inspect(editor).paintState().columnGuides = {80, 120};
        editor.toggleColumnGuide();
        QCOMPARE(inspect(editor).paintState().columnGuides, guides);
        QCOMPARE(environmentSettings->setting(QStringLiteral("Text Editor/Indent/C and C++/Column Guides"))
                     ->propertyValue(),
                 stored);
    }

    void statusText_data()
    {
        QTest::addColumn<Ends>("select");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("text");
        QTest::newRow("caret") << Ends{None, None} << false << "Ln 1,235 Col 10";
        QTest::newRow("stream over lines") << Ends{Position(2, 3), Position(4, 0)} << false << "Lns 2 Chs 14";
        QTest::newRow("stream on one line") << Ends{Position(2, 3), Position(2, 7)} << false << "Lns 1 Chs 4";
        QTest::newRow("block") << Ends{Position(2, 1), Position(4, 3)} << true << "Lns 3 Cols 2";
    }
    void statusText()
    {
        QFETCH(Ends, select);
        QFETCH(bool, block);
        QFETCH(QString, text);
        QStringList lines{"l0", "l1", "0123456789", "abcdefg", "abcdefg"};
        // More than a thousand lines are needed for a caret line whose number has a separator.
        while (lines.size() < 1300)
            lines.append(QStringLiteral("\tx"));
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, Position(1234, 2));
        // The block is built by the extend commands: from (2, 1) two steps right and two down end
        // at (4, 3), the row's second position.
        if (block) {
            editor.setCaretPosition(select.first);
            editor.charRightBlockExtend();
            editor.charRightBlockExtend();
            editor.lineDownBlockExtend();
            editor.lineDownBlockExtend();
        } else if (select.first.line >= 0) {
            editor.setSelection(CodeEditSelection{select.first, select.second}, true);
        }
        // Tab size 4: a tab and five spaces put the caret at display
        // column 9.
        if (!block && select.first.line < 0) {
            // Index 6 counts characters, the tab as one, so it is the place before the "x".
            inspect(editor).buffer().setLineText(1234, QStringLiteral("\t     x"));
            editor.setCaretPosition(Position(1234, 6));
        }
        QCOMPARE(editor.statusText(), text);
    }

    // Focus into the incremental find bar keeps the editor current with its
    // caret drawn; focus into another editor moves the recency list.
    void focus()
    {
        // The window on the stack owns the layout and both editors as its children, so nothing
        // here is deleted by hand but the find bar.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new CodeEdit(&window);
        auto *second = new CodeEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        inspect(first).buffer().setLines({QStringLiteral("alpha beta")});
        window.resize(400, 400);
        window.show();
        // Qt gives keyboard focus just to widgets of the active window, so setFocus() would have
        // no effect to test before this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTRY_COMPARE(codeEditShared().current, first);
        QCOMPARE(codeEditShared().recentEditors.value(0), first);
        QVERIFY(inspect(first).fields().caretBlinking);

        first->findIncremental();
        QVERIFY(inspect(first).fields().incrementalFindBar);
        // The bar opens as a popup, which takes the keyboard from the editor. The two checks after
        // this line show that the editor does not take that for a real loss of focus.
        QTRY_VERIFY(QApplication::activePopupWidget() == inspect(first).fields().incrementalFindBar.data());
        QCOMPARE(codeEditShared().current, first);
        QVERIFY(inspect(first).fields().caretBlinking);
        // The popup has to be gone before the second editor asks for the focus, or the keyboard
        // would still belong to the bar.
        inspect(first).fields().incrementalFindBar->close();
        delete inspect(first).fields().incrementalFindBar.data();

        second->setFocus();
        QTRY_COMPARE(codeEditShared().current, second);
        QCOMPARE(codeEditShared().recentEditors.value(0), second);
        // The editor that lost the focus stays in the list, one place further back.
        QCOMPARE(codeEditShared().recentEditors.value(1), first);
        QVERIFY(!inspect(first).fields().caretBlinking);
    }

    // The focus that only comes back with the window (a dialog closed) or
    // after a popup is not the user going to the editor: it tells the main
    // window nothing, so a row the dialog chose in the Project Explorer
    // stays. Its first focus, also with the window, is told.
    void focusBackIsNoMove_data()
    {
        // "left" and "back" are Qt::FocusReason values for the loss and the return, and "told" is
        // how often editorFocused has been emitted by then, the first focus included.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("told");
        // Real focus reasons are not negative, so -1 can mean that the editor has not had the
        // focus yet.
        const int none = -1;
        QTest::newRow("first focus as the window shows") << none << int(Qt::ActiveWindowFocusReason) << 1;
        QTest::newRow("a dialog closed") << int(Qt::ActiveWindowFocusReason) << int(Qt::ActiveWindowFocusReason) << 1;
        QTest::newRow("a popup closed") << int(Qt::PopupFocusReason) << int(Qt::PopupFocusReason) << 1;
        // Both reasons count: the focus went with the window, but a click brought it back, so the
        // return is told.
        QTest::newRow("the window left, the editor clicked")
            << int(Qt::ActiveWindowFocusReason) << int(Qt::MouseFocusReason) << 2;
        QTest::newRow("tabbed away and back") << int(Qt::TabFocusReason) << int(Qt::BacktabFocusReason) << 2;
    }
    void focusBackIsNoMove()
    {
        QFETCH(int, left);
        QFETCH(int, back);
        QFETCH(int, told);
        CodeEdit editor;
        QSignalSpy focused(&editor, &CodeEdit::editorFocused);
        // The focus events are made by hand and sent straight to the editor, which is never shown.
        // The reasons are therefore exactly those of the row and do not depend on a window system.
        const auto send = [&](QEvent::Type type, int reason) {
            QFocusEvent event(type, Qt::FocusReason(reason));
            QApplication::sendEvent(&editor, &event);
        };
        if (left >= 0) {
            send(QEvent::FocusIn, Qt::OtherFocusReason);
            send(QEvent::FocusOut, left);
        }
        send(QEvent::FocusIn, back);
        QCOMPARE(focused.count(), told);
        QCOMPARE(codeEditShared().current, &editor);
        // Once back, the next loss and return are judged afresh.
        send(QEvent::FocusOut, Qt::TabFocusReason);
        // The return has the window's reason, but the loss was by Tab, so it is told. A remembered
        // loss from the row's first part would swallow it.
        send(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCOMPARE(focused.count(), told + 1);
    }

    // Dragging the bar between the views to the bottom and releasing it
    // hides the lower view.
    void dragSplitShut()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, editortest::numberedTexts(50), Position(0, 0), 20);
        editor.splitWindow();
        // Lets the splitter lay out both views, so that the bar has its real size and place before
        // they are used.
        QApplication::processEvents();
        QVERIFY(editor.view(1) && editor.view(1)->isVisible());
        // QSplitter's handle(1) is the bar between the first and the second widget; handle(0) is
        // always hidden.
        QSplitterHandle *bar = inspect(editor).fields().splitter->handle(1);
        QVERIFY(bar);
        const QPoint start(bar->width() / 2, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
        // Mouse events take points in the bar's own coordinates. The target is 40 pixels below the
        // editor, so it goes through global coordinates to the bar's.
        const QPoint bottom = bar->mapFromGlobal(editor.mapToGlobal(QPoint(0, editor.height() + 40)));
        QTest::mouseMove(bar, QPoint(start.x(), bottom.y()));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(start.x(), bottom.y()));
        QTRY_VERIFY(!editor.view(1)->isVisible());
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

// Q_OBJECT in a .cpp file needs moc's output included after the class; without the include below
// the program does not link.
TESSARY_GUI_TEST_MAIN(TabFocusStatusTest)
#include "tst_tabfocusstatus.moc"
