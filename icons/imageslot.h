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
