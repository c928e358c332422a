#include "project/studiobuilder.h"

#include "project/buildflag.h"
#include "project/buildlogsink.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/studioidler.h"
#include "support/filesystem.h"
#include "support/runcommand.h"
#include "support/texthelpers.h"
#include "support/toolpackages.h"

#include <QFileInfo>

namespace {

// An echoed command line: words that hold a space are put between double
// quotes, so that the line shows where each argument ends.
QString commandLineText(const QStringList &words)
{
    QStringList shown;
    shown.reserve(words.size());
    for (const QString &word : words)
        shown.append(word.contains(QLatin1Char(' ')) ? QLatin1Char('"') + word + QLatin1Char('"') : word);
    return shown.join(QLatin1Char(' '));
}

// Something is at the path (a dangling symbolic link included).
bool pathExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

constexpr int echoedCommandFlags = BuildLogFlag::Echo | BuildLogFlag::CommandLine | BuildLogFlag::Wrap
                                   | BuildLogFlag::ApplicationFont;

} // namespace

StudioBuilder::StudioBuilder(int builderNumber, ProjectSystem *projectSystem, BuildLogSink *log,
                             StudioIdler *idler, int flags)
    : m_builderNumber(builderNumber), m_log(log), m_flags(flags), m_idler(idler), m_projectSystem(projectSystem)
{
    setOwnProcessGroup(true);
    setReportStartFailure(true);
}

StudioBuilder::~StudioBuilder()
{
    if (isRunning())
        kill();
}

QString StudioBuilder::captionFor(ProjectElement *element, const QString &caption,
                                  const QString &configuration) const
{
    if (!m_idler || m_idler->isQuiet() || !m_idler->multipleProjects())
        return caption;
    const QString name = m_projectSystem->configurationName(enclosingElement(element, ProjectElement::Project));
    if (name == QLatin1String("<NULL>"))
        return caption;
    return caption + QStringLiteral(" from project '") + name + QStringLiteral("' in configuration '")
           + configuration + QLatin1Char('\'');
}

void StudioBuilder::beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                              int flags)
{
    BuildLogEntry *parent = m_idler ? m_idler->findGroup(element, configuration) : nullptr;
    m_stepEntry = m_log->beginGroup(parent, captionFor(element, caption, configuration),
                                    flags | BuildLogFlag::Echo, m_builderNumber);
}

void StudioBuilder::endStep(ProjectElement *element, const QString &configuration)
{
    if (m_stepEntry) {
        m_log->endGroup(m_stepEntry, QString(), QString());
        m_stepEntry = nullptr;
    }
    if (element)
        m_log->elementBuilt(element, configuration);
}

void StudioBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments,
                               const QString &outputFile, const OutputRedirection &redirection)
{
    // The engine waits for each command before it starts the next; a caller
    // that does not must still not leave a child behind.
    if (isRunning())
        kill();
    m_outputFile = outputFile;
    if (!outputFile.isEmpty()) {
        const QString directory = QFileInfo(outputFile).absolutePath();
        if (!makeDirectoryPath(directory)) {
            error(QStringLiteral("Error creating directory ") + directory);
            m_projectSystem->setBuildFailed();
            return;
        }
    }
    if (m_flags & BuildFlag::ShowCommandLines)
        echo(arguments);
    m_log->commandStarted(m_builderNumber, workingDirectory, arguments);

    QStringList argumentVector = arguments;
    if (!argumentVector.isEmpty())
        argumentVector.first() = builtinCommandPath(argumentVector.first());
    const int started = start(argumentVector, workingDirectory, true, false, redirection);
    if (started == -1) {
        error(processStartErrorText(arguments.value(0), argumentVector.value(0)));
        m_projectSystem->setBuildFailed();
    }
    if (started != 0) {
        removeOutputFile();
        m_projectSystem->setBuildFailed();
        markFailed();
    }
}

bool StudioBuilder::waitForCommand(ProjectElement *, const QString &, int &exitStatus)
{
    // No wait here: the build waits once per pass over all its slots.
    if (poll(exitStatus, 0))
        return false;
    if (exitStatus != 0) {
        removeOutputFile();
        markFailed();
    }
    return true;
}

void StudioBuilder::setJob(ProjectElement *element, const QString &configuration)
{
    m_jobElement = element;
    m_jobConfiguration = configuration;
}

void StudioBuilder::logMessage(const QString &text, int flags)
{
    // A warning or an error (a damaged record the build's own checks
    // found, a tool that did not start) is no task: a finished row with its
    // mark and its kind wherever it goes, in a step or in a project's card
    // that still runs, never a row that reads as running.
    if (BuildLogFlag::isDiagnostic(flags))
        flags |= BuildLogFlag::Complete;
    if (m_stepEntry) {
        m_log->addMessage(m_builderNumber, m_stepEntry, text, flags);
        return;
    }
    // A message of the job's own (a damaged log of its project, say) is
    // counted in its project's group. One that comes after the group ended
    // (a log that could not be written at the build's end) still counts
    // there, as a finished row.
    BuildLogEntry *group = m_idler ? m_idler->findGroup(m_jobElement, m_jobConfiguration) : nullptr;
    if (!group)
        group = m_log->currentGroup();
    if (!group && m_idler) {
        if (BuildLogEntry *ended = m_idler->endedGroup(m_jobElement, m_jobConfiguration)) {
            m_log->addMessage(0, ended, text, flags | BuildLogFlag::Complete);
            return;
        }
    }
    m_log->addMessage(0, group, text, group ? flags : flags | BuildLogFlag::Complete);
}

void StudioBuilder::error(const QString &text)
{
    logMessage(text, BuildLogFlag::Echo | BuildLogFlag::Error);
}

void StudioBuilder::warning(const QString &text)
{
    logMessage(text, BuildLogFlag::Echo | BuildLogFlag::Warning);
}

void StudioBuilder::note(const QString &text)
{
    logMessage(text, BuildLogFlag::Echo | BuildLogFlag::Note);
}

void StudioBuilder::message(const QString &text)
{
    logMessage(text, BuildLogFlag::Echo | BuildLogFlag::Complete);
}

void StudioBuilder::outOfDateReason(const QString &text)
{
    logMessage(text, BuildLogFlag::Echo | BuildLogFlag::Note);
}

void StudioBuilder::echo(const QStringList &words)
{
    logMessage(commandLineText(words), echoedCommandFlags);
}

void StudioBuilder::markTerminated()
{
    if (m_stepEntry)
        m_log->terminateItem(m_stepEntry);
}

void StudioBuilder::markFailed()
{
    if (m_stepEntry)
        m_log->failItem(m_stepEntry);
}

void StudioBuilder::removeOutputFile()
{
    if (!m_outputFile.isEmpty())
        removeFile(m_outputFile);
}

void StudioBuilder::terminate()
{
    // A command that had ended with an error by then (unseen by its slot)
    // failed; it was not stopped. Without a child the stored status is an
    // earlier command's.
    const bool hadChild = isRunning();
    int status = 0;
    if (poll(status, 0))
        kill();
    else if (!hadChild)
        status = 0;
    if (status != 0)
        markFailed();
    else
        markTerminated();
    removeOutputFile();
}

void StudioBuilder::afterSuccess(std::function<void()> action)
{
    if (action)
        action();
}

void StudioBuilder::deleteFile(const QString &fileName, bool quiet)
{
    if (m_flags & BuildFlag::ShowCommandLines)
        echo({QStringLiteral("rm"), fileName});
    if (removeFile(fileName))
        return;
    // A clean that left its output behind must not look like one that
    // removed it.
    if (pathExists(fileName))
        warning(QStringLiteral("cannot delete ") + fileName);
    if (!quiet)
        m_projectSystem->setBuildFailed();
}

void StudioBuilder::lineReceived(bool fromStandardOutput, const QByteArray &line)
{
    pieceReceived(fromStandardOutput, line, LinePiece::Whole);
}

void StudioBuilder::pieceReceived(bool fromStandardOutput, const QByteArray &bytes, LinePiece piece)
{
    // A running step's sign of life: it moves the step's indicator and is
    // neither shown nor parsed.
    if (m_stepEntry && piece == LinePiece::Whole && bytes == "Idle") {
        m_log->animateItem(m_stepEntry);
        return;
    }
    m_log->addOutput(m_builderNumber, m_stepEntry, decodeUtf8WithReplacement(bytes), !fromStandardOutput, piece);
}
