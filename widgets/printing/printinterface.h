#pragma once

// Page-by-page printing: the interface of anything that prints itself, the
// description of the page and painter handed to it, and the page settings
// the environment stores.

#include <QRect>

class QPaintDevice;
class QPainter;
class PrintInterface;

// The page settings of "Environment/Printing/...": a page-size code of the
// paper-size table, the orientation (0 portrait, 1 landscape) and the four
// margins in whole millimetres.
struct PrintSettings
{
    int pageSize = 0;
    int orientation = 0;
    int leftMargin = 15;
    int rightMargin = 15;
    int topMargin = 15;
    int bottomMargin = 15;

    // Read from the environment settings; the defaults above without them.
    static PrintSettings fromEnvironment();
};

// The page and the surface the driver hands to a PrintInterface. Copied by
// value; the pointers are not owned.
struct PrintContext
{
    // The page as it lies (orientation applied), in millimetres.
    int pageWidth = 0;
    int pageHeight = 0;
    QPainter *painter = nullptr;
    // The painted device; gives its logical resolution.
    const QPaintDevice *deviceMetrics = nullptr;
    PrintInterface *printInterface = nullptr;
    // The printable area in millimetres (the page less its margins).
    QRect pageRect;
    // pageRect in device pixels of deviceMetrics.
    QRect deviceRect;

    // The page size of the settings (a code outside the table counts as A4),
    // swapped in landscape; pageRect from the margins.
    void setPage(const PrintSettings &settings);
    // Takes the device and converts pageRect into its pixels (mm x dpi /
    // 25.4, truncated); a null device gives a null deviceRect.
    void setDevice(const QPaintDevice *device);
};

// Anything that can print itself page by page. The driver calls
// beginPrinting with a context that holds the page size, the painter and the
// interface, completes the context and calls setPageLayout, then asks
// pageCount and calls printPage for the pages it draws (counted from 0) with
// the painter translated so that (0, 0) is the top-left corner of deviceRect.
class PrintInterface
{
public:
    virtual ~PrintInterface() = default;

    virtual void beginPrinting(PrintContext &context) = 0;
    virtual void setPageLayout(const PrintContext &context) = 0;
    virtual int pageCount() = 0;
    virtual void printPage(int page) = 0;
    virtual void endPrinting() = 0;
};
