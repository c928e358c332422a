#pragma once

#include "settings/macros/macrotable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Builder;
class Idler;
class MemoryRangeList;
class ProjectElement;
class PropertyClass;
class PropertyValueList;

// What a project system answers for its tool chain: file types and kinds
// of output, output and dependency files, build steps, tool arguments and
// macros, analysis and upgrades. The pure ones every concrete project
// system must answer; the others answer neutrally here (nothing, empty,
// false) for a system without that ability.
class ToolChainInterface
{
public:
    virtual ~ToolChainInterface() = default;

    virtual std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *element,
                                                                  const QString &configuration) = 0;
    virtual QList<ProjectElement *> sourceFiles(ProjectElement *element, const QString &configuration);
    virtual QString fileType(ProjectElement *element, const QString &configuration) = 0;
    virtual QString objectFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString libraryFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString executableFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString sourceText(const QString &source);
    virtual void upgradeProject(ProjectElement *element);
    virtual QString upgradeValue(const QString &value);
    // Adds the target's memory segments to the list; false when there are none.
    virtual bool memorySegments(ProjectElement *element, const QString &configuration, bool merge,
                                MemoryRangeList &ranges) = 0;
    virtual QString debugProjectName(ProjectElement *element, const QString &configuration) = 0;
    virtual void applyProjectTarget(ProjectElement *project, quint32 targetCode);
    virtual QString defaultPlatformName(ProjectElement *element, const QString &configuration);
    virtual int targetCode(ProjectElement *element, const QString &configuration);
    virtual QString outputFilePath(ProjectElement *element, const QString &configuration, int flags) = 0;
    // The input files the element's output depends on; the builder is handed on.
    virtual void dependencyFiles(ProjectElement *element, const QString &configuration, int absolute,
                                 int unityOff, int withDependentProjects, QStringList &files,
                                 Builder *builder) = 0;
    // Appends the files the element's build consumes (a project's link or
    // archive inputs): as its build names them, or with `absolute` relative
    // ones in the project's directory; `unityOff` builds unity folders file
    // by file. Nothing here.
    virtual void inputFiles(ProjectElement *element, const QString &configuration, bool absolute, bool unityOff,
                            QStringList &files);
    virtual void outputFilePaths(ProjectElement *element, const QString &configuration, QStringList &paths);
    virtual bool isExecutable(ProjectElement *element, const QString &configuration) = 0;
    virtual bool isBuildItem(ProjectElement *element, const QString &configuration) = 0;
    virtual bool canCompile(ProjectElement *element, const QString &configuration);
    virtual bool hasOutputFiles(ProjectElement *element, const QString &configuration) = 0;
    virtual bool isExcludedFromBuild(ProjectElement *element, const QString &configuration) = 0;
    virtual QString preprocessFile(ProjectElement *element, const QString &configuration, int flags,
                                   const QString &outputName, Builder *builder);
    virtual QStringList preprocessorArguments(ProjectElement *element, const QString &configuration);
    virtual QStringList compilerArguments(ProjectElement *element, const QString &configuration);
    // The number of build steps of the element; flags are BuildFlag bits.
    virtual int buildItemCount(ProjectElement *element, const QString &configuration, int flags) = 0;
    // Describes the element's build steps through the builder and the idler
    // (BuildFlag bits); true when something is or would be built.
    virtual bool buildSteps(ProjectElement *element, const QString &configuration, Builder *builder,
                            Idler *idler, int flags) = 0;
    // Adds the tool-path macros of the tool chain unless already set.
    virtual void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) = 0;
    // Whether addToolMacros leaves InputName as it finds it. Only then is a
    // file's name pattern such as "obj/$(InputName).o" expanded without
    // making the file's whole map. A class answers for itself alone: one
    // derived from it has tool macros of its own and answers false unless it
    // says otherwise.
    virtual bool toolMacrosKeepInputName() const { return false; }
    virtual bool isUnityBuildFolder(ProjectElement *element, const QString &configuration, int flags) = 0;
    virtual bool canCheckSyntax(ProjectElement *element, const QString &configuration);
    virtual void checkSyntax(ProjectElement *element, const QString &configuration, Builder *builder);
    virtual bool canAnalyze(ProjectElement *element, const QString &configuration);
    virtual void analyze(ProjectElement *element, const QString &configuration, Builder *builder);
    // The dependency file the compiler writes for an object file: relative
    // to the element's directory unless `absolute` is set; `makeDirectory`
    // creates the directory that will hold it.
    virtual QString dependencyFilePath(ProjectElement *element, const QString &configuration,
                                       const QString &objectFile, bool absolute, bool makeDirectory) = 0;
    virtual QString reservedText(ProjectElement *element, const QString &configuration);
    virtual bool reservedFlag(ProjectElement *element, const QString &configuration);
    // Makes sure the tool definitions of the element's tool chain are registered.
    virtual void loadToolProperties(ProjectElement *element, const QString &configuration) = 0;
    virtual bool scanModuleDependencies(ProjectElement *element, const QString &configuration, int flags,
                                        Builder *builder);
    virtual QString elementDisplayName(ProjectElement *element);
    virtual QList<ProjectElement *> moduleDependencies(ProjectElement *element, const QString &configuration);
    virtual bool isCppProject(ProjectElement *element, const QString &configuration) = 0;
    virtual bool hasRegisteredPropertiesOnly(ProjectElement *configurationElement);
    virtual std::unique_ptr<PropertyValueList> registeredPropertyValues(ProjectElement *element,
                                                                        const QString &configuration);
    virtual void initialiseConfiguration(ProjectElement *configurationElement);
    virtual bool computedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                       const QString &configuration, QString &value);
    virtual qint64 reservedValue();
};
