#pragma once

// Small helpers that widgets, windows and dialogs share: text and character
// widths, sizes of a fixed aspect ratio, the desktop's extent, eliding,
// window rectangles kept as property text, a readable text colour, images
// made from PNG and SVG data and object-tree queries.

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class PropertyValue;
class QFont;
class QFontMetrics;
class QMenu;
class QObject;
class QWidget;

// Widths in floating-point metrics of the metrics' font.
qreal textWidth(const QFontMetrics &metrics, const QString &text);
qreal charWidth(const QFontMetrics &metrics, QChar character);
// The width of 'T' times the count: the width of `count` average characters.
qreal charsWidth(const QFontMetrics &metrics, int count);

// Sizes of a fixed aspect ratio chosen by a shape number: 2 is the golden
// ratio (1.618), 1 is 16:9 (1.778), any other shape 4:3 (1.333). Computed
// sides are truncated toward zero.
QSize sizeForWidth(int width, int shape);
QSize sizeForHeight(int height, int shape);
// As wide as `count` characters 'T' of the font.
QSize sizeForChars(const QFont &font, int count, int shape);
// As high as `count` lines of the font.
QSize sizeForLines(const QFont &font, int count, int shape);

// The union of the geometries of all screens.
QRect desktopGeometry();

// The text when it fits `width` pixels, else a shortened text ending in
// "..." that fits (as far as anything does); empty for widths below 1.
QString elideRight(const QString &text, const QFontMetrics &metrics, int width);

// Window rectangles kept in a property value as "top,left,height,width".
// propertyRect answers a null rectangle for any text that is not exactly four
// decimal integers.
void setPropertyRect(PropertyValue &value, const QRect &rect);
QRect propertyRect(const PropertyValue &value);

// Black on light colours, white on dark ones (by perceived luminance).
QColor contrastingColor(const QColor &color);
// The sign of the key that acts as Control here (the Ctrl key).
QString controlModifierSymbol();
// Lines one mouse-wheel step scrolls.
int wheelScrollLineCount();

// An icon of one image in several sizes: the first pixmap, then each further
// non-null one added for the normal mode and the off state.
QIcon iconFromPixmaps(const QPixmap &first, const QPixmap &second, const QPixmap &third = QPixmap(),
                      const QPixmap &fourth = QPixmap());

// The SVG document drawn into a transparent premultiplied ARGB image of
// exactly `size`, its aspect ratio kept and the picture centred. A text that
// does not parse gives a transparent image of that size.
QImage renderSvgImage(const QByteArray &svgText, const QSize &size);
// The image that PNG bytes decode to; null when they are not valid PNG.
QImage imageFromPng(const unsigned char *bytes, int length);

// Walking up from the object's parent (the object itself is not looked at):
// the first object whose class name is `className`, or null.
QObject *findAncestorByClassName(const QObject *object, const char *className);
// Whether `candidate` is the object itself or one of its ancestors.
bool isSelfOrAncestor(const QObject *object, const QObject *candidate);

// Platform appearance hook of a window; nothing to do on this platform.
int setNativeAppearance(QWidget *widget, bool native);

// Gives the widget's background role a solid brush of the colour in every
// colour group; its other roles, font and auto-fill stay as they are.
void setBackgroundColor(QWidget *widget, const QColor &color);
// Before a context menu shows: its top-level items show no key texts. No
// action's shortcut changes: an action in the menu is the same object as in
// the main menus and key schemes, and clearing it there would lose the key
// for the whole IDE. A menu with a removeShortcuts() method of its own (the
// studio's popup menu) hides them itself; any other draws its items without.
void clearMenuShortcuts(QMenu *menu);

// The widget's palette with the colour group it paints in now as the current
// one: Disabled, else Active in the active window, else Inactive.
QPalette currentPalette(const QWidget *widget);
