#pragma once

#include <QDomElement>
#include <QHash>
#include <QString>

class ProjectElement;
class ProjectSystem;

// "eclipse2kwp": every project below the workspace directory that has both a
// ".project" and a ".cproject" file becomes a project of one solution named
// after the directory (a null path: the current directory, solution
// "project"). Prints "cproject found: <path>" and "project name: <name>" for
// each project. Throws HException for unreadable or unsupported input.
ProjectElement *importEclipseWorkspace(ProjectSystem *projectSystem, const QString &path);

// Carries the definitions, include directories and microcontroller of one
// ".cproject" configuration element over to the project's configuration.
// `locations` gives the workspace's projects' directories relative to the
// solution's by project name; ${workspace_loc:/<project>/...} include paths
// are resolved through it.
void applyEclipseToolOptions(ProjectSystem *projectSystem, ProjectElement *project, const QString &configurationName,
                             const QString &projectName, const QDomElement &configuration,
                             const QHash<QString, QString> &locations = {});

// One include-path value of a ".cproject" in the solution's form; empty when
// nothing remains.
QString eclipseIncludeDirectory(const QString &value, const QString &projectName,
                                const QHash<QString, QString> &locations = {});

// A linked resource's location in project-relative form: PARENT-n-PROJECT_LOC
// (also URI-escaped and in ${...}) becomes n times "../", PROJECT_LOC the
// project itself; "virtual:/virtual" gives an empty text.
QString eclipseLinkLocation(const QString &location);
