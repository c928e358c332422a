#pragma once

// The small square images a code editor draws in its margins and in front
// of its suggestions, all of one size (the editor's line height). Each kind
// is drawn with painter shapes on its first request and kept until the
// cache goes (the editor drops it when the line height or the colour scheme
// changes).
//
// Kinds: 0, 1, 2 breakpoint (filled disc, ring, disc with a question mark),
// 3, 4, 5 the same as trace points (green), 6 line has code (triangle),
// 7 execution position (arrow), 8, 9, 10 error, warning and note marks
// (squares), 11 other suggestion (dot), 12 function, 13 variable (boxes),
// 14 module (braces), 15 text, 16 template, 17 tool, 18 command (chevron).

#include <QColor>
#include <QPixmap>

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

private:
    void drawBreakpoint(QPainter &painter, int kind) const;
    void drawMark(QPainter &painter, const QColor &fill, const QColor &sign, int kind) const;
    void drawBox(QPainter &painter, const QColor &color, double flatness) const;

    int m_size;
    std::array<std::optional<QPixmap>, KindCount> m_slots;
};
