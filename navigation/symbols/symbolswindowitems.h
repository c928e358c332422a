#pragma once

// The rows and the tree of the Symbols window. A row is a SymbolRow of the
// headless grouping (objectfile/symbolgrouping.h) turned into an item: its
// cells, icon and order come from there; a symbol row keeps the symbol of
// the object-file view that owns it.

#include "objectfile/symbolgrouping.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QIcon>

#include <array>

// The row icons, made once by the window.
class SymbolRowIcons
{
public:
    SymbolRowIcons();
    QIcon icon(SymbolRowIcon which) const;
    QIcon openFolder() const { return m_openFolder; }

private:
    std::array<QIcon, int(SymbolRowIcon::ClosedFolder) + 1> m_icons;
    QIcon m_openFolder;
};

class SymbolsListViewItem : public StudioTreeWidgetItem
{
public:
    // A group row at the top of the tree.
    SymbolsListViewItem(QTreeWidget *tree, const QString &text, const QIcon &icon);
    // A row of the model, under `parent` (null: not yet in a tree).
    SymbolsListViewItem(QTreeWidgetItem *parent, const SymbolRow &row);

    const SymbolInformation *symbol() const { return m_row.symbol; }
    std::uint32_t codeSize() const { return m_row.codeSize; }
    std::uint32_t dataSize() const { return m_row.dataSize; }
    std::uint32_t constSize() const { return m_row.constSize; }

    // Writes the cells of the shown columns (and column 0's text and icon).
    void setUp();
    QString columnText(int column) const;
    // Stores the sizes and rewrites the Code, Const and Data cells.
    void setSizes(std::uint32_t code, std::uint32_t constant, std::uint32_t data);
    bool operator<(const QTreeWidgetItem &other) const override;

    // Drops the symbol (the view that owns it is about to be released).
    void forgetSymbol() { m_row.symbol = nullptr; }

private:
    SymbolRow m_row;
};

class SymbolsWindowTreeWidget : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit SymbolsWindowTreeWidget(QWidget *parent = nullptr);

    SymbolsListViewItem *currentRow() const;
    // The current row's symbol; null on a group row or without a row.
    const SymbolInformation *currentSymbol() const;
};
