#include "editor/companions/outlinelistview.h"

#include "editor/companions/outlinelistviewitem.h"

#include "icons/symbolkindpixmap.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int noSymbolsFill = 3873;
}

void OutLineListViewDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *row = dynamic_cast<const XMLOutlineListViewItem *>(m_view->rowAt(index));
    if (!row)
        return;
    if (QPixmap *icon = xmlOutlineItemPixmap(row, row->name())) {
        option->icon = QIcon(*icon);
        option->features |= QStyleOptionViewItem::HasDecoration;
    }
}

void OutLineListViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QTreeWidgetItem *row = m_view->rowAt(index);
    if (const auto *markup = dynamic_cast<const XMLOutlineListViewItem *>(row))
        paintMarkup(painter, option, markup);
    else if (const auto *symbol = dynamic_cast<const LanguageServerOutlineListViewItem *>(row))
        paintSymbol(painter, option, symbol);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

QRect OutLineListViewDelegate::paintStart(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QTreeWidgetItem *row, const QPixmap &icon) const
{
    QRect rect = option.rect;
    QFont font = m_view->font();
    if (row->isSelected()) {
        const QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                  : QPalette::Inactive;
        painter->fillRect(rect, m_view->palette().brush(group, QPalette::Highlight));
        font.setWeight(QFont::Bold);
    }
    painter->setFont(font);
    if (!icon.isNull()) {
        const int height = rect.bottom() - rect.top() + 1;
        const int iconHeight = int(icon.height() / icon.devicePixelRatio());
        painter->drawPixmap(rect.left(), rect.top() + height / 2 - iconHeight / 2, icon);
        rect.setLeft(rect.left() + int(icon.width() / icon.devicePixelRatio())
                     + painter->fontMetrics().horizontalAdvance(u' '));
    }
    return rect;
}

void OutLineListViewDelegate::paintMarkup(QPainter *painter, const QStyleOptionViewItem &option,
                                          const XMLOutlineListViewItem *row) const
{
    painter->save();
    const QPixmap *icon = xmlOutlineItemPixmap(row, row->name());
    QRect rect = paintStart(painter, option, row, icon ? *icon : QPixmap());
    const QPen before = painter->pen();
    const bool attribute = row->kind() == XMLOutlineListViewItem::Attribute;
    painter->setPen(attribute ? QColor(0, 128, 0) : QColor(Qt::red));
    painter->drawText(rect, 0, row->name());
    if (!row->treeWidget() || !row->isExpanded()) {
        painter->setPen(before);
        rect.setLeft(rect.left() + painter->fontMetrics().horizontalAdvance(row->name()));
        if (attribute || row->kind() == XMLOutlineListViewItem::Comment)
            painter->setOpacity(0.5);
        painter->drawText(rect, 0, row->text());
    }
    painter->restore();
}

void OutLineListViewDelegate::paintSymbol(QPainter *painter, const QStyleOptionViewItem &option,
                                          const LanguageServerOutlineListViewItem *row) const
{
    painter->save();
    QRect rect = paintStart(painter, option, row, LanguageServer::symbolKindPixmap(row->kind()));
    painter->drawText(rect, 0, row->name());
    if (!row->detail().isEmpty()) {
        painter->setOpacity(0.5);
        rect.setLeft(rect.left() + painter->fontMetrics().horizontalAdvance(row->name() + u' '));
        painter->drawText(rect, 0, row->detail());
    }
    painter->restore();
}

OutlineListView::OutlineListView(QWidget *parent)
    : StudioTreeWidget(parent), m_delegate(std::make_unique<OutLineListViewDelegate>(this))
{
    header()->hide();
    setHeaderLabels({tr("Objects")});
    setEmptyMessage(tr("No symbols"), noSymbolsFill, -1.0);
    setItemDelegateForColumn(0, m_delegate.get());
    setColumnLines(true);
    setSortingEnabled(false);
}

OutlineListView::~OutlineListView()
{
    // The view stops using the delegate before it goes.
    setItemDelegateForColumn(0, nullptr);
}
