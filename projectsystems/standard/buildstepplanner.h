#pragma once

// The planner behind StandardProjectSystem::buildSteps; private to the
// library.

#include "project/buildflag.h"
#include "project/commandtemplate.h"
#include "projectsystems/standard/standardprojectsystem.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Builder;
class Idler;
struct FileTime;

// The build steps of one element in one call: what every output kind shares
// (checking, cleaning, command lists) and the steps of each kind. A planner
// lives for one call; each child gets one of its own.
//
// Command properties are split into commands and words before any macro is
// expanded, so that no file name or macro value adds a command or an
// argument. The list macros of a step (objects, definitions, options, ...)
// give one argument per item where a word is exactly that macro.
class BuildStepPlanner
{
public:
    BuildStepPlanner(StandardProjectSystem &system, ProjectElement *element, const QString &configuration,
                     Builder *builder, Idler *idler, int flags);
    bool run();
    // linker_patch_build_command on the linked file, in the step the tool
    // chain has open.
    void linkPatch(const QString &linkedFile);

private:
    using ListMacros = QMap<QString, QStringList>;

    // ---- entry and unity build (buildsteps.cpp)
    bool buildChildren(const QList<ProjectElement *> &children);
    bool unityBuild();
    bool writeUnityFile(const QString &path, const QList<ProjectElement *> &files);
    bool stepsOfKind(OutputKind kind);

    // ---- shared patterns (buildsteps.cpp)
    // What a command text expands to: a word whose expansion is empty is
    // no argument, and a command left without arguments no command.
    static QList<TemplateCommand> withoutEmptyWords(QList<TemplateCommand> commands);
    bool has(int flag) const { return (m_flags & flag) != 0; }
    bool quiet() const { return has(BuildFlag::Quiet); }
    bool stopped() const;
    QString name() const;
    QString text(const char *key) const;
    QString resolved(const char *key) const;
    QStringList expandedList(const char *key) const;
    QString underProjectDirectory(const QString &path) const;
    QString relativeToElement(const QString &path) const;
    void openChecking();
    void closeChecking();
    void reportUpToDate(const QString &outputFile, const QString &ending = QString());
    // The opening of every step that makes an output: the step is counted and
    // the output's name (as the property gives it) answered.
    QString beginOutputStep(OutputKind kind);
    // beginOutputStep, then the inputs of a link or an archive; false when
    // they cannot be collected.
    bool beginLinkingStep(OutputKind kind, QString &outputFile, QStringList &inputs);
    // outputFileExists of an output that may have no name (then false).
    bool namedOutputExists(const QString &outputFile, bool testEmpty, QString &resolvedOutput, FileTime &time);
    // outputFileExists, and the rebuild mark clear.
    bool outputCurrent(const QString &outputFile, bool testEmpty, QString &resolvedOutput, FileTime &time);
    bool dependenciesCurrent(const QString &outputFile, const FileTime &time, const QStringList &dependencies);
    bool dependencyCurrent(const QString &outputFile, const FileTime &time, const QString &dependency);
    void cleaningStep(const QStringList &files);
    CommandTemplateMacros commandMacros(const MacroMap &values, const ListMacros &lists = ListMacros()) const;
    // The commands of a property's raw text, each with a program (see
    // withoutEmptyWords). A malformed text is an error (in a step of its own
    // when `caption` is given) and fails the build.
    bool splitCommands(const char *key, const QString &separator, const CommandTemplateMacros &macros,
                       const QString &caption, QList<TemplateCommand> &commands);
    // Runs the commands in the open step, skipping the rest once one failed.
    void runCommands(const QList<TemplateCommand> &commands, const QString &workingDirectory,
                     const QString &outputFile);
    // One command in a step of its own; false when it expands to nothing.
    bool runSingleCommand(const char *key, const CommandTemplateMacros &macros, const QString &caption,
                          const QString &workingDirectory, const QString &outputFile);
    // Writes the lines completely or not at all; a failure is an error of
    // the element, which fails.
    bool writePlanningFile(const QString &path, const QByteArray &contents, const QString &caption);

    // ---- compile steps (compilesteps.cpp)
    bool compile(OutputKind kind);
    bool compileUpToDate(OutputKind kind, const QString &outputFile, const QString &source, quint64 digest,
                         QString &resolvedOutput, bool &outputExisted);
    // `damaged`: the object's dependency file is there but of no use.
    QStringList recordedDependencies(const QString &outputFile, const QString &resolvedOutput, const FileTime &time,
                                     bool &damaged);
    // A dependency file that is no regular file makes way for the compile's.
    void clearDamagedDependencyFile(const QString &resolvedOutput);
    void cleanCompileOutputs(OutputKind kind, const QString &resolvedOutput);
    const char *externalCompileCommand(OutputKind kind) const;
    CommandTemplateMacros compileMacros(OutputKind kind, const QString &outputFile,
                                        const QString &resolvedOutput) const;

    // ---- link and archive steps (linksteps.cpp)
    bool link();
    bool archive();
    bool hasDuplicateInputs(const QStringList &inputs);
    QStringList dependentOutputs();
    void checkAdditionalInputs(QStringList &inputs);
    QStringList linkDependencies(const QStringList &inputs, const QStringList &dependentOutputs,
                                 QString &linkerScript);
    bool externalLink(const QString &outputFile, const QString &resolvedOutput, const QStringList &inputs,
                      const QString &linkerScript);
    bool objectsMacros(const QStringList &inputs, MacroMap &values, ListMacros &lists);
    void postLink(const QString &outputFile, const QString &resolvedOutput);
    void deleteIntermediateDirectory(const QString &resolvedOutput);
    bool isDangerousDirectory(const QString &directory, const QString &resolvedOutput) const;

    // ---- step records (steprecords.cpp): what a step uses, as a digest;
    // whether the output's record holds it (false, with the reason, when
    // the step log holds another or none); the step that cleans or runs
    // drops its record, which keepRecordAfterSuccess asks back once the
    // step's commands have all succeeded.
    quint64 compileDigest(OutputKind kind, const QString &absoluteSource);
    quint64 linkingDigest(OutputKind kind, const QStringList &inputs);
    bool recordCurrent(const QString &outputFile, const QString &resolvedOutput, quint64 digest);
    void dropRecord(const QString &resolvedOutput, quint64 digest);
    void keepRecordAfterSuccess();
    void setRecordWhenRun(const QString &output, std::optional<quint64> digest);

    // ---- externally built, staging and combining steps (externalsteps.cpp)
    bool prebuilt();
    bool stageProject();
    bool stageFile();
    bool combine();
    bool runOutputCommands(const QString &caption, const char *commandKey, const char *directoryKey,
                           const char *readOnlyKey, const CommandTemplateMacros &macros, const QString &resolvedOutput);
    void setReadOnly(const char *key, const QString &workingDirectory, const QString &resolvedOutput);

    StandardProjectSystem &m_system;
    ProjectElement *m_element;
    QString m_configuration;
    Builder *m_builder;
    Idler *m_idler;
    int m_flags;
    ProjectElement *m_project = nullptr;
    QString m_projectDirectory;
    bool m_rebuild = false;
    bool m_checkingOpen = false;
    // The record of the running step, kept once it succeeded.
    struct RunningStep
    {
        QString output;
        quint64 digest = 0;
    };
    RunningStep m_stepRecord;
};
