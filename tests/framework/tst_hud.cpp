/*
 * Exercises HUD, a floating tool window with three docking areas, against a recording host and a
 * settings store that are rebuilt for every test. Tests make frames and pages through helpers that
 * note them for cleanup, act on them, and then compare widget state, the list HUD::huds() and the
 * stored settings. Visibility is stored per perspective, so the host's current perspective is an
 * input that several tests change midway. One case needs the application object to be destroyed,
 * and therefore runs as a child process through a program registered here.
 */
#include "framework/docking/hud.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/settings.h"
#include "tests/framework/dockingtest.h"
#include "tests/guitest.h"
#include "tests/testregistry.h"
#include "widgets/controls/studiosplitter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>

using frameworktest::DockingFixture;
using frameworktest::TestDockWindow;
using frameworktest::TestEditor;

namespace {

const QString listKey = QStringLiteral("Environment/HUD List");
// Fixed ids make the frame names, and the settings keys built from them, predictable, and let a
// second frame take up the settings of an earlier one.
const QUuid firstId(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
const QUuid secondId(QStringLiteral("{66666666-7777-8888-9999-000000000000}"));

// A main window that notes the keys it is sent.
class KeyWindow : public QWidget
{
public:
    QList<int> keys;

protected:
    // The base class is not called, because QWidget would mark the event as ignored; here the key
    // counts as handled.
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// Run as a program of its own: makes two frames and has them destroyed
// while the application object is being destroyed, then prints the stored
// frame list.
int closingDownProgram(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    // The platform is picked when QApplication is constructed, so the variable must be set before
    // that. A value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString directory = QString::fromLocal8Bit(argv[1]);
    // Made before the application and released after it, because the lambda below still reads the
    // store while the application is being torn down.
    auto settings = std::make_unique<EnvironmentSettings>(false, directory + QStringLiteral("/shared"),
                                                          directory + QStringLiteral("/version"),
                                                          QStringList{QStringLiteral("UTF-8")});
    {
        // A count of 1 hides the directory argument from QApplication. QApplication keeps a
        // reference to this variable, so it has to outlive app, which its place before app
        // ensures.
        int arguments = 1;
        QApplication app(arguments, argv);
        auto *first = new HUD(nullptr, firstId);
        auto *second = new HUD(nullptr, secondId);
        // A child of the application goes when the application is closing
        // down; the frames go with it.
        auto *owner = new QObject(&app);
        // Children are deleted in the QObject part of the application's destructor, after the
        // QCoreApplication part has run, so closingDown() is already true when this signal
        // arrives.
        QObject::connect(owner, &QObject::destroyed, [first, second] {
            delete second;
            delete first;
            const QString list = environmentSettings->settingsStore(EnvironmentSettings::VersionStore)->value(listKey);
            std::fputs(qPrintable(QStringLiteral("closing=%1 list=%2\n")
                                      .arg(QCoreApplication::closingDown() ? 1 : 0)
                                      .arg(list)),
                       stdout);
            std::fflush(stdout);
        });
    }
    settings.reset();
    return 0;
}

// The name must equal the first argument listUnchangedWhileClosingDown passes to the child. By the
// time the function runs, argv[1] is the directory.
const tessarytest::TestRegistration closingDownRegistration("hud_closingdown", closingDownProgram);

} // namespace

class TestHud : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DockingFixture> m_fixture;
    // QPointer turns null when its widget dies, so frames a test deletes itself, or that go with
    // their parent, may stay in this list without being deleted twice.
    QList<QPointer<QWidget>> m_made;

    frameworktest::RecordingHost &host() { return *m_fixture->host; }
    Settings *store() const { return m_fixture->settings->settingsStore(EnvironmentSettings::VersionStore); }

    // The default id is evaluated at each call, so frames made without an argument differ from one
    // another in name and settings keys.
    HUD *frame(const QUuid &id = QUuid::createUuid())
    {
        auto *made = new HUD(m_fixture->mainWindow.get(), id);
        m_made.append(made);
        return made;
    }

    // Makes a page of the given type and notes it for cleanup. The arguments are taken by value
    // and handed to the constructor unchanged.
    template<typename Page, typename... Arguments>
    Page *page(Arguments... arguments)
    {
        auto *made = new Page(arguments...);
        m_made.append(made);
        return made;
    }

    // For firstId and "Standard" this gives "Environment/HUD
    // {11111111-2222-3333-4444-555555555555}/Perspectives/Standard", as the frame's name contains
    // its id.
    static QString visibilityKey(const HUD *frame, const QString &perspective)
    {
        return QStringLiteral("Environment/%1/Perspectives/%2").arg(frame->name(), perspective);
    }

    static QString idText(const HUD *frame) { return frame->id().toString(QUuid::WithBraces); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DockingFixture>();
        host().perspective = QStringLiteral("Standard");
    }

    // Deletes in the order of creation. A frame may take pages with it, and their entries are then
    // null by the time the loop gets there. The fixture goes last, since frames and pages use its
    // host, main window and settings.
    void cleanup()
    {
        for (const QPointer<QWidget> &made : std::as_const(m_made))
            delete made.data();
        m_made.clear();
        // Frames given to deleteLater are destroyed here, while the fixture still exists. Left in
        // the queue, they would show up in the check below and in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fixture.reset();
        QVERIFY(HUD::huds().isEmpty());
    }

    void construction()
    {
        HUD *hud = frame(firstId);
        const QString name = QStringLiteral("HUD {11111111-2222-3333-4444-555555555555}");
        QCOMPARE(hud->name(), name);
        QCOMPARE(hud->objectName(), name);
        QCOMPARE(hud->typeName(), QStringLiteral("HUD"));
        QVERIFY(hud->inherits("HUD"));
        // A tool window of the main window: the main window's keys work in it.
        QCOMPARE(hud->windowType(), Qt::Tool);
        QCOMPARE(hud->parentWidget(), m_fixture->mainWindow.get());
        QCOMPARE(hud->focusPolicy(), Qt::NoFocus);
        QCOMPARE(hud->splitter()->objectName(), name + QStringLiteral(" Splitter"));
        QCOMPARE(hud->splitter()->orientation(), Qt::Horizontal);
        QCOMPARE(hud->splitter()->defaultFractions(), (QList<float>{0.33f, 0.33f, 0.33f}));
        const QList<WindowGroup *> areas{hud->leftGroup(), hud->middleGroup(), hud->rightGroup()};
        const QStringList sides{QStringLiteral("Left"), QStringLiteral("Middle"), QStringLiteral("Right")};
        // For i = 0 the splitter's first widget must be the left group, named after the frame with
        // " Left" added, and findable under that name; likewise for the other two sides. Empty
        // areas start hidden.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(hud->splitter()->widget(i), areas.at(i));
            QCOMPARE(areas.at(i)->objectName(), name + QLatin1Char(' ') + sides.at(i));
            QVERIFY(areas.at(i)->isHidden());
            QCOMPARE(WindowGroup::groupByName(areas.at(i)->objectName()), areas.at(i));
        }
        QCOMPARE(HUD::huds(), QList<HUD *>{hud});
    }

    // newHUDFrame takes no parent and no id: it finds the main window itself and gives each frame
    // a fresh id. The frame still has to be shown by the caller.
    void newFrameForTheMainWindow()
    {
        HUD *hud = newHUDFrame();
        m_made.append(hud);
        QCOMPARE(hud->parentWidget(), m_fixture->mainWindow.get());
        QVERIFY(hud->isHidden());
        QVERIFY(!hud->id().isNull());
        HUD *other = newHUDFrame();
        m_made.append(other);
        QVERIFY(other->id() != hud->id());
    }

    void geometryIsKept()
    {
        m_fixture->mainWindow->show();
        HUD *hud = frame(firstId);
        // A first size unlike the final one ensures that the later resize, made while the frame is
        // visible, is what gets recorded.
        hud->resize(100, 100);
        hud->show();
        QVERIFY(QTest::qWaitForWindowExposed(hud));
        hud->move(40, 50);
        QCoreApplication::processEvents();
        hud->resize(300, 200);
        QCoreApplication::processEvents();
        const QRect placed = hud->geometry();
        QCOMPARE(placed.size(), QSize(300, 200));
        const QString key = QStringLiteral("Environment/%1/Geometry").arg(hud->name());
        // The stored order is top, left, height, width. A frame 300 wide and 200 high, placed with
        // left 40 and top 50, is kept as "50,40,200,300".
        QCOMPARE(store()->value(key), QStringLiteral("%1,%2,200,300").arg(placed.top()).arg(placed.left()));
        delete hud;
        QVERIFY(store()->contains(key)); // the geometry outlives the frame

        HUD *again = frame(firstId);
        QCOMPARE(again->geometry(), placed);
        HUD *fresh = frame(secondId);
        // Geometry is kept by id, so a frame with another id does not inherit it.
        QVERIFY(fresh->geometry() != placed);
    }

    void visibilityPerPerspective()
    {
        HUD *hud = frame();
        hud->show();
        QCOMPARE(store()->value(visibilityKey(hud, QStringLiteral("Standard"))), QStringLiteral("Yes"));
        // Showing the frame writes an entry for the current perspective alone; "Debug" has none
        // until the frame meets it.
        QVERIFY(!store()->contains(visibilityKey(hud, QStringLiteral("Debug"))));
        host().perspective = QStringLiteral("Debug");
        hud->setPerspective(QStringLiteral("Debug")); // never seen: hidden
        QVERIFY(hud->isHidden());
        QVERIFY(!hud->perspectiveVisibility(QStringLiteral("Debug"))->booleanValue());
        hud->setPerspective(QStringLiteral("Standard"));
        QVERIFY(!hud->isHidden());
        // The frame has been told "Standard" while the host still says "Debug". The two are
        // brought into line before hide(), whose record is then looked up under "Standard".
        host().perspective = QStringLiteral("Standard");
        hud->hide();
        QVERIFY(!hud->perspectiveVisibility(QStringLiteral("Standard"))->booleanValue());
        hud->setPerspective(QStringLiteral("Standard"));
        QVERIFY(hud->isHidden());
    }

    void hidesWhenItsLastAreaEmpties()
    {
        HUD *hud = frame();
        auto *dock = page<TestDockWindow>(QStringLiteral("Memory"), "Memory");
        hud->middleGroup()->addWidget(dock, PageActive);
        QVERIFY(!hud->middleGroup()->isHidden());
        hud->show();
        QVERIFY(QTest::qWaitForWindowExposed(hud));
        QVERIFY(hud->perspectiveVisibility(QStringLiteral("Standard"))->booleanValue());
        // The page stays placed but is no longer open. The other two areas never had a page, so
        // nothing is left for the frame to show.
        hud->middleGroup()->setPageState(dock, PageHidden);
        // Polled with the event loop running, because the frame need not react before the call
        // above returns.
        QTRY_VERIFY(hud->isHidden());
        QVERIFY(!hud->perspectiveVisibility(QStringLiteral("Standard"))->booleanValue());
        // A page placed again shows the area and the splitter; the frame
        // shows itself.
        hud->middleGroup()->addWidget(dock, PageActive);
        QVERIFY(!hud->splitter()->isHidden());
        QVERIFY(hud->isHidden());
    }

    void frameList()
    {
        HUD *first = frame();
        HUD *second = frame();
        HUD *third = frame();
        QCOMPARE(HUD::huds(), (QList<HUD *>{first, second, third}));
        QCOMPARE(store()->value(listKey), QStringList({idText(first), idText(second), idText(third)}).join(u';'));
        // Deleting a frame while the program runs takes its id out of the stored list: "1;2;3"
        // becomes "1;3", the order of the rest unchanged.
        delete second;
        QCOMPARE(store()->value(listKey), QStringList({idText(first), idText(third)}).join(u';'));
    }

    // Runs this same executable as a child, because the test's own application object cannot be
    // destroyed halfway through. Both ids are expected in the list although both frames were
    // deleted, the opposite of what frameList shows for a running program.
    void listUnchangedWhileClosingDown()
    {
        QTemporaryDir directory;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("hud_closingdown"), directory.path()});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString expected = QStringLiteral("closing=1 list=%1;%2\n")
                                     .arg(firstId.toString(QUuid::WithBraces), secondId.toString(QUuid::WithBraces));
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()), expected);
    }

    void usesPerspective()
    {
        HUD *hud = frame();
        QVERIFY(!hud->usesPerspective(QStringLiteral("Standard")));
        // An open editor makes the frame count as used in every perspective asked about here, and
        // stops doing so once hidden.
        auto *editor = page<TestEditor>(QStringLiteral("/src/main.c"));
        hud->leftGroup()->addWidget(editor, PageActive);
        QVERIFY(hud->usesPerspective(QStringLiteral("Standard")));
        QVERIFY(hud->usesPerspective(QStringLiteral("Debug")));
        hud->leftGroup()->setPageState(editor, PageHidden); // placed, but not open
        QVERIFY(!hud->usesPerspective(QStringLiteral("Standard")));

        // A dock window recorded there in "Debug", hidden now, counts there.
        host().perspective = QStringLiteral("Debug");
        auto *dock = page<TestDockWindow>(QStringLiteral("Memory"), "Memory");
        hud->rightGroup()->addWidget(dock, PageActive);
        hud->rightGroup()->setPageState(dock, PageHidden);
        QVERIFY(hud->usesPerspective(QStringLiteral("Debug")));
        QVERIFY(!hud->usesPerspective(QStringLiteral("Standard")));
    }

    // Sets up one frame kept for its open editor, one kept for a dock window recorded in "Debug",
    // and one with no pages. The dock window counts although it is hidden and the current
    // perspective is "Standard".
    void removeUnusedHUDs()
    {
        HUD *withEditor = frame();
        withEditor->middleGroup()->addWidget(page<TestEditor>(QStringLiteral("/src/a.c")), PageActive);
        HUD *debugSite = frame();
        host().perspective = QStringLiteral("Debug");
        auto *dock = page<TestDockWindow>(QStringLiteral("Memory"), "Memory");
        debugSite->rightGroup()->addWidget(dock, PageActive);
        debugSite->rightGroup()->setPageState(dock, PageHidden);
        // Back to "Standard" before the unused frame is shown, so that its "Yes" is stored under
        // the key checked further down.
        host().perspective = QStringLiteral("Standard");
        const QPointer<HUD> unused = frame();
        unused->show();

        HUD::removeUnusedHUDs();
        QVERIFY(unused); // deleted through the event loop
        QVERIFY(unused->isClosing());
        QVERIFY(unused->isHidden());
        // Closing, it records no visibility and follows no perspective.
        QCOMPARE(store()->value(visibilityKey(unused, QStringLiteral("Standard"))), QStringLiteral("Yes"));
        unused->setPerspective(QStringLiteral("Standard"));
        QVERIFY(unused->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!unused);
        QCOMPARE(HUD::huds(), (QList<HUD *>{withEditor, debugSite}));
        QVERIFY(!withEditor->isClosing());
        QVERIFY(!debugSite->isClosing());
    }

    void destructionRemovesVisibilityKeepsGeometry()
    {
        HUD *hud = frame();
        hud->show();
        // Creates a second visibility entry without switching perspective, so that the deletion
        // has more than the current one to clear away.
        hud->perspectiveVisibility(QStringLiteral("Debug"))->setValue(true);
        const QString geometryKey = QStringLiteral("Environment/%1/Geometry").arg(hud->name());
        const QString standard = visibilityKey(hud, QStringLiteral("Standard"));
        const QString debug = visibilityKey(hud, QStringLiteral("Debug"));
        QVERIFY(store()->contains(standard) && store()->contains(debug) && store()->contains(geometryKey));
        delete hud;
        QVERIFY(!store()->contains(standard));
        QVERIFY(!store()->contains(debug));
        QVERIFY(store()->contains(geometryKey));
    }

    // The frames of a window that is going end with it, as at the end of
    // the program: the list of frames and a frame's settings stay for the
    // next start, and no setting changes while the window goes (its
    // reactions would reach a window half destroyed). A frame of another
    // window is not concerned.
    void framesEndingWithTheirWindowKeepTheirSettings()
    {
        // A window of the test's own is used, since the fixture's main window has to survive. Its
        // frame is not noted for cleanup, as the window deletes it.
        auto window = std::make_unique<QWidget>();
        auto *ending = new HUD(window.get(), firstId);
        ending->show();
        const QString shown = visibilityKey(ending, QStringLiteral("Standard"));
        QCOMPARE(store()->value(shown), QStringLiteral("Yes"));
        HUD *other = frame(secondId);
        const QString list = store()->value(listKey);
        QCOMPARE(list, QStringList({idText(ending), idText(other)}).join(u';'));
        // Started after the set-up, so it counts just the changes caused by ending the frames.
        QSignalSpy changes(m_fixture->settings.get(), &EnvironmentSettings::settingChanged);
        // Has to come before the window is destroyed: the frame must already be marked as closing
        // when its destructor runs, or it would drop its id and visibility as in an ordinary
        // deletion.
        HUD::endWithWindow(window.get());
        QVERIFY(ending->isClosing());
        window.reset();
        QCOMPARE(changes.size(), 0);
        QCOMPARE(store()->value(listKey), list);
        QCOMPARE(store()->value(shown), QStringLiteral("Yes"));
        QCOMPARE(HUD::huds(), QList<HUD *>{other});
        QVERIFY(!other->isClosing());
    }

    void keyPressesReachTheParent()
    {
        KeyWindow window;
        auto *hud = new HUD(&window, QUuid::createUuid());
        m_made.append(hud);
        // Qt stops passing an unhandled key press upwards at a window, and the frame is one, so
        // the key arrives only if the frame hands it on itself.
        QTest::keyClick(hud, Qt::Key_F5);
        QCOMPARE(window.keys, QList<int>{Qt::Key_F5});
    }

    // Escape closes the floating frame like a dialog and goes no further.
    void escapeClosesTheFrame()
    {
        KeyWindow window;
        auto *hud = new HUD(&window, QUuid::createUuid());
        m_made.append(hud);
        hud->show();
        QVERIFY(hud->isVisible());
        QTest::keyClick(hud, Qt::Key_Escape);
        QVERIFY(hud->isHidden());
        // An F5 would have been noted here, as the test above shows; Escape is used up by the
        // frame.
        QVERIFY(window.keys.isEmpty());
    }

    // An area destroyed before its frame (a drag ending, a queued update
    // arriving later) leaves no reference behind.
    void areaDestroyedBeforeItsFrame()
    {
        HUD *hud = frame();
        WindowGroup *middle = hud->middleGroup();
        // Read now, because the group is gone when the name is looked up again below.
        const QString name = middle->objectName();
        auto *editor = page<TestEditor>(QStringLiteral("/src/main.c"));
        middle->addWidget(editor, PageActive);
        hud->show();
        // Moving the page out queues a header update of the area.
        hud->leftGroup()->addWidget(editor, PageActive);
        // Deleted between the queuing of the update and its delivery by processEvents; an update
        // that still held the group would then touch freed memory.
        delete middle;
        QCoreApplication::processEvents();
        QCOMPARE(hud->middleGroup(), nullptr);
        // Compares the pointer's value without following it, so using it after the deletion is
        // allowed.
        QVERIFY(!WindowGroup::windowGroups().contains(middle));
        QCOMPARE(WindowGroup::groupByName(name), nullptr);
        QVERIFY(hud->usesPerspective(QStringLiteral("Standard")));
        HUD::removeUnusedHUDs();
        QVERIFY(!hud->isClosing());
        // With the middle group gone and its last open page hidden, the frame now counts as
        // unused. The scan has to cope with the null area.
        hud->leftGroup()->setPageState(editor, PageHidden);
        HUD::removeUnusedHUDs();
        QVERIFY(hud->isClosing());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(HUD::huds().isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestHud)
#include "tst_hud.moc"
