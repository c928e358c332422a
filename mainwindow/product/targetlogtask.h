#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

class BuildLog;
class BuildLogEntry;
class BuildLogModel;

// A task of the target log that tells how it ended: a group opened when
// the task begins and, while the task runs, the log's current group, so
// that what the task logs (the target's own groups, the row of what ended
// it) goes below it. Ended when it goes: "Cancelled" after cancel(),
// "Failed" when a failure row is below it, else "Completed". Groups of the
// task still open then end with it (cancelled with it). A log cleared
// meanwhile takes the group along; the task then ends nothing.
class TargetLogTask
{
public:
    // Without a log the task logs nothing.
    TargetLogTask(BuildLog *log, const QString &title);
    ~TargetLogTask();
    TargetLogTask(const TargetLogTask &) = delete;
    TargetLogTask &operator=(const TargetLogTask &) = delete;

    // The user stopped the task.
    void cancel() { m_cancelled = true; }

    // The row of what ended an operation, under the log's current group:
    // an error reading "Failed" (counted as an error up the groups), or a
    // stop the user asked for reading "Cancelled". Null without a log.
    static BuildLogEntry *addFailure(BuildLog *log, const QString &text, int flags);
    static BuildLogEntry *addCancellation(BuildLog *log, const QString &text, int flags);

private:
    void forget();

    QPointer<BuildLogModel> m_model;
    BuildLogEntry *m_group = nullptr;
    QMetaObject::Connection m_removed;
    QMetaObject::Connection m_cleared;
    bool m_cancelled = false;
};
