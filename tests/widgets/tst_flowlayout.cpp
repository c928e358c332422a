/*
 * Checks how FlowLayout arranges items in rows, reports its height for a width, and keeps its item
 * list through taking and moving. Most tests use spacer items of fixed size, so positions and
 * heights can be worked out by hand from the item sizes and the spacing of 6. Asking for the
 * height and setting the geometry are separate calls that have to agree on the same rows.
 */
#include "widgets/controls/flowlayout.h"

#include "tests/guitest.h"

#include <QLayoutItem>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSpacerItem>
#include <QTest>
#include <QWidget>

namespace {

// Items that keep their size hint whatever the layout asks.
QSpacerItem *fixedItem(int width, int height)
{
    // Allocated with new because a layout takes over what addItem() gets; after takeAt() the
    // caller has to delete it.
    return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An item starts after the previous one plus 6, and rows are 20 + 6 apart. Three items of 50
    // end at 50 + 6 + 50 + 6 + 50 = 162: too wide for 160, so the third wraps and the height is 20
    // + 6 + 20 = 46, but they fit in 163.
    void placesAndWraps_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("layoutWidth");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        QTest::newRow("two on a row, the third wrapped")
            << QList<int>{50, 50, 50} << 160 << QList<QPoint>{{0, 0}, {56, 0}, {0, 26}} << 46;
        QTest::newRow("all three fit")
            << QList<int>{50, 50, 50} << 163 << QList<QPoint>{{0, 0}, {56, 0}, {112, 0}} << 20;
        // The item is wider than the layout, yet it stays at the top: wrapping a row's first item
        // would just leave an empty row.
        QTest::newRow("too wide first item alone on its row")
            << QList<int>{300, 50} << 160 << QList<QPoint>{{0, 0}, {0, 26}} << 46;
        QTest::newRow("too wide second item wraps and stays alone")
            << QList<int>{50, 300, 50} << 160 << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}} << 72;
    }
    void placesAndWraps()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, layoutWidth);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);
        FlowLayout layout(6);
        QList<QSpacerItem *> items;
        for (int width : widths) {
            items.append(fixedItem(width, 20));
            layout.addItem(items.last());
        }
        QCOMPARE(layout.heightForWidth(layoutWidth), height);
        // The rectangle is higher than any of the rows need, which shows that spare height does
        // not stretch or move the items.
        layout.setGeometry(QRect(0, 0, layoutWidth, 100));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->geometry(), QRect(positions.at(i), QSize(widths.at(i), 20)));
    }

    void emptyLayout()
    {
        FlowLayout layout(6);
        // Without items there is no row, so no spacing is counted either.
        QCOMPARE(layout.heightForWidth(160), 0);
        QCOMPARE(layout.minimumSize(), QSize(0, 0));
        QCOMPARE(layout.sizeHint(), QSize(0, 0));
        QVERIFY(layout.hasHeightForWidth());
    }

    void minimumSizeTakesLargestOfEach()
    {
        FlowLayout layout(6);
        layout.addItem(fixedItem(50, 10));
        layout.addItem(fixedItem(20, 30));
        // Width and height are maximised separately, so the result, 50 by 30, matches neither
        // item.
        QCOMPARE(layout.minimumSize(), QSize(50, 30));
    }

    void indexesOutsideTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // Equal to count() for the two items added below, thus the first index past the end.
        QTest::newRow("count") << 2;
        QTest::newRow("far past") << 100;
    }
    // A bad index yields null from both calls and must leave the list as it was, hence the check
    // of the count and of the last valid index.
    void indexesOutsideTheList()
    {
        QFETCH(int, index);
        FlowLayout layout(6);
        layout.addItem(fixedItem(10, 10));
        layout.addItem(fixedItem(10, 10));
        QCOMPARE(layout.itemAt(index), nullptr);
        QCOMPARE(layout.takeAt(index), nullptr);
        QCOMPARE(layout.count(), 2);
        QVERIFY(layout.itemAt(1) != nullptr);
    }

    void takeAtHandsOverTheItem()
    {
        FlowLayout layout(6);
        QSpacerItem *first = fixedItem(10, 10);
        layout.addItem(first);
        layout.addItem(fixedItem(20, 10));
        QLayoutItem *taken = layout.takeAt(0);
        QCOMPARE(taken, first);
        delete taken;
        QCOMPARE(layout.count(), 1);
        // The second item has moved up to index 0; its width of 20 identifies it.
        QCOMPARE(layout.itemAt(0)->sizeHint().width(), 20);
    }

    // The moved item takes the index that the target had, so 0 onto 2 gives 1, 2, 0. A target
    // outside the layout sends it to the front. The order column lists the old indexes in their
    // new sequence.
    void move_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("target");  // -1: an item that is not in the layout
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("first to third") << 0 << 2 << QList<int>{1, 2, 0};
        QTest::newRow("third to first") << 2 << 0 << QList<int>{2, 0, 1};
        QTest::newRow("onto itself") << 1 << 1 << QList<int>{0, 1, 2};
        QTest::newRow("to a stranger") << 2 << -1 << QList<int>{2, 0, 1};
    }
    void move()
    {
        QFETCH(int, item);
        QFETCH(int, target);
        QFETCH(QList<int>, order);
        FlowLayout layout(6);
        QList<QLayoutItem *> items;
        for (int i = 0; i < 3; ++i) {
            items.append(fixedItem(10 + i, 10));
            layout.addItem(items.last());
        }
        QSpacerItem stranger(1, 1);
        layout.moveItem(items.at(item), target < 0 ? &stranger : items.at(target));
        QCOMPARE(layout.count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(layout.itemAt(i), items.at(order.at(i)));
        // Null on either side changes nothing, so the same order is expected again.
        layout.moveItem(nullptr, items.at(0));
        layout.moveItem(items.at(0), nullptr);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(layout.itemAt(i), items.at(order.at(i)));
    }

    void moveWidgets()
    {
        QWidget parent;
        auto *layout = new FlowLayout(&parent, 0, 6);
        QWidget *a = new QWidget(&parent);
        QWidget *b = new QWidget(&parent);
        QWidget outsider;
        layout->addWidget(a);
        layout->addWidget(b);
        // a is already first, so this shows that it stays there, not whether the call was ignored.
        layout->moveWidget(a, &outsider);
        QCOMPARE(layout->itemAt(0)->widget(), a);
        layout->moveWidget(b, a);
        QCOMPARE(layout->itemAt(0)->widget(), b);
        QCOMPARE(layout->itemForWidget(a), layout->itemAt(1));
        QCOMPARE(layout->itemForWidget(&outsider), nullptr);
    }

    // The cached height follows changes of the items, not only of the width.
    void heightFollowsItemChanges()
    {
        FlowLayout layout(6);
        layout.addItem(fixedItem(50, 20));
        layout.addItem(fixedItem(50, 20));
        QCOMPARE(layout.heightForWidth(160), 20);
        // The width stays 160 throughout, so a cache keyed by width alone would still answer 20
        // here.
        layout.addItem(fixedItem(50, 20));
        QCOMPARE(layout.heightForWidth(160), 46);
        delete layout.takeAt(2);
        QCOMPARE(layout.heightForWidth(160), 20);
        // 50, 100, 50 in 110 pixels take three rows; 50, 50, 100 two.
        FlowLayout moved(6);
        moved.addItem(fixedItem(50, 20));
        moved.addItem(fixedItem(100, 20));
        moved.addItem(fixedItem(50, 20));
        QCOMPARE(moved.heightForWidth(110), 72);
        // Just the order changes, not the count or the sizes. 50 + 6 + 100 = 156 exceeds 110,
        // giving 3 * 20 + 2 * 6 = 72; afterwards 50 + 6 + 50 = 106 fits in one row, giving 46.
        moved.moveItem(moved.itemAt(2), moved.itemAt(1));
        QCOMPARE(moved.heightForWidth(110), 46);
    }
};

TESSARY_GUI_TEST_MAIN(TestFlowLayout)

#include "tst_flowlayout.moc"
