/*
 * Runs a PrintInterface through one print job. The device gets its page layout before the painter
 * opens on it, the document begins with a context that has no device yet, and only then is the
 * printable area worked out in pixels and the pages drawn in order. The context is a local, so a
 * pointer to it must not be kept after the call.
 */
#include "widgets/printing/printdriver.h"

#include "widgets/printing/papersizes.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

QPageLayout pageLayoutOf(const PrintSettings &settings)
{
    const QPageSize size(paperSize(settings.pageSize).points, QString(), QPageSize::FuzzyMatch);
    const auto orientation = settings.orientation != 0 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

void applyPageSettings(QPagedPaintDevice &device, const PrintSettings &settings)
{
    // The margins are the context's: the device paints on the whole sheet.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageLayout(pageLayoutOf(settings));
}

int printDocument(QPagedPaintDevice &device, PrintInterface &document, const PrintSettings &settings,
                  const PrintProgress &progress)
{
    const auto report = [&progress](const QString &text) {
        if (progress)
            progress(text);
    };
    applyPageSettings(device, settings);

    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    PrintContext context;
    context.setPage(settings);
    context.painter = &painter;
    context.printInterface = &document;
    document.beginPrinting(context);
    context.setDevice(&device);
    document.setPageLayout(context);
    report(QStringLiteral("Printing..."));

    int page = 0;
    for (; page < document.pageCount(); ++page) {
        report(QStringLiteral("Printing (page %1)...").arg(page + 1));
        // The translation and the painter state a page changes are undone by restore(), so the
        // offset does not add up from page to page.
        painter.save();
        painter.translate(context.deviceRect.topLeft());
        document.printPage(page);
        painter.setPen(Qt::black);
        // With three pages this runs after pages 0 and 1, so no blank sheet follows the last.
        if (page < document.pageCount() - 1)
            device.newPage();
        painter.restore();
    }
    painter.end();
    document.endPrinting();
    report(QStringLiteral("Printed"));
    return page;
}
