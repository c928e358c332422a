/*
 * Measures and shortens text, derives sizes from shape numbers, stores rectangles as text, builds
 * images and adjusts widgets and menus. The size functions form a chain: a character or line count
 * becomes a pixel length, and one ratio table gives the other side. State that lasts between calls
 * is kept on the widget or menu passed in, not in this code.
 */
#include "support/gui/widgethelpers.h"

#include "project/propertyvalue.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QPalette>
#include <QWidget>
#include <QScreen>
#include <QStringList>
#include <QSvgRenderer>

namespace {

qreal aspectRatio(int shape)
{
    switch (shape) {
    case 2:
        return 1.618;
    case 1:
        return 1.778;
    default:
        return 1.333;
    }
}

} // namespace

qreal textWidth(const QFontMetrics &metrics, const QString &text)
{
    return QFontMetricsF(metrics).horizontalAdvance(text);
}

qreal charWidth(const QFontMetrics &metrics, QChar character)
{
    return QFontMetricsF(metrics).horizontalAdvance(character);
}

qreal charsWidth(const QFontMetrics &metrics, int count)
{
    return charWidth(metrics, QLatin1Char('T')) * count;
}

QSize sizeForWidth(int width, int shape)
{
    // With shape 2, a width of 400 gives 400 / 1.618 = 247.2, so 247; sizeForHeight turns 247 back
    // into 399, so a round trip can lose a pixel.
    return QSize(width, int(width / aspectRatio(shape)));
}

QSize sizeForHeight(int height, int shape)
{
    return QSize(int(aspectRatio(shape) * height), height);
}

QSize sizeForChars(const QFont &font, int count, int shape)
{
    // The fractional width is multiplied before it is truncated: ten characters of 7.5 pixels give
    // 75, not 70.
    return sizeForWidth(int(charsWidth(QFontMetrics(font), count)), shape);
}

QSize sizeForLines(const QFont &font, int count, int shape)
{
    const int height = int(count * QFontMetricsF(font).lineSpacing());
    return sizeForHeight(height, shape);
}

QRect desktopGeometry()
{
    QRect all;
    // Uniting with a null rectangle returns the other one, so the start value does not pull the
    // origin into the result. Screens left of or above the primary one can make the left or top
    // negative.
    for (const QScreen *screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all;
}

QString elideRight(const QString &text, const QFontMetrics &metrics, int width)
{
    if (width < 1)
        return QString();
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString shortened = text;
    // Halving first keeps a very long text from costing one measurement per
    // character.
    while (shortened.size() > 1 && metrics.horizontalAdvance(shortened.left(shortened.size() / 2)) > width)
        shortened.truncate(shortened.size() / 2);
    // Halving stops once half the text fits, and this loop does the rest. With one pixel per
    // character and a width of 100, 1000 characters halve to 125, then lose 28 more so that 97 and
    // the dots fit.
    while (shortened.size() > 1 && metrics.horizontalAdvance(shortened + dots) > width)
        shortened.chop(1);
    shortened += dots;
    // Reached with work to do only when a single character plus the dots is too wide. It then cuts
    // the dots themselves, "W..." down to "W.", and stops at two characters even if those exceed
    // the width.
    while (shortened.size() > 2 && metrics.horizontalAdvance(shortened) > width)
        shortened.chop(1);
    return shortened;
}

void setPropertyRect(PropertyValue &value, const QRect &rect)
{
    // Top goes before left and height before width: a rectangle at x 10, y 20, 300 wide and 200
    // high is stored as "20,10,200,300". propertyRect relies on this order.
    value.setPropertyValue(QStringLiteral("%1,%2,%3,%4")
                               .arg(rect.top()).arg(rect.left()).arg(rect.height()).arg(rect.width()));
}

QRect propertyRect(const PropertyValue &value)
{
    // Empty parts are kept so that "1,,3,4" still has four parts and fails at the number
    // conversion, while "1,2,,3,4" has five and fails the count.
    const QStringList parts = value.propertyValue().split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return QRect();
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok, 10);
        if (!ok)
            return QRect();
    }
    // top, left, height, width
    return QRect(numbers[1], numbers[0], numbers[3], numbers[2]);
}

QColor contrastingColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // The weights add up to 1, so the result runs from 0 to 255. Pure yellow gives 225.9 and gets
    // black text; pure green gives 149.7 and gets white. Alpha plays no part.
    const double luminance = 0.299 * rgb.red() + 0.587 * rgb.green() + 0.114 * rgb.blue();
    return luminance > 186 ? QColor(Qt::black) : QColor(Qt::white);
}

QString controlModifierSymbol()
{
    return QString(QChar(0x2303));
}

int wheelScrollLineCount()
{
    return QApplication::wheelScrollLines();
}

QIcon iconFromPixmaps(const QPixmap &first, const QPixmap &second, const QPixmap &third, const QPixmap &fourth)
{
    QIcon icon(first);
    for (const QPixmap *further : {&second, &third, &fourth}) {
        if (!further->isNull())
            icon.addPixmap(*further, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

QImage renderSvgImage(const QByteArray &svgText, const QSize &size)
{
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QSvgRenderer renderer(svgText);
    // A size with a zero or negative side makes a null image, which no painter can draw on, so it
    // is returned before one is opened.
    if (!renderer.isValid() || result.isNull())
        return result;
    QSize fitted = renderer.defaultSize();
    if (fitted.isEmpty())
        return result;
    fitted.scale(size, Qt::KeepAspectRatio);
    QPainter painter(&result);
    // When the proportions match, the renderer can fill the whole image directly and the
    // intermediate picture is saved.
    if (fitted == size) {
        renderer.render(&painter);
        return result;
    }
    QImage picture(fitted, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The block ends this painter before the picture is drawn into the result.
        QPainter inner(&picture);
        renderer.render(&inner);
    }
    // A 24 x 12 drawing in a 32 x 32 image is scaled to 32 x 16 and starts at y = (32 - 16) / 2 =
    // 8.
    painter.drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, picture);
    return result;
}

QImage imageFromPng(const unsigned char *bytes, int length)
{
    if (!bytes || length <= 0)
        return QImage();
    return QImage::fromData(bytes, length, "PNG");
}

QObject *findAncestorByClassName(const QObject *object, const char *className)
{
    if (!object || !className)
        return nullptr;
    for (QObject *ancestor = object->parent(); ancestor; ancestor = ancestor->parent()) {
        // Compares the most derived class name exactly, namespace included; an ancestor that
        // merely inherits from className is passed over.
        if (qstrcmp(ancestor->metaObject()->className(), className) == 0)
            return ancestor;
    }
    return nullptr;
}

bool isSelfOrAncestor(const QObject *object, const QObject *candidate)
{
    if (!candidate)
        return false;
    for (const QObject *current = object; current; current = current->parent()) {
        if (current == candidate)
            return true;
    }
    return false;
}

int setNativeAppearance(QWidget *, bool)
{
    return 0;
}

void setBackgroundColor(QWidget *widget, const QColor &color)
{
    // Works on a copy, because the widget's palette can be changed only through setPalette.
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(color, Qt::SolidPattern));
    widget->setPalette(palette);
}

namespace {

// Draws menu items without the key text that follows the tab in their text.
class KeylessMenuStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The cast gives null for an option of another type; such calls go to the base style
        // unchanged.
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !item || !item->text.contains(QLatin1Char('\t'))) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option belongs to the caller and is const, so the text is cut in a copy:
        // "Open\tCtrl+O" is drawn as "Open". The reserved width goes to 0 so that no key column is
        // set aside.
        QStyleOptionMenuItem keyless(*item);
        keyless.text.truncate(keyless.text.indexOf(QLatin1Char('\t')));
        keyless.reservedShortcutWidth = 0;
        QProxyStyle::drawControl(element, &keyless, painter, widget);
    }
};

} // namespace

void clearMenuShortcuts(QMenu *menu)
{
    if (!menu)
        return;
    if (menu->metaObject()->indexOfMethod("removeShortcuts()") >= 0) {
        QMetaObject::invokeMethod(menu, "removeShortcuts", Qt::DirectConnection);
        return;
    }
    // The mark set at the end keeps repeated calls on one menu from creating a further style each
    // time.
    if (menu->property("keylessMenu").toBool())
        return;
    auto *style = new KeylessMenuStyle;
    // setStyle does not take ownership, so the menu is made the parent and deletes the style with
    // itself.
    style->setParent(menu);
    menu->setStyle(style);
    menu->setProperty("keylessMenu", true);
}

QPalette currentPalette(const QWidget *widget)
{
    QPalette colours = widget->palette();
    colours.setCurrentColorGroup(!widget->isEnabled() ? QPalette::Disabled
                                 : widget->isActiveWindow() ? QPalette::Active
                                                            : QPalette::Inactive);
    return colours;
}
