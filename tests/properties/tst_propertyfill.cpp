// Filling a property list: the page, group, search-word, favourites and
// set-only filters, two values of one definition, a refill that drops the
// editors, and the properties chooser's description texts.

#include "properties/fillpropertylistview.h"
#include "properties/propertieschooserdialog.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "tests/guitest.h"
#include "tests/properties/propertytest.h"
#include "widgets/controls/studiolabel.h"

#include <QLineEdit>
#include <QPointer>

using propertytest::rowLines;

namespace {

// A list that offers favourites and keeps them itself.
class FavoriteList : public PropertyListView
{
public:
    bool favoritesEnabled() const override { return true; }
    QStringList favorites() const override { return keys; }
    void setFavorites(const QStringList &given) override { keys = given; }
    // Favourites are kept by property name, such as "Test/Loose", not by the title that a row
    // shows.
    QStringList keys;
};

} // namespace

class TestPropertyFill : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<propertytest::CorpusSolution> m_corpus;
    std::unique_ptr<ProjectPropertyValue> m_setValue;
    std::unique_ptr<ProjectPropertyValue> m_defaultValue;
    // Holds plain pointers in a fixed order: four environment settings, then the two project
    // values. chooserDescriptions() relies on the setting titled "Name" being at index 0.
    PropertyValueList m_values;

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_corpus = std::make_unique<propertytest::CorpusSolution>();
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
        const QString editing = QStringLiteral("Editing");
        // "Separator" occurs only in this description, not in the title, so the search "NAME
        // SEPARATOR" has to look at both texts to find the row.
        m_values << m_settings->add(std::make_unique<PropertyClass>(
            QStringLiteral("Test/Name"), PropertyClass::String, editing, QStringLiteral("Names"),
            QStringLiteral("Name"), QStringLiteral("The Separator to use"), QStringLiteral("plain"), 0));
        // A yes/no setting. The filter "yes" finds it through its choices, although its title and
        // description do not contain the word and its default is false.
        m_values << m_settings->add(std::make_unique<PropertyClass>(
            QStringLiteral("Test/Wrap"), editing, QStringLiteral("Layout"), QStringLiteral("Wrap Lines"),
            QStringLiteral("Wraps at the window edge"), false, 0));
        // The empty group puts this row under "(Miscellaneous)". Only its value contains
        // "firmware", which lets one filter row prove that values are searched too.
        m_values << m_settings->add(
            std::make_unique<PropertyClass>(QStringLiteral("Test/Loose"), PropertyClass::FileName, editing, QString(),
                                            QStringLiteral("Loose End"), QStringLiteral("Has no group"),
                                            QString(), 0),
            QStringLiteral("/home/user/firmware.ld"));
        // Shares the group "Names" with the first setting but lies on another page, so a page
        // filter and a group filter give different results.
        m_values << m_settings->add(std::make_unique<PropertyClass>(
            QStringLiteral("Test/Elsewhere"), PropertyClass::String, QStringLiteral("Other"),
            QStringLiteral("Names"), QStringLiteral("Elsewhere"), QStringLiteral("Another page"), QString(), 0));
        const QString common = QStringLiteral("Common");
        // Setting the property on the project makes it a value of its own there. build_quietly is
        // left alone, and setOnly() depends on this difference.
        m_corpus->system()->setPropertyValue(m_corpus->project(),
                                             m_corpus->property(QStringLiteral("build_treat_warnings_as_errors")),
                                             common, QStringLiteral("Yes"));
        m_setValue = m_corpus->value(m_corpus->project(), QStringLiteral("build_treat_warnings_as_errors"), common);
        m_defaultValue = m_corpus->value(m_corpus->project(), QStringLiteral("build_quietly"), common);
        m_values << m_setValue.get() << m_defaultValue.get();
    }

    void cleanupTestCase()
    {
        // The list goes first because it holds pointers into everything released after it. The two
        // values then go before the solution they were read from.
        m_values.clear();
        m_setValue.reset();
        m_defaultValue.reset();
        m_corpus.reset();
        m_settings.reset();
    }

    void filters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("noFavorites");
        // False in every row here; setOnly() covers the filter when it is on.
        QTest::addColumn<bool>("setOnly");
        QTest::addColumn<bool>("favorites");
        // The expected rows as "group/title" in display order. Groups come sorted by name and
        // titles sorted within a group, whatever the order in m_values: "Loose End" was added
        // third but is listed first, because "(Miscellaneous)" precedes "Layout" and "Names".
        QTest::addColumn<QStringList>("rows");
        const QString name = QStringLiteral("Names/Name");
        const QString wrap = QStringLiteral("Layout/Wrap Lines");
        const QString loose = QStringLiteral("(Miscellaneous)/Loose End");
        const QString favorite = QStringLiteral("(Favorites)/Loose End");
        const QString elsewhere = QStringLiteral("Names/Elsewhere");
        QTest::newRow("page, no filter") << "Editing" << "" << "" << false << false << false
                                         << QStringList{loose, wrap, name};
        // A filter of spaces only has no words to look for and must give the same rows as an empty
        // one.
        QTest::newRow("blank filter") << "Editing" << "   " << "" << false << false << false
                                      << QStringList{loose, wrap, name};
        // An empty page means all pages, so both settings of the group "Names" appear, "Elsewhere"
        // before "Name".
        QTest::newRow("group") << "" << "" << "Names" << false << false << false << QStringList{elsewhere, name};
        // Case is ignored, and every word must occur somewhere in the property. The next row shows
        // that one matching word out of two is not enough.
        QTest::newRow("two upper-case words") << "" << "NAME SEPARATOR" << "" << false << false << false
                                              << QStringList{name};
        QTest::newRow("second word nowhere") << "" << "NAME ZEBRA" << "" << false << false << false << QStringList{};
        QTest::newRow("word in the value only") << "" << "firmware" << "" << false << false << false
                                                << QStringList{loose};
        // The page is given because the project value in m_values is itself set to "Yes" and would
        // otherwise be a candidate as well.
        QTest::newRow("word in a choice") << "Editing" << "yes" << "" << false << false << false
                                          << QStringList{wrap};
        // A favourite moves to "(Favorites)" instead of being shown twice: "Names/Name" and
        // "(Miscellaneous)/Loose End" are gone, and only "Wrap Lines" stays in its own group.
        QTest::newRow("favourites under a page filter") << "Editing" << "" << "" << false << false << true
                                                        << QStringList{favorite, QStringLiteral("(Favorites)/Name"),
                                                                       wrap};
        // The group filter tests the property's own group, not the one it is displayed in. "Name"
        // passes as a member of "Names" though it is shown under "(Favorites)", while "Loose End"
        // has no group and drops out.
        QTest::newRow("favourite under a group filter") << "" << "" << "Names" << false << false << true
                                                        << QStringList{QStringLiteral("(Favorites)/Name"), elsewhere};
        // The list has favourites, but noFavorites leaves each row in its own group, giving the
        // same result as the first row.
        QTest::newRow("favourites not regrouped") << "Editing" << "" << "" << true << false << true
                                                  << QStringList{loose, wrap, name};
    }

    void filters()
    {
        QFETCH(QString, page);
        QFETCH(QString, filter);
        QFETCH(QString, group);
        QFETCH(bool, noFavorites);
        QFETCH(bool, setOnly);
        QFETCH(bool, favorites);
        QFETCH(QStringList, rows);
        FavoriteList favoriteList;
        favoriteList.keys = {QStringLiteral("Test/Loose"), QStringLiteral("Test/Name")};
        PropertyListView plainList;
        PropertyListView *list = favorites ? &favoriteList : &plainList;
        fillPropertyListView(list, &m_values, page, filter, noFavorites, group, setOnly);
        QCOMPARE(rowLines(list), rows);
        QVERIFY(list->isGrouped());
        // The base list never makes the favourites group.
        fillPropertyListView(&plainList, &m_values, page, filter, noFavorites, group, setOnly);
        QVERIFY(!propertytest::groupNames(&plainList).contains(QStringLiteral("(Favorites)")));
    }

    // The set-only filter concerns project values. The environment settings stay listed even where
    // they hold just their default, as "Wrap Lines" does.
    void setOnly()
    {
        PropertyListView list;
        fillPropertyListView(&list, &m_values, QString(), QString(), false, QString(), true);
        QVERIFY(propertytest::rowTitled(&list, m_setValue->propertyClass()->shortDescription()));
        QVERIFY(!propertytest::rowTitled(&list, m_defaultValue->propertyClass()->shortDescription()));
        for (const QString &title : {QStringLiteral("Name"), QStringLiteral("Wrap Lines"), QStringLiteral("Loose End"),
                                     QStringLiteral("Elsewhere")})
            QVERIFY2(propertytest::rowTitled(&list, title), qPrintable(title));
        // Filling again without the filter brings the default value back, which proves that the
        // filter had hidden it and not some other condition.
        fillPropertyListView(&list, &m_values, QString(), QString(), false, QString(), false);
        QVERIFY(propertytest::rowTitled(&list, m_defaultValue->propertyClass()->shortDescription()));
    }

    void nullListShowsNoMatches()
    {
        PropertyListView list;
        QVERIFY(!list.isGrouped());
        // The list is filled first so that the null fill below has rows to remove. Null must act
        // like an empty list: no rows, no entries in propertyItems(), but still grouped.
        fillPropertyListView(&list, &m_values, QString(), QString(), false, QString(), false);
        QVERIFY(list.topLevelItemCount() > 0);
        fillPropertyListView(&list, nullptr, QString(), QString(), false, QString(), false);
        QCOMPARE(list.topLevelItemCount(), 0);
        QVERIFY(list.propertyItems().empty());
        QVERIFY(list.isGrouped());
        QCOMPARE(list.emptyMessage(), QStringLiteral("No matches"));
    }

    void twoValuesOfOneDefinition()
    {
        // The same property read on the solution instead of the project gives a second value with
        // the same definition. It is declared before the lists that point to it, so it outlives
        // them.
        auto second = m_corpus->value(m_corpus->solution(), QStringLiteral("build_treat_warnings_as_errors"),
                                      QStringLiteral("Common"));
        PropertyValueList values;
        values << m_setValue.get() << second.get();
        PropertyListView list;
        fillPropertyListView(&list, &values, QString(), QString(), false, QString(), false);
        const QString title = m_setValue->propertyClass()->shortDescription();
        const QString group = m_setValue->propertyClass()->group();
        QCOMPARE(rowLines(&list), (QStringList{group + u'/' + title, group + u'/' + title}));
        // propertyItems() is keyed by the definition and can hold one row for it. Both rows are
        // displayed, but the lookup gives the one filled last.
        const auto found = list.propertyItems().find(m_setValue->propertyClass());
        QVERIFY(found != list.propertyItems().end());
        QCOMPARE(found->second->propertyValue(), second.get());
    }

    void refillDropsEditors()
    {
        PropertyListView list;
        list.resize(500, 300);
        fillPropertyListView(&list, &m_values, QStringLiteral("Editing"), QString(), false, QString(), false);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Making a row current is what gives it an editor here, so this must come before
        // lineEdit() is asked for.
        list.setCurrentItem(propertytest::rowTitled(&list, QStringLiteral("Name")));
        // A QPointer turns null when its object is destroyed, so the test can see the editor's end
        // without touching freed memory.
        QPointer<QLineEdit> edit = propertytest::rowTitled(&list, QStringLiteral("Name"))->lineEdit();
        QVERIFY(edit);
        fillPropertyListView(&list, &m_values, QStringLiteral("Editing"), QString(), false, QString(), false);
        // Objects released with deleteLater() are not destroyed by a plain processEvents() call
        // made outside a running event loop, so the deferred deletions are delivered explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!edit);
        QVERIFY(!list.currentItem());
        QVERIFY(list.viewport()->findChildren<QLineEdit *>().isEmpty());
    }

    void chooserDescriptions()
    {
        PropertyValueList values;
        values << m_values.at(0) << m_setValue.get();
        // A setting without a description. The label then shows the title followed by an empty
        // paragraph.
        EnvironmentPropertyValue *bare = m_settings->add(std::make_unique<PropertyClass>(
            QStringLiteral("Test/Bare"), PropertyClass::String, QStringLiteral("P"), QStringLiteral("Names"),
            QStringLiteral("Bare"), QString(), QString(), 0));
        values << bare;
        PropertiesChooserDialog chooser(nullptr, &values);
        PropertyListView *list = chooser.listView();
        QCOMPARE(list->objectName(), QStringLiteral("properties-chooser-list-view"));
        QCOMPARE(chooser.descriptionLabel()->text(), QString());
        list->setCurrentItem(propertytest::rowTitled(list, QStringLiteral("Name")));
        QCOMPARE(chooser.descriptionLabel()->text(), QStringLiteral("<b>Name</b><p>The Separator to use"));
        list->setCurrentItem(propertytest::rowTitled(list, QStringLiteral("Bare")));
        QCOMPARE(chooser.descriptionLabel()->text(), QStringLiteral("<b>Bare</b><p>"));
        // The first top-level item is a group row, which has no property. It is treated like a
        // null row and gives "(No Property)", unlike the blank label before anything was selected.
        chooser.propertySelected(list->topLevelItem(0));
        QCOMPARE(chooser.descriptionLabel()->text(), QStringLiteral("<b>(No Property)</b>"));
        chooser.propertySelected(nullptr);
        QCOMPARE(chooser.descriptionLabel()->text(), QStringLiteral("<b>(No Property)</b>"));
        // No badges, even for a value set on its element.
        PropertyListViewItem *set = propertytest::rowTitled(list, m_setValue->propertyClass()->shortDescription());
        // The project sets this value itself, so a badge could be expected on it; in the chooser
        // the badge text must stay empty.
        QVERIFY(set);
        QCOMPARE(set->badgeText(1, 0), QString());

        PropertyValueList none;
        PropertiesChooserDialog empty(nullptr, &none);
        QCOMPARE(empty.listView()->topLevelItemCount(), 0);
        QCOMPARE(empty.listView()->emptyMessage(), QStringLiteral("No matches"));
        QCOMPARE(empty.descriptionLabel()->text(), QString());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
TESSARY_GUI_TEST_MAIN(TestPropertyFill)
#include "tst_propertyfill.moc"
