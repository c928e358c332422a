/*
 * Holds one process-wide font, looked up on first use unless a caller has set one before.
 */
#include "widgets/kernel/studiotextfont.h"

#include <QFontDatabase>

#include <optional>

namespace {

std::optional<QFont> &storedFont()
{
    static std::optional<QFont> font;
    return font;
}

} // namespace

QFont studioTextFont()
{
    std::optional<QFont> &font = storedFont();
    if (!font)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return *font;
}

void setStudioTextFont(const QFont &font)
{
    QFont kept(font.family());
    // A font sized in pixels reports a point size of -1, so the size is carried over in whichever
    // unit is set.
    if (font.pointSizeF() > 0)
        kept.setPointSizeF(font.pointSizeF());
    else if (font.pixelSize() > 0)
        kept.setPixelSize(font.pixelSize());
    kept.setWeight(font.weight());
    kept.setItalic(font.italic());
    storedFont() = kept;
}
