#pragma once

#include "project/builder.h"
#include "support/process.h"

class BuildLogEntry;
class BuildLogSink;
class ProjectSystem;
class StudioIdler;

// The step runner of one build slot: it runs each command of a step as a
// child process without waiting for it, answers the slot's polls, and writes
// the steps, messages and output lines of the slot to a build log under the
// slot's builder number. The log holds the slot's diagnostic parser.
//
// One child at a time, in a process group of its own, so that stopping the
// build ends whatever the command started too. Output is decoded as UTF-8.
// A command that fails, cannot start or is stopped loses its output file, so
// that a half-written output is never taken as up to date. With the build
// flag ShowCommandLines, each command and each deleted file is echoed first.
class StudioBuilder : public Builder, public Process
{
public:
    StudioBuilder(int builderNumber, ProjectSystem *projectSystem, BuildLogSink *log, StudioIdler *idler,
                  int flags);
    // A child still running is ended with its group.
    ~StudioBuilder() override;

    void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                   int flags) override;
    void endStep(ProjectElement *element, const QString &configuration) override;
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override;
    bool waitForCommand(ProjectElement *element, const QString &configuration, int &exitStatus) override;
    const Process *commandProcess() const override { return isRunning() ? this : nullptr; }
    void setJob(ProjectElement *element, const QString &configuration) override;
    // In the open step; outside one in the job's group, else at the log's
    // top level, finished as it comes (no row of a message keeps working).
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void note(const QString &text) override;
    void message(const QString &text) override;
    void outOfDateReason(const QString &text) override;
    void terminate() override;
    // A removal that fails fails the build unless quiet; when the file is
    // still there afterwards it also gets a warning "cannot delete <file>"
    // (a missing file says nothing).
    void deleteFile(const QString &fileName, bool quiet) override;
    // Its commands ran: the action runs at once (a slot hands it over only
    // once the commands before it succeeded).
    void afterSuccess(std::function<void()> action) override;

    int builderNumber() const { return m_builderNumber; }

protected:
    void lineReceived(bool fromStandardOutput, const QByteArray &line) override;
    void pieceReceived(bool fromStandardOutput, const QByteArray &bytes, LinePiece piece) override;

private:
    QString captionFor(ProjectElement *element, const QString &caption, const QString &configuration) const;
    void logMessage(const QString &text, int flags);
    void echo(const QStringList &words);
    void markTerminated();
    void markFailed();
    void removeOutputFile();

    int m_builderNumber;
    BuildLogEntry *m_stepEntry = nullptr; // the open step's group; owned by the log
    ProjectElement *m_jobElement = nullptr;
    QString m_jobConfiguration;
    BuildLogSink *m_log;
    QString m_outputFile;                // of the command started last
    int m_flags;
    StudioIdler *m_idler;
    ProjectSystem *m_projectSystem;
};
