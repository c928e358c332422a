/*
 * Reads the input as a style text, then lays out a dialog for each pairing of three available
 * areas with three remembered rectangles, and asks for the dock site under several perspective
 * names. One style map serves all of these, so only the metrics and the perspective vary. Results
 * outside their ranges abort.
 */
#include "fuzz/webstylefuzz.h"

#include "help/web/webpagelayout.h"

#include <QStringList>

#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool knownSite(const QString &site)
{
    static const QStringList sites{
        QString(),          QStringLiteral("DockLeftTop"),    QStringLiteral("DockLeftMiddle"),
        QStringLiteral("DockLeftBottom"), QStringLiteral("DockRightTop"), QStringLiteral("DockRightMiddle"),
        QStringLiteral("DockRightBottom"), QStringLiteral("DockEditLeft"), QStringLiteral("DockEditRight"),
        QStringLiteral("DockBottom"),      QStringLiteral("DockBottomRight")};
    QString name = site;
    // Only one mark is taken off: "*DockBottom" is known, "**DockBottom" is not. A mark alone
    // leaves the empty name, which is in the list.
    if (name.startsWith(u'*') || name.startsWith(u'^'))
        name.remove(0, 1);
    return sites.contains(name);
}

} // namespace

int fuzzWebStyle(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const StyleMap style = styleFromText(text);
    for (auto entry = style.cbegin(); entry != style.cend(); ++entry)
        check(entry->unit >= StyleValue::Pixels && entry->unit <= StyleValue::Quoted);

    // An ordinary area, one left of the origin with negative x, and one of a single pixel.
    const QRect areas[] = {QRect(0, 27, 1440, 852), QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1, 1)};
    // No remembered rectangle, one of ordinary size, and one far outside the screens.
    const QRect stored[] = {QRect(), QRect(100, 100, 500, 400), QRect(90000, 90000, 10, 10)};
    for (const QRect &area : areas) {
        for (const QRect &remembered : stored) {
            WebDialogMetrics metrics;
            metrics.averageCharWidth = 7;
            metrics.fontHeight = 15;
            metrics.available = area;
            metrics.screens = QRect(-1920, 0, 3360, 1080);
            metrics.contents = QSize(800, 2000);
            metrics.stored = remembered;
            const WebDialogGeometry geometry = webDialogGeometry(style, metrics);
            check(geometry.rect.width() >= 0 && geometry.rect.height() >= 0);
            // A remembered size may exceed the area, so the upper bound holds for computed sizes
            // only.
            if (!geometry.usedStored)
                check(geometry.rect.width() <= area.width() && geometry.rect.height() <= area.height());
            // Negative opacity is accepted as well; only values above 1 fail.
            check(geometry.opacity < 0 || geometry.opacity <= 1.0);
        }
    }
    for (const char *perspective : {"Standard", "Debug", "Welcome", "PROPERTIES", ""})
        check(knownSite(webDockSite(style, QString::fromLatin1(perspective))));
    return 0;
}
