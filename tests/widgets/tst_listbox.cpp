// The list box of choosers and its rows: rows that paint and size
// themselves, pop-up sizing and closing, moving the current row, title and
// separator rows, search and signals.

#include "widgets/itemviews/studiolistbox.h"

#include "tests/guitest.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

// Lets a QVariant carry the row pointer, which signals() needs to read the spies' arguments with
// value(). The macro specialises a Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(QTx::ListBoxItem *)

namespace {

// The expected row sizes are computed from this font's metrics, so the lists under test have to be
// given the same font.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// A row of the test: a given width and height, and a paint that floods far
// beyond its own rectangle (the list must clip it).
class FloodRow : public QTx::ListBoxItem
{
public:
    // Passing the list to the base constructor appends the row to it, which is why the tests can
    // write a bare new without keeping the pointer. The list deletes the row later.
    FloodRow(QTx::ListBox *list, int width, int height, QColor colour)
        : QTx::ListBoxItem(list), m_width(width), m_height(height), m_colour(colour)
    {
    }
    // Both sizes ignore the list and return the given numbers, so layout results can be compared
    // with constants.
    int width(const QTx::ListBox *) const override { return m_width; }
    int height(const QTx::ListBox *) const override { return m_height; }
    // The rectangle starts 500 pixels above and left of the origin and is 2000 pixels wide and
    // high. Without clipping, a single row would cover its neighbours.
    void paint(QPainter *painter) override { painter->fillRect(QRect(-500, -500, 2000, 2000), m_colour); }

    int m_width;
    int m_height;
    QColor m_colour;
};

// A list box that records every move of the current row.
class RecordingListBox : public StudioListBox
{
public:
    using StudioListBox::StudioListBox;
    // Holds the requested indices in call order, including those set while a test prepares its
    // list; selectNextPrevious() clears it before the step it measures.
    QList<int> moves;
    // Records the request before passing it on, so a call is noted even when the row does not
    // change. Overriding one overload hides the others of that name, hence the using declaration
    // after it.
    void setCurrentItem(int index) override
    {
        moves.append(index);
        StudioListBox::setCurrentItem(index);
    }
    using StudioListBox::setCurrentItem;
};

// Rows are named by their index, from "row 0" on, and signals() compares against these names. With
// rows at 0 the list stays empty.
void fillList(QTx::ListBox &list, int rows)
{
    for (int i = 0; i < rows; ++i)
        list.insertItem(QStringLiteral("row %1").arg(i));
}

QPoint rowCentre(const QTx::ListBox &list, int index)
{
    // The rectangle is in viewport coordinates, so clicks at this point must be sent to the
    // viewport and not to the list. The qualified call reaches the underlying QListWidgetItem,
    // because the list box has its own item() that returns its own row type.
    return list.visualItemRect(list.QListWidget::item(index)).center();
}

// Press, double click, release: the sequence a view sees from the window
// system (the view wants the press before the double click).
void doubleClick(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so an event on the stack is enough and the
    // release is sure to come afterwards.
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

QColor halfway(QColor a, QColor b)
{
    // Averages each channel with integer division: 158 and 249 give 203. The tolerance used by the
    // caller absorbs the lost half.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

// Each test builds its own list, so no row, selection or signal count carries over from one to the
// next.
class TestListBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void minimumSizeHint()
    {
        StudioListBox popup(true);
        QVERIFY(popup.isPopup());
        // A pop-up drops the usual minimum, which lets its owner give it a very small size; the
        // ordinary list keeps QListWidget's hint.
        QCOMPARE(popup.minimumSizeHint(), QSize(1, 1));
        StudioListBox plain;
        QVERIFY(!plain.isPopup());
        QListWidget reference;
        QCOMPARE(plain.minimumSizeHint(), reference.minimumSizeHint());
        // Guards the comparison above: if QListWidget itself hinted at 1 x 1, the two modes could
        // not be told apart.
        QVERIFY(plain.minimumSizeHint() != QSize(1, 1));
    }

    // Shown, a pop-up list is at least as wide as its parent and as its
    // widest row plus 20 (plus the scroll bar when it shows).
    void popupWidth_data()
    {
        QTest::addColumn<int>("widest");
        QTest::addColumn<int>("minimumWidth");
        // With a parent 300 wide, the widest row asks for 200 + 20 = 220 and the parent wins. In
        // the next row 290 + 20 = 310 is the larger.
        QTest::newRow("narrow rows: the parent's width") << 200 << 300;
        QTest::newRow("wide rows: widest + 20") << 290 << 310;
    }
    void popupWidth()
    {
        QFETCH(int, widest);
        QFETCH(int, minimumWidth);
        QWidget field;
        field.resize(300, 200);
        auto *list = new StudioListBox(true, &field);
        // The narrower row comes first, so a width taken from the first row instead of the widest
        // would be noticed.
        new FloodRow(list, 120, 16, Qt::white);
        new FloodRow(list, widest, 16, Qt::white);
        // The starting width of 100 is below both expected results, so the minimum cannot stem
        // from the geometry given here.
        list->setGeometry(0, 0, 100, 100);
        // Keeps the scroll bar out of the sum; popupWidthWithScrollBar() covers that part.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows must be in the list before it is shown, because the minimum width is worked out
        // at that moment.
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QCOMPARE(list->minimumWidth(), minimumWidth);
    }

    void popupWidthWithScrollBar()
    {
        // Has no parent, so no parent width can hide the sum of row, scroll bar and margin.
        StudioListBox list(true);
        new FloodRow(&list, 250, 16, Qt::white);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list.resize(100, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Hiding and showing again repeats the width calculation at a time when the scroll bar has
        // been laid out and its width is the one the check reads.
        list.hide();
        list.show();
        QCOMPARE(list.minimumWidth(), 250 + list.verticalScrollBar()->width() + 20);
    }

    // Moves of the current row. Rows 0 to 3; "moves" are the indices handed
    // to setCurrentItem.
    void selectNextPrevious_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("selected");
        // A start of -1 stands for no current row. Going forward from there leads to the first
        // row.
        QTest::newRow("next from none") << 4 << -1 << "next" << 0 << true;
        QTest::newRow("next in the middle") << 4 << 1 << "next" << 2 << true;
        QTest::newRow("next at the last, no wrap") << 4 << 3 << "next" << 3 << true;
        QTest::newRow("next at the last, wrap") << 4 << 3 << "next wrap" << 0 << true;
        QTest::newRow("previous in the middle") << 4 << 2 << "previous" << 1 << true;
        // Going back from no current row leads to the last one even without wrapping, while from
        // row 0 it stays put unless wrapping is asked for.
        QTest::newRow("previous from none") << 4 << -1 << "previous" << 3 << true;
        QTest::newRow("previous from none, wrap") << 4 << -1 << "previous wrap" << 3 << true;
        QTest::newRow("previous at the first, no wrap") << 4 << 0 << "previous" << 0 << true;
        QTest::newRow("previous at the first, wrap") << 4 << 0 << "previous wrap" << 3 << true;
        QTest::newRow("first") << 4 << 2 << "first" << 0 << true;
        QTest::newRow("last") << 4 << 1 << "last" << 3 << true;
        // An empty list has nowhere to go: the current row stays at -1 with either direction, and
        // also for first and last.
        QTest::newRow("empty, next") << 0 << -1 << "next wrap" << -1 << false;
        QTest::newRow("empty, previous") << 0 << -1 << "previous wrap" << -1 << false;
        QTest::newRow("empty, first") << 0 << -1 << "first" << -1 << false;
        QTest::newRow("empty, last") << 0 << -1 << "last" << -1 << false;
    }
    void selectNextPrevious()
    {
        QFETCH(int, rows);
        QFETCH(int, start);
        QFETCH(QString, operation);
        QFETCH(int, current);
        QFETCH(bool, selected);
        RecordingListBox list;
        fillList(list, rows);
        if (start >= 0)
            list.setCurrentItem(start);
        // For a start of -1 nothing was set, so this also checks that filling a list does not make
        // a row current by itself.
        QCOMPARE(list.currentItem(), start);
        // Drops the move made to reach the start row, so that the first entry afterwards belongs
        // to the operation under test.
        list.moves.clear();
        // The wrap flag is a suffix of the operation's name, which is why the names are matched by
        // their beginning below.
        const bool wrap = operation.endsWith(QLatin1String(" wrap"));
        if (operation.startsWith(QLatin1String("next")))
            list.selectNext(wrap);
        else if (operation.startsWith(QLatin1String("previous")))
            list.selectPrevious(wrap);
        else if (operation == QLatin1String("first"))
            list.selectFirst();
        else
            list.selectLast();
        QCOMPARE(list.currentItem(), current);
        // Moving the current row must select it too. For the empty list this asks about row -1,
        // which has to be answered with false and not fail.
        QCOMPARE(list.isSelected(current), selected);
        // Every move went through the virtual setter.
        if (current != start)
            QCOMPARE(list.moves.value(0), current);
    }

    void firstAndLastQueries_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        // The table fits current <= 0 for the first query and current >= count - 1 for the last.
        // For an empty list both hold, since -1 >= -1.
        QTest::newRow("empty list") << 0 << -1 << true << true;
        // With three rows and none current, -1 counts as being at the first but not at the last,
        // as -1 is less than 2.
        QTest::newRow("no current row") << 3 << -1 << true << false;
        QTest::newRow("at the first") << 3 << 0 << true << false;
        QTest::newRow("in the middle") << 3 << 1 << false << false;
        QTest::newRow("at the last") << 3 << 2 << false << true;
        QTest::newRow("single row") << 1 << 0 << true << true;
    }
    void firstAndLastQueries()
    {
        QFETCH(int, rows);
        QFETCH(int, current);
        StudioListBox list;
        fillList(list, rows);
        // Here -1 is passed on purpose and has to leave the list without a current row.
        list.setCurrentItem(current);
        QCOMPARE(list.currentItem(), current);
        // QTEST compares with the column of the given name in the current table row, so these two
        // need no QFETCH.
        QTEST(list.isFirstCurrent(), "first");
        QTEST(list.isLastCurrent(), "last");
    }

    // Title and separator rows never become selected by a click; plain rows do.
    void titlesAndSeparatorsNotSelectable()
    {
        StudioListBox list;
        list.setFont(testFont());
        // Title and separator append themselves when constructed, so the order of the statements
        // gives the row numbers: title 0, value 1, separator 2, other 3.
        new ListBoxTitle(&list, QStringLiteral("Group"));
        list.insertItem(QStringLiteral("value"));
        new ListBoxSeparator(&list);
        list.insertItem(QStringLiteral("other"));
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(!list.item(0)->isSelectable());
        QVERIFY(!list.item(2)->isSelectable());
        QVERIFY(list.item(2)->text().isEmpty());
        // Real clicks are sent besides asking isSelectable(), so a flag that the mouse handling
        // ignored would show up.
        for (int row : {0, 2}) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, row));
            QVERIFY(!list.item(row)->isSelected());
            QVERIFY(list.selectedItems().isEmpty());
        }
        // The counter-check: a plain row is selected by the same kind of click, so the empty
        // selections above are not due to clicks that miss.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 3));
        QVERIFY(list.item(3)->isSelected());
    }

    // Fill code 821: preset 53 from (249, 252, 253) to (211, 219, 233) with
    // top and bottom lines of (158, 182, 206); the text bold and centred.
    void titlePaints()
    {
        StudioListBox list;
        list.setFont(testFont());
        list.setFrameStyle(QFrame::NoFrame);
        // A row in front moves the title away from y = 0, so painting that ignored the row's
        // offset would fail the colour checks.
        list.insertItem(QStringLiteral("before"));
        new ListBoxTitle(&list, QStringLiteral("Heading"));
        list.resize(240, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect row = list.visualItemRect(list.QListWidget::item(1));
        QCOMPARE(row.height(), QFontMetrics(testFont()).lineSpacing() + 2);
        // The width is measured with the list's plain font although the text is painted bold; 6
        // and 20 are added to it.
        QCOMPARE(list.item(1)->width(&list),
                 QFontMetrics(testFont()).horizontalAdvance(QStringLiteral("Heading")) + 6 + 20);
        const QImage image = list.viewport()->grab().toImage();
        // The edge lines run along the row's border with antialiasing: half
        // of each covers the outermost pixel row.
        const QColor edge(158, 182, 206);
        // Half line and half band gives about (203, 217, 229) at the top. At the bottom, where the
        // band is darker, it is (184, 200, 219).
        GUITEST_VERIFY_COLOR(image, QPoint(5, row.top()), halfway(edge, QColor(249, 252, 253)), 4);
        GUITEST_VERIFY_COLOR(image, QPoint(5, row.bottom()), halfway(edge, QColor(211, 219, 233)), 4);
        // Left of the text the band alone: near the top stop at the top.
        GUITEST_VERIFY_COLOR(image, QPoint(5, row.top() + 2), QColor(249, 252, 253), 6);
        GUITEST_VERIFY_COLOR(image, QPoint(row.right() - 5, row.top() + 2), QColor(249, 252, 253), 6);
        // Centred text: its ink lies about the middle, both sides equally far.
        int inkLeft = -1;
        int inkRight = -1;
        // Scans the title row for dark pixels, keeping clear of the edge lines. The band and the
        // lines have grey values well above 100, so only the text counts as ink.
        for (int x = 0; x < row.width(); ++x) {
            for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
                if (qGray(image.pixel(x, y)) < 100) {
                    if (inkLeft < 0)
                        inkLeft = x;
                    inkRight = x;
                }
            }
        }
        QVERIFY(inkLeft > 0);
        // Compares the free space left and right of the ink. Glyphs do not fill their advance
        // evenly, hence the three pixels of slack.
        QVERIFY(qAbs(inkLeft - (row.width() - 1 - inkRight)) <= 3);
        // Bold: the ink is as wide as the bold text, wider than the plain one.
        QFont bold = testFont();
        bold.setBold(true);
        const int boldWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Heading"));
        // Ink wider than the whole advance of the plain text can only come from the heavier font;
        // the upper bound then rules out anything larger than bold.
        QVERIFY(inkRight - inkLeft + 1 > QFontMetrics(testFont()).horizontalAdvance(QStringLiteral("Heading")));
        QVERIFY(inkRight - inkLeft + 1 <= boldWidth + 1);
    }

    // The separator: one line at half the row height in the mid colour.
    void separatorPaints()
    {
        StudioListBox list;
        list.setFont(testFont());
        list.setFrameStyle(QFrame::NoFrame);
        list.insertItem(QStringLiteral("before"));
        new ListBoxSeparator(&list);
        list.resize(200, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect row = list.visualItemRect(list.QListWidget::item(1));
        // Repeats the placement with integer division, so an odd row height puts the line on the
        // exact middle pixel.
        const int line = row.top() + row.height() / 2;
        const QImage image = list.viewport()->grab().toImage();
        const QColor mid = list.palette().color(QPalette::Mid);
        const QColor base = list.palette().color(QPalette::Base);
        // Samples the left end, the inside and nearly the right end of the 200 pixel wide list. A
        // tolerance of 0 demands a crisp line one pixel thick, with pure background directly above
        // and below.
        for (int x : {0, 50, 198}) {
            GUITEST_VERIFY_COLOR(image, QPoint(x, line), mid, 0);
            GUITEST_VERIFY_COLOR(image, QPoint(x, line - 1), base, 0);
            GUITEST_VERIFY_COLOR(image, QPoint(x, line + 1), base, 0);
        }
    }

    void titleQt4()
    {
        // This title is an ordinary QListWidgetItem, so it is tested in a plain QListWidget and
        // not in the project's list box.
        QListWidget list;
        list.setFont(testFont());
        auto *title = new ListBoxTitleQt4(&list, QStringLiteral("Heading"));
        QCOMPARE(list.count(), 1);
        QCOMPARE(title->text(), QStringLiteral("Heading"));
        // Without flags the row can be neither selected nor enabled. Disabled rows are normally
        // drawn in the greyed text colour, so the explicit foreground checked below keeps the
        // heading readable.
        QCOMPARE(title->flags(), Qt::NoItemFlags);
        QCOMPARE(title->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(title->font().weight(), QFont::Bold);
        QCOMPARE(title->foreground().color(), list.palette().color(list.foregroundRole()));
        QCOMPARE(title->type(), int(QListWidgetItem::Type));
    }

    void topLevelPopupHidesOnOutsidePress()
    {
        StudioListBox list(true);
        fillList(list, 3);
        // Places the list away from the screen corner, so the point 40 pixels up and left of it
        // still has valid screen coordinates, about (60, 60).
        list.setGeometry(100, 100, 150, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Inside: an ordinary press.
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 1));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 1));
        QVERIFY(list.isVisible());
        QCOMPARE(list.currentItem(), 1);
        // Outside (where no widget is): the list hides.
        const QPoint outside = list.mapToGlobal(QPoint(-40, -40));
        // A window that holds the pop-up grab receives outside presses itself, with positions
        // beyond its own rectangle. Sending such an event directly to the list imitates that
        // without a real grab.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(-40, -40), QPointF(outside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
        QVERIFY(!list.isVisible());
    }

    void childListIgnoresOutsidePress()
    {
        QWidget parent;
        parent.resize(300, 300);
        // Pop-up mode is on here too; the difference from the test before is the parent, which
        // makes the list an embedded child instead of a window.
        auto *list = new StudioListBox(true, &parent);
        list->setGeometry(10, 10, 100, 100);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QPoint outside = parent.mapToGlobal(QPoint(250, 250));
        // The point (250, 250) in the parent is (240, 240) in the list, which starts at (10, 10)
        // and is 100 wide, so the press is clearly outside.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(240, 240), QPointF(outside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        QVERIFY(list->isVisible());
    }

    // A row's own paint is clipped to its row, and its height sizes it.
    void ownRowsClippedAndSized()
    {
        QTx::ListBox list;
        list.setFrameStyle(QFrame::NoFrame);
        // Three heights and three colours tell the rows apart. They take 10 + 30 + 14 = 54 of the
        // 120 pixels, which leaves background below the last row to check.
        new FloodRow(&list, 50, 10, Qt::blue);
        new FloodRow(&list, 50, 30, Qt::red);
        new FloodRow(&list, 50, 14, Qt::green);
        list.resize(200, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect first = list.visualItemRect(list.QListWidget::item(0));
        const QRect second = list.visualItemRect(list.QListWidget::item(1));
        const QRect third = list.visualItemRect(list.QListWidget::item(2));
        QCOMPARE(first.height(), 10);
        QCOMPARE(second.height(), 30);
        QCOMPARE(third.height(), 14);
        // QRect::bottom() is the last row of pixels inside the rectangle, so rows without a gap
        // differ by one here: the first ends at 9 and the second starts at 10.
        QCOMPARE(second.top(), first.bottom() + 1);
        const QImage image = list.viewport()->grab().toImage();
        // The rows claim a width of 50, yet 100 and 190 are sampled too: a row paints across the
        // full width of the list, and its own width does not limit it.
        for (int x : {2, 100, 190}) {
            // The border pixels matter most, since a flood from the row above or below would show
            // there first.
            GUITEST_VERIFY_COLOR(image, QPoint(x, first.bottom()), QColor(Qt::blue), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(x, second.top()), QColor(Qt::red), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(x, second.bottom()), QColor(Qt::red), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(x, third.top()), QColor(Qt::green), 0);
            GUITEST_VERIFY_COLOR(image, QPoint(x, third.bottom() + 1), list.palette().color(QPalette::Base), 0);
        }
    }

    void findItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("found");
        const int contains = QTx::ListBox::Contains;
        // Both "xABy" and "zab" match when case is ignored, and the earlier one at row 1 is
        // returned. The case-sensitive search below skips it and finds row 3.
        QTest::newRow("contains, other case") << "ab" << contains << 1;
        // Titles cannot be selected but are still searched, so a caller may get back a row that
        // the user cannot pick.
        QTest::newRow("contains, in a title") << "group" << contains << 0;
        QTest::newRow("contains, case-sensitive") << "ab" << (contains | QTx::ListBox::CaseSensitive) << 3;
        QTest::newRow("begins with (default)") << "XA" << int(QTx::ListBox::BeginsWith) << 1;
        QTest::newRow("begins with, nothing") << "ab" << int(QTx::ListBox::BeginsWith) << -1;
        QTest::newRow("exact before contains") << "zab" << (contains | QTx::ListBox::ExactMatch) << 3;
        QTest::newRow("ends with") << "ABY" << int(QTx::ListBox::EndsWith) << 1;
        QTest::newRow("no row") << "q" << contains << -1;
    }
    void findItem()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(int, found);
        QTx::ListBox list;
        new ListBoxTitle(&list, QStringLiteral("The Group"));
        list.insertItem(QStringLiteral("xABy"));
        list.insertItem(QPixmap(), QStringLiteral("plain"));
        list.insertItem(QStringLiteral("zab"));
        QTx::ListBoxItem *item = list.findItem(text, flags);
        // A failed search gives a null pointer, and index() turns that into -1, so one column
        // covers hits and misses.
        QCOMPARE(list.index(item), found);
        QCOMPARE(item == nullptr, found < 0);
    }

    void insertAndRead()
    {
        QTx::ListBox list;
        list.insertStringList({QStringLiteral("b"), QStringLiteral("c")});
        list.insertItem(QStringLiteral("a"), 0);
        // The strings are inserted at 1 in their given order: a, b, c becomes a, x, y, b, c.
        list.insertStringList({QStringLiteral("x"), QStringLiteral("y")}, 1);
        // An index past the end appends the row instead of failing.
        list.insertItem(QStringLiteral("end"), 99);
        QCOMPARE(list.count(), 6);
        const QStringList expected = {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y"),
                                      QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("end")};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(list.text(i), expected.at(i));
            QCOMPARE(list.item(i)->index(), i);
            QCOMPARE(list.item(i)->listBox(), &list);
        }
        // Reading outside the list is allowed on both sides and yields a null string, or a null
        // row from item().
        QVERIFY(list.text(6).isNull());
        QVERIFY(list.text(-1).isNull());
        QCOMPARE(list.item(6), nullptr);
        // Deleting a row takes it out of the list; removing one deletes it.
        delete list.item(1);
        // Taking out x leaves a, y, b, c, end, so the indices behind it move up by one.
        QCOMPARE(list.count(), 5);
        QCOMPARE(list.text(1), QStringLiteral("y"));
        list.removeItem(0);
        // Removing a row that does not exist changes nothing; the count of 4 below reflects just
        // the removal of row 0.
        list.removeItem(42);
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.text(0), QStringLiteral("y"));
        list.clear();
        QCOMPARE(list.count(), 0);
    }

    // The list's keyboard search sees only the texts that rows show.
    void displayTextOnlyWhenSet()
    {
        QTx::ListBox list;
        new FloodRow(&list, 50, 10, Qt::blue);
        list.insertItem(QStringLiteral("shown"));
        // A row that paints itself and was given no text leaves the underlying item's text empty,
        // so typing cannot jump to something the user does not see.
        QVERIFY(list.QListWidget::item(0)->text().isEmpty());
        QCOMPARE(list.QListWidget::item(1)->text(), QStringLiteral("shown"));
    }

    void pixmapRowSize()
    {
        QTx::ListBox list;
        list.setFont(testFont());
        QPixmap icon(16, 30);
        icon.fill(Qt::red);
        auto *withText = new QTx::ListBoxPixmap(&list, icon, QStringLiteral("name"));
        auto *alone = new QTx::ListBoxPixmap(&list, icon);
        const QFontMetrics metrics(testFont());
        // The taller of picture and text line decides: the 30 pixel icon wins unless the font's
        // line spacing plus 2 exceeds it.
        QCOMPARE(withText->height(&list), qMax(30, metrics.lineSpacing() + 2));
        QCOMPARE(withText->width(&list), 16 + metrics.horizontalAdvance(QStringLiteral("name")) + 6);
        QCOMPARE(alone->height(&list), 30);
        // Without text just the fixed 6 is added to the picture's width, 16 + 6 = 22.
        QCOMPARE(alone->width(&list), 22);
        QCOMPARE(withText->pixmap().size(), QSize(16, 30));
    }

    // highlighted follows the current row, onItem the row under the mouse,
    // clicked and doubleClicked the mouse, returnPressed and selected the
    // Return key (selected also the double click).
    void signals()
    {
        // The function's name is also a Qt keyword macro, so this file relies on those macros
        // being switched off with QT_NO_KEYWORDS.
        StudioListBox list;
        fillList(list, 3);
        list.resize(200, 150);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // highlighted and selected exist with different argument types, so qOverload has to name
        // the version that the spy connects to.
        QSignalSpy highlightedIndex(&list, qOverload<int>(&QTx::ListBox::highlighted));
        QSignalSpy highlightedText(&list, qOverload<const QString &>(&QTx::ListBox::highlighted));
        QSignalSpy onItem(&list, &QTx::ListBox::onItem);
        QSignalSpy clicked(&list, &QTx::ListBox::clicked);
        QSignalSpy doubleClicked(&list, &QTx::ListBox::doubleClicked);
        QSignalSpy selectedIndex(&list, qOverload<int>(&QTx::ListBox::selected));
        QSignalSpy returnPressed(&list, &QTx::ListBox::returnPressed);

        // Setting the row from code is announced like a move by the user, once with the index and
        // once with the text.
        list.setCurrentItem(2);
        QCOMPARE(highlightedIndex.count(), 1);
        QCOMPARE(highlightedIndex.at(0).at(0).toInt(), 2);
        QCOMPARE(highlightedText.at(0).at(0).toString(), QStringLiteral("row 2"));

        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 1));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<QTx::ListBoxItem *>(), list.item(1));
        QCOMPARE(highlightedIndex.last().at(0).toInt(), 1);

        doubleClick(list.viewport(), rowCentre(list, 0));
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.at(0).at(0).value<QTx::ListBoxItem *>(), list.item(0));
        // A double click also chooses the row, so selected fires along with doubleClicked. The
        // Return key below brings its count to two.
        QCOMPARE(selectedIndex.count(), 1);
        QCOMPARE(selectedIndex.at(0).at(0).toInt(), 0);

        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(returnPressed.count(), 1);
        // The double click left row 0 current, and Return reports whichever row is current,
        // independent of the mouse position.
        QCOMPARE(returnPressed.at(0).at(0).value<QTx::ListBoxItem *>(), list.item(list.currentItem()));
        QCOMPARE(selectedIndex.count(), 2);

        QTest::mouseMove(list.viewport(), rowCentre(list, 2));
        // The spy is polled while events are processed, because the simulated move may reach the
        // viewport only after mouseMove() has returned.
        QTRY_VERIFY(!onItem.isEmpty());
        QCOMPARE(onItem.last().at(0).value<QTx::ListBoxItem *>(), list.item(2));
    }
};

// As in any source file that defines a Q_OBJECT class, the moc include has to come after the
// class; without it the meta-object code would be missing at link time.
TESSARY_GUI_TEST_MAIN(TestListBox)
#include "tst_listbox.moc"
