/*
 * Turns rows of the symbol grouping into tree items and gives the tree its look and its access to
 * the current symbol. Each item keeps its own copy of the row and takes cell texts and sort order
 * from it. Which column sits at which position is asked of the window through its static instance
 * at the time of each call, so items must be set up again when the columns change. The symbol in a
 * row is a borrowed pointer, valid only while its object-file view is held.
 */
#include "navigation/symbols/symbolswindowitems.h"

#include "icons/images.h"
#include "navigation/symbols/symbolswindow.h"
#include "support/gui/studiofonts.h"

#include <QHeaderView>

namespace {

// The row without its children: the tree holds those as items.
SymbolRow withoutChildren(const SymbolRow &row)
{
    // Copied field by field to leave the children out; a field added to SymbolRow has to be added
    // here too, or items lose it.
    SymbolRow copy;
    copy.text = row.text;
    copy.icon = row.icon;
    copy.symbol = row.symbol;
    copy.setSizes(row.codeSize, row.constSize, row.dataSize);
    return copy;
}

const SymbolColumns &shownColumns()
{
    // Static because the function returns a reference, which must outlive the call when there is
    // no window.
    static const SymbolColumns none;
    return SymbolsWindow::instance ? SymbolsWindow::instance->columns() : none;
}

} // namespace

SymbolRowIcons::SymbolRowIcons()
{
    // The enumerator is the array index. The array ends at ClosedFolder, so an icon numbered above
    // it needs a larger array.
    const auto set = [this](SymbolRowIcon which, const QPixmap *pixmap) {
        m_icons[std::size_t(which)] = QIcon(*pixmap);
    };
    set(SymbolRowIcon::File, filePixmap());
    set(SymbolRowIcon::Variable, globalVariablePixmap());
    set(SymbolRowIcon::LocalVariable, localVariablePixmap());
    set(SymbolRowIcon::Section, groupBySectionPixmap());
    set(SymbolRowIcon::Function, functionSymbolPixmap());
    set(SymbolRowIcon::LocalFunction, privateFunctionSymbolPixmap());
    set(SymbolRowIcon::Equate, globalEquatePixmap());
    set(SymbolRowIcon::LocalEquate, localEquatePixmap());
    set(SymbolRowIcon::Label, globalLabelPixmap());
    set(SymbolRowIcon::LocalLabel, localLabelPixmap());
    set(SymbolRowIcon::ClosedFolder, folderPixmap());
    m_openFolder = QIcon(*folderOpenPixmap());
}

QIcon SymbolRowIcons::icon(SymbolRowIcon which) const
{
    return m_icons[std::size_t(which)];
}

// Writes column 0 only; the size cells of a group row are filled by a later setSizes().
SymbolsListViewItem::SymbolsListViewItem(QTreeWidget *tree, const QString &text, const QIcon &icon)
    : StudioTreeWidgetItem(tree)
{
    m_row.text = text;
    setText(0, text);
    setIcon(0, icon);
}

SymbolsListViewItem::SymbolsListViewItem(QTreeWidgetItem *parent, const SymbolRow &row)
    : StudioTreeWidgetItem(parent), m_row(withoutChildren(row))
{
    setUp();
}

void SymbolsListViewItem::setUp()
{
    setText(0, m_row.text);
    if (SymbolsWindow::instance && m_row.icon != SymbolRowIcon::None)
        setIcon(0, SymbolsWindow::instance->rowIcons().icon(m_row.icon));
    const SymbolColumns &columns = shownColumns();
    const QFont font = sharedDisplayFont();
    for (int i = 0; i < symbolColumnCount; ++i) {
        const auto column = SymbolColumn(i);
        const int position = columns.index(column);
        // Position 0 means the column is not shown. Without the skip, its text would overwrite the
        // name in column 0.
        if (position == 0)
            continue;
        setText(position, m_row.columnText(column));
        if (column != SymbolColumn::Section && column != SymbolColumn::Type)
            setFont(position, font);
    }
}

QString SymbolsListViewItem::columnText(int column) const
{
    return m_row.columnText(column, shownColumns());
}

void SymbolsListViewItem::setSizes(std::uint32_t code, std::uint32_t constant, std::uint32_t data)
{
    // Stored before the cells are written, since columnText() reads the row. Sizes of hidden
    // columns are kept as well, ready for a later setUp().
    m_row.setSizes(code, constant, data);
    const SymbolColumns &columns = shownColumns();
    for (SymbolColumn column : {SymbolColumn::Code, SymbolColumn::Const, SymbolColumn::Data}) {
        if (const int position = columns.index(column))
            setText(position, m_row.columnText(column));
    }
}

// Compares the stored rows and not the cell texts, as Qt's own operator would. An item that is in
// no tree has no sort column and compares by column 0.
bool SymbolsListViewItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *row = dynamic_cast<const SymbolsListViewItem *>(&other);
    if (!row)
        return QTreeWidgetItem::operator<(other);
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return m_row.lessThan(row->m_row, column, shownColumns());
}

SymbolsWindowTreeWidget::SymbolsWindowTreeWidget(QWidget *parent) : StudioTreeWidget(parent)
{
    // Fixed sections keep the order on screen equal to the positions that SymbolColumns gives.
    header()->setSectionsMovable(false);
    setAllColumnsShowFocus(true);
    setEmptyMessage(QStringLiteral("No symbols"), 0, -1.0);
    setColumnLines(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

SymbolsListViewItem *SymbolsWindowTreeWidget::currentRow() const
{
    // The cast yields null both without a current item and for an item of another class, so
    // callers need a single test.
    return dynamic_cast<SymbolsListViewItem *>(currentItem());
}

const SymbolInformation *SymbolsWindowTreeWidget::currentSymbol() const
{
    const SymbolsListViewItem *row = currentRow();
    return row ? row->symbol() : nullptr;
}
