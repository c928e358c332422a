#include "converter/myprojectsystem.h"

#include "project/propertyvalue.h"
#include "support/memoryrange.h"

ConverterBaseProjectSystem::ConverterBaseProjectSystem(MacroTable *macroTable, const QString &templatesPath,
                                                       const QStringList &projectTypes, int /*mode*/)
    : ProjectSystem(macroTable, QStringList(), projectTypes, templatesPath)
{
}

ConverterBaseProjectSystem::~ConverterBaseProjectSystem() = default;

std::unique_ptr<PropertyValueList> ConverterBaseProjectSystem::kindPropertyValues(ProjectElement *, const QString &)
{
    return std::make_unique<PropertyValueList>(true);
}

QString ConverterBaseProjectSystem::fileType(ProjectElement *, const QString &)
{
    return QString();
}

bool ConverterBaseProjectSystem::memorySegments(ProjectElement *, const QString &, bool, MemoryRangeList &)
{
    return false;
}

QString ConverterBaseProjectSystem::debugProjectName(ProjectElement *, const QString &)
{
    return QString();
}

QString ConverterBaseProjectSystem::outputFilePath(ProjectElement *, const QString &, int)
{
    return QString();
}

void ConverterBaseProjectSystem::dependencyFiles(ProjectElement *, const QString &, int, int, int, QStringList &,
                                                 Builder *)
{
}

bool ConverterBaseProjectSystem::isExecutable(ProjectElement *, const QString &)
{
    return false;
}

bool ConverterBaseProjectSystem::isBuildItem(ProjectElement *, const QString &)
{
    return false;
}

bool ConverterBaseProjectSystem::hasOutputFiles(ProjectElement *, const QString &)
{
    return false;
}

bool ConverterBaseProjectSystem::isExcludedFromBuild(ProjectElement *, const QString &)
{
    return false;
}

int ConverterBaseProjectSystem::buildItemCount(ProjectElement *, const QString &, int)
{
    return 0;
}

void ConverterBaseProjectSystem::buildSteps(ProjectElement *, const QString &, Builder *, Idler *, int)
{
}

void ConverterBaseProjectSystem::addToolMacros(ProjectElement *, const QString &, MacroMap &)
{
}

bool ConverterBaseProjectSystem::isUnityBuildFolder(ProjectElement *, const QString &, int)
{
    return false;
}

QString ConverterBaseProjectSystem::dependencyFilePath(ProjectElement *, const QString &, const QString &, int)
{
    return QString();
}

void ConverterBaseProjectSystem::loadToolProperties(ProjectElement *, const QString &)
{
}

bool ConverterBaseProjectSystem::isCppProject(ProjectElement *, const QString &)
{
    return false;
}

MyProjectSystem::MyProjectSystem(MacroTable *macroTable, const QString &templatesPath)
    : MyProjectSystemBase(macroTable, templatesPath, QStringList(), 0)
{
}

MyProjectSystem::~MyProjectSystem() = default;
