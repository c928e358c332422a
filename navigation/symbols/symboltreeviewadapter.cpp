/*
 * Forwards a pop-up's calls to the symbol tree and translates between its row numbers and tree
 * items. A row number is a position in a depth-first walk that includes hidden and collapsed
 * items. The walk is made anew for each lookup, so a number holds only until the tree's rows
 * change.
 */
#include "navigation/symbols/symboltreeviewadapter.h"

#include "navigation/symbols/symboltreeitems.h"
#include "navigation/symbols/symboltreewidget.h"

#include <QIcon>
#include <QTreeWidgetItemIterator>

SymbolTreeViewAdapter::SymbolTreeViewAdapter(SymbolTreeWidget *tree) : m_tree(tree)
{
    // The callback is looked up at each signal, so one set or replaced later is used from then on,
    // and an empty one is skipped.
    QObject::connect(tree, &SymbolTreeWidget::refreshed, tree, [this](uint32_t symbols, uint32_t items) {
        if (m_refreshed)
            m_refreshed(symbols, items);
    });
    QObject::connect(tree, &SymbolTreeWidget::symbolActivated, tree, [this] {
        if (m_activated)
            m_activated();
    });
}

QWidget *SymbolTreeViewAdapter::widget()
{
    return m_tree;
}

void SymbolTreeViewAdapter::setQuery(const QString &query)
{
    m_tree->setQuery(query);
}

void SymbolTreeViewAdapter::refresh()
{
    m_tree->refresh();
}

void SymbolTreeViewAdapter::clear()
{
    m_tree->clear();
}

void SymbolTreeViewAdapter::setDocumentOnly(bool documentOnly)
{
    m_tree->setScope(documentOnly ? 1 : 0);
}

void SymbolTreeViewAdapter::setGrouped(bool grouped)
{
    m_tree->setGrouping(grouped ? 1 : 0);
}

QList<QTreeWidgetItem *> SymbolTreeViewAdapter::rows() const
{
    QList<QTreeWidgetItem *> out;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        out.append(*it);
    return out;
}

QTreeWidgetItem *SymbolTreeViewAdapter::rowAt(int row) const
{
    const QList<QTreeWidgetItem *> all = rows();
    // A number out of range gives null, which the dynamic casts of the callers turn into "no
    // symbol" or an empty name.
    return row >= 0 && row < all.size() ? all.at(row) : nullptr;
}

int SymbolTreeViewAdapter::rowCount() const
{
    return int(rows().size());
}

bool SymbolTreeViewAdapter::isSymbolRow(int row) const
{
    return dynamic_cast<SymbolTreeSymbolItem *>(rowAt(row)) != nullptr;
}

QString SymbolTreeViewAdapter::symbolName(int row) const
{
    const auto *item = dynamic_cast<SymbolTreeItem *>(rowAt(row));
    return item ? item->name() : QString();
}

QPixmap SymbolTreeViewAdapter::rowIcon(int row) const
{
    const QTreeWidgetItem *item = rowAt(row);
    if (!item || item->icon(0).isNull())
        return QPixmap();
    // The tree may have no icon size of its own set; 16 by 16 is then used.
    return item->icon(0).pixmap(m_tree->iconSize().isValid() ? m_tree->iconSize() : QSize(16, 16));
}

bool SymbolTreeViewAdapter::isRowHidden(int row) const
{
    const QTreeWidgetItem *item = rowAt(row);
    // A row that does not exist counts as hidden.
    return !item || item->isHidden();
}

int SymbolTreeViewAdapter::currentRow() const
{
    QTreeWidgetItem *current = m_tree->currentItem();
    return current ? int(rows().indexOf(current)) : -1;
}

void SymbolTreeViewAdapter::setCurrentRow(int row)
{
    m_tree->setCurrentItem(rowAt(row));
}

void SymbolTreeViewAdapter::activateRow(int row)
{
    // Calls the tree's own slot, which hides the QTreeWidget signal of the same name. It ignores
    // null and group rows, so a wrong number does nothing.
    m_tree->itemActivated(rowAt(row), 0);
}

void SymbolTreeViewAdapter::onRefreshed(std::function<void(uint32_t symbols, uint32_t items)> receiver)
{
    m_refreshed = std::move(receiver);
}

void SymbolTreeViewAdapter::onSymbolActivated(std::function<void()> receiver)
{
    m_activated = std::move(receiver);
}
