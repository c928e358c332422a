#pragma once

// Paints the rows of one view of a code editor: the margin (icon gutter,
// line numbers or addresses, fold gutter), the line fills, the styled text
// with its selection and delimiter boxes, highlights, diagnostic squiggles,
// the caret and the inline diagnostic. CodeEdit::paintView makes one per
// paint of a view and hands it the rows top to bottom.

#include "editor/document/codeeditposition.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QtGlobal>

#include <utility>

class CodeDocument;
class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditFolding;
class CodeEditLine;
class CodeEditParser;
class CodeEditPixmaps;
class CodeEditSearch;
class CodeEditSelectionQueries;
class CodeEditTextMetrics;
class QPainter;
class QPainterPath;
class QPalette;
class QPixmap;
struct CodeEditDisplayFlags;
struct CodeEditFontState;
struct CodeEditPaintState;
struct CodeEditSettingsState;

// What a row painter asks of the editor beyond its parts: its palette, the
// margin icons, the typing mode and the per-line answers of the editor kind
// (a disassembly view has its own addresses and breakpoints).
class CodeEditRowPaintHost
{
public:
    virtual const QPalette &palette() const = 0;
    virtual CodeEditPixmaps &pixmaps() = 0;
    virtual bool overwriteMode() const = 0;
    // The breakpoint image of a line (0 none); `disabled` tells a trace point.
    virtual int breakpointKind(int lineIndex, CodeEditLine *line, bool &disabled) = 0;
    // -1 when the line has no address.
    virtual qint64 lineAddress(int lineIndex) = 0;
    virtual int addressDigits() const = 0;

protected:
    ~CodeEditRowPaintHost() = default;
};

// The parts of the editor a row painter reads.
struct CodeEditRowPainterParts
{
    // The lines and folds painted, and the file the debugger knows them by.
    CodeDocument &document;
    // The tab size, the white space shown and the caret styles.
    const CodeEditSettingsState &settings;
    // The cell size and the fonts.
    const CodeEditFontState &fonts;
    // The gutter widths, the line number mode and the highlights painted.
    const CodeEditDisplayFlags &displayFlags;
    const CodeEditCaret &caret;
    const CodeEditCoordinates &coordinates;
    const CodeEditTextMetrics &metrics;
    const CodeEditSelectionQueries &selection;
    // The highlighted matches.
    const CodeEditSearch &search;
    const CodeEditFolding &folding;
    // The delimiter match, the fold highlight, the dimming (turned off by a
    // line with code) and the guides.
    CodeEditPaintState &paintState;
    // Null for plain text.
    CodeEditParser *parser;
    CodeEditRowPaintHost &host;
};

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
    // The execution line shows in the focused colour.
    bool editorHasFocus = false;
    int caretY = -1;
    CodeEditBufferPosition caretDisplay;
};

class CodeEditRowPainter
{
public:
    CodeEditRowPainter(const CodeEditRowPainterParts &parts, QPainter &painter, const CodeEditViewPaint &view);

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
    // The links of the display columns [fromColumn, toColumn), found again.
    void scanLinkStretch(CodeEditLine *line, const QString &styled, int fromColumn, int toColumn);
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
    // The layers of a row's text: the styled runs, the selection and the delimiter boxes.
    void paintTextRuns(int y, CodeEditLine *line, const QString &styled, double startX, bool dimmed, bool drawText,
                       bool drawBackgrounds);
    void paintSelectionSpan(int lineIndex, CodeEditLine *line, const QColor &color, int y);
    void paintDelimiterMatch(int lineIndex, CodeEditLine *line, bool fill, bool outline, int y);

private:
    // The wave under a diagnostic from x over width, in coordinates from
    // x; built over the part the view can show.
    QPainterPath squigglePath(double x, double width, double amplitude) const;
    // The buffer columns of the line that can reach the view (with the
    // clip margin); all of them on a short line whose widths are not a
    // space each.
    std::pair<int, int> visibleBufferColumns(CodeEditLine *line) const;
    // The display columns that reach the view, without the clip margin.
    std::pair<int, int> visibleDisplayColumns(CodeEditLine *line) const;
    // A highlight match starting this many columns left of the view still
    // shows; a longer one from further left does not.
    static constexpr int longestHighlight = 1024;

    CodeEditRowPainterParts m_parts;
    QPainter &m_painter;
    CodeEditViewPaint m_view;
    // What the debugger says of the row being painted.
    bool m_executionRow = false;
    bool m_hasCode = false;
};
