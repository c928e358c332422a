#include "widgets/bookmarkfill.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

constexpr int bookmarkFillCodes = 64;

QPixmap makeBookmarkFillSwatch(int code)
{
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    if (code <= 0 || code >= bookmarkFillCodes)
        return swatch;
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromHsv((code * 47) % 360, 160, 230);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 5, 5);
    return swatch;
}

} // namespace

QPixmap *bookmarkFillPixmap(int code)
{
    // Like every icon, a swatch lives until the process ends (callers keep
    // the pointer), so it is never freed.
    static std::array<QPixmap *, bookmarkFillCodes + 1> swatches{};
    const int slot = code >= 0 && code < bookmarkFillCodes ? code : bookmarkFillCodes;
    if (!swatches[slot])
        swatches[slot] = new QPixmap(makeBookmarkFillSwatch(slot));
    return swatches[slot];
}
