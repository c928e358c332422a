#pragma once

// Paints the rows of one view of a code editor: the margin (icon gutter,
// line numbers or addresses, fold gutter), the line fills, the styled text
// with its selection and delimiter boxes, highlights, diagnostic squiggles,
// the caret and the inline diagnostic. CodeEdit::paintView makes one per
// paint of a view and hands it the rows top to bottom.

#include "editor/document/codeeditposition.h"

#include <QColor>
#include <QRect>

class CodeEdit;
class CodeEditLine;
class QPainter;
class QPixmap;

// What a row painter needs to know of the view being painted.
struct CodeEditViewPaint
{
    QRect rect;
    QRect eventRect;
    int viewIndex = 0;
    bool isCurrentView = false;
    int leftColumn = 0;
    int topRow = 0;
    // The x where the text starts (the margin width).
    int textStart = 0;
    bool hasSelection = false;
    bool showDebugMarkers = false;
    int caretY = -1;
    CodeEditBufferPosition caretDisplay;
};

class CodeEditRowPainter
{
public:
    CodeEditRowPainter(CodeEdit &editor, QPainter &painter, const CodeEditViewPaint &view);

    // Paints the rows top to bottom (rows + 1 of them), skipping the bodies
    // of folds collapsed in the view.
    void paintRows(int visibleRows);
    void paintGuides();
    // The line from the first matched delimiter to the second.
    void paintConnector();
    // Paints one row; `line` is null for a row past the document's end.
    void paintRow(int lineIndex, int y, CodeEditLine *line);
    // The x in the view of a display column of a line.
    double columnX(CodeEditLine *line, int displayColumn) const;

private:
    void paintMargin(int lineIndex, int y, CodeEditLine *line);
    void paintLineNumber(int lineIndex, int y, CodeEditLine *line);
    void paintLineFills(int lineIndex, int y, CodeEditLine *line, const QString &styled);
    void paintGutterIcons(int y, CodeEditLine *line, int breakpoint, bool disabled);
    void paintFoldMark(int lineIndex, int y, CodeEditLine *line);
    void paintHighlights(int y, CodeEditLine *line);
    void paintTextAndSelection(int lineIndex, int y, CodeEditLine *line, const QString &styled, bool dimmed);
    void paintSquiggles(int y, CodeEditLine *line);
    void paintCaret(int lineIndex, int y);
    void paintInlineDiagnostic(int lineIndex, int y, CodeEditLine *line);
    void scanLinks(CodeEditLine *line, const QString &styled);
    bool isSelectedRow(int lineIndex) const;
    bool isCaretRow(int lineIndex) const;
    void fillTextArea(int y, const QColor &color);
    QColor colour(int entry) const;
    // The breakpoint kind (0 none) and whether the debugger has code for the
    // line, asked once and kept in the line's flags.
    int breakpointState(int lineIndex, CodeEditLine *line, bool &disabled);
    bool lineHasCode(int lineIndex, CodeEditLine *line);
    void drawGutterPixmap(int y, const QPixmap &pixmap);
    // The caret shape of the editor's typing mode.
    int caretStyle() const;

public:
    // Parts of a row CodeEdit::paintTextRuns and its friends draw.
    void paintTextRuns(int y, CodeEditLine *line, const QString &styled, double startX, bool dimmed, bool drawText,
                       bool drawBackgrounds);
    void paintSelectionSpan(int lineIndex, CodeEditLine *line, const QColor &color, int y);
    void paintDelimiterMatch(int lineIndex, CodeEditLine *line, bool fill, bool outline, int y);

private:
    CodeEdit &m_editor;
    QPainter &m_painter;
    CodeEditViewPaint m_view;
    // What the debugger says of the row being painted.
    bool m_executionRow = false;
    bool m_hasCode = false;
};
