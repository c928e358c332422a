#pragma once

#include "support/path.h"

#include <QString>
#include <QStringList>

// What the main window asks when a code editor wants a tool tip for its
// margin: the Breakpoints window's text for a breakpoint on the line wins
// over the Build log's messages for it. Each window's library implements its
// interface; the main window finds the window by its class name
// ("BreakpointsWindow", "BuildLog") and skips a window that is not there.
class BreakpointTipSource
{
public:
    virtual ~BreakpointTipSource() = default;
    // The tip for a breakpoint at the 1-based line; empty without one.
    virtual QString breakpointTip(const Path &file, int line) const = 0;
};

class BuildMessageSource
{
public:
    virtual ~BuildMessageSource() = default;
    // The messages the last build gave for the 1-based line of the file.
    virtual QStringList messagesAt(const Path &file, int line) const = 0;
};
