#include "editor/core/codeeditrunpainter.h"

#include "editor/companions/colorschemes.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditmeasureunits.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditstyledtext.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The colour-scheme entry of the wavy underline of misspelt text.
constexpr int SpellingUnderline = 33;

} // namespace

CodeEditRunPainter::CodeEditRunPainter(const CodeEditRowPainterParts &parts, QPainter &painter,
                                       const CodeEditViewPaint &view)
    : m_parts(parts), m_painter(painter), m_view(view)
{
}

void CodeEditRunPainter::paint(int y, CodeEditLine *line, const QString &styled, double startX, bool dimmed,
                               bool drawText, bool drawBackgrounds)
{
    const Row row{y, dimmed, drawText, drawBackgrounds};
    if (m_parts.metrics.isUniformWidthLine(line))
        paintUniform(row, line, styled, startX);
    else
        paintMeasured(row, line, styled, startX);
    m_painter.setFont(m_parts.fonts.textFont);
}

void CodeEditRunPainter::paintUniform(const Row &row, CodeEditLine *line, const QString &styled, double startX)
{
    const double spaceWidth = m_parts.fonts.spaceWidth;
    // Semantic tokens are looked up by buffer column; the walk keeps it in
    // step with the display column, once over the line's text.
    const bool tokens = line && line->hasAnnotationOfKind(3);
    CodeEditColumnWalk walk = m_parts.coordinates.columnWalk(line);
    // The walk starts at the point of a long line kept last before the
    // view, found by halving; with semantic tokens (a token starting where
    // a run does gives it its style) at a point where a style marker
    // follows, on a line without tabs (whose buffer columns are its display
    // columns), else at the line's start.
    const int firstShown =
        int(std::floor((m_view.eventRect.left() - startX) / std::max(spaceWidth, 1.0))) - clipMargin;
    const CodeEditParsePoint from = firstShown <= 0 || (tokens && line->containsTab())
                                      ? CodeEditParsePoint()
                                      : m_parts.metrics.runPointAtColumn(line, firstShown, tokens);
    int displayColumn = from.input;
    double x = startX + from.input * spaceWidth;
    CodeEditStyledRuns runs(styled);
    runs.startAt(from.output, from.style, from.attributes);
    while (x < m_view.eventRect.right() + 1 && runs.next()) {
        const int length = runs.runLength;
        s_walked += length;
        // A run left of the view costs no font and no measure: a long line
        // may hold millions of runs.
        const double width = length * spaceWidth;
        if (x + width > m_view.eventRect.left()) {
            paintRunDecoration(row, runs.style, runs.attributes, x, width);
            if (row.drawText)
                drawText(runs.run, length, x, row.y, true);
        }
        x += width;
        displayColumn += length;
        if (tokens) {
            // A semantic token starting after the run chooses its own style.
            const int column = walk.bufferColumn(displayColumn);
            if (const CodeEditLineAnnotation *token = column >= 0 ? line->annotationAt(3, column) : nullptr)
                runs.style = token->value;
        }
    }
}

void CodeEditRunPainter::paintMeasured(const Row &row, CodeEditLine *line, const QString &styled, double startX)
{
    const bool tokens = line && line->hasAnnotationOfKind(3);
    // The walk starts at a point of a long line a little left of the view
    // (nothing before it is drawn); with semantic tokens, which are looked
    // up from the line's start, at the start.
    const double overhang = clipMargin * m_parts.fonts.spaceWidth;
    const CodeEditMeasurePoint from =
        tokens ? CodeEditMeasurePoint()
               : m_parts.metrics.measurePointAtX(line, m_view.eventRect.left() - overhang - 1 - startX);
    CodeEditMeasureUnits units(styled, from);
    CodeEditColumnWalk walk = m_parts.coordinates.columnWalk(line);
    double x = startX + from.x;
    while (x < m_view.eventRect.right() + 1 && units.next()) {
        s_walked += units.length();
        if (!units.startsRun() || !units.endsRun()) {
            if (!paintMeasuredRun(row, units, startX, x))
                break;
        } else {
            const double width = m_parts.metrics.unitAdvance(units);
            if (x + width > m_view.eventRect.left()) {
                paintRunDecoration(row, units.point().style, units.point().attributes, x, width);
                if (row.drawText)
                    drawText(units.text(), units.length(), x, row.y, false);
            }
            units.passed(width);
            x += width;
        }
        if (tokens) {
            const int column = walk.bufferColumn(units.point().column);
            if (const CodeEditLineAnnotation *token = column >= 0 ? line->annotationAt(3, column) : nullptr)
                units.setStyle(token->value);
        }
    }
}

bool CodeEditRunPainter::paintMeasuredRun(const Row &row, CodeEditMeasureUnits &units, double startX, double &x)
{
    const int style = units.point().style;
    const int attributes = units.point().attributes;
    const double runStart = units.startsRun() ? x : startX + units.runX();
    // The run's width is summed from its start, as a run's whole width.
    double width = units.startsRun() ? 0.0 : units.point().x - units.runX();
    // The pieces that can reach the view, with a margin for glyphs that
    // overhang.
    const double overhang = clipMargin * m_parts.fonts.spaceWidth;
    const double left = m_view.eventRect.left() - overhang;
    const double right = m_view.eventRect.right() + 1 + overhang;
    std::vector<Piece> pieces;
    bool ended = false;
    for (;;) {
        const double advance = m_parts.metrics.unitAdvance(units);
        if (x + advance > left)
            pieces.push_back({units.text(), units.length(), x});
        ended = units.endsRun();
        units.passed(advance);
        x += advance;
        width += advance;
        if (ended || x >= right || !units.next())
            break;
    }
    // An unfinished run goes on past the view: its background and underline
    // are drawn to beyond the view's edge.
    const double span = ended ? width : std::max(x, m_view.eventRect.right() + 4.0) - runStart;
    if (runStart + span > m_view.eventRect.left()) {
        paintRunDecoration(row, style, attributes, runStart, span);
        if (row.drawText) {
            for (const Piece &piece : pieces)
                drawText(piece.text, piece.length, piece.x, row.y, false);
        }
    }
    if (ended)
        x = runStart + width;
    return ended;
}

void CodeEditRunPainter::paintRunDecoration(const Row &row, int style, int attributes, double x, double width)
{
    const ColorSchemeEntry &entry = ColorSchemes::instance().entry(style);
    m_painter.setFont(m_parts.metrics.styleFont(style, attributes));
    if (row.drawBackgrounds && entry.backgroundColor.isValid())
        m_painter.fillRect(visibleSpan(x, width, row.y), entry.backgroundColor);
    if (!row.drawText)
        return;
    QColor pen = entry.color.isValid() ? entry.color : m_parts.host.palette().color(QPalette::Text);
    if (row.dimmed)
        pen.setAlpha(m_parts.displayFlags.inactiveCodeAlpha);
    if (attributes & CodeEditStyledText::Squiggle)
        paintSpellingSquiggle(x, width, row.y);
    m_painter.setPen(pen);
}

QRectF CodeEditRunPainter::visibleSpan(double x, double width, int y) const
{
    // A pixel beyond each side of the view: the edges of the rectangle
    // painted stay out of sight, so the pixels shown are those of the whole.
    const double left = std::max(x, double(m_view.eventRect.left() - 1));
    const double right = std::min(x + width, double(m_view.eventRect.right() + 2));
    return QRectF(left, y, std::max(0.0, right - left), m_parts.fonts.lineHeight);
}

void CodeEditRunPainter::paintSpellingSquiggle(double x, double width, int y)
{
    const QColor underline = ColorSchemes::instance().color(SpellingUnderline);
    m_painter.setPen(underline.isValid() ? underline : QColor(0xC0, 0, 0));
    static constexpr int Wave[4] = {-1, -2, -3, -2};
    const int height = m_parts.fonts.lineHeight;
    // One point per pixel column, over the columns the view shows.
    const int first = std::max(0, int(std::floor(m_view.eventRect.left() - x)) - 1);
    const int last = std::min(int(width), int(std::ceil(m_view.eventRect.right() + 1 - x)) + 1);
    for (int i = first; i < last; ++i)
        m_painter.drawPoint(QPointF(x + i, y + height + Wave[i % 4]));
}

void CodeEditRunPainter::drawText(const ushort *units, int length, double x, int y, bool uniform)
{
    int first = 0;
    int last = length;
    if (uniform) {
        // Every character is a space wide: the columns that can reach the
        // view, with a margin for glyphs that overhang their cell.
        const double spaceWidth = std::max(m_parts.fonts.spaceWidth, 1.0);
        first = std::clamp(int(std::floor((m_view.eventRect.left() - x) / spaceWidth)) - clipMargin, 0, length);
        last = std::clamp(int(std::ceil((m_view.eventRect.right() + 1 - x) / spaceWidth)) + clipMargin, first, length);
    }
    CodeEditTextMetrics::countShaped(last - first);
    m_painter.drawText(QPointF(x + first * m_parts.fonts.spaceWidth, y + m_parts.fonts.ascent),
                       QString(reinterpret_cast<const QChar *>(units + first), last - first));
}
