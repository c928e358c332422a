#pragma once

// Stands in for the build engine's step runner until the core library has
// one; only the reporting the ARM platform part uses.

#include <QString>

class ProjectElement;

class Builder
{
public:
    virtual ~Builder() = default;
    // Opens a group in the build log for a step of the element and makes it current.
    virtual void beginStep(ProjectElement *, const QString & /*description*/, const QString & /*configuration*/,
                           int /*flags*/)
    {
    }
    // An error in the current group (at the top of the log when none is open).
    virtual void error(const QString &) {}
    // Closes the current group.
    virtual void endStep(ProjectElement *, const QString & /*configuration*/) {}
};
