/*
 * Pins down the behaviour of FluentAction, partly by direct comparison with StudioAction: where
 * its texts come from, how it fills a menu text, what it adds to a panel or menu, and when it
 * emits activated(). Each test builds its own action on the stack. The tests that need buttons put
 * the action into a FluentPanel of a FluentRibbon and then inspect the button it created.
 */
#include "widgets/actions/fluentaction.h"

#include "framework/guibuilder/objectnames.h"
#include "project/stringprovider.h"
#include "tests/guitest.h"
#include "widgets/actions/alternatekeys.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/actions/studioaction.h"

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace {

class NameStrings : public StringProvider
{
public:
    // An unknown key gives an empty string, as QHash::value() does without a default.
    QString string(const QString &key) const override { return texts.value(key); }
    QHash<QString, QString> texts;
};

// A function and not a global constant, because a QPixmap may be created only once the application
// object exists.
QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

// How the ribbon's own command differs from StudioAction.
class TestFluentAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noGuiStringsNoDictionary()
    {
        NameStrings strings;
        strings.texts.insert(QStringLiteral("RibbonPaste.text"), QStringLiteral("From strings"));
        // Installed just around the constructor, where a lookup by name would happen. It is
        // withdrawn before the checks, since a failing check returns at once and would leave the
        // instance pointing to a dead local object.
        StringProvider::setInstance(&strings);
        FluentAction action(nullptr, "RibbonPaste");
        StringProvider::setInstance(nullptr);
        QVERIFY(action.iconText() != QStringLiteral("From strings"));
        // The name given to the constructor is not entered in the object dictionary either.
        QCOMPARE(objectForName(QStringLiteral("RibbonPaste")), nullptr);
    }

    // The argument replaces %1 with a space in front, and an empty one leaves no trailing space.
    // StudioAction doubles the ampersand, which Qt menus draw as a literal one; FluentAction
    // inserts the argument unchanged.
    void menuTextArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("fluent");
        QTest::addColumn<QString>("studio");
        QTest::newRow("ampersand kept single") << QStringLiteral("a&b.c") << QStringLiteral("&Open a&b.c")
                                               << QStringLiteral("&Open a&&b.c");
        QTest::newRow("empty argument") << QString() << QStringLiteral("&Open") << QStringLiteral("&Open");
    }
    void menuTextArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, fluent);
        QFETCH(QString, studio);
        FluentAction action(QStringLiteral("Open"), QStringLiteral("&Open%1"), QKeySequence(), nullptr, "RibbonOpen");
        action.setMenuTextArgument(argument);
        QCOMPARE(action.text(), fluent);
        QCOMPARE(StudioAction::fillMenuText(QStringLiteral("&Open%1"), argument), studio);
    }

    void buttonsKeepTheirText()
    {
        FluentRibbon ribbon;
        FluentPanel panel(QStringLiteral("Clipboard"), &ribbon);
        // The final true makes the action a toggle, so that setOn() below can check the button.
        FluentAction action(QStringLiteral("Cut"), redIcon(), QStringLiteral("Cu&t"), QKeySequence(), nullptr,
                            "RibbonCut", true);
        QVERIFY(action.addTo(&panel));
        QToolButton *button = action.buttons().constFirst();
        QCOMPARE(button->size(), QSize(22, 22));
        QCOMPARE(button->text(), QStringLiteral("Cut"));
        // Of these four changes the button follows the tool tip, the checked state and the enabled
        // state, but keeps the text it was created with.
        action.setIconText(QStringLiteral("Renamed"));
        action.setToolTip(QStringLiteral("Cuts the selection"));
        action.setOn(true);
        action.setEnabled(false);
        QCOMPARE(button->text(), QStringLiteral("Cut"));
        QCOMPARE(button->toolTip(), QStringLiteral("Cuts the selection"));
        QVERIFY(button->isChecked()); // also while disabled
        QVERIFY(!button->isEnabled());
    }

    // Unlike addTo(), which gives a button of 22 by 22, addToPanel() fixes just the height at 24
    // and shows the text beside the icon.
    void addToPanel()
    {
        FluentRibbon ribbon;
        FluentPanel panel(QStringLiteral("Run"), &ribbon);
        FluentAction action(QStringLiteral("Go"), redIcon(), QStringLiteral("&Go"), QKeySequence(), nullptr,
                            "RibbonGo");
        // Disabled before the button exists, so the check below can tell that the state is not
        // copied to it.
        action.setEnabled(false);
        QVERIFY(action.addToPanel(&panel));
        QToolButton *button = action.buttons().constFirst();
        QCOMPARE(button->minimumHeight(), 24);
        QCOMPARE(button->maximumHeight(), 24);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(button->isEnabled()); // its state is not set here
        QMenu menu;
        QVERIFY(action.addToPanel(&menu));
        // A menu receives the action itself and no button. A widget that is neither panel nor menu
        // is refused with false.
        QVERIFY(menu.actions().contains(&action));
        QWidget plain;
        QVERIFY(!action.addToPanel(&plain));
    }

    void ownAccelerator()
    {
        QWidget window;
        // The shared accelerator may not exist yet or may already hold keys, so its pointer and
        // count are compared with their values from before, not with fixed numbers.
        const AlternateKeyAccelerator *shared = AlternateKeyAccelerator::instance();
        const int sharedCount = shared ? shared->count() : 0;
        FluentAction action(QStringLiteral("Find"), QStringLiteral("&Find"), QKeySequence(QStringLiteral("Ctrl+F")),
                            QKeySequence(QStringLiteral("F3")), &window, "RibbonFind");
        // A negative id means that the key was not registered with the shared accelerator,
        // although the action still reports F3 as its alternate.
        QVERIFY(action.alternateAccelId() < 0);
        QCOMPARE(action.alternateAccel(), QKeySequence(QStringLiteral("F3")));
        QCOMPARE(AlternateKeyAccelerator::instance(), shared);
        QCOMPARE(shared ? shared->count() : 0, sharedCount);
    }

    void activation_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("emitted");
        QTest::newRow("plain") << false << true << 1;
        QTest::newRow("disabled") << false << false << 0;
        // A toggle does not emit activated() even when enabled; the spy watches no other signal.
        QTest::newRow("toggle") << true << true << 0;
    }
    void activation()
    {
        QFETCH(bool, toggle);
        QFETCH(bool, enabled);
        QFETCH(int, emitted);
        FluentAction action(nullptr, "RibbonAct", toggle);
        action.setEnabled(enabled);
        // Connected before activate(), as a spy records just what is emitted during its lifetime.
        QSignalSpy spy(&action, &FluentAction::activated);
        action.activate();
        QCOMPARE(spy.count(), emitted);
    }
};

TESSARY_GUI_TEST_MAIN(TestFluentAction)
#include "tst_fluentaction.moc"
