// Keystroke recording from the window's commands, the perspective buttons and
// their effect on debugging, the studio search and the undo list's widget.

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeedit.h"
#include "help/historylistview.h"
#include "help/historymanager.h"
#include "framework/documents/spotlightinterface.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/qundowidget.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiorecording.h"
#include "support/bookmark.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The debug operations a perspective switch may start, counted.
class DebugOperations : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Counters rather than flags, so that a second, unwanted call shows up as 2.
    int stepOvers = 0;
    int stops = 0;
public Q_SLOTS:
    // Nothing connects this slot here. Being a child of the window is what lets the recorder reach
    // it, and another child with the same slot can answer first if it stands earlier in the child
    // list.
    void debugStepOverClicked() { ++stepOvers; }
    void debugStopClicked() { ++stops; }
};

// Finds every line holding the text.
class TestSearcher : public QObject, public SpotlightInterface
{
public:
    using QObject::QObject;
    // Logs the query as it arrives, then adds one match whose title carries it: "led init" comes
    // back as the title "a.c: led init". A test can therefore check both the text handed over and
    // the text displayed.
    void spotlightFind(const QString &text, HistoryManager *results) override
    {
        asked.append(text);
        Bookmark match(QStringLiteral("/src/a.c"), 3, 0, QStringLiteral("a.c: ") + text, 0, 0, 0, QString(), 0);
        results->add(match);
    }
    QStringList asked;
};

// Lists the enabled recording commands in the fixed order start, pause, stop, cancel, play. The
// results are compared as whole lists, so idleCommands and recordingCommands have to keep that
// order.
QStringList enabledCommands()
{
    QStringList names;
    for (const char *name : {"MacroStartRecording", "MacroPauseRecording", "MacroStopRecording",
                             "MacroCancelRecording", "MacroPlayRecording"}) {
        if (tableCommand(name)->isEnabled())
            names.append(QString::fromLatin1(name));
    }
    return names;
}

// Records the windows it is asked to show.
class ShowRecordingWindow : public TestStudioWindow
{
public:
    using TestStudioWindow::showWindow;
    // Notes the widget before the base class acts on it, so the order in the list is the order of
    // the requests. The using-declaration above keeps any other overloads of the base visible,
    // which this override would otherwise hide.
    void showWindow(QWidget *widget) override
    {
        shown.append(widget);
        TestStudioWindow::showWindow(widget);
    }
    QList<QWidget *> shown;
};

// A window with its recorder, a code editor and a widget that is no editor. The order of the
// members matters: the settings are made before the window and destroyed after it, and the
// recorder and the line edit are initialised from the finished window.
struct Fixture
{
    StudioSettings settings;
    ShowRecordingWindow window;
    StudioRecording *recording = StudioRecording::of(&window);
    // Null until shown() has run.
    CodeEdit *editor = nullptr;
    // Owned by the window. It takes the focus where a test needs it outside a code editor.
    QLineEdit *outside = new QLineEdit(&window);

    // Has to succeed before anything else is used. The keystroke recorder is shared by the tests
    // of the process, so a recording left by an earlier one is cancelled first. The wait for
    // activation matters because a widget gets the keyboard focus only in an active window.
    bool shown()
    {
        keystrokeRecorder().cancel();
        editor = window.newTextEditor(QStringLiteral("File%1.txt"));
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Polls until the application reports the widget as focused, and returns false when that
    // doesn't happen in time. Call it after shown().
    bool focus(QWidget *widget)
    {
        widget->setFocus();
        return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
    }
};

// Play counts as enabled in the idle state even when no keystrokes are held: cancelLeavesNothing
// expects this same list after the recording was thrown away.
const QStringList idleCommands{"MacroStartRecording", "MacroPlayRecording"};
const QStringList recordingCommands{"MacroPauseRecording", "MacroStopRecording", "MacroCancelRecording"};

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the focus in a line edit a start is refused: the commands, the recorder's state and the
    // shortcut stay as they were, and only a message tells the user why.
    void startOnlyInCodeEditor()
    {
        Fixture fixture;
        QVERIFY(fixture.shown());
        QVERIFY(fixture.focus(fixture.outside));
        // An accepted start would move this key to the stop command, so finding it in place at the
        // end shows that the refusal came before the move.
        tableCommand("MacroStartRecording")->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        // Taken as found instead of compared with idleCommands, so the test does not depend on
        // which commands are enabled before a first recording.
        const QStringList before = enabledCommands();
        fixture.recording->startRecording();
        QCOMPARE(enabledCommands(), before);
        QCOMPARE(keystrokeRecorder().state(), KeystrokeRecorder::Idle);
        QCOMPARE(fixture.window.messages.value(fixture.window.messages.size() - 1),
                 QStringLiteral("Put the keyboard focus in a code editor to record its keystrokes."));
        QCOMPARE(tableCommand("MacroStartRecording")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    }

    // One recording from start to replay. The text in the editor tells at each stage whether
    // playing took effect.
    void startStopAndPlay()
    {
        Fixture fixture;
        QVERIFY(fixture.shown());
        QVERIFY(fixture.focus(fixture.editor));
        QAction *start = tableCommand("MacroStartRecording");
        QAction *stop = tableCommand("MacroStopRecording");
        // The key sits on one command and the other has none, which makes the exchange visible:
        // while recording, stop holds Ctrl+Shift+R and start is empty, and after the stop it is
        // the reverse. The same key thus starts and ends a recording.
        start->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        stop->setShortcut(QKeySequence());

        fixture.recording->startRecording();
        QCOMPARE(enabledCommands(), recordingCommands);
        QCOMPARE(fixture.window.messages.value(fixture.window.messages.size() - 1),
                 QStringLiteral("Recording keystrokes: Stop Recording ends the recording."));
        QCOMPARE(stop->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        QVERIFY(start->shortcut().isEmpty());
        QCOMPARE(keystrokeRecorder().state(), KeystrokeRecorder::Recording);

        fixture.recording->pauseRecording(true);
        QCOMPARE(keystrokeRecorder().state(), KeystrokeRecorder::Paused);
        fixture.recording->pauseRecording(false);
        QCOMPARE(keystrokeRecorder().state(), KeystrokeRecorder::Recording);

        // The text goes into the buffer and is recorded at the same time.
        fixture.editor->typeText(QStringLiteral("ab"));
        QCOMPARE(inspect(fixture.editor).buffer().lineText(0), QStringLiteral("ab"));
        // Playing while recording does nothing.
        fixture.recording->playRecording();
        QCOMPARE(inspect(fixture.editor).buffer().lineText(0), QStringLiteral("ab"));

        // Checked on purpose just before the stop, so that the unchecked state found below must be
        // the work of stopRecording().
        tableCommand("MacroPauseRecording")->setChecked(true);
        fixture.recording->stopRecording();
        QCOMPARE(enabledCommands(), idleCommands);
        QCOMPARE(start->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        QVERIFY(stop->shortcut().isEmpty());
        QVERIFY(!tableCommand("MacroPauseRecording")->isChecked());
        QCOMPARE(keystrokeRecorder().state(), KeystrokeRecorder::Idle);
        // A stop keeps the keystrokes for playing, where a cancel drops them.
        QVERIFY(!keystrokeRecorder().keystrokes().isEmpty());
        // The recording plays after the stop.
        fixture.recording->playRecording();
        // The typed "ab" followed by the replayed "ab".
        QCOMPARE(inspect(fixture.editor).buffer().lineText(0), QStringLiteral("abab"));
    }

    // Cancelling drops the recorded keystrokes but does not undo the typing: "x" stays in the
    // buffer, and playing afterwards adds no second one.
    void cancelLeavesNothing()
    {
        Fixture fixture;
        QVERIFY(fixture.shown());
        QVERIFY(fixture.focus(fixture.editor));
        fixture.recording->startRecording();
        fixture.editor->typeText(QStringLiteral("x"));
        fixture.recording->cancelRecording();
        QCOMPARE(enabledCommands(), idleCommands);
        QCOMPARE(keystrokeRecorder().state(), KeystrokeRecorder::Idle);
        QVERIFY(keystrokeRecorder().keystrokes().isEmpty());
        fixture.recording->playRecording();
        QCOMPARE(inspect(fixture.editor).buffer().lineText(0), QStringLiteral("x"));
    }

    void perspectiveButton()
    {
        Fixture fixture;
        // Declared after the fixture and therefore destroyed before it, while the window and its
        // recorder still exist.
        QWidget strip;
        QToolButton *first = fixture.recording->createPerspectiveButton(&strip, QIcon(), QStringLiteral("Debug"));
        QCOMPARE(first->text(), QStringLiteral("Debug"));
        QVERIFY(first->minimumWidth() >= 64);
        QVERIFY(first->minimumHeight() >= 56);
        QVERIFY(first->isCheckable());
        QVERIFY(first->autoRaise());
        QVERIFY(first->toolTip().isEmpty());
        QCOMPARE(first->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // A second button of the name takes the first one's place.
        QToolButton *second = fixture.recording->createPerspectiveButton(&strip, QIcon(), QStringLiteral("Debug"));
        // Cleared first, so that a check mark found on this button later could only come from the
        // perspective switch.
        first->setChecked(false);
        fixture.window.setPerspective(QStringLiteral("Debug"));
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
    }

    // Follows both counters through a series of clicks: the step over is asked for on entering
    // "Debug", not on a repeated click, and the stop on going to "Standard" while the stop command
    // is enabled.
    void debugPerspectiveStartsOnce()
    {
        Fixture fixture;
        auto *debug = new DebugOperations(&fixture.window);
        // The window's own debug control offers the step slot too: moved
        // behind the recorder (a new parent puts a child last), the recorder
        // answers the button.
        auto *control = fixture.window.findChild<StudioDebugControl *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(control);
        // The parent is cleared first because setting the parent an object already has does
        // nothing and would leave its place in the child list unchanged.
        control->setParent(nullptr);
        control->setParent(&fixture.window);
        QWidget strip;
        QToolButton *debugButton =
            fixture.recording->createPerspectiveButton(&strip, QIcon(), QStringLiteral("Debug"));
        QToolButton *standard =
            fixture.recording->createPerspectiveButton(&strip, QIcon(), QStringLiteral("Standard"));
        // Starting outside "Debug" makes the first click below a real change of perspective.
        fixture.window.setPerspective(QStringLiteral("Standard"));
        // The enabled states stand for the debug session: with stop disabled none is running, so
        // the first return to "Standard" must not count a stop.
        tableCommand("Debug.StepOver")->setEnabled(true);
        tableCommand("Debug.Stop")->setEnabled(false);
        debugButton->click();
        debugButton->click();
        QCOMPARE(fixture.window.perspective(), QStringLiteral("Debug"));
        QCOMPARE(debug->stepOvers, 1);
        // "Standard" stops a running session, and only a running one.
        standard->click();
        QCOMPARE(debug->stops, 0);
        // Entering "Debug" anew asks for the second step over, which is why the count ends at 2
        // after three clicks on this button.
        debugButton->click();
        tableCommand("Debug.Stop")->setEnabled(true);
        standard->click();
        QCOMPARE(debug->stops, 1);
        QCOMPARE(fixture.window.perspective(), QStringLiteral("Standard"));
        QCOMPARE(debug->stepOvers, 2);
    }

    void welcomeShowsTheDashboard()
    {
        Fixture fixture;
        QWidget dashboard;
        // A plain widget under the dashboard's name is enough, since the test only looks at which
        // widget the window is asked to show.
        LaterObjects::instance().registerObject(QStringLiteral("DashboardWindow"), &dashboard);
        QWidget strip;
        QToolButton *welcome = fixture.recording->createPerspectiveButton(&strip, QIcon(), QStringLiteral("Welcome"));
        fixture.window.setPerspective(QStringLiteral("Standard"));
        welcome->click();
        QCOMPARE(fixture.window.perspective(), QStringLiteral("Welcome"));
        QCOMPARE(fixture.window.shown, QList<QWidget *>{&dashboard});
    }

    void studioSearch()
    {
        Fixture fixture;
        // Found by name, not through the fixture. An uneditable combo box has no line edit, so the
        // check below also proves that text can be typed into it.
        auto *box = qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QStringLiteral("SearchStudio")));
        QVERIFY(box && box->lineEdit());
        // Nothing registers the searcher, so being a child of the window is what lets the search
        // find it.
        auto *searcher = new TestSearcher(&fixture.window);
        box->setEditText(QStringLiteral("   "));
        fixture.recording->searchStudio();
        QVERIFY(searcher->asked.isEmpty());
        // No result display yet (the Waypoints window has a list of its own).
        QVERIFY(!fixture.window.findChild<HistoryListView *>(QStringLiteral("Search")));
        // A blank query asks no searcher and makes no result list, yet the box is still emptied.
        QVERIFY(box->currentText().isEmpty());

        box->setEditText(QStringLiteral("  led   init "));
        // Created after the text is set, so it sees only what the search does. Its count of 0 at
        // the end means that the box is emptied without announcing the change.
        QSignalSpy edits(box, &QComboBox::editTextChanged);
        fixture.recording->searchStudio();
        // The outer blanks are gone and the inner run is reduced to one: "  led   init " arrives
        // as "led init".
        QCOMPARE(searcher->asked, QStringList{"led init"});
        auto *results = fixture.window.findChild<HistoryListView *>(QStringLiteral("Search"));
        QVERIFY(results);
        QCOMPARE(results->topLevelItemCount(), 1);
        QCOMPARE(results->topLevelItem(0)->text(0), QStringLiteral("a.c: led init"));
        QCOMPARE(results->headerItem()->text(0), QStringLiteral("Title"));
        QCOMPARE(results->columnCount(), 1);
        QVERIFY(box->currentText().isEmpty());
        QCOMPARE(edits.count(), 0);
        delete results;
    }

    void undoWidget()
    {
        QUndoWidget redo(nullptr, QStringLiteral("Redo"));
        // The label speaks of one action although the list is still empty.
        QCOMPARE(redo.label()->text(), QStringLiteral("Redo 1 Action"));
        QCOMPARE(redo.listBox()->width(), 170);
        QCOMPARE(redo.listBox()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(redo.listBox()->selectionMode(), QAbstractItemView::MultiSelection);
    }

    // A release of the left button alone, without a press, picks the entry and closes the menu. A
    // release of the right button does neither.
    void undoListRelease()
    {
        QMenu menu;
        auto *undo = new QUndoWidget(&menu, QStringLiteral("Undo"));
        for (const char *text : {"Typing", "Paste", "Delete", "Indent"})
            undo->listBox()->addItem(QString::fromLatin1(text));
        // A menu shows actions, not bare widgets, so this one carries the undo widget and takes
        // ownership of it.
        auto *action = new QWidgetAction(&menu);
        action->setDefaultWidget(undo);
        menu.addAction(action);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QMyListBox *list = undo->listBox();
        QSignalSpy selected(list, &QMyListBox::selected);
        // Row 2 counted from zero, "Delete". The rectangle is in viewport coordinates, so the
        // events have to go to the viewport and not to the list.
        const QPoint third = list->visualItemRect(list->item(2)).center();
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, third);
        QCOMPARE(selected.count(), 0);
        QVERIFY(menu.isVisible());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 2);
        QVERIFY(!menu.isVisible());
    }
};

// The moc output is included below because classes with Q_OBJECT are declared in this source file
// itself.
TESSARY_GUI_TEST_MAIN(TestRecording)
#include "tst_recording.moc"
