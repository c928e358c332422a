// Contact sheets of the embedded images for review: every getter's image at
// twice its size, drawn as the program draws it (a theme icon from the
// installed theme, a pictogram from its SVG text, pixel art from its bytes;
// light variant on a white cell, dark variant on a dark cell), and every
// vendor logo. Writes images.png and logos.png to the directory given.
// Exits 1 when a pixel probe fails.

#include "icons/icontheme.h"
#include "icons/images.h"
#include "icons/vendorlogos.h"
#include "support/gui/widgethelpers.h"
#include "tests/shots/shotsheet.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace {

struct Cell
{
    QString name;
    QImage image;
    bool dark;
};

QImage sheet(const QList<Cell> &cells, int cellWidth, int cellHeight, int columns, int scale)
{
    QImage out = contactSheet(cells.size(), cellWidth, cellHeight, columns);
    QPainter painter(&out);
    painter.setFont(labelFont());
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells[i];
        const QRect box((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth - 2, cellHeight - 2);
        painter.fillRect(box, cell.dark ? QColor(0x2B, 0x2B, 0x2B) : Qt::white);
        QSize size = cell.image.size() * scale;
        size = size.boundedTo(QSize(box.width() - 4, box.height() - 16));
        const QImage scaled = cell.image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
        painter.drawImage(box.x() + (box.width() - scaled.width()) / 2, box.y() + 2, scaled);
        painter.setPen(cell.dark ? QColor(0xE0, 0xE0, 0xE0) : Qt::black);
        painter.drawText(box.adjusted(1, 0, -1, -1), Qt::AlignBottom | Qt::AlignHCenter,
                         cell.name.left(cellWidth / 5));
    }
    return out;
}

// An image of the store at `scale` times its size: pictograms and theme
// icons are drawn at that size, pixel art is enlarged pixel for pixel.
QImage storeImage(const ImageCatalogEntry &entry, bool dark, int scale)
{
    const QSize size(entry.width * scale, entry.height * scale);
    if (entry.themeName)
        return themePixmap(QString::fromLatin1(entry.themeName), size, entry.darkTheme || dark).toImage();
    if (entry.svgLight)
        return renderSvgImage(QByteArray(dark ? entry.svgDark : entry.svgLight), size);
    const QImage pixels = dark ? imageFromPng(entry.dark, int(entry.darkLength))
                               : imageFromPng(entry.light, int(entry.lightLength));
    return pixels.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);

    int count = 0;
    const ImageCatalogEntry *entries = imageCatalog(count);
    QList<Cell> cells;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(entries[i].getter).chopped(6); // without "Pixmap"
        cells.append({name, storeImage(entries[i], false, 2), false});
        if (entries[i].dark || entries[i].svgDark)
            cells.append({name, storeImage(entries[i], true, 2), true});
    }
    const QImage images = sheet(cells, 96, 56, 20, 1);

    const QStringList vendors = {
        "Generic", "Actel", "active-semi", "Ambiq Micro", "Analog Devices", "Andes Technology", "Anglia",
        "Atmel", "CircuitCo", "Diolan", "Elnico", "Embedded Artists", "Embest", "Energy Micro",
        "EtaCompute", "Freescale", "Fujitsu", "GigaDevice", "Hitex", "Holtek", "HPMicro", "IAR",
        "Infineon", "Keil", "Luminary Micro", "MakingThings", "Maxim", "MindMotion", "NGX",
        "Nordic Semiconductor", "Nuclei", "NXP", "Nuvoton", "OKI", "Olimex", "Microchip",
        "Revely Microsystems", "Raspberry Pi Foundation", "Renesas", "Zorvik Associates",
        "Seeed Studio", "Varnel", "SemiDrive", "SiFive", "Silicon Labs", "Silergy", "Spansion",
        "STMicroelectronics", "Texas Instruments", "Toshiba"};
    QList<Cell> logoCells;
    for (const QString &vendor : vendors) {
        uint length = 0;
        const unsigned char *bytes = vendorLogoData(vendor, length);
        logoCells.append({vendor, imageFromPng(bytes, int(length)), false});
    }
    const QImage logos = sheet(logoCells, 450, 120, 4, 1);

    bool ok = images.save(output + QStringLiteral("/images.png"), "PNG")
           && logos.save(output + QStringLiteral("/logos.png"), "PNG");
    // The first cell is the first getter's light image on white; a dark red
    // disc stays dark red in the breakpoint mark's middle.
    const QImage mark = breakpointMarkPixmap()->toImage();
    ok = probe(mark, QPoint(6, 6), QColor(0x8B, 0, 0), "breakpoint mark centre") && ok;
    ok = probe(images, QPoint(1, 1), Qt::white, "first cell background") && ok;
    return ok ? 0 : 1;
}
