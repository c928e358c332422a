#pragma once

// Reading the IDE's default layout from screenshots: the panels, the error
// icons of the Output window's tree, the code editor's current line and its
// debug marks (the Properties window's parts: propertiesscreen.h).

#include "tests/journeys/xdisplay.h"
#include "tests/pixels.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <functional>
#include <optional>

namespace journey {


inline bool isBackground(QRgb pixel)
{
    // The window colour of the IDE's palette.
    return qRed(pixel) == 239 && qGreen(pixel) == 239 && qBlue(pixel) == 239;
}

// The lowest panel of the main window along the column `x`: the rows, from
// the bottom up above the status bar, that are not window background, in a
// run at least `minimum` high (glyphs of the status bar's text are shorter).
// With the Output window docked at the bottom (the default layout) this is
// its list.
inline QRect lowestPanel(const QImage &screen, int x, int minimum = 40)
{
    int bottom = -1;
    int gap = 0;
    for (int y = screen.height() - 1; y >= 0; --y) {
        const bool panel = !isBackground(screen.pixel(x, y));
        if (panel) {
            if (bottom < 0)
                bottom = y;
            gap = 0;
            continue;
        }
        if (bottom < 0)
            continue;
        if (++gap <= 2)
            continue;
        const int top = y + gap;
        if (bottom - top + 1 >= minimum)
            return QRect(0, top, screen.width(), bottom - top + 1);
        bottom = -1;
        gap = 0;
    }
    return QRect();
}

// The row of a list drawn selected (or marked) inside `area`: the first
// band, from the top, at least `minimum` rows high, whose pixels at 30 %
// and 45 % of the area's width (right of a short title, left of the
// columns that follow a stretched first one) have one colour, neither
// white nor window background. Its rectangle runs from the area's left to the last
// pixel of that colour on the band's middle line (seen from the area's
// right: widgets in cells, such as a version chooser, interrupt the band);
// null when there is none.
inline QRect highlightedRow(const QImage &screen, const QRect &area, int minimum = 12)
{
    const int left = area.left() + area.width() * 3 / 10;
    const int inner = area.left() + area.width() * 45 / 100;
    const QRgb white = qRgb(255, 255, 255);
    int top = -1;
    QRgb colour = 0;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        const QRgb pixel = y <= area.bottom() ? screen.pixel(left, y) : white;
        const bool band = pixel == screen.pixel(inner, std::min(y, area.bottom())) && pixel != white
                          && !isBackground(pixel);
        if (top >= 0 && (!band || pixel != colour)) {
            if (y - top >= minimum) {
                const int middle = (top + y - 1) / 2;
                int right = area.right();
                while (right > inner && screen.pixel(right, middle) != colour)
                    --right;
                return QRect(QPoint(area.left(), top), QPoint(right, y - 1));
            }
            top = -1;
        }
        if (band && top < 0) {
            top = y;
            colour = pixel;
        }
    }
    return QRect();
}

// The push buttons along the bottom of a dialog (right-aligned in a row,
// as the IDE's wizards place them), left to right: on a line across their
// middle, the runs of the dialog's right half that are not window
// background, 40 to 300 pixels wide, where runs less than 6 pixels apart
// are one button. The line is the middle one of those of the lowest 48
// rows that cross the most buttons. Each rectangle is one pixel high.
inline QList<QRect> dialogButtons(const QImage &screen, const QRect &dialog)
{
    const auto buttonsOn = [&](int y) {
        QList<QRect> found;
        int start = -1;
        int last = -1;
        const auto close = [&] {
            if (start >= 0 && last - start + 1 >= 40 && last - start + 1 <= 300)
                found.append(QRect(start, y, last - start + 1, 1));
            start = -1;
        };
        for (int x = dialog.left() + dialog.width() / 2; x <= dialog.right(); ++x) {
            if (!isBackground(screen.pixel(x, y))) {
                if (start < 0)
                    start = x;
                last = x;
            } else if (start >= 0 && x - last >= 6) {
                close();
            }
        }
        close();
        return found;
    };
    QList<QList<QRect>> lines;
    for (int y = dialog.bottom() - 2; y > dialog.bottom() - 48 && y > dialog.top(); --y) {
        const QList<QRect> found = buttonsOn(y);
        if (!found.isEmpty() && (lines.isEmpty() || found.size() > lines.first().size()))
            lines = {found};
        else if (!found.isEmpty() && found.size() == lines.first().size())
            lines.append(found);
    }
    return lines.isEmpty() ? QList<QRect>() : lines.at(lines.size() / 2);
}

// A strong red: the error icons' colour.
inline bool isErrorRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The yellow of the warning mark (#F0C000), away from the pale yellows of
// a selected row's fill.
inline bool isWarningYellow(QRgb pixel)
{
    return qRed(pixel) > 215 && qGreen(pixel) > 165 && qGreen(pixel) < 215 && qBlue(pixel) < 50;
}

// The first error row at the deepest indentation within `area` of the
// left quarter of the screen: diagnostics sit below the file they belong to
// and show the error icon further right than their parents. Rows whose
// background is red themselves (the failed build's summary) are skipped.
// Only a tree shown to that depth counts: error icons at three indentations
// at least (the project's card, the file's step, its diagnostics), so a
// list not yet expanded answers nothing. The centre of the row's text.
inline std::optional<QPoint> deepestErrorRow(const QImage &screen, const QRect &area)
{
    struct Icon
    {
        int left;
        int top;
        int bottom;
    };
    QList<Icon> icons;
    const int right = std::min(area.right(), screen.width() / 4);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (isErrorRed(screen.pixel(area.left() + 2, y)))
            continue;
        int left = -1;
        for (int x = area.left(); x <= right; ++x) {
            if (isErrorRed(screen.pixel(x, y))) {
                left = x;
                break;
            }
        }
        if (left < 0)
            continue;
        if (!icons.isEmpty() && icons.last().bottom >= y - 1 && std::abs(icons.last().left - left) <= 8) {
            icons.last().bottom = y;
            icons.last().left = std::min(icons.last().left, left);
        } else {
            icons.append({left, y, y});
        }
    }
    // Icons are square: a few rows high at least.
    icons.removeIf([](const Icon &icon) { return icon.bottom - icon.top < 5; });
    QList<int> indentations;
    std::optional<Icon> deepest;
    for (const Icon &icon : std::as_const(icons)) {
        if (std::none_of(indentations.cbegin(), indentations.cend(),
                         [&](int left) { return std::abs(left - icon.left) <= 8; }))
            indentations.append(icon.left);
        if (!deepest || icon.left > deepest->left + 8)
            deepest = icon;
    }
    if (!deepest || indentations.size() < 3)
        return std::nullopt;
    return QPoint(deepest->left + 80, (deepest->top + deepest->bottom) / 2);
}

// The pixels of the image darker than mid grey: text is there.
inline int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 120 ? 1 : 0;
    }
    return dark;
}

// The code editor's current-line colour.
inline bool isCurrentLine(QRgb pixel)
{
    return pixel == qRgb(255, 255, 231);
}

// The top of the band in the current-line colour along the column `x` of
// the editor area (the upper part of the screen): where the caret's line is
// drawn; -1 when there is none.
inline int currentLineTop(const QImage &screen, int x)
{
    for (int y = 0; y < screen.height() * 3 / 4; ++y) {
        if (isCurrentLine(screen.pixel(x, y)))
            return y;
    }
    return -1;
}

// The code editor's execution-line colours (the editor focused or not).
inline bool isExecutionLine(QRgb pixel)
{
    return pixel == qRgb(188, 255, 186) || pixel == qRgb(234, 255, 238);
}

// The top of the first band in the execution-line colour along the column
// `x` of the editor area: where the program's next line is drawn; -1 when
// there is none.
inline int executionLineTop(const QImage &screen, int x)
{
    for (int y = 0; y < screen.height() * 3 / 4; ++y) {
        if (isExecutionLine(screen.pixel(x, y)))
            return y;
    }
    return -1;
}

// How many rows from `top` down along the column `x` hold the colour of
// the pixel at `top`: a text row's height, measured on its fill.
inline int bandHeight(const QImage &screen, int x, int top)
{
    int y = top;
    while (y < screen.height() && screen.pixel(x, y) == screen.pixel(x, top))
        ++y;
    return y - top;
}

// The pixels of the rectangle that match.
inline int countPixels(const QImage &screen, const QRect &area, const std::function<bool(QRgb)> &matches)
{
    return pixels::count(screen, area, matches);
}

// The code editor's margin icons: the execution arrow is yellow, the
// breakpoint disc the default scheme's dark red.
inline bool isArrowYellow(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) < 60;
}
inline bool isBreakpointRed(QRgb pixel)
{
    return qRed(pixel) > 100 && qRed(pixel) < 160 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

// The breakpoint disc the code editor draws in its margin.
enum class Disc { None, NotSet, Set };

// The disc in the area: its "?" drawn in white in its middle where the
// debugger holds no breakpoint, full where it does.
inline Disc discIn(const QImage &screen, const QRect &area)
{
    QRect disc;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isBreakpointRed(screen.pixel(x, y)))
                disc |= QRect(x, y, 1, 1);
    if (disc.width() < 8 || disc.height() < 8)
        return Disc::None;
    const QRect middle = disc.adjusted(disc.width() / 4, disc.height() / 4, -disc.width() / 4, -disc.height() / 4);
    const bool query = countPixels(screen, middle, [](QRgb pixel) { return qGray(pixel) > 200; }) > 0;
    return query ? Disc::NotSet : Disc::Set;
}

// The main window's status bar, along the screen's bottom, and the tick of
// its build field's "Built OK" (its green, #108010 drawn anti-aliased).
inline QRect statusBarArea()
{
    return QRect(0, screenHeight - 24, screenWidth, 24);
}
inline bool isTickGreen(QRgb pixel)
{
    return qGreen(pixel) > 100 && qRed(pixel) < 60 && qBlue(pixel) < 60;
}

// Where the text area of a filled row starts: seen from the column `x` on
// the row's line `y` leftwards (its top line, which no glyph reaches), the
// last pixel of the colour at (x, y) (the row's fill ends at the margin).
inline int textStart(const QImage &screen, int x, int y)
{
    int left = x;
    while (left > 0 && screen.pixel(left - 1, y) == screen.pixel(x, y))
        --left;
    return left;
}

// The code editor's caret line, seen along the column `x` of the editor: its
// top (-1 without one), its height and the margin left of its text, where
// the breakpoint disc is drawn.
struct CaretLine
{
    int top = -1;
    int height = 0;
    QRect gutter;
};
inline CaretLine caretLine(const QImage &screen, int x)
{
    CaretLine line;
    line.top = currentLineTop(screen, x);
    if (line.top < 0)
        return line;
    // Measured right of the line's text, where only its fill is.
    line.height = bandHeight(screen, screenWidth * 65 / 100, line.top);
    const int text = textStart(screen, x, line.top);
    line.gutter = QRect(QPoint(std::max(0, text - 100), line.top), QPoint(text - 1, line.top + line.height - 1));
    return line;
}

// The smallest rectangle holding every pixel that differs between two
// pictures of the screen; empty when they are alike.
inline QRect changedArea(const QImage &before, const QImage &after)
{
    QRect area;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// The centre of the function icon (its purple) of the one row the Symbols
// window's list shows in the area (no other row's icon or text below it);
// a null point otherwise.
inline QPoint onlyFunctionRow(const QImage &screen, const QRect &area)
{
    const auto isPurple = [](QRgb pixel) { return qRed(pixel) > 90 && qGreen(pixel) < 70 && qBlue(pixel) > 110; };
    QRect icon;
    for (int y = area.top(); y <= area.bottom() && (icon.isNull() || y <= icon.bottom() + 1); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isPurple(screen.pixel(x, y)))
                icon |= QRect(x, y, 1, 1);
    if (icon.height() < 5)
        return QPoint();
    const QRect below(QPoint(area.left() + 10, icon.bottom() + 6), QPoint(icon.right() + 60, icon.bottom() + 40));
    const bool alone = countPixels(screen, below, [](QRgb pixel) { return pixel != qRgb(255, 255, 255); }) == 0;
    return alone ? icon.center() : QPoint();
}

// Whether a code editor shows its caret's line (in the current-line
// colour) within `timeoutMs`: the file the IDE opened is on the screen.
inline bool waitForCodeEditor(const X &x, int timeoutMs = 30000)
{
    return waitFor([&] { return currentLineTop(x.screenshot(), screenWidth * 45 / 100) >= 0; }, timeoutMs);
}

// A point in the code editor of the default layout: the editor area fills
// the upper left of the main window.
inline QPoint editorPoint()
{
    return QPoint(screenWidth * 3 / 10, screenHeight * 4 / 10);
}

// Where a journey writes its screenshots (the build tree's screenshots folder).
inline QString screenshotPath(const QString &name)
{
    return QStringLiteral(TESSARY_JOURNEY_SCREENSHOTS) + QLatin1Char('/') + name + QStringLiteral(".png");
}

} // namespace journey
