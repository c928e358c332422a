#pragma once

// The tree of the Outline window: no header ("Objects"), the badge "No
// symbols" while empty, column lines, rows in the order they were added, and
// a delegate that paints the XML and symbol rows itself: the icon, then an
// XML row's name (attributes dark green, other names red) followed, while
// the row is collapsed, by its text (attribute and comment texts at half
// opacity), or a symbol's name followed by its detail at half opacity. A
// selected row is filled with the highlight and drawn in bold; no focus
// frame.

#include "widgets/itemviews/studiotreewidget.h"

#include <QStyledItemDelegate>

#include <memory>

class LanguageServerOutlineListViewItem;
class OutlineListView;
class XMLOutlineListViewItem;

class OutLineListViewDelegate : public QStyledItemDelegate
{
public:
    explicit OutLineListViewDelegate(OutlineListView *view) : m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // Fills a selected row and sets the font; the icon drawn at the left,
    // the rectangle left of it given back.
    QRect paintStart(QPainter *painter, const QStyleOptionViewItem &option, const QTreeWidgetItem *row,
                     const QPixmap &icon) const;
    void paintMarkup(QPainter *painter, const QStyleOptionViewItem &option, const XMLOutlineListViewItem *row) const;
    void paintSymbol(QPainter *painter, const QStyleOptionViewItem &option,
                     const LanguageServerOutlineListViewItem *row) const;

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
