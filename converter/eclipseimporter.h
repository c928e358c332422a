#pragma once

#include "converter/foreignxmldocument.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ProjectElement;
class ProjectSystem;
struct ConverterOptions;
struct ImportContext;

// "eclipse2kwp": every project below the workspace directory that has both a
// ".project" and a ".cproject" file becomes a project of one solution named
// after the directory (a null path: the context's base directory, solution
// "project"). Projects are converted one after the other, each printing
// "cproject found: <path>" and "project name: <name>" before the next is
// read. Throws HException for unreadable or unsupported input.
ProjectElement *importEclipseWorkspace(ProjectSystem *projectSystem, const QString &path,
                                       const ConverterOptions &options, ImportContext &context);

class EclipseProjectFiles;

// The same conversion one project at a time, so that the solution can be
// written while it is made (ProjectSystem::saveSolution with a child
// source): the solution exists once this is made, and each importNext adds
// the next project (with the solution configurations it declares).
class EclipseSolutionImport
{
public:
    // Throws HException as importEclipseWorkspace does.
    EclipseSolutionImport(ProjectSystem *projectSystem, const QString &path, const ConverterOptions &options,
                          ImportContext &context);
    ~EclipseSolutionImport();
    EclipseSolutionImport(const EclipseSolutionImport &) = delete;
    EclipseSolutionImport &operator=(const EclipseSolutionImport &) = delete;

    ProjectElement *solution() const { return m_solution; }
    // The next project converted; null after the last. Throws HException
    // then when the workspace gave no project.
    ProjectElement *importNext();

private:
    ProjectSystem *m_projectSystem;
    const ConverterOptions &m_options;
    ImportContext &m_context;
    QString m_directory;
    ProjectElement *m_solution = nullptr;
    std::unique_ptr<EclipseProjectFiles> m_projectFiles;
    qsizetype m_next = 0;
    QStringList m_skipped; // the ".project" files without ".cproject"
    QHash<QString, QString> m_namedBy; // the ".project" file that first gave each project name
    QSet<QString> m_reportedSettings;  // the "-P" settings warned of
};

// The directory of a workspace's project, relative to the solution's (empty
// for the solution's own), by project name; none for an unknown name.
using EclipseProjectLocator = std::function<std::optional<QString>(const QString &projectName)>;

// Carries the definitions, include directories and microcontroller (into
// the context) of one ".cproject" configuration element over to the
// project's configuration. ${workspace_loc:/<project>/...} include paths are
// resolved through `locator`.
void applyEclipseToolOptions(ProjectSystem *projectSystem, ProjectElement *project, const QString &configurationName,
                             const QString &projectName, const ForeignXmlElement &configuration,
                             const ConverterOptions &options, ImportContext &context,
                             const EclipseProjectLocator &locator = {});

// One include-path value of a ".cproject" in the solution's form; empty when
// nothing remains. `locator` is asked only for values of the
// ${workspace_loc:/...} form.
QString eclipseIncludeDirectory(const QString &value, const QString &projectName,
                                const EclipseProjectLocator &locator = {});

// A linked resource's location in project-relative form: PARENT-n-PROJECT_LOC
// (also URI-escaped and in ${...}) becomes n times "../", PROJECT_LOC the
// project itself; "virtual:/virtual" gives an empty text.
QString eclipseLinkLocation(const QString &location);
