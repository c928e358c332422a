#pragma once

#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <memory>

class BuildLogSink;
class TextLogSink;

// One command of a job queue: a title written before it runs, its working
// directory, the program with its arguments, and its environment (name=value
// entries; empty inherits the queue's own).
class Job
{
public:
    Job() = default;
    Job(const QString &title, const QString &directory, const QStringList &arguments,
        const QStringList &environment = {});

    QString title() const { return m_title; }
    QString directory() const { return m_directory; }
    QStringList arguments() const { return m_arguments; }
    QStringList environment() const { return m_environment; }
    void setTitle(const QString &title) { m_title = title; }
    void setDirectory(const QString &directory) { m_directory = directory; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    void setEnvironment(const QStringList &environment) { m_environment = environment; }

private:
    QString m_title;
    QString m_directory;
    QStringList m_arguments;
    QStringList m_environment;
};

// Runs a list of commands one after another into a text log or a build log.
// A job whose program is "cp" copies its second argument to its third in
// process. Every job that runs ends with jobDone(exit status; 1 when it could
// not run), a successful copy with none; the end of the list with
// allJobsDone(). One process runs at a time: start() while a job runs does
// nothing.
class JobQueue : public QObject
{
    Q_OBJECT

public:
    JobQueue(QObject *parent, TextLogSink *textLog, bool showCommandLines);
    JobQueue(QObject *parent, BuildLogSink *buildLog, bool showCommandLines);
    ~JobQueue() override;

    void addJob(const Job &job);
    void addJobs(const QList<Job> &jobs);
    bool isBusy() const { return !m_jobs.isEmpty() || isProcessRunning(); }
    bool isProcessRunning() const { return m_process != nullptr; }

    // The command for display: copy "a" "b" for a copy, else the program
    // and its arguments, those holding a blank in double quotes.
    static QString commandLine(const Job &job);

Q_SIGNALS:
    void jobDone(int exitStatus);
    void allJobsDone();

public Q_SLOTS:
    void start();
    void clear() { m_jobs.clear(); }
    void kill();
    void setShowCommandLines(bool show) { m_showCommandLines = show; }

private Q_SLOTS:
    void processExited();
    void readyReadStdout();
    void readyReadStderr();

private:
    void output(const QString &text, bool fromStandardError);
    // Runs the copy or starts the process; false when the loop goes on.
    bool runJob(const Job &job);
    void drainLines(QProcess::ProcessChannel channel);

    QList<Job> m_jobs;
    std::unique_ptr<QProcess> m_process;
    TextLogSink *m_textLog = nullptr;
    BuildLogSink *m_buildLog = nullptr;
    bool m_showCommandLines = false;
    bool m_starting = false;
};
