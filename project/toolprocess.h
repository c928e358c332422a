#pragma once

#include "support/process.h"

class BuildLogSink;

// A command run for a tool of the IDE: every output line, decoded as UTF-8,
// goes to the build log's processOutput (the error flag set for standard
// error), where the log's parser may turn it into a diagnostic.
class ToolProcess : public Process
{
public:
    explicit ToolProcess(BuildLogSink *log) : m_log(log) {}

    BuildLogSink *log() const { return m_log; }

protected:
    void lineReceived(bool fromStandardOutput, const QByteArray &line) override;

private:
    BuildLogSink *m_log;
};

// Runs the command (program first) in the working directory to its end and
// answers its exit status (-1 when it could not be started, with the error
// "Error starting process <program>" in the log). The program is taken as
// it stands. With showCommandLines, "Command line: " and the arguments, then
// "Working directory: " and the directory, are logged first. Pending events
// other than user input are processed while the command runs. The
// redirection sends streams to files, as the command's text asked.
int runToolProcess(ToolProcess &process, const QString &workingDirectory, const QStringList &arguments,
                   bool showCommandLines, const OutputRedirection &redirection = OutputRedirection());
