#include "debugwindows/variableviewedit.h"

#include "debugwindows/variableview.h"
#include "debugwindows/variableviewitem.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QTimer>

VariableViewEditDelegate::VariableViewEditDelegate(VariableView *view, QAbstractItemDelegate *painter)
    : QStyledItemDelegate(view), m_view(view), m_painter(painter)
{
}

void VariableViewEditDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    m_painter->paint(painter, option, index);
}

QSize VariableViewEditDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return m_painter->sizeHint(option, index);
}

QWidget *VariableViewEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const auto *row = dynamic_cast<VariableViewItem *>(m_view->rowOf(index));
    if (!row || !row->columnEditable(index.column()))
        return nullptr;
    m_committed = false;
    // A row being edited must not move under the editor.
    m_view->suspendSorting();
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void VariableViewEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *row = dynamic_cast<VariableViewItem *>(m_view->rowOf(index));
    const auto *line = qobject_cast<QLineEdit *>(editor);
    if (!row || !line)
        return;
    m_committed = true;
    if (index.column() != VariableViewItem::ValueColumn)
        row->setText(index.column(), line->text());
    // The edit is handled once the editor has closed: writing a value
    // refreshes the view, which may replace the row.
    const QPersistentModelIndex cell(index);
    const QString text = line->text();
    VariableView *view = m_view;
    QTimer::singleShot(0, view, [view, cell, text] {
        if (auto *edited = dynamic_cast<VariableViewItem *>(view->rowOf(cell)))
            view->renamedItem(edited, cell.column(), text);
    });
}

void VariableViewEditDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (!m_committed)
        if (auto *row = dynamic_cast<VariableViewItem *>(m_view->rowOf(index)))
            row->cancelRename(index.column());
    m_committed = false;
    QStyledItemDelegate::destroyEditor(editor, index);
    m_view->resumeSorting();
}
