#include "widgets/printing/listviewprinter.h"

#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/widgets/textrecorder.h"
#include "widgets/printing/printinterface.h"
#include "widgets/itemviews/qtxlistview.h"
#include "widgets/itemviews/studiolistview.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <memory>

namespace {

// The view kinds the printer takes: a studio list view (as a list view) or
// a plain tree widget.
enum class ViewKind { ListView, TreeWidget };

// A view with its rows; rows are given as (depth, texts...), each row a
// child of the last row one level up.
class ViewFixture
{
public:
    ViewFixture(ViewKind kind, const QStringList &headers)
    {
        if (kind == ViewKind::ListView) {
            auto *view = new StudioListView;
            for (const QString &header : headers)
                view->addColumn(header, 80);
            m_view.reset(view);
            printer.setListView(view);
        } else {
            m_view = std::make_unique<QTreeWidget>();
            m_view->setColumnCount(int(headers.size()));
            m_view->setHeaderLabels(headers);
            for (int column = 0; column < headers.size(); ++column)
                m_view->setColumnWidth(column, 80);
            printer.setTreeWidget(m_view.get());
        }
        m_kind = kind;
    }

    QTreeWidgetItem *add(int depth, const QStringList &texts)
    {
        QTreeWidgetItem *parent = depth > 0 && depth <= m_last.size() ? m_last[depth - 1] : nullptr;
        QTreeWidgetItem *item = nullptr;
        if (m_kind == ViewKind::ListView) {
            auto *view = static_cast<QTx::ListView *>(m_view.get());
            // Appended after the last sibling, as the rows are listed.
            QTreeWidgetItem *after = parent ? (parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr)
                                            : (view->topLevelItemCount()
                                                   ? view->topLevelItem(view->topLevelItemCount() - 1)
                                                   : nullptr);
            item = parent ? new QTx::ListViewItem(parent, after) : new QTx::ListViewItem(view, after);
        } else {
            item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_view.get());
        }
        for (int column = 0; column < texts.size(); ++column)
            item->setText(column, texts[column]);
        m_last.resize(depth + 1);
        m_last[depth] = item;
        return item;
    }

    QTreeWidget *view() const { return m_view.get(); }
    ListViewPrinter printer;

private:
    ViewKind m_kind;
    std::unique_ptr<QTreeWidget> m_view;
    QVector<QTreeWidgetItem *> m_last;
};

void addViewKinds()
{
    QTest::addColumn<int>("kind");
}

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

// Lays the printer out for `lines` lines of its font on `device` (plus a
// part of a line that does not count), returning the painter's line spacing.
int layOut(ListViewPrinter &printer, QPainter &painter, QPaintDevice &device, int lines, int extra)
{
    PrintContext context;
    context.painter = &painter;
    context.printInterface = &printer;
    context.deviceMetrics = &device;
    printer.beginPrinting(context);
    const int spacing = printer.lineSpacing();
    context.deviceRect = QRect(30, 40, 500, lines * spacing + extra);
    printer.setPageLayout(context);
    return spacing;
}

class RecordingHost : public WindowOnlyGuiHost
{
public:
    void exportToTextEditor(const QString &title, const QStringList &lines) override
    {
        exportedTitle = title;
        exportedLines = lines;
        ++exports;
    }
    QString exportedTitle;
    QStringList exportedLines;
    int exports = 0;
};

} // namespace

class TestListViewPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction()
    {
        ListViewPrinter printer;
        QCOMPARE(printer.printFont().pointSize(), 8);
        QVERIFY(QFontInfo(printer.printFont()).fixedPitch());
        QVERIFY(!printer.listView());
        QVERIFY(!printer.treeWidget());
        QCOMPARE(printer.context().painter, nullptr);
        QCOMPARE(printer.context().pageWidth, 0);
        QCOMPARE(printer.pageCount(), 0);
        QCOMPARE(printer.formatRow(nullptr), QString());
    }

    // A tree of depth 2: column 0 indented by four spaces a level and padded
    // to the deepest level, every column padded to its widest text and
    // followed by four spaces.
    void formatTree_data()
    {
        addViewKinds();
        QTest::newRow("list view") << int(ViewKind::ListView);
        QTest::newRow("tree widget") << int(ViewKind::TreeWidget);
    }
    void formatTree()
    {
        QFETCH(int, kind);
        ViewFixture fixture(ViewKind(kind), {QStringLiteral("Name"), QStringLiteral("Value")});
        fixture.add(0, {QStringLiteral("alpha"), QStringLiteral("1")});
        fixture.add(1, {QStringLiteral("beta"), QStringLiteral("22")});
        fixture.add(2, {QStringLiteral("gamma"), QStringLiteral("333")});
        fixture.add(0, {QStringLiteral("delta"), QString()});
        // Collapsed everywhere: every row is printed all the same.
        fixture.view()->collapseAll();

        const QStringList expected{
            QStringLiteral("alpha") + spaces(8) + spaces(4) + QStringLiteral("1  ") + spaces(4),
            spaces(4) + QStringLiteral("beta ") + spaces(4) + spaces(4) + QStringLiteral("22 ") + spaces(4),
            spaces(8) + QStringLiteral("gamma") + spaces(4) + QStringLiteral("333") + spaces(4),
            QStringLiteral("delta") + spaces(8) + spaces(4) + spaces(3) + spaces(4),
        };
        const QStringList lines = fixture.printer.formatAll();
        QCOMPARE(lines, expected);
        QCOMPARE(fixture.printer.rowCount(), 4);
        QCOMPARE(fixture.printer.maxDepth(), 2);
        QCOMPARE(fixture.printer.columnWidths(), (QVector<int>{5, 3}));
        // The second column starts at one position on every line.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(lines[row].indexOf(QString::number(row + 1).repeated(row + 1)), 5 + 8 + 4);
        for (const QString &line : lines) {
            QVERIFY(!line.contains(QLatin1Char('\t')));
            QVERIFY(!line.contains(QLatin1String("Name")));
        }
        QCOMPARE(ListViewPrinter::depth(fixture.view()->topLevelItem(0)->child(0)->child(0)), 2);
        QCOMPARE(ListViewPrinter::depth(fixture.view()->topLevelItem(1)), 0);
        QCOMPARE(ListViewPrinter::depth(nullptr), 0);
    }

    // A column of zero width (or hidden) is left out, but its texts still
    // count in the measuring.
    void zeroWidthColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hide");
        QTest::newRow("list view, zero width") << int(ViewKind::ListView) << false;
        QTest::newRow("list view, hidden") << int(ViewKind::ListView) << true;
        QTest::newRow("tree widget, zero width") << int(ViewKind::TreeWidget) << false;
        QTest::newRow("tree widget, hidden") << int(ViewKind::TreeWidget) << true;
    }
    void zeroWidthColumn()
    {
        QFETCH(int, kind);
        QFETCH(bool, hide);
        ViewFixture fixture(ViewKind(kind), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        fixture.add(0, {QStringLiteral("x"), QStringLiteral("verylongtext"), QStringLiteral("yy")});
        fixture.add(0, {QStringLiteral("xyz"), QStringLiteral("b"), QStringLiteral("y")});
        if (hide)
            fixture.view()->setColumnHidden(1, true);
        else {
            fixture.view()->header()->setMinimumSectionSize(0);
            fixture.view()->setColumnWidth(1, 0);
            QCOMPARE(fixture.view()->columnWidth(1), 0);
        }
        const QStringList lines = fixture.printer.formatAll();
        QCOMPARE(fixture.printer.columnWidths(), (QVector<int>{3, 12, 2}));
        QCOMPARE(lines, (QStringList{QStringLiteral("x  ") + spaces(4) + QStringLiteral("yy") + spaces(4),
                                     QStringLiteral("xyz") + spaces(4) + QStringLiteral("y ") + spaces(4)}));
    }

    // Rows per page from the printable height; the pages in the view's
    // natural order.
    void pages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("printedLines");
        for (int kind : {int(ViewKind::ListView), int(ViewKind::TreeWidget)}) {
            const char *name = kind == int(ViewKind::ListView) ? "list view" : "tree widget";
            QTest::addRow("%s: 45 rows, third page", name) << kind << 45 << 20 << 0 << 3 << 2 << 41 << 5;
            QTest::addRow("%s: 45 rows, first page", name) << kind << 45 << 20 << 5 << 3 << 0 << 1 << 20;
            QTest::addRow("%s: 45 rows, second page", name) << kind << 45 << 20 << 0 << 3 << 1 << 21 << 20;
            QTest::addRow("%s: 40 rows, exactly two pages", name) << kind << 40 << 20 << 0 << 2 << 1 << 21 << 20;
            QTest::addRow("%s: one row", name) << kind << 1 << 20 << 0 << 1 << 0 << 1 << 1;
            QTest::addRow("%s: empty view", name) << kind << 0 << 20 << 0 << 0 << 0 << 0 << 0;
            QTest::addRow("%s: page beyond the last", name) << kind << 45 << 20 << 0 << 3 << 3 << 0 << 0;
            // Lower than a line: one line a page all the same.
            QTest::addRow("%s: lower than a line", name) << kind << 4 << 0 << 3 << 4 << 2 << 3 << 1;
            QTest::addRow("%s: no height", name) << kind << 4 << 0 << -39 << 4 << 3 << 4 << 1;
        }
    }
    void pages()
    {
        QFETCH(int, kind);
        QFETCH(int, rows);
        QFETCH(int, lines);
        QFETCH(int, extra);
        QFETCH(int, pages);
        QFETCH(int, page);
        QFETCH(int, firstRow);
        QFETCH(int, printedLines);
        ViewFixture fixture(ViewKind(kind), {QStringLiteral("Row"), QStringLiteral("Depth")});
        // Nested rows, so that the natural order runs through children.
        for (int row = 1; row <= rows; ++row)
            fixture.add((row - 1) % 3, {QStringLiteral("row %1").arg(row), QString::number((row - 1) % 3)});

        textrecorder::RecordingDevice device;
        QPainter painter(&device);
        const int spacing = layOut(fixture.printer, painter, device, lines, extra);
        QVERIFY(spacing > 0);
        QCOMPARE(fixture.printer.linesPerPage(), std::max(1, lines));
        QCOMPARE(fixture.printer.pageCount(), pages);

        device.clear();
        fixture.printer.printPage(page);
        const auto &texts = device.texts();
        QCOMPARE(int(texts.size()), printedLines);
        const QStringList all = fixture.printer.formatAll();
        for (int line = 0; line < texts.size(); ++line) {
            QCOMPARE(texts[line].text, all[firstRow - 1 + line]);
            QVERIFY(texts[line].text.contains(QStringLiteral("row %1 ").arg(firstRow + line)));
            QCOMPARE(texts[line].position.x(), 0.0);
            QCOMPARE(texts[line].position.y(), qreal(fixture.printer.ascent() + line * spacing));
        }
    }

    // Views of more columns than ten are measured and printed in full.
    void manyColumns_data()
    {
        addViewKinds();
        QTest::newRow("list view") << int(ViewKind::ListView);
        QTest::newRow("tree widget") << int(ViewKind::TreeWidget);
    }
    void manyColumns()
    {
        QFETCH(int, kind);
        QStringList headers;
        QStringList texts;
        QString expected;
        for (int column = 0; column < 12; ++column) {
            headers.append(QStringLiteral("H%1").arg(column));
            texts.append(QStringLiteral("c%1").arg(column).repeated(column % 3 + 1));
            expected += texts.last() + spaces(4);
        }
        ViewFixture fixture(ViewKind(kind), headers);
        fixture.add(0, texts);
        QCOMPARE(fixture.printer.formatAll(), QStringList{expected});
        QCOMPARE(fixture.printer.columnWidths().size(), 12);
        QCOMPARE(fixture.printer.columnWidths()[11], int(texts[11].size()));
    }

    void exportToTextEditor_data()
    {
        addViewKinds();
        QTest::newRow("list view") << int(ViewKind::ListView);
        QTest::newRow("tree widget") << int(ViewKind::TreeWidget);
    }
    void exportToTextEditor()
    {
        QFETCH(int, kind);
        ViewFixture fixture(ViewKind(kind), {QStringLiteral("Name"), QStringLiteral("Value")});
        fixture.add(0, {QStringLiteral("top"), QStringLiteral("1")});
        fixture.add(1, {QStringLiteral("child"), QStringLiteral("2")});
        RecordingHost host;
        setGuiHost(&host);
        fixture.printer.exportToTextEditor(QStringLiteral("Registers"));
        setGuiHost(nullptr);
        QCOMPARE(host.exports, 1);
        QCOMPARE(host.exportedTitle, QStringLiteral("Registers"));
        QCOMPARE(host.exportedLines, fixture.printer.formatAll());
        QCOMPARE(host.exportedLines.size(), 2);
        QVERIFY(host.exportedLines[1].startsWith(spaces(4) + QStringLiteral("child")));
    }

    void noView()
    {
        ListViewPrinter printer;
        textrecorder::RecordingDevice device;
        QPainter painter(&device);
        layOut(printer, painter, device, 10, 0);
        QCOMPARE(printer.pageCount(), 0);
        printer.printPage(0);
        QVERIFY(device.texts().isEmpty());
        QCOMPARE(printer.formatAll(), QStringList());
    }
};

TESSARY_GUI_TEST_MAIN(TestListViewPrinter)
#include "tst_listviewprinter.moc"
