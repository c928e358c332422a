#pragma once

#include "project/projectsystem.h"

#include <QString>
#include <QStringList>

class MacroTable;

// The project system that stands under the converter's own until the ARM
// project system exists: it gives every operation a concrete project system
// must answer a neutral answer (the converter builds nothing) and takes the
// ARM project system's constructor arguments, so that MyProjectSystem can
// switch its base by changing the one alias below.
class ConverterBaseProjectSystem : public ProjectSystem
{
public:
    ConverterBaseProjectSystem(MacroTable *macroTable, const QString &templatesPath,
                               const QStringList &projectTypes, int mode);
    ~ConverterBaseProjectSystem() override;

    std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *element,
                                                          const QString &configuration) override;
    QString fileType(ProjectElement *element, const QString &configuration) override;
    bool memorySegments(ProjectElement *element, const QString &configuration, bool merge,
                        MemoryRangeList &ranges) override;
    QString debugProjectName(ProjectElement *element, const QString &configuration) override;
    QString outputFilePath(ProjectElement *element, const QString &configuration, int flags) override;
    void dependencyFiles(ProjectElement *element, const QString &configuration, int absolute, int unityOff,
                         int withDependentProjects, QStringList &files, Builder *builder) override;
    bool isExecutable(ProjectElement *element, const QString &configuration) override;
    bool isBuildItem(ProjectElement *element, const QString &configuration) override;
    bool hasOutputFiles(ProjectElement *element, const QString &configuration) override;
    bool isExcludedFromBuild(ProjectElement *element, const QString &configuration) override;
    int buildItemCount(ProjectElement *element, const QString &configuration, int flags) override;
    void buildSteps(ProjectElement *element, const QString &configuration, Builder *builder, Idler *idler,
                    int flags) override;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    bool isUnityBuildFolder(ProjectElement *element, const QString &configuration, int flags) override;
    QString dependencyFilePath(ProjectElement *element, const QString &configuration,
                               const QString &sourceFile, int options) override;
    void loadToolProperties(ProjectElement *element, const QString &configuration) override;
    bool isCppProject(ProjectElement *element, const QString &configuration) override;
};

// The base of the converter's project system. Becomes ARMProjectSystem (same
// constructor arguments) once that class exists.
using MyProjectSystemBase = ConverterBaseProjectSystem;

// The converter's project system: the importers set every property through
// it. It adds nothing to its base.
class MyProjectSystem : public MyProjectSystemBase
{
public:
    // The project-template path is the converter's option value at the time
    // of the call; no project types, mode 0.
    MyProjectSystem(MacroTable *macroTable, const QString &templatesPath);
    ~MyProjectSystem() override;
};
