// The Properties window of the product window on the converted sample, at
// 1440x900 (the window a screen of that size gives it) and at smaller
// sizes, in each perspective that shows it: the active project's settings
// show their values beside the names, and the list as it stands, scrolled
// to its top, shows at least one property row with its value whole.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "properties/propertieswindow.h"
#include "properties/propertylistviewitem.h"

#include <QHeaderView>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>

namespace {

bool hasValueText(const PropertyListViewItem *row)
{
    return row && row->propertyValue() && !row->propertyValue()->propertyValue().isEmpty();
}

// The first property row whose value has a text: what a user reads first.
PropertyListViewItem *firstRowWithValue(QTreeWidget *list)
{
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        auto *row = dynamic_cast<PropertyListViewItem *>(*it);
        if (hasValueText(row))
            return row;
    }
    return nullptr;
}

// The first property row with a value whose value cell the list shows
// whole where it is scrolled now; null when none is.
PropertyListViewItem *firstShownRowWithValue(QTreeWidget *list)
{
    const QRect shown = list->viewport()->rect();
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        auto *row = dynamic_cast<PropertyListViewItem *>(*it);
        if (hasValueText(row) && shown.contains(list->visualRect(list->indexFromItem(row, 1))))
            return row;
    }
    return nullptr;
}

} // namespace

class TestPropertiesLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->window(), qPrintable(m_product->error));
        m_product->window()->setPerspective(QStringLiteral("Standard"));
        m_product->window()->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(m_product->window()));
    }

    void cleanupTestCase() { m_product.reset(); }

    void valuesShowBesideTheNames_data()
    {
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QSize>("window");
        // Whether the description pane shows below the list: only where
        // the window has room for it besides a few rows (-1: either).
        QTest::addColumn<int>("description");
        QTest::newRow("1440x900") << QStringLiteral("Standard") << QSize(1440, 900) << 1;
        QTest::newRow("1280x800") << QStringLiteral("Standard") << QSize(1280, 800) << -1;
        QTest::newRow("1024x768") << QStringLiteral("Standard") << QSize(1024, 768) << 0;
        QTest::newRow("debug 1024x768") << QStringLiteral("Debug") << QSize(1024, 768) << -1;
        QTest::newRow("properties 1024x768") << QStringLiteral("Properties") << QSize(1024, 768) << 1;
        QTest::newRow("back to 1024x768") << QStringLiteral("Standard") << QSize(1024, 768) << 0;
        QTest::newRow("1440x900 again") << QStringLiteral("Standard") << QSize(1440, 900) << 1;
    }

    void valuesShowBesideTheNames()
    {
        QFETCH(QString, perspective);
        QFETCH(QSize, window);
        QFETCH(int, description);
        m_product->window()->resize(window);
        QTRY_COMPARE(m_product->window()->size(), window);
        m_product->window()->setPerspective(perspective);
        PropertiesWindow *properties = PropertiesWindow::instance();
        QVERIFY(properties);
        // Debugging keeps it hidden until the user brings it back (as a
        // layout they stored shows it): at its site of that perspective.
        if (!properties->isVisible())
            m_product->window()->showWindow(properties, false);
        QTRY_VERIFY(properties->isVisible());
        QTRY_COMPARE(properties->context(), QStringLiteral("project-settings"));
        QTreeWidget *list = properties->propertyListView();
        QTRY_VERIFY(list->viewport()->width() > 150);
        // As the user finds it: the list at its top, nothing scrolled to.
        list->scrollToTop();
        QApplication::processEvents();
        const PropertyListViewItem *first = firstShownRowWithValue(list);
        QVERIFY2(first, qPrintable(QStringLiteral("no property row with its value whole in a list %1 pixels high")
                                       .arg(list->viewport()->height())));
        if (description >= 0)
            QCOMPARE(properties->descriptionView()->isVisible(), description == 1);
        PropertyListViewItem *row = firstRowWithValue(list);
        QVERIFY(row);
        list->scrollToItem(row);
        QApplication::processEvents();
        const QRect shown = list->viewport()->rect();
        const QRect value = list->visualRect(list->indexFromItem(row, 1));
        const QString place = QStringLiteral("value \"%1\" at %2..%3 in a list %4 wide")
                                  .arg(row->propertyValue()->propertyValue())
                                  .arg(value.left())
                                  .arg(value.right())
                                  .arg(shown.width());
        QVERIFY2(shown.contains(value.topLeft()), qPrintable(place));
        QVERIFY2(value.right() <= shown.right() && value.width() >= shown.width() / 4, qPrintable(place));
    }
};

TESSARY_GUI_TEST_MAIN(TestPropertiesLayout)
#include "tst_propertieslayout.moc"
