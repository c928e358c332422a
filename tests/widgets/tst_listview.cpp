// The studio list view: header height, column widths kept in the settings,
// column resizes by the user, the hover row, the mouse handling of check
// boxes, link, subtitle and active rows, focus, size hints, opening every
// row and the empty-view message.

#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include "settings/environment/environmentsettings.h"
#include "support/settings.h"
#include "tests/guitest.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <memory>

// Exercises StudioListView by sending it mouse, key and leave events and reading back widths,
// hover row, cursor, selection, signals and painted pixels. Tests that send mouse events show the
// view first, because the positions depend on its layout. Kept column widths pass through the
// global environmentSettings, which initTestCase() sets up in a temporary directory. They are read
// when the viewport resizes and written when the view is destroyed, so tests delete the view
// before they look at the stored value. The tests share that store and stay apart by using
// different window and view names in their keys.
Q_DECLARE_METATYPE(QTreeWidgetItem *)

namespace {

QFont viewFont()
{
    // Fixed, so that the row height in the check box test and the plate size in the message test
    // do not follow the desktop's font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

// The position is in the widget's own coordinates. sendEvent() delivers at once, so the handlers
// have run when this returns and callers can check the result straight away.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // button is the one that caused the event and buttons those held after it: a release has an
    // empty buttons, and a drag move has no button but LeftButton held.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A whole click. Without the release the widget would still believe the button to be down when the
// next event comes.
void press(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// A hover move, with no button held. QApplication does not pass such a move on to a widget without
// mouse tracking, so these tests also depend on the viewport tracking the mouse.
void moveTo(QWidget *widget, QPoint pos)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// A row with an active part: x 100 to 119 of the viewport is part 3.
class ActiveRow : public StudioListViewItem
{
public:
    using StudioListViewItem::StudioListViewItem;
    // Gets one entry per call, so a test can tell a second click from a missing one.
    QList<int> clicked;
    bool hitTest(const QPoint &pos, int *part) override
    {
        // The right end is exclusive: x 119 hits and x 120 misses. On a miss part is left
        // unwritten, so callers may read it only after true.
        if (pos.x() < 100 || pos.x() >= 120)
            return false;
        *part = 3;
        return true;
    }
    void partClicked(int part) override { clicked.append(part); }
};

// Interpolates the gradient's stops at `position` (0 top, 1 bottom).
QColor gradientColourAt(const StudioLinearGradient &gradient, double position)
{
    const auto &stops = gradient.stops();
    // Finds the first stop at or beyond the position. The gradient must have at least one stop,
    // since a position before the first one takes that stop's colour.
    auto after = stops.lowerBound(float(position));
    if (after == stops.begin())
        return after.value();
    // Past the last stop its colour simply continues.
    if (after == stops.end())
        return std::prev(after).value();
    const auto before = std::prev(after);
    // Halfway between stops at 0.25 and 0.75, position 0.5 gives t = 0.5, and reds of 100 and 200
    // mix to 150. The stop before lies below the position and the one after at or above it, so the
    // divisor is not zero.
    const double t = (position - before.key()) / (after.key() - before.key());
    const QColor a = before.value();
    const QColor b = after.value();
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

} // namespace

// environmentSettings is set up once for the whole class, so what one test stores is still there
// for the next.
class TestListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void headerHeight();
    void settingKey_data();
    void settingKey();
    void storesAllButLastWidth();
    void restoresOnViewportResize();
    void skipsWidthsThatAreNotNumbers();
    void keepsWidthTheUserSet();
    void userResizeSignal();
    void hoverRow();
    void hoverRowClearedByClear();
    void hoverRowClearedByDeletingIt();
    void deleteItemKeepsTheOtherRows_data();
    void deleteItemKeepsTheOtherRows();
    void checkBoxHotArea_data();
    void checkBoxHotArea();
    void linkRowPresses();
    void subtitlePressTogglesAndCancelsRename();
    void activePartsAndCursor();
    void focusStaysInView();
    void sizeHints();
    void expandAndCollapseAll();
    void emptyMessageBadge_data();
    void emptyMessageBadge();

private:
    QString storedValue(const QString &key) const
    {
        // A missing key and an empty stored value both come back as an empty string, so an empty
        // result cannot tell them apart.
        return environmentSettings->settingsStore(1)->value(key, QString());
    }
    void store(const QString &key, const QString &value)
    {
        // Goes to the same store, index 1, that storedValue() reads. The tests count on the views
        // using that one too, both to find the widths and to leave them.
        environmentSettings->settingsStore(1)->setValue(key, value);
    }

    // Declared before m_settings and so destroyed after it: the directory outlasts the object that
    // keeps its files there.
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

void TestListView::initTestCase()
{
    // Checked first, because both settings paths are built from it.
    QVERIFY(m_directory.isValid());
    m_settings = std::make_unique<EnvironmentSettings>(false, m_directory.path() + QStringLiteral("/shared"),
                                                       m_directory.path() + QStringLiteral("/version"),
                                                       QStringList{QStringLiteral("UTF-8")});
    // Nothing here assigns the global, so creating the EnvironmentSettings object has to set it.
    // store(), storedValue() and the views depend on it.
    QVERIFY(environmentSettings);
}

void TestListView::cleanupTestCase()
{
    // Ends the settings at the close of the run, while the temporary directory still exists.
    m_settings.reset();
}

void TestListView::headerHeight()
{
    StudioListView fresh;
    // The header's height follows the view's font: a line spacing of 17 gives 25.
    QCOMPARE(fresh.header()->height(), fresh.fontMetrics().lineSpacing() + 8);
    // Equal limits mean that the height is fixed and no layout can stretch or squeeze the header.
    QCOMPARE(fresh.header()->minimumHeight(), fresh.header()->maximumHeight());
    QCOMPARE(fresh.decorations(), 1);
    QCOMPARE(fresh.itemMargin(), 0);
    QCOMPARE(fresh.focusPolicy(), Qt::ClickFocus);
    QCOMPARE(fresh.frameShape(), QFrame::NoFrame);
    // The options are bits. This view gets the frame bit alone, in place of the default options.
    StudioListView framed(nullptr, "framed", {}, StudioListView::DrawFrame);
    QCOMPARE(framed.frameShape(), QFrame::Box);
    QCOMPARE(framed.lineWidth(), 1);
}

void TestListView::settingKey_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("key");
    // The key is built from the object name of the enclosing window and the name of the view:
    // Environment/window/Headers/view. Inside a dialog the dialog's name is used, not that of the
    // main window behind it.
    QTest::newRow("inside a dialog") << true << QByteArray("files") << 1
                                     << "Environment/OptionsDialog/Headers/files";
    QTest::newRow("outside a dialog") << false << QByteArray("files") << 1 << "Environment/MainWindow/Headers/files";
    // Bit 0 is what asks for keeping the widths. Without it there is no key, even though the view
    // has a name.
    QTest::newRow("frame bit only") << true << QByteArray("files") << 2 << QString();
    QTest::newRow("no bit 0") << true << QByteArray("files") << 0 << QString();
    // The bit is set this time, but without a name there is nothing to tell the view's entry from
    // others, so the key is empty again.
    QTest::newRow("empty name") << true << QByteArray("") << 1 << QString();
}

void TestListView::settingKey()
{
    QFETCH(bool, inDialog);
    QFETCH(QByteArray, name);
    QFETCH(int, options);
    QFETCH(QString, key);
    QWidget window;
    window.setObjectName(QStringLiteral("MainWindow"));
    QDialog *dialog = new QDialog(&window);
    dialog->setObjectName(QStringLiteral("OptionsDialog"));
    // The view sits one level below the window, so the name has to be found by climbing the
    // parents. "holder" must not turn up in the key.
    QWidget *holder = new QWidget(inDialog ? static_cast<QWidget *>(dialog) : &window);
    holder->setObjectName(QStringLiteral("holder"));
    auto *view = new StudioListView(holder, name.constData(), {}, options);
    QCOMPARE(view->headerKey(), key);
    QCOMPARE(view->savesHeader(), !key.isEmpty());
    view->addColumn(QStringLiteral("A"), 60);
    view->addColumn(QStringLiteral("B"), 70);
    // Destruction is what writes the widths. Deleting the view also takes it out of its parent, so
    // the window does not delete it a second time.
    delete view;
    // Of the two widths, 60 and 70, the last is left out, which leaves "60" and no comma.
    if (!key.isEmpty())
        QCOMPARE(storedValue(key), QStringLiteral("60"));
}

void TestListView::storesAllButLastWidth()
{
    QWidget window;
    window.setObjectName(QStringLiteral("StoreWindow"));
    auto *view = new StudioListView(&window, "three", {}, StudioListView::KeepColumnWidths);
    view->addColumn(QStringLiteral("A"), 61);
    view->addColumn(QStringLiteral("B"), 72);
    view->addColumn(QStringLiteral("C"), 83);
    const QString key = view->headerKey();
    QCOMPARE(storedValue(key), QString()); // written once, at destruction
    delete view;
    // The last column's 83 is missing from the list; the others stand in column order, separated
    // by commas.
    QCOMPARE(storedValue(key), QStringLiteral("61,72"));
}

void TestListView::restoresOnViewportResize()
{
    QWidget window;
    window.setObjectName(QStringLiteral("RestoreWindow"));
    // Stored before the view exists. Once the empty part is dropped the list is 50 and 70, for
    // columns 0 and 1, and column 2 gets nothing.
    store(QStringLiteral("Environment/RestoreWindow/Headers/kept"), QStringLiteral("50,,70"));
    auto *view = new StudioListView(&window, "kept", {}, StudioListView::KeepColumnWidths);
    view->addColumn(QStringLiteral("A"), 100);
    view->addColumn(QStringLiteral("B"), 100);
    view->addColumn(QStringLiteral("C"), 100);
    QCOMPARE(view->columnWidth(0), 100); // nothing before the viewport resizes
    view->resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polled, because the viewport's resize may be handled later than the exposure of the window.
    QTRY_COMPARE(view->columnWidth(0), 50);
    QCOMPARE(view->columnWidth(1), 70); // empty parts are dropped
    // A width set by code is put back at the next viewport resize.
    view->setColumnWidth(0, 90);
    // The size has to really change, 400 to 380, since a resize to the same size sends no event
    // and would restore nothing.
    view->resize(380, 200);
    QTRY_COMPARE(view->columnWidth(0), 50);
}

void TestListView::skipsWidthsThatAreNotNumbers()
{
    QWidget window;
    window.setObjectName(QStringLiteral("BadWindow"));
    // Unlike an empty part, one that is not a number keeps its place: "abc" still stands for
    // column 0, so 70 goes to column 1 and not to column 0.
    store(QStringLiteral("Environment/BadWindow/Headers/bad"), QStringLiteral("abc,70,1x"));
    auto *view = new StudioListView(&window, "bad", {}, StudioListView::KeepColumnWidths);
    view->addColumn(QStringLiteral("A"), 100);
    view->addColumn(QStringLiteral("B"), 100);
    view->addColumn(QStringLiteral("C"), 100);
    view->addColumn(QStringLiteral("D"), 100);
    view->resize(500, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waiting for the one good width first shows that the restore has run; otherwise the two
    // checks for 100 could pass too early.
    QTRY_COMPARE(view->columnWidth(1), 70);
    QCOMPARE(view->columnWidth(0), 100); // not hidden at width 0
    QCOMPARE(view->columnWidth(2), 100);
}

void TestListView::keepsWidthTheUserSet()
{
    QWidget window;
    window.setObjectName(QStringLiteral("DragWindow"));
    const QString key = QStringLiteral("Environment/DragWindow/Headers/dragged");
    store(key, QStringLiteral("80,80"));
    auto *view = new StudioListView(&window, "dragged", {}, StudioListView::KeepColumnWidths);
    view->addColumn(QStringLiteral("A"), 100);
    view->addColumn(QStringLiteral("B"), 100);
    view->addColumn(QStringLiteral("C"), 100);
    view->resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(view->columnWidth(0), 80);
    // The user drags the border of column 0 from 80 to 130.
    QWidget *header = view->header()->viewport();
    const int y = view->header()->height() / 2;
    // x 79 is one pixel inside the border at 80, where the header takes hold of it. The moves end
    // at 129, a shift of 50, so 80 becomes 130.
    sendMouse(header, QEvent::MouseButtonPress, QPoint(79, y), Qt::LeftButton, Qt::LeftButton);
    sendMouse(header, QEvent::MouseMove, QPoint(104, y), Qt::NoButton, Qt::LeftButton);
    sendMouse(header, QEvent::MouseMove, QPoint(129, y), Qt::NoButton, Qt::LeftButton);
    sendMouse(header, QEvent::MouseButtonRelease, QPoint(129, y), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view->columnWidth(0), 130);
    // A scroll bar appears: the viewport resizes, the drag stays.
    view->resize(300, 150);
    // A plain wait, because nothing is meant to change. QTRY_COMPARE would pass at once on the old
    // value and miss a later restore.
    QTest::qWait(20);
    QCOMPARE(view->columnWidth(0), 130);
    // The drag does not write to the store; as long as the view lives, the stored text is the old
    // one.
    QCOMPARE(storedValue(key), QStringLiteral("80,80")); // not written yet
    delete view;
    QCOMPARE(storedValue(key), QStringLiteral("130,80"));
}

void TestListView::userResizeSignal()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 80);
    view.addColumn(QStringLiteral("B"), 80);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy user(&view, &StudioListView::userHeaderSizeChange);
    // Code changes the width here. The column follows, but the signal for the user's own resizes
    // must stay silent.
    view.header()->resizeSection(0, 120);
    QCOMPARE(view.columnWidth(0), 120);
    QCOMPARE(user.size(), 0);
    QWidget *header = view.header()->viewport();
    const int y = view.header()->height() / 2;
    // The column is 120 wide by now, so the border is held at 119. Dragging it 20 further makes
    // 140.
    sendMouse(header, QEvent::MouseButtonPress, QPoint(119, y), Qt::LeftButton, Qt::LeftButton);
    sendMouse(header, QEvent::MouseMove, QPoint(139, y), Qt::NoButton, Qt::LeftButton);
    sendMouse(header, QEvent::MouseButtonRelease, QPoint(139, y), Qt::LeftButton, Qt::NoButton);
    // At least one and not exactly one: a drag may report several steps, and only the last one is
    // checked below.
    QVERIFY(user.size() >= 1);
    QCOMPARE(user.last().at(0).toInt(), 0);
    // Argument 0 is the column and argument 2 its new width.
    QCOMPARE(user.last().at(2).toInt(), 140);
    // Shows that the drag has really ended: if the view still took resizes for the user's, the
    // last report would be 90.
    view.header()->resizeSection(0, 90); // after the release, code again
    QCOMPARE(user.last().at(2).toInt(), 140);
}

void TestListView::hoverRow()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(300, 200);
    auto *first = new StudioListViewItem(&view, nullptr, QStringLiteral("first"));
    auto *second = new StudioListViewItem(&view, first, QStringLiteral("second"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    moveTo(view.viewport(), view.visualItemRect(first).center());
    QCOMPARE(view.hyperlinkItem(), first);
    moveTo(view.viewport(), view.visualItemRect(second).center());
    QCOMPARE(view.hyperlinkItem(), second);
    moveTo(view.viewport(), QPoint(50, 180)); // below the rows
    QVERIFY(!view.hyperlinkItem());
    // Hovers a row again first, so that the leave event has something to clear.
    moveTo(view.viewport(), view.visualItemRect(first).center());
    QCOMPARE(view.hyperlinkItem(), first);
    QEvent leave(QEvent::Leave);
    // The leave event goes to the view itself, while the moves above went to its viewport.
    QApplication::sendEvent(&view, &leave);
    QVERIFY(!view.hyperlinkItem());
}

void TestListView::hoverRowClearedByClear()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    auto *row = new StudioListViewItem(&view, nullptr, QStringLiteral("row"));
    // Sets the hover row directly, so this test needs neither a shown view nor a mouse event.
    view.hyperlinkOnItem(row);
    QCOMPARE(view.hyperlinkItem(), row);
    // Clearing deletes the rows, so a hover row that was kept would point at freed memory.
    view.clear();
    QVERIFY(!view.hyperlinkItem());
    QCOMPARE(view.topLevelItemCount(), 0);
}

void TestListView::hoverRowClearedByDeletingIt()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(300, 200);
    auto *parent = new StudioListViewItem(&view, nullptr, QStringLiteral("parent"));
    auto *child = new StudioListViewItem(parent, nullptr, QStringLiteral("child"));
    // The child has to be in an open branch to be laid out and painted at all.
    parent->setOpen(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The hover row is the child, but the parent is what gets deleted. The view must therefore
    // drop the hover row when one of its ancestors goes, not just when the row itself does.
    view.hyperlinkOnItem(child);
    delete parent; // takes the child with it
    QVERIFY(!view.hyperlinkItem());
    // Painting and leaving touch no deleted row (the sanitizer build checks).
    view.viewport()->repaint();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    // A row taken out of the view and deleted after it is safe too.
    auto *taken = new StudioListViewItem(&view, nullptr, QStringLiteral("taken"));
    // A taken row no longer belongs to the view, so the test has to delete it, which the
    // unique_ptr below does.
    view.takeItem(taken);
    std::unique_ptr<StudioListViewItem> owned(taken);
    view.hyperlinkOnItem(new StudioListViewItem(&view, nullptr, QStringLiteral("other")));
}

void TestListView::checkBoxHotArea_data()
{
    QTest::addColumn<bool>("scrolled");
    // Texts and not numbers, because the limits depend on the size of the check button, which is
    // known only when a view exists.
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("hit");
    // The two passes have the same limits, because the area is measured from the cell and not from
    // the viewport. With a size of 16, x 5 to 18 and y 2 to 15 hit.
    for (bool scrolled : {false, true}) {
        const char *how = scrolled ? "scrolled" : "unscrolled";
        QTest::addRow("%s x 4", how) << scrolled << "4" << "2" << false;
        QTest::addRow("%s x 5", how) << scrolled << "5" << "2" << true;
        QTest::addRow("%s x size+2", how) << scrolled << "size+2" << "2" << true;
        QTest::addRow("%s x size+3", how) << scrolled << "size+3" << "2" << false;
        QTest::addRow("%s y 1", how) << scrolled << "5" << "1" << false;
        QTest::addRow("%s y size-1", how) << scrolled << "5" << "size-1" << true;
        QTest::addRow("%s y size", how) << scrolled << "5" << "size" << false;
    }
}

void TestListView::checkBoxHotArea()
{
    QFETCH(bool, scrolled);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, hit);
    StudioListView view;
    view.setFont(viewFont());
    view.setRootIsDecorated(true);
    // Per pixel, so that a scroll bar value of 25 moves the cells by exactly 25 pixels.
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Keeps both columns at 400, so 800 pixels of content in a view 300 wide leave room to scroll
    // sideways.
    view.header()->setStretchLastSection(false);
    view.addColumn(QStringLiteral("A"), 400);
    view.addColumn(QStringLiteral("B"), 400);
    view.resize(300, 200);
    QTreeWidgetItem *last = nullptr;
    // Thirty rows are more than 200 pixels of height can show, which the scrolled case needs.
    for (int index = 0; index < 30; ++index)
        last = new StudioListViewItem(&view, last, QStringLiteral("row %1").arg(index));
    auto *top = static_cast<StudioListViewItem *>(view.topLevelItem(12));
    // A third-level row under row 12, so that its cell starts well to the right of the viewport's
    // edge.
    auto *row = new StudioListViewItem(new StudioListViewItem(top, nullptr, QStringLiteral("middle")), nullptr,
                                       QStringLiteral("deep"));
    row->setCheckable(true);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (scrolled) {
        // Comes before the horizontal value is set, because scrolling to a row can move the
        // horizontal bar as well.
        view.scrollToItem(row);
        view.horizontalScrollBar()->setValue(25);
        // Makes sure that the view did scroll; if it had not, this case would only repeat the
        // unscrolled one vertically.
        QVERIFY(view.verticalScrollBar()->value() > 0);
    }
    QSignalSpy clicked(&view, &StudioListView::checkboxClicked);
    // The button is never taken as taller than its row, so in a low row the area shrinks with it.
    const int size = qMin(QTx::checkListButtonSize(&view), row->height());
    // With a size of 16, "size-1" gives 15 and "size+2" gives 18. For plain "size" the rest is
    // empty, which toInt() turns into 0, giving 16.
    auto offset = [size](const QString &text) {
        if (text.startsWith(QLatin1String("size")))
            return size + text.mid(4).toInt();
        return text.toInt();
    };
    // Column 0's cell starts after the indentation, where its painting starts.
    const QRect cell = view.visualItemRect(row);
    // Three indentations for the third level, as the root is decorated too. An indentation of 20
    // puts the cell at 60, or at 35 after scrolling by 25.
    QCOMPARE(cell.left(), 3 * view.indentation() - (scrolled ? 25 : 0));
    press(view.viewport(), QPoint(cell.left() + offset(x), cell.top() + offset(y)));
    QCOMPARE(clicked.size(), hit ? 1 : 0);
    if (hit)
        QCOMPARE(clicked.first().first().value<QTreeWidgetItem *>(), row);
}

void TestListView::linkRowPresses()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 100);
    view.addColumn(QStringLiteral("B"), 100);
    view.resize(300, 200);
    auto *other = new StudioListViewItem(&view, nullptr, QStringLiteral("other"));
    auto *link = new StudioListViewItem(&view, other, QStringLiteral("link"), QStringLiteral("more"));
    link->setStyle(StudioListViewItem::LinkStyle);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Something has to be selected beforehand, so that a lost selection would show.
    other->setSelected(true);
    const QRect rect = view.visualItemRect(link);
    // A right press on a link row changes nothing: it neither selects the link nor takes the
    // selection from the other row.
    press(view.viewport(), QPoint(30, rect.center().y()), Qt::RightButton);
    QVERIFY(other->isSelected());
    QVERIFY(!link->isSelected());
    // The left button still works as on an ordinary row and moves the selection to the link.
    press(view.viewport(), QPoint(30, rect.center().y()), Qt::LeftButton);
    QVERIFY(link->isSelected());
    QVERIFY(!other->isSelected());
}

void TestListView::subtitlePressTogglesAndCancelsRename()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 150);
    view.resize(300, 200);
    auto *band = new StudioListViewItem(&view, nullptr, QStringLiteral("band"));
    // Gives the band a child, so that there is something to open and close.
    new StudioListViewItem(band, nullptr, QStringLiteral("inside"));
    band->setStyle(StudioListViewItem::SubtitleStyle);
    auto *renamed = new StudioListViewItem(&view, band, QStringLiteral("renamed"));
    renamed->setRenameEnabled(true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!band->isOpen());
    view.setCurrentItem(renamed);
    renamed->startRename(0);
    // The rename editor is set on the row's cell as an index widget; its presence shows that
    // renaming has started.
    auto *editor = qobject_cast<QLineEdit *>(view.indexWidget(view.indexFromItem(renamed)));
    QVERIFY(editor);
    editor->setText(QStringLiteral("typed"));
    const int y = view.visualItemRect(band).center().y();
    // 17 is the last x that toggles, as the press at 18 further down shows. The same press has to
    // end the rename going on in another row.
    press(view.viewport(), QPoint(17, y));
    QVERIFY(band->isOpen());
    // Polled, as the editor may be removed only in a later round of events.
    QTRY_VERIFY(!view.indexWidget(view.indexFromItem(renamed)));
    QCOMPARE(renamed->text(0), QStringLiteral("renamed")); // cancelled, not taken
    press(view.viewport(), QPoint(3, view.visualItemRect(band).center().y()));
    QVERIFY(!band->isOpen());
    // Further right the band is not toggled.
    press(view.viewport(), QPoint(18, view.visualItemRect(band).center().y()));
    // The band was closed before this press, so a wrong toggle would have opened it.
    QVERIFY(!band->isOpen());
}

void TestListView::activePartsAndCursor()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"), 150);
    view.addColumn(QStringLiteral("B"), 150);
    view.resize(400, 200);
    auto *active = new ActiveRow(&view, nullptr, QStringLiteral("active"));
    auto *link = new StudioListViewItem(&view, active, QStringLiteral("link"), QStringLiteral("not a link"));
    link->setStyle(StudioListViewItem::LinkStyle);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int y = view.visualItemRect(active).center().y();
    const int linkY = view.visualItemRect(link).center().y();
    // cursor() also returns an inherited shape, so the attribute is checked as well: the hand has
    // to be set on the viewport itself.
    auto handShown = [&] {
        return view.viewport()->testAttribute(Qt::WA_SetCursor)
            && view.viewport()->cursor().shape() == Qt::PointingHandCursor;
    };
    // Inside the active part, x 100 to 119. The next move, to x 50 of the same row, misses it and
    // must take the hand away again.
    moveTo(view.viewport(), QPoint(110, y));
    QVERIFY(handShown());
    moveTo(view.viewport(), QPoint(50, y));
    QVERIFY(!handShown());
    moveTo(view.viewport(), QPoint(50, linkY));
    QVERIFY(handShown());
    moveTo(view.viewport(), QPoint(200, linkY)); // column 1 of a link row
    QVERIFY(!handShown());
    // Brings the hand back before the move to the empty area; it was already gone, so the check
    // after that move would otherwise prove nothing.
    moveTo(view.viewport(), QPoint(110, y));
    QVERIFY(handShown());
    moveTo(view.viewport(), QPoint(110, 190)); // the empty viewport
    QVERIFY(!handShown());

    press(view.viewport(), QPoint(110, y));
    QCOMPARE(active->clicked, QList<int>{3});
    QVERIFY(!active->isSelected()); // the part took the press
    press(view.viewport(), QPoint(50, y));
    // The list is unchanged, because x 50 misses the part, and the press falls through to ordinary
    // selection.
    QCOMPARE(active->clicked, QList<int>{3});
    QVERIFY(active->isSelected());
}

void TestListView::focusStaysInView()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The line edits on both sides give Tab and Backtab somewhere to go. Alone in its window the
    // view would keep the focus in any case.
    auto *before = new QLineEdit(&window);
    auto *view = new StudioListView(&window);
    auto *after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    view->addColumn(QStringLiteral("A"));
    new StudioListViewItem(view, nullptr, QStringLiteral("row"));
    window.show();
    window.activateWindow();
    // A widget gets keyboard focus only while its window is active, so the checks on hasFocus()
    // need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Backtab);
    QVERIFY(view->hasFocus());
    // The line edits still pass the focus on as usual.
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(!before->hasFocus());
}

void TestListView::sizeHints()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"));
    // With the header shown the least size is 40 by 40; hiding it lowers the height to 15 and
    // keeps the width.
    QCOMPARE(view.minimumSizeHint(), QSize(40, 40));
    view.header()->hide();
    QCOMPARE(view.minimumSizeHint(), QSize(40, 15));

    QMenu menu;
    // Declared after the menu and so destroyed before it. The other way round the menu would try
    // to delete a child that lives on the stack.
    StudioListView inMenu(&menu);
    inMenu.addColumn(QStringLiteral("A"));
    QWidget plainParent;
    // Has the same single column as the view in the menu, so the difference in width can come only
    // from the parent.
    StudioListView outside(&plainParent);
    outside.addColumn(QStringLiteral("A"));
    const int extent = inMenu.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &inMenu);
    // A view in a menu asks for one scroll bar's width more, and for a token height of 10 in place
    // of a real one.
    QCOMPARE(inMenu.sizeHint().width(), outside.sizeHint().width() + extent);
    QCOMPARE(inMenu.sizeHint().height(), 10);
    QVERIFY(outside.sizeHint().height() > 10);
}

void TestListView::expandAndCollapseAll()
{
    StudioListView view;
    view.addColumn(QStringLiteral("A"));
    QList<QTreeWidgetItem *> parents;
    for (int index = 0; index < 3; ++index) {
        auto *top = new StudioListViewItem(&view, nullptr, QStringLiteral("top %1").arg(index));
        auto *middle = new StudioListViewItem(top, nullptr, QStringLiteral("middle"));
        new StudioListViewItem(middle, nullptr, QStringLiteral("leaf"));
        // The leaves are left out, because they have no children to show or hide. Top and middle
        // rows are both kept, so stopping after the first level would be noticed.
        parents << top << middle;
    }
    view.expandAll();
    for (QTreeWidgetItem *item : parents)
        QVERIFY(item->isExpanded());
    view.collapseAll();
    for (QTreeWidgetItem *item : parents)
        QVERIFY(!item->isExpanded());
}

void TestListView::emptyMessageBadge_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("withRow");
    QTest::newRow("half done") << 0.5 << false;
    // Progress counts from 0 to 1, ends included. A value outside, like -1 here or 1.5 below, is
    // reported back as given but paints the plate in one fill.
    QTest::newRow("no progress") << -1.0 << false;
    QTest::newRow("beyond 1") << 1.5 << false;
    QTest::newRow("rows shown") << 0.5 << true;
}

void TestListView::emptyMessageBadge()
{
    QFETCH(double, progress);
    QFETCH(bool, withRow);
    StudioListView view;
    view.setFont(viewFont());
    view.addColumn(QStringLiteral("A"), 100);
    view.resize(360, 240);
    if (withRow)
        new StudioListViewItem(&view, nullptr, QStringLiteral("row"));
    // The message is set in the case with a row too: it must be kept and reported, and still not
    // be painted.
    view.setEmptyMessage(QStringLiteral("Nothing"), 35, progress);
    QCOMPARE(view.emptyMessage(), QStringLiteral("Nothing"));
    QCOMPARE(view.emptyMessageFill(), 35);
    QCOMPARE(view.emptyMessageProgress(), progress);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    const QFontMetricsF metrics(view.font());
    // 30 is the padding of both sides together. It leaves 15 pixels free of text at each end, so
    // the samples taken 6 pixels inside the plate do not meet a letter.
    const double plateWidth = metrics.horizontalAdvance(QStringLiteral("Nothing")) + 30;
    const double plateHeight = metrics.height() + 1 + 20;
    const QRect area = view.viewport()->rect();
    // The plate is centred: in a viewport 360 wide, a text of 50 gives a plate of 80, from 140 to
    // 220.
    const int left = int(area.left() + (area.width() - plateWidth) / 2);
    const int right = int(left + plateWidth);
    // The vertical middle of the plate, which is why the gradients below are read at 0.5.
    const int middle = int(area.top() + (area.height() - plateHeight) / 2 + plateHeight / 2);
    const QColor done = gradientColourAt(StudioLinearGradient(35), 0.5);
    const QColor plain = gradientColourAt(StudioLinearGradient(33), 0.5);
    const QColor base = view.currentPalette().color(QPalette::Base);
    // With a row present the place of the plate shows the plain base colour. The sample lies far
    // below the single row at the top.
    if (withRow) {
        GUITEST_VERIFY_COLOR(image, QPoint(left + 6, middle), base, 4);
        return;
    }
    const bool partial = progress >= 0 && progress <= 1;
    // Left of the text lies the padding: the done part in fill 35, the rest
    // in fill 33 with progress, all in 35 without.
    GUITEST_VERIFY_COLOR(image, QPoint(left + 6, middle), done, 12);
    // At 0.5 the right end lies beyond the done half and takes fill 33. With -1 or 1.5 nothing is
    // split, and both ends match.
    GUITEST_VERIFY_COLOR(image, QPoint(right - 6, middle), partial ? plain : done, 12);
    // Four pixels outside either end the base colour must show, which pins down the plate's width.
    GUITEST_VERIFY_COLOR(image, QPoint(left - 4, middle), base, 4);
    GUITEST_VERIFY_COLOR(image, QPoint(right + 4, middle), base, 4);
}

TESSARY_GUI_TEST_MAIN(TestListView)
// A row deleted through the view goes alone, wherever it stands among its
// siblings (searched from the last), with what is below it.
void TestListView::deleteItemKeepsTheOtherRows_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("left");
    // Two leading spaces mark a child row; deleteItemKeepsTheOtherRows() writes its result in the
    // same form.
    QTest::newRow("last child") << "c4" << QStringList{"p", "  c0", "  c1", "  c2", "  c3", "t"};
    QTest::newRow("first child") << "c0" << QStringList{"p", "  c1", "  c2", "  c3", "  c4", "t"};
    QTest::newRow("middle child") << "c2" << QStringList{"p", "  c0", "  c1", "  c3", "  c4", "t"};
    QTest::newRow("last top-level row") << "t" << QStringList{"p", "  c0", "  c1", "  c2", "  c3", "  c4"};
    QTest::newRow("a parent and its children") << "p" << QStringList{"t"};
}

void TestListView::deleteItemKeepsTheOtherRows()
{
    QFETCH(QString, deleted);
    QFETCH(QStringList, left);
    StudioListView view(nullptr, "deleting");
    view.addColumn(QStringLiteral("Name"));
    auto *parent = new StudioListViewItem(&view, nullptr, QStringLiteral("p"));
    // Null for the first child, then the child before, so the children stand in the order c0 to
    // c4.
    QTreeWidgetItem *after = nullptr;
    for (int child = 0; child < 5; ++child)
        after = new StudioListViewItem(parent, after, QStringLiteral("c%1").arg(child));
    new StudioListViewItem(&view, parent, QStringLiteral("t"));
    QTreeWidgetItem *row = nullptr;
    // The test on row ends the search at the match; without it the next pass would set row back to
    // null.
    for (QTreeWidgetItemIterator it(&view); *it && !row; ++it)
        row = (*it)->text(0) == deleted ? *it : nullptr;
    QVERIFY(row);
    view.deleteItem(row);
    QStringList rows;
    // A new iterator, since the deletion came after the first one. It goes depth first, parents
    // before their children, and also visits rows in closed branches, so nothing has to be opened.
    for (QTreeWidgetItemIterator it(&view); *it; ++it)
        rows.append(QString((*it)->parent() ? 2 : 0, QLatin1Char(' ')) + (*it)->text(0));
    QCOMPARE(rows, left);
}

#include "tst_listview.moc"
