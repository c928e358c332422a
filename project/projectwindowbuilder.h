#pragma once

#include "project/builder.h"

class BuildLogSink;

// A builder that runs nothing: the groups, errors and warnings a project
// system reports while it works out a project's file order reach the log;
// every other call is dropped and a command counts as finished at once.
class ProjectWindowBuilder : public Builder
{
public:
    explicit ProjectWindowBuilder(BuildLogSink *log) : m_log(log) {}

    void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                   int flags) override;
    // Ends the current group; its parent becomes current.
    void endStep(ProjectElement *element, const QString &configuration) override;
    void runCommand(const QString &, const QStringList &, const QString &,
                    const OutputRedirection & = OutputRedirection()) override
    {
    }
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void deleteFile(const QString &, bool) override {}

private:
    BuildLogSink *m_log;
};
