#pragma once

#include <QString>
#include <QStringList>

// The optional progress callback of solution reading and mapping.
class ProjectLoadProgressInterface
{
public:
    virtual ~ProjectLoadProgressInterface() = default;
    virtual void openGroup(const QString &text, int level) = 0;
    virtual void closeGroup() = 0;
    virtual void addMessage(const QString &line) = 0;
    virtual int groupDepth() const = 0;
    virtual void progress(int done, int total) = 0;
    virtual void processEvents() = 0;
    virtual QStringList messages() const = 0;
    // Polled while a load command runs: true ends it and fails the read.
    virtual bool cancelRequested() { return false; }
};
