// The simple properties dialog: which pages it makes from the values' page
// texts and in what order, the page buttons hidden with one page, the rows
// of each page, and updatePages repainting the lists.

#include "framework/options/environmentpropertyoptionswidget.h"
#include "framework/options/optionspropertylist.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/propertylistview.h"
#include "properties/simplepropertiesdialog.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/properties/propertytest.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/messageboxtitlelabel.h"

#include <QTreeWidgetItemIterator>

#include <vector>

namespace {

// The pages list their values in the full property list.
class ListHost : public WindowOnlyGuiHost
{
public:
    ListHost() { setGuiHost(this); }
    ~ListHost() override { setGuiHost(nullptr); }
    OptionsPropertyList *createOptionsPropertyList(QWidget *parent, const QString &objectName) override
    {
        return PropertyListView::createForOptionsPage(parent, objectName);
    }
};

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList titlesOf(EnvironmentPropertyOptionsWidget *page)
{
    QStringList titles;
    auto *view = qobject_cast<QTreeWidget *>(page->propertyList()->widget());
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        if ((*it)->parent())
            titles.append((*it)->text(0));
    }
    titles.sort();
    return titles;
}

} // namespace

class TestSimpleProperties : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<ListHost> m_host;
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;

    // One value per "page/title" entry (an empty page before the slash).
    std::unique_ptr<PropertyValueList> valuesOf(const QStringList &entries)
    {
        auto list = std::make_unique<PropertyValueList>(false);
        for (const QString &entry : entries) {
            const QString page = entry.section(u'/', 0, 0);
            const QString title = entry.section(u'/', 1);
            m_definitions.push_back(std::make_unique<PropertyClass>(
                QStringLiteral("key_") + title, PropertyClass::String, page, QStringLiteral("Things"), title,
                QStringLiteral("help"), QString(), 0));
            list->append(std::make_unique<SimplePropertyValue>(m_definitions.back().get(), QStringLiteral("v")));
        }
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_host = std::make_unique<ListHost>();
    }

    void cleanupTestCase()
    {
        m_host.reset();
        m_settings.reset();
    }

    void pages_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("rows"); // "page: titles" for each page
        QTest::newRow("one page text") << QStringList{"A/One", "A/Two"} << QStringList{"All"}
                                       << QStringList{"All: One,Two"};
        QTest::newRow("two page texts") << QStringList{"B/Bee", "A/Ay", "B/Bee2"} << QStringList{"All", "B", "A"}
                                        << QStringList{"All: Ay,Bee,Bee2", "B: Bee,Bee2", "A: Ay"};
        QTest::newRow("one page and a value without one")
            << QStringList{"A/Ay", "/Loose"} << QStringList{"All", "A"} << QStringList{"All: Ay,Loose", "A: Ay"};
        QTest::newRow("no page texts") << QStringList{"/Loose"} << QStringList{"All"} << QStringList{"All: Loose"};
        QTest::newRow("empty list") << QStringList() << QStringList{"All"} << QStringList{"All: "};
    }

    void pages()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, rows);
        std::unique_ptr<PropertyValueList> values = valuesOf(entries);
        SimplePropertiesDialog dialog(QStringLiteral("Breakpoint"), nullptr, values.get());
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Breakpoint"));
        QCOMPARE(dialog.isModal(), true);
        QStringList names;
        QStringList shownRows;
        for (EnvironmentPropertyOptionsWidget *page : dialog.optionPages()) {
            names.append(page->objectName());
            shownRows.append(page->objectName() + QStringLiteral(": ") + titlesOf(page).join(u','));
        }
        QCOMPARE(names, pages);
        QCOMPARE(shownRows, rows);
        QCOMPARE(dialog.currentPageName(), QStringLiteral("All"));
        QCOMPARE(dialog.pageButtonFrame()->isHidden(), pages.size() == 1);
        for (const QString &page : std::as_const(pages))
            QVERIFY(dialog.pageButton(page));
    }

    void updatePagesRepaints()
    {
        std::unique_ptr<PropertyValueList> values = valuesOf({"A/Ay", "B/Bee"});
        SimplePropertiesDialog dialog(QStringLiteral("Target"), nullptr, values.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *view = qobject_cast<QAbstractScrollArea *>(dialog.optionPages().first()->propertyList()->widget());
        QVERIFY(view);
        QCoreApplication::processEvents();
        PaintCounter counter;
        view->viewport()->installEventFilter(&counter);
        values->first()->setPropertyValue(QStringLiteral("changed behind its back"));
        QCoreApplication::processEvents();
        const int before = counter.paints;
        dialog.updatePages();
        QTRY_VERIFY(counter.paints > before);
    }
};

TESSARY_GUI_TEST_MAIN(TestSimpleProperties)
#include "tst_simpleproperties.moc"
