#include "editor/companions/outlinelistview.h"

#include "editor/companions/outlinelistviewitem.h"

#include <QHeaderView>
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
