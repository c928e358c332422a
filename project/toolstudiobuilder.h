#pragma once

#include "project/builder.h"

class BuildLogSink;
class QObject;

// The builder of the Tools menu's commands: each command runs to its end
// before runCommand returns (the user interface keeps painting), its output
// going through the log's own parser under the current group. Steps are
// groups of the log; only errors of the step generator reach the log
// (warnings, notes, messages and out-of-date reasons are dropped).
class ToolStudioBuilder : public Builder
{
public:
    // `tool`: the command that owns this builder (not owned, may be null).
    ToolStudioBuilder(QObject *tool, BuildLogSink *log) : m_tool(tool), m_log(log) {}

    // "Command line: ..." and "Working directory: ..." before each command.
    void setShowCommandLines(bool show) { m_showCommandLines = show; }

    void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                   int flags) override;
    // Ends the current group; its parent becomes current.
    void endStep(ProjectElement *element, const QString &configuration) override;
    // The output file and the redirection are not used.
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override;
    void error(const QString &text) override;

    QObject *tool() const { return m_tool; }
    // The exit status of the command run last; -1 before any.
    int lastExitStatus() const { return m_lastExitStatus; }

private:
    QObject *m_tool;
    BuildLogSink *m_log;
    bool m_showCommandLines = false;
    int m_lastExitStatus = -1;
};
