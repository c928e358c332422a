#pragma once

#include "project/buildmacrocache.h"
#include "project/configurations.h"
#include "project/builtinpropertyaccess.h"
#include "project/elementindex.h"
#include "project/elementqueries.h"
#include "project/projectelement.h"
#include "project/projectloadprogress.h"
#include "project/propertychangelog.h"
#include "project/propertymemo.h"
#include "project/propertytable.h"
#include "project/propertyvalue.h"
#include "project/propertyvalueprovider.h"
#include "project/solutionfiles.h"
#include "project/templateset.h"
#include "project/toolchaininterface.h"
#include "settings/macros/macrotable.h"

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
struct BuildJob;
struct BuildState;
class BuildThread;
class Idler;
class ProjectFileNotFoundErrorHandler;
class ProjectFileSaveErrorHandler;
class PropertyValueGroupClass;
class PropertyValueGroupFile;
class PropertyValueGroupRegistry;
class TemplateNotFoundErrorHandler;
class QTextStream;

// The base of every project system: it owns the open solution tree, the
// built-in and registered definitions and the log of property changes. It
// answers every property lookup of the tree (the hot path: one walk from the
// element to the root), sets and reverts element values (the only way
// properties change, so that views and up-to-date checks see each change),
// makes build macros, configurations, folders and files, and plans builds.
// Its state lives in collaborators it owns, each in a file of its own
// (PropertyTable, ElementIndex, PropertyMemo, BuildMacroCache, SolutionFiles,
// TemplateSet, BuildPlanner); ElementQueries answers what elements answer
// alone and ToolChainInterface what derived systems answer for their tool
// chains. Each group below names the files its operations are written and
// documented in.
class ProjectSystem : public QObject, public BuiltinPropertyAccess, public ElementQueries, public ToolChainInterface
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

    explicit ProjectSystem(MacroTable *macros, const QStringList &fileTypeNames = QStringList(),
                           const QStringList &projectTypeNames = QStringList(),
                           const QString &templatesFiles = QString());
    ~ProjectSystem() override;

    // ---- virtual operations besides the tool chain's (projectsystem.cpp, propertysetting.cpp)
    virtual std::unique_ptr<PropertyValueList> propertyValues(ProjectElement *element, const QString &configuration);
    virtual void setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration, const QString &value);
    virtual QString platformName(ProjectElement *element, const QString &configuration);
    virtual void closeSolution();
    virtual QString projectTemplatesFiles();
    virtual PropertyClass *findPropertyClass(ProjectElement *element, const QString &key);
    virtual void cancelBuild();
    virtual bool isBuildCancelled();
    virtual void setBuildFailed();
    virtual bool isBuildFailed();
    virtual void writeCompileCommands(QTextStream &stream, ProjectElement *element, const QString &configuration,
                                      bool &first);
    virtual QString intermediateFilePath(ProjectElement *element, const QString &configuration,
                                         const QString &sourceFile, const QString &suffix, int flags);

    // ---- building, one build at a time (buildplanning.cpp, buildstepping.cpp, compiledatabase.cpp)
    void beginBuild(ProjectElement *element, const QString &configuration, int slotCount, Builder *const *builders,
                    Idler *idler, int flags, bool followDependencies, bool expandConfigurations);
    bool stepBuild(int &result, bool *waitsForChildren = nullptr);
    QList<BuildJob *> buildJobs();
    int build(ProjectElement *element, const QString &configuration, int slotCount, Builder *const *builders,
              Idler *idler, int flags, bool followDependencies, bool expandConfigurations);
    bool preBuild(ProjectElement *element, const QString &configuration, int flags, Builder *builder);
    bool postBuild(ProjectElement *element, const QString &configuration, Builder *builder, bool built);
    bool createBuildDirectories(ProjectElement *element, const QString &configuration, Builder *builder);

    bool writeCompileCommandsFile(const QString &fileName, const QString &configuration, ProjectElement *element,
                                  bool generic);
    QString writeCompilationDatabase(ProjectElement *element, const QString &configuration, bool generic);
    void appendClangdCompileCommands(QString &text, ProjectElement *project, const QString &configuration,
                                     QSet<QString> &seen);
    virtual QString clangdCompilationDatabaseChanges(ProjectElement *project, const QString &configuration);

    // ---- definitions (projectsystem.cpp)
    void addPropertyClass(PropertyClass *definition);
    // Exact look-up of a registered definition, or null.
    PropertyClass *findPropertyClass(const QString &name) const { return m_propertyTable.find(name); }
    const QMap<QString, PropertyClass *> &propertyTable() const { return m_propertyTable.map(); }
    // Changes whenever a definition enters or leaves the table.
    quint64 propertyTableRevision() const { return m_propertyTable.revision(); }
    MacroTable *macros() const { return m_macros; }
    QString templatesFiles() const { return m_templates.files(); }

    // While set, attribute and child changes mark elements modified.
    bool trackChanges() const { return m_trackChanges; }
    void setTrackChanges(bool track) { m_trackChanges = track; }
    // While set, buildMacros answers its last map again for the same element.
    bool building() const { return m_building; }
    // Changes whenever what a build's memos hold may be stale.
    quint64 buildMemoGeneration() const { return m_propertyMemo.generation(); }
    // The files below the element the running build began with.
    qsizetype buildFileCount() const { return m_buildFileCount; }
    void setBuilding(bool building);
    void resetBuildState();

    // ---- the open solution (projectsystem.cpp)
    ProjectElement *solution() const { return m_solution.get(); }
    void setSolution(std::unique_ptr<ProjectElement> solution);
    std::unique_ptr<ProjectElement> takeSolution();
    std::unique_ptr<ProjectElement> createElement(const QString &elementName);
    std::unique_ptr<ProjectElement> copyElementTree(const ProjectElement *element);

    // ---- property lookup (projectsystem.cpp)
    QString propertyValue(ProjectElement *element, const PropertyClass *definition,
                          const QString &configuration, PropertyValueSources *sources = nullptr);
    QStringList propertyValueList(const QString &prefix, ProjectElement *element,
                                  const PropertyClass *definition, const QString &configuration,
                                  bool expand, bool escaped, bool quote);
    QStringList expandBuildMacrosInList(ProjectElement *element, const QStringList &list, const QString &configuration);
    void forgetMacroPaths(ProjectElement *element);
    void setElementProperty(ProjectElement *element, const QString &name, const QString &value);
    bool hasElementProperty(ProjectElement *element, const QString &name) const;
    QString elementProperty(ProjectElement *element, const QString &name) const;

    // ---- setting, reverting and the change log (propertysetting.cpp, buildmacros.cpp)
    void revertPropertyValue(ProjectElement *element, const PropertyClass *definition, const QString &configuration);
    QString ownPropertyValue(ProjectElement *element, const PropertyClass *definition,
                             const QString &configuration);
    // The looked-up value with its sources, macros expanded.
    QString resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration, PropertyValueSources *sources);
    bool explicitPropertyValue(ProjectElement *element, const PropertyClass *definition,
                               const QString &configuration, QString &value);
    QString settingConfiguration(ProjectElement *element, const PropertyClass *definition,
                                 const QString &configuration);
    bool propertyUnchangedSince(ProjectElement *element, const PropertyClass *definition,
                                const QString &configuration, const QDateTime &time);
    bool checkPropertyUnchanged(ProjectElement *element, const PropertyClass *definition,
                                const QString &configuration, const QDateTime &time, Builder *builder, bool quiet,
                                bool checkFile);
    void rollBackPropertyChanges(const QDateTime &time);
    void markPropertyChanged(ProjectElement *element, const PropertyClass *definition,
                             const QString &configuration);
    const PropertyChangeLog &propertyChangeLog() const { return m_changeLog; }
    void elementDestroyed(const ProjectElement *element);
    std::unique_ptr<PropertyValueList> fileInformationValues(const Path &path);
    std::unique_ptr<PropertyValueList> configurationSettingValues(ProjectElement *element,
                                                                  ProjectElement *configurationElement);
    void addGroupValues(ProjectElement *project, const QString &configuration, PropertyValueList &list);
    const PropertyClass *findPropertyValueGroup(ProjectElement *element, const QString &configuration,
                                                const QString &name, bool includeCppLibraries);
    void addPropertyValueProvider(PropertyValueProvider *provider);

    // ---- configurations (configurations.cpp, propertysetting.cpp, projectsystem.cpp)
    QStringList configurationNames(ProjectElement *element, int flags);
    void collectConfigurationNames(ProjectElement *element, QStringList &names, int flags);
    QStringList matchingConfigurations(ProjectElement *element, const QString &configuration);
    QStringList inheritedConfigurations(const ProjectElement *element, const QString &configuration) const;
    void setInheritedConfigurations(ProjectElement *element, const QString &configuration,
                                    const QStringList &list);
    ProjectElement *createConfiguration(ProjectElement *owner, const QString &name, int kind);
    void removeConfiguration(ProjectElement *element, const QString &name);
    bool isConfigurationDefined(ProjectElement *element, const QString &configuration) const;
    // The configuration element of the name in the element's index (exact);
    // with `searchUp` also in the indexes above it. Null when none.
    ProjectElement *findConfiguration(ProjectElement *element, const QString &name, bool searchUp) const;
    // Renames the configuration on the element and below it (inherited lists
    // included) and marks the element modified. Equal names succeed
    // unchanged; "Common" or a name already indexed fails.
    bool renameConfiguration(ProjectElement *element, const QString &oldName, const QString &newName);
    static bool isSolution(const ProjectElement *element);
    void replaceConfigurations(ProjectElement *element, const QStringList &wanted, int flag);
    void invalidateProjectPaths(ProjectElement *project);

    // ---- build macros (buildmacros.cpp)
    MacroMap buildMacros(ProjectElement *element, const QString &configuration);
    QString expandBuildMacros(ProjectElement *element, const QString &text, const QString &configuration);
    bool expandInputNamePattern(ProjectElement *element, const QString &text, const QString &configuration,
                                QString &expanded);
    QString resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration);
    QString projectType(ProjectElement *element, const QString &configuration);

    // ---- files and folders (projectsystem.cpp, propertysetting.cpp)
    ProjectElement *addFile(ProjectElement *parent, const QString &path);
    ProjectElement *addFolder(ProjectElement *parent, const QString &name, const QString &filter);
    void setDynamicFolder(ProjectElement *folder, const QString &path, const QString &filter, bool recurse,
                          const QString &exclude);
    bool isDynamicFolder(const ProjectElement *element) const;
    // A dynamic folder's path, filter, recurse ("Yes" exactly) and exclude
    // attributes; false, the outputs untouched, for any other element.
    bool dynamicFolderSettings(const ProjectElement *element, QString &path, QString &filter, bool &recurse,
                               QString &exclude) const;
    static bool isFolder(const ProjectElement *element);
    ProjectElement *findSolutionElement(const QString &name) const;

    // ---- solution indexes and accessors (solutionindex.cpp)
    void refreshSolution(ProjectLoadProgressInterface *progress = nullptr);
    const QList<ProjectElement *> &solutionElements() const { return m_index.solutionElements(); }
    const QStringList &projectNames() const { return m_index.projectNames(); }
    const QStringList &solutionNames() const { return m_index.solutionNames(); }
    QString configurationName(const ProjectElement *project) const;
    QString solutionFileName();
    QString solutionDirectory();
    void updateInheritedConfigurations(ProjectElement *element);
    void clearModified(ProjectElement *element, bool wholeTree);
    void indexElements(ProjectElement *element);
    const std::vector<ProjectElement *> &elementVector() const { return m_index.elements(); }

    // ---- solution files and linked solutions (solutionfile.cpp, linkedsolution.cpp)
    std::unique_ptr<ProjectElement> readSolutionFile(const QString &baseDirectory, const QString &fileName,
                                                     ProjectFileNotFoundErrorHandler *handler,
                                                     ProjectLoadProgressInterface *progress,
                                                     const QString &macros);
    ProjectElement *buildSolutionTree(const QString &baseDirectory, ProjectElement *element,
                                      ProjectFileNotFoundErrorHandler *handler,
                                      ProjectLoadProgressInterface *progress);
    std::unique_ptr<XMLElement> exportElement(XMLDocument &document, ProjectElement *element, bool sorted);
    bool saveSolution(ProjectElement *element, bool sorted, QString *errorText = nullptr, // why it failed
                      const std::function<ProjectElement *()> &addChild = {}); // see solutionfile.cpp
    bool saveSolutionCopy(ProjectElement *element, const QString &filePath, bool sorted, QString *errorText = nullptr);
    void clearPropertyChangeLog();
    ProjectElement *linkSolution(ProjectElement *element, const QString &fileName,
                                 ProjectFileNotFoundErrorHandler *handler, ProjectLoadProgressInterface *progress);

    // Asked before load commands run; not owned; null approves every command.
    void setLoadCommandHandler(SolutionLoadCommandHandler *handler) { m_solutionFiles.setLoadCommandHandler(handler); }
    SolutionLoadCommandHandler *loadCommandHandler() const { return m_solutionFiles.loadCommandHandler(); }
    // Absolute paths of the solution files being read at the moment.
    const QStringList &loadChain() const { return m_solutionFiles.loadChain(); }
    // Templated projects and dynamic folders met while reading; their users take them.
    QList<ProjectElement *> &templatedProjects() { return m_solutionFiles.templatedProjects(); }
    QList<ProjectElement *> &dynamicFolders() { return m_solutionFiles.dynamicFolders(); }
    // Solution imports nest at most this deep: through a directory link back to
    // its own directory one file is reached by ever longer names, none repeating.
    static constexpr int maximumSolutionNesting = 32;

    // ---- creating and saving solutions (solutioncreation.cpp)
    virtual ProjectElement *newSolution(const QString &name, const QString &directory, quint32 targetCode);
    virtual ProjectElement *newProject(ProjectElement *parent, const QString &name, const QString &projectDirectory,
                                       const QString &projectType);
    // Adding many projects at once: project/projectadditions.h.
    friend class ProjectAdditions;
    virtual QString projectDirectory(ProjectElement *element);
    void saveModifiedSolutions(ProjectFileSaveErrorHandler *handler, bool sorted);
    bool solutionModified() const;
    bool solutionFilesChanged();
    void rememberSolutionFileTimes();
    void renameElement(ProjectElement *element, const QString &name);
    QString fileCodec(ProjectElement *element);
    void setBatchBuildConfigurations(ProjectElement *element, const QString &configuration,
                                     const QStringList &names);

    // ---- files and the project order (projectorder.cpp)
    void collectFilePaths(QStringList &list, ProjectElement *first, const QString &configuration,
                          bool withDependencies, Builder *context);
    QStringList dependencyNames(ProjectElement *project, const QString &configuration);
    QList<ProjectElement *> projectDependencies(ProjectElement *project, const QString &configuration);
    void addProjectAndDependencies(ProjectElement *project, const QString &configuration,
                                   QList<ProjectElement *> &list);
    void addInBuildOrder(ProjectElement *project, const QString &configuration, QList<ProjectElement *> &list);
    QList<ProjectElement *> projectsToBuild(ProjectElement *element, const QString &configuration);
    bool canBuildInParallel(ProjectElement *project, const QString &configuration);

    // ---- property-value groups (propertyvaluegroup.cpp, a front of PropertyValueGroupRegistry)
    PropertyValueGroupRegistry &propertyValueGroups();
    PropertyValueGroupFile *propertyValueGroupFile(ProjectElement *element, const QString &configuration);
    void appendToLocalPropertyValue(ProjectElement *element, const QString &configuration,
                                    const PropertyClass *definition, const QString &text);
    QMap<QString, QString> allPropertyValues(ProjectElement *element, const QString &configuration);
    PropertyValueGroupClass *findPropertyValueGroupClass(const QString &groupFileName, const QString &groupName,
                                                         bool includeCppLibraries, quint32 targetCode);
    void addPropertyValueGroupMacros(ProjectElement *element, const QString &configuration, MacroMap &macros);
    void unloadPropertyValueGroups();

    // ---- packages a project needs (packagedependencies.cpp)
    void packageDependencies(ProjectElement *project, const QString &configuration, QStringList &list);
    void collectPackageDependencies(ProjectElement *element, const QString &configuration, QStringList &list);
    // The package libraries are scanned again on next use (propertyvaluegroup.cpp).
    void invalidatePackageLibraryGroups();

    // ---- dynamic folders and element edits (dynamicfolder.cpp)
    void populateDynamicFolder(ProjectElement *folder);
    void populateFolder(ProjectElement *folder, const QString &directory, const QString &relativeBase,
                        const QStringList &filters, bool recurse, const QStringList &excludes);
    void makeFolderStatic(ProjectElement *folder, bool recursive);
    void replaceInAttributes(ProjectElement *element, const QString &from, const QString &to);
    void addProjectDependency(ProjectElement *element, const QString &configuration, const QString &name);
    void removeProjectDependency(ProjectElement *element, const QString &configuration, const QString &name);
    void setProjectDependencies(ProjectElement *element, const QString &configuration, const QString &value);
    void revertProjectDependencies(ProjectElement *element, const QString &configuration);
    QString ownProjectDependencies(ProjectElement *element, const QString &configuration);
    void setElementFileName(ProjectElement *element, const QString &fileName, bool modified);
    // A new element of the kind named; the caller owns it until it is appended.
    std::unique_ptr<ProjectElement> newElement(const QString &kindName) { return createElement(kindName); }
    void clearFolderFileNames(ProjectElement *element);
    void clearAllFolderFileNames();
    void resetSolutionState();
    void removePropertyClass(const PropertyClass *definition);
    void propertyClassesOfPage(const QString &page, QSet<PropertyClass *> &definitions) const;
    QString expandedPropertyValue(ProjectElement *element, const PropertyClass *property,
                                  const QString &configuration, const QMap<QString, QString> &extra);

    // ---- templated projects (templateexpansion.cpp, projecttemplatehooks.cpp)
    void expandTemplatedProjects(const QString &fileName, ProjectFileNotFoundErrorHandler *fileHandler,
                                 TemplateNotFoundErrorHandler *templateHandler,
                                 ProjectLoadProgressInterface *progress, bool checkTarget);
    void indexConfigurationValues(ProjectElement *element);
    PropertyValueGroupAccess *propertyValueGroupAccess() const;
    void setPropertyValueGroupAccess(PropertyValueGroupAccess *access) { m_templates.setGroupAccess(access); }
    // How dynamic folders are filled: the populator set, else populateDynamicFolder.
    void setDynamicFolderPopulator(std::function<void(ProjectElement *)> populator)
    {
        m_templates.setPopulator(std::move(populator));
    }
    void populateTemplateDynamicFolder(ProjectElement *folder);
    // Where template instantiation reports to the user (not owned; may be null).
    void setBuildLogSink(BuildLogSink *sink) { m_templates.setLogSink(sink); }
    BuildLogSink *buildLogSink() const { return m_templates.logSink(); }
    // The file name expandTemplatedProjects loaded, and when.
    QString loadedSolutionFilePath() const { return m_templates.loadedSolutionFilePath(); }
    QDateTime solutionLoadTime() const { return m_templates.solutionLoadTime(); }
    // The solution files as they are on disk now become the known ones: a
    // change the user chose not to reload is not reported again.
    void acceptExternalChanges() { rememberSolutionFileTimes(); }

Q_SIGNALS:
    void solutionLoaded();
    void fileSaved(const Path &path);
    void configurationsChanged(ProjectElement *solution);
    void projectChanged(ProjectElement *project);
    void propertyChanged(ProjectElement *element, const QString &configuration, const PropertyClass *definition);
    void propertyReverted(ProjectElement *element, const QString &configuration, const PropertyClass *definition);

protected:
    // Called by elementDestroyed: a later element may take its address.
    virtual void forgetElement(const ProjectElement *) {}
    // Called once a build is planned, its file states active (a deriving
    // system may fetch ahead what its steps read), and once it has ended.
    virtual void buildPlanned(const std::vector<std::unique_ptr<BuildJob>> &) {}
    virtual void buildFinished(Builder *) {}

private:
    BuildState &buildState();
    bool runUserCommand(ProjectElement *element, const QString &configuration, Builder *builder,
                        const QString &caption, const QString &text, BuiltinProperty workingDirectory);
    void finishJob(BuildThread &thread, Builder *builder, int status);
    void logChange(ProjectElement *element, const PropertyClass *definition, const QString &configuration,
                   const QString &previous, bool elementWasModified, bool configurationWasModified);

    std::unique_ptr<BuildState> m_buildState;
    PropertyTable m_propertyTable;
    PropertyChangeLog m_changeLog;
    ElementIndex m_index;
    PropertyMemo m_propertyMemo;
    BuildMacroCache m_buildMacroCache;
    SolutionFiles m_solutionFiles;
    TemplateSet m_templates;
    QList<PropertyValueProvider *> m_propertyValueProviders;
    std::unique_ptr<ProjectElement> m_solution;
    MacroTable *m_macros;
    bool m_buildCancelled = false;
    bool m_buildFailed = false;
    bool m_trackChanges = false;
    bool m_building = false;
    qsizetype m_buildFileCount = 0;
    // Made on first use; complete where the system is made and deleted.
    std::unique_ptr<PropertyValueGroupRegistry> m_propertyValueGroups;
};
