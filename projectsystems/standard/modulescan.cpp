// The C++ module dependency scan: clang-scan-deps reads a compilation
// database of the project and answers, per source, the named module it
// provides and the module sources it imports.

#include "projectsystems/standard/standardprojectsystem.h"

#include "projectsystems/standard/modulescananswer.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "settings/macros/macrotable.h"
#include "support/filesystem.h"
#include "support/hexception.h"
#include "support/path.h"
#include "support/runcommand.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const QString moduleScanProgram = QStringLiteral("$(StudioDir)/llvm/bin/clang-scan-deps$(HostEXE)");

// The directory the scanner runs in: the project's own, or the current one.
QString moduleScanWorkingDirectory(ProjectElement *project)
{
    const QString directory = project ? project->directory() : QString();
    return directory.isEmpty() ? QStringLiteral(".") : directory;
}

// The scan's problems, in one step of the build log that is opened with the
// first of them and closed when the scan ends.
class ModuleScanLog
{
public:
    ModuleScanLog(Builder *builder, ProjectElement *project, const QString &configuration)
        : m_builder(builder), m_project(project), m_configuration(configuration)
    {
    }
    ~ModuleScanLog()
    {
        if (m_open)
            m_builder->endStep(m_project, m_configuration);
    }
    ModuleScanLog(const ModuleScanLog &) = delete;
    ModuleScanLog &operator=(const ModuleScanLog &) = delete;

    void warning(const QString &text)
    {
        if (open())
            m_builder->warning(text);
    }
    void error(const QString &text)
    {
        if (open())
            m_builder->error(text);
    }

private:
    bool open()
    {
        if (m_builder && !m_open) {
            m_builder->beginStep(m_project, QStringLiteral("Dependency Detection Error"), m_configuration, 0);
            m_open = true;
        }
        return m_builder;
    }

    Builder *m_builder;
    ProjectElement *m_project;
    QString m_configuration;
    bool m_open = false;
};

QString exitStatusText(int status)
{
    return QStringLiteral(" (exit status ") + QString::number(status) + QLatin1Char(')');
}

} // namespace

// The scan's own compilation database, in the project's intermediate
// directory; never a file the user keeps beside the project.
QString StandardProjectSystem::moduleScanDatabasePath(ProjectElement *project, const QString &configuration)
{
    const QString directory = moduleScanWorkingDirectory(project);
    QString name = project ? project->displayName() : QString();
    // The name is the project's, the file the scan's own: it stays in the
    // directory whatever the project is called.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString intermediate =
        project ? intermediateFilePath(project, configuration, directory + QLatin1Char('/') + name, QString(), 0)
                : directory;
    return intermediate + QLatin1Char('/') + name + QStringLiteral(".module-scan.json");
}

// Runs $(StudioDir)/llvm/bin/clang-scan-deps over a compilation
// database of the project (written while moduleScanInProgress is set)
// and fills the maps from its answer: the name map only gains files it
// does not hold yet; the requirement map is replaced once the answer
// has its rules. Standard-error lines become warnings, and a tool that
// cannot run or prints no readable answer an error, in a step "Dependency
// Detection Error" through the builder (which may be null); the maps stay
// as they were then.
void StandardProjectSystem::scanModuleDependencies(ProjectElement *project, const QString &configuration,
                                                   Builder *builder, ModuleNameMap &moduleNames,
                                                   ModuleRequirementMap &moduleRequirements)
{
    ModuleScanLog log(builder, project, configuration);
    const QString directory = moduleScanWorkingDirectory(project);
    const QString database = moduleScanDatabasePath(project, configuration);
    bool written = false;
    {
        QScopedValueRollback<bool> scanning(m_moduleScanInProgress, true);
        written = makeDirectoryPath(QFileInfo(database).absolutePath())
                  && writeCompileCommandsFile(database, configuration, project, true);
    }
    if (!written) {
        log.error(QStringLiteral("cannot write ") + database);
        return;
    }

    const QString program = macros()->expandMacros(moduleScanProgram);
    const QStringList arguments{program, QStringLiteral("-compilation-database"), database,
                                QStringLiteral("-format=p1689")};
    QStringList output;
    QStringList errors;
    // The answer is JSON, so UTF-8 whatever the locale: paths outside ASCII
    // must read back as the names they are compared with.
    const int status = runProcess(arguments, true, directory, &output, &errors, QByteArrayLiteral("UTF-8"));
    // The database stays for inspection when the scanner complained.
    if (errors.isEmpty())
        removeFile(database);
    for (const QString &line : std::as_const(errors))
        log.warning(line);

    ModuleScanAnswer answer;
    try {
        answer = readModuleScanAnswer(output.join(QLatin1Char('\n')));
    } catch (const HException &exception) {
        if (status == -1 && output.isEmpty())
            log.error(QStringLiteral("cannot run ") + program + exitStatusText(status));
        else
            log.error(program + QStringLiteral(" gave no readable module dependencies") + exitStatusText(status)
                      + QStringLiteral(": ") + exception.text());
        return;
    }
    if (!answer.hasRules)
        return;

    moduleRequirements.clear();
    const QList<ProjectElement *> files = fileElements(project);
    QStringList outputs;
    outputs.reserve(files.size());
    for (ProjectElement *file : files)
        outputs.append(outputFile(file, configuration, true));
    for (const ModuleScanRule &rule : answer.rules) {
        // The first file whose object is the rule's output; texts compared
        // exactly, as both come from the same database.
        const qsizetype index = rule.primaryOutput.isEmpty() ? -1 : outputs.indexOf(rule.primaryOutput);
        if (index < 0)
            continue;
        ProjectElement *file = files.at(index);
        if (!rule.providedModule.isEmpty() && !moduleNames.contains(file))
            moduleNames.insert(file, rule.providedModule);
        if (rule.hasRequirements && !moduleRequirements.contains(file)) {
            QList<ProjectElement *> required;
            for (const QString &source : rule.requiredSources) {
                if (ProjectElement *element = findElementForFile(project, configuration, Path(source)))
                    required.append(element);
            }
            moduleRequirements.insert(file, required);
        }
    }
}
