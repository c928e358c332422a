#pragma once

// What the Output window asks of a build log it shows (the build library's
// log implements it): its two pages (0 the message tree, 1 the text log),
// clearing, stepping through its diagnostics and opening or closing every
// item of its tree. The window finds it on a view with dynamic_cast.
class OutputBuildLogView
{
public:
    virtual ~OutputBuildLogView();

    // Page 1 shows the text log, any other value the message tree.
    virtual void showView(int page) = 0;
    // Clears both pages.
    virtual void clearLog() = 0;
    virtual void locateNext() = 0;
    virtual void locatePrevious() = 0;
    virtual void expandAll() = 0;
    virtual void collapseAll() = 0;
    // After a failed build: steps to the log's first error; nothing here.
    virtual void locateFirstError() {}
};
