#pragma once

// The symbol tree as the symbol search pop-up of the editor sees it: rows
// counted at every level in display order. Owned by its tree.

#include "editor/companions/symboltreeview.h"

#include <QList>

class QTreeWidgetItem;
class SymbolTreeWidget;

class SymbolTreeViewAdapter : public SymbolTreeView
{
public:
    explicit SymbolTreeViewAdapter(SymbolTreeWidget *tree);

    QWidget *widget() override;
    void setQuery(const QString &query) override;
    void refresh() override;
    void clear() override;
    void setDocumentOnly(bool documentOnly) override;
    void setGrouped(bool grouped) override;
    int rowCount() const override;
    bool isSymbolRow(int row) const override;
    QString symbolName(int row) const override;
    QPixmap rowIcon(int row) const override;
    bool isRowHidden(int row) const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    void activateRow(int row) override;
    void onRefreshed(std::function<void(uint32_t symbols, uint32_t items)> receiver) override;
    void onSymbolActivated(std::function<void()> receiver) override;

private:
    QList<QTreeWidgetItem *> rows() const;
    QTreeWidgetItem *rowAt(int row) const;

    SymbolTreeWidget *m_tree;
    std::function<void(uint32_t, uint32_t)> m_refreshed;
    std::function<void()> m_activated;
};
