// Title rows that carry tool buttons at their right end: where the buttons
// go, when they show, how they follow the row, and that they go with it.

#include "widgets/itemviews/titleitemwithbuttons.h"

#include "icons/images.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/menus/studiotoolbutton.h"

#include "tests/guitest.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>

using PixmapGetter = QPixmap *(*)();
// Registers the function pointer type with Qt's meta-type system, which addColumn<PixmapGetter>()
// and QFETCH need in order to carry it through a data table.
Q_DECLARE_METATYPE(PixmapGetter)

namespace {

// Three columns of 100, 80 and 120 pixels (the last one not stretched),
// `before` plain rows, then the title, then `after` plain rows.
class ViewFixture
{
public:
    // Fills the view while it is still hidden, so a test can make or resize buttons before it
    // calls show(). With before = 2 and after = 2 the title ends up as top-level row 2 of five.
    ViewFixture(int before = 0, int after = 0)
    {
        view.addColumn(QStringLiteral("Name"), 100);
        view.addColumn(QStringLiteral("Kind"), 80);
        view.addColumn(QStringLiteral("Value"), 120);
        // A stretched last column would fill the 420 pixel wide view and move the right end of the
        // row with it. With stretching off and the widths set again below, the columns end at 100
        // + 80 + 120 = 300, the number the placement checks count back from.
        view.header()->setStretchLastSection(false);
        view.setColumnWidth(0, 100);
        view.setColumnWidth(1, 80);
        view.setColumnWidth(2, 120);
        view.resize(420, 240);
        for (int i = 0; i < before; ++i)
            new StudioListViewItem(&view, lastRow(), QStringLiteral("above %1").arg(i));
        // The title puts itself after the last studio row, so the rows above must exist by now and
        // the rows below must come later. The view owns the row; `title` is a bare pointer that
        // dangles once the row or the view is deleted.
        title = new TitleItemWithButtons(&view);
        title->setText(0, QStringLiteral("Public Configurations"));
        for (int i = 0; i < after; ++i)
            new StudioListViewItem(&view, lastRow(), QStringLiteral("below %1").arg(i));
    }

    // Predecessor for the next row, read afresh for each one so that the rows come out in the
    // order made. Null in an empty view, which puts the new row first.
    QTreeWidgetItem *lastRow() const
    {
        return view.topLevelItemCount() ? view.topLevelItem(view.topLevelItemCount() - 1) : nullptr;
    }
    // Returns false if the window is not exposed in time. Buttons appear when the row paints,
    // which may come later, so callers still poll for them with QTRY_VERIFY.
    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    // In viewport coordinates, as is the geometry of the buttons, whose parent is the viewport;
    // the two can be compared without mapping.
    QRect titleRect() const { return view.visualItemRect(title); }

    StudioListView view;
    TitleItemWithButtons *title = nullptr;
};

// isVisible() also needs every ancestor to be shown, so this stays false until the view itself is
// up. An empty list gives true.
bool allVisible(const QList<StudioToolButton *> &buttons)
{
    for (StudioToolButton *button : buttons) {
        if (!button->isVisible())
            return false;
    }
    return true;
}

// Not the reverse of allVisible(): isHidden() is false for a child that merely waits for its
// parent to show. True here before the view shows therefore means that the button was hidden on
// purpose.
bool allHidden(const QList<StudioToolButton *> &buttons)
{
    for (StudioToolButton *button : buttons) {
        if (!button->isHidden())
            return false;
    }
    return true;
}

} // namespace

// Each test builds its own view, asks the title for buttons by kind and lets a real paint place
// them. Since painting is what shows and moves the buttons, the checks after a change poll instead
// of comparing at once.
class TestTitleButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Right to left in the order made: the first one's left edge 3 + 22 + 3
    // pixels in from the right end (300), 3 pixels between neighbours, one
    // top for all.
    void placement_data()
    {
        // The first button stays 22 pixels high. With a second one of 30 both tops move up by 8,
        // since the taller button decides the common top.
        QTest::addColumn<int>("secondHeight");
        QTest::newRow("two 22 x 22 buttons") << 22;
        QTest::newRow("a taller second button sets the top") << 30;
    }
    void placement()
    {
        QFETCH(int, secondHeight);
        ViewFixture fixture(2, 2);
        StudioToolButton *add = fixture.title->button(TitleItemWithButtons::AddButton);
        StudioToolButton *remove = fixture.title->button(TitleItemWithButtons::RemoveButton);
        remove->setFixedHeight(secondHeight);
        QVERIFY(fixture.show());
        QTRY_VERIFY(allVisible({add, remove}));
        // With the row's bottom at 100 and a height of 22 the top is 76 and the button covers 76
        // to 97, because QRect::bottom() is the last pixel inside. That leaves 3 pixels of the row
        // below it; a height of 30 gives a top of 68 and the same gap.
        const int top = fixture.titleRect().bottom() - secondHeight - 2;
        // 300 - 3 - 22 - 3 = 272 for the first button, then 272 - 3 - 22 = 247 for the second.
        QCOMPARE(add->geometry(), QRect(272, top, 22, 22));
        QCOMPARE(remove->geometry(), QRect(247, top, 22, secondHeight));
        QCOMPARE(add->parentWidget(), fixture.view.viewport());
    }

    void hiddenUntilPainted()
    {
        ViewFixture fixture;
        StudioToolButton *add = fixture.title->button(TitleItemWithButtons::AddButton);
        StudioToolButton *pin = fixture.title->button(TitleItemWithButtons::PinnedButton);
        // Gives pending events a chance to show the buttons too early; without a painted row they
        // must stay hidden.
        QCoreApplication::processEvents();
        QVERIFY(allHidden({add, pin}));
        QVERIFY(fixture.show());
        QTRY_VERIFY(allVisible({add, pin}));

        fixture.title->hideButtons();
        QVERIFY(allHidden({add, pin}));
        // hideButtons() is not lasting: the next paint of the row shows the buttons again.
        fixture.view.viewport()->repaint();
        QTRY_VERIFY(allVisible({add, pin}));
    }

    // Made while the view shows: hidden until the row paints again.
    void madeAfterPaint()
    {
        ViewFixture fixture;
        QVERIFY(fixture.show());
        StudioToolButton *clear = fixture.title->button(TitleItemWithButtons::ClearFilterButton);
        QVERIFY(clear->isHidden());
        fixture.view.viewport()->update();
        QTRY_VERIFY(clear->isVisible());
        // The sole button takes the rightmost place, whatever its kind.
        QCOMPARE(clear->x(), 272);
    }

    void followsTheRow_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("scrolled down") << 0;
        QTest::newRow("last column widened") << 1;
        QTest::newRow("rows inserted above") << 2;
    }
    void followsTheRow()
    {
        QFETCH(int, change);
        // Rows on both sides: 3 above leave room to scroll the title, and 40 below make the
        // content taller than the 240 pixel view, so the scroll bar has a range to move in.
        ViewFixture fixture(3, 40);
        StudioToolButton *add = fixture.title->button(TitleItemWithButtons::AddButton);
        QVERIFY(fixture.show());
        QTRY_VERIFY(add->isVisible());
        const QRect before = fixture.titleRect();
        int right = 300;
        if (change == 0) {
            fixture.view.verticalScrollBar()->setValue(fixture.view.verticalScrollBar()->value() + 2);
        } else if (change == 1) {
            fixture.view.setColumnWidth(2, 150);
            right = 330;
        } else {
            // A null predecessor inserts at the front, which pushes the title down by one row.
            new StudioListViewItem(&fixture.view, nullptr, QStringLiteral("new first"));
        }
        // Waits until the view has laid itself out again, or the comparison below could match the
        // old place. Widening a column need not move the row, so that case is let through.
        QTRY_VERIFY(fixture.titleRect() != before || change == 1);
        // The offsets of placement(): 28 = 3 + 22 + 3 from the right end and 24 = 22 + 2 from the
        // bottom. After widening, the right end is 330 and x becomes 302.
        QTRY_COMPARE(add->pos(), QPoint(right - 28, fixture.titleRect().bottom() - 24));
    }

    void buttonKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<PixmapGetter>("image");
        QTest::newRow("add") << 0 << PixmapGetter(&expandPixmap);
        QTest::newRow("remove") << 1 << PixmapGetter(&collapsePixmap);
        QTest::newRow("clear filter") << 2 << PixmapGetter(&clearFilterPixmap);
        QTest::newRow("pinned") << 3 << PixmapGetter(&pinnedPixmap);
        QTest::newRow("unpinned") << 4 << PixmapGetter(&unpinnedPixmap);
    }
    void buttonKinds()
    {
        QFETCH(int, kind);
        QFETCH(PixmapGetter, image);
        ViewFixture fixture;
        StudioToolButton *button = fixture.title->button(kind);
        QVERIFY(button);
        // A button is made at the first request and handed out again afterwards; a second request
        // must not add a twin.
        QCOMPARE(fixture.title->button(kind), button);
        QCOMPARE(button->size(), QSize(22, 22));
        QCOMPARE(button->minimumSize(), QSize(22, 22));
        QCOMPARE(button->maximumSize(), QSize(22, 22));
        QVERIFY(button->isHidden());
        const QPixmap *expected = image();
        // Asked for at the image's own size, so that no scaling gets between the two pictures.
        QCOMPARE(button->icon().pixmap(expected->size()).toImage(), expected->toImage());
        // Another kind is another button.
        QVERIFY(fixture.title->button((kind + 1) % 5) != button);
    }

    void kindOutOfRange_data()
    {
        QTest::addColumn<int>("kind");
        // Kinds run from 0 to 4, so -1 and 5 are the nearest values outside.
        QTest::newRow("negative") << -1;
        QTest::newRow("past the last kind") << 5;
    }
    void kindOutOfRange()
    {
        QFETCH(int, kind);
        ViewFixture fixture;
        QVERIFY(!fixture.title->button(kind));
        // A refused kind must also leave no stray button behind in the viewport.
        QCOMPARE(fixture.view.viewport()->findChildren<StudioToolButton *>().size(), 0);
    }

    // Appended after the last studio row; first in an empty view or after
    // a row of another kind.
    void position_data()
    {
        QTest::addColumn<int>("studioRows");
        QTest::addColumn<bool>("foreignLast");
        QTest::addColumn<int>("index");
        QTest::newRow("empty view") << 0 << false << 0;
        QTest::newRow("after two studio rows") << 2 << false << 2;
        // The studio rows take indexes 0 and 1 and the foreign row 2. With that one last there is
        // no studio row to follow, and the title goes in at 0, ahead of them all.
        QTest::newRow("last row of another kind") << 2 << true << 0;
    }
    void position()
    {
        QFETCH(int, studioRows);
        QFETCH(bool, foreignLast);
        QFETCH(int, index);
        StudioListView view;
        view.addColumn(QStringLiteral("Name"));
        QTreeWidgetItem *last = nullptr;
        for (int i = 0; i < studioRows; ++i)
            last = new StudioListViewItem(&view, last, QStringLiteral("row %1").arg(i));
        if (foreignLast)
            view.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("other")}));
        auto *title = new TitleItemWithButtons(&view);
        QCOMPARE(view.indexOfTopLevelItem(title), index);
        QCOMPARE(title->style(), int(StudioListViewItem::TitleStyle));
        QVERIFY(title->isOpen());
        QVERIFY(!title->isSelectable());
    }

    // Without buttons the row paints exactly as a plain title row.
    void plainTitleWithoutButtons()
    {
        // Builds a fresh view per call, so both pictures start from the same state. A null image
        // means that the window was not exposed; the caller checks the first picture for that, and
        // a null second one then fails the comparison.
        const auto render = [](bool withButtons) {
            StudioListView view;
            view.addColumn(QStringLiteral("Name"), 150);
            view.addColumn(QStringLiteral("Value"), 150);
            view.resize(320, 120);
            StudioListViewItem *row = nullptr;
            if (withButtons) {
                row = new TitleItemWithButtons(&view);
            } else {
                // A plain row needs the title style and the open state set by hand;
                // TitleItemWithButtons comes with both.
                row = new StudioListViewItem(&view, nullptr);
                row->setStyle(StudioListViewItem::TitleStyle);
                row->setOpen(true);
            }
            row->setText(0, QStringLiteral("Private Configurations"));
            // The child makes the open state part of the picture: a closed title would not show
            // it.
            new StudioListViewItem(row, nullptr, QStringLiteral("Debug"), QStringLiteral("x"));
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return QImage();
            QCoreApplication::processEvents();
            return view.viewport()->grab().toImage();
        };
        const QImage titled = render(true);
        QVERIFY(!titled.isNull());
        QCOMPARE(titled, render(false));
    }

    void buttonsGoWithTheRow_data()
    {
        QTest::addColumn<bool>("deleteView");
        QTest::newRow("the row is deleted") << false;
        QTest::newRow("the view is deleted") << true;
    }
    void buttonsGoWithTheRow()
    {
        QFETCH(bool, deleteView);
        // On the heap, so that the view can be destroyed in mid-test. The QPointers below turn
        // null when their buttons die, which is how the end of the buttons is seen.
        auto fixture = std::make_unique<ViewFixture>(1, 1);
        QPointer<StudioToolButton> add = fixture->title->button(0);
        QPointer<StudioToolButton> unpin = fixture->title->button(4);
        int clicks = 0;
        QObject::connect(add.data(), &QToolButton::clicked, [&clicks] { ++clicks; });
        QVERIFY(fixture->show());
        QTRY_VERIFY(add->isVisible());
        // Shows that the button works as a button while its row lives, before the row is taken
        // away.
        add->click();
        QCOMPARE(clicks, 1);
        if (deleteView) {
            fixture.reset();
        } else {
            delete fixture->title;
            QCOMPARE(fixture->view.topLevelItemCount(), 2);
            // Nothing is left to place after the row went.
            fixture->view.verticalScrollBar()->setValue(1);
            fixture->view.viewport()->update();
            QCoreApplication::processEvents();
        }
        QVERIFY(add.isNull());
        QVERIFY(unpin.isNull());
    }
};

// The test class is defined in this source file, so its moc output has to be included here as
// well.
TESSARY_GUI_TEST_MAIN(TestTitleButtons)
#include "tst_titlebuttons.moc"
