/*
 * Drives a studio window through perspective changes and checks what follows: which button is
 * checked, which tool bar and floating frame are hidden, where the focus ends and what the project
 * window was told. Each test builds its own ShownWindow, waits for it to become active, then calls
 * setPerspective or viewToggleDocks. The list kept by the project window serves as the log of
 * switches, so one that was refused shows as a missing entry.
 */
#include "editor/core/codeedit.h"
#include "framework/docking/hud.h"
#include "project/propertyvalue.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/minimalprojectsystem.h"
#include "widgets/menus/studiotoolbar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Members are built in the order declared and destroyed in reverse, so the settings exist before
// the window and outlive it.
struct ShownWindow
{
    StudioSettings settings;
    TestStudioWindow window;
    TestProjectWindow projects;
    QMap<QString, QPushButton *> buttons;

    // The window with buttons for the named perspectives.
    explicit ShownWindow(const QStringList &names = {"Standard", "Debug", "Welcome", "Hide Docks"})
    {
        for (const QString &name : names) {
            // The window is the button's parent and deletes it; the map only borrows the pointer.
            buttons.insert(name, new QPushButton(name, &window));
            window.addPerspectiveButton(name, buttons.value(name));
        }
        window.show();
        window.activateWindow();
    }
    // Focus checks depend on this: QApplication::focusWidget() names a widget only while the
    // application has an active window.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    // Names come in the map's sorted key order, not in the order the buttons were added.
    QStringList checked() const
    {
        QStringList names;
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
            if (it.value()->isChecked())
                names << it.key();
        }
        return names;
    }
    // Null when the window has no such combo box, so the caller tests the result.
    QComboBox *chooser() { return window.findChild<QComboBox *>(QStringLiteral("active-perspective-combo")); }
};

} // namespace

class TestPerspectives : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switching()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *bar = new StudioToolBar(QStringLiteral("Tools"), &shown.window, "ToolsBar");
        bar->perspectiveSetting(QStringLiteral("Debug"), true);
        bar->perspectiveSetting(QStringLiteral("Standard"), false);
        HUD *frame = shown.window.newFloatingFrame(&shown.window);
        // Only Debug is set for the frame; Standard is left unset and is expected to hide it.
        frame->perspectiveVisibility(QStringLiteral("Debug"))->setValue(1);

        shown.window.setPerspective(QStringLiteral("Debug"));
        QCOMPARE(shown.window.perspective(), QStringLiteral("Debug"));
        QCOMPARE(shown.checked(), QStringList{"Debug"});
        // isHidden() reads the widget's own hidden state, so the result does not depend on whether
        // a parent is on screen.
        QVERIFY(!bar->isHidden());
        QVERIFY(!frame->isHidden());
        QCOMPARE(shown.projects.perspectives, QStringList{"Debug"});
        if (QComboBox *chooser = shown.chooser())
            QCOMPARE(chooser->currentText(), QStringLiteral("Debug"));

        shown.window.setPerspective(QStringLiteral("Standard"));
        QCOMPARE(shown.checked(), QStringList{"Standard"});
        QVERIFY(bar->isHidden());
        QVERIFY(frame->isHidden());
        QVERIFY(shown.window.displayEnabled());

        // An unknown name is accepted: no button is checked.
        shown.window.setPerspective(QStringLiteral("Review"));
        QCOMPARE(shown.checked(), QStringList());
        // The log grows over the whole test: three switches, three entries in call order.
        QCOMPARE(shown.projects.perspectives, (QStringList{"Debug", "Standard", "Review"}));
        delete frame;
    }

    void sameNameOrFrozenDisplayDoesNothing()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *field = new QLineEdit(&shown.window);
        field->show();
        shown.window.setPerspective(QStringLiteral("Standard"));
        // Focus is set after the first switch, so only the repeated call could take it away.
        field->setFocus();
        QCoreApplication::processEvents();
        shown.window.setPerspective(QStringLiteral("Standard"));
        // Two calls with the same name leave one entry.
        QCOMPARE(shown.projects.perspectives, QStringList{"Standard"});
        QCOMPARE(QApplication::focusWidget(), field);
        shown.window.setDisplayEnabled(false);
        shown.window.setPerspective(QStringLiteral("Debug"));
        QCOMPARE(shown.window.perspective(), QStringLiteral("Standard"));
        shown.window.setDisplayEnabled(true);
    }

    void focusComesBack()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *field = new QLineEdit(&shown.window);
        field->show();
        field->setFocus();
        QCoreApplication::processEvents();
        shown.window.setPerspective(QStringLiteral("Debug"));
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void thawedWhenAParticipantThrows()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        // Makes the project window throw in the middle of the switch; the exception must reach the
        // caller with the display enabled again and no override cursor left.
        shown.projects.throwOnPerspective = true;
        QVERIFY_THROWS_EXCEPTION(HException, shown.window.setPerspective(QStringLiteral("Debug")));
        QVERIFY(shown.window.displayEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The column "back" is the perspective expected after the second toggle. All rows start from
    // Standard, yet only the idle one with a project system returns there: state 3, or state 0
    // with busy set, leads to Debug, and no system leads to Welcome.
    void toggleDocks_data()
    {
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("back");
        QTest::newRow("idle with a solution") << true << 0 << false << "Standard";
        QTest::newRow("idle without project system") << false << 0 << false << "Welcome";
        QTest::newRow("debugging") << true << 3 << false << "Debug";
        QTest::newRow("target busy") << true << 0 << true << "Debug";
    }
    void toggleDocks()
    {
        QFETCH(bool, withSystem);
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(QString, back);
        ShownWindow shown;
        QVERIFY(shown.ready());
        MacroTable macros;
        MinimalProjectSystem system(&macros);
        if (withSystem)
            shown.window.useProjectSystem(&system);
        shown.window.setPerspective(QStringLiteral("Standard"));
        CodeEdit *editor = shown.window.newTextEditor(QStringLiteral("Untitled%1.txt"));
        QVERIFY(editor);
        shown.window.focusWindow(editor);
        QCoreApplication::processEvents();
        shown.window.viewToggleDocks();
        QCOMPARE(shown.window.perspective(), QStringLiteral("Hide Docks"));
        // Set only once the docks are hidden, so the way back must follow the conditions at the
        // second toggle, not those at the first.
        shown.window.busy = busy;
        shown.window.setState(state);
        shown.window.viewToggleDocks();
        QCOMPARE(shown.window.perspective(), back);
        QWidget *focus = QApplication::focusWidget();
        // The focus may sit on a child widget inside the editor.
        QVERIFY(focus == editor || editor->isAncestorOf(focus));
    }

    // Without a "Hide Docks" button the toggle changes nothing and logs no entry, although
    // setPerspective itself accepts names that have no button.
    void toggleWithoutHideDocks()
    {
        ShownWindow shown({"Standard", "Debug"});
        QVERIFY(shown.ready());
        MacroTable macros;
        MinimalProjectSystem system(&macros);
        shown.window.useProjectSystem(&system);
        shown.window.setPerspective(QStringLiteral("Standard"));
        shown.window.viewToggleDocks();
        QCOMPARE(shown.window.perspective(), QStringLiteral("Standard"));
        QCOMPARE(shown.projects.perspectives, QStringList{"Standard"});
    }
};

TESSARY_GUI_TEST_MAIN(TestPerspectives)
#include "tst_perspectives.moc"
