#include "icons/imageslot.h"

#include "icons/appearance.h"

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
