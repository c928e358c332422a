#include "widgets/itemviews/qtxlistview.h"

#include "support/gui/widgethelpers.h"
#include "widgets/kernel/qt4compat.h"
#include "widgets/kernel/selectionlook.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace QTx {

int checkListButtonSize(const QWidget *widget)
{
    const int dpi = widget ? widget->logicalDpiY() : 96;
    return 12 * dpi / 96;
}

// Asks each row for its size and lets it paint its cells. Items that are not
// rows (added through the tree widget's own interface) are drawn the usual
// way.
class ListViewRowDelegate : public QStyledItemDelegate
{
public:
    explicit ListViewRowDelegate(ListView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ListViewItem *row = m_view->rowOf(index);
        if (!row) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        row->ensureSetUp();
        const int column = index.column();
        const QRect cell = option.rect;
        QRect clip = cell;
        // Column 0 may reach left into the row's indentation (grid lines do).
        if (column == 0)
            clip.setLeft(qMin(cell.left(), m_view->header()->sectionViewportPosition(0)));
        painter->save();
        painter->setClipRect(clip, Qt::IntersectClip);
        painter->translate(cell.topLeft());
        painter->setFont(m_view->font());
        const QPalette palette = m_view->currentPalette();
        painter->setPen(palette.color(QPalette::Text));
        row->paintCell(painter, palette, column, cell.width(), m_view->columnAlignment(column));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ListViewItem *row = m_view->rowOf(index);
        if (!row)
            return QStyledItemDelegate::sizeHint(option, index);
        row->ensureSetUp();
        return QSize(row->width(m_view->fontMetrics(), m_view, index.column()), row->height());
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        m_view->m_renameIndex = index;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    // Called only when the edit is accepted.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        if (QTreeWidgetItem *item = m_view->itemFromIndex(index))
            Q_EMIT m_view->itemRenamed(item, index.column());
    }

private:
    ListView *m_view;
};

ListViewItem::ListViewItem(ListView *view, QTreeWidgetItem *after)
    : QTreeWidgetItem(Type)
{
    placeIn(view, nullptr, after);
}

ListViewItem::ListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : QTreeWidgetItem(Type)
{
    placeIn(nullptr, parent, after);
}

ListViewItem::ListViewItem(ListView *view, QTreeWidgetItem *after, const QString &text0, const QString &text1,
                           const QString &text2, const QString &text3, const QString &text4,
                           const QString &text5, const QString &text6, const QString &text7)
    : QTreeWidgetItem(Type)
{
    const QString texts[] = {text0, text1, text2, text3, text4, text5, text6, text7};
    setTexts(texts, 8);
    placeIn(view, nullptr, after);
}

ListViewItem::ListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text0,
                           const QString &text1, const QString &text2, const QString &text3,
                           const QString &text4, const QString &text5, const QString &text6,
                           const QString &text7)
    : QTreeWidgetItem(Type)
{
    const QString texts[] = {text0, text1, text2, text3, text4, text5, text6, text7};
    setTexts(texts, 8);
    placeIn(nullptr, parent, after);
}

ListViewItem::~ListViewItem() = default;

void ListViewItem::setTexts(const QString *texts, int count)
{
    // Texts are set before the row joins a view, so that no change is
    // announced for each of them.
    for (int column = count - 1; column >= 0; --column) {
        if (!texts[column].isNull())
            setText(column, texts[column]);
    }
}

void ListViewItem::placeIn(ListView *view, QTreeWidgetItem *parent, QTreeWidgetItem *after)
{
    // Appending after the last sibling is the common case: it needs no search.
    if (parent) {
        const int count = parent->childCount();
        int index = 0;
        if (after)
            index = count > 0 && parent->child(count - 1) == after ? count : parent->indexOfChild(after) + 1;
        parent->insertChild(index, this);
    } else if (view) {
        const int count = view->topLevelItemCount();
        int index = 0;
        if (after)
            index = count > 0 && view->topLevelItem(count - 1) == after ? count
                                                                      : view->indexOfTopLevelItem(after) + 1;
        view->insertTopLevelItem(index, this);
    }
}

ListView *ListViewItem::listView() const
{
    return qobject_cast<ListView *>(treeWidget());
}

int ListViewItem::depth() const
{
    int levels = 0;
    for (const QTreeWidgetItem *up = parent(); up; up = up->parent())
        ++levels;
    return levels;
}

ListViewItem *ListViewItem::itemAbove() const
{
    ListView *view = listView();
    QTreeWidgetItem *above = view ? view->itemAbove(this) : nullptr;
    return above && above->type() == Type ? static_cast<ListViewItem *>(above) : nullptr;
}

void ListViewItem::setHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    // While the view measures the row it asks for the height itself.
    if (!m_settingUp)
        emitDataChanged();
}

QPixmap ListViewItem::pixmap(int column) const
{
    return m_pixmaps.value(column);
}

void ListViewItem::setPixmap(int column, const QPixmap &pixmap)
{
    if (column < 0)
        return;
    if (m_pixmaps.size() <= column)
        m_pixmaps.resize(column + 1);
    m_pixmaps[column] = pixmap;
    m_needsSetup = true;
    widthChanged(column);
}

void ListViewItem::setOpen(bool open)
{
    if (ListView *view = listView())
        view->setOpen(this, open);
    else
        setExpanded(open);
}

bool ListViewItem::isExpandable() const
{
    return childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void ListViewItem::setExpandable(bool expandable)
{
    setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void ListViewItem::setSelectable(bool selectable)
{
    setFlags(selectable ? flags() | Qt::ItemIsSelectable : flags() & ~Qt::ItemIsSelectable);
    if (!selectable && isSelected())
        setSelected(false);
}

void ListViewItem::setRenameEnabled(bool enabled)
{
    setFlags(enabled ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

void ListViewItem::startRename(int column)
{
    if (ListView *view = listView())
        view->editItem(this, column);
}

void ListViewItem::cancelRename(int)
{
}

void ListViewItem::takeItem(QTreeWidgetItem *child)
{
    removeChild(child);
}

void ListViewItem::widthChanged(int)
{
    emitDataChanged();
}

void ListViewItem::invalidateHeight()
{
    m_needsSetup = true;
    emitDataChanged();
}

void ListViewItem::ensureSetUp()
{
    if (!m_needsSetup || m_settingUp || !listView())
        return;
    m_needsSetup = false;
    m_settingUp = true;
    setup();
    m_settingUp = false;
}

void ListViewItem::setup()
{
    const ListView *view = listView();
    if (!view)
        return;
    int pixmapHeight = 0;
    for (int column = 0; column < view->columnCount(); ++column)
        pixmapHeight = qMax(pixmapHeight, pixmap(column).height());
    int h = qMax(view->fontMetrics().height(), pixmapHeight) + 2 * view->itemMargin();
    if (h % 2 > 0)
        ++h;
    setHeight(h);
}

void ListViewItem::repaint()
{
    // The row's rectangle costs a walk over the rows above it: the whole
    // viewport is updated instead (Qt merges the updates of one pass).
    ListView *view = listView();
    if (view && view->isVisible())
        view->viewport()->update();
}

int ListViewItem::width(const QFontMetrics &metrics, const ListView *view, int column) const
{
    const int margin = view ? view->itemMargin() : 0;
    int w = metrics.horizontalAdvance(text(column)) + 2 * margin;
    const QPixmap pm = pixmap(column);
    if (!pm.isNull())
        w += pm.width() + margin;
    return w;
}

int ListViewItem::compare(const ListViewItem *other, int column, bool ascending) const
{
    return key(column, ascending).localeAwareCompare(other->key(column, ascending));
}

QString ListViewItem::key(int column, bool) const
{
    return text(column);
}

bool ListViewItem::operator<(const QTreeWidgetItem &other) const
{
    if (other.type() != Type)
        return QTreeWidgetItem::operator<(other);
    const QTreeWidget *view = treeWidget();
    const int column = view ? view->sortColumn() : 0;
    const bool ascending = !view || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    return compare(static_cast<const ListViewItem *>(&other), column, ascending) < 0;
}

void ListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    const ListView *view = listView();
    const int margin = view ? view->itemMargin() : 1;
    const int h = height();
    const bool highlighted = isSelected() && (column == 0 || (view && view->allColumnsShowFocus()));
    const bool focused = view && view->hasFocus();
    if (highlighted)
        selectionlook::paint(painter, QRect(0, 0, width, h), focused);
    else
        painter->fillRect(QRect(0, 0, width, h), palette.brush(QPalette::Base));
    int x = margin;
    const QPixmap pm = pixmap(column);
    if (!pm.isNull()) {
        painter->drawPixmap(x, (h - pm.height()) / 2, pm);
        x += pm.width() + margin;
    }
    painter->setPen(highlighted ? selectionlook::textColor(focused) : palette.color(QPalette::Text));
    painter->drawText(QRect(x, 0, width - x - margin, h), alignment | Qt::AlignVCenter, text(column));
}

void ListViewItem::paintFocus(QPainter *painter, const QPalette &palette, const QRect &rect)
{
    const ListView *view = listView();
    if (!view)
        return;
    QStyleOptionFocusRect option;
    option.rect = rect;
    option.palette = palette;
    option.state = QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    option.backgroundColor = isSelected() ? selectionlook::gradient(view->hasFocus()).stops().last()
                                          : palette.color(QPalette::Base);
    view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, painter, view);
}

ListView::ListView(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QTreeWidget(parent)
{
    if (flags)
        setWindowFlags(flags);
    QTx::setObjectName(this, name);
    // A new view has no columns until they are added, and top-level rows
    // carry no expander unless asked.
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemDelegate(new ListViewRowDelegate(this));
    // Qt opens and closes rows on clicks and keys without asking setOpen:
    // a row the user may not toggle is put back as it was.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { keepRowState(item, false); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { keepRowState(item, true); });
}

bool ListView::refusesUserToggle(const QTreeWidgetItem *item) const
{
    if (!m_restrictToggle || !item || item->type() != ListViewItem::Type)
        return false;
    return !static_cast<const ListViewItem *>(item)->userToggle();
}

void ListView::keepRowState(QTreeWidgetItem *item, bool wasOpen)
{
    if (m_userRequests == 0 || !refusesUserToggle(item))
        return;
    const QSignalBlocker blocked(this);
    item->setExpanded(wasOpen);
}

void ListView::mousePressEvent(QMouseEvent *event)
{
    ++m_userRequests;
    QTreeWidget::mousePressEvent(event);
    --m_userRequests;
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    ++m_userRequests;
    QTreeWidget::keyPressEvent(event);
    --m_userRequests;
}

ListView::~ListView() = default;

int ListView::addColumn(const QString &label, int width)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, label);
    if (width >= 0)
        setColumnWidth(column, width);
    return column;
}

void ListView::setColumnAlignment(int column, int alignment)
{
    if (column < 0)
        return;
    while (m_alignments.size() <= column)
        m_alignments.append(Qt::AlignLeft);
    m_alignments[column] = alignment;
    viewport()->update();
}

int ListView::columnAlignment(int column) const
{
    return m_alignments.value(column, Qt::AlignLeft);
}

void ListView::setItemMargin(int margin)
{
    if (margin == m_itemMargin)
        return;
    m_itemMargin = margin;
    invalidateRowHeights();
}

void ListView::setAllColumnsShowFocus(bool enabled)
{
    m_allColumnsShowFocus = enabled;
    viewport()->update();
}

void ListView::setOpen(QTreeWidgetItem *item, bool open)
{
    if (!item)
        return;
    if (m_doubleClickInProgress) {
        const ListViewItem *row = item->type() == ListViewItem::Type ? static_cast<ListViewItem *>(item) : nullptr;
        if (!row || !row->openOnDoubleClick())
            return;
    }
    if (refusesUserToggle(item))
        return;
    item->setExpanded(open);
}

void ListView::takeItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (QTreeWidgetItem *parent = item->parent())
        parent->removeChild(item);
    else if (int index = indexOfTopLevelItem(item); index >= 0)
        takeTopLevelItem(index);
}

void ListView::deleteItem(QTreeWidgetItem *item)
{
    if (!item || item->treeWidget() != this)
        return;
    QTreeWidgetItem *parent = item->parent();
    for (int index = parent ? parent->childCount() - 1 : topLevelItemCount() - 1; index >= 0; --index) {
        if ((parent ? parent->child(index) : topLevelItem(index)) != item)
            continue;
        if (parent)
            parent->takeChild(index);
        else
            takeTopLevelItem(index);
        break;
    }
    delete item;
}

void ListView::setSorting(int column, bool ascending)
{
    if (column < 0) {
        setSortingEnabled(false);
        header()->setSortIndicatorShown(false);
        return;
    }
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    setSortingEnabled(true);
}

void ListView::clear()
{
    QTreeWidget::clear();
}

ListViewItem *ListView::firstChild() const
{
    QTreeWidgetItem *first = topLevelItem(0);
    return first && first->type() == ListViewItem::Type ? static_cast<ListViewItem *>(first) : nullptr;
}

ListViewItem *ListView::rowAt(const QPoint &viewportPos) const
{
    QTreeWidgetItem *item = itemAt(viewportPos);
    return item && item->type() == ListViewItem::Type ? static_cast<ListViewItem *>(item) : nullptr;
}

ListViewItem *ListView::rowOf(const QModelIndex &index) const
{
    QTreeWidgetItem *item = itemFromIndex(index);
    return item && item->type() == ListViewItem::Type ? static_cast<ListViewItem *>(item) : nullptr;
}

void ListView::invalidateRowHeights()
{
    invalidateRowHeights([](const ListViewItem &) { return true; });
    triggerUpdate();
}

void ListView::invalidateRowHeights(const std::function<bool(const ListViewItem &)> &picks)
{
    bool picked = false;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->type() != ListViewItem::Type)
            continue;
        auto *row = static_cast<ListViewItem *>(*it);
        if (picks(*row))
            picked = row->m_needsSetup = true;
    }
    if (picked)
        triggerUpdate();
}

void ListView::triggerUpdate()
{
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void ListView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QPersistentModelIndex index = m_renameIndex;
    m_renameIndex = QPersistentModelIndex();
    QTreeWidget::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::RevertModelCache || !index.isValid())
        return;
    if (ListViewItem *row = rowOf(index))
        row->cancelRename(index.column());
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt opens and closes rows on a double click without asking setOpen:
    // a row that does not allow it turns that off for this click.
    m_doubleClickInProgress = true;
    ++m_userRequests;
    const bool expands = expandsOnDoubleClick();
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    const ListViewItem *row = rowAt(event->position().toPoint());
    if (item && (!(row && row->openOnDoubleClick()) || refusesUserToggle(item)))
        setExpandsOnDoubleClick(false);
    QTreeWidget::mouseDoubleClickEvent(event);
    setExpandsOnDoubleClick(expands);
    --m_userRequests;
    m_doubleClickInProgress = false;
}

void ListView::drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const
{
    // The rows paint their own selection: the style fills none behind them.
    QStyleOptionViewItem rowOptions = options;
    rowOptions.palette.setBrush(QPalette::Highlight, Qt::transparent);
    rowOptions.palette.setBrush(QPalette::AlternateBase, Qt::transparent);
    QTreeWidget::drawRow(painter, rowOptions, index);
    ListViewItem *row = rowOf(index);
    if (row && hasFocus() && currentItem() == row) {
        const QRect rect(0, options.rect.top(), viewport()->width(), options.rect.height());
        row->paintFocus(painter, currentPalette(), rect);
    }
}

void ListView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const ListViewItem *row = rowOf(index);
    if (row && row->paintsOwnBranchMark())
        return;
    QTreeWidget::drawBranches(painter, rect, index);
}

void ListView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        invalidateRowHeights();
    QTreeWidget::changeEvent(event);
}

QPalette ListView::currentPalette() const
{
    return ::currentPalette(this);
}

} // namespace QTx
