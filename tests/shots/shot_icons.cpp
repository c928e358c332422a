// A contact sheet of the named icons for review: every icon at 16 and 32
// pixels, in the normal and the disabled mode, on a light cell. Writes
// icons.png to the directory given. Exits 1 when a pixel probe fails.

#include "icons/iconregistry.h"
#include "support/gui/widgethelpers.h"
#include "tests/shots/shotsheet.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdio>

namespace {

const int cellWidth = 230;
const int cellHeight = 44;
const int columns = 4;

// Where each of the four renderings of a cell goes: 16 normal, 16 disabled,
// 32 normal, 32 disabled.
QRect slot(int index, int kind)
{
    const int x = (index % columns) * cellWidth + 110;
    const int y = (index / columns) * cellHeight;
    static const int offsets[4] = {0, 22, 48, 84};
    const int side = kind < 2 ? 16 : 32;
    return QRect(x + offsets[kind], y + (cellHeight - 2 - side) / 2, side, side);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);

    const QStringList names = iconNames();
    QImage sheet = contactSheet(names.size(), cellWidth, cellHeight, columns);
    QPainter painter(&sheet);
    painter.setFont(labelFont());
    for (int i = 0; i < names.size(); ++i) {
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth - 2, cellHeight - 2);
        painter.fillRect(cell, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         elideRight(names[i], painter.fontMetrics(), 104));
        const QIcon *icon = iconForName(names[i]);
        for (int kind = 0; kind < 4; ++kind)
            icon->paint(&painter, slot(i, kind), Qt::AlignCenter, kind % 2 ? QIcon::Disabled : QIcon::Normal);
    }
    painter.end();

    bool ok = sheet.save(output + QStringLiteral("/icons.png"), "PNG");
    // The error disc: red at its left edge in the normal mode (16 and 32
    // pixels), grey when disabled.
    const int error = int(names.indexOf(QStringLiteral("Error")));
    const QRect normal16 = slot(error, 0), disabled16 = slot(error, 1), normal32 = slot(error, 2);
    ok = probe(sheet, normal16.topLeft() + QPoint(2, 8), QColor(0xD0, 0x20, 0x20), "Error, 16 normal", 24) && ok;
    ok = probe(sheet, normal32.topLeft() + QPoint(4, 16), QColor(0xD0, 0x20, 0x20), "Error, 32 normal", 24) && ok;
    const QColor grey = sheet.pixelColor(disabled16.topLeft() + QPoint(2, 8));
    if (qAbs(grey.red() - grey.green()) > 40 || grey == Qt::white) {
        std::fprintf(stderr, "probe failed: Error, 16 disabled is %s\n", qPrintable(grey.name()));
        ok = false;
    }
    return ok ? 0 : 1;
}
