#pragma once

// Prints a list view or a tree widget as plain text columns in a fixed-pitch
// font, one row per line, every row of the view (collapsed and hidden ones
// included) in the view's natural order. The same row formatting serves the
// export of a list into a text editor. Windows that print derive from it as
// a second base and attach their view.

#include "widgets/printing/printinterface.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;

namespace QTx {
class ListView;
}

class ListViewPrinter : public PrintInterface
{
public:
    ListViewPrinter();

    // The view printed: the list view when one is attached, else the tree
    // widget. Neither is owned.
    void setListView(QTx::ListView *view) { m_listView = view; }
    void setTreeWidget(QTreeWidget *view) { m_treeWidget = view; }
    QTx::ListView *listView() const { return m_listView; }
    QTreeWidget *treeWidget() const { return m_treeWidget; }

    void beginPrinting(PrintContext &context) override;
    void setPageLayout(const PrintContext &context) override;
    // Rows divided by the rows per page, rounded up; 0 for an empty view.
    int pageCount() override;
    void printPage(int page) override;
    void endPrinting() override {}

    // Measures the widest text of each column (in characters), the rows and
    // the deepest nesting of the attached view.
    void measure();
    // One row as a line: each column of non-zero width padded to its widest
    // text and followed by four spaces; column 0 is indented by four spaces
    // per level and padded to the deepest level. Measure first.
    QString formatRow(const QTreeWidgetItem *item) const;
    // Every row formatted, in print order (measures first).
    QStringList formatAll();
    // The number of ancestors (0 for a top-level row or null).
    static int depth(const QTreeWidgetItem *item);
    // Hands the formatted rows to the GUI host's text-editor export.
    void exportToTextEditor(const QString &title);
    // The same rows as one text, each line followed by "\n", in place of the
    // clipboard's contents (not the selection's).
    void copyToClipboard();

    const QFont &printFont() const { return m_printFont; }
    const PrintContext &context() const { return m_context; }
    int lineSpacing() const { return m_lineSpacing; }
    int ascent() const { return m_ascent; }
    int linesPerPage() const { return m_linesPerPage; }
    int rowCount() const { return m_rowCount; }
    int maxDepth() const { return m_maxDepth; }
    const QVector<int> &columnWidths() const { return m_columnWidths; }

private:
    QTreeWidget *view() const;

    QFont m_printFont;
    PrintContext m_context;
    int m_lineSpacing = 0;
    int m_ascent = 0;
    int m_linesPerPage = 1;
    // One entry per column of the view, whatever their number.
    QVector<int> m_columnWidths;
    int m_rowCount = 0;
    int m_maxDepth = 0;
    QTx::ListView *m_listView = nullptr;
    QTreeWidget *m_treeWidget = nullptr;
};
