// How a code editor prints itself: rows of the document, a page at a time,
// in the application's default font with the colour scheme's colours and
// effects. The print driver calls the PrintInterface operations in order:
// begin (fonts and metrics on the run's painter), page layout (lines a
// page), page count, then each page with the painter at the body's corner.

#include "editor/core/codeeditprintoperations.h"

#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditstyledtext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

// --- CodeEdit's PrintInterface

void CodeEdit::beginPrinting(PrintContext &context)
{
    // Rows are styled one by one: the states carried from line to line
    // (comments that span lines) must be up to date first.
    buffer.updateColouring(fields.options.foldOptions);
    printing.preparePrintFonts(context);
}

void CodeEdit::setPageLayout(const PrintContext &context)
{
    printing.printContext = context;
    printing.printLinesPerPage = printing.linesPerPageOf(context);
}

int CodeEdit::pageCount()
{
    return printing.printPageCount();
}

void CodeEdit::printPage(int page)
{
    printing.printDocumentPage(page);
}

void CodeEdit::endPrinting() {}

// --- The steps

void CodeEditPrintOperations::preparePrintFonts(const PrintContext &context)
{
    QPainter *painter = context.painter;
    if (!painter)
        return;
    const QFont base;
    painter->setFont(base);
    printLineSpacing = painter->fontMetrics().lineSpacing();
    printAscent = painter->fontMetrics().ascent();
    for (int variant = 0; variant < int(printFonts.size()); ++variant) {
        QFont font = base;
        font.setWeight(variant & ColorSchemeEntry::Bold ? QFont::Bold : QFont::Normal);
        font.setItalic(variant & ColorSchemeEntry::Italic);
        font.setUnderline(variant & ColorSchemeEntry::Underline);
        printFonts[std::size_t(variant)] = font;
        painter->setFont(font);
        printLineSpacing = std::max(printLineSpacing, painter->fontMetrics().lineSpacing());
        printAscent = std::max(printAscent, painter->fontMetrics().ascent());
    }
}

int CodeEditPrintOperations::linesPerPageOf(const PrintContext &context) const
{
    // Margins that meet or cross leave a body of no or negative size.
    const int bodyWidth = context.deviceRect.right() - context.deviceRect.left() + 1;
    const int bodyHeight = context.deviceRect.bottom() - context.deviceRect.top() + 1;
    if (bodyWidth <= 0 || bodyHeight <= 0 || printLineSpacing <= 0)
        return 0;
    return std::max(1, bodyHeight / printLineSpacing);
}

int CodeEditPrintOperations::printPageCount() const
{
    const int perPage = linesPerPageOf(printContext);
    if (perPage <= 0)
        return 0;
    const int lines = printedLineCount();
    return (perPage + lines - 1) / perPage;
}

int CodeEditPrintOperations::printedLineCount() const
{
    // The buffer keeps one line in an empty document; it prints no page.
    const int lines = m_buffer.lineCount();
    return lines == 1 && m_buffer.lineAt(0)->text.isEmpty() ? 0 : lines;
}

void CodeEditPrintOperations::printDocumentPage(int page)
{
    QPainter *painter = printContext.painter;
    const int perPage = linesPerPageOf(printContext);
    if (!painter || !painter->isActive() || perPage <= 0 || page < 0)
        return;
    const int lines = printedLineCount();
    // In 64 bits: a page number from a scroll bar may be any int.
    const qint64 first = qint64(page) * perPage;
    for (int row = 0; row < perPage && first + row < lines; ++row)
        printRow(*painter, int(first + row), row * printLineSpacing);
}

void CodeEditPrintOperations::printRow(QPainter &painter, int lineIndex, int y)
{
    // The buffer's parser is the editor's: the colouring sets both.
    const CodeEditStyledText &styled =
        m_metrics.styleLine(m_buffer.parser, m_buffer.lineAt(lineIndex), m_options.tabSize, m_options.viewWhiteSpace);
    const ColorSchemes &schemes = ColorSchemes::instance();
    // Style markers choose the entry of the next run; attribute markers
    // (squiggles, heading lines) are not printed.
    CodeEditStyledRuns runs(styled.data(), styled.length());
    double x = 0;
    while (runs.next()) {
        const ColorSchemeEntry &entry = schemes.entry(runs.style);
        const QFont &font = printFonts[std::size_t(entry.effects & 7)];
        painter.setFont(font);
        painter.setPen(entry.color.isValid() ? entry.color : QColor(Qt::black));
        const QString text = runs.runText();
        painter.drawText(QPointF(x, y + printAscent), text);
        x += QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    }
}
