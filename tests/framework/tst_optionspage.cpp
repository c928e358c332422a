/*
 * Tests one options page against two kinds of list: the plain tree that it uses when no host is
 * set, and a recording list supplied by a host. The plain list shows the visible results, such as
 * rows, descriptions, edits and filtering; the recording list shows what the page asks for and
 * lets a test fire the reactions itself. MenuAnswer operates the context menu from a timer while
 * the page has it open. Fresh settings, definitions and values are built before each test, so what
 * a test stores does not reach the next one.
 */
#include "framework/options/environmentpropertyoptionswidget.h"

#include "framework/options/optionspropertylist.h"
#include "framework/options/plainoptionspropertylist.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/settings.h"
#include "tests/framework/optionstest.h"
#include "tests/guitest.h"
#include "widgets/controls/studiolabel.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

// Serves as the page name of the settings and, in most tests, also as the object name of the
// widget.
const QString page = QStringLiteral("Test Page");

// One populate call as the list received it.
struct Fill
{
    // Kept only to compare the address with the test's own list; it is not owned.
    const PropertyValueList *values;
    QString page;
    QString search;
    QString group;
};

// A list that records what the page asks of it; its current value is set
// by the test.
class RecordingList : public QWidget, public OptionsPropertyList
{
public:
    explicit RecordingList(QWidget *parent) : QWidget(parent) {}

    QWidget *widget() override { return this; }
    void populate(const PropertyValueList *values, const QString &pageName, const QString &search,
                  const QString &group) override
    {
        // Only logs the call. No rows are made and the current value stays as it is, so selecting
        // is up to the test.
        fills.push_back({values, pageName, search, group});
    }
    PropertyValue *currentValue() const override { return current; }
    void setReactions(const Reactions &given) override { reactions = given; }

    // Stores the value before it fires the reaction. The reaction carries no argument, so the page
    // has to ask currentValue() and would otherwise see the previous one. The page must have
    // called setReactions before. Null stands for a selection without a property.
    void select(PropertyValue *value)
    {
        current = value;
        reactions.selectionChanged();
    }

    std::vector<Fill> fills;
    PropertyValue *current = nullptr;
    Reactions reactions;
};

// Hands the page a recording list and keeps a pointer to it for the test.
class ListHost : public WindowOnlyGuiHost
{
public:
    OptionsPropertyList *createOptionsPropertyList(QWidget *parent, const QString &objectName) override
    {
        list = new RecordingList(parent);
        list->setObjectName(objectName);
        return list;
    }
    // The list belongs to the parent widget it was created with. This pointer turns null when that
    // widget is destroyed, or stays null if the page never asked for a list.
    QPointer<RecordingList> list;
};

// Answers the next pop-up menu: records its entries and chooses the first
// (or closes it). Gives up after a while when no menu comes.
class MenuAnswer : public QObject
{
public:
    // Has to be created before the menu is opened. The timer then fires while the menu is up, and
    // the tests can read the result as soon as contextMenuRequested returns.
    explicit MenuAnswer(bool choose) : m_choose(choose)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList entries;
    bool answered = false;

private:
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            // Gives up on the 101st poll without a menu, which at 10 ms each is a little over a
            // second.
            if (++m_polls > 100)
                m_timer.stop();
            return;
        }
        // Stopped before any key is sent, so one object answers one menu and no later poll acts on
        // it again.
        m_timer.stop();
        answered = true;
        for (const QAction *action : menu->actions())
            entries.append(action->text());
        if (m_choose && !menu->actions().isEmpty()) {
            // Return triggers the active entry, so the first one is made active beforehand.
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    bool m_choose;
    int m_polls = 0;
    QTimer m_timer;
};

// The value rows of a plain list: "group/short title=text".
QStringList rowLines(QTreeWidget *list)
{
    // A "Names" group holding the row "Name" with the text "fancy" gives "Names/Name=fancy". A
    // group without rows adds no line, so an empty result does not tell whether headings remain.
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *group = list->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j)
            lines.append(group->text(0) + u'/' + group->child(j)->text(0) + u'=' + group->child(j)->text(1));
    }
    return lines;
}

} // namespace

class TestOptionsPage : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed from the last to the first, which matches the order in cleanup(): the
    // list, the values, the definitions and then the settings.
    std::unique_ptr<optionstest::TemporaryEnvironmentSettings> m_environment;
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_values;
    std::unique_ptr<PropertyValueList> m_list;

    Settings *store() const { return m_environment->versionStore(); }

    EnvironmentPropertyValue *add(std::unique_ptr<PropertyClass> definition)
    {
        // The value keeps working after the definition is moved on the next line, because moving a
        // unique_ptr changes the owner and not the address of the object.
        m_values.push_back(std::make_unique<EnvironmentPropertyValue>(definition.get(), 1));
        m_definitions.push_back(std::move(definition));
        // The list receives a plain pointer; m_values stays the owner.
        m_list->append(m_values.back().get());
        return m_values.back().get();
    }

    // Finds a value by its full key, such as "Test/Name", and gives null for an unknown one. The
    // tests use the result directly, so the key has to be one that init() added.
    EnvironmentPropertyValue *value(const QString &key) const
    {
        for (const auto &held : m_values) {
            if (held->propertyClass()->name() == key)
                return held.get();
        }
        return nullptr;
    }

    QTreeWidget *plainList(EnvironmentPropertyOptionsWidget &widget) const
    {
        return qobject_cast<QTreeWidget *>(widget.propertyList()->widget());
    }

private Q_SLOTS:
    // Three values belong to the tested page: one text, one yes/no value and one without a group.
    // The fourth shares the group "Names" but sits on "Other Page", so it shows whether the page
    // filter works. Their order decides which row the tests find at a fixed position.
    void init()
    {
        m_environment = std::make_unique<optionstest::TemporaryEnvironmentSettings>();
        QVERIFY(m_environment->isValid());
        m_list = std::make_unique<PropertyValueList>();
        add(std::make_unique<PropertyClass>(QStringLiteral("Test/Name"), PropertyClass::String, page,
                                            QStringLiteral("Names"), QStringLiteral("Name"),
                                            QStringLiteral("The name to use"), QStringLiteral("plain"), 0));
        add(std::make_unique<PropertyClass>(QStringLiteral("Test/Wrap Lines"), page, QStringLiteral("Editing"),
                                            QStringLiteral("Wrap Lines"), QStringLiteral("Wrap at the edge"), false,
                                            0));
        add(std::make_unique<PropertyClass>(QStringLiteral("Test/Loose"), PropertyClass::String, page, QString(),
                                            QStringLiteral("Loose End"), QStringLiteral("Has no group"),
                                            QStringLiteral("tied"), 0));
        add(std::make_unique<PropertyClass>(QStringLiteral("Test/Elsewhere"), PropertyClass::String,
                                            QStringLiteral("Other Page"), QStringLiteral("Names"),
                                            QStringLiteral("Elsewhere"), QStringLiteral("Another page"),
                                            QStringLiteral("there"), 0));
    }

    // The host is taken out first, then the objects go in an order that destroys each one before
    // what it points to.
    void cleanup()
    {
        setGuiHost(nullptr);
        m_list.reset();
        m_values.clear();
        m_definitions.clear();
        m_environment.reset();
    }

    // The plain list: heading rows per group, the page's values only.
    void plainRows()
    {
        value(QStringLiteral("Test/Name"))->setPropertyValue(QStringLiteral("fancy"));
        EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), page, true, 5);
        QTreeWidget *list = plainList(widget);
        QVERIFY(list);
        QCOMPARE(list->objectName(), page);
        // Groups follow the order in which the values were added. The false value reads "No", the
        // value without a group falls under "(Miscellaneous)", and "Elsewhere" is absent although
        // its group "Names" is shown.
        QCOMPARE(rowLines(list), (QStringList{QStringLiteral("Names/Name=fancy"),
                                              QStringLiteral("Editing/Wrap Lines=No"),
                                              QStringLiteral("(Miscellaneous)/Loose End=tied")}));
    }

    void description_data()
    {
        QTest::addColumn<QString>("key"); // empty: a group row
        QTest::addColumn<QString>("shown");
        QTest::newRow("value") << QStringLiteral("Test/Name")
                               << QStringLiteral("<b>Name</b><p>The name to use</p>");
        QTest::newRow("group row") << QString() << QStringLiteral("<b>(No Property)</b>");
    }

    // Checks the description twice, first with the plain list and then with the recording one. The
    // host is installed only after the first block, so that the first widget still gets the plain
    // list.
    void description()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        {
            EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), page, true, 5);
            QCOMPARE(widget.descriptionLabel()->text(), QStringLiteral("<b>(No Property)</b>"));
            QTreeWidget *list = plainList(widget);
            QTreeWidgetItem *names = list->topLevelItem(0);
            // A value row is selected first, so in the group row case the text has to go back to
            // "(No Property)". Going to the heading directly could pass just because the label
            // never changed.
            list->setCurrentItem(names->child(0));
            list->setCurrentItem(key.isEmpty() ? list->topLevelItem(1) : names->child(0));
            QCOMPARE(widget.descriptionLabel()->text(), shown);
            QCOMPARE(widget.descriptionLabel()->objectName(), QStringLiteral("DescriptionLabel"));
        }
        ListHost host;
        setGuiHost(&host);
        EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), QString(), true, 5);
        QVERIFY(host.list);
        host.list->select(value(QStringLiteral("Test/Name")));
        host.list->select(key.isEmpty() ? nullptr : value(key));
        QCOMPARE(widget.descriptionLabel()->text(), shown);
    }

    void setToDefault_data()
    {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("offered");
        QTest::newRow("away from the default") << QStringLiteral("fancy") << false << true;
        QTest::newRow("at the default") << QString() << false << false;
        QTest::newRow("read-only") << QStringLiteral("fancy") << true << false;
    }

    // Only a row that can change and is not at its default offers the
    // entry; choosing it removes the stored setting.
    void setToDefault()
    {
        QFETCH(QString, stored);
        QFETCH(bool, readOnly);
        QFETCH(bool, offered);
        EnvironmentPropertyValue *name = value(QStringLiteral("Test/Name"));
        // A null text means that nothing is stored, which leaves the value at its default "plain".
        if (!stored.isNull())
            name->setPropertyValue(stored);
        name->setReadOnly(readOnly);
        EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), page, true, 5);
        QTreeWidget *list = plainList(widget);
        // The menu acts on the current row, so "Names/Name" is selected before the menu is
        // requested.
        list->setCurrentItem(list->topLevelItem(0)->child(0));

        MenuAnswer answer(true);
        widget.contextMenuRequested(QPoint(20, 20));
        // Waits only where the entry is expected; otherwise the condition holds at once.
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered || !offered, 2000);
        QCOMPARE(answer.answered, offered);
        if (!offered) {
            QCOMPARE(name->propertyValue(), stored.isNull() ? QStringLiteral("plain") : stored);
            return;
        }
        QCOMPARE(answer.entries, QStringList{QStringLiteral("Set to default value")});
        // The key must be gone from the store, not written with the default text. The value then
        // reads "plain" again, and the open list has to show it without being rebuilt by the test.
        QVERIFY(!store()->contains(QStringLiteral("Test/Name")));
        QCOMPARE(name->propertyValue(), QStringLiteral("plain"));
        QCOMPARE(list->topLevelItem(0)->child(0)->text(1), QStringLiteral("plain"));
    }

    // The menu on a group row offers nothing; closing it keeps the value.
    void contextMenuOnGroupRow()
    {
        value(QStringLiteral("Test/Name"))->setPropertyValue(QStringLiteral("fancy"));
        EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), page, true, 5);
        QTreeWidget *list = plainList(widget);
        list->setCurrentItem(list->topLevelItem(0));
        {
            // Would choose the first entry if a menu came up, so an unwanted menu would both set
            // "answered" and put the value at risk. The block ends this answerer before the next
            // one starts polling.
            MenuAnswer answer(true);
            widget.contextMenuRequested(QPoint(20, 20));
            QVERIFY(!answer.answered);
        }
        QCOMPARE(value(QStringLiteral("Test/Name"))->propertyValue(), QStringLiteral("fancy"));

        list->setCurrentItem(list->topLevelItem(0)->child(0));
        // The same page does open a menu on a value row. This answerer closes it with Escape,
        // which must leave the stored value alone.
        MenuAnswer closed(false);
        widget.contextMenuRequested(QPoint(20, 20));
        QVERIFY(closed.answered);
        QCOMPARE(value(QStringLiteral("Test/Name"))->propertyValue(), QStringLiteral("fancy"));
    }

    void inPlaceEdit()
    {
        EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), page, true, 5);
        QTreeWidget *list = plainList(widget);
        QTreeWidgetItem *row = list->topLevelItem(0)->child(0);
        QVERIFY(row->flags() & Qt::ItemIsEditable);
        // Setting the edit role of column 1 acts like a finished in-place edit and must reach the
        // store at once.
        row->setData(1, Qt::EditRole, QStringLiteral("typed"));
        QCOMPARE(store()->value(QStringLiteral("Test/Name")), QStringLiteral("typed"));
        // Typing the default text "plain" must remove the key instead of storing it, so the
        // setting counts as unchanged again.
        row->setData(1, Qt::EditRole, QStringLiteral("plain"));
        QVERIFY(!store()->contains(QStringLiteral("Test/Name")));
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("short title") << QStringLiteral("wrap")
                                     << QStringList{QStringLiteral("Editing/Wrap Lines=No")};
        // The text is split at the space and each word may match somewhere else: "NAMES" the group
        // "Names", "test/" the key "Test/Name". "Test/Loose" has the second word but not the
        // first.
        QTest::newRow("group and key, any case") << QStringLiteral("NAMES test/")
                                                 << QStringList{QStringLiteral("Names/Name=plain")};
        // "Wrap Lines" contains only the first word and "Name" only the second, so no row is left.
        QTest::newRow("every word must occur") << QStringLiteral("wrap name") << QStringList();
        // The heading is made up for values without a group and is not part of their searchable
        // text.
        QTest::newRow("a group that is only a heading") << QStringLiteral("miscellaneous") << QStringList();
    }

    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        EnvironmentPropertyOptionsWidget widget(nullptr, page, m_list.get(), page, true, 5);
        QTreeWidget *list = plainList(widget);
        // Taken before filtering, so that clearing the filter can be checked to bring back the
        // same rows in the same order.
        const QStringList all = rowLines(list);
        widget.setPropertyFilter(search);
        QCOMPARE(rowLines(list), rows);
        widget.setPropertyFilter(QString());
        QCOMPARE(rowLines(list), all);
    }

    // The page hands its values, page and the search to the host's list.
    void recordingList()
    {
        ListHost host;
        setGuiHost(&host);
        // The object name differs from the page name here, so mixing up the two arguments would
        // show.
        EnvironmentPropertyOptionsWidget widget(nullptr, QStringLiteral("object"), m_list.get(), page, false, 5);
        QVERIFY(host.list);
        QCOMPARE(host.list->parent(), &widget);
        QCOMPARE(host.list->objectName(), QStringLiteral("object"));
        widget.setPropertyFilter(QStringLiteral("wrap it"));
        widget.setPropertyFilter(QString());
        QStringList fills;
        for (const Fill &fill : host.list->fills) {
            QCOMPARE(fill.values, m_list.get());
            fills.append(fill.page + u'|' + fill.search + u'|' + fill.group);
        }
        // One fill comes from building the page and one from each filter change. The search "wrap
        // it" arrives as a single text, so splitting it into words is left to the list.
        QCOMPARE(fills, (QStringList{page + QStringLiteral("||"), page + QStringLiteral("|wrap it|"),
                                     page + QStringLiteral("||")}));

        EnvironmentPropertyValue *name = value(QStringLiteral("Test/Name"));
        name->setPropertyValue(QStringLiteral("fancy"));
        host.list->select(name);
        MenuAnswer answer(true);
        // The request comes from the list this time. The page has to find the value through
        // currentValue(), and choosing the entry must reset it just as with the plain list.
        host.list->reactions.contextMenuRequested(QPoint(30, 30));
        QVERIFY(answer.answered);
        QCOMPARE(name->propertyValue(), QStringLiteral("plain"));
        QVERIFY(!store()->contains(QStringLiteral("Test/Name")));
    }
};

TESSARY_GUI_TEST_MAIN(TestOptionsPage)
#include "tst_optionspage.moc"
