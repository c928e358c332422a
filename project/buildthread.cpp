/*
 * Carries out one build job in a slot by first recording its steps and then replaying them. The
 * project system is handed this object as builder and idler, so its calls become records in
 * m_steps instead of taking effect. Replay passes the records to the slot's real builder and
 * idler, pausing at commands so that other slots get their turn. stepBuild polls advance until it
 * answers true; m_planned tells whether recording is over and m_cursor which record comes next. A
 * finished thread can be given another job through restart.
 */
#include "project/buildthread.h"

#include "project/buildflag.h"
#include "project/buildjob.h"
#include "project/projectsystem.h"
#include "project/uptodatecheck.h"

BuildThread::BuildThread(ProjectSystem *projectSystem, BuildJob *job, Builder *builder, Idler *idler,
                         bool directoryJob)
    : m_job(job), m_builder(builder), m_idler(idler), m_parser(builder->diagnosticParser()),
      m_projectSystem(projectSystem), m_directoryJob(directoryJob)
{
}

// Puts back all that belongs to one job; the project system stays. A stale m_planned would skip
// preparing the new job, and a stale m_errorLogged would make finishJob count it as failed.
void BuildThread::restart(BuildJob *job, Builder *builder, Idler *idler, bool directoryJob)
{
    m_steps.clear();
    m_job = job;
    m_builder = builder;
    m_idler = idler;
    m_parser = builder->diagnosticParser();
    m_built = false;
    m_planned = false;
    m_cursor = 0;
    m_errorLogged = false;
    m_directoryJob = directoryJob;
}

BuildThread::~BuildThread() = default;

// True means the job has ended. exitStatus is written only while waiting for a command, so a job
// without commands leaves the caller's value; errors reported without one show through
// errorLogged.
bool BuildThread::advance(int &exitStatus)
{
    if (!m_job->dependenciesDone())
        return false;
    if (!m_planned) {
        switch (prepare()) {
        case Preparation::Finished:
            return true;
        case Preparation::EndPoll:
            return false;
        case Preparation::Replay:
            break;
        }
    }
    return replay(exitStatus);
}

// True when polling again is pointless until a child reports: the job waits for other jobs, or the
// next record waits for a command whose process runs. Without a process to watch it answers false,
// so the caller keeps polling.
bool BuildThread::waitsForChild()
{
    if (!m_job->dependenciesDone())
        return true;
    return m_planned && m_cursor < qsizetype(m_steps.size())
           && m_steps[size_t(m_cursor)].kind == Kind::WaitForCommand && m_builder->commandProcess();
}

// Records the job's steps. A directory or main job that recorded steps ends
// the poll that prepared it; a file or end job replays at once.
BuildThread::Preparation BuildThread::prepare()
{
    const bool clean = m_job->flags & BuildFlag::Clean;
    ProjectElement *element = m_job->element;
    const QString &configuration = m_job->configuration;
    if (m_directoryJob) {
        if (clean || !m_projectSystem->createBuildDirectories(element, configuration, this))
            return Preparation::Finished;
        m_planned = true;
        m_cursor = 0;
        return Preparation::EndPoll;
    }
    if (m_job->flags & BuildFlag::MainJob) {
        // Goes straight to the real idler instead of being recorded, so the project is announced
        // even when there is no pre-build step to replay.
        m_idler->beginProject(element, buildCaption(element, configuration, m_job->flags), configuration,
                              buildStepCountOf(m_job->flags));
        if (clean || !m_projectSystem->preBuild(element, configuration, m_job->flags, this))
            return Preparation::Finished;
        m_planned = true;
        m_cursor = 0;
        return Preparation::EndPoll;
    }
    // Records the steps through this object. The answer says whether there was something to build,
    // not whether it succeeded, as no command has run yet.
    m_built = m_projectSystem->buildSteps(element, configuration, this, this, m_job->flags);
    if ((m_job->flags & BuildFlag::EndJob) && !clean)
        m_projectSystem->postBuild(element, configuration, this, m_built);
    m_planned = true;
    m_cursor = 0;
    return Preparation::Replay;
}

bool BuildThread::replay(int &exitStatus)
{
    // Slots replay in turns: each pass tells its runner whose job it is.
    m_builder->setJob(m_job->element, m_job->configuration);
    // For the records BeginStep, RunCommand, WaitForCommand, EndStep, the first pass replays two
    // and stops with the cursor at 2. Later passes stay there until the command is over; then
    // EndStep is replayed and the job ends.
    while (m_cursor < qsizetype(m_steps.size())) {
        const Record &record = m_steps[size_t(m_cursor)];
        if (record.kind == Kind::WaitForCommand) {
            if (!m_builder->waitForCommand(record.element, record.configuration, exitStatus))
                return false;
            // The command wrote its outputs.
            forgetFileStates();
            ++m_cursor;
            const bool stopping = m_projectSystem->isBuildFailed() || m_projectSystem->isBuildCancelled();
            // Ended well, but another slot's failure (or a cancel) in this
            // pass ends the build: the slot stays busy, so the build's stop
            // ends its step and project as stopped with the running ones,
            // not as completed with the rest of their steps never run.
            if (exitStatus == 0 && stopping)
                return false;
            if (exitStatus != 0 || stopping) {
                // Must come before the clear, because the record lies in m_steps. Dropping the
                // rest means that later commands, EndStep and success actions do not run.
                m_idler->endProject(record.element, record.configuration);
                m_steps.clear();
                m_cursor = 0;
                return true;
            }
            continue;
        }
        // Moved on before the replay, so that the pass after a started command resumes at its wait
        // record.
        ++m_cursor;
        replayRecord(record);
        if (record.kind == Kind::RunCommand)
            return false; // each command starts in a poll of its own
    }
    // Only the end job closes the project; the main job leaves it open for the jobs that follow.
    if (m_job->flags & BuildFlag::EndJob)
        m_idler->endProject(m_job->element, m_job->configuration);
    return true;
}

void BuildThread::replayRecord(const Record &record)
{
    switch (record.kind) {
    case Kind::BeginStep:
        m_builder->beginStep(record.element, record.text, record.configuration, record.number);
        break;
    case Kind::EndStep:
        m_builder->endStep(record.element, record.configuration);
        break;
    case Kind::RunCommand:
        m_builder->runCommand(record.workingDirectory, record.lines, record.fileName, record.redirection);
        break;
    case Kind::WaitForCommand:
        break; // handled by replay
    case Kind::Error:
        m_builder->error(record.text);
        // Makes finishJob fail the job even if its commands exit with 0.
        m_errorLogged = true;
        break;
    case Kind::Warning:
        m_builder->warning(record.text);
        break;
    case Kind::Note:
        m_builder->note(record.text);
        break;
    case Kind::Message:
        m_builder->message(record.text);
        break;
    case Kind::OutOfDateReason:
        m_builder->outOfDateReason(record.text);
        break;
    case Kind::WriteTextFile:
        m_builder->writeTextFile(record.fileName, record.lines);
        // What was learnt of files before this write may no longer hold.
        forgetFileStates();
        break;
    case Kind::DeleteFile:
        m_builder->deleteFile(record.fileName, record.number != 0);
        forgetFileStates();
        break;
    case Kind::AfterSuccess:
        // A failed command ends the replay before it gets here; an error
        // the step reported fails it too.
        if (!m_errorLogged)
            m_builder->afterSuccess(record.action);
        break;
    case Kind::BeginProject:
        m_idler->beginProject(record.element, record.text, record.configuration, record.number);
        break;
    case Kind::StepDone:
        m_idler->stepDone(record.element, record.configuration);
        break;
    case Kind::EndProject:
        m_idler->endProject(record.element, record.configuration);
        break;
    }
}

// ---- recording

BuildThread::Record &BuildThread::append(Kind kind, ProjectElement *element, const QString &configuration)
{
    // Callers fill in the record before they append another, so nothing relies on it staying in
    // place while m_steps grows.
    Record &record = m_steps.emplace_back();
    record.kind = kind;
    record.element = element;
    record.configuration = configuration;
    return record;
}

void BuildThread::beginStep(ProjectElement *element, const QString &caption, const QString &configuration,
                            int flags)
{
    Record &record = append(Kind::BeginStep, element, configuration);
    record.text = caption;
    record.number = flags;
}

void BuildThread::endStep(ProjectElement *element, const QString &configuration)
{
    append(Kind::EndStep, element, configuration);
}

void BuildThread::runCommand(const QString &workingDirectory, const QStringList &arguments,
                             const QString &outputFile, const OutputRedirection &redirection)
{
    Record &command = append(Kind::RunCommand, nullptr, QString());
    command.workingDirectory = workingDirectory;
    command.lines = arguments;
    command.fileName = outputFile;
    command.redirection = redirection;
    // Unlike the RunCommand record, the wait carries the job's element and configuration: replay
    // needs them to end the project when the command fails.
    append(Kind::WaitForCommand, m_job->element, m_job->configuration).fileName = outputFile;
}

void BuildThread::error(const QString &text)
{
    append(Kind::Error, nullptr, QString()).text = text;
}

void BuildThread::warning(const QString &text)
{
    append(Kind::Warning, nullptr, QString()).text = text;
}

void BuildThread::note(const QString &text)
{
    append(Kind::Note, nullptr, QString()).text = text;
}

void BuildThread::message(const QString &text)
{
    append(Kind::Message, nullptr, QString()).text = text;
}

void BuildThread::outOfDateReason(const QString &text)
{
    append(Kind::OutOfDateReason, nullptr, QString()).text = text;
}

bool BuildThread::writeTextFile(const QString &fileName, const QStringList &lines)
{
    Record &record = append(Kind::WriteTextFile, nullptr, QString());
    record.fileName = fileName;
    record.lines = lines;
    // Answers at once, as the file is written only when the record is replayed.
    return true;
}

void BuildThread::deleteFile(const QString &fileName, bool quiet)
{
    Record &record = append(Kind::DeleteFile, nullptr, QString());
    record.fileName = fileName;
    // The number field serves several kinds: here 1 for quiet, elsewhere step flags or a step
    // count.
    record.number = quiet ? 1 : 0;
}

void BuildThread::afterSuccess(std::function<void()> action)
{
    // The action runs much later than this call, so whatever it refers to must live until the
    // replay.
    append(Kind::AfterSuccess, nullptr, QString()).action = std::move(action);
}

void BuildThread::beginProject(ProjectElement *element, const QString &caption, const QString &configuration,
                               int stepCount)
{
    Record &record = append(Kind::BeginProject, element, configuration);
    record.text = caption;
    record.number = stepCount;
}

void BuildThread::stepDone(ProjectElement *element, const QString &configuration)
{
    // Recorded like the commands, so progress advances as the steps are replayed and not while
    // they are planned.
    append(Kind::StepDone, element, configuration);
}

void BuildThread::endProject(ProjectElement *element, const QString &configuration)
{
    append(Kind::EndProject, element, configuration);
}
