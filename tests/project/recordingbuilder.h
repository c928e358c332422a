#pragma once

// A builder and an idler for tests: every call is written to a log as one
// line ("begin <caption> [<configuration>] <flags> <element>", "run <args>",
// "error <text>", ...), so that a test compares what a build said with one
// list. Commands finish after a chosen number of polls with chosen exit
// statuses.

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"

#include <QList>
#include <QStringList>

namespace recordingtest {

inline QString elementName(const ProjectElement *element)
{
    return element ? element->displayName() : QStringLiteral("-");
}

// "<kind> <caption> [<configuration>] <number> <element>"
inline QString groupLine(const char *kind, const QString &caption, const QString &configuration, int number,
                         const ProjectElement *element)
{
    return QStringLiteral("%1 %2 [%3] %4 %5")
        .arg(QLatin1String(kind), caption, configuration)
        .arg(number)
        .arg(elementName(element));
}

// "<kind> [<configuration>] <element>"
inline QString closeLine(const char *kind, const QString &configuration, const ProjectElement *element)
{
    return QStringLiteral("%1 [%2] %3").arg(QLatin1String(kind), configuration, elementName(element));
}

} // namespace recordingtest

class RecordingBuilder : public Builder
{
public:
    struct Command
    {
        QString workingDirectory;
        QStringList arguments;
        QString outputFile;
        OutputRedirection redirection;
    };

    QStringList log;
    QList<Command> commands;
    // waitForCommand answers "running" this many times for each command,
    // then finishes it with the next of the exit statuses (0 once none are left).
    int runningPolls = 0;
    QList<int> exitStatuses;
    int waits = 0;
    // Whether writeTextFile really writes (through the base) after logging.
    bool writeFiles = true;

    // The log lines of one kind ("error", "warning", ...), without the kind.
    QStringList entries(const QString &kind) const
    {
        QStringList lines;
        const QString prefix = kind + QLatin1Char(' ');
        for (const QString &line : log) {
            if (line.startsWith(prefix))
                lines.append(line.mid(prefix.size()));
        }
        return lines;
    }

    void beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                   int flags) override
    {
        log.append(recordingtest::groupLine("begin", caption, configuration, flags, element));
    }
    void endStep(ProjectElement *element, const QString &configuration) override
    {
        log.append(recordingtest::closeLine("end", configuration, element));
    }
    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override
    {
        log.append(QStringLiteral("run ") + arguments.join(QLatin1Char(' ')));
        commands.append({workingDirectory, arguments, outputFile, redirection});
        m_running = runningPolls;
    }
    bool waitForCommand(ProjectElement *, const QString &, int &exitStatus) override
    {
        ++waits;
        if (m_running > 0) {
            --m_running;
            return false;
        }
        exitStatus = exitStatuses.isEmpty() ? 0 : exitStatuses.takeFirst();
        return true;
    }
    void error(const QString &text) override { log.append(QStringLiteral("error ") + text); }
    void warning(const QString &text) override { log.append(QStringLiteral("warning ") + text); }
    void note(const QString &text) override { log.append(QStringLiteral("note ") + text); }
    void message(const QString &text) override { log.append(QStringLiteral("message ") + text); }
    void outOfDateReason(const QString &text) override { log.append(QStringLiteral("outofdate ") + text); }
    void terminate() override { log.append(QStringLiteral("terminate")); }
    bool writeTextFile(const QString &fileName, const QStringList &lines) override
    {
        log.append(QStringLiteral("write ") + fileName);
        return writeFiles ? Builder::writeTextFile(fileName, lines) : true;
    }
    void deleteFile(const QString &fileName, bool quiet) override
    {
        log.append(QStringLiteral("delete ") + fileName + (quiet ? QStringLiteral(" quietly") : QString()));
    }
    // Its commands finish as told: what a step keeps of a success is kept.
    void afterSuccess(std::function<void()> action) override
    {
        if (action)
            action();
    }

private:
    int m_running = 0;
};

// A recording builder that marks the build failed when a command whose
// program is one of `failingPrograms` runs.
class FailingBuilder : public RecordingBuilder
{
public:
    FailingBuilder() = default;
    explicit FailingBuilder(ProjectSystem *system) : system(system) {}

    ProjectSystem *system = nullptr;
    QStringList failingPrograms;

    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection = OutputRedirection()) override
    {
        RecordingBuilder::runCommand(workingDirectory, arguments, outputFile, redirection);
        if (system && !arguments.isEmpty() && failingPrograms.contains(arguments.first()))
            system->setBuildFailed();
    }
};

class RecordingIdler : public Idler
{
public:
    QStringList log;
    int idles = 0;
    int totalSteps = -1;

    void idle() override { ++idles; }
    void setTotalSteps(int count) override { totalSteps = count; }
    void beginProject(ProjectElement *element, const QString &caption, const QString &configuration,
                      int stepCount) override
    {
        log.append(recordingtest::groupLine("project", caption, configuration, stepCount, element));
    }
    void stepDone(ProjectElement *element, const QString &configuration) override
    {
        log.append(recordingtest::closeLine("step", configuration, element));
    }
    void endProject(ProjectElement *element, const QString &configuration) override
    {
        log.append(recordingtest::closeLine("endproject", configuration, element));
    }
};
