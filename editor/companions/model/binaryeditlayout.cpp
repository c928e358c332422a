/*
 * Maps a point to a byte address, taking the row from y and the cell from x in the hex or text
 * column.
 */
#include "editor/companions/model/binaryeditlayout.h"

BinaryEditLayout::Hit BinaryEditLayout::addressAt(int x, int y, quint32 top) const
{
    Hit hit;
    if (charWidth <= 0 || fontHeight <= 0)
        return hit;
    const int X = hexColumnX();
    const int T = textColumnX();
    const qint64 rowStart = qint64(top) + qint64(y / fontHeight) * 16;
    if (X < x && x < int(47 * charWidth + X)) {
        hit.hit = true;
        // With charWidth 8 and x 40 past X: cell 5, so slot 2 of byte 1.
        hit.slot = int((x - X) / charWidth) % 3;
        hit.address = quint32(rowStart + int((x - X) / (3 * charWidth)));
    } else if (T < x && x < int(T + 16 * charWidth)) {
        hit.hit = true;
        hit.textMode = true;
        hit.address = quint32(rowStart + int((x - T) / charWidth));
    }
    return hit;
}
