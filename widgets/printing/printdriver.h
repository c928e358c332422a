#pragma once

// Prints a PrintInterface on a paged device (a printer or a PDF writer):
// the device gets the page size and orientation of the settings with no
// margins of its own, the context gets the settings' printable area in the
// device's pixels, and every page is drawn.

#include "widgets/printing/printinterface.h"

class QPagedPaintDevice;

// Returns the number of pages printed; -1 when no painter could be opened
// on the device (nothing was printed).
int printDocument(QPagedPaintDevice &device, PrintInterface &document,
                  const PrintSettings &settings = PrintSettings::fromEnvironment());
