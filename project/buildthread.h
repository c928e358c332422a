#pragma once

#include "project/builder.h"

#include <vector>

struct BuildJob;
class ProjectSystem;

// A busy build slot. It has the project system generate the steps of its job
// into itself, recording every call, and replays the records through the
// slot's real builder and the build's idler, one command per poll, so that
// many slots share the user-interface thread. It is no operating-system
// thread: the only parallelism is that of the commands the real builders
// start.
class BuildThread : public Builder, public Idler
{
public:
    // A directory job creates the build directories of its project.
    BuildThread(ProjectSystem *projectSystem, BuildJob *job, Builder *builder, Idler *idler, bool directoryJob);
    ~BuildThread() override;
    BuildThread(const BuildThread &) = delete;
    BuildThread &operator=(const BuildThread &) = delete;

    // Takes up another job as if newly made. A build runs one job per
    // file: a slot's thread taken up again keeps the room of its records
    // instead of a new thread and record list for every job.
    void restart(BuildJob *job, Builder *builder, Idler *idler, bool directoryJob);

    // One poll: true once the job is finished. The caller passes 0; a
    // finishing poll may store a command's non-zero exit status.
    bool advance(int &exitStatus);

    BuildJob *job() const { return m_job; }
    // Whether the step generator said something is or would be built.
    bool built() const { return m_built; }
    // Whether a recorded error has been replayed.
    bool errorLogged() const { return m_errorLogged; }
    // Whether the next poll can only find the job as it is until a child
    // reports: its dependencies are unfinished, or it waits for a command
    // whose child has not been reaped.
    bool waitsForChild();
    // The recorded calls not yet replayed.
    qsizetype pendingRecords() const { return qsizetype(m_steps.size()) - m_cursor; }

    // ---- recording (Builder)
    void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                   int flags) override;
    void endStep(ProjectElement *element, const QString &configuration) override;
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override;
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void note(const QString &text) override;
    void message(const QString &text) override;
    void outOfDateReason(const QString &text) override;
    DiagnosticParser *diagnosticParser() override { return m_parser; }
    bool writeTextFile(const QString &fileName, const QStringList &lines) override;
    void deleteFile(const QString &fileName, bool quiet) override;
    void afterSuccess(std::function<void()> action) override;

    // ---- recording (Idler)
    void beginProject(ProjectElement *element, const QString &caption, const QString &configuration,
                      int stepCount) override;
    void stepDone(ProjectElement *element, const QString &configuration) override;
    void endProject(ProjectElement *element, const QString &configuration) override;

private:
    enum class Kind {
        BeginStep,
        EndStep,
        RunCommand,
        WaitForCommand,
        Error,
        Warning,
        Note,
        Message,
        OutOfDateReason,
        WriteTextFile,
        DeleteFile,
        AfterSuccess,
        BeginProject,
        StepDone,
        EndProject,
    };
    struct Record
    {
        Kind kind;
        ProjectElement *element = nullptr;
        QString configuration;
        QString text;          // caption or message
        int number = 0;        // flags of a step, step count of a progress group, quiet deletion
        QString workingDirectory;
        QStringList lines;     // command arguments or file lines
        QString fileName;      // output file of a command, file written or deleted
        OutputRedirection redirection;
        std::function<void()> action; // of AfterSuccess
    };

    enum class Preparation { Finished, EndPoll, Replay };
    Preparation prepare();
    Record &append(Kind kind, ProjectElement *element, const QString &configuration);
    // Replays up to the next command, or while a command runs; true once
    // the job is finished.
    bool replay(int &exitStatus);
    void replayRecord(const Record &record);

    std::vector<Record> m_steps;
    BuildJob *m_job;
    Builder *m_builder;
    Idler *m_idler;
    DiagnosticParser *m_parser;
    bool m_built = false;
    bool m_planned = false;
    qsizetype m_cursor = 0;
    ProjectSystem *m_projectSystem;
    bool m_errorLogged = false;
    bool m_directoryJob;
};
