#pragma once

#include "project/projectelement.h"
#include "settings/macros/macrotable.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MacroPropertyClass;
class PropertyClass;
class ProjectLoadProgressInterface;
class ProjectFileNotFoundErrorHandler;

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
};

// The base of every project system: it owns the open solution tree and the
// property definitions by which element properties are typed, answers every
// property lookup of the tree, builds the build macros of an element, and
// creates configurations, folders and files.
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

    // ---- virtual interface (the operations these parts of the model need)

    // Sets the element's own value: creates the configuration child when
    // missing, sets the attribute, records it under the definition, emits
    // propertyChanged and, while changes are tracked, forgets the paths that
    // depend on macros and the cached build macros.
    virtual void setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration, const QString &value);
    // The element's Platform value; without an element, defaultPlatformName.
    virtual QString platformName(ProjectElement *element, const QString &configuration);
    virtual QString objectFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString libraryFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString executableFileExtension(ProjectElement *element, const QString &configuration);
    virtual QString defaultPlatformName(ProjectElement *element, const QString &configuration);
    virtual int targetCode(ProjectElement *element, const QString &configuration);
    // Adds the tool-path macros of the tool chain unless already set.
    virtual void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) = 0;
    // Whether a configuration element sets only registered extra properties.
    virtual bool hasRegisteredPropertiesOnly(ProjectElement *configurationElement);
    virtual void initialiseConfiguration(ProjectElement *configurationElement);
    // A value the project system supplies when no element sets the property.
    virtual bool computedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                       const QString &configuration, QString &value);

    // ---- definitions

    void addPropertyClass(PropertyClass *definition);
    // Exact look-up of a registered definition, or null.
    PropertyClass *findPropertyClass(const QString &name) const { return m_propertyTable.value(name); }
    const QMap<QString, PropertyClass *> &propertyTable() const { return m_propertyTable; }
    const QList<MacroPropertyClass *> &buildMacroDefinitions() const { return m_buildMacroDefinitions; }

    const PropertyClass *nameProperty() const { return m_name; }
    const PropertyClass *fileNameProperty() const { return m_fileName; }
    const PropertyClass *fileTypeProperty() const { return m_fileType; }
    const PropertyClass *platformProperty() const { return m_platform; }
    const PropertyClass *folderFilterProperty() const { return m_folderFilter; }
    const PropertyClass *dynamicFolderPathProperty() const { return m_dynamicFolderPath; }
    const PropertyClass *dynamicFolderFilterProperty() const { return m_dynamicFolderFilter; }
    const PropertyClass *dynamicFolderRecurseProperty() const { return m_dynamicFolderRecurse; }
    const PropertyClass *dynamicFolderExcludeProperty() const { return m_dynamicFolderExclude; }
    const PropertyClass *projectTypeProperty() const { return m_projectType; }
    const PropertyClass *projectDirectoryProperty() const { return m_projectDirectory; }
    const PropertyClass *macrosProperty() const { return m_macrosProperty; }
    const PropertyClass *batchBuildConfigurationsProperty() const { return m_batchBuildConfigurations; }
    const PropertyClass *inheritedConfigurationsProperty() const { return m_inheritedConfigurations; }
    const PropertyClass *environmentVariablesProperty() const { return m_environmentVariables; }
    const PropertyClass *buildToolchainDirectoryProperty() const { return m_buildToolchainDirectory; }
    const PropertyClass *buildIntermediateDirectoryProperty() const { return m_buildIntermediateDirectory; }
    const PropertyClass *buildOutputDirectoryProperty() const { return m_buildOutputDirectory; }
    const PropertyClass *buildRootOutputDirectoryProperty() const { return m_buildRootOutputDirectory; }
    const PropertyClass *propertyGroupsFilePathProperty() const { return m_propertyGroupsFilePath; }

    MacroTable *macros() const { return m_macros; }
    QString templatesFiles() const { return m_templatesFiles; }

    // While set, attribute and child changes mark elements modified.
    bool trackChanges() const { return m_trackChanges; }
    void setTrackChanges(bool track) { m_trackChanges = track; }
    // While set, buildMacros answers its last map again for the same element
    // and configuration.
    bool building() const { return m_building; }
    void setBuilding(bool building);

    // ---- the open solution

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

    // ---- property lookup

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

    // Sets an attribute; on a configuration element also records the value
    // under the registered definition of that name.
    void setElementProperty(ProjectElement *element, const QString &name, const QString &value);

    // ---- configurations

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
    // Creates the wanted names missing from the present set (flag 4 public,
    // 2 private), removes the others, emits configurationsChanged.
    void replaceConfigurations(ProjectElement *element, const QStringList &wanted, int flag);
    // Clears the paths of the project and everything below it and announces
    // each project and folder so invalidated.
    void invalidateProjectPaths(ProjectElement *project);

    // ---- build macros

    MacroMap buildMacros(ProjectElement *element, const QString &configuration);
    QString expandBuildMacros(ProjectElement *element, const QString &text, const QString &configuration);
    QString resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration);
    QString projectType(ProjectElement *element, const QString &configuration);
    // The display names of the folders at and above the element, outermost first.
    QString folderPath(const ProjectElement *element) const;
    // The hash of ConfigurationHash and InputPathHash, as lower-case hexadecimal.
    static QString buildMacroHash(const QString &text);

    // ---- files and folders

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
    int countProjects(const ProjectElement *element) const;

    // ---- solution indexes and accessors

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
    // Appends the element and its subtree to the element table.
    void indexElements(ProjectElement *element);
    const std::vector<ProjectElement *> &elementVector() const { return m_elementVector; }

Q_SIGNALS:
    void configurationsChanged(ProjectElement *solution);
    void projectChanged(ProjectElement *project);
    void propertyChanged(ProjectElement *element, const QString &configuration, const PropertyClass *definition);

private:
    void createDefinitions(const QStringList &fileTypeNames, const QStringList &projectTypeNames);
    PropertyClass *own(std::unique_ptr<PropertyClass> definition, bool registered);
    void forgetMacroPaths(ProjectElement *element);
    QStringList inheritedListForLevel(const ProjectElement *level, const QString &configuration) const;
    void addElementMacros(ProjectElement *element, const QString &configuration, MacroMap &map);
    void addDirectoryMacros(ProjectElement *element, const QString &configuration, MacroMap &map);
    void mapSolution(ProjectElement *element, ProjectLoadProgressInterface *progress, int total, int &counter);

    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    PropertyClass *m_platform = nullptr;
    PropertyClass *m_name = nullptr;
    PropertyClass *m_fileName = nullptr;
    PropertyClass *m_fileType = nullptr;
    PropertyClass *m_folderFilter = nullptr;
    PropertyClass *m_dynamicFolderPath = nullptr;
    PropertyClass *m_dynamicFolderFilter = nullptr;
    PropertyClass *m_dynamicFolderRecurse = nullptr;
    PropertyClass *m_dynamicFolderExclude = nullptr;
    PropertyClass *m_projectType = nullptr;
    PropertyClass *m_projectDirectory = nullptr;
    PropertyClass *m_macrosProperty = nullptr;
    PropertyClass *m_batchBuildConfigurations = nullptr;
    PropertyClass *m_inheritedConfigurations = nullptr;
    PropertyClass *m_environmentVariables = nullptr;
    PropertyClass *m_buildToolchainDirectory = nullptr;
    PropertyClass *m_buildIntermediateDirectory = nullptr;
    PropertyClass *m_buildOutputDirectory = nullptr;
    PropertyClass *m_buildRootOutputDirectory = nullptr;
    PropertyClass *m_propertyGroupsFilePath = nullptr;
    QList<MacroPropertyClass *> m_buildMacroDefinitions;

    std::unique_ptr<ProjectElement> m_solution;
    QStringList m_projectNames;
    QStringList m_solutionNames;
    QList<ProjectElement *> m_solutionElements;
    QString m_templatesFiles;
    QString m_defaultTemplatesFiles;
    QMap<QString, PropertyClass *> m_propertyTable;
    MacroTable *m_macros;
    std::vector<ProjectElement *> m_elementVector;
    bool m_trackChanges = false;
    bool m_building = false;
    struct BuildMacroCache
    {
        MacroMap map;
        ProjectElement *element = nullptr;
        QString configuration;
    } m_buildMacroCache;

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

Q_SIGNALS:
    void fileSaved(const Path &path);

private:
    void runLoadCommands(ProjectElement *root, const QString &directory, const QString &callerName,
                         ProjectLoadProgressInterface *progress);
    void setSolutionEnvironment(ProjectElement *root);

    QStringList m_loadChain;
    QList<ProjectElement *> m_templatedProjects;
    QList<ProjectElement *> m_dynamicFolders;
    // "import" placeholders taken out of the tree while it is read.
    std::vector<std::unique_ptr<XMLNode>> m_discardedElements;
    // ==== end of solution files
};
