#pragma once

#include <QString>
#include <QStringList>

// What solution reading and mapping report while they work: tasks that
// nest, messages, and the progress of the outermost task.
class ProjectLoadProgressInterface
{
public:
    virtual ~ProjectLoadProgressInterface() = default;
    // A task starts; `kind` chooses the unit of its rate (0 projects,
    // 2 files, 3 folders, anything else none).
    virtual void begin(const QString &text, int kind) = 0;
    // The innermost task ends.
    virtual void end() = 0;
    virtual void message(const QString &text) = 0;
    // A fault in what the load reads that the user must hear of even when
    // no one watches the window (a templates file that did not read): the
    // IDE shows it as a warning and writes it on standard error. A plain
    // message unless overridden.
    virtual void warning(const QString &text) { message(text); }
    // The number of tasks open.
    virtual int depth() const = 0;
    // Progress of the outermost task.
    virtual void setProgress(int done, int total) = 0;
    virtual void processEvents() = 0;
    // Every message so far, in order.
    virtual QStringList messages() const = 0;
    // Polled while a load command runs: true ends it and fails the read.
    virtual bool cancelRequested() { return false; }
    // A templated project is about to be expanded from the template of that
    // name, found in `file` (empty: the built-in templates).
    virtual void templateFound(const QString & /*project*/, const QString & /*templateName*/,
                               const QString & /*file*/)
    {
    }
};
