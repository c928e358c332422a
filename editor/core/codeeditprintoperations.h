#pragma once

// How a code editor prints: the print state the editor's PrintInterface
// operations keep between the calls of a print run (codeeditprinting.cpp).
// An editor owns one (`CodeEdit::printing`), given the document's buffer, the
// text metrics that style a line and the editor's options (tab size, white
// space shown). A printed page holds plain rows of the document in the
// colour scheme's colours and its bold, italic and underline effects, in
// the application's default font; nothing of the margin, the selection or
// the backgrounds is printed.

#include "widgets/printing/printinterface.h"

#include <QFont>

#include <array>

class CodeEditBuffer;
class CodeEditTextMetrics;
class QPainter;
struct CodeEditOptions;

class CodeEditPrintOperations
{
public:
    CodeEditPrintOperations(const CodeEditBuffer &buffer, CodeEditTextMetrics &metrics, const CodeEditOptions &options)
        : m_buffer(buffer), m_metrics(metrics), m_options(options)
    {
    }
    CodeEditPrintOperations(const CodeEditPrintOperations &) = delete;
    CodeEditPrintOperations &operator=(const CodeEditPrintOperations &) = delete;

    // --- Print state, kept from beginPrinting to the last printPage.
    // The context of the run: its painter and the page body in device pixels.
    PrintContext printContext;
    int printLineSpacing = 0;
    int printAscent = 0;
    // Indexed by a colour-scheme entry's effect bits: bit 0 bold, bit 1
    // italic, bit 2 underlined.
    std::array<QFont, 8> printFonts;
    int printLinesPerPage = 0;

    // The steps of CodeEdit's PrintInterface operations.
    void preparePrintFonts(const PrintContext &context);
    // At least one line a page on a body lower than a line; 0 when the body
    // has no width or height (margins that fill the page) or no font was
    // measured.
    int linesPerPageOf(const PrintContext &context) const;
    int printPageCount() const;
    // The document's lines; none for an empty document.
    int printedLineCount() const;
    void printDocumentPage(int page);

private:
    void printRow(QPainter &painter, int lineIndex, int y);

    const CodeEditBuffer &m_buffer;
    CodeEditTextMetrics &m_metrics;
    const CodeEditOptions &m_options;
};
