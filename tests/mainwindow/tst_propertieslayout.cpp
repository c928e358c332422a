// The Properties window of the product window on the converted sample, at
// 1440x900 (the window a screen of that size gives it) and at narrower
// sizes: the active project's settings show their values beside the names.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "properties/propertieswindow.h"
#include "properties/propertylistviewitem.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

namespace {

// The first property row whose value has a text: what a user reads first.
PropertyListViewItem *firstRowWithValue(QTreeWidget *list)
{
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        auto *row = dynamic_cast<PropertyListViewItem *>(*it);
        if (row && row->propertyValue() && !row->propertyValue()->propertyValue().isEmpty())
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
        QTest::addColumn<QSize>("window");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1024x768") << QSize(1024, 768);
    }

    void valuesShowBesideTheNames()
    {
        QFETCH(QSize, window);
        m_product->window()->resize(window);
        PropertiesWindow *properties = PropertiesWindow::instance();
        QVERIFY(properties);
        QTRY_VERIFY(properties->isVisible());
        QTRY_COMPARE(properties->context(), QStringLiteral("project-settings"));
        QTreeWidget *list = properties->propertyListView();
        QTRY_COMPARE(m_product->window()->size(), window);
        QTRY_VERIFY(list->viewport()->width() > 150);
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
