#include "converter/conversion.h"

#include "converter/converteroptions.h"
#include "converter/eclipseimporter.h"
#include "converter/iarimporter.h"
#include "converter/importcontext.h"
#include "converter/uvisionimporter.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/projectadditions.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/solutionfile.h"
#include "support/hexception.h"
#include "support/signalcleanup.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

namespace {

// Where a solution waits for the expansion of its templated projects: a
// hidden file beside the solution's own, so that its relative paths lead
// where they will, removed again however the expansion ends (a signal
// included). The solution's own file is replaced only once the expansion
// succeeded: a failing input writes nothing.
class ExpansionStage
{
public:
    explicit ExpansionStage(const QString &solutionPath)
        : m_file(QFileInfo(solutionPath).absolutePath() + QStringLiteral("/.") + QFileInfo(solutionPath).fileName()
                 + QStringLiteral(".expanding-XXXXXX"))
    {
        if (!m_file.open())
            throw HException(QStringLiteral("couldn't write ") + solutionPath + QStringLiteral(" (cannot create a file beside it: ")
                             + m_file.errorString() + QLatin1Char(')'));
        m_file.close();
        m_name = QFile::encodeName(m_file.fileName());
        m_slot = registerSignalCleanupFile(m_name.constData());
    }
    ~ExpansionStage() { releaseSignalCleanupFile(m_slot); }
    ExpansionStage(const ExpansionStage &) = delete;
    ExpansionStage &operator=(const ExpansionStage &) = delete;

    QString path() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file; // removes the staged solution when it goes
    QByteArray m_name;
    int m_slot = -1;
};

// The expansion's errors name their subject after the message; "project
// template not found" also names the files that were searched.
HException expansionError(const SolutionLoadError &error, ProjectSystem *projectSystem)
{
    QString text = error.message;
    if (!error.fileName.isEmpty())
        text += (text.endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(": ")) + error.fileName;
    if (error.message == QLatin1String("project template not found") && projectSystem->macros()) {
        QStringList searched =
            projectTemplateFilePaths(*projectSystem->macros(), projectSystem->projectTemplatesFiles());
        searched.append(QStringLiteral("the built-in templates"));
        text += QStringLiteral(" (searched ") + searched.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return HException(text);
}

// Where one input's solution is written: its own file, or the stage while
// its templated projects are still to be expanded. Messages about either
// write name the solution's own file.
class SolutionTarget
{
public:
    explicit SolutionTarget(bool staged) : m_staged(staged) {}

    // Sends the solution to the stage when there is one.
    void prepare(ProjectElement *solution)
    {
        solution->resolvePaths(commonConfiguration);
        m_ownPath = solution->resolvedPath().filePath();
        if (!m_staged)
            return;
        m_stage.emplace(m_ownPath);
        solution->setResolvedPath(m_stage->path());
    }
    void write(ProjectSystem *projectSystem, ProjectElement *solution,
               const std::function<ProjectElement *()> &addProject = {}) const
    {
        writeSolution(projectSystem, solution, addProject, m_ownPath);
    }
    // The expanded solution, loaded from the stage, goes to its own file.
    ProjectElement *expand(ProjectSystem *projectSystem) const
    {
        try {
            projectSystem->expandTemplatedProjects(m_stage->path(), nullptr, nullptr, nullptr, false);
        } catch (const SolutionLoadError &error) {
            throw expansionError(error, projectSystem);
        }
        ProjectElement *solution = projectSystem->solution();
        solution->setResolvedPath(m_ownPath);
        return solution;
    }

private:
    bool m_staged;
    QString m_ownPath;
    std::optional<ExpansionStage> m_stage;
};

// The uVision and Eclipse importers make the solution one project at a
// time while it is written: a large workspace's file list is never held
// whole.
template <typename Import>
ProjectElement *importWhileWriting(ProjectSystem *projectSystem, const QString &input,
                                   const ConverterOptions &options, ImportContext &context, SolutionTarget &target)
{
    Import import(projectSystem, input, options, context);
    target.prepare(import.solution());
    target.write(projectSystem, import.solution(), [&import] { return import.importNext(); });
    return import.solution();
}

bool writesWhileImporting(CommandLine::Command command)
{
    return command == CommandLine::UVision || command == CommandLine::Eclipse;
}

ProjectElement *importAndWrite(CommandLine::Command command, ProjectSystem *projectSystem, const QString &input,
                               const ConverterOptions &options, ImportContext &context, SolutionTarget &target)
{
    if (command == CommandLine::UVision)
        return importWhileWriting<UvSolutionImport>(projectSystem, input, options, context, target);
    return importWhileWriting<EclipseSolutionImport>(projectSystem, input, options, context, target);
}

void convertOne(CommandLine::Command command, const ConverterOptions &options, ImportContext &context,
                ProjectSystem *projectSystem, const QString &input)
{
    const bool written = writesWhileImporting(command);
    SolutionTarget target(options.expandTemplates);
    ProjectElement *solution = nullptr;
    {
        // The solution's indexes are made once, after the last project.
        const ProjectAdditions additions(*projectSystem);
        solution = written ? importAndWrite(command, projectSystem, input, options, context, target)
                           : importerFor(command)(projectSystem, input, options, context);
    }
    if (!written)
        target.prepare(solution);
    if (options.expandTemplates) {
        // Expansion reloads the solution from its file: the stage holds it.
        if (!written)
            target.write(projectSystem, solution);
        solution = target.expand(projectSystem);
    }
    if (!written || options.expandTemplates)
        target.write(projectSystem, solution);
    // Closed, not just dropped: the change log and the project system's
    // indexes point into the tree.
    projectSystem->closeSolution();
}

} // namespace

WorkspaceImporter importerFor(CommandLine::Command command)
{
    switch (command) {
    case CommandLine::UVision:
        return importUVisionWorkspace;
    case CommandLine::Eclipse:
        return importEclipseWorkspace;
    case CommandLine::Iar:
        return importIarWorkspace;
    case CommandLine::NoCommand:
        break;
    }
    throw HException("no command");
}

void writeSolution(ProjectSystem *projectSystem, ProjectElement *solution,
                   const std::function<ProjectElement *()> &addProject, const QString &shownPath)
{
    QString reason;
    if (!projectSystem->saveSolution(solution, false, &reason, addProject)) {
        solution->resolvePaths(commonConfiguration);
        // The writer's reason names the step and the system's answer
        // ("cannot create a file beside ...: Permission denied").
        const QString because = reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')');
        const QString path = shownPath.isEmpty() ? solution->resolvedPath().filePath() : shownPath;
        throw HException(QStringLiteral("couldn't write ") + path + because);
    }
}

void convertInputs(const CommandLine &commandLine, const ConverterOptions &options, ImportContext &context,
                   ProjectSystem *projectSystem)
{
    importerFor(commandLine.command); // "no command" fails before any input is read
    const bool directories = commandLine.command == CommandLine::Eclipse;
    if (directories && commandLine.inputs.isEmpty()) {
        // The workspace in the base directory; templates are not expanded here.
        checkInputPath(QString(), context.baseDirectory, true);
        {
            const ProjectAdditions additions(*projectSystem);
            SolutionTarget target(false);
            importAndWrite(commandLine.command, projectSystem, QString(), options, context, target);
        }
        projectSystem->closeSolution();
        return;
    }
    for (const QString &input : commandLine.inputs) {
        checkInputPath(input, context.baseDirectory, directories);
        convertOne(commandLine.command, options, context, projectSystem, input);
    }
}
