#pragma once

#include <QString>

class ProjectElement;
class ProjectSystem;

// A project property of the project and configuration by key, resolved
// (macros expanded) or as set; empty when the project system does not define
// it or there is no project.
QString projectPropertyText(ProjectSystem *system, ProjectElement *project, const QString &configuration,
                            const char *key, bool resolved);
