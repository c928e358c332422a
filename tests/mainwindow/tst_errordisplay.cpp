// How the main window shows errors, what it does when the installed packages
// change, the label of the undo list, and the context scripts run in.

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/qundowidget.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "mainwindow/studiowindow/studiosettingservices.h"
#include "project/propertyclass.h"
#include "tests/guitest.h"
#include "tests/mainwindow/reactionwindow.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

// What the help browser shows, as the window's link handling offers it.
class BrowserAddress : public QObject
{
    Q_OBJECT
public:
    // The window becomes the parent and so the owner, which is why a test can create this object
    // with a plain new and never delete it.
    explicit BrowserAddress(QObject *window, const QString &address) : QObject(window), m_address(address) {}
    // Invokable, so a caller can reach it by name through the meta-object without knowing this
    // class.
    Q_INVOKABLE QString currentURL() const { return m_address; }

private:
    QString m_address;
};

// The help contents, counting how often its packages are refilled.
class RecordingHelpContents : public QObject, public StudioHelpContents
{
public:
    RecordingHelpContents() { LaterObjects::instance().registerObject(QStringLiteral("HelpContentsWindow"), this); }
    // Registers null under the same name, so the registry keeps no pointer to a destroyed object
    // when the next data row builds its own.
    ~RecordingHelpContents() override
    {
        LaterObjects::instance().registerObject(QStringLiteral("HelpContentsWindow"), nullptr);
    }
    void populatePackages() override { ++refills; }
    int refills = 0;
};

// Receives a posted event while a script runs, and may then ask the script
// to stop.
class PostedEventReceiver : public QObject
{
public:
    explicit PostedEventReceiver(StudioScriptRunner *runner, bool stop) : m_runner(runner), m_stop(stop) {}
    bool delivered = false;

protected:
    // Events of type QEvent::User and above arrive here. When one is delivered during a script,
    // this runs on the same thread inside the evaluation, so the stop request is made while the
    // script is still on the call stack.
    void customEvent(QEvent *) override
    {
        delivered = true;
        if (m_stop)
            m_runner->requestStop();
    }

private:
    StudioScriptRunner *m_runner;
    bool m_stop;
};

// The boxes opened by `action`, by heading; a box that opens is answered.
template<typename Action>
QStringList boxesOpenedBy(Action action)
{
    // Clears first, so that answers and headings left by an earlier caller are not counted. The
    // log is then copied out before the queue is cleared again.
    MessageBoxAnswerQueue::clear();
    MessageBoxAnswerQueue::push({StudioDialog::Ok, StudioDialog::Ok});
    action();
    const QStringList log = MessageBoxAnswerQueue::log();
    MessageBoxAnswerQueue::clear();
    return log;
}

// Sets "Environment/Error Display Mode" by its index. Its choice texts come
// from the GUI text store, which the tests do not load: stand-ins.
void setErrorDisplayMode(StudioSettings &settings, int index)
{
    EnvironmentPropertyValue *mode = settings.settings->setting(QStringLiteral("Environment/Error Display Mode"));
    const QStringList choices{QStringLiteral("Message Box"), QStringLiteral("Status Bar"),
                              QStringLiteral("Status Bar Only")};
    // The choices have to be in place before the value is set, because the value is one of these
    // texts. An index from 0 to 2 is required, as at() does not accept others.
    const_cast<PropertyClass *>(mode->propertyClass())->setChoices(choices);
    mode->setPropertyValue(choices.at(index));
}

// The pointer moved over the list, without a button held.
void movePointer(QWidget *viewport, const QPoint &position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(viewport->mapToGlobal(position)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so callers can check the label and the selection at
    // once. It does not take ownership, so the event may live on the stack.
    QCoreApplication::sendEvent(viewport, &move);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot it is named after. That slot runs once per row, so settings and windows are built afresh
// for every row.
class TestErrorDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayError_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("statusBarShown");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("statusText");
        const QStringList box{QStringLiteral("Error reported")};
        QTest::newRow("mode 0 with the status bar shown") << 0 << true << false << box << QString();
        // The text "Cannot read it.<p>Check the <p>file." has no blank before its first <p> and
        // one before its second, so replacing each with a blank leaves one blank after "it." and
        // two after "the".
        QTest::newRow("another mode: the status bar, a blank for each <p>")
            << 1 << true << false << QStringList() << QStringLiteral("Cannot read it. Check the  file.");
        // Same mode as the row above, but with no bar to show the text the error falls back to a
        // box.
        QTest::newRow("the status bar hidden") << 1 << false << false << box << QString();
        // The bar is shown and the mode is not 0, so the box here comes from the modal flag alone.
        QTest::newRow("the modal flag") << 2 << true << true << box << QString();
    }
    void displayError()
    {
        QFETCH(int, mode);
        QFETCH(bool, statusBarShown);
        QFETCH(bool, modal);
        StudioSettings settings;
        setErrorDisplayMode(settings, mode);
        settings.set(QStringLiteral("Environment/Status Bar"), statusBarShown ? "Yes" : "No");
        ReactionWindow window;
        const QString text = QStringLiteral("Cannot read it.<p>Check the <p>file.");
        QFETCH(QStringList, boxes);
        QFETCH(QString, statusText);
        QCOMPARE(boxesOpenedBy([&] { window.displayError(text, modal); }), boxes);
        QCOMPARE(window.studioStatusBar()->messageText(), statusText);
        // The expected kind follows from the expected text: 4 with a message, 0 without. Rows that
        // expect a box thus also check that the bar was left alone.
        QCOMPARE(window.studioStatusBar()->messageKind(), statusText.isEmpty() ? 0 : 4);
    }

    // The slot by name, as other windows reach it, with its one-argument form.
    void displayErrorByName()
    {
        StudioSettings settings;
        setErrorDisplayMode(settings, 0);
        ReactionWindow window;
        const QStringList boxes = boxesOpenedBy([&] {
            // Fails if no slot takes a single string. Window and caller share a thread, so the
            // call is direct and the box has been logged by the time boxesOpenedBy reads the log.
            QVERIFY(QMetaObject::invokeMethod(&window, "displayError", Q_ARG(QString, QStringLiteral("boom"))));
        });
        QCOMPARE(boxes, QStringList{QStringLiteral("Error reported")});
    }

    void showErrorUntilCleared()
    {
        StudioSettings settings;
        ReactionWindow window;
        QDateTime now = QDateTime::currentDateTime();
        // The lambda reads the local by reference, so changing it later moves the bar's clock
        // without setting the clock again.
        StudioStatusBar::setClock([&now] { return now; });
        window.showError(QStringLiteral("the build failed"));
        StudioStatusBar *bar = window.studioStatusBar();
        QCOMPARE(bar->messageKind(), 4);
        QCOMPARE(bar->messageText(), QStringLiteral("the build failed"));
        now = now.addSecs(3600);
        bar->clearMessage();
        StudioStatusBar::setClock(nullptr);
        QCOMPARE(bar->messageKind(), 0);
    }

    void installedPackagesChanged_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("focused");
        const QStringList packages{QStringLiteral("dynamic://packages")};
        QTest::newRow("the installed packages") << "dynamic://packages" << packages;
        // A page below the packages address counts as well, but the address expected to be focused
        // is the packages page itself, not the page of the one package.
        QTest::newRow("one package's page") << "dynamic://packages/docs/cmsis" << packages;
        QTest::newRow("another page") << "file:///help/index.htm" << QStringList();
        QTest::newRow("no page") << "" << QStringList();
    }
    void installedPackagesChanged()
    {
        QFETCH(QString, address);
        StudioSettings settings;
        // Declared before the window, so it is registered when the signal is emitted and outlives
        // the window.
        RecordingHelpContents contents;
        ReactionWindow window;
        new BrowserAddress(&window, address);
        Q_EMIT window.installedPackagesChanged();
        QTEST(window.focusedUrls, "focused");
        // One refill is expected in every row, whichever page the browser shows.
        QCOMPARE(contents.refills, 1);
    }

    void undoListLabel_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("pointed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("selected");
        QTest::newRow("the first row") << "Undo" << 0 << "Undo 1 Action" << 1;
        QTest::newRow("the third row") << "Undo" << 2 << "Undo 3 Actions" << 3;
        QTest::newRow("the second row of a redo list") << "Redo" << 1 << "Redo 2 Actions" << 2;
        // Three whole rows fit; the fourth shows in part.
        QTest::newRow("a row shown in part: counted up to the last whole row") << "Undo" << 3 << "Undo 3 Actions" << 4;
    }
    void undoListLabel()
    {
        QFETCH(QString, verb);
        QFETCH(int, pointed);
        QUndoWidget popup(nullptr, verb);
        QMyListBox *list = popup.listBox();
        for (int n = 0; n < 10; ++n)
            list->addItem(QStringLiteral("step %1").arg(n));
        const int rowHeight = list->sizeHintForRow(0);
        // Leaves room for three and a half rows inside the frame. With a row height of 16 and a
        // frame width of 1 this is 2 + 48 + 8 = 58, so 8 pixels of the fourth row show.
        list->setFixedHeight(2 * list->frameWidth() + 3 * rowHeight + rowHeight / 2);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        const QRect rect = list->visualItemRect(list->item(pointed));
        // Two pixels below the top edge of the row, which keeps the point within the visible part
        // even for the row that is cut off.
        movePointer(list->viewport(), QPoint(rect.left() + 4, rect.top() + 2));
        QTEST(popup.label()->text(), "label");
        QFETCH(int, selected);
        // The selection runs without a gap from the top: with 3 expected, rows 0 to 2 are selected
        // and rows 3 to 9 are not.
        for (int n = 0; n < list->count(); ++n)
            QCOMPARE(list->item(n)->isSelected(), n < selected);
    }
    // Nowhere near a row: nothing changes.
    void undoListBelowTheRows()
    {
        QUndoWidget popup(nullptr, QStringLiteral("Undo"));
        QMyListBox *list = popup.listBox();
        list->addItem(QStringLiteral("typing"));
        list->setFixedHeight(10 * list->sizeHintForRow(0));
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The list is ten rows high but holds one item, so a point 3 pixels above the bottom lies
        // well below it.
        movePointer(list->viewport(), QPoint(4, list->viewport()->height() - 3));
        QCOMPARE(popup.label()->text(), QStringLiteral("Undo 1 Action"));
        QVERIFY(!list->item(0)->isSelected());
    }

    // A long script: the event loop runs while it does (when the context
    // processes events), and a stop request ends an endless loop.
    void scriptContext_data()
    {
        QTest::addColumn<bool>("processEvents");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("delivered");
        const QString busy =
            QStringLiteral("var end = new Date().getTime() + 150; while (new Date().getTime() < end) {} 1");
        QTest::newRow("events processed") << true << false << busy << true;
        QTest::newRow("events held back") << false << false << busy << false;
        // Needs event processing switched on: the stop request comes from a posted event, and
        // without its delivery the loop would never end.
        QTest::newRow("a stop request ends an endless loop") << true << true << "while (true) {}" << true;
    }
    void scriptContext()
    {
        QFETCH(bool, processEvents);
        QFETCH(bool, stop);
        QFETCH(QString, script);
        StudioSettings settings;
        ReactionWindow window;
        auto *scripts = dynamic_cast<StudioWindowScripts *>(window.scriptRunner());
        QVERIFY(scripts);
        scripts->context()->processEvents = processEvents;
        PostedEventReceiver receiver(scripts, stop);
        // Posted before the script starts, so it stays pending until something processes events.
        // postEvent takes ownership, hence the heap allocation.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // The result is expected to be 0 both for a script that runs to its end and for one that
        // is stopped.
        const QStringList boxes = boxesOpenedBy([&] { QCOMPARE(scripts->evaluateText(script, 1, {}, {}, {}), 0); });
        QTEST(receiver.delivered, "delivered");
        QVERIFY(boxes.isEmpty());
        QVERIFY(!scripts->isRunning());
        // Delivers the event still pending in the row that holds events back. It has to come after
        // the check of the flag, which it would otherwise set.
        QCoreApplication::sendPostedEvents(&receiver);
    }

    // A script error reaches the user through the window's error display.
    void scriptErrorDisplayed()
    {
        StudioSettings settings;
        setErrorDisplayMode(settings, 1);
        // Mode 1 needs the bar to be shown; with the bar hidden the error would open a box
        // instead, as a row of displayError expects.
        settings.set(QStringLiteral("Environment/Status Bar"), QStringLiteral("Yes"));
        ReactionWindow window;
        const QStringList boxes =
            boxesOpenedBy([&] { QVERIFY(window.runScriptText(QStringLiteral("Studio.SetError('no target')"))); });
        QVERIFY(boxes.isEmpty());
        QCOMPARE(window.studioStatusBar()->messageText(), QStringLiteral("no target"));
        QCOMPARE(window.studioStatusBar()->messageKind(), 4);
    }
};

TESSARY_GUI_TEST_MAIN(TestErrorDisplay)
#include "tst_errordisplay.moc"
