/*
 * Tests the printing of tree lists, from the page geometry up to finished PDF files. PrintContext
 * turns page settings in millimetres into a printable rectangle and, given a device, into that
 * device's pixels. For real output a ListViewPrinter formats a tree, printDocument paints it to a
 * PDF writer, and the command line tools pdfinfo and pdftotext read the file back. The lines found
 * there are compared with the printer's own formatted lines.
 */
#include "widgets/printing/listviewprinter.h"
#include "widgets/printing/printdriver.h"
#include "widgets/printing/printinterface.h"

#include "tests/guitest.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cmath>
#include <memory>

namespace {

// A tool that does not start, runs longer than 30 seconds or exits with an error gives an empty
// string. Callers notice it because their next check on the output fails.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A tree of `rows` rows, nested three deep in turn (each row below the one
// before it, then back to the top).
std::unique_ptr<QTreeWidget> nestedTree(int rows)
{
    auto tree = std::make_unique<QTreeWidget>();
    tree->setColumnCount(2);
    for (int column = 0; column < 2; ++column)
        tree->setColumnWidth(column, 80);
    // Holds the latest item of each depth. The depth runs 0, 1, 2 and starts over, so the parent
    // slot is filled before it is read: row 2 goes below row 1, row 3 below row 2, and row 4 is at
    // the top again.
    QTreeWidgetItem *last[3] = {};
    for (int row = 1; row <= rows; ++row) {
        const int depth = (row - 1) % 3;
        auto *item = depth == 0 ? new QTreeWidgetItem(tree.get()) : new QTreeWidgetItem(last[depth - 1]);
        // Padding to three digits and numbering the values by sevens make each row distinct: row 7
        // reads "row007" and "value 49".
        item->setText(0, QStringLiteral("row%1").arg(row, 3, 10, QLatin1Char('0')));
        item->setText(1, QStringLiteral("value %1").arg(row * 7));
        last[depth] = item;
    }
    return tree;
}

PrintSettings settingsFor(int pageSize, int orientation)
{
    PrintSettings settings;
    settings.pageSize = pageSize;
    settings.orientation = orientation;
    return settings;
}

// Prints the tree to a PDF file; the number of pages printed.
int printToPdf(QTreeWidget *tree, ListViewPrinter &printer, const QString &path, const PrintSettings &settings)
{
    // The printer comes from the caller, who reads its lines per page and formatted lines after
    // printing. The writer is local, so the file is closed by the time this returns.
    printer.setTreeWidget(tree);
    QPdfWriter writer(path);
    return printDocument(writer, printer, settings);
}

int leadingSpaces(const QString &line)
{
    int count = 0;
    while (count < line.size() && line[count] == QLatin1Char(' '))
        ++count;
    return count;
}

} // namespace

class TestPrintDriver : public QObject
{
    Q_OBJECT

private:
    // Removed together with the PDF files in it when the test object is destroyed.
    QTemporaryDir m_directory;

private Q_SLOTS:
    // The page of the settings in the context, the device's pixels in the
    // printable area.
    void contextFromSettings_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("page");
        QTest::newRow("A4 portrait") << 0 << 0 << QSize(210, 297);
        QTest::newRow("A4 landscape") << 0 << 1 << QSize(297, 210);
        QTest::newRow("Letter landscape") << 2 << 1 << QSize(279, 215);
        // This size is wider than tall even in portrait. Orientation 1 swaps the two sides of a
        // size and does not force the longer one to be the width.
        QTest::newRow("Ledger portrait") << 28 << 0 << QSize(432, 279);
        QTest::newRow("damaged 99 as A4") << 99 << 0 << QSize(210, 297);
        // An unknown page size falls back to A4, but the orientation is still applied, so the
        // sides are swapped.
        QTest::newRow("damaged -1 as A4") << -1 << 1 << QSize(297, 210);
    }
    void contextFromSettings()
    {
        QFETCH(int, pageSize);
        QFETCH(int, orientation);
        QFETCH(QSize, page);
        PrintSettings settings = settingsFor(pageSize, orientation);
        // Four different margins, so a mix-up of two sides shows. For A4 portrait the printable
        // area starts at 10, 30 and measures 210 - 10 - 20 = 180 by 297 - 30 - 5 = 262.
        settings.leftMargin = 10;
        settings.rightMargin = 20;
        settings.topMargin = 30;
        settings.bottomMargin = 5;
        PrintContext context;
        context.setPage(settings);
        QCOMPARE(QSize(context.pageWidth, context.pageHeight), page);
        QCOMPARE(context.pageRect, QRect(10, 30, page.width() - 30, page.height() - 35));
        QImage device(10, 10, QImage::Format_ARGB32);
        // The two axes get different resolutions, so using one for the other shows.
        device.setDotsPerMeterX(11811); // 300 dpi
        device.setDotsPerMeterY(3780);  // 96 dpi
        context.setDevice(&device);
        QCOMPARE(context.deviceMetrics, static_cast<const QPaintDevice *>(&device));
        // Millimetres are divided by 25.4 to get inches, multiplied by the dots per inch of the
        // axis and cut to whole pixels. A4 portrait gives 118, 113, 2125 and 990, where rounding
        // would give 2126 for the width.
        QCOMPARE(context.deviceRect, QRect(int(10 * 300 / 25.4), int(30 * 96 / 25.4),
                                           int((page.width() - 30) * 300 / 25.4),
                                           int((page.height() - 35) * 96 / 25.4)));
        context.setDevice(nullptr);
        QCOMPARE(context.deviceRect, QRect());
    }

    // Real output: the pages of a tree list read back from the PDF.
    void pdfOutput_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("points");
        QTest::newRow("A4 portrait") << 0 << 0 << QSize(595, 842);
        // PDF points are 1/72 inch, so 11 by 8.5 inches make 792 by 612. The whole millimetres
        // used in the context test would give about 791 by 609 instead.
        QTest::newRow("Letter landscape") << 2 << 1 << QSize(792, 612);
    }
    void pdfOutput()
    {
        QFETCH(int, pageSize);
        QFETCH(int, orientation);
        QFETCH(QSize, points);
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        REQUIRE_TOOL(pdfinfo, "pdfinfo", "poppler-utils");
        REQUIRE_TOOL(pdftotext, "pdftotext", "poppler-utils");
        QVERIFY(m_directory.isValid());
        const PrintSettings settings = settingsFor(pageSize, orientation);

        // A first run tells the lines a page holds.
        ListViewPrinter measuring;
        const auto probe = nestedTree(1);
        QCOMPARE(printToPdf(probe.get(), measuring, m_directory.filePath(QStringLiteral("probe.pdf")), settings), 1);
        const int perPage = measuring.linesPerPage();
        // The last page is to hold five rows, so a full page has to take more than that for it to
        // be partly filled.
        QVERIFY(perPage > 5);

        // Fills two pages and leaves five rows for a third. With 50 lines a page that is 105 rows,
        // printed as 50, 50 and 5.
        const int rows = 2 * perPage + 5;
        const auto tree = nestedTree(rows);
        ListViewPrinter printer;
        // The data tag gives each row its own file. Blanks in the tag do no harm, as the path is
        // passed to the tools as a single argument.
        const QString path = m_directory.filePath(QStringLiteral("tree-%1.pdf").arg(QTest::currentDataTag()));
        QCOMPARE(printToPdf(tree.get(), printer, path, settings), 3);
        QCOMPARE(printer.linesPerPage(), perPage);

        const QString info = runTool(pdfinfo, {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+3$"),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(info));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                               QRegularExpression::MultilineOption)
                .match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QCOMPARE(QSize(int(std::lround(size.captured(1).toDouble())), int(std::lround(size.captured(2).toDouble()))),
                 points);

        // The layout option keeps indents and columns as blanks, and the final dash sends the text
        // to standard output, where runTool collects it.
        const QString text = runTool(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QStringList pages = text.split(QLatin1Char('\f'));
        // pdftotext ends pages with a form feed, so splitting leaves an empty piece after the last
        // page that must not count as one.
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QCOMPARE(pages.size(), 3);
        const QStringList expected = printer.formatAll();
        // Runs on across the pages, so a row lost or printed twice at a page break shifts the
        // comparison and fails.
        int row = 0;
        for (int page = 0; page < 3; ++page) {
            QStringList lines = pages[page].split(QLatin1Char('\n'));
            lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
            QCOMPARE(int(lines.size()), page < 2 ? perPage : 5);
            // pdftotext places the text after the page's own left margin.
            int margin = INT_MAX;
            for (const QString &line : lines)
                margin = std::min(margin, leadingSpaces(line));
            for (const QString &line : lines) {
                const QString wanted = expected[row];
                // Blanks are folded because the layout option may space the columns differently
                // from the printer. The indent is therefore compared separately below.
                QCOMPARE(line.simplified(), wanted.simplified());
                // The indent of the nesting: four blanks a level.
                QCOMPARE(leadingSpaces(line) - margin, leadingSpaces(wanted));
                ++row;
            }
        }
        QCOMPARE(row, rows);
    }

    void unopenableDevice()
    {
        ListViewPrinter printer;
        const auto tree = nestedTree(3);
        printer.setTreeWidget(tree.get());
        // The directory does not exist, so the file cannot be opened. Failure is reported as -1,
        // which cannot be mistaken for a number of pages.
        QPdfWriter writer(QStringLiteral("/nonexistent-directory/out.pdf"));
        QCOMPARE(printDocument(writer, printer, settingsFor(0, 0)), -1);
    }
};

TESSARY_GUI_TEST_MAIN(TestPrintDriver)
#include "tst_printdriver.moc"
