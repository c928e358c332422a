#pragma once

// Rows of a StudioTreeWidget and the editors that sit in their cells: a row
// with its own copy text, a row that is also a widget (rows that draw
// themselves), and a borderless line edit and combo box for a cell.

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTreeWidgetItem>
#include <QWidget>

class StudioTreeWidgetItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // What copying takes from the row: column 0's display text here.
    virtual QString copyText() const;
};

// A row that is also a widget; the widget's parent is the tree widget.
class StudioTreeWidgetItemWidget : public QWidget, public StudioTreeWidgetItem
{
    Q_OBJECT

public:
    explicit StudioTreeWidgetItemWidget(QTreeWidget *view);
    explicit StudioTreeWidgetItemWidget(QTreeWidgetItem *parent);
    // A row (under `parent`, null for one not yet in a tree) whose widget is
    // already a child of `widgetParent` (a view's viewport), so installing
    // it as the row's widget does not turn a window into a child.
    StudioTreeWidgetItemWidget(QWidget *widgetParent, QTreeWidgetItem *parent);
};

// A borderless, transparent line edit in a cell of a tree row.
class StudioTreeWidgetLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    StudioTreeWidgetLineEdit(int column, QTreeWidgetItem *item);
};

// A borderless combo box in a cell of a tree row. Opening it makes its row
// current; the wheel changes its value only while it has the focus and
// otherwise scrolls the tree.
class StudioTreeWidgetComboBox : public QComboBox
{
    Q_OBJECT

public:
    StudioTreeWidgetComboBox(int column, QTreeWidgetItem *item);

    QTreeWidgetItem *item() const { return m_item; }
    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QTreeWidgetItem *m_item;
};
