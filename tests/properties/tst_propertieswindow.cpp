// The Properties window: showing, clearing and replacing sets by context
// (lists the window owns are freed, borrowed ones kept), the search text
// kept or cleared, the selected key chosen again, header clicks and buttons
// switching views through the display-format setting, the alphabetical
// groups and their one-piece search, the description texts, rows updated in
// place, favourites in the settings, and the dock sites.

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "properties/propertieswindow.h"
#include "properties/propertylistviewitem.h"
#include "properties/propertyrows.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"
#include "tests/properties/configurationtest.h"
#include "tests/properties/propertytest.h"
#include "widgets/inputs/configurationcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QHeaderView>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <vector>

using propertytest::CorpusSolution;

namespace {

// 1 shows the rows under their category groups, 0 the alphabetical view. The tests switch views by
// writing this value.
const QString displayFormatKey = QStringLiteral("Environment/Properties Windows/Property Display Format");
const QString favoritesGroupedKey = QStringLiteral("Environment/Properties Windows/Favorites Grouped");
const QString favoritePropertiesKey = QStringLiteral("Environment/Project Explorer/Favorite Properties");

// Goes through the global settings on each call, so it may be used only between initTestCase() and
// cleanupTestCase().
EnvironmentPropertyValue *setting(const QString &key)
{
    return environmentSettings->setting(key);
}

// A value that says when it is deleted.
class TrackedValue : public SimplePropertyValue
{
public:
    // The counter is borrowed and has to outlive the value; the tests pass the address of a field
    // of the test object.
    TrackedValue(const PropertyClass *definition, const QString &text, int *deletions)
        : SimplePropertyValue(definition, text), m_deletions(deletions)
    {
    }
    ~TrackedValue() override { ++*m_deletions; }

private:
    int *m_deletions;
};

// Walks the whole tree from top to bottom. Group rows fail the cast and are skipped. Hidden rows
// would be counted too, so the search tests require that rows which don't match are missing from
// the tree, not just invisible. The const_cast is there because the iterator takes a non-const
// tree only.
QStringList propertyKeys(const QTreeWidget *view)
{
    QStringList keys;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view)); *it; ++it) {
        if (const auto *row = dynamic_cast<const PropertyListViewItem *>(*it))
            keys.append(row->propertyValue()->propertyClass()->name());
    }
    return keys;
}

// The empty string stands for "no property row is current", which the tests compare against
// directly.
QString currentKey(const PropertiesWindow &window)
{
    const PropertyListViewItem *row = window.propertyListView()->currentPropertyItem();
    return row ? row->propertyValue()->propertyClass()->name() : QString();
}

// Clicks the middle of a section: one that starts at x = 200 and is 100 wide is hit at x = 250.
// The event goes to the viewport, because a header is a scroll area and receives its mouse input
// there, and the section position is in viewport coordinates as well.
void clickHeader(QHeaderView *header, int section)
{
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// Settings, corpus and GUI host are built once and shared by all tests, so a test that changes the
// corpus project puts it back. Windows, in contrast, are local to each test, and init() resets the
// view settings and the deletion counter in between.
class TestPropertiesWindow : public QObject
{
    Q_OBJECT

private:
    // This and the next two fields depend on one another in this order: the host is built on the
    // corpus's system, and the settings are there before both.
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<CorpusSolution> m_corpus;
    std::unique_ptr<configurationtest::ConfigurationGuiHost> m_guiHost;
    // Held through pointers, so a definition keeps its address while the vector grows; values are
    // constructed with these raw addresses. The definitions stay for the whole run and are reused
    // by later tests.
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    // Counts destroyed tracked values, not lists: freeing an owned list of two values adds 2.
    int m_deletions = 0;

    // Adds a definition without looking for an equal key; trackedList() makes that check before it
    // calls. The help text contains markup on purpose, as descriptions are rich text.
    const PropertyClass *definition(const char *key, const char *group, const char *title)
    {
        m_definitions.push_back(std::make_unique<PropertyClass>(
            QString::fromLatin1(key), PropertyClass::String, QStringLiteral("Target"), QString::fromLatin1(group),
            QString::fromLatin1(title), QStringLiteral("About <i>") + QString::fromLatin1(title) + "</i>", QString(),
            0));
        return m_definitions.back().get();
    }

    // A list of tracked values of the given keys (definitions made once
    // per key), owned by the window when `owned`.
    PropertyValueList *trackedList(const QStringList &keys, bool owned, const QString &text = QStringLiteral("t"))
    {
        // Returned as a raw pointer: an owned list is handed to a window, which frees it, while
        // callers of a borrowed one put it into a unique_ptr themselves.
        auto *list = new PropertyValueList(owned);
        for (const QString &key : keys) {
            // Two lists that name the same key share one definition, though their value objects
            // differ. This is how a later list can hold "the same property" as an earlier one.
            const PropertyClass *property = nullptr;
            for (const auto &made : m_definitions) {
                if (made->name() == key)
                    property = made.get();
            }
            // The first letter picks the group: "g9" becomes "Title g9" in "Group G", "h3" becomes
            // "Title h3" in "Group H". The temporary byte arrays live until the call has returned,
            // and definition() has copied them into strings by then.
            if (!property)
                property = definition(key.toLatin1().constData(), key.startsWith(u'g') ? "Group G" : "Group H",
                                      (QStringLiteral("Title ") + key).toLatin1().constData());
            list->append(std::make_unique<TrackedValue>(property, text, &m_deletions));
        }
        return list;
    }

    // Writes only the setting; a window that is already open has to follow by itself, which
    // viewsThroughTheSetting() checks.
    void setDisplayFormat(int choice) { setting(displayFormatKey)->setValue(choice); }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first, since the lookups through setting() below need the settings to exist.
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        // The choice texts come from the GUI strings, not installed here.
        for (const QString &key : {displayFormatKey, favoritesGroupedKey}) {
            EnvironmentPropertyValue *value = setting(key);
            QVERIFY(value);
            // The tests use both states of these settings, so a definition with fewer than two
            // choices is given two. The cast is needed because the value hands out its definition
            // as const.
            if (value->propertyClass()->choices().size() < 2)
                const_cast<PropertyClass *>(value->propertyClass())
                    ->setChoices({QStringLiteral("Zero"), QStringLiteral("One")});
        }
        m_corpus = std::make_unique<CorpusSolution>();
        // Stops here with the reason as the message, before the host is built on a corpus that did
        // not load.
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
        m_guiHost = std::make_unique<configurationtest::ConfigurationGuiHost>(m_corpus->system());
    }

    void cleanupTestCase()
    {
        // The reverse of the order in initTestCase(): the host goes before the system it was built
        // on, and the settings go last.
        m_guiHost.reset();
        m_corpus.reset();
        m_settings.reset();
    }

    void init()
    {
        // Qt Test calls init() before every test and every data row. The settings outlive the
        // windows, so without this a test would start in the view the one before it left behind.
        setDisplayFormat(1);
        setting(favoritesGroupedKey)->setValue(false);
        m_deletions = 0;
    }

    void defaultDockSite_data()
    {
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QString>("site");
        // Two perspectives have a site of their own; "Debug" and the empty name both get the plain
        // "DockRightBottom".
        QTest::newRow("Standard") << "Standard" << "*DockRightBottom";
        QTest::newRow("Properties") << "Properties" << "*DockEditLeft";
        QTest::newRow("Debug") << "Debug" << "DockRightBottom";
        QTest::newRow("empty") << "" << "DockRightBottom";
    }

    void defaultDockSite()
    {
        QFETCH(QString, perspective);
        QFETCH(QString, site);
        QCOMPARE(PropertiesWindow::defaultDockSite(perspective), site);
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        // The window has to give the same answer as the static function, which works without any
        // window.
        QCOMPARE(window.dockSite(perspective), site);
        // The tests keep one window alive at a time, so the instance is the one just built.
        QCOMPARE(PropertiesWindow::instance(), &window);
    }

    // Owned lists are freed when the window lets them go, borrowed ones
    // never; other contexts are left alone; the chooser shows only for
    // project settings.
    void showClearReplace()
    {
        // Declared outside the block, so it is still there to be examined after the window is
        // gone.
        std::unique_ptr<PropertyValueList> borrowed(trackedList({"g1", "g2"}, false));
        {
            PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
            window.showProperties(QStringLiteral("target-properties"), nullptr, QStringLiteral("Target Properties"),
                                  trackedList({"g1", "h1"}, true), false);
            QCOMPARE(window.context(), QStringLiteral("target-properties"));
            // isHidden() asks whether the widget itself was hidden. This window is never shown, so
            // isVisible() would be false for all its children and prove nothing.
            QVERIFY(window.configurationComboBox()->isHidden());
            QCOMPARE(window.propertyListView()->headerItem()->text(0), QStringLiteral("Target Properties"));
            QCOMPARE(propertyKeys(window.propertyListView()).size(), 2);

            // The context doesn't match the one shown, so this call and the replacement after it
            // must do nothing: the context stays and no value is freed.
            window.clearProperties(QStringLiteral("project-settings"));
            QCOMPARE(window.context(), QStringLiteral("target-properties"));
            window.replaceProperties(QStringLiteral("other"), borrowed.get());
            QCOMPARE(m_deletions, 0);

            // Now the context matches: the window lets go of its owned list, which destroys the
            // values of g1 and h1 and brings the counter from 0 to 2.
            window.replaceProperties(QStringLiteral("target-properties"), borrowed.get());
            QCOMPARE(m_deletions, 2);
            QCOMPARE(window.propertyValues(), borrowed.get());
            // A null list clears the window: no row may show a freed value.
            window.replaceProperties(QStringLiteral("target-properties"), nullptr);
            QCOMPARE(window.context(), QString());
            QVERIFY(!window.propertyValues());
            QVERIFY(propertyKeys(window.propertyListView()).isEmpty());
            // Still 2: the list let go this time was the borrowed one, so its g1 and g2 live on.
            QCOMPARE(m_deletions, 2);

            // Gives the chooser an element to work with before the project settings are shown; the
            // chooser itself appears with that context.
            window.setConfigurationElement(m_corpus->solution(), QString());
            window.showProperties(PropertiesWindow::projectSettingsContext, nullptr, QStringLiteral("P Properties"),
                                  trackedList({"g3"}, true), false);
            QVERIFY(!window.configurationComboBox()->isHidden());
            window.clearProperties(PropertiesWindow::projectSettingsContext);
            QVERIFY(window.configurationComboBox()->isHidden());
            QCOMPARE(window.configurationComboBox()->count(), 0);
            // The two from before plus g3, whose list was owned.
            QCOMPARE(m_deletions, 3);
            // Leaves an owned list in the window on purpose, so that the end of the block has
            // something to free: g4 is the fourth deletion.
            window.showProperties(QStringLiteral("target-properties"), nullptr, QString(),
                                  trackedList({"g4"}, true), false);
        }
        // The window's own list goes with it; the borrowed one stays.
        QCOMPARE(m_deletions, 4);
        // The borrowed list still has both entries after it was shown, replaced and outlived by no
        // window.
        QCOMPARE(borrowed->size(), 2);
    }

    // The same context keeps the search text and filters the new set with
    // it; another context empties the box.
    void searchTextKeptOrCleared()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"g1", "g2"}, true), false);
        // Both titles contain "Title", but only one contains "g2", so a single row is left.
        window.searchBox()->lineEdit()->setText(QStringLiteral("Title g2"));
        QCOMPARE(propertyKeys(window.propertyListView()), QStringList{"g2"});
        // The list is a new one, and h2 ("Title h2") has to be filtered out as well, so the kept
        // text is really applied again and the old rows aren't simply left standing.
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"g1", "g2", "h2"}, true), false);
        QCOMPARE(window.searchBox()->lineEdit()->text(), QStringLiteral("Title g2"));
        QCOMPARE(propertyKeys(window.propertyListView()), QStringList{"g2"});
        window.showProperties(QStringLiteral("b"), nullptr, QString(), trackedList({"g1", "g2"}, true), false);
        QCOMPARE(window.searchBox()->lineEdit()->text(), QString());
        // With the box emptied both rows are back, where the old text would have left one.
        QCOMPARE(propertyKeys(window.propertyListView()).size(), 2);
    }

    void keySelectedAgain()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"g1", "g2"}, true), false);
        window.selectPropertyKey(QStringLiteral("g2"));
        QCOMPARE(currentKey(window), QStringLiteral("g2"));
        // The second list has new value objects, and g2 now follows a key from another group. The
        // selection can therefore not depend on the old row or its value.
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"h1", "g2"}, true), false);
        QCOMPARE(currentKey(window), QStringLiteral("g2"));
        // g2 is gone from this list, and no other row may be chosen in its place.
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"h1"}, true), false);
        QCOMPARE(currentKey(window), QString());
        // An empty key selects nothing.
        window.selectPropertyKey(QString());
        QCOMPARE(currentKey(window), QString());
    }

    // Header sections and buttons only write the setting; the setting's
    // change refills the list.
    void viewsThroughTheSetting()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        // Gives the header sections a real width, which clickHeader() needs to find their middle.
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"g1", "h1"}, true), false);
        QVERIFY(window.categoryButton()->isChecked());
        QCOMPARE(window.propertyListView()->topLevelItem(0)->text(0), QStringLiteral("Group G"));
        // A click on the second section stands for the alphabetical view. The checks that follow
        // go from the setting to the buttons and then to the rows, the way the change travels.
        clickHeader(window.propertyListView()->header(), 1);
        QCOMPARE(setting(displayFormatKey)->intValue(), 0);
        QVERIFY(window.alphabeticButton()->isChecked());
        QVERIFY(!window.categoryButton()->isChecked());
        // The tracked values are plain ones without a project element, so the alphabetical view
        // puts them all under this one group. The view still counts as not grouped, because that
        // refers to categories.
        QCOMPARE(window.propertyListView()->topLevelItem(0)->text(0), QStringLiteral("(Information)"));
        QVERIFY(!window.propertyListView()->isGrouped());
        clickHeader(window.propertyListView()->header(), 0);
        QCOMPARE(setting(displayFormatKey)->intValue(), 1);
        QVERIFY(window.categoryButton()->isChecked());
        QVERIFY(window.propertyListView()->isGrouped());
        // The buttons have to reach the same two values of the setting as the header sections did,
        // and the checked button follows it.
        QTest::mouseClick(window.alphabeticButton(), Qt::LeftButton);
        QCOMPARE(setting(displayFormatKey)->intValue(), 0);
        QVERIFY(window.alphabeticButton()->isChecked());
        QTest::mouseClick(window.categoryButton(), Qt::LeftButton);
        QCOMPARE(setting(displayFormatKey)->intValue(), 1);
        QVERIFY(window.categoryButton()->isChecked());
    }

    // Group rows only for groups that have rows, in their fixed order.
    void alphabeticalGroups()
    {
        const PropertyClass *prefix = m_corpus->property(QStringLiteral("gcc_prefix"));
        QVERIFY(prefix);
        // Stores a value on the project, which makes gcc_prefix count as set, while gcc_target is
        // left at its default.
        m_corpus->system()->setPropertyValue(m_corpus->project(), prefix, QStringLiteral("Common"),
                                             QStringLiteral("arm-"));
        auto set = m_corpus->value(m_corpus->project(), QStringLiteral("gcc_prefix"), QStringLiteral("Common"));
        auto unset = m_corpus->value(m_corpus->project(), QStringLiteral("gcc_target"), QStringLiteral("Common"));
        QVERIFY(set->isSet());
        QVERIFY(!unset->isSet());
        std::unique_ptr<PropertyValueList> tracked(trackedList({"h1"}, false));
        // Not the tracked value itself: each list deletes the values it owns.
        SimplePropertyValue information(tracked->first()->propertyClass(), QStringLiteral("i"));
        // The value lives on the stack, so a list must not try to delete it.
        information.setListOwned(false);
        PropertyValueList values(false);
        // Appended in the reverse of the expected order: information, unset, set. The groups must
        // still come out as overridden, default, information, so their order cannot stem from the
        // list.
        values.append(&information);
        values.append(unset.get());
        values.append(set.get());
        PropertyListView view;
        fillPropertiesAlphabetically(&view, &values, QString());
        QCOMPARE(propertytest::groupNames(&view),
                 (QStringList{"Overridden Options", "Default Options", "(Information)"}));
        // Sorting by another column may move rows inside a group, but the groups keep their
        // places.
        view.setSorting(1, false);
        QCOMPARE(propertytest::groupNames(&view),
                 (QStringList{"Overridden Options", "Default Options", "(Information)"}));
        // The first group holds the property that was set above, which shows that the rows went to
        // the right group and not just that the headings exist.
        QCOMPARE(view.topLevelItem(0)->child(0)->text(0), prefix->shortDescription());
        // Only target properties: only "(Information)".
        fillPropertiesAlphabetically(&view, tracked.get(), QString());
        QCOMPARE(propertytest::groupNames(&view), QStringList{"(Information)"});
        // A null list empties the view, the rows of the previous fill included.
        fillPropertiesAlphabetically(&view, nullptr, QString());
        QCOMPARE(view.topLevelItemCount(), 0);
        // The corpus project is shared with other tests, so the stored value is taken back.
        m_corpus->system()->revertPropertyValue(m_corpus->project(), prefix, QStringLiteral("Common"));
    }

    // The alphabetical view wants the text as one piece; the category view
    // takes it word by word.
    void searchWordsOrPiece_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        // The title is "Title g9". Both words occur in it, which is enough for the category view;
        // as one piece "g9 title" does not occur, so the next row expects nothing.
        QTest::newRow("category, words in another order") << 1 << "g9 title" << true;
        QTest::newRow("alphabetical, words in another order") << 0 << "g9 title" << false;
        QTest::newRow("alphabetical, one piece, other case") << 0 << "TITLE G9" << true;
        // The spelling occurs neither in the key nor in the title, so a hit can come only from the
        // value text "Walue".
        QTest::newRow("alphabetical, in the value text") << 0 << "walue" << true;
    }

    void searchWordsOrPiece()
    {
        QFETCH(int, format);
        QFETCH(QString, search);
        QFETCH(bool, found);
        // Set before the window is built, so the window starts in the view under test instead of
        // switching to it.
        setDisplayFormat(format);
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        window.showProperties(QStringLiteral("a"), nullptr, QString(),
                              trackedList({"g9"}, true, QStringLiteral("Walue")), false);
        window.searchBox()->lineEdit()->setText(search);
        QCOMPARE(propertyKeys(window.propertyListView()), found ? QStringList{"g9"} : QStringList());
    }

    // The description, where the value is inherited from and its key;
    // names are escaped, the description stays rich text.
    void descriptionTexts()
    {
        const QString separator = QStringLiteral("<hr height=\"1\" color=\"#9EB6CE\"/>");
        ProjectElement *project = m_corpus->project();
        // Kept so that the shared project can get its name back at the end.
        const QString name = project->displayName();
        // The "<" would start a tag in rich text if the name were inserted as it is; the expected
        // text therefore has "A&lt;B".
        project->setDisplayName(QStringLiteral("A<B"));
        const PropertyClass *prefix = m_corpus->property(QStringLiteral("gcc_prefix"));
        m_corpus->system()->setPropertyValue(project, prefix, QStringLiteral("Common"), QStringLiteral("arm-"));
        auto set = m_corpus->value(project, QStringLiteral("gcc_prefix"), QStringLiteral("Common"));
        auto unset = m_corpus->value(project, QStringLiteral("gcc_target"), QStringLiteral("Common"));
        // Without a key there is nothing to name as the place of saving, so that sentence and the
        // separator before it are left out. The markup in the help text passes through unescaped.
        PropertyClass keyless(QString(), PropertyClass::String, QStringLiteral("P"), QStringLiteral("G"),
                              QStringLiteral("No key"), QStringLiteral("Keyless <b>help</b>"), QString(), 0);
        SimplePropertyValue noKey(&keyless, QStringLiteral("x"));
        // Declared after the values, so the view and the rows it owns are destroyed while those
        // values still exist.
        PropertyListView view;
        auto *setRow = new PropertyListViewItem(&view, nullptr, set.get(), false);
        auto *unsetRow = new PropertyListViewItem(&view, setRow, unset.get(), false);
        auto *keylessRow = new PropertyListViewItem(&view, unsetRow, &noKey, false);
        // The value was set on the project, so all three parts appear: the description, the origin
        // with element and configuration, and the key.
        QCOMPARE(PropertiesWindow::descriptionText(setRow),
                 QStringLiteral("<p>") + set->description() + separator
                     + QStringLiteral("Inherited from <b>A&lt;B</b> in configuration <b>Common</b>.") + separator
                     + QStringLiteral("Property saved as <b>gcc_prefix</b>.</p>"));
        // A property at its default is inherited from nowhere, so the origin is left out together
        // with its separator.
        QCOMPARE(PropertiesWindow::descriptionText(unsetRow),
                 QStringLiteral("<p>") + unset->description() + separator
                     + QStringLiteral("Property saved as <b>gcc_target</b>.</p>"));
        QCOMPARE(PropertiesWindow::descriptionText(keylessRow), QStringLiteral("<p>Keyless <b>help</b>"));
        // With no row selected there is a fixed text in place of an empty pane.
        QCOMPARE(PropertiesWindow::descriptionText(nullptr), QStringLiteral("<p>(No Property)</p>"));
        m_corpus->system()->revertPropertyValue(project, prefix, QStringLiteral("Common"));
        project->setDisplayName(name);
    }

    // Rows of properties in both lists stay (with their selection); rows
    // of gone properties go, with group rows left empty; new ones come in
    // under their group, or at the top level when not grouped.
    void updatePropertyRowsInPlace_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("by category") << true << QStringList{"Group G", "Group H"};
        // The kept g2 stays under "(Information)", while the new g5 comes in beside that group as
        // a top-level row with its own title.
        QTest::newRow("alphabetical") << false << QStringList{"(Information)", "Title g5"};
    }

    void updatePropertyRowsInPlace()
    {
        QFETCH(bool, grouped);
        QFETCH(QStringList, groups);
        setDisplayFormat(grouped ? 1 : 0);
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"g1", "g2", "h3"}, true),
                              false);
        window.selectPropertyKey(QStringLiteral("g2"));
        // The row pointer is remembered, since the test is about the same row object surviving and
        // not about an equal one being made.
        PropertyListViewItem *kept = window.propertyListView()->currentPropertyItem();
        QVERIFY(kept);
        // Compared with the old list, g2 is in both, g1 and h3 are gone and g5 is new, so one call
        // covers all three cases.
        PropertyValueList *replacement = trackedList({"g2", "g5"}, true, QStringLiteral("new"));
        window.replaceProperties(QStringLiteral("a"), replacement);
        // The whole old list is freed, the old value of g2 with it. The row that stays must
        // therefore point to the new value, which is checked below; otherwise it would refer to a
        // destroyed one.
        QCOMPARE(m_deletions, 3);
        QCOMPARE(window.propertyListView()->currentPropertyItem(), kept);
        QVERIFY(kept->isSelected());
        QCOMPARE(kept->propertyValue(), replacement->first());
        QCOMPARE(propertyKeys(window.propertyListView()).size(), 2);
        QVERIFY(propertyKeys(window.propertyListView()).contains(QStringLiteral("g5")));
        QStringList top;
        for (int i = 0; i < window.propertyListView()->topLevelItemCount(); ++i)
            top.append(window.propertyListView()->topLevelItem(i)->text(0));
        // Sorted because only the set of top-level rows matters here, not the place where a new
        // row was inserted.
        top.sort();
        // "Group H" had only h3, so it must disappear with that row; g5 joins the existing "Group
        // G".
        if (grouped)
            QCOMPARE(top, QStringList{"Group G"});
        else
            QCOMPARE(top, groups);
        // A null list leaves the rows alone here, unlike fillPropertiesAlphabetically(), which
        // empties the view.
        updatePropertyRows(window.propertyListView(), nullptr);
        QCOMPARE(propertyKeys(window.propertyListView()).size(), 2);
    }

    // A changed project element is shown from a fresh list, which the
    // window then holds (and frees) as it holds a replaced list.
    void projectElementChangedKeepsTheFreshList()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        ProjectElement *project = m_corpus->project();
        int made = 0;
        window.showProjectSettings(project, QStringLiteral("Common"), QStringLiteral("P Properties"),
                                   trackedList({"g1"}, true), [&](const QString &) {
                                       // Counts the requests, so the test can tell whether the
                                       // window asked for a fresh list.
                                       ++made;
                                       return std::unique_ptr<PropertyValueList>(trackedList({"g1"}, false));
                                   });
        QCOMPARE(window.projectElement(), project);
        QCOMPARE(window.configuration(), QStringLiteral("Common"));
        PropertyValueList *before = window.propertyValues();
        // The solution is not the element being shown, so no list is requested.
        window.projectElementChanged(m_corpus->solution());
        QCOMPARE(made, 0);
        window.projectElementChanged(project);
        QCOMPARE(made, 1);
        QVERIFY(window.propertyValues() != before);
        // The list passed in at first has been freed with its one value.
        QCOMPARE(m_deletions, 1);
        // Nothing was selected before the refresh, so nothing may be selected after it.
        QCOMPARE(window.propertyListView()->currentPropertyItem() ? 1 : 0, 0);
        PropertyListViewItem *row = propertytest::rowTitled(window.propertyListView(), QStringLiteral("Title g1"));
        QVERIFY(row);
        // The row must show the value from the fresh list, as the one it had before is destroyed.
        QCOMPARE(row->propertyValue(), window.propertyValues()->first());
        window.clearProjectSettings();
        QVERIFY(!window.projectElement());
        // The fresh list was made with `owned` false but arrived in a unique_ptr, so the window
        // holds it and frees it now: the second deletion.
        QCOMPARE(m_deletions, 2);
    }

    // The chooser's configuration shows the element's settings in it, from
    // the source of fresh lists, and tells the Project window.
    void chooserShowsAnotherConfiguration()
    {
        ProjectSystem *system = m_corpus->system();
        // The solution is shared by the whole run, so the configuration is created only if it
        // isn't there yet.
        if (!m_corpus->solution()->configuration(QStringLiteral("Mine")))
            system->createConfiguration(m_corpus->solution(), QStringLiteral("Mine"),
                                        ProjectSystem::PrivateConfiguration);
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        // Two separate records: which configurations the window requested a list for, and which
        // ones it announced through its signal.
        QStringList asked;
        QStringList told;
        connect(&window, &PropertiesWindow::projectConfigurationChosen, this,
                [&told](const QString &configuration) { told.append(configuration); });
        ProjectElement *project = m_corpus->project();
        window.showProjectSettings(project, QStringLiteral("Common"), QStringLiteral("P Properties"),
                                   trackedList({"g1"}, true), [&](const QString &configuration) {
                                       asked.append(configuration);
                                       return std::unique_ptr<PropertyValueList>(trackedList({"g1", "h1"}, true));
                                   });
        ConfigurationComboBox *chooser = window.configurationComboBox();
        QCOMPARE(chooser->currentText(), QStringLiteral("Common"));
        QVERIFY(!chooser->isHidden());
        chooser->setCurrentIndex(chooser->findText(QStringLiteral("Mine")));
        // A combo box emits textActivated only when the user picks an entry, not when the index is
        // set from code, so the signal is sent by hand.
        Q_EMIT chooser->textActivated(QStringLiteral("Mine"));
        // One entry in each list also shows that the choice was handled once, not a second time
        // through the index change.
        QCOMPARE(asked, QStringList{"Mine"});
        QCOMPARE(told, QStringList{"Mine"});
        QCOMPARE(window.configuration(), QStringLiteral("Mine"));
        // The title passed to showProjectSettings() stays, although the rows now come from the
        // callback.
        QCOMPARE(window.propertyListView()->headerItem()->text(0), QStringLiteral("P Properties"));
        QCOMPARE(propertyKeys(window.propertyListView()).size(), 2);
        // The first list, with g1 alone, has been freed in exchange for the one from the callback.
        QCOMPARE(m_deletions, 1);
        // Another context forgets the element and hides the chooser.
        window.showProperties(QStringLiteral("target-properties"), nullptr, QString(), nullptr, false);
        QVERIFY(!window.projectElement());
        QVERIFY(chooser->isHidden());
        QCOMPARE(m_deletions, 3);
    }

    void favoritesInTheSettings()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        PropertiesWindowPropertyListView *view = window.propertyListView();
        // The second key contains a semicolon, so a store that joined the entries with that
        // character would give back three keys instead of two.
        view->setFavorites({QStringLiteral("g1"), QStringLiteral("a;b")});
        QCOMPARE(setting(favoritePropertiesKey)->listValue(), (QStringList{"g1", "a;b"}));
        QCOMPARE(view->favorites(), (QStringList{"g1", "a;b"}));
        // Having favourites doesn't switch their group on; that is a separate setting, which the
        // button writes.
        QVERIFY(!view->favoritesEnabled());
        window.showProperties(QStringLiteral("a"), nullptr, QString(), trackedList({"g1", "h1"}, true), false);
        QTest::mouseClick(window.favoritesButton(), Qt::LeftButton);
        QVERIFY(setting(favoritesGroupedKey)->booleanValue());
        QVERIFY(view->favoritesEnabled());
        QCOMPARE(propertytest::groupNames(view).first(), QStringLiteral("(Favorites)"));
        // This time the setting is written directly, and the button and the rows have to follow it
        // as they do after a click.
        setting(favoritesGroupedKey)->setValue(false);
        QVERIFY(!window.favoritesButton()->isChecked());
        QVERIFY(!propertytest::groupNames(view).contains(QStringLiteral("(Favorites)")));
    }

    void detailsPane()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        window.showDetails(true);
        QVERIFY(window.detailsButton()->isChecked());
        // The window isn't shown in this test, so the pane is asked for its own hidden state and
        // not for its visibility.
        QVERIFY(!window.descriptionView()->isHidden());
        QVERIFY(setting(QStringLiteral("Environment/Properties Windows/Show Details"))->booleanValue());
        window.showDetails(false);
        QVERIFY(window.descriptionView()->isHidden());
        // The pane keeps its text while hidden. The plain text is the fixed message for no
        // selected row, without its paragraph tags.
        QCOMPARE(window.descriptionView()->toPlainText(), QStringLiteral("(No Property)"));
    }

    // In a low window the pane gives way to the list's header and rows,
    // the setting and its button left as they are; it comes back, below
    // the list, once the window is higher, and stays away while the
    // setting is off.
    void detailsPaneGivesWayInALowWindow()
    {
        PropertiesWindow window(QStringLiteral("Properties"), QIcon(), "Properties");
        window.showDetails(true);
        // Low enough that the list and the pane don't both fit.
        window.resize(300, 110);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits, because the pane may be hidden only once the events from showing and resizing
        // have been processed.
        QTRY_VERIFY(window.descriptionView()->isHidden());
        // The pane is hidden for lack of room, not by choice, so the button and the setting still
        // say it is wanted. That is what lets it come back later.
        QVERIFY(window.detailsButton()->isChecked());
        QVERIFY(setting(QStringLiteral("Environment/Properties Windows/Show Details"))->booleanValue());
        window.resize(300, 500);
        QTRY_VERIFY(window.descriptionView()->isVisible());
        // The pane must begin below the middle of the list: with a list at y = 30 that is 300
        // high, it has to start beyond y = 180.
        QVERIFY(window.descriptionView()->y() > window.propertyListView()->y() + window.propertyListView()->height() / 2);
        QVERIFY(window.propertyListView()->height() > window.descriptionView()->height());
        window.showDetails(false);
        window.resize(300, 520);
        // Waits for the new height first, so the check after it describes the pane after the
        // resize. Growing the window brings the pane back only while the setting is on.
        QTRY_COMPARE(window.height(), 520);
        QVERIFY(window.descriptionView()->isHidden());
    }
};

// The test class is declared in this source file and uses Q_OBJECT, so the code moc generates for
// it is included right after, once the class is complete.
TESSARY_GUI_TEST_MAIN(TestPropertiesWindow)
#include "tst_propertieswindow.moc"
