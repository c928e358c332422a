// The property list on a corpus sample converted by wsconvert and loaded:
// groups and their order, the group toggle by mouse press, the empty list,
// the context menu per row kind (through the list's one menu-running
// function), the clipboard texts, favourites, reverting to the inherited
// value, and the environment options dialog showing this list on its pages.

#include "framework/options/environmentoptionsdialog.h"
#include "framework/options/environmentpropertyoptionswidget.h"
#include "properties/fillpropertylistview.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/properties/propertytest.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScopeGuard>
#include <QXmlStreamReader>

using propertytest::CorpusSolution;
using propertytest::RecordingHost;

namespace {

// A list that keeps favourites itself and records its menus instead of
// running them; it may choose an entry as the user would.
class RecordingList : public PropertyListView
{
public:
    bool favoritesEnabled() const override { return favoritesOn; }
    QStringList favorites() const override { return keys; }
    void setFavorites(const QStringList &given) override { keys = given; }

    // Must be set before the list is filled, because filling decides whether rows go to
    // "(Favorites)".
    bool favoritesOn = false;
    QStringList keys;
    // One entry per menu, each with its texts in order. A right click that brings up no menu adds
    // nothing, which differs from adding an empty list.
    QList<QStringList> menus;
    // The exact text of the entry to trigger, including its "&". It stays in force for later menus
    // until it is changed.
    QString choose;

protected:
    // Stands in for the blocking menu: it notes the texts and, where one equals `choose`, calls
    // that entry's slot itself.
    void execContextMenu(const QList<MenuEntry> &entries, const QPoint &) override
    {
        QStringList texts;
        for (const MenuEntry &entry : entries) {
            texts.append(entry.text);
            if (entry.text == choose) {
                // SLOT() names the slot behind a code digit, with its "()".
                const QByteArray slot = QByteArray(entry.slot + 1).chopped(2);
                // invokeMethod() wants the bare name, so a string like "1toggleFavorite()" has
                // been cut to "toggleFavorite". The list lives in the calling thread, so the slot
                // runs at once and its effects can be checked as soon as rightClick() returns.
                QMetaObject::invokeMethod(this, slot.constData());
            }
        }
        menus.append(texts);
    }
};

// The copy commands that close the menu of every project value in these tests, in menu order. The
// texts are compared literally, mnemonics included.
const QStringList copyEntries{QStringLiteral("&Copy Property Value"), QStringLiteral("Copy Property &Name"),
                              QStringLiteral("Copy Property &Save Name"),
                              QStringLiteral("Copy Property as &XML Attribute")};

// Sends the event straight to the viewport and returns after it was handled. The list must already
// be shown, since the position comes from the row's laid out rectangle. A null row means a click
// near the bottom left corner, which is clear of rows when the list is empty.
void rightClick(QTreeWidget *list, QTreeWidgetItem *row)
{
    const QPoint pos = row ? list->visualItemRect(row).center() : QPoint(5, list->viewport()->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list->viewport(), &event);
}

// Answers the options pages with the real property list. Only optionsDialogShowsPropertyList()
// installs it.
class ListHost : public WindowOnlyGuiHost
{
public:
    OptionsPropertyList *createOptionsPropertyList(QWidget *parent, const QString &objectName) override
    {
        return PropertyListView::createForOptionsPage(parent, objectName);
    }
};

} // namespace

class TestPropertyList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<CorpusSolution> m_corpus;
    // Owns the project's values. Tests either pass this list on as it is or borrow its pointers.
    std::unique_ptr<PropertyValueList> m_projectValues;
    // A definition that belongs to the test and not to the corpus, with an empty default. Tests
    // store values for it on the shared project and solution and revert them at the end, so that
    // the next test or data row starts without any.
    PropertyClass m_fileProperty{QStringLiteral("test_linker_script"), PropertyClass::FileName,
                                 QStringLiteral("Linker"), QStringLiteral("Scripts"), QStringLiteral("Script File"),
                                 QStringLiteral("The script"), QString(), 0};

    // A shown list of the values, the row of `title` current.
    void show(RecordingList &list, PropertyValueList *values)
    {
        // A fixed size and an exposed window give the rows real geometry, which the mouse
        // positions and visualItemRect() in the tests depend on.
        list.resize(600, 400);
        fillPropertyListView(&list, values, QString(), QString(), false, QString(), false);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_corpus = std::make_unique<CorpusSolution>();
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
        // Read once for the configuration "Debug" and shared by the tests that need many real
        // properties.
        m_projectValues = m_corpus->system()->propertyValues(m_corpus->project(), QStringLiteral("Debug"));
        QVERIFY(m_projectValues && !m_projectValues->isEmpty());
    }

    void cleanupTestCase()
    {
        // Released in reverse order of creation: the values come from the solution, so they go
        // before it.
        m_projectValues.reset();
        m_corpus.reset();
        m_settings.reset();
    }

    // Runs after each test function and each data row, also when a check failed and the test
    // returned early. It uninstalls the host that optionsDialogShowsPropertyList() keeps on its
    // stack, so no later test reaches a destroyed object.
    void cleanup() { setGuiHost(nullptr); }

    // The three leading groups first, in their order, then the others by
    // name; a setting without a group under "(Miscellaneous)".
    void groupsInOrder()
    {
        // The project's values (still owned by their own list) and values
        // of the groups that the Properties window's providers add.
        PropertyValueList values;
        // The list only borrows these pointers, so it must be emptied before its destructor runs.
        // The guard is declared after the list and therefore acts first, on an early return from a
        // failed check too.
        const auto forget = qScopeGuard([&values] { values.clear(); });
        for (PropertyValue *value : *m_projectValues)
            values.append(value);
        values.append(m_settings->addString(QStringLiteral("Test/Groupless"), QStringLiteral("P"), QString(),
                                            QStringLiteral("Groupless")));
        values.append(m_settings->addString(QStringLiteral("Test/Macro"), QStringLiteral("P"),
                                            QStringLiteral("(Build Macro Values)"), QStringLiteral("ProjectDir")));
        values.append(m_settings->addString(QStringLiteral("Test/Info"), QStringLiteral("P"),
                                            QStringLiteral("(Information)"), QStringLiteral("Platform")));
        RecordingList list;
        list.favoritesOn = true;
        // One favourite is enough to make the "(Favorites)" group appear.
        list.keys = {m_corpus->property(QStringLiteral("build_quietly"))->name()};
        fillPropertyListView(&list, &values, QString(), QString(), false, QString(), false);
        const QStringList groups = propertytest::groupNames(&list);
        // Three groups have a fixed place; more than four in total leaves at least two others,
        // without which the sorting check below would compare nothing.
        QVERIFY2(groups.size() > 4, qPrintable(groups.join(u'|')));
        QCOMPARE(groups.mid(0, 3), (QStringList{QStringLiteral("(Favorites)"), QStringLiteral("(Information)"),
                                               QStringLiteral("(Build Macro Values)")}));
        QStringList rest = groups.mid(3);
        // "(Miscellaneous)" has no fixed place. It takes part in the alphabetical order like any
        // named group.
        QVERIFY(rest.contains(QStringLiteral("(Miscellaneous)")));
        QStringList sorted = rest;
        // The comparison follows the locale, as the expected order does; comparing plain character
        // codes could place parentheses and capitals differently.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.localeAwareCompare(b) < 0;
        });
        QCOMPARE(rest, sorted);
        QVERIFY(propertytest::rowLines(&list).contains(QStringLiteral("(Miscellaneous)/Groupless")));
        QVERIFY(propertytest::rowLines(&list).contains(
            QStringLiteral("(Favorites)/") + m_corpus->property(QStringLiteral("build_quietly"))->shortDescription()));
        // A header click does not re-sort.
        const QStringList before = propertytest::rowLines(&list);
        list.resize(600, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The first click lands 20 pixels inside the second column's header, the next one 20
        // pixels inside the first column's, so both sections are tried.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(list.header()->sectionSize(0) + 20, 5));
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(propertytest::rowLines(&list), before);
    }

    void groupToggleByMousePress_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("toggles");
        // The toggling zone is the first 20 pixels of a group row: x = 19 still toggles and x = 20
        // no longer does.
        QTest::newRow("left edge") << 2 << true;
        QTest::newRow("last toggling pixel") << 19 << true;
        QTest::newRow("further right") << 20 << false;
        QTest::newRow("far right") << 120 << false;
    }

    void groupToggleByMousePress()
    {
        QFETCH(int, x);
        QFETCH(bool, toggles);
        RecordingList list;
        show(list, m_projectValues.get());
        QTreeWidgetItem *group = list.topLevelItem(0);
        QVERIFY(group->isExpanded());
        QList<QTreeWidgetItem *> pressed;
        // The signal is overloaded, so the variant that carries the row is picked by its parameter
        // type.
        connect(&list, qOverload<QTreeWidgetItem *>(&PropertyListView::selectionChanged), &list,
                [&pressed](QTreeWidgetItem *row) { pressed.append(row); });
        const QPoint at(x, list.visualItemRect(group).center().y());
        // The state is checked before the button is released, because the press itself must toggle
        // the group.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(group->isExpanded(), !toggles);
        // The press is reported for the group row at every x, whether or not it toggled.
        QVERIFY(pressed.contains(group));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
        // In the toggling zone the second press opens the group again; further right it was never
        // closed. Either way it ends up expanded, so one check serves all rows.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
        QVERIFY(group->isExpanded());
    }

    void emptyListShowsNoMatches()
    {
        RecordingList list;
        PropertyValueList none;
        show(list, &none);
        QCOMPARE(list.emptyMessage(), QStringLiteral("No matches"));
        QVERIFY(!list.hasVisibleTopLevelItem());
        // With no rows there is nothing to act on, and no menu may come up at all.
        rightClick(&list, nullptr);
        QVERIFY(list.menus.isEmpty());
    }

    void contextMenuPerRow_data()
    {
        // Selects how the row is made: "group" clicks the group row, "environment" uses a setting,
        // "own" sets the text on the project, "inherited" sets it on the solution, and "favorite"
        // is an own value whose key is among the favourites.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("favorites");
        // An empty list means that no menu is expected, not a menu without entries.
        QTest::addColumn<QStringList>("entries");
        const QStringList open{QStringLiteral("&Open")};
        const QStringList useInherited{QStringLiteral("&Use Inherited Value")};
        const QStringList openImport{QStringLiteral("&Open"), QStringLiteral("I&mport")};
        QTest::newRow("group row") << "group" << "" << false << QStringList();
        QTest::newRow("environment setting") << "environment" << "x" << false << QStringList();
        // Import is offered only for paths that start with the installation macros, here
        // $(StudioDir) and $(TargetsDir). A project path gets Open alone.
        QTest::newRow("installation file") << "own" << "$(StudioDir)/a.ld" << false
                                           << useInherited + openImport + copyEntries;
        QTest::newRow("targets file") << "own" << "$(TargetsDir)/a.ld" << false
                                      << useInherited + openImport + copyEntries;
        QTest::newRow("project file") << "own" << "$(ProjectDir)/a.ld" << false << useInherited + open + copyEntries;
        // The macro name is matched with its case, so "$(studiodir)" counts as an ordinary path
        // and gets no Import.
        QTest::newRow("macro in other case") << "own" << "$(studiodir)/a.ld" << false
                                             << useInherited + open + copyEntries;
        // The project has no value of its own here, so there is nothing to give up and "Use
        // Inherited Value" is missing. The file commands still go by the inherited text.
        QTest::newRow("inherited file") << "inherited" << "$(StudioDir)/a.ld" << false << openImport + copyEntries;
        // The favourite entry stands between the file commands and the copy commands, and its text
        // depends on whether the property is a favourite already.
        QTest::newRow("favourites offered") << "own" << "a.ld" << true
                                            << useInherited + open + QStringList{QStringLiteral("Make &Favorite")}
                                                   + copyEntries;
        QTest::newRow("favourite") << "favorite" << "a.ld" << true
                                   << useInherited + open + QStringList{QStringLiteral("Forget &Favorite")}
                                          + copyEntries;
    }

    void contextMenuPerRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, favorites);
        QFETCH(QStringList, entries);
        ProjectSystem *system = m_corpus->system();
        const QString common = QStringLiteral("Common");
        ProjectPropertyValue fileValue(system, &m_fileProperty, common, m_corpus->project());
        // The value lives on the stack, so a list holding it must not delete it.
        fileValue.setListOwned(false);
        // For the inherited case the text is stored one level up, on the solution, and the
        // project's value picks it up from there. In the other cases the project itself is
        // written.
        if (kind == QLatin1String("inherited"))
            system->setPropertyValue(m_corpus->solution(), &m_fileProperty, common, text);
        else
            fileValue.setStringValue(text);
        PropertyValueList values;
        if (kind == QLatin1String("environment"))
            values << m_settings->addString(QStringLiteral("Test/Env"), QStringLiteral("P"), QStringLiteral("G"),
                                            QStringLiteral("Script File"), text);
        else
            values << &fileValue;
        RecordingList list;
        list.favoritesOn = favorites;
        if (kind == QLatin1String("favorite"))
            list.keys = {m_fileProperty.name()};
        show(list, &values);
        // All values in this test share one group at most, so the first top-level item is that
        // group's row.
        QTreeWidgetItem *row = kind == QLatin1String("group") ? list.topLevelItem(0)
                                                              : propertytest::rowTitled(&list, QStringLiteral("Script File"));
        QVERIFY(row);
        rightClick(&list, row);
        // Compares the whole record: exactly one menu with these entries, or no menu.
        QCOMPARE(list.menus, entries.isEmpty() ? QList<QStringList>() : QList<QStringList>{entries});
        // Both levels are reverted whichever one was written, so the next data row finds neither
        // the project nor the solution holding a value.
        system->revertPropertyValue(m_corpus->solution(), &m_fileProperty, common);
        system->revertPropertyValue(m_corpus->project(), &m_fileProperty, common);
    }

    void clipboardTexts_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("page, group, title") << "My Page" << "Scripts" << "$(ProjectDir)/flash.ld"
                                            << "My Page > Scripts > Script File";
        // An empty page or group is left out together with its separator, so no " > " is left
        // dangling at the start or in the middle.
        QTest::newRow("empty group") << "My Page" << "" << "a.ld" << "My Page > Script File";
        QTest::newRow("empty page") << "" << "Scripts" << "a.ld" << "Scripts > Script File";
        QTest::newRow("neither") << "" << "" << "a.ld" << "Script File";
        // The value holds both kinds of quotes, angle brackets, a bare ampersand, the ready-made
        // entity "&amp;" and two spaces. The entity has to be escaped once more, or reading it
        // back would give only "&".
        QTest::newRow("quotes and markup") << "My Page" << "Scripts" << "say \"<hi>\" & 'bye' &amp;  >"
                                           << "My Page > Scripts > Script File";
    }

    void clipboardTexts()
    {
        QFETCH(QString, page);
        QFETCH(QString, group);
        QFETCH(QString, value);
        QFETCH(QString, name);
        PropertyClass property(QStringLiteral("test_clip"), PropertyClass::FileName, page, group,
                               QStringLiteral("Script File"), QString(), QString(), 0);
        ProjectPropertyValue projectValue(m_corpus->system(), &property, QStringLiteral("Common"), m_corpus->project());
        projectValue.setListOwned(false);
        projectValue.setStringValue(value);
        PropertyValueList values;
        values << &projectValue;
        RecordingList list;
        show(list, &values);
        // The copy commands work on the current row, so it has to be set before they are called.
        list.setCurrentItem(propertytest::rowTitled(&list, QStringLiteral("Script File")));
        QClipboard *clipboard = QGuiApplication::clipboard();
        list.copyPropertyValue();
        // The value is copied as it is stored: "$(ProjectDir)/flash.ld" keeps its macro
        // unexpanded.
        QCOMPARE(clipboard->text(), value);
        list.copyPropertyName();
        QCOMPARE(clipboard->text(), name);
        list.copyPropertySaveName();
        QCOMPARE(clipboard->text(), QStringLiteral("test_clip"));
        list.copyPropertyXMLAttribute();
        const QString attribute = clipboard->text();
        QVERIFY2(attribute.startsWith(QLatin1String("test_clip = \"")), qPrintable(attribute));
        // The copied text is a well-formed attribute holding the raw value.
        QXmlStreamReader reader(QStringLiteral("<e ") + attribute + QStringLiteral("/>"));
        // Parsing the text in a small element checks the escaping by its effect, without
        // prescribing which entities are used.
        QVERIFY(reader.readNextStartElement());
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(reader.attributes().value(QStringLiteral("test_clip")).toString(), value);
        // The definition is a local of this test, so the project must give up the value stored for
        // it before the definition is destroyed.
        m_corpus->system()->revertPropertyValue(m_corpus->project(), &property, QStringLiteral("Common"));
    }

    void favoritesToggle_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("toggled");
        QTest::addColumn<QStringList>("once");
        QTest::addColumn<QStringList>("twice");
        const QString a = QStringLiteral("build_quietly");
        const QString b = QStringLiteral("build_treat_warnings_as_errors");
        const QString c = QStringLiteral("build_suppress_warnings");
        // A new favourite is added at the end: toggling c turns {a, b} into {a, b, c}, and
        // toggling it again removes just that key.
        QTest::newRow("make and forget restores") << QStringList{a, b} << c << QStringList{a, b, c}
                                                  << QStringList{a, b};
        // Forgetting loses the position: {a, b} becomes {b}, and making a favourite again appends
        // it, giving {b, a}.
        QTest::newRow("forget and make moves to the end") << QStringList{a, b} << a << QStringList{b}
                                                          << QStringList{b, a};
        // Forgetting removes every copy of the key, so {a, b, a} becomes {b}. Making it a
        // favourite again adds one copy, which is why the second result is not the list the test
        // began with.
        QTest::newRow("double key loses both") << QStringList{a, b, a} << a << QStringList{b} << QStringList{b, a};
    }

    void favoritesToggle()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, toggled);
        QFETCH(QStringList, once);
        QFETCH(QStringList, twice);
        RecordingList list;
        list.favoritesOn = true;
        list.keys = before;
        show(list, m_projectValues.get());
        const QString title = m_corpus->property(toggled)->shortDescription();
        list.setCurrentItem(propertytest::rowTitled(&list, title));
        // Makes sure a property row is current; toggleFavorite() is called without arguments and
        // takes the property from there.
        QVERIFY(list.currentPropertyItem());
        list.toggleFavorite();
        QCOMPARE(list.keys, once);
        // The list is not refilled: the same row toggles again.
        QCOMPARE(list.currentPropertyItem()->text(0), title);
        list.toggleFavorite();
        QCOMPARE(list.keys, twice);
    }

    void useInheritedValueReverts()
    {
        ProjectSystem *system = m_corpus->system();
        const QString common = QStringLiteral("Common");
        // The solution gets a different text from the project, so the value read after the command
        // shows where it came from.
        system->setPropertyValue(m_corpus->solution(), &m_fileProperty, common, QStringLiteral("solution.ld"));
        ProjectPropertyValue value(system, &m_fileProperty, common, m_corpus->project());
        value.setListOwned(false);
        value.setStringValue(QStringLiteral("own.ld"));
        PropertyValueList values;
        values << &value;
        RecordingList list;
        show(list, &values);
        PropertyListViewItem *row = propertytest::rowTitled(&list, QStringLiteral("Script File"));
        list.setCurrentItem(row);
        // The project's own value is marked "modified"; after the command the same row must say
        // "inherits" without the list being refilled.
        QCOMPARE(row->badgeText(1, 0), QStringLiteral("modified"));
        list.choose = QStringLiteral("&Use Inherited Value");
        // Opens the menu and triggers the chosen entry in one go, so the checks that follow
        // already see the reverted value.
        rightClick(&list, row);
        QCOMPARE(list.menus.first().first(), QStringLiteral("&Use Inherited Value"));
        QCOMPARE(value.stringValue(), QStringLiteral("solution.ld"));
        QVERIFY(value.isInherited());
        QCOMPARE(row->badgeText(1, 0), QStringLiteral("inherits"));
        // The row was current, yet it must have no line edit left after the value was reverted.
        QVERIFY(!row->lineEdit());
        // `choose` still names the command, but the second menu no longer offers it, so this click
        // changes nothing.
        rightClick(&list, row);
        QVERIFY(!list.menus.last().contains(QStringLiteral("&Use Inherited Value")));
        // Only the solution's value is left to remove, as the command itself dropped the
        // project's.
        system->revertPropertyValue(m_corpus->solution(), &m_fileProperty, common);
    }

    // The file commands reach the Project window's hooks.
    void fileCommands()
    {
        RecordingHost host;
        ProjectPropertyValue value(m_corpus->system(), &m_fileProperty, QStringLiteral("Common"), m_corpus->project());
        value.setListOwned(false);
        // The path starts with $(StudioDir) because Import is offered only for installation files;
        // with a project path the second choice would find no entry.
        value.setStringValue(QStringLiteral("$(StudioDir)/a.ld"));
        PropertyValueList values;
        values << &value;
        RecordingList list;
        show(list, &values);
        list.setCurrentItem(propertytest::rowTitled(&list, QStringLiteral("Script File")));
        list.choose = QStringLiteral("&Open");
        rightClick(&list, list.currentItem());
        list.choose = QStringLiteral("I&mport");
        rightClick(&list, list.currentItem());
        // Each command reaches the host once, in the order chosen, with the property's name and
        // the configuration of the value.
        QCOMPARE(host.calls, (QStringList{QStringLiteral("open test_linker_script Common"),
                                          QStringLiteral("import test_linker_script Common")}));
        m_corpus->system()->revertPropertyValue(m_corpus->project(), &m_fileProperty, QStringLiteral("Common"));
    }

    // The values stay in sight: the horizontal scroll bar is off, so the
    // "Setting" column keeps at least a quarter of the list (half while the
    // names are only wider than their room) however wide the names are,
    // the list is made, the header is dragged or the stored layout says;
    // names that fit in half of it show whole.
    void settingColumnKeepsItsShare_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stored"); // the kept header widths, empty: none
        QTest::addColumn<int>("dragTo");     // where the names' edge is dragged, 0: no drag
        QTest::addColumn<int>("narrowTo");   // the list's width after the fill, 0: as made
        QTest::addColumn<double>("settingShare");
        const QString longTitle = QStringLiteral("Additional Preprocessor Definitions For The Whole Project Build");
        QTest::newRow("short names") << QStringLiteral("Name") << QString() << 0 << 0 << 0.5;
        QTest::newRow("long names") << longTitle << QString() << 0 << 0 << 0.5;
        QTest::newRow("long names, the list narrowed") << longTitle << QString() << 0 << 260 << 0.5;
        // The drag target of 900 lies far beyond the 400 pixel wide list, so the names' column has
        // to be stopped by the limit and not by the end of the drag.
        QTest::newRow("names dragged past the right edge") << QStringLiteral("Name") << QString() << 900 << 0 << 0.25;
        QTest::newRow("stored width wider than the list") << QStringLiteral("Name") << QStringLiteral("2000") << 0 << 0
                                                          << 0.25;
    }

    void settingColumnKeepsItsShare()
    {
        QFETCH(QString, title);
        QFETCH(QString, stored);
        QFETCH(int, dragTo);
        QFETCH(int, narrowTo);
        QFETCH(double, settingShare);
        QWidget anchor;
        anchor.setObjectName(QStringLiteral("ShareAnchor"));
        const char *name = "share-list";
        // The key is built from the parent's object name and the list's own name, and must match
        // both for the stored width to apply. It is added before the list is created.
        if (!stored.isEmpty())
            m_settings->addString(QStringLiteral("Environment/ShareAnchor/Headers/share-list"), QString(), QString(),
                                  QStringLiteral("Widths"), stored);
        // The list is a child of `anchor` but also lives on the stack. Declared later, it is
        // destroyed first and leaves its parent, so the parent does not delete it.
        PropertyListView list(&anchor, name, StudioListView::KeepColumnWidths);
        PropertyValueList values;
        const auto forget = qScopeGuard([&values] { values.clear(); });
        values.append(m_settings->addString(QStringLiteral("Test/Share"), QString(), QStringLiteral("Group"), title,
                                            QStringLiteral("value")));
        anchor.resize(400, 300);
        list.resize(400, 300);
        anchor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anchor));
        fillPropertyListView(&list, &values, QString(), QString(), false, QString(), false);
        // Narrowing comes after the fill, so it is the resize that has to share out the columns
        // anew.
        if (narrowTo)
            list.resize(narrowTo, 300);
        QHeaderView *header = list.header();
        if (dragTo) {
            // The last pixel of the first section lies within the grip of its edge, so pressing
            // there starts a resize and not a click on the header.
            const QPoint edge(header->sectionSize(0) - 1, header->height() / 2);
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
            QTest::mouseMove(header->viewport(), QPoint(dragTo, edge.y()));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(dragTo, edge.y()));
        }
        const int room = list.viewport()->width();
        const QString widths = QStringLiteral("names %1, setting %2 of %3")
                                   .arg(header->sectionSize(0))
                                   .arg(header->sectionSize(1))
                                   .arg(room);
        // The second column must end inside the viewport. With the scroll bar off, anything beyond
        // that could not be reached.
        QVERIFY2(header->sectionViewportPosition(1) + header->sectionSize(1) <= room, qPrintable(widths));
        // The limit is rounded down: a room of 398 pixels with a share of 0.25 asks for at least
        // 99.
        QVERIFY2(header->sectionSize(1) >= int(room * settingShare), qPrintable(widths));
        const int nameWidth = list.fontMetrics().horizontalAdvance(title);
        // Names must show whole only where nothing else fixed the width, so dragged and stored
        // layouts are left out. A name under a quarter of the room fits well within the half that
        // the names may take.
        if (!dragTo && stored.isEmpty() && nameWidth < room / 4)
            QVERIFY2(header->sectionSize(0) > nameWidth, qPrintable(widths));
    }

    // The options dialog's pages show this list when the host answers it,
    // filled with the page's settings and narrowed by the search.
    void optionsDialogShowsPropertyList()
    {
        ListHost host;
        // Installed before the dialog is created, so that its pages get their list from this host.
        setGuiHost(&host);
        m_settings->addString(QStringLiteral("Test/Threads"), QStringLiteral("Building"), QStringLiteral("General"),
                              QStringLiteral("Build Threads"));
        m_settings->addString(QStringLiteral("Test/Log"), QStringLiteral("Building"), QStringLiteral("General"),
                              QStringLiteral("Show Log"));
        EnvironmentOptionsDialog dialog;
        dialog.showPage(QStringLiteral("Building"));
        auto *page = qobject_cast<EnvironmentPropertyOptionsWidget *>(dialog.currentPage());
        QVERIFY(page);
        auto *list = qobject_cast<PropertyListView *>(page->propertyList()->widget());
        QVERIFY(list);
        QCOMPARE(propertytest::rowLines(list),
                 (QStringList{QStringLiteral("General/Build Threads"), QStringLiteral("General/Show Log")}));
        // "build" also occurs in the page's name, "Building", yet "Show Log" must disappear: the
        // search goes by the setting, not by the page it is on.
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("build"));
        QCOMPARE(propertytest::rowLines(list), QStringList{QStringLiteral("General/Build Threads")});
        list->setCurrentItem(propertytest::rowTitled(list, QStringLiteral("Build Threads")));
        // The options page sees the list only through its interface, so the row made current in
        // the widget must be the value reported there.
        QCOMPARE(page->propertyList()->currentValue()->propertyClass()->name(), QStringLiteral("Test/Threads"));
        QVERIFY(propertytest::rowTitled(list, QStringLiteral("Build Threads"))->lineEdit());
    }
};

TESSARY_GUI_TEST_MAIN(TestPropertyList)
#include "tst_propertylist.moc"
