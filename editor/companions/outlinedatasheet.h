#pragma once

// The page on which the Outline window shows a memory map's datasheet. The
// window only holds it: the page itself (the debug windows' register
// diagrams) is made by the main window and handed over.

class QWidget;
class XMLNode;

class OutlineDatasheet
{
public:
    virtual ~OutlineDatasheet() = default;

    // The page's widget, which the window shows among its pages.
    virtual QWidget *datasheetWidget() = 0;
    // Removes everything shown.
    virtual void clear() = 0;
    // Lays out the datasheet of the memory-map element (null: nothing).
    virtual void showElement(const XMLNode *element) = 0;
    // Scrolls to the entry of the zero-based source line.
    virtual void scrollToLine(int line) = 0;
};
