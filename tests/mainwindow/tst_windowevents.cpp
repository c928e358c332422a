// The main window's event handling: Escape, the modifier keys, the numeric
// keypad, focus tracking (the waypoint window's too), the data tip's
// closing, activation, the status clock, the normal geometry, closing and
// exiting, full screen and the stopped target.

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include "editor/commands/editorpopup.h"
#include "editor/core/codeedit.h"
#include "help/historywindow.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindowevents.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/menus/studiotooltip.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

namespace {

// The window with the solution and error operations the event handling
// calls, answering and recording.
class EventsWindow : public TestStudioWindow
{
    Q_OBJECT
public:
    // The outcomes tryCloseSolution() can give: Agree returns true, Refuse returns false, Cancel
    // and Fail leave by an exception. closing_data() has one row for each.
    enum CloseAnswer { Agree, Refuse, Cancel, Fail };
    CloseAnswer closeAnswer = Agree;
    // Collects the calls in order from tryCloseSolution(), checkProjectChanged() and
    // refreshEditors(). Tests compare the exact text, so a changed string here must change in the
    // test rows too.
    QStringList called;
    QStringList errors;
    int settingsSaves = 0;

    // Nothing is written, only counted, so a test can tell a single save from a repeated one.
    void saveSettings() override { ++settingsSaves; }
    bool tryCloseSolution(const QString &operation) override
    {
        // Recorded before the answer is chosen, so the call is in the list even when the function
        // leaves by an exception.
        called << QStringLiteral("tryCloseSolution ") + operation;
        if (closeAnswer == Cancel)
            throw StudioCancelException();
        if (closeAnswer == Fail)
            throw HException("the session could not be written");
        return closeAnswer == Agree;
    }

public Q_SLOTS:
    // Like the slots below, this carries no override, so the compiler does not check its signature
    // against a base class: a mistyped parameter would compile without a word.
    void displayError(const QString &text, bool statusBarAllowed)
    {
        Q_UNUSED(statusBarAllowed);
        errors << text;
    }
    // Always agreeing leaves the choice in activation() to the window's state and the Project
    // window's answer.
    bool canCheckProjectChanged() { return true; }
    void checkProjectChanged() { called << QStringLiteral("checkProjectChanged"); }
    void refreshEditors() { called << QStringLiteral("refreshEditors"); }
};

// The Project window with the answer to whether the solution changed on disk.
class ChangedOnDiskProjectWindow : public TestProjectWindow
{
public:
    bool changed = false;
    // The project system asked about is ignored: the answer is whatever the test put in the flag.
    bool solutionChangedOnDisk(ProjectSystem *) const override { return changed; }
};

// A project system that remembers a cancel request.
class CancellingProjectSystem : public MinimalProjectSystem
{
public:
    CancellingProjectSystem() : MinimalProjectSystem(&macros) {}
    MacroTable macros;
    int cancels = 0;
    // The request is only counted and ends nothing, so exitWaitsForTheBuild() itself decides when
    // the build is over.
    void cancelBuild() override { ++cancels; }
};

// Owns the directory the test files live in, which is removed with it. The tests declare it before
// the window, so the files outlast the editors that have them open.
struct SourceFiles
{
    QTemporaryDir directory;
    // Each file gets the same single line. It contains the word "main", which the highlighting
    // test searches for.
    Path make(const QString &name) { return writeTestFile(directory, name, "int main(void) { return 0; }\n"); }
};

// Looks the splitter up by object name and gives null when there is none. The callers use the
// result unchecked, so a renamed splitter would crash the test instead of failing it.
QSplitter *bottomArea(StudioWindow &window)
{
    return window.findChild<QSplitter *>(QStringLiteral("Bottom Splitter"));
}

} // namespace

// Each test builds its own settings and then its own window as locals. Locals are destroyed in
// reverse order, so the settings outlive the window that uses them; keep that order in new tests.
class TestWindowEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The target is set through a
    // static function and so is not tied to one window; clearing it keeps a test from starting
    // with what the previous one left.
    void init() { ProxyAction::setTarget(nullptr); }

    // One Escape does one thing: the first clears the highlighting and leaves the bottom area
    // open, the second hides the area. Alt+0 then brings it back.
    void escapeClearsHighlightingFirst()
    {
        StudioSettings settings;
        SourceFiles files;
        EventsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CodeEdit *editor = window.openTextFile(files.make(QStringLiteral("main.c")), 0);
        QVERIFY(editor);
        window.focusWindow(editor);
        QTRY_VERIFY(QApplication::focusWidget());
        // Shown explicitly, so the later checks see the effect of the keys and not of the starting
        // layout.
        bottomArea(window)->show();
        inspect(editor).search().setHighlightPattern(QStringLiteral("main"), false, true);
        sendKey(&window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!inspect(editor).search().hasHighlightPattern());
        QVERIFY(!bottomArea(window)->isHidden());
        sendKey(&window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(bottomArea(window)->isHidden());
        sendKey(&window, QEvent::KeyPress, Qt::Key_0, Qt::AltModifier);
        QVERIFY(!bottomArea(window)->isHidden());
    }

    // The keys go to a separate field that is not a child of the window, so the window has to
    // notice modifiers pressed elsewhere in the application.
    void modifierKeysAreTracked()
    {
        StudioSettings settings;
        EventsWindow window;
        // Set here so the test does not rest on a default shortcut. Because it uses Control,
        // pressing Control starts the editor cycling, while Meta below must not.
        commandTable->findCommand(QStringLiteral("EditorNext"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")));
        KeyRecorder field;
        sendKey(&field, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(window.isControlKeyDown());
        QVERIFY(window.windowEvents()->editorCycling());
        sendKey(&field, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(!window.isControlKeyDown());
        QVERIFY(!window.windowEvents()->editorCycling());
        // Control has been released by now. Meta sets its own flag only, which shows that the two
        // keys are tracked apart.
        sendKey(&field, QEvent::KeyPress, Qt::Key_Meta, Qt::MetaModifier);
        QVERIFY(window.isMetaKeyDown());
        QVERIFY(!window.isControlKeyDown());
        QVERIFY(!window.windowEvents()->editorCycling());
        sendKey(&field, QEvent::KeyRelease, Qt::Key_Meta, Qt::NoModifier);
        QVERIFY(!window.isMetaKeyDown());
    }

    // Keypad + and - with the setting: the command run, or the key passed.
    void numericKeypad_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // An empty command means that no command may run and the key must reach the field instead.
        QTest::addColumn<QString>("command");
        const int keypad = Qt::KeypadModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("off, plus") << "No" << int(Qt::Key_Plus) << keypad << QString();
        QTest::newRow("off, minus") << "No" << int(Qt::Key_Minus) << keypad << QString();
        QTest::newRow("on, plus") << "Yes" << int(Qt::Key_Plus) << keypad << "EditCopyLines";
        QTest::newRow("on, shift plus") << "Yes" << int(Qt::Key_Plus) << (keypad | shift) << "EditCopyLinesAppend";
        QTest::newRow("on, minus") << "Yes" << int(Qt::Key_Minus) << keypad << "EditCutLines";
        QTest::newRow("on, shift minus") << "Yes" << int(Qt::Key_Minus) << (keypad | shift) << "EditCutLinesAppend";
        // The same key code without the keypad modifier: the setting must not touch the plus of
        // the main keys.
        QTest::newRow("on, plus of the main keys") << "Yes" << int(Qt::Key_Plus) << 0 << QString();
        // Only Shift selects a variant of the command. With Control added the key matches none of
        // them and passes through.
        QTest::newRow("on, control plus") << "Yes" << int(Qt::Key_Plus) << (keypad | int(Qt::ControlModifier))
                                          << QString();
    }

    void numericKeypad()
    {
        QFETCH(QString, enabled);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        StudioSettings settings;
        // Written before the window exists, so the window cannot have picked up another value
        // first.
        settings.set(QStringLiteral("Text Editor/Numeric Keypad Enabled"), enabled);
        EventsWindow window;
        QStringList ran;
        for (const char *name : {"EditCopyLines", "EditCopyLinesAppend", "EditCutLines", "EditCutLinesAppend"}) {
            QAction *action = commandTable->findCommand(QLatin1String(name));
            QVERIFY(action);
            // The string form finds the signal at run time, as findCommand()'s result is held as a
            // plain QAction, which declares no activated() signal. One slot serves all four
            // commands and tells them apart by their sender.
            connect(action, SIGNAL(activated()), this, SLOT(noteActivation()));
        }
        // Qt Test uses one object for all rows, so a command noted in the row before would
        // otherwise still be listed.
        m_activated.clear();
        KeyRecorder field;
        sendKey(&field, QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        // The key ends up in exactly one place. For "on, shift plus" the list is
        // EditCopyLinesAppend and the field gets nothing; for "off, plus" the list is empty and
        // the field gets Key_Plus.
        QCOMPARE(m_activated, command.isEmpty() ? QStringList{} : QStringList{command});
        QCOMPARE(field.keys, command.isEmpty() ? QList<int>{key} : QList<int>{});
    }

    // The recently focused list has the newest editor first. Focusing first and then second gives
    // second, first; going back to first swaps the two.
    void focusTracking()
    {
        StudioSettings settings;
        SourceFiles files;
        EventsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CodeEdit *first = window.openTextFile(files.make(QStringLiteral("first.c")), 0);
        CodeEdit *second = window.openTextFile(files.make(QStringLiteral("second.c")), 0);
        QVERIFY(first && second);
        StudioWindowEvents *events = window.windowEvents();
        QList<CodeEdit *> announced;
        connect(events, &StudioWindowEvents::currentCodeEditChanged, this,
                [&announced](CodeEdit *editor) { announced.append(editor); });
        window.focusWindow(first);
        QTRY_COMPARE(events->lastFocusedCodeEdit(), first);
        window.focusWindow(second);
        QTRY_COMPARE(events->lastFocusedCodeEdit(), second);
        QCOMPARE(events->recentlyFocused().value(0), static_cast<Edit *>(second));
        QCOMPARE(events->recentlyFocused().value(1), static_cast<Edit *>(first));
        // This has to follow the focus change closely: the timer is single-shot, so it is inactive
        // again once updateDelayMs has run out.
        QVERIFY(window.updateTimer()->isActive());
        QVERIFY(window.updateTimer()->isSingleShot());
        QCOMPARE(window.updateTimer()->interval(), StudioWindowEvents::updateDelayMs);
        window.focusWindow(first);
        QTRY_COMPARE(events->recentlyFocused().value(0), static_cast<Edit *>(first));
        QCOMPARE(events->recentlyFocused().value(1), static_cast<Edit *>(second));
        // Only the last two announcements are compared, since opening the files may have caused
        // earlier ones. value() gives null for an index outside the list, so too few announcements
        // fail the test without a crash.
        QCOMPARE(announced.value(announced.size() - 1), first);
        QCOMPARE(announced.value(announced.size() - 2), second);

        // Focus in a dialog leaves both alone.
        window.updateTimer()->stop();
        // A local declared after its parent window, so it is destroyed first and the parent does
        // not delete it a second time.
        QDialog dialog(&window);
        auto *inDialog = new QLineEdit(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        inDialog->setFocus();
        // Waits until the focus has really arrived. Without this the two checks below could pass
        // just because nothing had happened yet.
        QTRY_COMPARE(QApplication::focusWidget(), inDialog);
        QCOMPARE(events->lastFocusedCodeEdit(), first);
        QVERIFY(!window.updateTimer()->isActive());
    }

    // Focus moving into an editor makes the editor's place (its file, the
    // caret line and that line's text) the waypoint window's current one.
    void focusedEditorIsTheCurrentWaypoint()
    {
        StudioSettings settings;
        SourceFiles files;
        EventsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const Path firstPath = files.make(QStringLiteral("first.c"));
        // The second line is indented on purpose: the waypoint's title is expected without the
        // leading blanks.
        const Path secondPath = writeTestFile(files.directory, QStringLiteral("second.c"), "int a;\n  int b;\n");
        CodeEdit *first = window.openTextFile(firstPath, 0);
        CodeEdit *second = window.openTextFile(secondPath, 0);
        QVERIFY(first && second);
        StudioBrowsing *browsing = studioBrowsing(&window);
        HistoryWindow *waypoints = browsing ? browsing->waypointWindow() : nullptr;
        QVERIFY(waypoints);
        second->setCaretPosition(CodeEditBufferPosition(1, 2));
        window.focusWindow(first);
        QTRY_COMPARE(waypoints->currentWaypoint().url(), firstPath.toString());
        window.focusWindow(second);
        QTRY_COMPARE(waypoints->currentWaypoint().url(), secondPath.toString());
        QCOMPARE(waypoints->currentWaypoint().line(), 2);
        QCOMPARE(waypoints->currentWaypoint().title(), QStringLiteral("int b;"));
        // A disassembly view's place names no file: the waypoint stays.
        auto *disassembly = new CodeEdit(&window, nullptr, {}, 2);
        inspect(disassembly).document().setPath(Path(QStringLiteral("disassembly")));
        disassembly->show();
        disassembly->setFocus();
        // The focus may land on a child widget of the view, so either case counts as focused.
        QTRY_VERIFY(disassembly->hasFocus() || disassembly->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(waypoints->currentWaypoint().url(), secondPath.toString());
    }

    // The data tip goes when the window moves or is resized, at a click or
    // double click anywhere, at a shortcut and at Escape; Escape goes no
    // further then. Other keys leave it.
    void dataTipCloses_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("closes");
        QTest::newRow("window moved") << "move" << true;
        QTest::newRow("window resized") << "resize" << true;
        QTest::newRow("mouse press") << "press" << true;
        QTest::newRow("double click") << "double click" << true;
        QTest::newRow("shortcut") << "shortcut" << true;
        QTest::newRow("escape") << "escape" << true;
        QTest::newRow("a letter") << "letter" << false;
        // The counterpart of "window moved": the same event sent to the field must leave the tip.
        // Moves count for the main window only, while clicks, shortcuts and Escape are sent to the
        // field and still close it.
        QTest::newRow("another window moved") << "other move" << false;
    }

    void dataTipCloses()
    {
        QFETCH(QString, event);
        QFETCH(bool, closes);
        StudioSettings settings;
        EventsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        KeyRecorder field;
        showDataTip(QPoint(10, 10), QStringLiteral("  x = 1  "), &field, QRect());
        QVERIFY(isDataTipVisible());
        // Becomes null when the tip object is destroyed, which lets the test tell a closed tip
        // from a deleted one.
        QPointer<StudioToolTip> tip = dataTip();
        if (event == QLatin1String("move")) {
            QMoveEvent move(QPoint(30, 40), QPoint(0, 0));
            // sendEvent() delivers before it returns, unlike a posted event, so the tip's state
            // can be checked straight away.
            QApplication::sendEvent(&window, &move);
        } else if (event == QLatin1String("resize")) {
            QResizeEvent resize(QSize(700, 500), window.size());
            QApplication::sendEvent(&window, &resize);
        } else if (event == QLatin1String("other move")) {
            QMoveEvent move(QPoint(30, 40), QPoint(0, 0));
            QApplication::sendEvent(&field, &move);
        } else if (event == QLatin1String("press") || event == QLatin1String("double click")) {
            const QEvent::Type type = event == QLatin1String("press") ? QEvent::MouseButtonPress
                                                                       : QEvent::MouseButtonDblClick;
            QMouseEvent click(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&field, &click);
        } else if (event == QLatin1String("shortcut")) {
            QShortcutEvent shortcut(QKeySequence(QStringLiteral("Ctrl+K")), 0, false);
            QApplication::sendEvent(&field, &shortcut);
        } else {
            sendKey(&field, QEvent::KeyPress, event == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_A,
                    Qt::NoModifier);
            // Escape is used up by closing the tip and never reaches the field, while the letter
            // arrives as usual.
            QCOMPARE(field.keys, event == QLatin1String("escape") ? QList<int>{} : QList<int>{Qt::Key_A});
        }
        QCOMPARE(isDataTipVisible(), !closes);
        if (closes) {
            // The window lets go of the tip at once, but the object itself goes only when the
            // event loop runs, so the next check has to wait.
            QVERIFY(!dataTip());
            QTRY_VERIFY(!tip); // deleted later
        }
        // The rows that leave the tip open need this, or it would still be up when the next row
        // starts.
        closeDataTip();
    }

    // What activating the window schedules, by state and by whether the
    // Project window reports the solution changed on disk: the solution's
    // question only for a changed solution while idle, else the editors'.
    void activation_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("solutionChanged");
        QTest::addColumn<QString>("scheduled");
        QTest::newRow("idle, solution changed") << int(StudioWindow::Idle) << true << "checkProjectChanged";
        QTest::newRow("idle, solution unchanged -> refreshEditors") << int(StudioWindow::Idle) << false
                                                                   << "refreshEditors";
        // The solution stays marked as changed in this row and the next, so only the state can
        // explain the different result.
        QTest::newRow("building, solution changed") << int(StudioWindow::Building) << true << "refreshEditors";
        QTest::newRow("stopped, solution changed") << int(StudioWindow::DebugStopped) << true << "refreshEditors";
    }

    void activation()
    {
        QFETCH(int, state);
        QFETCH(bool, solutionChanged);
        QFETCH(QString, scheduled);
        StudioSettings settings;
        CancellingProjectSystem system;
        EventsWindow window;
        // Registered after the window's own Project window, so it answers.
        ChangedOnDiskProjectWindow projects;
        // The flag, the project system and the state are all set before show(), because activating
        // the window is what asks for them.
        projects.changed = solutionChanged;
        window.useProjectSystem(&system);
        window.setState(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The call is scheduled rather than made during the activation, so the test waits for the
        // first entry.
        QTRY_VERIFY(!window.called.isEmpty());
        QCOMPARE(window.called.first(), scheduled);
        // Every recorded call must be the expected one, but their number is left open:
        // refreshEditors twice passes, refreshEditors and checkProjectChanged together fail.
        QCOMPARE(window.called.filter(scheduled).size(), window.called.size());
    }

    void clock()
    {
        StudioSettings settings;
        EventsWindow window;
        auto *field = window.findChild<QLabel *>(QStringLiteral("Clock"));
        QVERIFY(field);
        QDateTime now(QDate(2025, 3, 3), QTime(9, 5, 59));
        // The function captures the variable by reference, so assigning to it moves the window's
        // time. The field is right without a tick, so setting the clock also refreshes it;
        // 09:05:59 shows as 09:05, with the seconds cut off and not rounded.
        window.windowEvents()->setClock([&now]() { return now; });
        QCOMPARE(field->text(), QStringLiteral("09:05"));
        QCOMPARE(field->toolTip(), QStringLiteral("Monday 3 March 2025"));
        // A marker to show when the tooltip is rewritten. At 23:59 on the same day it must
        // survive; at 00:00 on the next day the new date replaces it.
        field->setToolTip(QStringLiteral("kept"));
        now = QDateTime(QDate(2025, 3, 3), QTime(23, 59));
        window.windowEvents()->tickClock();
        QCOMPARE(field->text(), QStringLiteral("23:59"));
        QCOMPARE(field->toolTip(), QStringLiteral("kept"));
        now = QDateTime(QDate(2025, 3, 4), QTime(0, 0));
        window.windowEvents()->tickClock();
        QCOMPARE(field->text(), QStringLiteral("00:00"));
        QCOMPARE(field->toolTip(), QStringLiteral("Tuesday 4 March 2025"));
    }

    // A move or resize by the user (a spontaneous event) is remembered in
    // the normal state only; the window's own placement is not.
    void normalGeometry_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<bool>("kept");
        // This is the only row that is remembered. Each other row changes just one condition,
        // either who caused the event or the window's state.
        QTest::newRow("normal, by the user") << int(Qt::WindowNoState) << true << true;
        QTest::newRow("normal, by the program") << int(Qt::WindowNoState) << false << false;
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << true << false;
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << true << false;
        QTest::newRow("full screen") << int(Qt::WindowFullScreen) << true << false;
    }

    void normalGeometry()
    {
        QFETCH(int, state);
        QFETCH(bool, byUser);
        QFETCH(bool, kept);
        StudioSettings settings;
        EventsWindow window;
        // A rectangle unlike the window's real one, so an unwanted update is sure to show.
        const QRect before(1, 2, 3, 4);
        window.setNormalGeometry(before);
        // The window is not shown in this test, so no window-system events of its own mix with the
        // two built below. Their position and size agree with this geometry.
        window.setGeometry(40, 50, 300, 200);
        window.setWindowState(Qt::WindowStates(state));
        for (QEvent *event : std::initializer_list<QEvent *>{new QMoveEvent(QPoint(40, 50), QPoint(0, 0)),
                                                            new QResizeEvent(QSize(300, 200), QSize(10, 10))}) {
            // Sending would clear the spontaneous mark: the filter is asked
            // as the event loop asks it for a window-system event.
            if (byUser)
                QSpontaneKeyEvent::setSpontaneous(event);
            window.windowEvents()->eventFilter(&window, event);
            delete event;
        }
        QCOMPARE(window.normalGeometry(), kept ? QRect(40, 50, 300, 200) : before);
    }

    void closing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("errors");
        QTest::newRow("agreed") << int(EventsWindow::Agree) << true << 1 << 0;
        QTest::newRow("refused") << int(EventsWindow::Refuse) << false << 0 << 0;
        QTest::newRow("cancelled") << int(EventsWindow::Cancel) << false << 0 << 0;
        // Cancelling and failing both keep the window open and save nothing, but only a failure is
        // reported to the user.
        QTest::newRow("failed") << int(EventsWindow::Fail) << false << 0 << 1;
    }

    void closing()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, saves);
        QFETCH(int, errors);
        StudioSettings settings;
        EventsWindow window;
        window.closeAnswer = EventsWindow::CloseAnswer(answer);
        window.show();
        // close() runs the whole close handling before it returns, and its result says whether the
        // window accepted.
        QCOMPARE(window.close(), closed);
        QCOMPARE(window.isVisible(), !closed);
        // The solution is asked exactly once whatever the answer, and the operation passed is
        // "Exit".
        QCOMPARE(window.called, QStringList{QStringLiteral("tryCloseSolution Exit")});
        QCOMPARE(window.settingsSaves, saves);
        QCOMPARE(window.errors.size(), errors);
        // The flag follows the outcome and not the attempt: after a refusal, a cancel or an error
        // the window must not count as closing.
        QCOMPARE(window.windowEvents()->isClosing(), closed);
    }

    // Exiting during a build asks the build to stop and closes the window only once the state has
    // left Building.
    void exitWaitsForTheBuild()
    {
        StudioSettings settings;
        CancellingProjectSystem system;
        EventsWindow window;
        window.useProjectSystem(&system);
        window.show();
        window.setState(StudioWindow::Building);
        window.windowEvents()->exit();
        // The first request is made within exit() itself, before the event loop runs.
        QCOMPARE(system.cancels, 1);
        QTest::qWait(20);
        QVERIFY(window.isVisible());
        // The request is repeated while the build goes on, so the count grows during the short
        // wait above.
        QVERIFY(system.cancels > 1);
        window.setState(StudioWindow::Idle);
        QTRY_VERIFY(!window.isVisible());
        // However often the cancel was requested, the window closes once and saves once.
        QCOMPARE(window.settingsSaves, 1);
    }

    void fullScreenKeepsAHiddenStatusBar_data()
    {
        QTest::addColumn<QString>("statusBar");
        QTest::newRow("status bar off") << "No";
        QTest::newRow("status bar on") << "Yes";
    }

    void fullScreenKeepsAHiddenStatusBar()
    {
        QFETCH(QString, statusBar);
        StudioSettings settings;
        settings.set(QStringLiteral("Environment/Status Bar"), statusBar);
        EventsWindow window;
        window.show();
        // Set directly to match the row, so the test knows the bar's visibility before full screen
        // begins.
        window.statusBar()->setVisible(statusBar == QLatin1String("Yes"));
        StudioWindowEvents *events = window.windowEvents();
        events->viewFullScreenToggled(true);
        QVERIFY(events->fullScreenMenuItem());
        QVERIFY(window.menuBar()->actions().contains(events->fullScreenMenuItem()));
        // Full screen hides the bar in both rows; they differ only in what leaving brings back.
        QVERIFY(window.statusBar()->isHidden());
        QVERIFY(commandTable->findCommand(QStringLiteral("ViewFullScreen"))->isChecked());
        events->exitFullScreenMode();
        QVERIFY(!events->fullScreenMenuItem());
        // A bar hidden beforehand must stay hidden on leaving, and a visible one must return.
        // isHidden() reports the bar's own flag, whether or not its window is on screen.
        QCOMPARE(window.statusBar()->isHidden(), statusBar == QLatin1String("No"));
        QVERIFY(!commandTable->findCommand(QStringLiteral("ViewFullScreen"))->isChecked());
    }

    void targetStopped_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("focusSetting");
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("idle") << int(StudioWindow::Idle) << "Yes" << "Debug" << false;
        // From the running state the perspective stays as it was; it changes to Debug only in the
        // rows that start idle.
        QTest::newRow("running") << int(StudioWindow::DebugRunning) << "Yes" << "Standard" << false;
        // The setting governs only whether the window is restored from its minimised state. The
        // perspective still changes to Debug.
        QTest::newRow("idle, focus off") << int(StudioWindow::Idle) << "No" << "Debug" << true;
    }

    void targetStopped()
    {
        QFETCH(int, state);
        QFETCH(QString, focusSetting);
        QFETCH(QString, perspective);
        QFETCH(bool, minimised);
        StudioSettings settings;
        settings.set(QStringLiteral("Environment/Debugger/Focus On Breakpoint"), focusSetting);
        EventsWindow window;
        // A known starting point, so a final "Standard" means that no switch took place.
        window.setPerspective(QStringLiteral("Standard"));
        window.setState(state);
        // Starting minimised makes the effect of the focus setting visible: the flag is cleared
        // with "Yes" and kept with "No".
        window.setWindowState(Qt::WindowMinimized);
        window.targetStopped();
        QCOMPARE(window.state(), int(StudioWindow::DebugStopped));
        QCOMPARE(window.perspective(), perspective);
        QCOMPARE(bool(window.windowState() & Qt::WindowMinimized), minimised);
    }

    // The properties are reached by name through QObject. setProperty() returns true only for a
    // declared property, so a renamed one fails here instead of quietly becoming a dynamic
    // property.
    void fileDialogProperties()
    {
        StudioSettings settings;
        EventsWindow window;
        QObject *events = window.windowEvents();
        QVERIFY(events->setProperty("fileDialogInitialDirectory", QStringLiteral("/tmp/start")));
        QCOMPARE(events->property("fileDialogInitialDirectory").toString(), QStringLiteral("/tmp/start"));
        QVERIFY(events->setProperty("fileDialogDefaultFilter", QStringLiteral("*.h")));
        // Only containment is checked, since the filter may be read back with other text around
        // the pattern.
        QVERIFY(events->property("fileDialogDefaultFilter").toString().contains(QStringLiteral("*.h")));
    }

public Q_SLOTS:
    // sender() is valid only while a signal is calling this slot, so it must not be called
    // directly. The test compares the object name with the command's name, so the two have to be
    // the same.
    void noteActivation() { m_activated << sender()->objectName(); }

private:
    QStringList m_activated;
};

TESSARY_GUI_TEST_MAIN(TestWindowEvents)
#include "tst_windowevents.moc"
