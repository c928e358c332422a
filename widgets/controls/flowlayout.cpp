/*
 * Arranges items in wrapping rows, with one routine, layOut(), serving both measuring and placing.
 * heightForWidth() runs it without moving anything and caches the result for one width;
 * setGeometry() runs it again to place the items. Changes to the item list go through
 * invalidate(), which drops that cache.
 */
#include "widgets/controls/flowlayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int margin, int spacing, const char *name)
    : QLayout(parent)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
    if (name)
        setObjectName(QString::fromLatin1(name));
}

FlowLayout::FlowLayout(QLayout *parentLayout, int spacing, const char *name)
    : QLayout()
{
    setSpacing(spacing);
    if (name)
        setObjectName(QString::fromLatin1(name));
    // addItem() only appends to the list, so the parent has to be set separately.
    if (parentLayout) {
        setParent(parentLayout);
        parentLayout->addItem(this);
    }
}

FlowLayout::FlowLayout(int spacing, const char *name)
    : QLayout()
{
    setSpacing(spacing);
    if (name)
        setObjectName(QString::fromLatin1(name));
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, though not the widgets they wrap.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QSize FlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    layOut(rect, true);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Ownership passes to the caller, since the destructor deletes only what is still in the list.
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

int FlowLayout::heightForWidth(int width) const
{
    if (width == m_cachedWidth)
        return m_cachedHeight;
    m_cachedHeight = layOut(QRect(0, 0, width, 0), false);
    m_cachedWidth = width;
    return m_cachedHeight;
}

void FlowLayout::invalidate()
{
    // Width 0 measures 0 high whatever the items, so the reset cache stays
    // right for it.
    m_cachedWidth = 0;
    m_cachedHeight = 0;
    QLayout::invalidate();
}

QLayoutItem *FlowLayout::itemForWidget(QWidget *widget) const
{
    for (QLayoutItem *item : m_items) {
        if (item->widget() == widget)
            return item;
    }
    return nullptr;
}

void FlowLayout::moveItem(QLayoutItem *item, QLayoutItem *target)
{
    if (!item || !target)
        return;
    // The index is taken before the item is removed. In A B C D, moving A to C uses index 2 and
    // gives B C A D; moving D to B uses index 1 and gives A D B C.
    const int index = std::max(0, int(m_items.indexOf(target)));
    m_items.removeAll(item);
    m_items.insert(std::min(index, int(m_items.size())), item);
    invalidate();
}

void FlowLayout::moveWidget(QWidget *widget, QWidget *target)
{
    QLayoutItem *item = itemForWidget(widget);
    QLayoutItem *targetItem = itemForWidget(target);
    if (item && targetItem)
        moveItem(item, targetItem);
}

int FlowLayout::spacingOrZero() const
{
    // An unset spacing reads as -1; items must not overlap.
    return std::max(0, spacing());
}

// Returns the height used. With width 100, spacing 5 and three items of 40 by 20, the third would
// end at 130, so it wraps to y 25 and the result is 45.
int FlowLayout::layOut(const QRect &rect, bool place) const
{
    int x = rect.left();
    int y = rect.top();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spacingOrZero();
        // A line height of 0 marks a fresh row, so an item wider than the rectangle stays there
        // instead of leaving an empty row above it. The spacing after the item does not count
        // towards the fit.
        if (lineHeight > 0 && nextX - spacingOrZero() > rect.right()) {
            x = rect.left();
            y += lineHeight + spacingOrZero();
            nextX = x + hint.width() + spacingOrZero();
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.top();
}
