/*
 * Sends mouse events to a docking area's buttons and compares the calls that window and file
 * commands make on the GUI host. Each test gets a new fixture with an exposed, active main window
 * from init(), and the tests that need an area build one on that window. The command tests replace
 * the global host with a recording one, or with none, and put the fixture's host back as their
 * last step. Button deletion is partly deferred, so tests deliver the DeferredDelete events
 * themselves at the point where they want the deletions to happen.
 */
#include "framework/docking/windowbuttons.h"

#include "icons/images.h"
#include "framework/docking/dockdrag.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <memory>

using frameworktest::DockingFixture;
using frameworktest::RecordingHost;
using frameworktest::TestDockWindow;
using frameworktest::TestEditor;

class TestWindowButtons : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test and dropped after it. Groups are built on its main window, and its
    // host is the one the command tests restore.
    std::unique_ptr<DockingFixture> m_fixture;

    WindowGroup *makeGroup()
    {
        return new WindowGroup(m_fixture->mainWindow.get(), "DockLeft", QStringLiteral("Left"));
    }

private Q_SLOTS:
    void init()
    {
        // A failed check in here makes Qt Test skip the test function, so no test runs against a
        // window that is not up.
        m_fixture = std::make_unique<DockingFixture>();
        m_fixture->mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture->mainWindow.get()));
        m_fixture->mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->mainWindow.get()));
    }

    void cleanup()
    {
        // The drag flag is static and outlives the fixture. A check that fails in the middle of a
        // simulated drag returns early, and the flag would otherwise stay set for the next test.
        DockDrag::setDragging(false);
        m_fixture.reset();
        // Deletions requested with deleteLater() are delivered now, so that none is left to run
        // inside the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page is raised by the press itself: the page, the focus and the checked state are
    // compared before the release is sent.
    void pressRaisesWithFocus()
    {
        WindowGroup *group = makeGroup();
        auto *first = new TestDockWindow(QStringLiteral("First"), "First");
        auto *second = new TestDockWindow(QStringLiteral("Second"), "Second");
        group->addWidget(first, PageActive);
        // PageShown opens the page without taking the raised place from the first one, which
        // leaves the press something to change.
        group->addWidget(second, PageShown);
        QCOMPARE(group->activeWidget(), first);

        QToolButton *button = group->buttons().value(second);
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(group->activeWidget(), second);
        QCOMPARE(m_fixture->mainWindow->focusWidget(), second);
        QVERIFY(button->isChecked());
        QTest::mouseRelease(button, Qt::LeftButton);

        // Pressed again while raised, the page takes the focus back.
        auto *elsewhere = new QLineEdit(m_fixture->mainWindow.get());
        elsewhere->show();
        elsewhere->setFocus();
        // Shows that the focus really left the page. Without this the check after the press could
        // pass with the press doing nothing.
        QCOMPARE(m_fixture->mainWindow->focusWidget(), elsewhere);
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(group->activeWidget(), second);
        QCOMPARE(m_fixture->mainWindow->focusWidget(), second);
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    // The pointer travels 26 pixels right and 8 down between press and release, more than Qt's
    // default drag distance of 10. Such a release must count neither as a click nor as a toggle.
    void releaseAfterDragDoesNotToggle()
    {
        WindowGroup *group = makeGroup();
        auto *first = new TestDockWindow(QStringLiteral("First"), "First");
        auto *second = new TestDockWindow(QStringLiteral("Second"), "Second");
        group->addWidget(first, PageActive);
        group->addWidget(second, PageShown);
        QToolButton *button = group->buttons().value(first);
        // Attached after the pages are added, so the check mark set when the first page was raised
        // is not counted.
        QSignalSpy toggles(button, &QToolButton::toggled);
        QSignalSpy clicks(button, &QToolButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseMove(button, QPoint(30, 12));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 12));
        QVERIFY(button->isChecked());
        QVERIFY(!button->isDown());
        QCOMPARE(toggles.count(), 0);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(group->activeWidget(), first);
    }

    void destroyedButtonLeavesTheDeletionList()
    {
        WindowGroup *group = makeGroup();
        auto *first = new TestDockWindow(QStringLiteral("First"), "First");
        auto *second = new TestDockWindow(QStringLiteral("Second"), "Second");
        group->addWidget(first, PageActive);
        group->addWidget(second, PageShown);
        QPointer<QToolButton> firstButton = group->buttons().value(first);
        QPointer<QToolButton> secondButton = group->buttons().value(second);

        // Hidden during a drag: kept, not deleted.
        DockDrag::setDragging(true);
        group->setPageState(first, PageHidden);
        group->setPageState(second, PageHidden);
        // A deletion posted by hiding the pages would be carried out here, so both buttons still
        // being alive shows that none was posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(firstButton && secondButton);
        QVERIFY(firstButton->isHidden());
        // The list keeps the order in which the pages were hidden.
        QCOMPARE(DockDrag::pendingDeletions(), (QList<QWidget *>{firstButton.data(), secondButton.data()}));

        // Deleted directly, behind the list's back. The entry has to vanish with the button, or
        // deletePending() would work on a dangling pointer.
        delete firstButton.data();
        QCOMPARE(DockDrag::pendingDeletions(), (QList<QWidget *>{secondButton.data()}));
        // The end of the drag deletes the rest once, through the event loop.
        DockDrag::setDragging(false);
        DockDrag::deletePending();
        QVERIFY(DockDrag::pendingDeletions().isEmpty());
        // The list is already empty but the button is still alive: its deletion is posted and
        // takes place when the event is delivered below.
        QVERIFY(secondButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!secondButton);
    }

    void windowButton()
    {
        const QString longName = QStringLiteral("a_rather_long_file_name_of_a_peripheral_driver_module.c");
        TestEditor editor(QStringLiteral("/home/user/projects/board/drivers/") + longName);
        editor.setWindowTitle(longName);
        QWidget panel;
        // Locals are destroyed in reverse order, so the button goes before the panel and the
        // editor it was given.
        WindowButton button(&editor, &editor, &panel, "WindowButton");
        QCOMPARE(button.objectName(), QStringLiteral("WindowButton"));
        QCOMPARE(button.target(), &editor);
        // The button keeps the whole 55-character name, although WindowGroup::shortTitle() cuts
        // titles longer than 30.
        QCOMPARE(button.text(), longName);
        QCOMPARE(button.toolTip(), editor.path().toString());
        QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(button.autoRaise());
        // Both images are brought to one format because QImage's comparison also takes the format
        // into account, not just the pixels.
        const QImage icon = button.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon, grayDotPixmap()->toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // The hook column is the host call's name and the target's object name. The toggle with an
    // argument is expected to arrive as a plain show or hide; only the one without an argument
    // reaches toggleWindow.
    void windowActionHooks_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("hook");
        QTest::newRow("show") << "show()" << "showWindow Target";
        QTest::newRow("hide") << "hide()" << "hideWindow Target";
        QTest::newRow("toggle") << "toggle()" << "toggleWindow Target";
        QTest::newRow("focus") << "focus()" << "focusWindow Target";
        QTest::newRow("toggle on") << "toggle(true)" << "showWindow Target";
        QTest::newRow("toggle off") << "toggle(false)" << "hideWindow Target";
    }
    void windowActionHooks()
    {
        QFETCH(QString, slot);
        QFETCH(QString, hook);
        RecordingHost host;
        setGuiHost(&host);
        QWidget target;
        target.setObjectName(QStringLiteral("Target"));
        target.hide();
        WindowAction action(nullptr, &target, "ShowTarget");
        QCOMPARE(action.objectName(), QStringLiteral("ShowTarget"));
        // invokeMethod() wants the bare name, so the last two characters are cut: "show()" becomes
        // "show". The two rows with an argument are called directly, as the lookup by name passes
        // none.
        const auto invoke = [&](const QString &signature) {
            if (signature == QLatin1String("toggle(true)"))
                action.toggle(true);
            else if (signature == QLatin1String("toggle(false)"))
                action.toggle(false);
            else
                QVERIFY(QMetaObject::invokeMethod(&action, signature.chopped(2).toLatin1().constData()));
        };
        invoke(slot);
        // Comparing the whole list also catches a second, unwanted call.
        QCOMPARE(host.calls, QStringList{hook});

        // Once the window is gone the command does nothing.
        host.calls.clear();
        {
            auto *gone = new QWidget;
            WindowAction late(nullptr, gone, "Late");
            delete gone;
            // The command must notice the deletion by itself; each call below would otherwise hand
            // the host a dangling pointer.
            QVERIFY(!late.target());
            late.show();
            late.hide();
            late.toggle();
            late.toggle(true);
            late.toggle(false);
            late.focus();
        }
        QVERIFY(host.calls.isEmpty());
        setGuiHost(m_fixture->host.get());
    }

    // With the host set to null, guiHost() still returns an object, and the commands then act on
    // the widget directly.
    void standInHooksActOnTheWidget()
    {
        setGuiHost(nullptr);
        QWidget window;
        window.setObjectName(QStringLiteral("Target"));
        auto *field = new QWidget(&window);
        field->setFocusPolicy(Qt::StrongFocus);
        WindowAction action(nullptr, &window, "Target");
        action.show();
        QVERIFY(window.isVisible());
        action.toggle();
        QVERIFY(window.isHidden());
        action.toggle();
        QVERIFY(!window.isHidden());
        action.hide();
        QVERIFY(window.isHidden());
        action.toggle(false); // hides a hidden window again: no change
        QVERIFY(window.isHidden());
        // Giving the focus to a hidden window shows it first.
        action.focus();
        QVERIFY(window.isVisible());
        QCOMPARE(guiHost()->openTextFile(QStringLiteral("/tmp/a.c"), 0, QString(), QPixmap(), nullptr), nullptr);
        setGuiHost(m_fixture->host.get());
    }

    void fileActionHooks()
    {
        RecordingHost host;
        setGuiHost(&host);
        const QFileInfo relative(QStringLiteral("src/main.c"));
        // The command is given a relative path but must pass on an absolute one, resolved against
        // the current directory: in /work, src/main.c becomes /work/src/main.c.
        const QString absolute = QDir::current().absoluteFilePath(QStringLiteral("src/main.c"));
        FileAction action(nullptr, relative, "OpenMain");
        QCOMPARE(action.objectName(), QStringLiteral("OpenMain"));
        action.open();
        action.openWithTextEditor();
        // The text after the path records the remaining arguments: 0, an empty string, a null
        // pixmap and no group.
        QCOMPARE(host.calls, (QStringList{QStringLiteral("openFile ") + absolute,
                                          QStringLiteral("openTextFile %1 0 [] no-pixmap no-group").arg(absolute)}));
        setGuiHost(m_fixture->host.get());
    }
};

TESSARY_GUI_TEST_MAIN(TestWindowButtons)
#include "tst_windowbuttons.moc"
