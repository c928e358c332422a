#pragma once

#include "project/projectloadprogress.h"

class BuildLogEntry;
class BuildLogSink;

// Shows the tasks of a solution load as groups of the Build log, nested as
// the tasks nest; the outermost group carries the done/total count and a
// rate in the unit of its kind, messages go to the innermost group, and a
// copy of every message is kept for the loader. Without a log only the
// messages are kept.
class StudioProjectLoadProgress : public ProjectLoadProgressInterface
{
public:
    // The log is not owned; null keeps messages only.
    explicit StudioProjectLoadProgress(BuildLogSink *log);

    void begin(const QString &text, int kind) override;
    // Ends the innermost task; nothing while none is open.
    void end() override;
    void message(const QString &text) override;
    // A warning row at the top of the log, kept with the messages, and
    // "<program>: warning: <text>" on standard error.
    void warning(const QString &text) override;
    int depth() const override { return m_depth; }
    // Only the outermost task shows progress; unchanged numbers change
    // nothing.
    void setProgress(int done, int total) override;
    void processEvents() override;
    QStringList messages() const override { return m_messageList; }

    // The flag word of a task's group: the outermost task's by kind (0
    // projects, 1 no unit, 2 files, 3 folders, any other no unit), else the
    // nested one.
    static int groupFlags(bool outermost, int kind);

private:
    BuildLogSink *m_log;
    int m_depth = 0;
    BuildLogEntry *m_topGroup = nullptr;
    int m_total = 0;
    int m_done = 0;
    QStringList m_messageList;
};
