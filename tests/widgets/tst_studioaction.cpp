/*
 * Checks a command's texts, keys and badges, the buttons and menus it goes into, and the signals
 * it sends when activated. init installs a string table that tests fill before creating a command,
 * because the constructor reads the strings. Several things are shared by all commands: the list
 * of badged commands, whether badges are shown, the accelerator for second keys, and the GUI host.
 * Tests that depend on one of these first bring it to a known state or check it, and cleanup takes
 * the string table and the host away again.
 */
#include "widgets/actions/studioaction.h"

#include "framework/guibuilder/objectnames.h"
#include "framework/docking/studiodockwindow.h"
#include "project/stringprovider.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/project/tablestrings.h"
#include "widgets/actions/alternatekeys.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QEventLoop>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <memory>

namespace {

// Stands between the menu text and the badge in a command's text. Tests build expected texts with
// it and count it to notice a badge added twice.
const QChar badgeMark(0x21E5);

class TestDockWindow : public StudioDockWindow
{
public:
    using StudioDockWindow::StudioDockWindow;
    // Answers DockRight whatever name is asked for, so the window's place does not depend on any
    // stored layout.
    QString dockSite(const QString &) const override { return QStringLiteral("DockRight"); }
};

// PortableText does not change with platform or language, so keys can be compared with fixed
// strings such as Ctrl+O. An empty sequence gives an empty string.
QString portable(const QKeySequence &key)
{
    return key.toString(QKeySequence::PortableText);
}

// Keyboard focus and shortcuts need an active window. Callers must check the result, which is
// false when the window did not become active in time.
bool activateWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TestStudioAction : public QObject
{
    Q_OBJECT

private:
    TableStrings m_strings;

private Q_SLOTS:
    void init()
    {
        StringProvider::setInstance(&m_strings);
        // Empties the table left by the previous test or row. The object is assigned to and not
        // replaced, so the address just given to StringProvider stays valid.
        m_strings = TableStrings();
    }

    void cleanup()
    {
        StringProvider::setInstance(nullptr);
        // A failed check returns from a test at once, so this also covers
        // alternateKeysOnMainWindow ending before its own reset, when the host it installed is
        // already gone.
        setGuiHost(nullptr);
    }

    // "key=value" entries under the command's name; keys given as "" are
    // defined empty, keys not listed are undefined.
    void guiStrings_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("alternateKey");

        // With an empty status the tip becomes the status tip, and the tool tip is put together
        // from text and key. When both are given, as in the next row, each one stays in its own
        // place.
        QTest::newRow("status empty, tip set")
            << QStringList{".text=Open", ".status=", ".tip=Open a file", ".key=Ctrl+O"} << "Open"
            << "Open (Ctrl+O)" << "Open a file" << "Ctrl+O" << "";
        QTest::newRow("status and tip")
            << QStringList{".text=Open", ".status=Opens a file", ".tip=Open a file"} << "Open" << "Open a file"
            << "Opens a file" << "" << "";
        QTest::newRow("key defined empty") << QStringList{".text=Cut", ".key="} << "Cut" << "Cut" << "" << ""
                                           << "";
        // Only a key of a single chord is accepted. A longer one is dropped whole and not cut to
        // Ctrl+K, so the tool tip shows no key either.
        QTest::newRow("key of two chords") << QStringList{".text=Cut", ".key=Ctrl+K, Ctrl+C"} << "Cut" << "Cut"
                                           << "" << "" << "";
        // Without a main key the .alt key moves up and becomes the shortcut, and the alternate key
        // stays empty. Only beside a main key does it become the second one, as in the next row.
        QTest::newRow("alt alone") << QStringList{".text=Go", ".alt=F5"} << "Go" << "Go (F5)" << "" << "F5" << "";
        QTest::newRow("alt beside a key") << QStringList{".text=Go", ".key=Ctrl+G", ".alt=F5"} << "Go"
                                          << "Go (Ctrl+G)" << "" << "Ctrl+G" << "F5";
        QTest::newRow("alt of two chords") << QStringList{".text=Go", ".key=F3", ".alt=Ctrl+K, Ctrl+D"} << "Go"
                                           << "Go (F3)" << "" << "F3" << "";
        // A key defined empty counts as no key, so F4 moves up here too. With no text, the tool
        // tip is only the bracket with its leading space.
        QTest::newRow("alt beside a key defined empty") << QStringList{".key=", ".alt=F4"} << "" << " (F4)" << ""
                                                        << "F4" << "";
        QTest::newRow("nothing defined") << QStringList{} << "" << "" << "" << "" << "";
    }

    void guiStrings()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, statusTip);
        QFETCH(QString, key);
        QFETCH(QString, alternateKey);

        const QString name = QStringLiteral("GuiStringCommand");
        for (const QString &entry : entries) {
            // For ".key=Ctrl+O" the sign is at 4: the first 4 characters, .key, are added to the
            // command's name, and the value starts at 5.
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            QString value = entry.mid(equals + 1);
            // An entry that ends at the sign could yield a null string, which would mean
            // undefined. An empty string that is not null is stored instead.
            if (value.isNull())
                value = QString::fromUtf8("");
            m_strings.set(name + entry.left(equals), value);
        }
        // Guards the table itself: if the empty value came back as null, the rows with an empty
        // key would in truth be testing an undefined one.
        if (entries.contains(QStringLiteral(".key=")))
            QVERIFY(!m_strings.string(name + QStringLiteral(".key")).isNull());

        StudioAction action(nullptr, "GuiStringCommand");
        QCOMPARE(action.iconText(), text);
        QCOMPARE(action.toolTipText(), toolTip);
        QCOMPARE(action.statusTip(), statusTip);
        QCOMPARE(portable(action.shortcut()), key);
        QCOMPARE(portable(action.alternateAccel()), alternateKey);
        // A command made from GUI strings can be found by its name and is in the badge list even
        // though none of these rows defines a badge.
        QCOMPARE(objectForName(name), &action);
        QVERIFY(StudioAction::badgedActions().contains(&action));
    }

    void textsFromArguments()
    {
        StudioAction twoChords(QStringLiteral("Save"), QStringLiteral("Save%1"),
                               QKeySequence(QStringLiteral("Ctrl+K, Ctrl+S")), nullptr, "SaveCommand");
        // The rule of a single chord holds for keys passed to the constructor as well.
        QVERIFY(twoChords.shortcut().isEmpty());
        // An unfilled %1 is missing from the shown text but stays in the template, where a later
        // argument can still fill it.
        QCOMPARE(twoChords.menuTextTemplate(), QStringLiteral("Save%1"));
        QCOMPARE(twoChords.text(), QStringLiteral("Save"));
        QCOMPARE(twoChords.iconText(), QStringLiteral("Save"));

        StudioAction oneKey(QStringLiteral("Save"), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")),
                            nullptr, "SaveCommand2", true);
        QCOMPARE(portable(oneKey.shortcut()), QStringLiteral("Ctrl+S"));
        QCOMPARE(oneKey.text(), QStringLiteral("&Save"));
        QVERIFY(oneKey.isCheckable());
        // Commands that are given their texts directly stay out of the badge list, unlike those
        // built from GUI strings.
        QVERIFY(!StudioAction::badgedActions().contains(&oneKey));
    }

    // The argument brings its own leading space, so that an empty one leaves no blank behind:
    // Recent%1 becomes "Recent" or "Recent main.c". For the same reason a template that starts
    // with %1 gives a text that starts with a space.
    void fillMenuText_data()
    {
        QTest::addColumn<QString>("menuTemplate");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("filled");
        QTest::newRow("no argument") << "Recent%1" << "" << "Recent";
        QTest::newRow("argument") << "Recent%1" << "main.c" << "Recent main.c";
        // A single ampersand in a menu text marks a mnemonic and is not shown; doubled, it appears
        // as one ampersand.
        QTest::newRow("ampersand shown") << "Recent%1" << "A&B" << "Recent A&&B";
        QTest::newRow("no place") << "Recent" << "main.c" << "Recent";
        QTest::newRow("place first") << "%1 files" << "All" << " All files";
    }

    void fillMenuText()
    {
        QFETCH(QString, menuTemplate);
        QFETCH(QString, argument);
        QFETCH(QString, filled);
        QCOMPARE(StudioAction::fillMenuText(menuTemplate, argument), filled);
    }

    // The argument fills "%1" right after it is given and after any later
    // menu-text or badge change.
    void menuTextArgument_data()
    {
        QTest::addColumn<QString>("argument");
        // Names the change made after the argument is set; the value "argument" stands for no
        // further change.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("menuText");
        const QString badged = QString(badgeMark) + QStringLiteral("B");
        QTest::newRow("none") << "" << "argument" << "Word";
        QTest::newRow("none, then menu text") << "" << "menu text" << "Word";
        QTest::newRow("argument") << "x&y" << "argument" << "Word x&&y";
        QTest::newRow("argument, then menu text") << "x&y" << "menu text" << "Word x&&y";
        QTest::newRow("argument, then badge") << "x&y" << "badge" << QStringLiteral("Word x&&y") + badged;
        QTest::newRow("none, then badge") << "" << "badge" << QStringLiteral("Word") + badged;
    }

    void menuTextArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, step);
        QFETCH(QString, menuText);
        m_strings.set(QStringLiteral("RecentCommand.menu"), QStringLiteral("Word%1"));
        StudioAction action(nullptr, "RecentCommand");
        QCOMPARE(action.text(), QStringLiteral("Word"));
        action.setMenuTextArgument(argument);
        // Gives the same raw template again, so the text is right only if setMenuText fills in the
        // remembered argument anew.
        if (step == QLatin1String("menu text"))
            action.setMenuText(QStringLiteral("Word%1"));
        else if (step == QLatin1String("badge"))
            action.setBadge(QStringLiteral("B"));
        QCOMPARE(action.text(), menuText);
        // The argument is kept as it was given; ampersands are doubled only in the shown text.
        QCOMPARE(action.menuTextArgument(), argument);
    }

    // Each setBadge must replace the previous badge and not add to it, and a null string removes
    // mark and badge together.
    void badgeInAndOut()
    {
        m_strings.set(QStringLiteral("BadgedCommand.menu"), QStringLiteral("&Open"));
        m_strings.set(QStringLiteral("BadgedCommand.badge"), QStringLiteral("O"));
        StudioAction action(nullptr, "BadgedCommand");
        QCOMPARE(action.text(), QStringLiteral("&Open") + badgeMark + QStringLiteral("O"));
        action.setBadge(QStringLiteral("P"));
        QCOMPARE(action.text(), QStringLiteral("&Open") + badgeMark + QStringLiteral("P"));
        action.setBadge(QString());
        QCOMPARE(action.text(), QStringLiteral("&Open"));
        // Neither changing nor removing the badge enters the command a second time or takes it off
        // the list.
        QCOMPARE(StudioAction::badgedActions().count(&action), 1);
    }

    void showMenuBadges()
    {
        // A known state first: badges hidden.
        StudioAction::showMenuBadges(true);
        // A call that repeats the current state does nothing, so a single call might have no
        // effect. After showing, this one is sure to be a real change to hidden.
        StudioAction::showMenuBadges(false);

        m_strings.set(QStringLiteral("BadgeA.menu"), QStringLiteral("Alpha"));
        m_strings.set(QStringLiteral("BadgeA.badge"), QStringLiteral("K1"));
        m_strings.set(QStringLiteral("BadgeB.menu"), QStringLiteral("Beta"));
        StudioAction badged(nullptr, "BadgeA");
        StudioAction plain(nullptr, "BadgeB");
        const QString shown = QStringLiteral("Alpha") + badgeMark + QStringLiteral("K1");
        // A new command carries its badge from the strings even while badges are hidden. That is
        // why showing them below could end in two badges if the old one were not cut first.
        QCOMPARE(badged.text(), shown);
        // The spies are attached after construction, so they count only the changes caused by the
        // switches below.
        QSignalSpy badgedChanges(&badged, &QAction::changed);
        QSignalSpy plainChanges(&plain, &QAction::changed);

        // Hiding while already hidden changes nothing.
        StudioAction::showMenuBadges(false);
        QCOMPARE(badged.text(), shown);
        QCOMPARE(badgedChanges.count(), 0);

        // Showing cuts the template first: one badge, not two.
        StudioAction::showMenuBadges(true);
        QVERIFY(StudioAction::menuBadgesShown());
        QCOMPARE(badged.text(), shown);
        QCOMPARE(badged.text().count(badgeMark), 1);

        StudioAction::showMenuBadges(false);
        QCOMPARE(badged.text(), QStringLiteral("Alpha"));
        const int afterHide = int(badgedChanges.count());
        // One real switch gives exactly one change signal. The count is the base for checking that
        // repeated calls add none.
        QCOMPARE(afterHide, 1);
        StudioAction::showMenuBadges(false);
        QCOMPARE(badgedChanges.count(), afterHide);

        StudioAction::showMenuBadges(true);
        QCOMPARE(badged.text(), shown);
        QCOMPARE(badgedChanges.count(), afterHide + 1);
        StudioAction::showMenuBadges(true);
        QCOMPARE(badgedChanges.count(), afterHide + 1);

        // A command without a badge is in the list too, but switching must leave its text alone
        // and send no change signal.
        QCOMPARE(plain.text(), QStringLiteral("Beta"));
        QCOMPARE(plainChanges.count(), 0);
        // The setting is shared by all commands, so it goes back to hidden for the tests that
        // follow.
        StudioAction::showMenuBadges(false);
    }

    void destructorLeavesBadgeList()
    {
        auto action = std::make_unique<StudioAction>(nullptr, "Transient");
        // After the reset this pointer is only compared as an address and never followed.
        StudioAction *raw = action.get();
        QVERIFY(StudioAction::badgedActions().contains(raw));
        action.reset();
        QVERIFY(!StudioAction::badgedActions().contains(raw));
        // The lookup by name must forget the command as well, or it would hand out a pointer to a
        // destroyed object.
        QCOMPARE(objectForName(QStringLiteral("Transient")), nullptr);
    }

    void disablingCheckedToggleCommand()
    {
        QMenuBar bar;
        StudioAction action(QStringLiteral("Lock"), QStringLiteral("Lock"), QKeySequence(), nullptr, "LockCommand",
                            true);
        // Switched on before any button exists, so the button has to take over the state when it
        // is made.
        action.setOn(true);
        QVERIFY(action.addTo(&bar));
        QCOMPARE(action.buttons().size(), 1);
        QToolButton *button = action.buttons().first();
        // Shown in the bar's corner, owned by the widget action in the bar.
        QVERIFY(bar.isAncestorOf(button));
        QCOMPARE(button->parentWidget(), bar.cornerWidget(Qt::TopRightCorner));
        QVERIFY(!button->isHidden());
        QCOMPARE(button->size(), QSize(22, 22));
        QVERIFY(button->isCheckable());
        QVERIFY(button->isChecked());
        // The bar holds a widget action around the button and not the command itself. value(0)
        // gives null for an empty list, which the next check catches.
        auto *holder = qobject_cast<QWidgetAction *>(bar.actions().value(0));
        QVERIFY(holder);
        QCOMPARE(holder->defaultWidget(), button);

        QSignalSpy enableChanges(&action, &StudioAction::enableChanged);
        action.setEnabled(false);
        QVERIFY(!button->isEnabled());
        // Disabling clears the button's check mark but not the command's own state, and that kept
        // state is what brings the mark back when the command is enabled again.
        QVERIFY(!button->isChecked());
        QVERIFY(action.isChecked());
        QCOMPARE(enableChanges.count(), 1);
        // Repeats the state the command already has: enableChanged reports real changes only, so
        // the count stays at 1.
        action.setEnabled(false);
        QCOMPARE(enableChanges.count(), 1);

        action.setEnabled(true);
        QVERIFY(button->isEnabled());
        QVERIFY(button->isChecked());
        QCOMPARE(enableChanges.count(), 2);

        // A click on the button toggles the command through toolToggled.
        button->click();
        QVERIFY(!action.isChecked());
        QVERIFY(!button->isChecked());

        // Deleted while both the bar and the command are still alive, so the command has to drop
        // the button from its list by itself.
        delete button;
        QVERIFY(action.buttons().isEmpty());
    }

    // State changed behind the virtual setters reaches the buttons too.
    void exclusiveGroupUpdatesButtons()
    {
        QMenuBar bar;
        StudioAction first(QStringLiteral("One"), QStringLiteral("One"), QKeySequence(), nullptr, "GroupOne", true);
        StudioAction second(QStringLiteral("Two"), QStringLiteral("Two"), QKeySequence(), nullptr, "GroupTwo", true);
        QActionGroup group(nullptr);
        group.setExclusive(true);
        group.addAction(&first);
        group.addAction(&second);
        first.setOn(true);
        first.addTo(&bar);
        second.addTo(&bar);
        QVERIFY(first.buttons().first()->isChecked());
        // This is QAction's own setter, and the group then unchecks the first command by itself,
        // so neither change goes through setOn.
        second.setChecked(true);
        QVERIFY(!first.isChecked());
        QVERIFY(!first.buttons().first()->isChecked());
        QVERIFY(second.buttons().first()->isChecked());
    }

    // Neither giving nor clearing a key may touch the enabled state: a disabled command stays
    // disabled with F5, and an enabled one stays enabled without a key.
    void setAccelKeepsDisabled()
    {
        StudioAction action(QStringLiteral("Run"), QStringLiteral("Run"), QKeySequence(), nullptr, "RunCommand");
        action.setEnabled(false);
        action.setAccel(QKeySequence(QStringLiteral("F5")));
        QVERIFY(!action.isEnabled());
        QCOMPARE(portable(action.shortcut()), QStringLiteral("F5"));
        action.setEnabled(true);
        action.setAccel(QKeySequence());
        QVERIFY(action.isEnabled());
    }

    // Connections by signature reach the command's own slots.
    void slotsBySignature()
    {
        StudioAction action(QStringLiteral("Mode"), QStringLiteral("Mode"), QKeySequence(), nullptr, "ModeCommand",
                            true);
        QSignalSpy enableChanges(&action, &StudioAction::enableChanged);
        // Looks the slot up by its name at run time, as connections made by signature do. The
        // enableChanged signal shows that the command's own version ran and not just the one from
        // QAction.
        QVERIFY(QMetaObject::invokeMethod(&action, "setEnabled", Q_ARG(bool, false)));
        QCOMPARE(enableChanges.count(), 1);
        QVERIFY(QMetaObject::invokeMethod(&action, "setOn", Q_ARG(bool, true)));
        QVERIFY(action.isChecked());
    }

    // Only a plain, enabled command sends activated(); a toggle command sends none here, whether
    // enabled or not.
    void activate_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<int>("emitted");
        QTest::newRow("enabled") << true << false << 1;
        QTest::newRow("disabled") << false << false << 0;
        QTest::newRow("toggle") << true << true << 0;
        QTest::newRow("disabled toggle") << false << true << 0;
    }

    void activate()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, toggle);
        QFETCH(int, emitted);
        StudioAction action(QStringLiteral("Do"), QStringLiteral("Do"), QKeySequence(), nullptr, "DoCommand", toggle);
        action.setEnabled(enabled);
        QSignalSpy activations(&action, &StudioAction::activated);
        action.activate();
        QCOMPARE(activations.count(), emitted);
        // A menu reaches the command through triggered().
        action.QAction::trigger();
        // Both ways in follow the same rule, so the second call doubles the count: 1 becomes 2,
        // and 0 stays 0.
        QCOMPARE(activations.count(), emitted * 2);
    }

    void focusOwnerOnActivate_data()
    {
        QTest::addColumn<bool>("focusOwner");
        QTest::newRow("focus owner") << true;
        QTest::newRow("plain") << false;
    }

    void focusOwnerOnActivate()
    {
        QFETCH(bool, focusOwner);
        TestDockWindow dock(QStringLiteral("Output"), QIcon(), "FocusTestWindow", nullptr, "FocusTestWindow");
        auto *edit = new QLineEdit(&dock);
        // Puts the button one level below the dock window, so the window has to be found by going
        // up the parents and not just by asking for the direct one.
        auto *inner = new QWidget(&dock);
        auto *button = new QToolButton(inner);
        dock.boxLayout()->addWidget(edit);
        dock.boxLayout()->addWidget(inner);
        QVERIFY(activateWindow(&dock));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);

        StudioAction action(QStringLiteral("Step"), QStringLiteral("Step"), QKeySequence(), nullptr, "StepCommand");
        if (focusOwner)
            action.setFocusOwnerOnActivate();
        QSignalSpy activations(&action, &StudioAction::activated);
        // Connected and not called directly, so that the button is the sender when the command is
        // activated.
        connect(button, &QToolButton::clicked, &action, &StudioAction::activate);
        button->click();
        QCOMPARE(activations.count(), 1);
        // click() moves no focus by itself, so the line edit keeps it unless the command hands it
        // to the dock window.
        QCOMPARE(QApplication::focusWidget(), focusOwner ? static_cast<QWidget *>(&dock) : edit);
    }

    // Inside a nested loop (the main loop being the first) nothing is
    // emitted; once the nested loop ends, exactly one signal follows.
    void deferredActivation()
    {
        DeferredStudioAction action(QStringLiteral("Build"), QStringLiteral("Build"), QKeySequence(), nullptr,
                                    "DeferredBuild");
        QSignalSpy deferred(&action, &DeferredStudioAction::deferredActivated);
        // No count can be -1, so this value would show that the inner timer never ran.
        int insideCount = -1;
        QEventLoop outer;
        // A timer fires only once a loop is running, which makes sure that the nested loop really
        // starts inside the outer one.
        QTimer::singleShot(0, &outer, [&] {
            QEventLoop nested;
            QTimer::singleShot(0, &nested, [&] { action.activate(); });
            // Counts 50 ms into the nested loop, after the activation, so a signal that was
            // wrongly sent or queued would have arrived by then.
            QTimer::singleShot(50, &nested, [&] {
                insideCount = int(deferred.count());
                nested.quit();
            });
            nested.exec();
            // Keeps the outer loop going for a while after the nested one has ended, which is when
            // the held signal is due.
            QTimer::singleShot(50, &outer, &QEventLoop::quit);
        });
        outer.exec();
        QCOMPARE(insideCount, 0);
        QCOMPARE(deferred.count(), 1);

        // With only the main loop running it is passed on at once.
        QEventLoop single;
        QTimer::singleShot(0, &single, [&] {
            action.activate();
            insideCount = int(deferred.count());
            single.quit();
        });
        single.exec();
        // One signal from the first part and one from this. It was counted straight after
        // activate, before control returned to the loop, so the second one was not queued.
        QCOMPARE(insideCount, 2);
    }

    void alternateKeys()
    {
        // Held by pointer so that the test can destroy the window itself at the end. The commands
        // are its children and go with it.
        auto window = std::make_unique<QWidget>();
        window->resize(200, 100);
        // Commands of the window, as the command table's are of the main window.
        auto &first = *new StudioAction(QStringLiteral("First"), QStringLiteral("First"), QKeySequence(),
                                        QKeySequence(QStringLiteral("F7")), window.get(), "AlternateFirst");
        auto &second = *new StudioAction(QStringLiteral("Second"), QStringLiteral("Second"), QKeySequence(),
                                         QKeySequence(QStringLiteral("F8")), window.get(), "AlternateSecond");
        auto &primary = *new StudioAction(QStringLiteral("Third"), QStringLiteral("Third"),
                                          QKeySequence(QStringLiteral("F10")), window.get(), "PrimaryThird");
        // A main key works only once its command has been added to a widget. The other two need no
        // such call, since their keys go through the accelerator.
        window->addAction(&primary);

        // Nothing here creates the accelerator openly: it came into being with the first command
        // that has a second key, on that command's parent window.
        AlternateKeyAccelerator *accelerator = AlternateKeyAccelerator::instance();
        QVERIFY(accelerator);
        QCOMPARE(accelerator->widget(), window.get());
        // Item ids lie below -1 and differ from command to command; 0 is what a command without a
        // second key reports, as plainFields checks.
        QVERIFY(first.alternateAccelId() < -1);
        QVERIFY(second.alternateAccelId() < -1);
        QVERIFY(first.alternateAccelId() != second.alternateAccelId());
        QVERIFY(accelerator->hasItem(first.alternateAccelId()));
        QVERIFY(accelerator->hasItem(second.alternateAccelId()));

        QSignalSpy firstActivations(&first, &StudioAction::activated);
        QSignalSpy secondActivations(&second, &StudioAction::activated);
        QSignalSpy primaryActivations(&primary, &StudioAction::activated);
        QVERIFY(activateWindow(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F7);
        QTest::keyClick(window.get(), Qt::Key_F8);
        QTest::keyClick(window.get(), Qt::Key_F10);
        QCOMPARE(firstActivations.count(), 1);
        QCOMPARE(secondActivations.count(), 1);
        QCOMPARE(primaryActivations.count(), 1);

        // Changing the key removes the old item from the same accelerator, so an id must not be
        // kept across setAlternateAccel. The old key F7 must then do nothing.
        const int oldItem = first.alternateAccelId();
        first.setAlternateAccel(QKeySequence(QStringLiteral("F9")));
        QVERIFY(!accelerator->hasItem(oldItem));
        QCOMPARE(AlternateKeyAccelerator::instance(), accelerator);
        QCOMPARE(portable(first.alternateAccel()), QStringLiteral("F9"));
        QTest::keyClick(window.get(), Qt::Key_F7);
        QCOMPARE(firstActivations.count(), 1);
        QTest::keyClick(window.get(), Qt::Key_F9);
        QCOMPARE(firstActivations.count(), 2);

        // A disabled command ignores its second key.
        first.setEnabled(false);
        QTest::keyClick(window.get(), Qt::Key_F9);
        QCOMPARE(firstActivations.count(), 2);

        // The accelerator dies with its widget.
        window.reset();
        // The window owned the three commands, so the references to them are dead as well from
        // here on.
        QCOMPARE(AlternateKeyAccelerator::instance(), nullptr);
    }

    // A first command without a widget parent puts the accelerator on the
    // main window.
    void alternateKeysOnMainWindow()
    {
        // Needs a start without an accelerator, since only the first command with a second key
        // decides which widget it sits on.
        QVERIFY(!AlternateKeyAccelerator::instance());
        QWidget mainWindow;
        WindowOnlyGuiHost host(&mainWindow);
        // Must come before the command is created, because the constructor already needs the main
        // window for the second key.
        setGuiHost(&host);
        // A parent that is no widget, so no window can be found through it and the host's main
        // window is used.
        QObject owner;
        StudioAction action(QStringLiteral("Go"), QStringLiteral("Go"), QKeySequence(QStringLiteral("Ctrl+G")),
                            QKeySequence(QStringLiteral("F6")), &owner, "MainWindowAlternate");
        QVERIFY(AlternateKeyAccelerator::instance());
        QCOMPARE(AlternateKeyAccelerator::instance()->widget(), &mainWindow);
        QCOMPARE(portable(AlternateKeyAccelerator::instance()->key(action.alternateAccelId())),
                 QStringLiteral("F6"));
        // Host and window are locals, so the global pointer to the host is cleared before they go
        // out of scope.
        setGuiHost(nullptr);
    }

    void createToolButton()
    {
        StudioAction action(QStringLiteral("Copy"), QStringLiteral("&Copy"), QKeySequence(), nullptr, "CopyCommand");
        QCOMPARE(action.createToolButton(nullptr, true), nullptr);
        QVERIFY(action.associatedObjects().isEmpty());
        QVERIFY(action.buttons().isEmpty());

        QMenu menu;
        // A menu takes the command itself as an entry, so null here does not mean that nothing was
        // added.
        QCOMPARE(action.createToolButton(&menu, false), nullptr);
        QVERIFY(menu.actions().contains(&action));
        QVERIFY(action.buttons().isEmpty());

        QWidget plain;
        QVERIFY(!action.addTo(&plain));
        QVERIFY(!action.addTo(nullptr));
    }

    // The link's address carries the command's object name, while the visible part is the text
    // without the ampersand, followed by the key in brackets if there is one.
    void actionLink_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("link");
        QTest::newRow("with key") << "Ctrl+B" << "<a href='action://LinkCommand'>Build (Ctrl+B)</a>";
        QTest::newRow("without key") << "" << "<a href='action://LinkCommand'>Build</a>";
    }

    void actionLink()
    {
        QFETCH(QString, key);
        QFETCH(QString, link);
        StudioAction action(QStringLiteral("Build"), QStringLiteral("&Build"), QKeySequence(key), nullptr,
                            "LinkCommand");
        // The leading :: picks the free function; without it the name would mean this test method,
        // which hides it.
        QCOMPARE(::actionLink(&action), link);
        // A null command gives a link with an empty address and an empty text, so callers need not
        // test for null first.
        QCOMPARE(::actionLink(nullptr), QStringLiteral("<a href='action://'></a>"));
        QCOMPARE(actionTextWithShortcut(nullptr), QString());
    }

    void plainFields()
    {
        StudioAction action(nullptr, "FieldCommand");
        // A new command has the index -1 and the second-key id 0, the values that stand for not
        // set.
        QCOMPARE(action.index(), -1);
        QVERIFY(!action.focusOwnerOnActivate());
        QCOMPARE(action.shiftAction(), nullptr);
        QCOMPARE(action.alternateAccelId(), 0);
        action.setIndex(4);
        QCOMPARE(action.index(), 4);
        StudioWindowToggleAction toggle(nullptr, "ShowWindow4");
        // Despite its name, this kind of command is not checkable.
        QVERIFY(!toggle.isCheckable());
        action.setShiftAction(&toggle);
        QCOMPARE(action.shiftAction(), &toggle);
    }
};

TESSARY_GUI_TEST_MAIN(TestStudioAction)
#include "tst_studioaction.moc"
