// Contact sheets of the painted surfaces for review: every fill preset as a
// square band with all four edges and as a rounded badge, and a row of
// badges in their usual parameter sets (with a half-done progress plate).
// Writes gradients.png and badges.png to the directory given. Exits 1 when a
// pixel probe fails.

#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"
#include "tests/shots/shotsheet.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>

namespace {

// Paints two sheets in memory, saves them and then probes pixels of the same images, so the colour
// checks do not depend on reading the files back. presetSheet lays the presets out in a grid, and
// main finds its probe points with the same cell constants. A new cell size moves both together,
// but the offsets within a cell are fixed numbers and the column and row in a probe follow from
// the column count.
constexpr int cellWidth = 96;
constexpr int cellHeight = 64;
constexpr int columns = 8;

QImage presetSheet()
{
    QImage out = contactSheet(StudioLinearGradient::LastPreset, cellWidth, cellHeight, columns);
    QPainter painter(&out);
    QFont font = labelFont();
    font.setPixelSize(11);
    // Presets count from 1, cells from 0. Preset 37 gives i = 36, so column 36 % 8 = 4 and row 36
    // / 8 = 4, and its box starts at 384, 256.
    for (int preset = 1; preset <= StudioLinearGradient::LastPreset; ++preset) {
        const int i = preset - 1;
        const QRect box((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth - 2, cellHeight - 2);
        painter.fillRect(box, Qt::white);
        const StudioLinearGradient gradient(preset | StudioLinearGradient::AllEdges);
        // The band covers 4.5 to 28.5 below the top of the box and the badge starts at 32, so the
        // two do not overlap.
        gradient.paint(&painter, QRectF(box.x() + 4.5, box.y() + 4.5, box.width() - 9, 24), true, 0);
        paintBadge(gradient, &painter, QString::number(preset), font, box.adjusted(4, 32, -4, -4),
                   Qt::AlignHCenter | Qt::AlignVCenter, -1, 5, 0, 7, 30);
    }
    return out;
}

QImage badgeSheet()
{
    QImage out(520, 120, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    QFont font = labelFont();
    font.setPixelSize(12);
    const QRect row(10, 10, 500, 24);
    // The badges of this row share one rectangle. Alignment sends them to its two ends, and moving
    // the left edge by 90 or the right edge by 60 keeps neighbours apart.
    paintBadge(StudioLinearGradient::selectionGradient(true, true, false), &painter, QStringLiteral("selected"),
               font, row, Qt::AlignLeft | Qt::AlignVCenter, -1, 5, 0, 7, 0);
    paintBadge(StudioLinearGradient::selectionGradient(false, false, true), &painter, QStringLiteral("hovered"),
               font, row.adjusted(90, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, -1, 5, 0, 7, 0);
    paintBadge(StudioLinearGradient::selectionGradient(true, false, false), &painter, QStringLiteral("12"), font,
               row, Qt::AlignRight | Qt::AlignVCenter, -1, 5, 0, 7, 0);
    paintBadge(StudioLinearGradient(1 | StudioLinearGradient::AllEdges), &painter, QStringLiteral("No match"), font,
               row.adjusted(0, 0, -60, 0), Qt::AlignRight | Qt::AlignVCenter, -1, 5, 0, 7, 0);
    const QRect notice(10, 44, 500, 66);
    paintBadge(StudioLinearGradient(33), &painter, QStringLiteral("Loading the list"), font, notice,
               Qt::AlignCenter, -1, 15, 10, 8, 0);
    // Painted over the previous badge in the same rectangle, with 0.5 in place of -1 for the
    // half-done progress; the order decides which one lies on top.
    paintBadge(StudioLinearGradient(35), &painter, QStringLiteral("Loading the list"), font, notice,
               Qt::AlignCenter, 0.5, 15, 10, 8, 0);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the sheets, since fonts and text painting need the application object.
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);

    const QImage presets = presetSheet();
    const QImage badges = badgeSheet();
    bool ok = presets.save(output + QStringLiteral("/gradients.png"));
    ok = badges.save(output + QStringLiteral("/badges.png")) && ok;
    // Preset 37 is flat dark red; 41 flat pale blue (its band's middle).
    ok = probe(presets, QPoint(4 * cellWidth + 40, 4 * cellHeight + 16), QColor(173, 0, 0), "preset 37 band") && ok;
    // Preset 41 gives i = 40, so column 0 and row 5: the point is 40, 336, within the band from
    // 324.5 to 348.5.
    ok = probe(presets, QPoint(0 * cellWidth + 40, 5 * cellHeight + 16), QColor(227, 237, 255), "preset 41 band")
        && ok;
    // Both badge rectangles start at 10, 10 or further in, so this corner keeps the plain fill.
    ok = probe(badges, QPoint(2, 2), QColor(Qt::white), "badge sheet background") && ok;
    return ok ? 0 : 1;
}
