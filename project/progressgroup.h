#pragma once

#include "project/projectsystem.h"

// Opens a progress group and closes it on every way out, so that an error
// thrown half-way leaves the caller's groups balanced; `close` ends it early.
// Without a progress callback it does nothing.
class ProgressGroup
{
public:
    ProgressGroup(ProjectLoadProgressInterface *progress, const QString &text, int kind) : m_progress(progress)
    {
        if (m_progress)
            m_progress->begin(text, kind);
    }
    ~ProgressGroup() { close(); }
    ProgressGroup(const ProgressGroup &) = delete;
    ProgressGroup &operator=(const ProgressGroup &) = delete;

    void close()
    {
        if (m_progress)
            m_progress->end();
        m_progress = nullptr;
    }

private:
    ProjectLoadProgressInterface *m_progress;
};
