#pragma once

#include <QPixmap>

// Placement bits of overlayPixmap: the top image at the left or right edge,
// at the top or bottom edge; centred where neither bit of a direction is set.
enum OverlayFlag {
    OverlayLeft = 0x1,
    OverlayRight = 0x2,
    OverlayTop = 0x20,
    OverlayBottom = 0x40,
};

// One image of the larger width and height of the two: the bottom image's
// pixels opaque (the rest of the area transparent), then over it the top
// image's opaque pixels (all of them, made opaque, when it has no alpha),
// placed as the flags say.
QPixmap overlayPixmap(const QPixmap &top, const QPixmap &bottom, int flags);
