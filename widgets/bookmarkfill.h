#pragma once

class QPixmap;

// The 16 x 16 swatch of an editor-bookmark fill code, made once per code and
// kept for the process. Codes outside 0 to 63 give one transparent swatch.
// A flat stand-in colour per code until the gradient presets paint them.
QPixmap *bookmarkFillPixmap(int code);
