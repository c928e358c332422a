// List-view behaviour beyond the base: hidden rows count as none for the
// empty message, the progress badge outside 0 to 1, opening a branch
// recursively, the restricted user toggle, nested suspension of sorting, the capped check-box size and
// font setters that repaint only on a change.

#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "tests/guitest.h"
#include "tests/widgets/paintcounter.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QList>
#include <QTest>

#include <functional>
#include <iterator>

namespace {

QFont viewFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// Interpolates the gradient's stops at `position` (0 top, 1 bottom).
QColor gradientColourAt(const StudioLinearGradient &gradient, double position)
{
    const auto &stops = gradient.stops();
    auto after = stops.lowerBound(float(position));
    if (after == stops.begin())
        return after.value();
    if (after == stops.end())
        return std::prev(after).value();
    const auto before = std::prev(after);
    const double t = (position - before.key()) / (after.key() - before.key());
    const QColor a = before.value();
    const QColor b = after.value();
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

// The badge's plate for `text` centred in the viewport: left, right and the
// middle line.
struct Plate
{
    int left;
    int right;
    int middle;
};

Plate centredPlate(const StudioListView &view, const QString &text)
{
    const QFontMetricsF metrics(view.font());
    const double width = metrics.horizontalAdvance(text) + 30;
    const double height = metrics.height() + 1 + 20;
    const QRect area = view.viewport()->rect();
    const int left = int(area.left() + (area.width() - width) / 2);
    return {left, int(left + width), int(area.top() + (area.height() - height) / 2 + height / 2)};
}

} // namespace

class TestListViewBehaviour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenRowsCountAsEmpty_data();
    void hiddenRowsCountAsEmpty();
    void progressOutsideRangePaintsOneBadge_data();
    void progressOutsideRangePaintsOneBadge();
    void openRecursive_data();
    void openRecursive();
    void sortingSuspension();
    void restrictedToggle_data();
    void restrictedToggle();
    void checkBoxSizeCappedByHeight_data();
    void checkBoxSizeCappedByHeight();
    void fontSettersRepaintOnlyOnChange_data();
    void fontSettersRepaintOnlyOnChange();
};

void TestListViewBehaviour::hiddenRowsCountAsEmpty_data()
{
    QTest::addColumn<QList<bool>>("hidden");
    QTest::addColumn<bool>("visibleRow");
    QTest::newRow("no rows") << QList<bool>{} << false;
    QTest::newRow("all hidden") << QList<bool>{true, true, true} << false;
    QTest::newRow("one shown") << QList<bool>{true, false, true} << true;
}

void TestListViewBehaviour::hiddenRowsCountAsEmpty()
{
    QFETCH(QList<bool>, hidden);
    QFETCH(bool, visibleRow);
    StudioListView view;
    view.setFont(viewFont());
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(360, 240);
    QTreeWidgetItem *after = nullptr;
    for (bool hide : hidden) {
        auto *row = new StudioListViewItem(&view, after, QStringLiteral("row"));
        // A hidden child does not make its hidden parent count.
        new StudioListViewItem(row, nullptr, QStringLiteral("child"));
        row->setHidden(hide);
        after = row;
    }
    const QString message = QStringLiteral("Nothing to show");
    view.setEmptyMessage(message, 20, -1);
    QCOMPARE(view.emptyMessage(), message);
    QCOMPARE(view.hasVisibleTopLevelItem(), visibleRow);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    const Plate plate = centredPlate(view, message);
    const QColor base = view.currentPalette().color(QPalette::Base);
    const QColor fill = gradientColourAt(StudioLinearGradient(20), 0.5);
    // The row (when one is shown) lies at the top; the badge would be in the
    // middle.
    if (visibleRow)
        GUITEST_VERIFY_COLOR(image, QPoint(plate.left + 6, plate.middle), base, 4);
    else
        GUITEST_VERIFY_COLOR(image, QPoint(plate.left + 6, plate.middle), fill, 12);
}

void TestListViewBehaviour::progressOutsideRangePaintsOneBadge_data()
{
    QTest::addColumn<double>("progress");
    QTest::newRow("-1") << -1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("-0.01") << -0.01;
}

void TestListViewBehaviour::progressOutsideRangePaintsOneBadge()
{
    QFETCH(double, progress);
    StudioListView view;
    view.setFont(viewFont());
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(360, 240);
    const QString message = QStringLiteral("Loading");
    view.setEmptyMessage(message, 20, progress);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    const Plate plate = centredPlate(view, message);
    // One badge all in the message fill: both ends alike, no fill-33 rest.
    const QColor fill = gradientColourAt(StudioLinearGradient(20), 0.5);
    GUITEST_VERIFY_COLOR(image, QPoint(plate.left + 6, plate.middle), fill, 12);
    GUITEST_VERIFY_COLOR(image, QPoint(plate.right - 6, plate.middle), fill, 12);
    const QColor base = view.currentPalette().color(QPalette::Base);
    GUITEST_VERIFY_COLOR(image, QPoint(plate.left - 4, plate.middle), base, 4);
}

void TestListViewBehaviour::openRecursive_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("open") << true;
    QTest::newRow("close") << false;
}

void TestListViewBehaviour::openRecursive()
{
    QFETCH(bool, open);
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    auto *top = new StudioListViewItem(&view, nullptr, QStringLiteral("top"));
    auto *child = new StudioListViewItem(top, nullptr, QStringLiteral("child"));
    auto *second = new StudioListViewItem(top, child, QStringLiteral("second"));
    auto *grandchild = new StudioListViewItem(child, nullptr, QStringLiteral("grandchild"));
    new StudioListViewItem(grandchild, nullptr, QStringLiteral("leaf"));
    new StudioListViewItem(second, nullptr, QStringLiteral("leaf 2"));
    auto *other = new StudioListViewItem(&view, top, QStringLiteral("other"));
    new StudioListViewItem(other, nullptr, QStringLiteral("other child"));
    const QList<QTreeWidgetItem *> branch{top, child, second, grandchild};
    for (QTreeWidgetItem *item : branch)
        item->setExpanded(!open);
    other->setExpanded(!open);

    view.setOpenRecursive(top, open);
    for (QTreeWidgetItem *item : branch)
        QCOMPARE(item->isExpanded(), open);
    // Rows outside the branch keep their state.
    QCOMPARE(other->isExpanded(), !open);
    // A null row changes nothing.
    view.setOpenRecursive(nullptr, !open);
    QCOMPARE(top->isExpanded(), open);
}

// In a view that restricts toggling, the user's keys and open requests leave a row whose user-toggle flag is cleared as it is;
// code still opens it. Without the restriction, or with the flag set, the
// keys open and close it.
void TestListViewBehaviour::restrictedToggle_data()
{
    QTest::addColumn<bool>("restrict");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("restricted, flag cleared") << true << false << false;
    QTest::newRow("restricted, flag set") << true << true << true;
    QTest::newRow("free, flag cleared") << false << false << true;
    QTest::newRow("free, flag set") << false << true << true;
}

void TestListViewBehaviour::restrictedToggle()
{
    QFETCH(bool, restrict);
    QFETCH(bool, flag);
    QFETCH(bool, toggles);
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(200, 200);
    view.setRestrictToggle(restrict);
    auto *top = new StudioListViewItem(&view, nullptr, QStringLiteral("top"));
    new StudioListViewItem(top, nullptr, QStringLiteral("child"));
    QVERIFY(top->userToggle());
    top->setUserToggle(flag);
    view.setCurrentItem(top);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(top->isExpanded(), toggles);
    top->setExpanded(true);
    view.setCurrentItem(top);
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(top->isExpanded(), !toggles);
    top->setExpanded(false);
    top->setOpen(true);
    QCOMPARE(top->isExpanded(), toggles);
    // Code opens and closes it whatever the flag.
    top->setExpanded(true);
    QVERIFY(top->isExpanded());
    top->setExpanded(false);
    QVERIFY(!top->isExpanded());
}

void TestListViewBehaviour::sortingSuspension()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    view.addColumn(QStringLiteral("B"), 100);
    view.setSorting(1, false);
    QVERIFY(view.isSortingEnabled());

    // A resumption without suspension changes nothing.
    view.resumeSorting();
    QVERIFY(view.isSortingEnabled());
    QVERIFY(!view.sortingSuspended());

    view.suspendSorting();
    QVERIFY(!view.isSortingEnabled());
    view.suspendSorting();
    view.resumeSorting();
    QVERIFY(view.sortingSuspended());
    QVERIFY(!view.isSortingEnabled());
    // Rows added meanwhile stay where they were put.
    auto *b = new StudioListViewItem(&view, nullptr, QStringLiteral("x"), QStringLiteral("b"));
    new StudioListViewItem(&view, b, QStringLiteral("y"), QStringLiteral("c"));
    QCOMPARE(view.topLevelItem(0)->text(1), QStringLiteral("b"));

    view.resumeSorting();
    QVERIFY(!view.sortingSuspended());
    QVERIFY(view.isSortingEnabled());
    QCOMPARE(view.header()->sortIndicatorSection(), 1);
    QCOMPARE(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(view.sortColumn(), 1);
    QVERIFY(!view.sortAscending());
    QCOMPARE(view.topLevelItem(0)->text(1), QStringLiteral("c"));
}

void TestListViewBehaviour::checkBoxSizeCappedByHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    QTest::newRow("tall row") << 30 << 12;
    QTest::newRow("as high as the box") << 12 << 12;
    QTest::newRow("low row") << 8 << 8;
}

void TestListViewBehaviour::checkBoxSizeCappedByHeight()
{
    QFETCH(int, height);
    QFETCH(int, expected);
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    auto *row = new StudioListViewItem(&view, nullptr, QStringLiteral("row"));
    row->setCheckable(true);
    row->setHeight(height);
    QCOMPARE(row->checkBoxSize(), expected);
}

void TestListViewBehaviour::fontSettersRepaintOnlyOnChange_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("bold") << 0;
    QTest::newRow("underline") << 1;
    QTest::newRow("monospace") << 2;
}

void TestListViewBehaviour::fontSettersRepaintOnlyOnChange()
{
    QFETCH(int, which);
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(200, 120);
    auto *row = new StudioListViewItem(&view, nullptr, QStringLiteral("row"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const std::function<void(bool)> set = [row, which](bool on) {
        if (which == 0)
            row->setBold(on);
        else if (which == 1)
            row->setUnderline(on);
        else
            row->setMonospace(on);
    };
    PaintCounter counter(view.viewport());
    set(true);
    QTRY_VERIFY(counter.paints > 0);
    QTest::qWait(50);
    const int afterFirst = counter.paints;
    set(true);
    QTest::qWait(50);
    QCOMPARE(counter.paints, afterFirst);
}

TESSARY_GUI_TEST_MAIN(TestListViewBehaviour)
#include "tst_listviewbehaviour.moc"
