/*
 * Turns the rows of a tree into padded text lines, then paints them page by page or collects them
 * for export. A print run goes through beginPrinting, setPageLayout, pageCount and printPage in
 * that order, because each step reads members the earlier ones filled: line height first, then
 * lines per page and column widths. Export and clipboard need no such run, since formatAll
 * measures for itself.
 */
#include "widgets/printing/listviewprinter.h"

#include "support/gui/guihost.h"
#include "widgets/itemviews/qtxlistview.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

const QString columnSeparator = QStringLiteral("    ");

} // namespace

ListViewPrinter::ListViewPrinter()
    : m_printFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    m_printFont.setPointSize(8);
}

QTreeWidget *ListViewPrinter::view() const
{
    // The cast needs the complete QTx::ListView type, which the header only forward-declares.
    return m_listView ? static_cast<QTreeWidget *>(m_listView) : m_treeWidget;
}

void ListViewPrinter::beginPrinting(PrintContext &context)
{
    if (!context.painter)
        return;
    context.painter->setFont(m_printFont);
    // Taken from the painter after its font is set, so the spacing is in the units of the device
    // being printed on.
    const QFontMetrics metrics = context.painter->fontMetrics();
    m_lineSpacing = metrics.lineSpacing();
    m_ascent = metrics.ascent();
}

void ListViewPrinter::setPageLayout(const PrintContext &context)
{
    m_context = context;
    // A printable area lower than one line still prints a line per page, so
    // that the page count never divides by zero.
    const int height = context.deviceRect.bottom() - context.deviceRect.top() + 1;
    // A height of 1000 with a spacing of 30 gives 33 lines.
    m_linesPerPage = std::max(1, height / std::max(1, m_lineSpacing));
    measure();
}

int ListViewPrinter::pageCount()
{
    // 70 rows at 33 lines per page give (70 + 32) / 33 = 3 pages.
    return (m_rowCount + m_linesPerPage - 1) / m_linesPerPage;
}

void ListViewPrinter::printPage(int page)
{
    QPainter *painter = m_context.painter;
    QTreeWidget *tree = view();
    if (!painter || !tree || page < 0)
        return;
    painter->setPen(Qt::black);
    painter->setFont(m_printFont);
    // Each page walks from the first row again, so pages can be printed in any order. With 33
    // lines per page, page 2 skips 66 rows; a page past the end draws nothing.
    QTreeWidgetItemIterator row(tree);
    for (int skipped = 0; *row && skipped < page * m_linesPerPage; ++skipped)
        ++row;
    // drawText takes the baseline, so the ascent keeps the first line's letters below the top
    // edge.
    for (int line = 0; line < m_linesPerPage && *row; ++line, ++row)
        painter->drawText(0, m_ascent + line * m_lineSpacing, formatRow(*row));
}

void ListViewPrinter::measure()
{
    m_rowCount = 0;
    m_maxDepth = 0;
    QTreeWidget *tree = view();
    const int columns = tree ? tree->columnCount() : 0;
    m_columnWidths.fill(0, columns);
    if (!tree)
        return;
    for (QTreeWidgetItemIterator row(tree); *row; ++row) {
        ++m_rowCount;
        m_maxDepth = std::max(m_maxDepth, depth(*row));
        for (int column = 0; column < columns; ++column) {
            const int length = int((*row)->data(column, Qt::DisplayRole).toString().size());
            m_columnWidths[column] = std::max(m_columnWidths[column], length);
        }
    }
}

QString ListViewPrinter::formatRow(const QTreeWidgetItem *item) const
{
    QString line;
    QTreeWidget *tree = view();
    if (!tree || !item)
        return line;
    const int rowDepth = depth(item);
    for (int column = 0; column < tree->columnCount(); ++column) {
        // Skipped columns were measured all the same, so widths stay indexed by the view's own
        // column number.
        if (tree->isColumnHidden(column) || tree->columnWidth(column) == 0)
            continue;
        QString piece = item->data(column, Qt::DisplayRole).toString();
        if (column < m_columnWidths.size() && piece.size() < m_columnWidths[column])
            piece = piece.leftJustified(m_columnWidths[column], QLatin1Char(' '));
        if (column == 0) {
            piece.prepend(columnSeparator.repeated(rowDepth));
            // At depth 1 of 3, four spaces go before the text and eight after it, so column 1
            // starts at the same place in each row.
            piece.append(columnSeparator.repeated(std::max(0, m_maxDepth - rowDepth)));
        }
        line += piece + columnSeparator;
    }
    return line;
}

QStringList ListViewPrinter::formatAll()
{
    measure();
    QStringList lines;
    if (QTreeWidget *tree = view()) {
        for (QTreeWidgetItemIterator row(tree); *row; ++row)
            lines.append(formatRow(*row));
    }
    return lines;
}

int ListViewPrinter::depth(const QTreeWidgetItem *item)
{
    int levels = 0;
    for (const QTreeWidgetItem *parent = item ? item->parent() : nullptr; parent; parent = parent->parent())
        ++levels;
    return levels;
}

void ListViewPrinter::exportToTextEditor(const QString &title)
{
    guiHost()->exportToTextEditor(title, formatAll());
}

void ListViewPrinter::copyToClipboard()
{
    QString text;
    for (const QString &line : formatAll())
        text += line + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}
