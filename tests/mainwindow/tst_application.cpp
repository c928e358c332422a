// The IDE's application object: what notify() does with keys, input and
// timers while busy, deferred actions and focus requests, files the system
// opens, the modifier announcements, and what the constructor sets up.

#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "mainwindow/studiowindow/studioapplication.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "support/installation.h"

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QSignalSpy>
#include <QTimer>

namespace {

// An object with the signal a deferred action emits.
class Activatable : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void activated();
};

// Counts the events of the deferred-action type that reach it.
class UserEventCounter : public QObject
{
public:
    int received = 0;

protected:
    // The event still goes on to QObject after it is counted. A count above zero means that it got
    // past the application's notify() to the object it was posted to.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            ++received;
        return QObject::event(event);
    }
};

// An object whose posted event throws on delivery.
class ThrowingReceiver : public QObject
{
public:
    bool sawNesting = false;

protected:
    bool event(QEvent *event) override
    {
        // A type other than QEvent::User, which the application finishes itself and would not let
        // through to this object.
        if (event->type() != QEvent::Type(QEvent::User + 1))
            return QObject::event(event);
        // Read before the throw, while the event loop that delivers this event is still running.
        sawNesting = StudioApplication::inProcessEvents();
        throw HException("delivery failed");
    }
};

// The main window with the operations the application object calls.
class AppTestWindow : public TestStudioWindow
{
    Q_OBJECT
public:
    // The slots add their own names, so a comparison with this list checks which operations ran,
    // how often and in what order.
    QStringList called;

public Q_SLOTS:
    void cancelOperation() { called << QStringLiteral("cancelOperation"); }
    void helpHelpClicked() { called << QStringLiteral("helpHelpClicked"); }
    void windowCloseFocused() { called << QStringLiteral("windowCloseFocused"); }
};

// The object made in the main wrapper at the end of the file; constructionSettings() checks first
// that there is one.
StudioApplication *application()
{
    return StudioApplication::instance();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows of the one it is named after. All of them share one application object, so a
// test that changes its state (busy, tracked modifiers) has to put it back or set it afresh.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructionSettings()
    {
        QVERIFY(application());
        QCOMPARE(StudioApplication::identityText(), QStringLiteral("Tessary Systems Lumora for ARM 5.3"));
        // A palette keeps a colour for each group, so a shadow set for one group alone would not
        // show in the others.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(QApplication::palette().color(group, QPalette::Shadow), QColor(0x69, 0x69, 0x69));
        QCOMPARE(QCoreApplication::libraryPaths().value(0), installDirectory().toString() + QStringLiteral("/bin"));
        // The installation's directory goes in front of other paths and does not replace them.
        QVERIFY(QCoreApplication::libraryPaths().size() > 1);
        // The wrapper chooses this platform only where the environment names none, so this check
        // holds only for a run on "offscreen".
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QWidget shown;
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    }

    // Key presses (true) and releases with the modifiers the platform
    // sends (those held before the key: Qt adds or removes the key's own),
    // against the modifiers announced through the GUI host.
    void controlModifierAnnouncements_data()
    {
        // The first three lists run in parallel: entry i of each describes one key event.
        // `announced` has its own length, since an event that changes nothing relevant announces
        // nothing.
        QTest::addColumn<QList<bool>>("presses");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<QList<int>>("announced");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int control = Qt::Key_Control;
        const int shiftKey = Qt::Key_Shift;
        QTest::newRow("control alone") << QList<bool>{true} << QList<int>{control} << QList<int>{0} << QList<int>{ctrl};
        // Each of the four events changes the set while Control is involved, so there are four
        // announcements, the last one 0 for no modifier left.
        QTest::newRow("shift added, then released in turn")
            << QList<bool>{true, true, false, false} << QList<int>{control, shiftKey, shiftKey, control}
            << QList<int>{0, ctrl, ctrl | shift, ctrl} << QList<int>{ctrl, ctrl | shift, ctrl, 0};
        // The same four keys give only two announcements: after Control goes up with Shift still
        // held, neither that release nor Shift's is announced. Compare the next row, where
        // releasing Control alone announces 0.
        QTest::newRow("shift added, control released first")
            << QList<bool>{true, true, false, false} << QList<int>{control, shiftKey, control, shiftKey}
            << QList<int>{0, ctrl, ctrl | shift, shift} << QList<int>{ctrl, ctrl | shift};
        QTest::newRow("control released") << QList<bool>{true, false} << QList<int>{control, control}
                                          << QList<int>{0, ctrl} << QList<int>{ctrl, 0};
        // Shift counts only together with Control, so pressing and releasing it alone announces
        // nothing.
        QTest::newRow("shift only") << QList<bool>{true, false} << QList<int>{shiftKey, shiftKey}
                                    << QList<int>{0, shift} << QList<int>{};
        // The letter leaves the modifiers as they were, so Control is not announced a second time.
        QTest::newRow("control with a letter") << QList<bool>{true, true} << QList<int>{control, int(Qt::Key_A)}
                                               << QList<int>{0, ctrl} << QList<int>{ctrl};
    }

    void controlModifierAnnouncements()
    {
        QFETCH(QList<bool>, presses);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, modifiers);
        QFETCH(QList<int>, announced);
        KeyRecorder widget;
        // The application remembers the modifiers between events, and a row such as "control
        // alone" ends with the key still down. The reset comes before the connection, so that
        // whatever it announces is not recorded.
        application()->trackKeyboardModifiers(Qt::NoModifier);
        QList<int> seen;
        const QMetaObject::Connection connection = connect(
            guiHost(), &GuiHost::controlKeyboardModifierChanged, this,
            [&seen](Qt::KeyboardModifiers m) { seen.append(int(m)); });
        for (int i = 0; i < keys.size(); ++i)
            sendKey(&widget, presses.at(i) ? QEvent::KeyPress : QEvent::KeyRelease, keys.at(i),
                    Qt::KeyboardModifiers(modifiers.at(i)));
        // The lambda refers to the local `seen`, while the test object lives on after this
        // function. Disconnecting before the comparison matters because a failed QCOMPARE returns
        // at once.
        disconnect(connection);
        QCOMPARE(seen, announced);
    }

    void userEventsAreFinishedByTheApplication()
    {
        UserEventCounter receiver;
        // Three events go to the receiver: a plain one, a deferred action with a living target,
        // and one whose target is deleted before delivery. None may reach the receiver, and only
        // the living target emits its signal.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        Activatable target;
        QSignalSpy activations(&target, &Activatable::activated);
        QCoreApplication::postEvent(&receiver, new DeferredAction(&target));
        auto *gone = new Activatable;
        QCoreApplication::postEvent(&receiver, new DeferredAction(gone));
        // Deleted while its event is still in the queue, so the delivery has to notice that the
        // target is gone.
        delete gone;
        QCoreApplication::processEvents();
        QCOMPARE(receiver.received, 0);
        QCOMPARE(activations.count(), 1);
    }

    void deferredFocus()
    {
        QWidget window;
        auto *first = new QLineEdit(&window);
        auto *second = new QLineEdit(&window);
        auto *third = new QLineEdit(&window);
        window.show();
        // QApplication::focusWidget() is null unless a window of the application is active, so the
        // comparisons below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        UserEventCounter receiver;
        // The widget to focus travels in the event; the receiver it is posted to only shows that
        // the event goes no further than the application.
        QCoreApplication::postEvent(&receiver, new DeferredFocusEvent(second));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), second);
        QCoreApplication::postEvent(&receiver, new DeferredFocusEvent(third));
        // The request outlives its widget: the focus must then stay where the previous request put
        // it.
        delete third;
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), second);
        QCOMPARE(receiver.received, 0);
    }

    void filesOpenedBySystem()
    {
        QTemporaryDir directory;
        const QString existing = writeTestFile(directory, QStringLiteral("main.c"), "int main;\n").toString();
        const QString missing = directory.filePath(QStringLiteral("missing.c"));
        // Taken as the starting point because the application may already hold files; the
        // comparisons below are relative to it.
        const QStringList before = application()->pendingOpenFiles();
        QFileOpenEvent missingEvent(missing);
        QCoreApplication::sendEvent(application(), &missingEvent);
        QCOMPARE(application()->pendingOpenFiles(), before);
        QFileOpenEvent existingEvent(existing);
        QCoreApplication::sendEvent(application(), &existingEvent);
        // No main window exists yet, so the file is kept for later. The missing file was dropped,
        // not kept.
        QCOMPARE(application()->pendingOpenFiles(), before + QStringList{existing});

        // From here on there is a window: the same event goes to its openFile() and the pending
        // list stays as it was. The settings are declared before the window so that they are
        // destroyed after it.
        StudioSettings settings;
        TestStudioWindow window;
        QFileOpenEvent again(existing);
        QCoreApplication::sendEvent(application(), &again);
        QFileOpenEvent missingAgain(missing);
        QCoreApplication::sendEvent(application(), &missingAgain);
        QCOMPARE(window.openedFiles, QStringList{existing});
        QCOMPARE(application()->pendingOpenFiles(), before + QStringList{existing});
    }

    void busyApplication()
    {
        StudioSettings settings;
        AppTestWindow window;
        KeyRecorder widget;
        QListView list;
        // The two timers differ only in their parent, a list view against a plain object. Each is
        // declared after its parent and so destroyed before it; the other way round the parent
        // would try to delete an object on the stack.
        QTimer listTimer(&list);
        QObject plain;
        QTimer plainTimer(&plain);
        QSignalSpy listTicks(&listTimer, &QTimer::timeout);
        QSignalSpy plainTicks(&plainTimer, &QTimer::timeout);
        application()->setBusy(true);
        // While busy none of the three keys reaches the widget, and only the plain Escape cancels:
        // with Shift held it is swallowed like the letter.
        sendKey(&widget, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        sendKey(&widget, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        sendKey(&widget, QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
        listTimer.start(1);
        plainTimer.start(1);
        // Long against the 1 ms intervals, so no tick of the plain timer means that it is held
        // back and not merely late.
        QTest::qWait(50);
        // Before the comparisons, since a failed one returns at once and would leave the shared
        // application busy for the tests that follow.
        application()->setBusy(false);
        QCOMPARE(widget.keys, QList<int>{});
        QCOMPARE(window.called, QStringList{QStringLiteral("cancelOperation")});
        QVERIFY(listTicks.count() > 0);
        QCOMPARE(plainTicks.count(), 0);
        // The held timer was not stopped: it ticks again once the application is no longer busy
        // and the event loop runs.
        QTRY_VERIFY(plainTicks.count() > 0);
    }

    void keysBeforeWidgets()
    {
        StudioSettings settings;
        AppTestWindow window;
        KeyRecorder widget;
        // F1 and Ctrl+W run the window's operation and are still delivered to the widget, unlike
        // the keys of a busy application.
        sendKey(&widget, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCOMPARE(window.called, QStringList{QStringLiteral("helpHelpClicked")});
        QCOMPARE(widget.keys, QList<int>{Qt::Key_F1});
        window.called.clear();
        widget.keys.clear();
        sendKey(&widget, QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(window.called, QStringList{QStringLiteral("windowCloseFocused")});
        QCOMPARE(widget.keys, QList<int>{Qt::Key_W});
        window.called.clear();
        // The modifiers have to match exactly: with Shift added, neither key runs its operation.
        sendKey(&widget, QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
        sendKey(&widget, QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window.called, QStringList{});
    }

    // Alt and Alt+Shift keys run the enabled command of the table that has
    // the key; the key still reaches the widget.
    void altKeysRunCommands_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("runs");
        QTest::newRow("alt, enabled") << int(Qt::AltModifier) << true << 1;
        QTest::newRow("alt shift, enabled") << int(Qt::AltModifier | Qt::ShiftModifier) << true << 1;
        QTest::newRow("alt, disabled") << int(Qt::AltModifier) << false << 0;
        // The command gets exactly this combination as its shortcut and is enabled, yet must not
        // run: Control takes the key out of the Alt handling.
        QTest::newRow("control alt, enabled") << int(Qt::AltModifier | Qt::ControlModifier) << true << 0;
    }

    void altKeysRunCommands()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);
        QFETCH(int, runs);
        StudioSettings settings;
        AppTestWindow window;
        QAction *command = commandTable->findCommand(QStringLiteral("ViewToggleDocks"));
        QVERIFY(command);
        // The shortcut is set to the very key sent below, so a row's result depends on the
        // modifiers and the enabled state alone and not on the command's usual shortcut.
        command->setShortcut(QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key_F12)));
        command->setEnabled(enabled);
        // The signal is named as a string because QAction itself declares no activated(); the
        // string is looked up in the object's real class at run time.
        QSignalSpy activations(command, SIGNAL(activated()));
        KeyRecorder widget;
        sendKey(&widget, QEvent::KeyPress, Qt::Key_F12, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(activations.count(), runs);
        QCOMPARE(widget.keys, QList<int>{Qt::Key_F12});
    }

    void applicationActivationRestoresTheWindow()
    {
        StudioSettings settings;
        AppTestWindow window;
        // Both states at once: activation must take away only the minimized one. A plain return to
        // the normal state would lose the maximized one as well.
        window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        QEvent activate(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(application(), &activate);
        QCOMPARE(window.windowState(), Qt::WindowStates(Qt::WindowMaximized));
    }

    // Last: an exception through the event loop leaves Qt's own state as it
    // finds it only as far as the nesting count is concerned.
    void processEventsNestingSurvivesExceptions()
    {
        // The count must start at zero, or the last check could not tell a leftover of this test
        // from an earlier one.
        QVERIFY(!StudioApplication::inProcessEvents());
        ThrowingReceiver receiver;
        // Posted, not sent, so that the exception is thrown from inside processEvents() and passes
        // through it on its way to the handler below.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(QEvent::User + 1)));
        bool thrown = false;
        try {
            StudioApplication::processEvents();
        } catch (const HException &) {
            thrown = true;
        }
        QVERIFY(thrown);
        QVERIFY(receiver.sawNesting);
        // The count has to go down on the way out by exception too; otherwise the application
        // would report itself inside processEvents() from then on.
        QVERIFY(!StudioApplication::inProcessEvents());
    }

    // A box that closes and leaves no window of the program active (the
    // window system gave the focus to none, as an X server without a window
    // manager does) gives the activation back to the window it was shown
    // over, or to the main window, so that the window's shortcuts run
    // again; a box hidden while another window was active changes nothing.
    void activationComesBackAfterABox_data()
    {
        QTest::addColumn<bool>("overMain");
        QTest::addColumn<bool>("boxActive");
        QTest::addColumn<bool>("mainActiveAfter");
        QTest::newRow("a box over the main window") << true << true << true;
        QTest::newRow("a box over no window") << false << true << true;
        // Another window took the activation before the box was hidden, so there is nothing to
        // give back and the main window must stay inactive.
        QTest::newRow("a box that was not the active window") << false << false << false;
    }
    void activationComesBackAfterABox()
    {
        QFETCH(bool, overMain);
        QFETCH(bool, boxActive);
        QFETCH(bool, mainActiveAfter);
        StudioSettings settings;
        AppTestWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget other(nullptr, Qt::Dialog);
        // Without a parent the box was shown over no window, which leaves the main window as the
        // one to activate.
        QWidget box(overMain ? &window : nullptr, Qt::Dialog);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Activating the other window first means that the box is no longer the active one when it
        // is hidden.
        if (!boxActive) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        box.hide();
        if (mainActiveAfter) {
            // The activation comes back through the event loop, so the check is repeated until it
            // holds or times out.
            QTRY_VERIFY(window.isActiveWindow());
        } else {
            // Pending events run first, so that an activation wrongly handed to the main window
            // would take effect before the check.
            QApplication::processEvents();
            QVERIFY(other.isActiveWindow());
        }
    }
};

// The platform is chosen when the application object is constructed, so the variable is set before
// that. The temporary settings root is also made before the application and, as a local declared
// earlier, outlives it.
QTEST_MAIN_WRAPPER(TestApplication,
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    guitest::TemporarySettingsRoot settingsRoot;
    StudioApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);)
#include "tst_application.moc"
