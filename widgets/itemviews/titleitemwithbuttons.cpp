/*
 * Keeps small tool buttons at the right end of a title row. button() makes each one on first
 * request as a hidden child of the view's viewport, and the first one also creates the
 * ButtonPlacer. From then on, painting the row's last column sets m_painted and asks the placer
 * for a placement, as do the view's own changes. The placer later calls placeButtons(), which
 * moves the buttons to the row and shows them once m_painted is set.
 */
#include "widgets/itemviews/titleitemwithbuttons.h"

#include "icons/images.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMetaObject>
#include <QScrollBar>

namespace titleitemwithbuttons {

// Widgets may not be moved or shown while the view paints, so the row's
// paint and every change that moves rows (scrolling, a resized column or
// viewport, rows laid out again) ask for one placement from the event loop.
class ButtonPlacer : public QObject
{
public:
    ButtonPlacer(TitleItemWithButtons *row, QTx::ListView *view)
        : m_row(row)
    {
        // Each connection names this object as its context, so all of them end when the placer is
        // destroyed.
        const auto later = [this] { schedule(); };
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, later);
        connect(view->header(), &QHeaderView::sectionResized, this, later);
        connect(view->header(), &QHeaderView::sectionMoved, this, later);
        connect(view, &QTreeWidget::itemExpanded, this, later);
        connect(view, &QTreeWidget::itemCollapsed, this, later);
        QAbstractItemModel *model = view->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::rowsMoved, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        view->viewport()->installEventFilter(this);
    }

    // Merges requests: ten scroll steps before the event loop runs again give one placement.
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        // Dropped with this object when the row goes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the placement, so that a change caused by placing the buttons can
                // ask for another one.
                m_pending = false;
                m_row->placeButtons();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            schedule();
        // The event is only observed; the base class returns false, so the viewport still handles
        // its resize.
        return QObject::eventFilter(watched, event);
    }

private:
    TitleItemWithButtons *m_row;
    bool m_pending = false;
};

QPixmap *imageOf(int kind)
{
    switch (kind) {
    case TitleItemWithButtons::AddButton:
        return expandPixmap();
    case TitleItemWithButtons::RemoveButton:
        return collapsePixmap();
    case TitleItemWithButtons::ClearFilterButton:
        return clearFilterPixmap();
    case TitleItemWithButtons::PinnedButton:
        return pinnedPixmap();
    // Takes every kind without a case of its own, so a newly added kind shows this image until it
    // gets one.
    default:
        return unpinnedPixmap();
    }
}

} // namespace titleitemwithbuttons

TitleItemWithButtons::TitleItemWithButtons(QTx::ListView *view)
    : StudioListViewItem(view, lastStudioRow(view))
{
    setStyle(TitleStyle);
    setOpen(true);
}

TitleItemWithButtons::~TitleItemWithButtons()
{
    // The placer holds a bare pointer to this row, so it goes first; no signal or queued placement
    // can then reach a row that is being destroyed.
    m_placer.reset();
    // The view may have taken its viewport, and the buttons with it, first.
    for (const QPointer<StudioToolButton> &button : std::as_const(m_buttons))
        delete button.data();
}

// Looks at the last top-level row only. If that is of another type the result is null, even when
// earlier rows would qualify.
QTreeWidgetItem *TitleItemWithButtons::lastStudioRow(QTx::ListView *view)
{
    if (!view || view->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem *last = view->topLevelItem(view->topLevelItemCount() - 1);
    return dynamic_cast<StudioListViewItem *>(last) ? last : nullptr;
}

// Returns the button already made for this kind, or makes it. The result is null for a kind out of
// range and for a row that is not in a view, so callers have to test it.
StudioToolButton *TitleItemWithButtons::button(int kind)
{
    if (kind < 0 || kind >= int(m_slots.size()))
        return nullptr;
    if (m_slots[kind])
        return m_slots[kind];
    QTx::ListView *view = listView();
    if (!view)
        return nullptr;
    auto *made = new StudioToolButton(view->viewport(), nullptr);
    made->setFixedSize(22, 22);
    made->setIcon(QIcon(*titleitemwithbuttons::imageOf(kind)));
    made->hide();
    // The order of creation is the order on screen: placeButtons() starts at the right, so the
    // button made first sits furthest right.
    m_buttons.append(made);
    m_slots[kind] = made;
    // Created with the first button, so a row without buttons adds no connections or event filter
    // to the view.
    if (!m_placer)
        m_placer = std::make_unique<titleitemwithbuttons::ButtonPlacer>(this, view);
    return made;
}

void TitleItemWithButtons::hideButtons()
{
    // Cleared so that a placement caused by scrolling or resizing does not show the buttons again
    // before the row is painted.
    m_painted = false;
    for (const QPointer<StudioToolButton> &button : std::as_const(m_buttons)) {
        if (button)
            button->hide();
    }
}

void TitleItemWithButtons::paintCell(QPainter *painter, const QPalette &palette, int column, int width,
                                     int alignment)
{
    StudioListViewItem::paintCell(painter, palette, column, width, alignment);
    QTx::ListView *view = listView();
    // Only the last column asks for a placement, so in a view of three columns the painting of
    // column 2 does it.
    if (!view || column != view->columns() - 1 || !m_placer)
        return;
    m_painted = true;
    m_placer->schedule();
}

void TitleItemWithButtons::placeButtons()
{
    QTx::ListView *view = listView();
    if (!view || view->columns() == 0)
        return;
    const QRect rowRect = view->visualItemRect(this);
    // The rectangle is empty when the row is not laid out, for instance when it is hidden; the
    // buttons are separate widgets and would otherwise stay where they were.
    if (rowRect.isEmpty()) {
        hideButtons();
        return;
    }
    int tallest = 0;
    for (const QPointer<StudioToolButton> &button : std::as_const(m_buttons)) {
        if (button)
            tallest = qMax(tallest, button->height());
    }
    const int last = view->columns() - 1;
    const int right = view->header()->sectionViewportPosition(last) + view->header()->sectionSize(last);
    int x = right - 3;
    // All buttons share one top, set by the tallest. With a row bottom of 49 and a height of 22, y
    // is 49 - 22 - 2 = 25.
    const int y = rowRect.bottom() - tallest - 2;
    for (const QPointer<StudioToolButton> &button : std::as_const(m_buttons)) {
        if (!button)
            continue;
        // Each button takes its width plus 3 pixels, moving left. With a right edge of 200, x
        // starts at 197, so buttons 22 wide land at 172 and then 147.
        x -= button->width() + 3;
        button->move(x, y);
        // Before the row's first paint the buttons are moved but stay hidden.
        if (m_painted)
            button->show();
    }
}
