/*
 * Supplies the copy text of tree rows and places editors into their cells. The line edit and the
 * combo box install themselves through setItemWidget() while they are constructed, after which the
 * tree owns them. The combo box keeps its row so that opening the list can make that row current.
 */
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QTreeWidget>
#include <QWheelEvent>

QString StudioTreeWidgetItem::copyText() const
{
    return data(0, Qt::DisplayRole).toString();
}

StudioTreeWidgetItemWidget::StudioTreeWidgetItemWidget(QTreeWidget *view)
    : QWidget(view), StudioTreeWidgetItem(view)
{
}

// Without a parent row, or with one outside a tree, the widget starts without a parent.
StudioTreeWidgetItemWidget::StudioTreeWidgetItemWidget(QTreeWidgetItem *parent)
    : QWidget(parent ? parent->treeWidget() : nullptr), StudioTreeWidgetItem(parent)
{
}

StudioTreeWidgetItemWidget::StudioTreeWidgetItemWidget(QWidget *widgetParent, QTreeWidgetItem *parent)
    : QWidget(widgetParent), StudioTreeWidgetItem(parent)
{
}

// The item must not be null, but it may be outside a tree; the editor then has no parent and is
// not installed in a cell.
StudioTreeWidgetLineEdit::StudioTreeWidgetLineEdit(int column, QTreeWidgetItem *item)
    : QLineEdit(item->treeWidget())
{
    setStyleSheet(QStringLiteral("QLineEdit{border:0px;background:transparent;}"));
    if (QTreeWidget *tree = item->treeWidget())
        tree->setItemWidget(item, column, this);
}

StudioTreeWidgetComboBox::StudioTreeWidgetComboBox(int column, QTreeWidgetItem *item)
    : QComboBox(item->treeWidget()), m_item(item)
{
    setStyleSheet(QStringLiteral("QComboBox{border:0px;padding:0px 0px 0px 2px;background:transparent;} "
                                 "QComboBox::drop-down {border-width:0px;}"));
    if (QTreeWidget *tree = item->treeWidget())
        tree->setItemWidget(item, column, this);
    // Strong focus leaves out focus by wheel. With a combo box's default policy the wheel would
    // give it the focus first, and the test in wheelEvent() would then pass.
    setFocusPolicy(Qt::StrongFocus);
}

void StudioTreeWidgetComboBox::showPopup()
{
    if (isVisible()) {
        if (QTreeWidget *tree = m_item->treeWidget())
            tree->setCurrentItem(m_item);
    }
    QComboBox::showPopup();
}

void StudioTreeWidgetComboBox::wheelEvent(QWheelEvent *event)
{
    if (hasFocus()) {
        QComboBox::wheelEvent(event);
        return;
    }
    // Ignored, the event goes on to the tree, which scrolls.
    event->ignore();
}
