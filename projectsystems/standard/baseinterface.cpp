// The operations of the project-system interface, answered by the standard
// project system's own operations, and the count of build steps.

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyvalue.h"

QList<ProjectElement *> StandardProjectSystem::sourceFiles(ProjectElement *element, const QString &configuration)
{
    return indexedSourceFiles(element, configuration);
}

QString StandardProjectSystem::outputFilePath(ProjectElement *element, const QString &configuration, int flags)
{
    return outputFile(element, configuration, flags & 1);
}

void StandardProjectSystem::outputFilePaths(ProjectElement *element, const QString &configuration,
                                            QStringList &paths)
{
    paths.clear();
    outputFiles(element, configuration, paths);
}

bool StandardProjectSystem::isExecutable(ProjectElement *element, const QString &configuration)
{
    return isExecutableProject(element, configuration);
}

bool StandardProjectSystem::isBuildItem(ProjectElement *element, const QString &configuration)
{
    return isFileBuildItem(element, configuration);
}

bool StandardProjectSystem::canCompile(ProjectElement *element, const QString &configuration)
{
    return isOwnFileBuildItem(element, configuration);
}

bool StandardProjectSystem::hasOutputFiles(ProjectElement *element, const QString &configuration)
{
    return isCompiledOrStaged(element, configuration);
}

int StandardProjectSystem::buildItemCount(ProjectElement *element, const QString &configuration, int flags)
{
    return countBuildSteps(element, configuration, flags);
}

void StandardProjectSystem::loadToolProperties(ProjectElement *element, const QString &configuration)
{
    selectToolProperties(element, configuration);
}

// elementPropertyValues.
std::unique_ptr<PropertyValueList> StandardProjectSystem::kindPropertyValues(ProjectElement *element,
                                                                            const QString &configuration)
{
    return elementPropertyValues(element, configuration);
}

// A value for each registered extra that may be a configuration's only
// setting, in the order of registration.
std::unique_ptr<PropertyValueList> StandardProjectSystem::registeredPropertyValues(ProjectElement *element,
                                                                                   const QString &configuration)
{
    auto list = std::make_unique<PropertyValueList>(true);
    for (const RegisteredProperty &record : m_registeredProperties) {
        if (record.privateSetting)
            list->append(std::make_unique<ProjectPropertyValue>(this, record.definition, configuration, element));
    }
    return list;
}

// The number of build steps of an element, for build progress; of the
// BuildFlag bits, NoUnityBuild counts a unity-build folder's files one
// by one and NoRecurse leaves the children out.
int StandardProjectSystem::countBuildSteps(ProjectElement *element, const QString &configuration, int flags)
{
    if (!element)
        return 0;
    selectToolProperties(element, configuration);
    if (element->kind() == ProjectElement::Configuration)
        return 0;
    const OutputKind kind = buildOutputKind(element, configuration);
    if (kind == OutputKind::Excluded || kind == OutputKind::Prebuilt)
        return 0;
    if (isUnityBuildFolder(element, configuration, (flags & BuildFlag::NoUnityBuild) ? 1 : 0)) {
        // The unity file, and each file the exclude filter keeps out of it.
        return 1 + int(unityExcludedFiles(element, configuration).size());
    }
    int count = kind == OutputKind::None ? 0 : 1;
    if (flags & BuildFlag::NoRecurse)
        return count;
    for (XMLNode *node = element->firstChild(); node; node = node->nextSibling()) {
        if (isBuildCancelled() || isBuildFailed())
            break;
        if (auto *child = asProjectElement(node))
            count += countBuildSteps(child, configuration, flags);
    }
    return count;
}
