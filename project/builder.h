#pragma once

#include <QString>
#include <QStringList>

class ProjectElement;

// The runner of build steps. Project systems describe every step through it
// and never run anything themselves; the build engine supplies the runners
// (one that runs each step at once, one that records steps for a parallel
// slot, one that ignores everything to ask whether a build is due, ...).
class Builder
{
public:
    virtual ~Builder();

    // Opens a step (a group of the build log) for the element's project in
    // the configuration; endStep closes the one opened last for the element.
    virtual void beginStep(ProjectElement *element, const QString &title, const QString &configuration,
                           int flags) = 0;
    virtual void endStep(ProjectElement *element, const QString &configuration) = 0;
    // Runs the arguments as a child process in the working directory; a
    // non-empty output file is deleted again when the command fails.
    virtual void runCommand(const QString &workingDirectory, const QStringList &arguments,
                            const QString &outputFile) = 0;

    // One line of the current step, or of the log's top level outside a step.
    virtual void addError(const QString &text);
    virtual void addWarning(const QString &text);
    virtual void addNote(const QString &text);
    virtual void addCompletedMessage(const QString &text);
    virtual void addInfo(const QString &text);
    // Ends the current step as terminated.
    virtual void terminateStep();

    // Writes the lines, each in UTF-8 followed by "\n", creating the file's
    // directory when missing. The file is replaced only once it has been
    // written completely. A failure is reported as an error ("cannot mkdir
    // <dir>", "cannot open <path>", "cannot write <path>") and terminates the
    // step; the answer says whether the file was written.
    virtual bool writeFile(const QString &path, const QStringList &lines);
    virtual void deleteFile(const QString &path, bool ignoreFailure);

    // Why an up-to-date check found a step out of date.
    virtual void reportPropertyChanged(const QString &text);
    virtual void reportFileModified(const QString &text);
};

// Progress and responsiveness of a build: idle lets the user interface
// process pending events, stepDone counts one element done.
class Idler
{
public:
    virtual ~Idler();
    virtual void idle() = 0;
    virtual void stepDone(ProjectElement *element, const QString &configuration) = 0;
};

// An item of the build log, as far as the model sees it: opaque.
class BuildLogItem;

// Where builds and tools report: the build log of the IDE, or a plain text
// sink in a command-line program. Groups nest; lines go to the innermost
// open group.
class BuildLogSink
{
public:
    virtual ~BuildLogSink();

    virtual void beginGroup(const QString &title) = 0;
    virtual void endGroup() = 0;
    virtual void addError(const QString &text) = 0;
    virtual void addWarning(const QString &text) = 0;
    virtual void addNote(const QString &text) = 0;
    virtual void addMessage(const QString &text) = 0;
    // One line of a tool's output (the flag tells error output): echoed and
    // handed to the current diagnostic parser; the diagnostic item made, or
    // null.
    virtual BuildLogItem *processOutput(const QString &line, bool errorOutput) = 0;
};
