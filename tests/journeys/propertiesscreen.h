#pragma once

// Reading the Properties window of the IDE's default layout (the column of
// docks at the right of the main window) from screenshots, and choosing a
// property in it with X input.

#include "tests/journeys/screen.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>

namespace journey {

// The left edge of the column of docks at the right of the main window,
// along the row `y`: seen from the right, past the window's own margin, the
// first run of window background (the splitter between the editors and
// the docks) ends the column. -1 when the row has none.
inline int rightColumnLeft(const QImage &screen, int y)
{
    int x = screen.width() - 1;
    while (x > 0 && isBackground(screen.pixel(x, y)))
        --x;
    for (; x > screen.width() / 4; --x) {
        if (isBackground(screen.pixel(x, y)) && isBackground(screen.pixel(x - 1, y)))
            return x + 1;
    }
    return -1;
}

// The Properties window (lower right of the default layout) as a
// screenshot shows it: its parts, seen along a column near the right edge
// from the bottom up, are the description box, the list of properties (the
// lowest part at least 60 pixels high), the configuration box and the
// search box. Its height follows the window's first size, so each place is
// found, not assumed.
struct PropertiesWindow
{
    QRect search;
    QRect list;
};

inline PropertiesWindow propertiesWindow(const QImage &screen)
{
    const int x = screenWidth * 95 / 100;
    QList<QPair<int, int>> parts; // top and bottom, from the bottom up
    int bottom = -1;
    for (int y = screen.height() - 1; y >= 0; --y) {
        const bool panel = !isBackground(screen.pixel(x, y));
        if (panel && bottom < 0)
            bottom = y;
        if (!panel && bottom >= 0) {
            if (bottom - y >= 15)
                parts.append({y + 1, bottom});
            bottom = -1;
        }
    }
    PropertiesWindow found;
    for (qsizetype i = 0; i + 2 < parts.size(); ++i) {
        if (parts.at(i).second - parts.at(i).first + 1 < 60)
            continue;
        const int left = rightColumnLeft(screen, (parts.at(i).first + parts.at(i).second) / 2);
        found.list = QRect(QPoint(left + 5, parts.at(i).first), QPoint(screenWidth - 16, parts.at(i).second));
        found.search = QRect(QPoint(left + 5, parts.at(i + 2).first), QPoint(screenWidth - 16, parts.at(i + 2).second));
        break;
    }
    return found;
}

// The first row of the Properties window's list, under the group's title.
inline QPoint firstRowOf(const QRect &list)
{
    return QPoint(list.left() + 120, list.top() + 43);
}

// The Properties window with the properties whose names hold `name` (typed
// into its search box), its first row clicked; empty rectangles when it is
// not at the lower right or the screen did not settle.
inline PropertiesWindow searchProperties(const X &x, const QString &name)
{
    const PropertiesWindow properties = propertiesWindow(x.stillScreen(10000));
    if (properties.list.isEmpty() || properties.search.isEmpty())
        return {};
    x.click(QPoint(screenWidth * 95 / 100, properties.search.center().y()));
    x.key(QStringLiteral("ctrl+a"));
    x.type(name);
    if (!x.waitForStillScreen(10000))
        return {};
    x.click(firstRowOf(properties.list));
    return properties;
}

// The middle of the chosen row of that list (drawn in the selection's
// yellow), seen right of the names; 0 without one.
inline int chosenRowMiddle(const QImage &screen, const QRect &list)
{
    const int column = list.left() + list.width() * 45 / 100;
    int top = 0, bottom = 0;
    for (int y = list.top(); y <= list.bottom(); ++y) {
        const QColor pixel = screen.pixelColor(column, y);
        if (pixel.red() > 220 && pixel.green() > 200 && pixel.blue() < 190) {
            top = top ? top : y;
            bottom = y;
        }
    }
    return top ? (top + bottom) / 2 : 0;
}

// The setting of the chosen row of that list replaced by `value`: its
// cell opened by a double click on the setting, all of it selected and
// the value typed, Return. The screen with the chosen row goes to
// `picture` when one is named. False when no row is chosen or the screen
// did not settle.
inline bool setChosenProperty(const X &x, const QRect &list, const QString &value, const QString &picture = QString())
{
    const QImage screen = x.stillScreen(10000);
    if (!picture.isEmpty())
        X::save(screen, picture);
    const int rowY = chosenRowMiddle(screen, list);
    if (rowY <= 0)
        return false;
    x.doubleClick(QPoint(list.right() - 12, rowY));
    if (!x.waitForStillScreen(10000))
        return false;
    x.key(QStringLiteral("ctrl+a"));
    x.type(value);
    x.key(QStringLiteral("Return"));
    return true;
}

// A point inside the list of choices of the IDE's property dialog: below its
// title band, the first thing drawn on the white page at 70 % of the
// dialog's width is the list's upper edge (the names and values of the
// rows above it stand further left); null when none.
inline QPoint choicesPoint(const QImage &screen, const QRect &dialog)
{
    const QRgb white = qRgb(255, 255, 255);
    const int x = dialog.left() + dialog.width() * 7 / 10;
    for (int y = dialog.top() + dialog.height() * 3 / 10; y < dialog.bottom(); ++y) {
        if (screen.pixel(x, y) != white)
            return QPoint(x, y + 8);
    }
    return QPoint();
}

} // namespace journey
