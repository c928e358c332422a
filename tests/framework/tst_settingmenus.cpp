/*
 * Settings are turned into menu rows by GUIBuilder::addSettingToMenu(), and the rows are then
 * operated to see that the setting and its row follow each other. What appears depends on the kind
 * of setting, on whether a title is given and on the kind of menu: a checkable entry, a group of
 * exclusive choices, a slider, or nothing. init() gives each test its own settings directory and
 * installs a host that records status texts; the settings, builders and menus are locals of the
 * tests and are gone before cleanup() runs. Further tests cover the title row, the slider strip,
 * the menu bar flag and the lookup of GUI strings.
 */
#include "framework/guibuilder/guibuilder.h"

#include "framework/guibuilder/menutitle.h"
#include "framework/guibuilder/settingchoices.h"
#include "framework/docking/widgetstrip.h"
#include "project/propertyclass.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/project/tablestrings.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace {

const QString internalPage = QStringLiteral("(Internal)");

// Records what the menus show in the status bar.
class StatusHost : public WindowOnlyGuiHost
{
public:
    // Appends and never overwrites, so a test can prove that nothing was shown as well as what was
    // shown and how often.
    void showStatusText(const QString &text) override { shown.append(text); }
    QStringList shown;
};

// A setting with its own definition, in the versioned store.
struct Setting
{
    // Must stay declared before `value`, which is built from a pointer to it. Members are
    // initialised in this order and destroyed in reverse, so the definition outlives the value
    // that refers to it.
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<EnvironmentPropertyValue> value;

    // By the time `value` is initialised, `made` has been moved from, so the pointer is taken from
    // the member. Moving a whole Setting later keeps that pointer valid, since both objects stay
    // where they are on the heap.
    explicit Setting(std::unique_ptr<PropertyClass> made)
        : definition(std::move(made)), value(std::make_unique<EnvironmentPropertyValue>(definition.get(), 1))
    {
    }
};

// The name "Wrap Lines" becomes the entry's text, and the sentence after it is the description
// that booleanEntryShowsDescription() expects in the status bar.
Setting booleanSetting(bool defaultFlag)
{
    return Setting(std::make_unique<PropertyClass>(QStringLiteral("Test/Wrap Lines"), internalPage,
                                                   QStringLiteral("Test"), QStringLiteral("Wrap Lines"),
                                                   QStringLiteral("Wrap long lines at the window edge"),
                                                   defaultFlag, 0));
}

// The limits go in ahead of the texts and the default value after them. rangeSetting(1, 16, 2) is
// a range of 1 to 16 that starts at 2.
Setting rangeSetting(int minimum, int maximum, int value)
{
    return Setting(std::make_unique<PropertyClass>(QStringLiteral("Test/Threads"), PropertyClass::IntegerRange,
                                                   minimum, maximum, internalPage, QStringLiteral("Test"),
                                                   QStringLiteral("Threads"), QStringLiteral("Building threads"),
                                                   value, QString(), QString(), 0));
}

QStringList texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        result.append(action->text());
    return result;
}

// Two steps, each of which may fail: the action must be a QWidgetAction, and the widget it carries
// must be a MenuTitle. Ordinary entries, and a null action, give null.
MenuTitle *titleOf(QAction *action)
{
    auto *widgetAction = qobject_cast<QWidgetAction *>(action);
    return widgetAction ? qobject_cast<MenuTitle *>(widgetAction->defaultWidget()) : nullptr;
}

StudioSlider *sliderOf(QAction *action)
{
    auto *widgetAction = qobject_cast<QWidgetAction *>(action);
    return widgetAction ? qobject_cast<StudioSlider *>(widgetAction->defaultWidget()) : nullptr;
}

} // namespace

class TestSettingMenus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<StatusHost> m_host;
    // Not emptied between tests; its strings have an effect only while guiStrings() has it
    // installed as the provider.
    TableStrings m_strings;

private Q_SLOTS:
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        // The stores lie in the new directory, so a value changed by one test is not found by the
        // next.
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        m_host = std::make_unique<StatusHost>();
        setGuiHost(m_host.get());
    }

    void cleanup()
    {
        setGuiHost(nullptr);
        // guiStrings() installs a provider and leaves it in place, so it is taken out here before
        // another test can look up strings through it.
        StringProvider::setInstance(nullptr);
        m_host.reset();
        m_settings.reset();
        m_directory.reset();
    }

    void booleanEntry_data()
    {
        QTest::addColumn<bool>("initially");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    // One checkable entry that follows the value as the menu is built;
    // choosing it inverts the setting.
    void booleanEntry()
    {
        QFETCH(bool, initially);
        Setting setting = booleanSetting(initially);
        GUIBuilder builder;
        StudioPopupMenu menu;
        // With no title a boolean becomes a single checkable entry; booleanWithTitle() shows the
        // other form, with separate No and Yes entries.
        builder.addSettingToMenu(&menu, setting.value.get(), QString());
        QCOMPARE(menu.actions().size(), 1);
        QAction *entry = menu.actions().first();
        QCOMPARE(entry->text(), QStringLiteral("Wrap Lines"));
        QVERIFY(entry->isCheckable());
        QCOMPARE(entry->isChecked(), initially);

        // The id ties the action to the builder's records, through which it finds the setting and
        // the menu again when an entry is chosen or highlighted.
        const int id = QTx::menuItemId(entry);
        QCOMPARE(builder.itemSetting(id), setting.value.get());
        QCOMPARE(builder.itemMenu(id), &menu);

        entry->trigger();
        QCOMPARE(setting.value->booleanValue(), !initially);
        // Triggered twice, because a single change could also come from storing a fixed value;
        // returning to the start shows that the setting is inverted each time.
        entry->trigger();
        QCOMPARE(setting.value->booleanValue(), initially);
    }

    void booleanEntryShowsDescription()
    {
        Setting setting = booleanSetting(true);
        GUIBuilder builder;
        StudioPopupMenu menu;
        // Added straight to the menu, so the builder has no record of it and has nothing to show
        // when it is highlighted.
        QAction *other = menu.addAction(QStringLiteral("Other"));
        builder.addSettingToMenu(&menu, setting.value.get(), QString());
        QAction *entry = menu.actions().last();
        menu.popup(QPoint(10, 10));
        // Waits until the menu is really on screen, so that the highlighting below happens in an
        // open menu.
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(other);
        QVERIFY(m_host->shown.isEmpty());
        menu.setActiveAction(entry);
        QCOMPARE(m_host->shown, QStringList{QStringLiteral("Wrap long lines at the window edge")});
        menu.close();

        // Called directly with an id the builder does not know: nothing is added, and the count
        // stays at the one text shown before.
        builder.menuStatusText(QTx::menuItemId(other));
        QCOMPARE(m_host->shown.size(), 1);
    }

    void destroyedMenuDropsRecords()
    {
        Setting setting = booleanSetting(false);
        GUIBuilder builder;
        auto menu = std::make_unique<StudioPopupMenu>();
        builder.addSettingToMenu(menu.get(), setting.value.get(), QString());
        // The id is kept, because after the menu is gone there is no action left to ask for it.
        const int id = QTx::menuItemId(menu->actions().first());
        QCOMPARE(builder.itemSetting(id), setting.value.get());
        menu.reset();
        QCOMPARE(builder.itemSetting(id), nullptr);
        QCOMPARE(builder.itemMenu(id), nullptr);
        // A toggle that arrives with the id of a vanished entry must leave the setting alone, so
        // the value is still false afterwards.
        builder.booleanPropertyToggled(id);
        QVERIFY(!setting.value->booleanValue());
        builder.menuStatusText(id);
        QVERIFY(m_host->shown.isEmpty());
    }

    void booleanWithTitle()
    {
        Setting setting = booleanSetting(true);
        GUIBuilder builder;
        StudioPopupMenu menu;
        builder.addSettingToMenu(&menu, setting.value.get(), QStringLiteral("Wrapping"));
        const QList<QAction *> entries = menu.actions();
        QCOMPARE(entries.size(), 3);
        MenuTitle *title = titleOf(entries.at(0));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Wrapping"));
        // Skips the title row; No comes before Yes whatever the current value is.
        QCOMPARE(texts(entries.mid(1)), (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
        QAction *no = entries.at(1);
        QAction *yes = entries.at(2);
        QVERIFY(no->isCheckable() && yes->isCheckable());
        QVERIFY(yes->isChecked());
        QVERIFY(!no->isChecked());
        QVERIFY(no->actionGroup() && no->actionGroup()->isExclusive());
        QCOMPARE(no->actionGroup(), yes->actionGroup());

        // Choosing stores the choice; a change of the value moves the check.
        no->trigger();
        QCOMPARE(setting.value->propertyValue(), QStringLiteral("No"));
        QVERIFY(!yes->isChecked());
        // The value is changed from outside and not through the menu, so the check mark has to
        // follow the setting without the menu being rebuilt.
        setting.value->setValue(true);
        QVERIFY(yes->isChecked());
        QVERIFY(!no->isChecked());

        // One group per value, shared by every menu.
        QMenu second;
        builder.addSettingToMenu(&second, setting.value.get(), QStringLiteral("Again"));
        // Two rows and not three: a plain QMenu takes no title. The rows are the very same action
        // objects as in the first menu, so both menus show one state.
        QCOMPARE(second.actions().size(), 2);
        QCOMPARE(second.actions().first(), no);
        QCOMPARE(settingChoiceGroup(setting.value.get()), no->actionGroup());
    }

    // A menu of another kind takes the choices but no title.
    void choicesInPlainMenu()
    {
        Setting setting = booleanSetting(false);
        GUIBuilder builder;
        QMenu menu;
        builder.addSettingToMenu(&menu, setting.value.get(), QStringLiteral("Wrapping"));
        QCOMPARE(texts(menu.actions()), (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
    }

    void enumerationChoices()
    {
        Setting setting(std::make_unique<PropertyClass>(
            QStringLiteral("Test/Colour"), PropertyClass::Enumeration,
            QStringList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}, internalPage,
            QStringLiteral("Test"), QStringLiteral("Colour"), QStringLiteral("The colour"), QStringLiteral("Green"),
            0, 0));
        GUIBuilder builder;
        StudioPopupMenu menu;
        // No title is given, yet all the choices appear. The single-entry form applies to booleans
        // and not to enumerations.
        builder.addSettingToMenu(&menu, setting.value.get(), QString());
        QCOMPARE(texts(menu.actions()),
                 (QStringList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
        QVERIFY(menu.actions().at(1)->isChecked());
        menu.actions().at(2)->trigger();
        QCOMPARE(setting.value->propertyValue(), QStringLiteral("Blue"));
        QVERIFY(!menu.actions().at(1)->isChecked());
    }

    // The group dies with its value, and its entries leave the menus.
    void choiceGroupDiesWithValue()
    {
        auto setting = std::make_unique<Setting>(booleanSetting(true));
        GUIBuilder builder;
        StudioPopupMenu menu;
        builder.addSettingToMenu(&menu, setting->value.get(), QStringLiteral("Wrapping"));
        // Held by a QPointer, which turns null when the group is deleted and so shows its end
        // without touching it.
        QPointer<QActionGroup> group = existingSettingChoiceGroup(setting->value.get());
        QVERIFY(group);
        const EnvironmentPropertyValue *raw = setting->value.get();
        // Destroys the value alone; the definition stays alive in the Setting.
        setting->value.reset();
        QVERIFY(!group);
        // `raw` is the address of an object that no longer exists, so the lookup may use it as a
        // key but must not read through it.
        QCOMPARE(existingSettingChoiceGroup(raw), nullptr);
        // Of the three rows, No and Yes disappear with their group, and the title is left.
        QCOMPARE(menu.actions().size(), 1);
    }

    void rangeSlider_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("shown");
        QTest::newRow("inside") << 4 << "Threads" << 4;
        // The setting holds 50, but the slider ends at 16 and shows that.
        QTest::newRow("above the range") << 50 << "Threads" << 16;
        QTest::newRow("below the range") << -3 << "" << 1;
    }

    void rangeSlider()
    {
        QFETCH(int, stored);
        QFETCH(QString, title);
        QFETCH(int, shown);
        Setting setting = rangeSetting(1, 16, 2);
        setting.value->setValue(stored);
        GUIBuilder builder;
        StudioPopupMenu menu;
        builder.addSettingToMenu(&menu, setting.value.get(), title);
        const QList<QAction *> entries = menu.actions();
        // An empty title leaves out the title row, so the slider is then the sole entry. It is the
        // last one in either case.
        QCOMPARE(entries.size(), title.isEmpty() ? 1 : 2);
        MenuTitle *titleEntry = title.isEmpty() ? nullptr : titleOf(entries.first());
        if (!title.isEmpty())
            QCOMPARE(titleEntry->text(), title);
        StudioSlider *strip = sliderOf(entries.last());
        QVERIFY(strip);
        QSlider *slider = strip->slider();
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 16);
        QCOMPARE(slider->pageStep(), 5);
        QCOMPARE(slider->value(), shown);
        QCOMPARE(slider->minimumSize(), QSize(100, 20));
        QCOMPARE(strip->increaseButton()->toolTip(), QStringLiteral("More threads (better performance)"));
        QCOMPARE(strip->decreaseButton()->toolTip(), QStringLiteral("Fewer threads (better response)"));
        QCOMPARE(builder.sliderSetting(slider), setting.value.get());
        // Null when there is no title row, so whoever asks for a slider's title must allow for
        // that.
        QCOMPARE(builder.sliderTitle(slider), titleEntry);

        // 7 differs from the starting position in every row (4, 16 and 1), so the slider really
        // moves and has a change to report. One step up then gives 8, and two steps down give 6.
        slider->setValue(7);
        QCOMPARE(setting.value->intValue(), 7);
        strip->increaseButton()->click();
        QCOMPARE(slider->value(), 8);
        QCOMPARE(setting.value->intValue(), 8);
        strip->decreaseButton()->click();
        strip->decreaseButton()->click();
        QCOMPARE(setting.value->intValue(), 6);
    }

    void rangeInPlainMenuAddsNothing()
    {
        Setting setting = rangeSetting(1, 16, 2);
        GUIBuilder builder;
        QMenu menu;
        builder.addSettingToMenu(&menu, setting.value.get(), QStringLiteral("Threads"));
        QVERIFY(menu.actions().isEmpty());

        Setting flag = booleanSetting(true);
        // A boolean without a title is not added to a plain QMenu either, whereas
        // choicesInPlainMenu() gets its choices in because a title is given.
        builder.addSettingToMenu(&menu, flag.value.get(), QString());
        QVERIFY(menu.actions().isEmpty());
    }

    void otherKindsAddNothing()
    {
        Setting text(std::make_unique<PropertyClass>(QStringLiteral("Test/Name"), PropertyClass::String,
                                                     internalPage, QStringLiteral("Test"), QStringLiteral("Name"),
                                                     QStringLiteral("A name"), QString(), 0));
        // Has limits of 0 and 9 but is a plain Integer. The slider depends on the kind
        // IntegerRange, not on limits being there.
        Setting number(std::make_unique<PropertyClass>(QStringLiteral("Test/Count"), PropertyClass::Integer, 0, 9,
                                                       internalPage, QStringLiteral("Test"),
                                                       QStringLiteral("Count"), QStringLiteral("A count"), 1,
                                                       QString(), QString(), 0));
        GUIBuilder builder;
        StudioPopupMenu menu;
        builder.addSettingToMenu(&menu, text.value.get(), QStringLiteral("Title"));
        builder.addSettingToMenu(&menu, number.value.get(), QString());
        // A null setting or a null menu is accepted and ignored, so callers need not check
        // beforehand.
        builder.addSettingToMenu(&menu, nullptr, QStringLiteral("Title"));
        builder.addSettingToMenu(nullptr, text.value.get(), QString());
        QVERIFY(menu.actions().isEmpty());
        QCOMPARE(settingChoiceGroup(text.value.get()), nullptr);
    }

    void buildRecordsMenuBar()
    {
        GUIBuilder builder;
        QMenuBar bar;
        QToolBar toolBar;
        QVERIFY(!builder.build(&bar, QStringLiteral("MainMenuBar")));
        // The flag is set although build() answered false, so it records what was asked for and
        // not whether anything was built. It is static and thus shared by all builders.
        QVERIFY(GUIBuilder::buildingMenuBar());
        QVERIFY(!builder.populate(&toolBar, QStringLiteral("Tools")));
        // populate() leaves the flag as it was; the build() of a tool bar below is what clears it.
        QVERIFY(GUIBuilder::buildingMenuBar());
        QVERIFY(!builder.build(&toolBar, QStringLiteral("Tools")));
        QVERIFY(!GUIBuilder::buildingMenuBar());
    }

    void menuTitle_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("smallPointSize");
        QTest::newRow("10 points") << 10 << 8;
        QTest::newRow("13 points") << 13 << 10;
    }

    void menuTitle()
    {
        QFETCH(int, pointSize);
        QFETCH(int, smallPointSize);
        QWidget parent;
        QFont font = parent.font();
        font.setPointSize(pointSize);
        // The size is set on the parent before the title is created, since the title inherits its
        // font from there.
        parent.setFont(font);
        MenuTitle title(QStringLiteral("Threads"), &parent);
        // A label with the same text, font and margin serves as the yardstick, so the test needs
        // no pixel sizes that vary with platform and font. The title has to be exactly 30 wider
        // and just as high.
        QLabel plain(QStringLiteral("Threads"), &parent);
        plain.setMargin(3);
        QCOMPARE(title.margin(), 3);
        QCOMPARE(title.smallFont().pointSize(), smallPointSize);
        QCOMPARE(title.sizeHint().width(), plain.minimumSizeHint().width() + 30);
        QCOMPARE(title.minimumSizeHint(), title.sizeHint());
        QCOMPARE(title.sizeHint().height(), plain.minimumSizeHint().height());

        // Only the Qt 3 popup menu takes a title row, and only one with a text.
        QMenu menu;
        QCOMPARE(addMenuTitle(&menu, QStringLiteral("Title")), nullptr);
        StudioPopupMenu popup;
        // Even the right kind of menu gets no row without a text, and the null result tells the
        // caller so.
        QCOMPARE(addMenuTitle(&popup, QString()), nullptr);
        QVERIFY(popup.actions().isEmpty());
    }

    void sliderStrip()
    {
        StudioSlider strip;
        QCOMPARE(strip.frameStyle(), 0);
        // From the left: decrease button, gap, slider, gap, increase button. The index checks
        // below rely on this order.
        QCOMPARE(strip.rowLayout()->count(), 5);
        QCOMPARE(strip.rowLayout()->itemAt(0)->widget(), strip.decreaseButton());
        // The cast gives both sides the type QWidget *, because QCOMPARE needs matching types.
        QCOMPARE(strip.rowLayout()->itemAt(2)->widget(), static_cast<QWidget *>(strip.slider()));
        QCOMPARE(strip.rowLayout()->itemAt(4)->widget(), strip.increaseButton());
        QCOMPARE(strip.rowLayout()->itemAt(1)->spacerItem()->sizeHint().width(), 2);
        for (QToolButton *button : {strip.decreaseButton(), strip.increaseButton()}) {
            QVERIFY(button->autoRepeat());
            QVERIFY(button->autoRaise());
            QVERIFY(!button->icon().isNull());
        }
        strip.slider()->setRange(0, 10);
        // Shows that a click moves by the slider's single step and not by a fixed one: from 0 up
        // to 2, then back to 0.
        strip.slider()->setSingleStep(2);
        strip.increaseClicked();
        QCOMPARE(strip.slider()->value(), 2);
        strip.decreaseClicked();
        QCOMPARE(strip.slider()->value(), 0);

        WidgetStrip row;
        QCOMPARE(row.outerLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(row.outerLayout()->sizeConstraint(), QLayout::SetMinimumSize);
        row.addSpacing(7);
        // The spacing is an item of the row's layout, so it counts there and shifts the index of
        // whatever is added after it.
        QCOMPARE(row.rowLayout()->count(), 1);
        QCOMPARE(row.rowLayout()->itemAt(0)->spacerItem()->sizeHint().width(), 7);
    }

    void guiStrings()
    {
        // No provider is installed yet, and the lookup has to cope with that by returning a null
        // string.
        QVERIFY(GUIBuilder::string(QStringLiteral("Any.text")).isNull());
        m_strings.set(QStringLiteral("Empty.text"), QString::fromUtf8(""));
        m_strings.set(QStringLiteral("Full.text"), QStringLiteral("Full"));
        StringProvider::setInstance(&m_strings);
        QVERIFY(GUIBuilder::string(QStringLiteral("Missing.text")).isNull());
        // Null means that there is no such string, while an entry that exists without text is
        // empty but not null. Callers that test isEmpty() lose this difference.
        QVERIFY(!GUIBuilder::string(QStringLiteral("Empty.text")).isNull());
        QVERIFY(GUIBuilder::string(QStringLiteral("Empty.text")).isEmpty());
        QCOMPARE(GUIBuilder::string(QStringLiteral("Full.text")), QStringLiteral("Full"));
    }
};

TESSARY_GUI_TEST_MAIN(TestSettingMenus)
#include "tst_settingmenus.moc"
