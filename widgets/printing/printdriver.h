#pragma once

// Prints a PrintInterface on a paged device (a printer or a PDF writer):
// the device gets the page size and orientation of the settings with no
// margins of its own, the context gets the settings' printable area in the
// device's pixels, and every page is drawn.

#include "widgets/printing/printinterface.h"

#include <functional>

class QPagedPaintDevice;
class QString;

// Told the progress of a run: "Printing..." once the document is laid out,
// "Printing (page N)..." before each page (counted from 1) and "Printed"
// after the last.
using PrintProgress = std::function<void(const QString &)>;

// Gives the device the page size and orientation of the settings, with no
// margins of its own (a printer prints on the whole sheet).
void applyPageSettings(QPagedPaintDevice &device, const PrintSettings &settings);

// Returns the number of pages printed; -1 when no painter could be opened
// on the device (nothing was printed). The page count is asked again before
// each page.
int printDocument(QPagedPaintDevice &device, PrintInterface &document,
                  const PrintSettings &settings = PrintSettings::fromEnvironment(),
                  const PrintProgress &progress = {});
