// Compilation databases: the compile-commands file (a JSON array of one
// object per compiled file) and the changes object handed to a language
// server. Both are written without any whitespace of their own.

#include "project/projectsystem.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/json.h"
#include "support/path.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

void appendString(QString &out, const QString &text)
{
    out += QLatin1Char('"');
    JSON::appendEscapedString(out, text);
    out += QLatin1Char('"');
}

void appendStringArray(QString &out, const QStringList &items)
{
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        appendString(out, items.at(i));
    }
    out += QLatin1Char(']');
}

QString enclosingProjectDirectory(ProjectElement *element)
{
    ProjectElement *project = enclosingElement(element, ProjectElement::Project);
    return project ? project->directory() : QString();
}

} // namespace

// The compile-commands entries of the build items below the element, each
// preceded by ',' unless `first` is set (which is then cleared).
void ProjectSystem::writeCompileCommands(QTextStream &stream, ProjectElement *element, const QString &configuration,
                                         bool &first)
{
    // An element without a base directory (the solution, a plain folder)
    // gives each entry the directory of the file's own project, against
    // which its relative name is written.
    const bool ownDirectory = element && element->kind() != ProjectElement::Solution;
    const QString directory = ownDirectory ? element->directory() : QString();
    for (ProjectElement *file : fileElements(element)) {
        if (!isBuildItem(file, configuration))
            continue;
        file->resolvePaths(configuration);
        const QString path = file->resolvedPath().absoluteFilePath();
        const QString base = file->baseDirectory();
        QStringList arguments{QStringLiteral("clang")};
        arguments += compilerArguments(file, configuration);
        arguments.append(relativeOrAbsolutePath(base, path));
        QString entry;
        if (!first)
            entry += QLatin1Char(',');
        first = false;
        entry += QStringLiteral("{\"file\":");
        appendString(entry, path);
        entry += QStringLiteral(",\"directory\":");
        appendString(entry, directory.isEmpty() ? enclosingProjectDirectory(file) : directory);
        entry += QStringLiteral(",\"arguments\":");
        appendStringArray(entry, arguments);
        entry += QStringLiteral(",\"output\":");
        appendString(entry, outputFilePath(file, configuration, 1));
        entry += QLatin1Char('}');
        stream << entry;
    }
}

// Compilation databases. The file is written completely beside its
// name and then renamed over it; false (or an empty name) when it could
// not be written. Without an element, every project of the solution in
// name order. `generic` uses the base writeCompileCommands.
bool ProjectSystem::writeCompileCommandsFile(const QString &fileName, const QString &configuration,
                                             ProjectElement *element, bool generic)
{
    QString text;
    QTextStream stream(&text);
    stream << '[';
    bool first = true;
    auto write = [&](ProjectElement *target) {
        if (generic)
            ProjectSystem::writeCompileCommands(stream, target, configuration, first);
        else
            writeCompileCommands(stream, target, configuration, first);
    };
    if (element) {
        write(element);
    } else if (m_solution) {
        for (ProjectElement *project : m_solution->projectIndex())
            write(project);
    }
    stream << ']';
    stream.flush();

    AtomicFile file(fileName);
    return file.open() && file.write(text.toUtf8()) && file.commit();
}

// Writes the element's compile-commands file (the solution's beside the
// solution file, others as compilation_database_file names it) and
// answers its name.
QString ProjectSystem::writeCompilationDatabase(ProjectElement *element, const QString &configuration, bool generic)
{
    QString name;
    if (element && element->kind() == ProjectElement::Solution) {
        name = solutionFileName() + QStringLiteral(".json");
    } else {
        name = (element ? element->directory() : QString()) + QLatin1Char('/')
               + resolvedPropertyValue(element, builtin(BuiltinProperty::CompilationDatabaseFile), configuration);
    }
    if (!makeDirectoryPath(QFileInfo(name).absolutePath()))
        return QString();
    return writeCompileCommandsFile(name, configuration, element, generic) ? name : QString();
}

// The members of the project's source files for the language server's
// changes object; files in `seen` are skipped, and added once written.
void ProjectSystem::appendClangdCompileCommands(QString &text, ProjectElement *project, const QString &configuration,
                                                QSet<QString> &seen)
{
    for (ProjectElement *file : sourceFiles(project, configuration)) {
        const QString directory = enclosingProjectDirectory(file);
        file->resolvePaths(configuration);
        const QString path = file->resolvedPath().absoluteFilePath();
        if (seen.contains(path))
            continue;
        if (!seen.isEmpty())
            text += QLatin1Char(',');
        appendString(text, path);
        text += QStringLiteral(":{\"workingDirectory\":");
        appendString(text, directory);
        text += QStringLiteral(",\"compilationCommand\":");
        appendStringArray(text, QStringList{QStringLiteral("clang")} + compilerArguments(file, configuration));
        text += QLatin1Char('}');
        seen.insert(path);
    }
}

// The whole changes object, the project's files first.
QString ProjectSystem::clangdCompilationDatabaseChanges(ProjectElement *project, const QString &configuration)
{
    QString text = QStringLiteral("{");
    QSet<QString> seen;
    if (project)
        appendClangdCompileCommands(text, project, configuration, seen);
    if (m_solution) {
        for (ProjectElement *other : m_solution->projectIndex()) {
            if (other != project)
                appendClangdCompileCommands(text, other, configuration, seen);
        }
    }
    text += QLatin1Char('}');
    return text;
}
