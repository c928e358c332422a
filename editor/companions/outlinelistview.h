#pragma once

// The tree of the Outline window: no header ("Objects"), the badge "No
// symbols" while empty, column lines, rows in the order they were added, and
// a delegate that draws an XML row's icon in front of it.

#include "widgets/itemviews/studiotreewidget.h"

#include <QStyledItemDelegate>

#include <memory>

class OutlineListView;

class OutLineListViewDelegate : public QStyledItemDelegate
{
public:
    explicit OutLineListViewDelegate(OutlineListView *view) : m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    OutlineListView *m_view;
};

class OutlineListView : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit OutlineListView(QWidget *parent = nullptr);
    ~OutlineListView() override;

    // The row of a model index (the delegate's way to its rows).
    QTreeWidgetItem *rowAt(const QModelIndex &index) const { return itemFromIndex(index); }

private:
    std::unique_ptr<OutLineListViewDelegate> m_delegate; // no parent object
};
