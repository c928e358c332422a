// Step records: what each compile, link and archive step used when it last
// ran to its end (its inputs, its source, the settings of its output kind,
// as one digest) and what it left (the output's time and size), kept in the
// project's step log and compared by the up-to-date test. File times only
// tell that an input changed; an input taken out of a link, a new input
// older than the output, a setting changed in an earlier session, or an
// output cut by a run that never ended leave every input's time as it was.

#include "projectsystems/standard/buildstepplanner.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "project/uptodatecheck.h"

#include <algorithm>
#include <utility>
#include <vector>

// ---- the project system's side

StepLog *StandardProjectSystem::stepLog(ProjectElement *project, const QString &configuration, Builder *builder)
{
    if (!m_dependencyLogs.active() || !project)
        return nullptr;
    // Opened with the dependency log; no place for one, no place for both.
    StepLog *log = m_dependencyLogs.findSteps(project, configuration);
    if (!log && dependencyLog(project, configuration, builder))
        log = m_dependencyLogs.findSteps(project, configuration);
    if (log && log->path().isEmpty())
        return nullptr;
    if (log && builder) {
        const QString problem = log->takeProblem();
        if (!problem.isEmpty())
            builder->warning(problem);
    }
    return log;
}

// The output's record in the running build's step log: the digest, or
// none. Once the build has ended its logs are gone: a late call keeps nothing.
void StandardProjectSystem::setStepRecord(const ProjectElement *project, const QString &configuration,
                                          const QString &output, std::optional<quint64> digest)
{
    StepLog *log = m_dependencyLogs.findSteps(project, configuration);
    if (!log)
        return;
    if (digest)
        log->keep(output, *digest);
    else
        log->forget(output);
}

// The element's own values of the kind's settings (and group selections,
// which decide settings of every kind) in the configurations that count,
// then those of every level above it.
quint64 StandardProjectSystem::settingsDigest(ProjectElement *element, const QString &configuration, OutputKind kind)
{
    const quint64 generation = buildMemoGeneration();
    const QStringList &configurations = m_settingsDigests.configurations(configuration, generation, [&] {
        QStringList list{configuration};
        for (const QString &inherited : inheritedConfigurations(element, configuration)) {
            if (!list.contains(inherited))
                list.append(inherited);
        }
        if (!list.contains(commonConfiguration))
            list.append(commonConfiguration);
        return list;
    });
    const auto above = [&](const auto &self, const ProjectElement *level) -> quint64 {
        if (!level)
            return 0;
        return m_settingsDigests.level(level, int(kind), configuration, generation, [&] {
            StepDigest digest;
            digest.add(ownSettingsDigest(level, configurations, kind));
            digest.add(self(self, level->parentElement()));
            return digest.value();
        });
    };
    // A file's own values are seldom set and not remembered: a memo of
    // every file would cost more than looking at its few children.
    StepDigest digest;
    digest.add(ownSettingsDigest(element, configurations, kind));
    digest.add(above(above, element->parentElement()));
    return digest.value();
}

quint64 StandardProjectSystem::ownSettingsDigest(const ProjectElement *level, const QStringList &configurations,
                                                 OutputKind kind)
{
    if (!level->hasConfigurations())
        return 0;
    const auto counts = [&](const PropertyClass *definition) {
        return definition
               && (inKindProperties(definition, int(kind))
                   || dynamic_cast<const PropertyValueGroupClass *>(definition));
    };
    // A level whose values count for nothing has the digest of a level
    // without values: given values of other kinds only, it stays the same.
    StepDigest digest;
    bool counted = false;
    for (const QString &name : configurations) {
        const ProjectElement *values = level->configuration(name);
        if (!values)
            continue;
        bool named = false;
        const auto add = [&](QByteArrayView key, QByteArrayView value) {
            if (!named)
                digest.add(name);
            named = true;
            counted = true;
            digest.add(key);
            digest.add(value);
        };
        for (const auto &[key, value] : values->XMLElement::attributes()) {
            const QString keyText = QString::fromLatin1(key);
            const PropertyClass *definition = m_byKey.value(keyText);
            if (counts(definition ? definition : findPropertyClass(keyText)))
                add(key, value);
        }
        // Values recorded under their definitions, in the order of their
        // keys as the attributes are: the definitions' addresses differ
        // from one run of the IDE to the next.
        std::vector<std::pair<QByteArray, QByteArray>> recorded;
        for (auto value = values->configurationValues().cbegin(); value != values->configurationValues().cend();
             ++value) {
            if (counts(value.key()))
                recorded.emplace_back(value.key()->name().toLatin1(), value.value().toUtf8());
        }
        std::sort(recorded.begin(), recorded.end());
        for (const auto &[key, value] : recorded)
            add(key, value);
    }
    return counted ? digest.value() : 0;
}

// ---- the planner's side

quint64 BuildStepPlanner::compileDigest(OutputKind kind, const QString &absoluteSource)
{
    StepDigest digest;
    digest.add(quint64(kind));
    digest.add(absoluteSource);
    digest.add(m_system.settingsDigest(m_element, m_configuration, kind));
    return digest.value();
}

quint64 BuildStepPlanner::linkingDigest(OutputKind kind, const QStringList &inputs)
{
    StepDigest digest;
    digest.add(quint64(kind));
    // Their order is the order of linking.
    digest.add(quint64(inputs.size()));
    for (const QString &input : inputs)
        digest.add(input);
    digest.add(m_system.settingsDigest(m_element, m_configuration, kind));
    return digest.value();
}

bool BuildStepPlanner::recordCurrent(const QString &outputFile, const QString &resolvedOutput, quint64 digest)
{
    StepLog *log = resolvedOutput.isEmpty() ? nullptr : m_system.stepLog(m_project, m_configuration, m_builder);
    if (!log)
        return true;
    const std::optional<StepRecord> recorded = log->recorded(resolvedOutput);
    // The output the step left, not one cut by a run that never ended or
    // put there from outside. The check looked at it already: its state
    // comes from the build's cache.
    const auto left = [&] {
        const FileState output = fileState(resolvedOutput);
        return recorded->stamp == OutputStamp{output.modifiedNanoseconds, output.exists ? output.size : -1};
    };
    if (recorded && recorded->digest == digest && (!recorded->stamp || left()))
        return true;
    if (quiet())
        return false;
    if (!recorded)
        m_builder->outOfDateReason(QStringLiteral("No record of the last build of '") + outputFile
                                   + QLatin1Char('\''));
    else if (recorded->digest != digest)
        m_builder->outOfDateReason(QStringLiteral("The inputs or settings of '") + outputFile
                                   + QStringLiteral("' have changed since it was built"));
    else
        m_builder->outOfDateReason(QLatin1Char('\'') + outputFile
                                   + QStringLiteral("' is not the file its last build left"));
    return false;
}

void BuildStepPlanner::dropRecord(const QString &resolvedOutput, quint64 digest)
{
    // A check (without a clean) changes nothing.
    if (has(BuildFlag::NoBuild) && !has(BuildFlag::Clean))
        return;
    if (resolvedOutput.isEmpty() || !m_system.stepLog(m_project, m_configuration, m_builder))
        return;
    // Cleaned, the output has no record; made again, none until every
    // command succeeded: a step that fails or is stopped stays out of date,
    // whatever it left behind.
    setRecordWhenRun(resolvedOutput, std::nullopt);
    if (!has(BuildFlag::NoBuild))
        m_stepRecord = {resolvedOutput, digest};
}

void BuildStepPlanner::keepRecordAfterSuccess()
{
    if (m_stepRecord.output.isEmpty() || stopped())
        return;
    setRecordWhenRun(m_stepRecord.output, m_stepRecord.digest);
    m_stepRecord = {};
}

// Through the builder, in the order of the step's commands: a builder that
// runs nothing (the makefile export's, a check's) changes no record.
void BuildStepPlanner::setRecordWhenRun(const QString &output, std::optional<quint64> digest)
{
    StandardProjectSystem *system = &m_system;
    const ProjectElement *project = m_project;
    m_builder->afterSuccess([system, project, configuration = m_configuration, output, digest] {
        system->setStepRecord(project, configuration, output, digest);
    });
}
