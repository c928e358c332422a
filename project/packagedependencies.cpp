// The packages projects need: their own package_dependencies and what the
// chosen property-value group entries name.

#include "project/packagedependencies.h"

#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"

void ProjectSystem::packageDependencies(ProjectElement *project, const QString &configuration, QStringList &list)
{
    const QString own = propertyValue(project, builtin(BuiltinProperty::PackageDependencies), configuration);
    const QStringList names = own.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (!list.contains(name))
            list.append(name);
    }
    propertyValueGroups().groupPackages(propertyValueGroupFile(project, configuration), project, configuration,
                                        isCppProject(project, configuration), list);
}

// packageDependencies of every project of the element and of its nested
// solutions (projects inside folders are not visited).
void ProjectSystem::collectPackageDependencies(ProjectElement *element, const QString &configuration,
                                               QStringList &list)
{
    if (!element)
        return;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Solution)
            collectPackageDependencies(child, configuration, list);
        else if (child->kind() == ProjectElement::Project)
            packageDependencies(child, configuration, list);
    }
}
