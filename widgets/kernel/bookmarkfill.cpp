#include "widgets/kernel/bookmarkfill.h"

#include "widgets/kernel/studiolineargradient.h"

#include <QPixmap>

#include <array>

namespace {

constexpr int bookmarkFillCodes = 64;
constexpr int bookmarkSwatchSide = 16;
constexpr int bookmarkSwatchRadius = 5;

QPixmap makeBookmarkFillSwatch(int code)
{
    const StudioLinearGradient gradient(code | StudioLinearGradient::AllEdges);
    // A gradient without stops would paint Qt's default black to white.
    if (code < 0 || code >= bookmarkFillCodes || gradient.stops().isEmpty()) {
        QPixmap empty(bookmarkSwatchSide, bookmarkSwatchSide);
        empty.fill(Qt::transparent);
        return empty;
    }
    return gradient.pixmap(bookmarkSwatchSide, bookmarkSwatchSide, bookmarkSwatchRadius);
}

} // namespace

QPixmap *bookmarkFillPixmap(int code)
{
    // Like every icon, a swatch lives until the process ends (callers keep
    // the pointer), so it is never freed. The last slot holds the one
    // transparent swatch of every code outside the cache.
    static std::array<QPixmap *, bookmarkFillCodes + 1> swatches{};
    const int slot = code >= 0 && code < bookmarkFillCodes ? code : bookmarkFillCodes;
    if (!swatches[slot])
        swatches[slot] = new QPixmap(makeBookmarkFillSwatch(slot));
    return swatches[slot];
}
