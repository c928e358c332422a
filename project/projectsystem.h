#pragma once

#include "project/builtinproperties.h"
#include "project/projectelement.h"
#include "project/propertychangelog.h"
#include "project/propertyvalue.h"
#include "settings/macros/macrotable.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class Builder;
class BuildLogSink;
struct BuildJob;
struct BuildState;
class BuildThread;
class Idler;
class MacroPropertyClass;
class MemoryRangeList;
class PropertyClass;
class PropertyValueList;
class ProjectLoadProgressInterface;
class ProjectFileNotFoundErrorHandler;
class SolutionLoadCommandHandler;
class ProjectFileSaveErrorHandler;
class PropertyValueGroupClass;
class PropertyValueGroupFile;
class PropertyValueGroupRegistry;
class Path;
class PropertyValueGroupAccess;
class TemplateNotFoundErrorHandler;
class QDateTime;
class QTextStream;

// Appends further values to the list propertyValues builds for an element.
class PropertyValueProvider
{
public:
    virtual ~PropertyValueProvider() = default;
    virtual void addPropertyValues(ProjectElement *element, const QString &configuration,
                                   PropertyValueList &list) = 0;
};

// The optional progress callback of solution reading and mapping.
class ProjectLoadProgressInterface
{
public:
    virtual ~ProjectLoadProgressInterface() = default;
    virtual void openGroup(const QString &text, int level) = 0;
    virtual void closeGroup() = 0;
    virtual void addMessage(const QString &line) = 0;
    virtual int groupDepth() const = 0;
    virtual void progress(int done, int total) = 0;
    virtual void processEvents() = 0;
    virtual QStringList messages() const = 0;
    // Polled while a load command runs: true ends it and fails the read.
    virtual bool cancelRequested() { return false; }
};

// The base of every project system: it owns the open solution tree, the
// built-in definitions and the table of every registered definition by which
// element properties are typed, and the log of property changes. It answers
// every property lookup of the tree, sets and reverts element values (the
// only way properties change, so that every view and the up-to-date checks
// see each change), builds the build macros of an element, and creates
// configurations, folders and files. Derived project systems answer the
// virtual interface for their tool chains.
//
// An element removed from the tree takes its change records with it, and the
// destructor deletes the open solution, so neither dangles nor leaks.
//
// Property lookup (propertyValue) is the hot path of loading and converting:
// each call walks from the element up to the root once, with one index
// look-up per level that has configurations.
class ProjectSystem : public QObject
{
    Q_OBJECT

public:
    // Configuration kinds of createConfiguration.
    enum ConfigurationKind : int {
        PrivateConfiguration = 2,
        PublicConfiguration = 4,
        InitialisedConfiguration = 8, // public, handed to initialiseConfiguration
    };
    // Flags of configurationNames.
    enum ConfigurationNameFlag : int {
        WithCommon = 1,
        PrivateConfigurations = 2,
        PublicConfigurations = 4,
        AcceptedConfigurations = 8, // alone: the project's own accepted configurations
    };

    // `fileTypeNames` become the choices of file_type after "Default";
    // `projectTypeNames` the choices of project_type.
    explicit ProjectSystem(MacroTable *macros, const QStringList &fileTypeNames = QStringList(),
                           const QStringList &projectTypeNames = QStringList(),
                           const QString &templatesFiles = QString());
    ~ProjectSystem() override;

    // ---- virtual interface
    //
    // Each derived project system overrides what it supports; the pure ones
    // every concrete project system must answer. The defaults are in
    // projectsystem.cpp; propertyValues, setPropertyValue and closeSolution
    // in propertysetting.cpp.

    // All values the Properties window shows for the element in the
    // configuration: the kind's values, then those of the element's kind of
    // node, then the providers' values.
    virtual std::unique_ptr<PropertyValueList> propertyValues(ProjectElement *element, const QString &configuration);
    // Sets the element's own value: creates the configuration child when
    // missing, sets the attribute and the child's value cache, logs the
    // change while changes are tracked, emits propertyChanged, and forgets
    // the paths that depend on macros and the cached build macros. The text
    // is stored as given, also when it equals the previous value.
    virtual void setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration, const QString &value);
    // The element's Platform value; without an element, defaultPlatformName.
    virtual QString platformName(ProjectElement *element, const QString &configuration);
    // Deletes the open solution and the change log and returns to the state
    // with no solution open (change tracking off).
    virtual void closeSolution();
    virtual std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *element,
                                                                  const QString &configuration) = 0;
    // The files of source indexing and compile commands.
    virtual QList<ProjectElement *> sourceFiles(ProjectElement *element, const QString &configuration);
    virtual QString fileType(ProjectElement *element, const QString &configuration) = 0;
    virtual QString objectFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString libraryFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString executableFileExtension(ProjectElement *element, const QString &configuration);
    // The template file list with its system macros expanded.
    virtual QString projectTemplatesFiles();
    // The source a template's file node names, as the new file is to be made
    // from it; the base answers the attribute as written.
    virtual QString sourceText(const QString &source);
    // The definition that applies to the element under the key; the base
    // ignores the element.
    virtual PropertyClass *findPropertyClass(ProjectElement *element, const QString &key);
    // Brings a subtree written by an older installation up to date.
    virtual void upgradeProject(ProjectElement *element);
    virtual QString upgradeValue(const QString &value);
    // Adds the target's memory segments to the list; false when there are none.
    virtual bool memorySegments(ProjectElement *element, const QString &configuration, bool merge,
                                MemoryRangeList &ranges) = 0;
    virtual QString debugProjectName(ProjectElement *element, const QString &configuration) = 0;
    virtual void applyProjectTarget(ProjectElement *project, quint32 targetCode);
    virtual QString defaultPlatformName(ProjectElement *element, const QString &configuration);
    virtual int targetCode(ProjectElement *element, const QString &configuration);
    virtual void cancelBuild();
    virtual bool isBuildCancelled();
    virtual void setBuildFailed();
    virtual bool isBuildFailed();
    virtual QString outputFilePath(ProjectElement *element, const QString &configuration, int flags) = 0;
    // The input files the element's output depends on; the builder is handed on.
    virtual void dependencyFiles(ProjectElement *element, const QString &configuration, int absolute,
                                 int unityOff, int withDependentProjects, QStringList &files,
                                 Builder *builder) = 0;
    // The base answers the one item outputFilePath(element, configuration, 0).
    virtual void outputFilePaths(ProjectElement *element, const QString &configuration, QStringList &paths);
    virtual bool isExecutable(ProjectElement *element, const QString &configuration) = 0;
    virtual bool isBuildItem(ProjectElement *element, const QString &configuration) = 0;
    // The base answers isBuildItem.
    virtual bool canCompile(ProjectElement *element, const QString &configuration);
    virtual bool hasOutputFiles(ProjectElement *element, const QString &configuration) = 0;
    virtual bool isExcludedFromBuild(ProjectElement *element, const QString &configuration) = 0;
    virtual QString preprocessFile(ProjectElement *element, const QString &configuration, int flags,
                                   const QString &outputName, Builder *builder);
    virtual QStringList preprocessorArguments(ProjectElement *element, const QString &configuration);
    virtual QStringList compilerArguments(ProjectElement *element, const QString &configuration);
    // The compile-commands entries of the build items below the element,
    // each preceded by ',' unless `first` is set (which is then cleared).
    // The base form is in compiledatabase.cpp.
    virtual void writeCompileCommands(QTextStream &stream, ProjectElement *element, const QString &configuration,
                                      bool &first);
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
    // A file derived from the source in the element's intermediate directory
    // (build_intermediate_directory, absolute against the element's
    // directory; the source's own directory when empty): the source's
    // complete base name and the suffix, or the directory itself for an
    // empty suffix. A non-zero flag creates the directory; nothing else does.
    virtual QString intermediateFilePath(ProjectElement *element, const QString &configuration,
                                         const QString &sourceFile, const QString &suffix, int flags);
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
    // Whether a configuration element (may be null) sets only registered
    // extra properties; propertyValues then shows those alone.
    virtual bool hasRegisteredPropertiesOnly(ProjectElement *configurationElement);
    virtual std::unique_ptr<PropertyValueList> registeredPropertyValues(ProjectElement *element,
                                                                        const QString &configuration);
    virtual void initialiseConfiguration(ProjectElement *configurationElement);
    // A value the project system supplies when no element sets the property.
    virtual bool computedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                       const QString &configuration, QString &value);
    virtual qint64 reservedValue();

    // ---- building (buildplanning.cpp, buildstepping.cpp, compiledatabase.cpp)
    //
    // One build at a time: beginBuild plans the element into jobs, then
    // stepBuild is called (from the event loop, or by build) until it
    // answers false. The builders (one per slot; planning reports to the
    // first) and the idler must live until then. Flags are BuildFlag bits.

    void beginBuild(ProjectElement *element, const QString &configuration, int slotCount, Builder *const *builders,
                    Idler *idler, int flags, bool followDependencies, bool expandConfigurations);
    // One pass over the slots. False once the build has ended, with the
    // result: 3 cancelled, 2 failed (also when only kept-going jobs failed),
    // 1 something was built, 0 nothing needed building.
    bool stepBuild(int &result);
    // The jobs of the build in progress, in the order slots take them up
    // (empty once it has ended).
    QList<BuildJob *> buildJobs();
    // beginBuild, then stepBuild until the end, the idler idling between
    // passes; answers the result.
    int build(ProjectElement *element, const QString &configuration, int slotCount, Builder *const *builders,
              Idler *idler, int flags, bool followDependencies, bool expandConfigurations);
    // The steps a slot asks for when it prepares a project's main job (the
    // pre-build command), its end job (the post-build command) or its
    // directory job; each answers whether it called the builder.
    bool preBuild(ProjectElement *element, const QString &configuration, int flags, Builder *builder);
    bool postBuild(ProjectElement *element, const QString &configuration, Builder *builder, bool built);
    bool createBuildDirectories(ProjectElement *element, const QString &configuration, Builder *builder);

    // Compilation databases. The file is written completely beside its
    // name and then renamed over it; false (or an empty name) when it could
    // not be written. Without an element, every project of the solution in
    // name order. `generic` uses the base writeCompileCommands.
    bool writeCompileCommandsFile(const QString &fileName, const QString &configuration, ProjectElement *element,
                                  bool generic);
    // Writes the element's compile-commands file (the solution's beside the
    // solution file, others as compilation_database_file names it) and
    // answers its name.
    QString writeCompilationDatabase(ProjectElement *element, const QString &configuration, bool generic);
    // The members of the project's source files for the language server's
    // changes object; files in `seen` are skipped, and added once written.
    void appendClangdCompileCommands(QString &text, ProjectElement *project, const QString &configuration,
                                     QSet<QString> &seen);
    // The whole changes object, the project's files first.
    QString clangdCompilationDatabaseChanges(ProjectElement *project, const QString &configuration);

private:
    BuildState &buildState();
    void planSolution(ProjectElement *node, const QString &configuration, int flags, bool expandConfigurations,
                      Builder *builder, Idler *idler, bool singleJobs);
    void planProject(ProjectElement *element, const QString &configuration, int flags, bool expandConfigurations,
                     const QString &pattern, Builder *builder, Idler *idler, bool singleJobs,
                     bool followDependencies, QList<BuildJob *> &endJobs, ProjectElement *dependFirst);
    QList<ProjectElement *> dependencyProjects(ProjectElement *element, const QString &configuration,
                                               bool followDependencies, ProjectElement *dependFirst,
                                               QStringList &errors);
    void reportDependencyErrors(ProjectElement *element, const QString &configuration, const QStringList &errors,
                                Builder *builder, Idler *idler);
    void collectFileJobs(ProjectElement *element, const QString &configuration, int flags,
                         std::vector<std::unique_ptr<BuildJob>> &jobs);
    bool orderFileJobs(std::vector<std::unique_ptr<BuildJob>> &jobs, Builder *builder);
    bool runUserCommand(ProjectElement *element, const QString &configuration, Builder *builder,
                        const QString &caption, const QString &text, BuiltinProperty workingDirectory);
    void finishJob(BuildThread &thread, Builder *builder, int status);

    struct BuildStateDeleter
    {
        void operator()(BuildState *state) const;
    };
    std::unique_ptr<BuildState, BuildStateDeleter> m_buildState;

public:
    // ---- definitions (projectsystem.cpp)

    // Registers the definition under its key; a later definition of the same
    // key replaces the earlier one in the table (which stays with its owner).
    void addPropertyClass(PropertyClass *definition);
    // Exact look-up of a registered definition, or null.
    PropertyClass *findPropertyClass(const QString &name) const { return m_propertyTable.value(name); }
    const QMap<QString, PropertyClass *> &propertyTable() const { return m_propertyTable; }
    // Changes whenever a definition enters or leaves the table: what was
    // looked up in it under another number may be stale.
    quint64 propertyTableRevision() const { return m_propertyTableRevision; }
    const QList<MacroPropertyClass *> &buildMacroDefinitions() const { return m_builtins.macros(); }
    // A built-in definition, also one that is not registered.
    PropertyClass *builtin(BuiltinProperty id) const { return m_builtins.definition(id); }

    const PropertyClass *nameProperty() const { return builtin(BuiltinProperty::Name); }
    const PropertyClass *fileNameProperty() const { return builtin(BuiltinProperty::FileName); }
    const PropertyClass *fileTypeProperty() const { return builtin(BuiltinProperty::FileType); }
    const PropertyClass *platformProperty() const { return builtin(BuiltinProperty::Platform); }
    const PropertyClass *folderFilterProperty() const { return builtin(BuiltinProperty::FolderFilter); }
    const PropertyClass *dynamicFolderPathProperty() const { return builtin(BuiltinProperty::DynamicFolderPath); }
    const PropertyClass *dynamicFolderFilterProperty() const
    {
        return builtin(BuiltinProperty::DynamicFolderFilter);
    }
    const PropertyClass *dynamicFolderRecurseProperty() const
    {
        return builtin(BuiltinProperty::DynamicFolderRecurse);
    }
    const PropertyClass *dynamicFolderExcludeProperty() const
    {
        return builtin(BuiltinProperty::DynamicFolderExclude);
    }
    const PropertyClass *projectTypeProperty() const { return builtin(BuiltinProperty::ProjectType); }
    const PropertyClass *projectDirectoryProperty() const { return builtin(BuiltinProperty::ProjectDirectory); }
    const PropertyClass *macrosProperty() const { return builtin(BuiltinProperty::Macros); }
    const PropertyClass *batchBuildConfigurationsProperty() const
    {
        return builtin(BuiltinProperty::BatchBuildConfigurations);
    }
    const PropertyClass *inheritedConfigurationsProperty() const
    {
        return builtin(BuiltinProperty::InheritedConfigurations);
    }
    const PropertyClass *environmentVariablesProperty() const
    {
        return builtin(BuiltinProperty::EnvironmentVariables);
    }
    const PropertyClass *buildToolchainDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildToolchainDirectory);
    }
    const PropertyClass *buildIntermediateDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildIntermediateDirectory);
    }
    const PropertyClass *buildOutputDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildOutputDirectory);
    }
    const PropertyClass *buildRootOutputDirectoryProperty() const
    {
        return builtin(BuiltinProperty::BuildRootOutputDirectory);
    }
    const PropertyClass *propertyGroupsFilePathProperty() const
    {
        return builtin(BuiltinProperty::PropertyGroupsFilePath);
    }

    MacroTable *macros() const { return m_macros; }
    QString templatesFiles() const { return m_templatesFiles; }

    // While set, attribute and child changes mark elements modified.
    bool trackChanges() const { return m_trackChanges; }
    void setTrackChanges(bool track) { m_trackChanges = track; }
    // While set, buildMacros answers its last map again for the same element
    // and configuration.
    bool building() const { return m_building; }
    // Changes whenever what a build may have remembered of property values,
    // file names or elements goes stale: memos of a build keep the number
    // they were filled under and start again when it differs.
    quint64 buildMemoGeneration() const { return m_memoGeneration; }
    // The files below the element the running build began with, through
    // every project: what a build's memos of files make room for at once.
    qsizetype buildFileCount() const { return m_buildFileCount; }
    void setBuilding(bool building);
    // A build clears both when it begins; cancelled wins over failed when it ends.
    void resetBuildState();

    // ---- the open solution (projectsystem.cpp)

    ProjectElement *solution() const { return m_solution.get(); }
    // Makes the tree the open solution (the project system owns it).
    void setSolution(std::unique_ptr<ProjectElement> solution);
    std::unique_ptr<ProjectElement> takeSolution();
    // A new element of this project system ("solution", "project", ...).
    std::unique_ptr<ProjectElement> createElement(const QString &elementName);
    // A deep copy of the subtree: each element copied with its data and
    // attributes, children appended in order up to the first one that is not
    // a solution-tree element.
    std::unique_ptr<ProjectElement> copyElementTree(const ProjectElement *element);

    // ---- property lookup (projectsystem.cpp)

    // The value of the definition for the element in the configuration: the
    // element's configuration, the configurations it inherits, "Common",
    // then the same on each ancestor, then computedPropertyValue, then the
    // default. StringList values of every level are joined with ';',
    // outermost first.
    QString propertyValue(ProjectElement *element, const PropertyClass *definition,
                          const QString &configuration, PropertyValueSources *sources = nullptr);
    static void recordValueSource(PropertyValueSources *sources, ProjectElement *element,
                                  const QString &configuration, const QString &value);
    // The value split into items (escaped list or plain ';'), optionally
    // expanded with the build macros, with '"' escaped, each item prefixed.
    QStringList propertyValueList(const QString &prefix, ProjectElement *element,
                                  const PropertyClass *definition, const QString &configuration,
                                  bool expand, bool escaped, bool quote);
    // The items expanded with the element's build macros (made once) when
    // some item holds '$'; otherwise the list as it is.
    QStringList expandBuildMacrosInList(ProjectElement *element, const QStringList &list,
                                        const QString &configuration);

    // While changes are tracked: the element and its descendants whose file
    // names hold macros resolve their paths again, and the build-macro cache
    // is dropped.
    void forgetMacroPaths(ProjectElement *element);

    // Sets an attribute; on a configuration element also records the value
    // under the registered definition of that name.
    void setElementProperty(ProjectElement *element, const QString &name, const QString &value);

    // ---- setting, reverting and the change log (propertysetting.cpp; the
    //      resolvedPropertyValue with sources in buildmacros.cpp)

    // Removes the element's own value in the configuration (logged and
    // announced like a set, also when there was none); a configuration child
    // left with nothing but its name goes too, except on a solution.
    void revertPropertyValue(ProjectElement *element, const PropertyClass *definition,
                             const QString &configuration);
    // The element's own value in exactly that configuration; empty when none.
    QString ownPropertyValue(ProjectElement *element, const PropertyClass *definition,
                             const QString &configuration);
    // The looked-up value with its sources, macros expanded.
    QString resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration, PropertyValueSources *sources);
    // The looked-up value; true when an element of the tree set it (not the
    // project system's computed value, not the default).
    bool explicitPropertyValue(ProjectElement *element, const PropertyClass *definition,
                               const QString &configuration, QString &value);
    // The configuration in which the element itself sets the property: the
    // one asked, else the first inherited one, else "Common"; empty for none.
    QString settingConfiguration(ProjectElement *element, const PropertyClass *definition,
                                 const QString &configuration);
    // False when the log holds a change of the definition after `time` that
    // applies: any change without an element; with one, a change on the
    // element or an ancestor in the configuration, "Common", or one the
    // configuration inherits.
    bool propertyUnchangedSince(ProjectElement *element, const PropertyClass *definition,
                                const QString &configuration, const QDateTime &time);
    // propertyUnchangedSince, and with `checkFile` also whether the file the
    // value names is older than `time`; unless quiet, says why not through
    // the builder (which may be null).
    bool checkPropertyUnchanged(ProjectElement *element, const PropertyClass *definition,
                                const QString &configuration, const QDateTime &time, Builder *builder, bool quiet,
                                bool checkFile);
    // Takes back every logged change made at or after `time`, newest first:
    // the previous value and both modified marks are restored and
    // propertyReverted is emitted per record.
    void rollBackPropertyChanges(const QDateTime &time);
    // Logs a change that no value set made (a build step's own), while tracking.
    void markPropertyChanged(ProjectElement *element, const PropertyClass *definition,
                             const QString &configuration);
    const PropertyChangeLog &propertyChangeLog() const { return m_changeLog; }
    // Called by an element as it is deleted: its log records, a build-macro
    // map cached for it and its slot in the element table go with it.
    void elementDestroyed(const ProjectElement *element);
    // Values for a file outside the solution: full path and the two dates.
    std::unique_ptr<PropertyValueList> fileInformationValues(const Path &path);
    // Values for exactly the attributes one configuration element sets; a
    // name the table does not hold may name a property-value group.
    std::unique_ptr<PropertyValueList> configurationSettingValues(ProjectElement *element,
                                                                  ProjectElement *configurationElement);
    // A value per group in scope of the project; library groups only for
    // projects that compile code, groups of other targets not at all.
    void addGroupValues(ProjectElement *project, const QString &configuration, PropertyValueList &list);
    // The property-value group of that name for the element, or null.
    const PropertyClass *findPropertyValueGroup(ProjectElement *element, const QString &configuration,
                                                const QString &name, bool includeCppLibraries);
    // Providers append values at the end of propertyValues; not owned.
    void addPropertyValueProvider(PropertyValueProvider *provider);

    // ---- configurations (configurations.cpp; isConfigurationDefined in
    //      propertysetting.cpp, invalidateProjectPaths in projectsystem.cpp)

    QStringList configurationNames(ProjectElement *element, int flags);
    void collectConfigurationNames(ProjectElement *element, QStringList &names, int flags);
    // The configurations that batch_build_configurations selects.
    QStringList matchingConfigurations(ProjectElement *element, const QString &configuration);
    QStringList inheritedConfigurations(const ProjectElement *element, const QString &configuration) const;
    // Stores the list as the solution configuration's inherited_configurations
    // (creating the configuration when needed), rebuilds the table and emits
    // configurationsChanged. An unchanged list does nothing.
    void setInheritedConfigurations(ProjectElement *element, const QString &configuration,
                                    const QStringList &list);
    // Does not check for an existing configuration of the name.
    ProjectElement *createConfiguration(ProjectElement *owner, const QString &name, int kind);
    // Removes and deletes the configurations of the name in the whole subtree.
    void removeConfiguration(ProjectElement *element, const QString &name);
    // Whether the nearest solution at or above the element, or one
    // enclosing it, has the configuration; "Common" always counts.
    bool isConfigurationDefined(ProjectElement *element, const QString &configuration) const;
    // Creates the wanted names missing from the present set (flag 4 public,
    // 2 private), removes the others, emits configurationsChanged.
    void replaceConfigurations(ProjectElement *element, const QStringList &wanted, int flag);
    // Clears the paths of the project and everything below it and announces
    // each project and folder so invalidated.
    void invalidateProjectPaths(ProjectElement *project);

    // ---- build macros (buildmacros.cpp)

    MacroMap buildMacros(ProjectElement *element, const QString &configuration);
    QString expandBuildMacros(ProjectElement *element, const QString &text, const QString &configuration);
    // What expandBuildMacros answers for a file and a text whose only macro
    // is one $(InputName), when nothing but the file's own macros can give
    // InputName its value; false (and nothing done) otherwise.
    bool expandInputNamePattern(ProjectElement *element, const QString &text, const QString &configuration,
                                QString &expanded);
    QString resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration);
    QString projectType(ProjectElement *element, const QString &configuration);
    // The display names of the folders at and above the element, outermost first.
    QString folderPath(const ProjectElement *element) const;
    // The hash of ConfigurationHash and InputPathHash, as lower-case hexadecimal.
    static QString buildMacroHash(const QString &text);

    // ---- files and folders (projectsystem.cpp; countProjects in
    //      solutionindex.cpp, the queries from isDynamicFolder on in
    //      propertysetting.cpp)

    // Lands in the first direct child folder whose filter holds the file's
    // lower-case suffix, else in the parent itself.
    ProjectElement *addFile(ProjectElement *parent, const QString &path);
    // The existing folder of that name, or a new one with the filter.
    ProjectElement *addFolder(ProjectElement *parent, const QString &name, const QString &filter);
    ProjectElement *findChildFolder(ProjectElement *parent, const QString &name) const;
    // Sets the four dynamic-folder attributes and drops every child other
    // than the configurations; filling the folder from the disk is the
    // dynamic-folder code's job.
    void setDynamicFolder(ProjectElement *folder, const QString &path, const QString &filter, bool recurse,
                          const QString &exclude);
    int countFiles(const ProjectElement *element) const;
    // The projects among the element, its following siblings and all their
    // descendants.
    int countProjects(const ProjectElement *element) const;
    // A folder with the dynamic-folder path attribute.
    bool isDynamicFolder(const ProjectElement *element) const;
    // Direct children of the kind, up to the first that is not a tree element.
    unsigned childProjectCount(const ProjectElement *element) const;
    unsigned childFileCount(const ProjectElement *element) const;
    ProjectElement *findSolutionElement(const QString &name) const;

    // ---- solution indexes and accessors (solutionindex.cpp)

    void refreshSolution(ProjectLoadProgressInterface *progress = nullptr);
    const QList<ProjectElement *> &solutionElements() const { return m_solutionElements; }
    const QStringList &projectNames() const { return m_projectNames; }
    const QStringList &solutionNames() const { return m_solutionNames; }
    // The project's key in the root solution's project index, or empty.
    QString configurationName(const ProjectElement *project) const;
    QString solutionFileName();
    QString solutionDirectory();
    QString elementFilePath(ProjectElement *element, const QString &configuration);
    QString absolutePath(ProjectElement *element, const QString &configuration);
    QString elementFileDirectory(ProjectElement *element, const QString &configuration, bool absolute);
    ProjectElement *enclosingProject(const ProjectElement *element) const;
    ProjectElement *firstChildElement(const ProjectElement *element) const;
    QString elementName(const ProjectElement *element) const;
    void updateInheritedConfigurations(ProjectElement *element);
    // Clears modified marks; without the whole-tree flag, nested solutions keep theirs.
    void clearModified(ProjectElement *element, bool wholeTree);
    // Appends the element and its subtree to the element table. The slot of
    // an element deleted since then holds null.
    void indexElements(ProjectElement *element);
    const std::vector<ProjectElement *> &elementVector() const { return m_elementVector; }

Q_SIGNALS:
    void solutionLoaded();
    void fileSaved(const Path &path);
    void configurationsChanged(ProjectElement *solution);
    void projectChanged(ProjectElement *project);
    void propertyChanged(ProjectElement *element, const QString &configuration, const PropertyClass *definition);
    void propertyReverted(ProjectElement *element, const QString &configuration, const PropertyClass *definition);

protected:
    // Called by elementDestroyed: a deriving system drops what it keeps of
    // the element, since a later element may take its address.
    virtual void forgetElement(const ProjectElement *) {}
    // Called once a build is planned, with its jobs in the order the slots
    // take them up and the build's file states active: a deriving system
    // may have the files its steps will look at read ahead (prefetchFiles).
    virtual void buildPlanned(const std::vector<std::unique_ptr<BuildJob>> &) {}
    // Lists a deriving project system's build-macro definition (which stays
    // its creator's) once, after the built-in ones.
    void addBuildMacroDefinition(MacroPropertyClass *definition) { m_builtins.addMacro(definition); }

private:
    void logChange(ProjectElement *element, const PropertyClass *definition, const QString &configuration,
                   const QString &previous, bool elementWasModified, bool configurationWasModified);
    void appendKindValues(ProjectElement *element, const QString &configuration, PropertyValueList &list);
    QString fileDateText(const QString &path, bool created) const;
    QStringList inheritedListForLevel(const ProjectElement *level, const QString &configuration) const;
    bool levelsPropertyValue(ProjectElement *first, const PropertyClass *definition, const QString &configuration,
                             PropertyValueSources *sources, QString &accumulator);
    void forgetPropertyMemo()
    {
        m_propertyMemo.clear();
        ++m_memoGeneration;
    }
    // The macros of the folders, project and solution above the element, and
    // those of its own input file.
    void addEnclosingMacros(ProjectElement *element, const QString &configuration, MacroMap &map);
    void addInputMacros(ProjectElement *element, const QString &configuration, MacroMap &map);
    void addDirectoryMacros(ProjectElement *element, const QString &configuration, MacroMap &map);
    void mapSolution(ProjectElement *element, ProjectLoadProgressInterface *progress, int total, int &counter);

    BuiltinDefinitions m_builtins;
    PropertyChangeLog m_changeLog;
    QList<PropertyValueProvider *> m_propertyValueProviders;
    bool m_buildCancelled = false;
    bool m_buildFailed = false;
    std::unique_ptr<ProjectElement> m_solution;
    QStringList m_projectNames;
    QStringList m_solutionNames;
    QList<ProjectElement *> m_solutionElements;
    QString m_templatesFiles;
    QString m_defaultTemplatesFiles;
    QMap<QString, PropertyClass *> m_propertyTable;
    quint64 m_propertyTableRevision = 0;
    MacroTable *m_macros;
    std::vector<ProjectElement *> m_elementVector;
    bool m_trackChanges = false;
    bool m_building = false;
    qsizetype m_buildFileCount = 0;
    struct BuildMacroCache
    {
        MacroMap map;
        ProjectElement *element = nullptr;
        QString configuration;
    } m_buildMacroCache;
    // While building, the build macros that the files of one folder share:
    // the project's own macros, those of the folders, project and solution
    // above, and the configuration's. Each file adds its own to a copy
    // instead of inserting them all again. The names the macros were made
    // from are kept with the element that holds each (a copy keeps the
    // bytes alive, so an unchanged address is an unchanged name), and the
    // project directory and solution path are compared on every use.
    struct FolderMacroCache
    {
        MacroMap map;
        const ProjectElement *folder = nullptr;
        quint64 generation = 0;
        QString configuration;
        QString projectMacros;
        QString projectDirectory;
        QString solutionPath;
        std::vector<std::pair<const ProjectElement *, QByteArray>> names;
    } m_folderMacroCache;
    bool folderMacrosCurrent(const ProjectElement *folder, const QString &configuration,
                             const QString &projectMacros);
    void rememberFolderMacros(const ProjectElement *folder, const QString &configuration,
                              const QString &projectMacros, const MacroMap &map);
    void forgetBuildMacros();
    // While building, what the levels from an element with configurations
    // upwards answer for a definition in a configuration: files seldom have
    // values of their own, so the files of a folder share one walk. Emptied
    // when a build starts or ends and when a value or element changes.
    // The configuration is kept as its index among the configurations the
    // memo has seen, so a look-up hashes and compares three numbers.
    struct PropertyMemoKey
    {
        const ProjectElement *level;
        const PropertyClass *definition;
        qsizetype configuration;
        bool operator==(const PropertyMemoKey &other) const
        {
            return level == other.level && definition == other.definition && configuration == other.configuration;
        }
        friend size_t qHash(const PropertyMemoKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.level, key.definition, key.configuration);
        }
    };
    struct PropertyMemoValue
    {
        bool found = false;
        QString value;
    };
    qsizetype memoConfigurationIndex(const QString &configuration);
    QHash<PropertyMemoKey, PropertyMemoValue> m_propertyMemo;
    // The memo's recent answers, each at a place chosen by its level and
    // definition: a file asks for a few dozen definitions whose answers its
    // folder's files share, so most look-ups end here without hashing a key
    // or finding the configuration's index. An entry holds the configuration
    // text it answered, so the same characters at the same address are the
    // same text; an entry of an earlier memo generation answers nothing.
    struct RecentPropertyAnswer
    {
        const ProjectElement *level = nullptr;
        const PropertyClass *definition = nullptr;
        quint64 generation = 0;
        QString configuration;
        bool found = false;
        QString value;
    };
    RecentPropertyAnswer &recentPropertyAnswer(const ProjectElement *level, const PropertyClass *definition);
    bool isRecentAnswer(const RecentPropertyAnswer &recent, const ProjectElement *level,
                        const PropertyClass *definition, const QString &configuration) const;
    std::array<RecentPropertyAnswer, 256> m_recentPropertyAnswers;
    // Configuration names the memo has seen; an index stays valid for the
    // life of the system.
    QStringList m_memoConfigurations;
    quint64 m_memoGeneration = 0;

    // ==== solution files and linked solutions (solutionfile.cpp, linkedsolution.cpp)
public:
    // Reads a solution file into a new tree (see solutionfile.h); throws
    // SolutionLoadError. `macros` is a ';'-list of name=value definitions for
    // the preprocessor; a null text turns attribute expansion off.
    std::unique_ptr<ProjectElement> readSolutionFile(const QString &baseDirectory, const QString &fileName,
                                                     ProjectFileNotFoundErrorHandler *handler,
                                                     ProjectLoadProgressInterface *progress,
                                                     const QString &macros);
    // The tree element that stands for the parsed element: an "import"
    // placeholder is replaced by the solution it names, anything else is
    // walked into. Throws SolutionLoadError.
    ProjectElement *buildSolutionTree(const QString &baseDirectory, ProjectElement *element,
                                      ProjectFileNotFoundErrorHandler *handler,
                                      ProjectLoadProgressInterface *progress);
    // The element's written form as a new element of the document; with
    // `sorted`, children by group and by name.
    std::unique_ptr<XMLElement> exportElement(XMLDocument &document, ProjectElement *element, bool sorted);
    // Writes the solution element's tree to its resolved path (linked
    // solutions within as "import" elements); false when it was not written.
    bool saveSolution(ProjectElement *element, bool sorted);
    bool saveSolutionCopy(ProjectElement *element, const QString &filePath, bool sorted);
    void clearPropertyChangeLog();
    // Links the solution file under the solution element, or answers the
    // existing link of the same stored name. Throws SolutionLoadError.
    ProjectElement *linkSolution(ProjectElement *element, const QString &fileName,
                                 ProjectFileNotFoundErrorHandler *handler, ProjectLoadProgressInterface *progress);

    // Asked before load commands run; not owned. Null (the initial state)
    // approves every command.
    void setLoadCommandHandler(SolutionLoadCommandHandler *handler) { m_loadCommandHandler = handler; }
    SolutionLoadCommandHandler *loadCommandHandler() const { return m_loadCommandHandler; }

    // Absolute paths of the solution files being read at the moment.
    const QStringList &loadChain() const { return m_loadChain; }
    // Elements with "template_name" and dynamic folders met while reading;
    // their users take them.
    QList<ProjectElement *> &templatedProjects() { return m_templatedProjects; }
    QList<ProjectElement *> &dynamicFolders() { return m_dynamicFolders; }

    // Solution imports nest at most this deep: through a directory link
    // back to its own directory one file is reached by ever longer names,
    // none of which repeats.
    static constexpr int maximumSolutionNesting = 32;

private:
    void runLoadCommands(ProjectElement *root, const QString &solutionPath, const QString &callerName,
                         ProjectLoadProgressInterface *progress);
    void setSolutionEnvironment(ProjectElement *root);

    QStringList m_loadChain;
    SolutionLoadCommandHandler *m_loadCommandHandler = nullptr;
    QList<ProjectElement *> m_templatedProjects;
    QList<ProjectElement *> m_dynamicFolders;
    // "import" placeholders taken out of the tree while it is read.
    std::vector<std::unique_ptr<XMLNode>> m_discardedElements;
    // ==== end of solution files
    // Open ProjectAdditions, and whether a project was added under them.
    int m_projectAdditions = 0;
    bool m_refreshAfterAdditions = false;

    // ==== creating solutions, searching and ordering, property-value groups,
    //      package dependencies, dynamic folders (solutioncreation.cpp,
    //      projectorder.cpp, propertyvaluegroup.cpp, packagedependencies.cpp,
    //      dynamicfolder.cpp; each group below names its file)
public:
    // Creating and saving solutions (solutioncreation.cpp).
    // A new solution element "Name"/"version" 2 (and "target" when the code
    // is not 0) made the open solution, for the file directory/name.kwp,
    // whose directory is created. A solution still open is closed first
    // (closeSolution), so nothing keeps pointing into it. Turns change
    // tracking on.
    virtual ProjectElement *newSolution(const QString &name, const QString &directory, quint32 targetCode);
    // A project under the parent with its "Common" configuration holding
    // project_directory (relative to the parent's directory where a relative
    // form exists) and project_type.
    virtual ProjectElement *newProject(ProjectElement *parent, const QString &name, const QString &projectDirectory,
                                       const QString &projectType);
    // While one lives, newProject leaves the solution's indexes (project
    // names, the solution list) as they are; they are made once when the
    // last one ends. An importer adding hundreds of projects would otherwise
    // walk the whole tree, every file included, for each.
    class ProjectAdditions
    {
    public:
        explicit ProjectAdditions(ProjectSystem &system);
        ~ProjectAdditions();
        ProjectAdditions(const ProjectAdditions &) = delete;
        ProjectAdditions &operator=(const ProjectAdditions &) = delete;

    private:
        ProjectSystem &m_system;
    };
    // The directory of the enclosing project, or of the solution.
    virtual QString projectDirectory(ProjectElement *element);
    // Saves each modified solution element, nested ones first; a failed save
    // is tried once more when the handler asks for it. Throws SolutionSaveError.
    void saveModifiedSolutions(ProjectFileSaveErrorHandler *handler, bool sorted);
    bool isModified(const ProjectElement *element, bool withNestedSolutions) const;
    bool solutionModified() const;
    bool solutionFilesChanged();
    void rememberSolutionFileTimes();
    // Sets "Name"; solutions and projects are indexed again.
    void renameElement(ProjectElement *element, const QString &name);
    QString elementDirectory(ProjectElement *element);
    QString fileCodec(ProjectElement *element);
    void setBatchBuildConfigurations(ProjectElement *element, const QString &configuration,
                                     const QStringList &names);

    // Searches (pre-order from the element itself, first match) and the
    // project order below (projectorder.cpp).
    ProjectElement *findElementByName(ProjectElement *element, const QString &name) const;
    ProjectElement *findFileByName(ProjectElement *element, const QString &fileName) const;
    ProjectElement *findElementForFile(ProjectElement *element, const QString &configuration, const Path &path);
    ProjectElement *findFileIgnoringCase(ProjectElement *element, const QString &configuration,
                                         const QString &fileName);
    // Only the element's descendants are compared.
    bool containsFile(ProjectElement *element, const QString &configuration, const Path &path);
    bool elementRefersTo(ProjectElement *element, const QString &configuration, const Path &path);
    ProjectElement *parentElement(const ProjectElement *element) const;
    ProjectElement *parentFolder(const ProjectElement *element) const;
    // The file itself, or the files below in document order, depth first.
    QList<ProjectElement *> fileElements(ProjectElement *element) const;
    // The absolute paths of the files at `first`, its following siblings and
    // their subtrees; with dependencies, also the files each depends on.
    void collectFilePaths(QStringList &list, ProjectElement *first, const QString &configuration,
                          bool withDependencies, Builder *context);

    // Project ordering through project_dependencies ("*" wildcards match the
    // projects of the nearest solution's index).
    QStringList dependencyNames(ProjectElement *project, const QString &configuration);
    QList<ProjectElement *> projectDependencies(ProjectElement *project, const QString &configuration);
    void addProjectAndDependencies(ProjectElement *project, const QString &configuration,
                                   QList<ProjectElement *> &list);
    void addInBuildOrder(ProjectElement *project, const QString &configuration, QList<ProjectElement *> &list);
    // The projects in an order where each follows those it depends on; a
    // dependency that leads back is dropped (cycles end).
    QList<ProjectElement *> projectsToBuild(ProjectElement *element, const QString &configuration);
    bool canBuildInParallel(ProjectElement *project, const QString &configuration);

    // Property-value groups (propertyvaluegroup.cpp, a front of
    // PropertyValueGroupRegistry): the store of group files, created on first
    // use.
    PropertyValueGroupRegistry &propertyValueGroups();
    // The group file named by the element's property_groups_file_path, or null.
    PropertyValueGroupFile *propertyValueGroupFile(ProjectElement *element, const QString &configuration);
    // The element's own value, ';' and the text (the text alone when none).
    void appendToLocalPropertyValue(ProjectElement *element, const QString &configuration,
                                    const PropertyClass *definition, const QString &text);
    // Every registered definition's value and every group's, by name.
    QMap<QString, QString> allPropertyValues(ProjectElement *element, const QString &configuration);
    PropertyValueGroupClass *findPropertyValueGroupClass(const QString &groupFileName, const QString &groupName,
                                                         bool includeCppLibraries, quint32 targetCode);

    // The macros of the groups in scope of the element (each group's name
    // with its value, then the chosen entries' "macro" children). The group
    // file is named by property_groups_file_path expanded with the macro
    // table alone, so buildMacros can call this without recursing.
    void addPropertyValueGroupMacros(ProjectElement *element, const QString &configuration, MacroMap &macros);
    // Deletes every loaded group file and leaves the library sets unscanned
    // (closing a solution); definitions made from the groups go with them.
    void unloadPropertyValueGroups();

    // Packages a project needs (packagedependencies.cpp):
    // package_dependencies (once each), then what the chosen group entries
    // name.
    void packageDependencies(ProjectElement *project, const QString &configuration, QStringList &list);
    // packageDependencies of every project of the element and of its nested
    // solutions (projects inside folders are not visited).
    void collectPackageDependencies(ProjectElement *element, const QString &configuration, QStringList &list);
    // The package libraries are scanned again on next use (propertyvaluegroup.cpp).
    void invalidatePackageLibraryGroups();

    // Dynamic folders (dynamicfolder.cpp): filled from the folder's
    // path/filter/recurse/exclude attributes; the elements made are not
    // modifiable.
    void populateDynamicFolder(ProjectElement *folder);
    void populateFolder(ProjectElement *folder, const QString &directory, const QString &relativeBase,
                        const QStringList &filters, bool recurse, const QStringList &excludes);
    // Drops the dynamic-folder attributes and makes the folder and its files
    // modifiable again (with `recursive`, every folder below too).
    void makeFolderStatic(ProjectElement *folder, bool recursive);

    // Element helpers (dynamicfolder.cpp; newElement forwards to
    // createElement).
    bool isConfiguration(const ProjectElement *element) const;
    bool isProject(const ProjectElement *element) const;
    bool isFile(const ProjectElement *element) const;
    QString elementKindName(const ProjectElement *element) const;
    QString elementFileName(const ProjectElement *element) const;
    bool isHidden(const ProjectElement *element) const;
    void setHidden(ProjectElement *element, bool hidden);
    QStringList attributeNames(const ProjectElement *element) const;
    void replaceInAttributes(ProjectElement *element, const QString &from, const QString &to);
    // Editing of the element's own project_dependencies value.
    void addProjectDependency(ProjectElement *element, const QString &configuration, const QString &name);
    void removeProjectDependency(ProjectElement *element, const QString &configuration, const QString &name);
    void setProjectDependencies(ProjectElement *element, const QString &configuration, const QString &value);
    void revertProjectDependencies(ProjectElement *element, const QString &configuration);
    // The element's own project_dependencies text (projectDependencies
    // answers the projects the looked-up value names).
    QString ownProjectDependencies(ProjectElement *element, const QString &configuration);
    void setElementName(ProjectElement *element, const QString &name);
    // Sets the file name (the cached paths go); while tracking, the modified
    // mark takes the given value; a build-macro cache made for the element
    // is dropped.
    void setElementFileName(ProjectElement *element, const QString &fileName, bool modified);
    QString relativeFilePath(ProjectElement *element, const QString &configuration);
    QString fileBaseName(ProjectElement *element, const QString &configuration, bool complete);
    QString fileSuffix(ProjectElement *element, const QString &configuration, bool complete);
    bool fileExists(ProjectElement *element, const QString &configuration);
    bool isInBaseDirectory(ProjectElement *element, const QString &configuration);
    bool isImportedSolution(const ProjectElement *element) const;
    // A new element of the kind named; the caller owns it until it is appended.
    std::unique_ptr<ProjectElement> newElement(const QString &kindName) { return createElement(kindName); }
    // Folders below the element lose their file_name (depth first).
    void clearFolderFileNames(ProjectElement *element);
    void clearAllFolderFileNames();
    // Indexes the solution again and forgets every modified mark and logged change.
    void resetSolutionState();
    // Takes the definition's entry out of the table; the definition stays with its owner.
    void removePropertyClass(const PropertyClass *definition);
    void propertyClassesOfPage(const QString &page, QSet<PropertyClass *> &definitions) const;
    // The property's value expanded with the build macros and the extra pairs.
    QString expandedPropertyValue(ProjectElement *element, const PropertyClass *property,
                                  const QString &configuration, const QMap<QString, QString> &extra);

private:
    struct PropertyValueGroupRegistryDeleter
    {
        void operator()(PropertyValueGroupRegistry *registry) const;
    };
    std::unique_ptr<PropertyValueGroupRegistry, PropertyValueGroupRegistryDeleter> m_propertyValueGroups;
    // ==== end of solutions, groups, packages and dynamic folders
    // ==== templated projects (templateexpansion.cpp, projecttemplatehooks.cpp)
public:
    // Loads the solution file and makes it the current solution: checks its
    // target (when asked), expands every templated project from the project
    // templates, maps the solution and fills the dynamic folders. Nothing
    // done on the way marks an element modified. Throws SolutionLoadError.
    void expandTemplatedProjects(const QString &fileName, ProjectFileNotFoundErrorHandler *fileHandler,
                                 TemplateNotFoundErrorHandler *templateHandler,
                                 ProjectLoadProgressInterface *progress, bool checkTarget);
    // Records the values of every configuration element of the subtree under
    // their property definitions (the first value of a definition stays).
    void indexConfigurationValues(ProjectElement *element);
    // The property-value groups templates select: the one set (not owned),
    // else the project system's own groups files.
    PropertyValueGroupAccess *propertyValueGroupAccess() const;
    void setPropertyValueGroupAccess(PropertyValueGroupAccess *access) { m_propertyValueGroupAccess = access; }
    // How a dynamic folder is filled (by setDynamicFolder, templates and the
    // expansion): the populator set, else populateDynamicFolder.
    void setDynamicFolderPopulator(std::function<void(ProjectElement *)> populator)
    {
        m_dynamicFolderPopulator = std::move(populator);
    }
    void populateTemplateDynamicFolder(ProjectElement *folder);
    // Where template instantiation reports to the user (not owned; may be null).
    void setBuildLogSink(BuildLogSink *sink) { m_buildLogSink = sink; }
    BuildLogSink *buildLogSink() const { return m_buildLogSink; }
    // The file name expandTemplatedProjects loaded, and when.
    QString loadedSolutionFilePath() const { return m_loadedSolutionFilePath; }
    QDateTime solutionLoadTime() const { return m_solutionLoadTime; }

private:
    PropertyValueGroupAccess *m_propertyValueGroupAccess = nullptr;
    BuildLogSink *m_buildLogSink = nullptr;
    std::function<void(ProjectElement *)> m_dynamicFolderPopulator;
    QString m_loadedSolutionFilePath;
    QDateTime m_solutionLoadTime;
    // ==== end of templated projects
};

// The caption of a job's progress group: the verb the flags ask for, then
// the element (for a folder or file), its project, solution and configuration.
QString buildCaption(ProjectElement *element, const QString &configuration, int flags);
