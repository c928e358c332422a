#pragma once

#include "support/process.h"

#include <QString>
#include <QStringList>

#include <functional>

class DiagnosticParser;
class ProjectElement;
class QTextStream;

// The runner of build steps. Project systems describe every step through it
// and never run anything themselves; the build engine supplies the runners
// (one that runs each step as a child process, one that records the steps of
// a parallel slot and replays them, one that ignores everything to ask
// whether a build is due, one that only deletes files, ...).
class Builder
{
public:
    virtual ~Builder();

    // Opens a step (a group of the build log) for the element in the
    // configuration; endStep closes the one opened for the element.
    virtual void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                           int flags) = 0;
    virtual void endStep(ProjectElement *element, const QString &configuration) = 0;
    // Starts the arguments (program first) as a command in the working
    // directory; a non-empty output file is deleted again when the command
    // fails. The redirection says where the command's output goes instead of
    // the build log; it never travels as argument words.
    virtual void runCommand(const QString &workingDirectory, const QStringList &arguments,
                            const QString &outputFile,
                            const OutputRedirection &redirection = OutputRedirection()) = 0;
    // True once the command started last has finished (its exit status
    // stored); false while it runs. The base answers finished at once.
    virtual bool waitForCommand(ProjectElement *element, const QString &configuration, int &exitStatus);
    // The child of the command started last while it has not been reaped,
    // so that a build can wait for it to report; null for runners that run
    // nothing (the base) and between commands.
    virtual const Process *commandProcess() const;

    // The element and configuration of the job whose steps and messages
    // follow: a message outside a step belongs to it (the IDE's log puts
    // it in the element's progress group, where it is counted and ends
    // with the group). The base keeps nothing.
    virtual void setJob(ProjectElement *element, const QString &configuration);
    // One line of the current step, or outside a step of the job's group
    // (the log's top level without one).
    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text);
    // An informational note, such as why a property makes an output out of date.
    virtual void note(const QString &text);
    // A plain message, such as that an element is up to date.
    virtual void message(const QString &text);
    // Why an output file is out of date.
    virtual void outOfDateReason(const QString &text);
    // Stops the running command and ends the current step as terminated.
    virtual void terminate();
    // What reads the output of this builder's commands; none in the base.
    virtual DiagnosticParser *diagnosticParser();

    // Writes the lines, each in UTF-8 followed by "\n", creating the file's
    // directory when missing. The file is replaced only once it has been
    // written completely. A failure is reported as an error ("cannot mkdir ",
    // "cannot open " or "cannot write " and the file name) and terminates
    // the step; the answer says whether the file was written.
    virtual bool writeTextFile(const QString &fileName, const QStringList &lines);
    virtual void deleteFile(const QString &fileName, bool quiet);
    // Runs the action once every command issued before it has succeeded
    // and no error was reported: a slot that replays its steps hands it on
    // to its own builder when its replay gets that far, and a builder that
    // ran the commands runs it then. The base, which runs nothing (as the
    // null, export and clean builders), drops it: what a step keeps of a
    // success must come from a real one.
    virtual void afterSuccess(std::function<void()> action);
};

// Progress and responsiveness of a build: one progress group per element
// and configuration, counted in steps. Every operation does nothing here;
// the user interface's idler overrides them.
class Idler
{
public:
    virtual ~Idler();

    // Gives the user interface time.
    virtual void idle();
    // The number of steps of the whole build.
    virtual void setTotalSteps(int count);
    virtual void beginProject(ProjectElement *element, const QString &caption, const QString &configuration,
                              int stepCount);
    virtual void stepDone(ProjectElement *element, const QString &configuration);
    virtual void endProject(ProjectElement *element, const QString &configuration);
    // The build stopped (a slot failed, or it was cancelled) while a job of
    // the element waited or ran: its group ends as stopped. By default as
    // any group ends.
    virtual void stopProject(ProjectElement *element, const QString &configuration);
    // The build stopped: the groups still open (projects whose next job no
    // slot took up) end as stopped. By default nothing is done.
    virtual void stopOpenProjects();
    // Whether more than one progress group was opened in this build.
    virtual bool multipleProjects();
};

// A builder that ignores everything: with it the step generator answers
// whether anything would be built. Asking changes nothing on disk, so the
// files a step would write (indirect files, unity files) are not written.
class NullBuilder : public Builder
{
public:
    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    void runCommand(const QString &, const QStringList &, const QString &, const OutputRedirection &) override {}
    void error(const QString &) override {}
    bool writeTextFile(const QString &, const QStringList &) override { return true; }
};

// A builder that only deletes files (a clean run synchronously); it writes
// none.
class CleanBuilder : public NullBuilder
{
public:
    void deleteFile(const QString &fileName, bool quiet) override;
};

// Captures the arguments of the first command a file's steps run, as the
// "arguments" member of a compilation-database entry: "arguments":[...],
// Later commands, and every redirection, write nothing.
class ExportBuilder2 : public NullBuilder, public Idler
{
public:
    explicit ExportBuilder2(QTextStream *stream) : m_stream(stream) {}
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection) override;
    bool argumentsWritten() const { return m_argumentsWritten; }

private:
    bool m_argumentsWritten = false;
    QTextStream *m_stream;
};
