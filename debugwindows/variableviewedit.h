#pragma once

#include <QStyledItemDelegate>

class VariableView;

// In-place editing of a variable view's cells: an editor opens only on the
// columns the row has enabled, the view keeps its order while it is open,
// a committed edit goes to the view's renamedItem and a cancelled edit of
// the Value column shows the value again. Painting and sizes stay with the
// view's own delegate.
class VariableViewEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    VariableViewEditDelegate(VariableView *view, QAbstractItemDelegate *painter);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

private:
    VariableView *m_view;
    QAbstractItemDelegate *m_painter;
    mutable bool m_committed = false;
};
