#pragma once

class QPixmap;

// What every image getter runs. A getter owns one slot (a process-wide
// pointer, null at start); the first call allocates a null pixmap, stores it
// in the slot before decoding, then decodes the stored PNG bytes in place.
// Later calls return the slot: one decode per getter, the same pointer for
// the life of the process (never freed). Bytes that do not decode leave the
// pixmap null, and it stays so. Used on the user-interface thread only.
QPixmap *imageFromSlot(QPixmap *&slot, const unsigned char *bytes, unsigned int length);

// A getter with a light-appearance and a dark-appearance image reads the
// appearance flag at its first call and keeps that variant.
QPixmap *imageFromSlot(QPixmap *&slot, const unsigned char *light, unsigned int lightLength,
                       const unsigned char *dark, unsigned int darkLength);

// Getters of images that are no stored PNG: a theme icon looked up by its
// freedesktop name, or an SVG pictogram of the generator. Both are rendered
// at the image's size at the first call and kept like a decoded PNG. A theme
// that lacks the name gives a transparent image of that size.
enum class ThemeVariant { Light, Dark, ByAppearance };
QPixmap *imageFromTheme(QPixmap *&slot, const char *name, int width, int height, ThemeVariant variant);
QPixmap *imageFromSvg(QPixmap *&slot, const char *text, int width, int height);
QPixmap *imageFromSvg(QPixmap *&slot, const char *light, const char *dark, int width, int height);
