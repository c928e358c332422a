#pragma once

// The small square images a code editor draws in its margins and in front
// of its suggestions, all of one size (the editor's line height). Each kind
// is drawn with painter shapes on its first request and kept until the
// cache goes (the editor drops it when the line height or the colour scheme
// changes).
//
// Kinds: 0, 1, 2 breakpoint (filled disc, ring, disc with a question mark),
// 3, 4, 5 the same as trace points (green), 6 line has code (triangle),
// 7 execution position (arrow), 12 function, 13 variable (boxes), 15 text:
// painter shapes. 8, 9, 10 error, warning and note, 11 other suggestion
// (dot), 14 module (braces), 16 template, 17 tool (hammer), 18 command
// (chevron): SVG texts through the icon renderer, so that the icon style
// sheet and colour macros apply.

#include <QColor>
#include <QPixmap>
#include <QRectF>

#include <array>
#include <optional>

class QPainter;

class CodeEditPixmaps
{
public:
    static constexpr int KindCount = 19;

    explicit CodeEditPixmaps(int size);
    virtual ~CodeEditPixmaps();

    int size() const { return m_size; }
    // The image of a kind, drawn on first request; a null pixmap for a kind
    // outside 0..18. The reference stays valid while the cache lives.
    const QPixmap &pixmap(int kind);
    // Draws a kind into a painter of size x size.
    void draw(QPainter &painter, int kind) const;

    // The stored SVG text of a kind and its view box; null and empty for the
    // kinds drawn with shapes.
    static const char *svgText(int kind);
    static QRectF svgViewBox(int kind);

private:
    void drawBreakpoint(QPainter &painter, int kind) const;
    // The closed outline (t - Ct, Bt), (t - Et, At), (t - Et, t - At),
    // (Ct, t - Bt), (Et, t - At), (Et, At) inside a 15 % margin, with three
    // edges from (Ct, 2At - Bt).
    void drawBox(QPainter &painter, const QColor &color, double e, double c, double b, double a) const;
    void drawSvg(QPainter &painter, int kind) const;

    int m_size;
    std::array<std::optional<QPixmap>, KindCount> m_slots;
};
