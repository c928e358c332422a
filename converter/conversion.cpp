#include "converter/conversion.h"

#include "converter/converteroptions.h"
#include "converter/eclipseimporter.h"
#include "converter/iarimporter.h"
#include "converter/importcontext.h"
#include "converter/templatecheck.h"
#include "converter/uvisionimporter.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/projectadditions.h"
#include "project/projectloadprogress.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyvaluegroup.h"
#include "project/solutionfile.h"
#include "support/hexception.h"
#include "support/savesidefile.h"
#include "support/signalcleanup.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Where a solution waits for the expansion of its templated projects: a
// save side file of the solution's own (support/savesidefile.h), beside it
// so that its relative paths lead where they will, held while this run
// lives and removed however the expansion ends (a signal included). One
// that a killed run left is nobody's: this run, or any later save of the
// solution, removes it. The solution's own file is replaced only once the
// expansion succeeded: a failing input writes nothing.
class ExpansionStage
{
public:
    explicit ExpansionStage(const QString &solutionPath)
    {
        const QByteArray solution = QFile::encodeName(QFileInfo(solutionPath).absoluteFilePath());
        removeDeadSideFiles(solutionPath);
        int descriptor = -1;
        m_file = SaveSideFile::create(solution, SaveSideFile::NewContents, descriptor);
        if (!m_file.isHeld())
            throw HException(QStringLiteral("couldn't write ") + solutionPath + QStringLiteral(" (cannot create a file beside it: ")
                             + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char(')'));
        ::close(descriptor);
        m_slot = registerSignalCleanupFile(m_file.name().constData());
    }
    // The registration ends before the file goes (the handler reads its name).
    ~ExpansionStage() { releaseSignalCleanupFile(m_slot); }
    ExpansionStage(const ExpansionStage &) = delete;
    ExpansionStage &operator=(const ExpansionStage &) = delete;

    QString path() const { return QFile::decodeName(m_file.name()); }

private:
    SaveSideFile m_file; // removes the staged solution when it goes
    int m_slot = -1;
};

// The expansion's errors name their subject; "project template not found"
// also says where templates were looked for, and what was not there.
HException expansionError(const SolutionLoadError &error, ProjectSystem *projectSystem)
{
    QString text = error.reason();
    if (error.message == QLatin1String("project template not found") && projectSystem->macros()) {
        const ProjectTemplates templates(*projectSystem->macros(), projectSystem->projectTemplatesFiles());
        text += QStringLiteral(" (searched ") + templateSearchSummary(templates.sources()) + QLatin1Char(')');
    }
    return HException(text);
}

// With "-verbose", the expansion names the file each project's template
// comes from; the rest of what it reports is passed over, as it is without.
class ExpansionReport final : public ProjectLoadProgressInterface
{
public:
    void begin(const QString &, int) override { ++m_depth; }
    void end() override { --m_depth; }
    void message(const QString &) override {}
    int depth() const override { return m_depth; }
    void setProgress(int, int) override {}
    void processEvents() override {}
    QStringList messages() const override { return {}; }
    void templateFound(const QString &project, const QString &templateName, const QString &file) override
    {
        printLine(QStringLiteral("project %1: template %2 from %3")
                      .arg(project, templateName, file.isEmpty() ? QStringLiteral("the built-in templates") : file));
    }

private:
    int m_depth = 0;
};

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
        // A pipe there (or a link to one) would hold the write until someone
        // reads it, a device take the solution: what stands there is kept,
        // and nothing written. (A folder is refused by the write.)
        const QFileInfo own(m_ownPath);
        if (own.exists() && !own.isFile() && !own.isDir())
            throw HException(QStringLiteral("couldn't write ") + m_ownPath + QStringLiteral(" (not a regular file)"));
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
    ProjectElement *expand(ProjectSystem *projectSystem, bool verbose) const
    {
        try {
            ExpansionReport report;
            projectSystem->expandTemplatedProjects(m_stage->path(), nullptr, nullptr, verbose ? &report : nullptr,
                                                   false);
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
        solution = target.expand(projectSystem, options.verbose);
    }
    if (!written || options.expandTemplates)
        target.write(projectSystem, solution);
    // The property groups files the conversion read and that did not load
    // gave their groups to nothing: each is named once.
    const QMap<QString, QString> &unloaded = projectSystem->propertyValueGroups().loadFailures();
    for (auto file = unloaded.cbegin(); file != unloaded.cend(); ++file)
        printWarning(groupFileLoadWarning(file.key(), file.value(), QStringList()));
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
