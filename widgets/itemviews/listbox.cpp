/*
 * Builds self-painting rows on a QListWidget by pairing each ListBoxItem with a ListBoxRowHolder,
 * the item the widget really stores. The two point at each other, and whichever is destroyed first
 * cuts the links and then deletes its partner. The delegate finds the row through the holder to
 * size and paint it, and the list translates the widget's signals and indices into rows the same
 * way. Selection and the current row stay with the widget, so a row without a holder has neither.
 */
#include "widgets/itemviews/listbox.h"

#include "widgets/kernel/qt4compat.h"
#include "widgets/kernel/selectionlook.h"

#include <QStyledItemDelegate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace QTx {

// The list widget's item behind a row: it owns the row and deletes it with
// itself (the list deletes its items when cleared or destroyed).
class ListBoxRowHolder : public QListWidgetItem
{
public:
    // Told apart from other items of the list widget by its type.
    static constexpr int Type = QListWidgetItem::UserType + 0x3B;

    explicit ListBoxRowHolder(ListBoxItem *row)
        : QListWidgetItem(nullptr, Type), m_row(row)
    {
    }
    ~ListBoxRowHolder() override
    {
        // Both links are cut before the delete; otherwise the row's destructor would find this
        // holder and delete it a second time.
        if (m_row) {
            ListBoxItem *row = m_row;
            m_row = nullptr;
            row->m_row = nullptr;
            delete row;
        }
    }
    ListBoxItem *row() const { return m_row; }
    // The row is being deleted on its own: the holder goes without it.
    void release() { m_row = nullptr; }

private:
    ListBoxItem *m_row;
};

// Sizes each row by its own width and height and lets it paint itself,
// clipped to its rectangle with the origin at its top-left corner. Items
// that are not rows (added through the list widget's own interface) are
// drawn the usual way.
class ListBoxRowDelegate : public QStyledItemDelegate
{
public:
    explicit ListBoxRowDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ListBoxItem *row = m_list->rowOf(index);
        if (!row) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        // Clip and translation come in this order because `option.rect` is in viewport
        // coordinates. Intersecting keeps the clip already set by the view.
        painter->setClipRect(option.rect, Qt::IntersectClip);
        painter->translate(option.rect.topLeft());
        // Rows measure themselves with the list's font, so they must be painted with it for the
        // text to fit.
        painter->setFont(m_list->font());
        const QRect cell(0, 0, option.rect.width(), option.rect.height());
        const QPalette &colours = option.palette;
        if (!row->customHighlighting()) {
            if (option.state & QStyle::State_Selected) {
                // A list box is mostly driven from a field above it (a search
                // box, a chooser's line): like the tree's and list widget's
                // style sheets, it shows the focused look while its window is
                // active.
                const bool focused = m_list->isActiveWindow();
                selectionlook::paint(painter, cell, focused);
                painter->setPen(selectionlook::textColor(focused));
            } else {
                painter->fillRect(cell, colours.brush(QPalette::Base));
                painter->setPen(colours.color(QPalette::Text));
            }
        }
        row->paint(painter);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ListBoxItem *row = m_list->rowOf(index);
        if (!row)
            return QStyledItemDelegate::sizeHint(option, index);
        return QSize(row->width(m_list), row->height(m_list));
    }

private:
    ListBox *m_list;
};

ListBoxItem::ListBoxItem() = default;

ListBoxItem::ListBoxItem(ListBox *list)
{
    if (list)
        list->insertItem(this);
}

// The mirror of the holder's destructor: `release` makes the holder forget this row, and deleting
// the holder takes it out of the list widget.
ListBoxItem::~ListBoxItem()
{
    if (m_row) {
        ListBoxRowHolder *row = m_row;
        m_row = nullptr;
        row->release();
        delete row;
    }
}

int ListBoxItem::height(const ListBox *) const
{
    return 0;
}

int ListBoxItem::width(const ListBox *) const
{
    return 0;
}

ListBox *ListBoxItem::listBox() const
{
    // The cast relies on holders being created only in `ListBox::insertItem`. Until the holder is
    // in the list this answers null, even though `m_row` is set.
    return m_row ? static_cast<ListBox *>(m_row->listWidget()) : nullptr;
}

int ListBoxItem::index() const
{
    ListBox *list = listBox();
    return list ? list->row(m_row) : -1;
}

bool ListBoxItem::isSelected() const
{
    return m_row && m_row->isSelected();
}

bool ListBoxItem::isCurrent() const
{
    ListBox *list = listBox();
    // Qualified because `ListBox::currentItem` hides the widget's version and returns an index.
    return list && list->QListWidget::currentItem() == m_row;
}

void ListBoxItem::setSelectable(bool selectable)
{
    m_selectable = selectable;
    applyFlags();
}

void ListBoxItem::setText(const QString &text)
{
    m_text = text;
    // The list's keyboard search sees what the row shows as its text.
    if (m_row)
        m_row->setData(Qt::DisplayRole, text);
}

void ListBoxItem::attach(ListBoxRowHolder *row)
{
    m_row = row;
    // Takes the stored text rather than the virtual `text()`, so a subclass that only overrides
    // `text()` is found by `findItem` but not by the keyboard search.
    row->setData(Qt::DisplayRole, m_text);
    applyFlags();
}

void ListBoxItem::applyFlags()
{
    if (!m_row)
        return;
    // An unselectable row stays enabled, so it can still be clicked and become current. Before the
    // row has a holder only `m_selectable` is remembered, and `attach` applies it.
    m_row->setFlags(m_selectable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
    if (!m_selectable)
        m_row->setSelected(false);
}

ListBoxText::ListBoxText(const QString &text)
{
    setText(text);
}

ListBoxText::ListBoxText(ListBox *list, const QString &text)
    : ListBoxItem(list)
{
    // The base constructor has already put the row into the list with an empty text; this call
    // brings the holder up to date.
    setText(text);
}

int ListBoxText::height(const ListBox *list) const
{
    return list ? list->fontMetrics().lineSpacing() + 2 : 0;
}

int ListBoxText::width(const ListBox *list) const
{
    // The 6 pixels are split evenly by `paint`: a text 40 wide gives 46, drawn from 3 to 43.
    return list ? list->fontMetrics().horizontalAdvance(text()) + 6 : 0;
}

void ListBoxText::paint(QPainter *painter)
{
    const QFontMetrics metrics = painter->fontMetrics();
    // `drawText` takes the baseline, not the top. With a row height of 18, a font height of 16 and
    // an ascent of 12, y is 1 + 12 = 13.
    const int y = (height(listBox()) - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(3, y, text());
}

ListBoxPixmap::ListBoxPixmap(const QPixmap &pixmap, const QString &text)
    : m_pixmap(pixmap)
{
    setText(text);
}

ListBoxPixmap::ListBoxPixmap(ListBox *list, const QPixmap &pixmap, const QString &text)
    : ListBoxItem(list), m_pixmap(pixmap)
{
    setText(text);
}

int ListBoxPixmap::height(const ListBox *list) const
{
    if (!list)
        return 0;
    if (text().isEmpty())
        return m_pixmap.height();
    return qMax(m_pixmap.height(), list->fontMetrics().lineSpacing() + 2);
}

int ListBoxPixmap::width(const ListBox *list) const
{
    if (!list)
        return 0;
    if (text().isEmpty())
        return m_pixmap.width() + 6;
    // Must agree with the offsets in `paint`: a pixmap 16 wide and a text 40 wide give 62, with
    // the pixmap from 3 to 19 and the text from 21 to 61.
    return m_pixmap.width() + list->fontMetrics().horizontalAdvance(text()) + 6;
}

void ListBoxPixmap::paint(QPainter *painter)
{
    const int rowHeight = height(listBox());
    if (!m_pixmap.isNull())
        painter->drawPixmap(3, (rowHeight - m_pixmap.height()) / 2, m_pixmap);
    if (!text().isEmpty()) {
        const QFontMetrics metrics = painter->fontMetrics();
        painter->drawText(m_pixmap.width() + 5, (rowHeight - metrics.height()) / 2 + metrics.ascent(), text());
    }
}

ListBox::ListBox(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QListWidget(parent)
{
    if (flags)
        setWindowFlags(flags);
    QTx::setObjectName(this, name);
    setItemDelegate(new ListBoxRowDelegate(this));
    // Rows may differ in height, so the view has to ask for the size of each one.
    setUniformItemSizes(false);
    // Rows report the row under the mouse (onItem).
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::emitHighlighted);
    connect(this, &QListWidget::itemEntered, this, [this](QListWidgetItem *row) { Q_EMIT onItem(rowOf(row)); });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *row) { Q_EMIT clicked(rowOf(row)); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *row) {
        ListBoxItem *item = rowOf(row);
        Q_EMIT doubleClicked(item);
        emitSelected(item);
    });
}

ListBox::~ListBox()
{
    // The rows go while the list is still a list box.
    clear();
}

void ListBox::insertItem(ListBoxItem *item, int index)
{
    if (!item)
        return;
    if (item->m_row) {
        // Moved from another place: the holder goes, the row stays.
        ListBoxRowHolder *old = item->m_row;
        // Cutting the links first keeps the row alive when its old holder is deleted. Selection
        // goes with that holder and is not carried over.
        item->m_row = nullptr;
        old->release();
        delete old;
    }
    auto *holder = new ListBoxRowHolder(item);
    item->attach(holder);
    // Checked after the old holder is gone, so for a move within this list the index counts the
    // remaining rows: moving A in A, B, C to 1 gives B, A, C.
    if (index < 0 || index > count())
        index = count();
    QListWidget::insertItem(index, holder);
}

void ListBox::insertItem(const QString &text, int index)
{
    insertItem(new ListBoxText(text), index);
}

void ListBox::insertItem(const QPixmap &pixmap, const QString &text, int index)
{
    insertItem(new ListBoxPixmap(pixmap, text), index);
}

void ListBox::insertStringList(const QStringList &texts, int index)
{
    // Resolved once up front because the loop increments it: starting from -1, the second text
    // would go to index 0 instead of the end.
    if (index < 0 || index > count())
        index = count();
    for (const QString &text : texts)
        insertItem(text, index++);
}

void ListBox::removeItem(int index)
{
    // Deleting the row also deletes its holder, which removes the entry. An index without a row
    // gives null, and the delete does nothing.
    delete item(index);
}

ListBoxItem *ListBox::rowOf(const QListWidgetItem *row) const
{
    // The type check is what permits the static cast below; plain list widget items answer null.
    if (!row || row->type() != ListBoxRowHolder::Type)
        return nullptr;
    return static_cast<const ListBoxRowHolder *>(row)->row();
}

ListBoxItem *ListBox::rowOf(const QModelIndex &index) const
{
    return rowOf(itemFromIndex(index));
}

ListBoxItem *ListBox::item(int index) const
{
    return rowOf(QListWidget::item(index));
}

int ListBox::index(const ListBoxItem *item) const
{
    return item && item->listBox() == this ? row(item->m_row) : -1;
}

QString ListBox::text(int index) const
{
    const ListBoxItem *row = item(index);
    return row ? row->text() : QString();
}

void ListBox::setCurrentItem(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentRow(index);
}

void ListBox::setCurrentItem(ListBoxItem *item)
{
    const int at = index(item);
    // Goes through the virtual index overload, so an override there sees this move too.
    if (at >= 0)
        setCurrentItem(at);
}

void ListBox::setSelected(int index, bool selected)
{
    if (QListWidgetItem *row = QListWidget::item(index))
        row->setSelected(selected);
}

bool ListBox::isSelected(int index) const
{
    const QListWidgetItem *row = QListWidget::item(index);
    return row && row->isSelected();
}

ListBoxItem *ListBox::findItem(const QString &text, int flags) const
{
    const Qt::CaseSensitivity sensitivity = (flags & CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int ways = flags & ~CaseSensitive;
    if (ways == 0)
        ways = BeginsWith;
    // The closer way wins over the looser one: an exact match anywhere comes
    // before a row that only begins with the text, and so on.
    const auto matches = [&](int way, const QString &candidate) {
        switch (way) {
        case ExactMatch:
            return candidate.compare(text, sensitivity) == 0;
        case BeginsWith:
            return candidate.startsWith(text, sensitivity);
        case EndsWith:
            return candidate.endsWith(text, sensitivity);
        default:
            return candidate.contains(text, sensitivity);
        }
    };
    // Each way scans the whole list before the next is tried. Searching "main" with BeginsWith and
    // ExactMatch in "main.c", "main" returns the second row.
    for (int way : {ExactMatch, BeginsWith, EndsWith, Contains}) {
        if (!(ways & way))
            continue;
        for (int i = 0; i < count(); ++i) {
            ListBoxItem *row = item(i);
            if (row && matches(way, row->text()))
                return row;
        }
    }
    return nullptr;
}

int ListBox::visibleRowCount() const
{
    const ListBoxItem *first = item(0);
    // The minimum of 1 avoids a division by zero, since the base `height` returns 0. A viewport of
    // 100 and a first row of 18 give 5; with no first row the result is the viewport height
    // itself.
    const int rowHeight = first ? qMax(1, first->height(this)) : 1;
    return qMax(1, viewport()->height() / rowHeight);
}

int ListBox::topRow() const
{
    const QModelIndex index = indexAt(QPoint(1, 1));
    // An empty list answers 0 as well, so 0 does not prove that a row exists.
    return index.isValid() ? index.row() : 0;
}

void ListBox::setTopRow(int row)
{
    if (QListWidgetItem *found = QListWidget::item(row))
        scrollToItem(found, QAbstractItemView::PositionAtTop);
}

void ListBox::triggerUpdate()
{
    // Rows do not report size changes themselves; the new layout asks the delegate for their sizes
    // again.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void ListBox::emitHighlighted(int index)
{
    ListBoxItem *row = item(index);
    // The index is -1 when the current row goes away, and then nothing is emitted.
    if (!row)
        return;
    Q_EMIT highlighted(index);
    Q_EMIT highlighted(row);
    Q_EMIT highlighted(row->text());
}

// The row is used again after the first two signals, so their slots must not delete it.
void ListBox::emitSelected(ListBoxItem *item)
{
    if (!item)
        return;
    Q_EMIT selected(index(item));
    Q_EMIT selected(item);
    Q_EMIT selected(item->text());
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ListBoxItem *current = item(currentItem());
        // Emitted with null when there is no current row, whereas `emitSelected` then stays
        // silent.
        Q_EMIT returnPressed(current);
        emitSelected(current);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace QTx
