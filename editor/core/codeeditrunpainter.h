#pragma once

// Paints the styled runs of one row's text for the row painter: each run's
// background, the wavy underline of a misspelt run and the characters, over
// the part of the row the view can show. On a line whose characters are
// all a space wide a run's place is its columns; elsewhere the runs are
// measured in the units text metrics measure them in, from a point of a
// long line near the view, and none past the view is measured.

#include "editor/core/codeeditrowpainter.h"

#include <QRectF>
#include <QString>

class CodeEditMeasureUnits;

class CodeEditRunPainter
{
public:
    // Columns drawn beyond each side of the view on a clipped run: glyphs
    // (italic, wide) that overhang their cells still show whole.
    static constexpr int clipMargin = 4;

    CodeEditRunPainter(const CodeEditRowPainterParts &parts, QPainter &painter, const CodeEditViewPaint &view);

    // Characters of the runs (and measuring units) walked by paints so far:
    // a test reads it to know that a paint of a long line started near the
    // view.
    static qint64 walkedCharacters() { return s_walked; }

    // The runs of `styled` (the line's styled text) from x `startX` at row
    // y; `drawText` and `drawBackgrounds` choose the layers.
    void paint(int y, CodeEditLine *line, const QString &styled, double startX, bool dimmed, bool drawText,
               bool drawBackgrounds);

private:
    // What one paint draws.
    struct Row
    {
        int y;
        bool dimmed;
        bool drawText;
        bool drawBackgrounds;
    };
    // A measured part of a run that can reach the view.
    struct Piece
    {
        const ushort *text;
        int length;
        double x;
    };

    void paintUniform(const Row &row, CodeEditLine *line, const QString &styled, double startX);
    void paintMeasured(const Row &row, CodeEditLine *line, const QString &styled, double startX);
    // The units of the run the walk is at, from its current one at x:
    // measured up to the view's right edge (then the run is left
    // unfinished) and painted; x moves past them. False when the paint
    // reached the right edge.
    bool paintMeasuredRun(const Row &row, CodeEditMeasureUnits &units, double startX, double &x);
    // A run's background and underline from x over width (width may stop
    // anywhere past the view), then the pen of its text.
    void paintRunDecoration(const Row &row, int style, int attributes, double x, double width);
    // The part of a run's row from x over width that the view can show.
    QRectF visibleSpan(double x, double width, int y) const;
    void paintSpellingSquiggle(double x, double width, int y);
    // Draws characters of a run at x, those that can reach the view on a
    // uniform line.
    void drawText(const ushort *units, int length, double x, int y, bool uniform);

    const CodeEditRowPainterParts &m_parts;
    QPainter &m_painter;
    const CodeEditViewPaint &m_view;
    static inline qint64 s_walked = 0;
};
