/*
 * Reads the printing settings and turns them into page rectangles, first in millimetres and then
 * in device pixels. setPage must run before setDevice, which scales the pageRect it left; after
 * another setPage, deviceRect is out of date until setDevice runs again.
 */
#include "widgets/printing/printinterface.h"

#include "widgets/printing/papersizes.h"

#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QPaintDevice>

#include <utility>

namespace {

int printingSetting(const char *name, int fallback)
{
    // Without a settings store, or without this entry, the caller's fallback stands.
    if (!environmentSettings)
        return fallback;
    const EnvironmentPropertyValue *value =
        environmentSettings->setting(QStringLiteral("Environment/Printing/") + QLatin1String(name));
    return value ? value->intValue() : fallback;
}

int millimetresToPixels(int millimetres, int dpi)
{
    // Rounds down for positive lengths: 15 mm at 600 dpi is 354.3, so 354 pixels.
    return int(millimetres * double(dpi) / 25.4);
}

} // namespace

PrintSettings PrintSettings::fromEnvironment()
{
    // The struct's own initial values serve as the fallbacks.
    PrintSettings settings;
    settings.pageSize = printingSetting("Page Size", settings.pageSize);
    settings.orientation = printingSetting("Orientation", settings.orientation);
    settings.leftMargin = printingSetting("Left Margin", settings.leftMargin);
    settings.rightMargin = printingSetting("Right Margin", settings.rightMargin);
    settings.topMargin = printingSetting("Top Margin", settings.topMargin);
    settings.bottomMargin = printingSetting("Bottom Margin", settings.bottomMargin);
    return settings;
}

void PrintContext::setPage(const PrintSettings &settings)
{
    const QSize size = paperSize(settings.pageSize).millimetres;
    pageWidth = size.width();
    pageHeight = size.height();
    // Swapped before the margins are taken off, so they apply to the turned page: landscape A4
    // with margins of 15 leaves 267 by 180.
    if (settings.orientation != 0)
        std::swap(pageWidth, pageHeight);
    pageRect = QRect(settings.leftMargin, settings.topMargin,
                     pageWidth - settings.leftMargin - settings.rightMargin,
                     pageHeight - settings.topMargin - settings.bottomMargin);
}

void PrintContext::setDevice(const QPaintDevice *device)
{
    deviceMetrics = device;
    // Clears the rectangle so that no earlier device's pixels remain.
    if (!device) {
        deviceRect = QRect();
        return;
    }
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    deviceRect = QRect(millimetresToPixels(pageRect.left(), dpiX), millimetresToPixels(pageRect.top(), dpiY),
                       millimetresToPixels(pageRect.width(), dpiX), millimetresToPixels(pageRect.height(), dpiY));
}
