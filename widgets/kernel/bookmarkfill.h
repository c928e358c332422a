#pragma once

class QPixmap;

// The 16 x 16 swatch of a bookmark's flag colour: the fill code's preset
// with all four edges, painted top to bottom with corners of radius 5 on a
// transparent pixmap. Made once per code 0 to 63 and kept for the process.
// Codes outside 0 to 63 (a session file may hold any number), and codes
// without a preset (0, 26, 63), give one transparent swatch.
QPixmap *bookmarkFillPixmap(int code);
