/*
 * Fills a getter's slot on the first call and hands back the stored pointer afterwards, whatever
 * the other arguments then are. The overloads taking two variants choose one and pass the still
 * empty slot on to the single-variant overload, which allocates and fills it.
 */
#include "icons/imageslot.h"

#include "icons/appearance.h"
#include "icons/icontheme.h"
#include "support/gui/widgethelpers.h"

#include <QPixmap>

#include <memory>

QPixmap *imageFromSlot(QPixmap *&slot, const unsigned char *bytes, unsigned int length)
{
    if (slot)
        return slot;
    // The slot holds the pixmap before it is decoded: a getter reached again
    // while decoding, or after a failed decode, answers this same object.
    slot = new QPixmap;
    slot->loadFromData(bytes, length, "PNG", Qt::AutoColor);
    return slot;
}

QPixmap *imageFromSlot(QPixmap *&slot, const unsigned char *light, unsigned int lightLength,
                       const unsigned char *dark, unsigned int darkLength)
{
    if (slot)
        return slot;
    return isDarkAppearance() ? imageFromSlot(slot, dark, darkLength)
                              : imageFromSlot(slot, light, lightLength);
}

QPixmap *imageFromTheme(QPixmap *&slot, const char *name, int width, int height, ThemeVariant variant)
{
    if (slot)
        return slot;
    slot = new QPixmap;
    // The appearance flag counts for ByAppearance alone; Light and Dark fix the theme whatever the
    // appearance.
    const bool dark = variant == ThemeVariant::Dark
                   || (variant == ThemeVariant::ByAppearance && isDarkAppearance());
    *slot = themePixmap(QString::fromLatin1(name), QSize(width, height), dark);
    return slot;
}

QPixmap *imageFromSvg(QPixmap *&slot, const char *text, int width, int height)
{
    if (slot)
        return slot;
    // The rendered picture is assigned into the pixmap already stored, so the address in the slot
    // never changes once it is set.
    slot = new QPixmap;
    *slot = QPixmap::fromImage(renderSvgImage(QByteArray(text), QSize(width, height)));
    return slot;
}

QPixmap *imageFromSvg(QPixmap *&slot, const char *light, const char *dark, int width, int height)
{
    if (slot)
        return slot;
    return imageFromSvg(slot, isDarkAppearance() ? dark : light, width, height);
}
