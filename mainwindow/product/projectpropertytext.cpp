#include "mainwindow/product/projectpropertytext.h"

#include "project/projectsystem.h"

QString projectPropertyText(ProjectSystem *system, ProjectElement *project, const QString &configuration,
                            const char *key, bool resolved)
{
    if (!system || !project)
        return QString();
    const PropertyClass *definition = system->findPropertyClass(project, QLatin1String(key));
    if (!definition)
        return QString();
    return resolved ? system->resolvedPropertyValue(project, definition, configuration)
                    : system->propertyValue(project, definition, configuration);
}
