#pragma once

#include <QtGlobal>

// The binary editor's columns as pure functions of the font: w is the width
// of a space, digits the number of address digits, height the font height
// (the row pitch). The address column runs from 0, the hex column holds
// sixteen bytes of three character cells (less the last gap), the text
// column one cell per byte.
struct BinaryEditLayout
{
    double charWidth = 0;
    int digits = 8;
    int fontHeight = 1;

    int addressColumnWidth() const { return int(charWidth * digits + 15); }
    int hexColumnX() const { return addressColumnWidth() + 20; }
    int hexX(int column) const { return int(3 * column * charWidth + hexColumnX()); }
    double hexColumnWidth() const { return 47 * charWidth; }
    int textColumnX() const { return int(charWidth * 48 + hexColumnX() + 15); }
    int textX(int column) const { return int(column * charWidth + textColumnX()); }
    // An address text of `length` characters, centred in the address column.
    int addressTextX(int length) const { return int((addressColumnWidth() - length * charWidth) * 0.5 + 3); }
    // Whole rows only.
    int rowsFor(int contentsHeight) const { return fontHeight > 0 ? qMax(0, contentsHeight / fontHeight) : 0; }

    // The byte under a point of the contents (x, y) with `top` the first
    // shown address: in the hex column the digit slot is 0 (first digit),
    // 1 (second) or 2 (the gap); the text column gives slot 0. Boundaries
    // are no hit.
    struct Hit
    {
        bool hit = false;
        quint32 address = 0;
        int slot = 0;
        bool textMode = false;
    };
    Hit addressAt(int x, int y, quint32 top) const;
};
