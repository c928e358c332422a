#pragma once

// The code editor's text size and its printing. An editor owns one
// (`CodeEdit::printing`); the text-size commands are CodeEdit's slots (the
// editor commands reach them by name) and call it: the text-size commands
// (codeeditprintoperations.cpp) and the print state that the editor's
// PrintInterface operations keep between the calls of a print run
// (codeeditprinting.cpp). A printed page holds plain rows of the document
// in the colour scheme's colours and its bold, italic and underline
// effects, in the application's default font; nothing of the margin, the
// selection or the backgrounds is printed.

#include "widgets/printing/printinterface.h"

#include <QFont>

#include <array>

class CodeEdit;
class QPainter;

class CodeEditPrintOperations
{
public:
    explicit CodeEditPrintOperations(CodeEdit &editor) : m_editor(editor) {}
    CodeEditPrintOperations(const CodeEditPrintOperations &) = delete;
    CodeEditPrintOperations &operator=(const CodeEditPrintOperations &) = delete;

    // --- Text size. Point sizes stay within these bounds.
    static constexpr int SmallestTextSize = 6;
    static constexpr int LargestTextSize = 36;

    // One point larger (smaller) unless at the bound; the editor then keeps
    // its own size (and margin-icon cache) and the size becomes "Text
    // Editor/Font", which every editor without a size of its own follows.
    void increaseTextSize();
    void decreaseTextSize();
    // Back to "Text Editor/Font" (the first fixed-pitch font at 10 points
    // when neither the setting nor its default names one).
    void restoreTextSize();
    // While an application pop-up (the text-size pop-up) is open: stores
    // the editor's font as "Text Editor/Font" and closes the pop-up. Does
    // nothing otherwise.
    void saveTextSize();

    // 2 x the line height with "Text Editor/Icon Gutter" on, else 0;
    // repaints (or marks the repaint pending) when the width changed.
    void updateIconGutterWidth();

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
    void changeTextSize(int delta);
    void printRow(QPainter &painter, int lineIndex, int y);
    CodeEdit &m_editor;
};
