#pragma once

// The list of matching symbols that the symbol search pop-up shows, as the
// pop-up sees it. The language-server symbol tree (in the navigation
// library, which comes after the editor) implements it and installs a
// factory; until then the pop-up shows its search field alone.

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

class SymbolTreeView
{
public:
    virtual ~SymbolTreeView() = default;

    // The tree widget itself; its parent (the pop-up) owns it.
    virtual QWidget *widget() = 0;

    virtual void setQuery(const QString &query) = 0;
    virtual void refresh() = 0;
    // Removes every row.
    virtual void clear() = 0;
    // Symbols of the active document only, else of the workspace.
    virtual void setDocumentOnly(bool documentOnly) = 0;
    virtual void setGrouped(bool grouped) = 0;

    // Every row, at every level, in display order.
    virtual int rowCount() const = 0;
    // Symbol rows (not group rows) with their names and icons.
    virtual bool isSymbolRow(int row) const = 0;
    virtual QString symbolName(int row) const = 0;
    virtual QPixmap rowIcon(int row) const = 0;
    virtual bool isRowHidden(int row) const = 0;
    // -1 for none.
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // Opens the row's symbol, as a double click would.
    virtual void activateRow(int row) = 0;

    // Called after every refresh with the numbers of symbol rows and of
    // all rows, and when a symbol was opened.
    virtual void onRefreshed(std::function<void(uint32_t symbols, uint32_t items)> receiver) = 0;
    virtual void onSymbolActivated(std::function<void()> receiver) = 0;
};

// Makes the symbol tree of a pop-up; null while none is installed.
using SymbolTreeFactory = std::function<SymbolTreeView *(QWidget *parent)>;
void setSymbolTreeFactory(SymbolTreeFactory factory);
SymbolTreeView *createSymbolTree(QWidget *parent);
