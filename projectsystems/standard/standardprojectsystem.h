#pragma once

#include "project/projectsystem.h"
#include "projectsystems/standard/buildmemos.h"
#include "projectsystems/standard/dependencycache.h"
#include "projectsystems/standard/dependencylog.h"
#include "projectsystems/standard/linkerfilelocator.h"
#include "projectsystems/standard/optionimport.h"
#include "projectsystems/standard/outputkind.h"
#include "projectsystems/standard/propertyclassset.h"
#include "projectsystems/standard/sourceanalysis.h"
#include "projectsystems/standard/standardkeys.h"

#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Builder;
class GenericPropertyClass;
// Incomplete here, which is enough to declare functions returning a unique_ptr to it. Code that
// calls one of them and lets the result be destroyed needs project/memorymap.h, as
// standardprojectsystem.cpp includes for memoryMap().
class MemoryMap;
class MemoryRangeList;
class ProjectPropertyClass;
// Incomplete here although a member vector holds unique_ptrs to it. That works because the
// constructor and destructor are defined in standardprojectsystem.cpp, which includes
// toolpropertyset.h; defining either of them inline in this header would need the full type here.
class ToolPropertySet;
struct StandardPropertyRow;
struct TemplateCommand;

// The project system of embedded C, C++ and assembly projects that knows no
// particular tool chain: the built-in property definitions of compiled
// projects, the build-macro definitions, the per-output-kind property sets
// that tell which property changes make which outputs out of date, file
// types and output kinds, and the tool property files that add generic tool
// options. Tool-chain project systems derive from it, add their own
// definitions and fill the choices of the standard ones.
class StandardProjectSystem : public ProjectSystem
{
    Q_OBJECT
    // The build steps of an element are planned there.
    friend class BuildStepPlanner;

public:
    // Kinds run from 0 to 10. This is the length of m_kindProperties and the bound of the loops
    // that test a kinds mask with 1u << kind, so the highest bit looked at is bit 10, value 1024.
    // A mask bit above that is ignored without notice, so a new output kind needs this number
    // raised as well.
    static constexpr int outputKindCount = 11;
    using KindSet = std::set<const PropertyClass *>;
    using HotKey = StandardHotKey;

    // Works in a fixed order: base definitions enter the kind sets, the own definitions are
    // created, then the default of build_generic_options_file_name is set. The last step uses the
    // m_byKey entry without a null test, so createDefinitions must have made that key. A null
    // macro table is accepted, and genericOptionsFile is then taken as written, with its macros
    // unexpanded.
    StandardProjectSystem(MacroTable *macros, const QString &templatesFiles, const QStringList &loadFileTypeNames,
                          bool dependencyCacheEnabled, const QString &genericOptionsFile);
    // Reverse member order would also destroy m_toolPropertySets before m_owned, since it is
    // declared later. The explicit clear in the body keeps that order even if the members are
    // rearranged.
    ~StandardProjectSystem() override;

    // ---- definitions (standardprojectsystem.cpp, standardproperties.cpp)
    // A definition this object created, by key, registered or not (the
    // unregistered debug_target_connection included); null for other keys.
    PropertyClass *standardProperty(const QString &key) const { return m_byKey.value(key); }
    MacroPropertyClass *buildMacroDefinition(const QString &macroName) const;
    const PropertyClass *baseProperty(const QString &key) const;
    // The definition of a key as this system answers it (its own, else the
    // base's), and its value on the element, as set and macros expanded.
    const PropertyClass *definitionOf(const QString &key) const;
    QString value(ProjectElement *element, const QString &key, const QString &configuration);
    // Reads the value first and then expands it for the same element and configuration, so macros
    // inside the stored text take the values of the element asked about.
    QString resolvedValue(ProjectElement *element, const QString &key, const QString &configuration);

    // Ignores a null definition and a kind outside 0 to 10, so callers can pass lookup results
    // unchecked. The target is a set, so adding the same definition twice changes nothing.
    void addKindProperty(const PropertyClass *definition, int kind);
    // Unlike its two neighbours this one does not tolerate a bad kind: at() throws
    // std::out_of_range for 11, and for -1 too, which becomes a huge size_t. The set is ordered by
    // pointer, so the order of iteration can differ between runs and should not reach any output.
    const KindSet &kindProperties(int kind) const { return m_kindProperties.at(size_t(kind)); }
    bool inKindProperties(const PropertyClass *definition, int kind) const;

    // Records in the order of registration. The reference is to the live vector, so a
    // registerProperty call during a loop over it can invalidate the iterators.
    const std::vector<RegisteredProperty> &registeredProperties() const { return m_registeredProperties; }
    // The first registration of a name wins: if "x" is registered as private and later again as
    // not private, the second call returns before touching the records or the property table. A
    // null definition is ignored. The pointer is stored as it is, so the registrar must keep the
    // definition alive as long as this object may use it.
    void registerProperty(PropertyClass *definition, bool privateSetting, int platformCategory);
    // True just for names registered with privateSetting. A property registered without that flag
    // gives false here although registeredProperties() lists it.
    bool isRegisteredPropertyName(const QString &name) const;
    bool dependencyCacheEnabled() const { return m_dependencyCacheEnabled; }
    // What the dependency cache holds of one element and configuration, or
    // null; and how many entries it holds in all.
    const DependencyCacheEntry *cachedDependencies(const ProjectElement *element, const QString &configuration) const
    { return m_dependencyCache.entry(element, configuration); }
    std::size_t dependencyCacheSize() const { return m_dependencyCache.size(); }

    // ---- file types, project types and output kinds (outputkinds.cpp)
    OutputKind buildOutputKind(ProjectElement *element, const QString &configuration);
    virtual OutputKind headerOutputKind(ProjectElement *element, const QString &configuration);
    // Told apart from the override further down by its leading OutputKind: here the caller names
    // the kind and passes the absolute choice as a bool, while the other one takes an element
    // first and a flags word last.
    virtual QString outputFilePath(OutputKind kind, ProjectElement *element, const QString &configuration,
                                   bool makeAbsolute);
    virtual QString outputFile(ProjectElement *element, const QString &configuration, bool makeAbsolute);
    virtual void outputFiles(ProjectElement *element, const QString &configuration, QStringList &files);
    QStringList postLinkOutputFiles(ProjectElement *element, const QString &configuration,
                                    const QString &outputFile);
    virtual void additionalOutputFiles(ProjectElement *element, const QString &configuration, OutputKind kind,
                                       const QString &outputFile, QStringList &files);
    virtual QString executableLinkFile(ProjectElement *element, const QString &configuration);
    virtual bool isExecutableProject(ProjectElement *element, const QString &configuration);
    virtual bool isFileBuildItem(ProjectElement *element, const QString &configuration);
    virtual bool isOwnFileBuildItem(ProjectElement *element, const QString &configuration);
    virtual bool isCompiledOrStaged(ProjectElement *element, const QString &configuration);
    virtual QList<ProjectElement *> indexedSourceFiles(ProjectElement *element, const QString &configuration);
    static bool isExternallyBuilt(const QString &projectType);

    // ---- element queries, map file and memory segments (elementqueries.cpp)
    virtual bool mapFilePath(ProjectElement *element, const QString &configuration, const QString &outputFile,
                             QString &mapFile);
    bool executableMapFileName(ProjectElement *element, const QString &configuration, QString &mapFile);
    // ---- a link's description files (LinkerFileLocator) and its further outputs (linkerfiles.cpp)
    // Rows of the table that drives the property lists.
    struct SourceTypeRow;
    bool locateLinkerScriptFile(ProjectElement *project, const QString &configuration, QString &path,
                                Builder *builder);
    bool locateMemoryMapFile(ProjectElement *project, const QString &configuration, QString &path,
                             Builder *builder);
    bool locateSectionPlacementFile(ProjectElement *project, const QString &configuration, QString &path,
                                    Builder *builder);
    bool additionalOutputsExist(ProjectElement *element, const QString &configuration, const QString &outputFile,
                                Builder *builder, bool tolerant);
    bool mapFileExists(ProjectElement *element, const QString &configuration, const QString &outputFile,
                       Builder *builder, bool tolerant);
    void cleanLinkOutputs(ProjectElement *element, const QString &configuration, const QString &outputFile,
                          Builder *builder);
    std::unique_ptr<MemoryMap> loadMemoryMap(ProjectElement *element, const QString &configuration,
                                             Builder *builder);
    std::unique_ptr<MemoryMap> loadMemoryMapFile(const QString &fileName, const QString &macroList, bool flag);
    ProjectElement *findBuildFileOfType(ProjectElement *element, const QString &configuration,
                                        const QString &type);
    virtual bool isHostProjectSystem() const { return false; }
    void addLinkPatchStep(ProjectElement *element, const QString &configuration, const QString &linkedFile,
                          Builder *builder);
    void cleanFile(const QString &directory, const QString &fileName, bool quiet, Builder *builder);

    // ---- the definitions that apply to an element: each adds, none removes (propertysets.cpp)
    virtual void addCProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addCppProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                        PropertyClassSet &set);
    virtual void addHeaderProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addArchiverProperties(ProjectElement *element, const QString &configuration,
                                       PropertyClassSet &set);
    virtual void addProjectTypeProperties(ProjectElement *element, const QString &configuration,
                                          PropertyClassSet &set, const QString &projectType);
    virtual void addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                         PropertyClassSet &set);
    virtual void addToolChainProperties(ProjectElement *element, const QString &configuration,
                                        PropertyClassSet &set);
    virtual bool addPlatformProperties(ProjectElement *element, const QString &configuration,
                                       PropertyClassSet &set);
    void addCompileProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set,
                              int sourceKind);
    void addPreprocessorProperties(PropertyClassSet &set, int sourceKind) const;

    // ---- what tool chains add to builds; the defaults build nothing (standardprojectsystem.cpp)
    virtual bool toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                                const QString &outputFile, const QString &resolvedOutputFile,
                                const QStringList &inputFiles, Builder *builder, int flags, bool quiet, bool clean);
    // The list is passed in already started, so an override should append and keep what is there.
    // The default leaves it unchanged.
    virtual void addLinkDependencies(ProjectElement *element, const QString &configuration, QStringList &files);
    // The default is an empty list, so a caller has to cope with no directories at all.
    virtual QStringList libraryDirectories(ProjectElement *element, const QString &configuration);
    virtual bool alwaysUsesLinkerScript(ProjectElement *element, const QString &configuration);
    // The default returns false and leaves path untouched, so path means something just when the
    // result is true.
    virtual bool linkerLogFile(ProjectElement *element, const QString &configuration, QString &path);
    // Ownership passes to the caller. Null is the normal answer without a tool chain, so callers
    // must test for it.
    virtual std::unique_ptr<MemoryMap> memoryMap(ProjectElement *element, const QString &configuration);
    virtual void reservedHook();

    // ---- version defines and I/O library variants (standardprojectsystem.cpp)
    void addVersionDefines(QStringList &arguments) const;
    // Builds the variant name from the floating point setting, the integer level and two suffixes.
    // With floating point "No", level "long long", width and precision "No" and wide characters
    // "Yes" the result is "long_long_nwp_wchar". "Double" and "Yes" give "float_long" or
    // "float_long_long"; any other text, an empty one included, falls into the "short_float"
    // names. The "_nwp" suffix is considered just in the "No" case.
    QString printfLibraryVariant(ProjectElement *element, const QString &configuration);
    // Here just "Yes" selects a floating point name; any other text goes by the integer level.
    // Level "int" with character group matching "Yes" gives "int_cc". A level other than int, long
    // or long long adds no text, so without floating point the result can be empty or a bare
    // "_cc".
    QString scanfLibraryVariant(ProjectElement *element, const QString &configuration);

    // ---- compiler and assembler arguments (argumentbuilders.cpp)
    QStringList preprocessorDefinitionArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                                           bool escapedSplit, bool escapeQuotes);
    QStringList preprocessorUndefinitionArgs(ProjectElement *element, const QString &configuration,
                                             OutputKind kind, bool escapedSplit, bool escapeQuotes);
    QStringList includeDirectoryArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                                      bool escapedSplit, bool escapeQuotes);
    QStringList includeFileArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                                bool escapedSplit, bool escapeQuotes);
    QStringList macroFileArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                              bool escapedSplit, bool escapeQuotes);
    void addMacroFileDependencies(ProjectElement *element, const QString &configuration, OutputKind kind,
                                  QStringList &files);
    void appendToolPropertyOptions(const std::vector<PropertyClass *> &definitions, ProjectElement *element,
                                   const QString &configuration, QStringList &arguments, const QString &toolName);
    bool readAdditionalOptionsFile(ProjectElement *element, const QString &configuration,
                                   const PropertyClass *definition, Builder *builder, QStringList &arguments);
    void targetProcessorDefine(ProjectElement *element, const QString &configuration, QStringList &arguments,
                               bool withTarget);
    void groupIncludeDirectoryArgs(ProjectElement *element, const QString &configuration, QStringList &arguments);

    // ---- link inputs and the property list of an element (linkinputs.cpp)
    void collectObjectFiles(ProjectElement *first, const QString &configuration, QStringList &files,
                            bool makeAbsolute, bool unityOff);
    void collectUnityFiles(ProjectElement *first, const QString &configuration, const QStringList &patterns,
                           QList<ProjectElement *> &joined, QList<ProjectElement *> &excluded);
    void collectCombiningInputs(ProjectElement *first, const QString &configuration, QStringList &files);
    bool collectLinkInputs(ProjectElement *project, const QString &configuration, Builder *builder, int flags,
                           QStringList &inputs);
    void linkInputFileNames(ProjectElement *first, const QString &configuration, bool unityOff,
                            QStringList &names);
    virtual QStringList additionalLinkerInputs(ProjectElement *element, const QString &configuration);
    virtual std::unique_ptr<PropertyValueList> elementPropertyValues(ProjectElement *element,
                                                                     const QString &configuration);

    // ---- tool property files (toolproperties.cpp)
    virtual void selectToolProperties(ProjectElement *element, const QString &configuration);
    std::unique_ptr<ToolPropertySet> readToolPropertyFile(const QString &fileName);
    void installToolProperties(ToolPropertySet *set);
    void uninstallToolProperties(ToolPropertySet *set);
    void setToolProperties(ToolPropertySet *set);
    // Null until a set is selected and again after closeSolution, even while toolPropertySets()
    // still holds sets. Callers must test it, and they do not own the result.
    ToolPropertySet *currentToolPropertySet() const { return m_currentToolPropertySet; }
    // Gives access without ownership. The sets are destroyed with this object, so pointers taken
    // from the list must not be kept beyond it.
    const std::vector<std::unique_ptr<ToolPropertySet>> &toolPropertySets() const { return m_toolPropertySets; }

    // ---- import of additional options (OptionImport, optionimport.h)
    void importAdditionalOptions(ProjectElement *element, const QString &configuration,
                                 const PropertyClass *additionalOptions, const QStringList &arguments,
                                 bool projectProperties);
    const OptionImport &optionImport() const { return m_optionImport; }
    virtual bool importToolChainOptions(ProjectElement *element, const QString &configuration,
                                        QStringList &arguments);

    // ---- C++ module dependencies (modulescan.cpp)
    // Per source file element: the named module it provides, and the file
    // elements whose modules it imports. Ordered by pointer; the caller owns
    // both and keeps the name map between scans.
    using ModuleNameMap = QMap<ProjectElement *, QString>;
    using ModuleRequirementMap = QMap<ProjectElement *, QList<ProjectElement *>>;
    // The build engine's question of the same name stays visible beside
    // the scan below.
    using ProjectSystem::scanModuleDependencies;
    void scanModuleDependencies(ProjectElement *project, const QString &configuration, Builder *builder,
                                ModuleNameMap &moduleNames, ModuleRequirementMap &moduleRequirements);
    QString moduleScanDatabasePath(ProjectElement *project, const QString &configuration);
    // True only while the scan writes its compilation database: compile
    // arguments that depend on the scan's result are left out then.
    bool moduleScanInProgress() const { return m_moduleScanInProgress; }

    virtual int countBuildSteps(ProjectElement *element, const QString &configuration, int flags);

    // ---- the base interface, answered by the operations above (baseinterface.cpp and the files above)
    QString fileType(ProjectElement *element, const QString &configuration) override;
    bool memorySegments(ProjectElement *element, const QString &configuration, bool merge,
                        MemoryRangeList &ranges) override;
    QString debugProjectName(ProjectElement *element, const QString &configuration) override;
    bool isExcludedFromBuild(ProjectElement *element, const QString &configuration) override;
    bool isUnityBuildFolder(ProjectElement *element, const QString &configuration, int flags) override;
    bool isCppProject(ProjectElement *element, const QString &configuration) override;
    bool hasRegisteredPropertiesOnly(ProjectElement *configurationElement) override;
    // The base closes first, then just the current pointer is cleared. m_toolPropertySets keeps
    // its sets, because the property table may still refer to their definitions.
    void closeSolution() override;
    // Adds CLANGTIDY, CC, CCPP and LinkLibraries, each just when neither the map nor the global
    // macros have that name, so a user's own value wins. If StudioDir is /opt/s and HostEXE is
    // empty, CC becomes /opt/s/bin/cc. LinkLibraries comes from the property
    // link_standard_libraries_directory and so depends on the element. Without a macro table the
    // texts are inserted unexpanded.
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    // Compares the dynamic type, so it is true for an object of exactly this class and false for
    // an object of a derived class that does not override it. A tool chain that adds macros of its
    // own therefore gets the cautious answer without doing anything.
    bool toolMacrosKeepInputName() const override;
    QList<ProjectElement *> sourceFiles(ProjectElement *element, const QString &configuration) override;
    // Flag bit 0 makes the path absolute.
    QString outputFilePath(ProjectElement *element, const QString &configuration, int flags) override;
    void outputFilePaths(ProjectElement *element, const QString &configuration, QStringList &paths) override;
    bool isExecutable(ProjectElement *element, const QString &configuration) override;
    bool isBuildItem(ProjectElement *element, const QString &configuration) override;
    bool canCompile(ProjectElement *element, const QString &configuration) override;
    bool hasOutputFiles(ProjectElement *element, const QString &configuration) override;
    int buildItemCount(ProjectElement *element, const QString &configuration, int flags) override;
    void loadToolProperties(ProjectElement *element, const QString &configuration) override;
    std::unique_ptr<PropertyValueList> registeredPropertyValues(ProjectElement *element,
                                                                const QString &configuration) override;
    std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *element,
                                                          const QString &configuration) override;
    QStringList compilerArguments(ProjectElement *element, const QString &configuration) override;
    bool canAnalyze(ProjectElement *element, const QString &configuration) override;
    void analyze(ProjectElement *element, const QString &configuration, Builder *builder) override;
    bool buildSteps(ProjectElement *element, const QString &configuration, Builder *builder, Idler *idler,
                    int flags) override;

    // ---- dependency files and the inputs of a build (dependencyfiles.cpp)
    QString dependencyFilePath(ProjectElement *element, const QString &configuration, const QString &objectFile,
                               bool absolute, bool makeDirectory) override;
    // `damaged` (when given): a file stood there that could not be used.
    virtual QStringList outputDependencies(ProjectElement *element, const QString &configuration,
                                           const QString &target, Builder *builder, bool *damaged = nullptr);
    void markDependenciesStale(ProjectElement *element, const QString &configuration);
    virtual void addForcedIncludeDependencies(ProjectElement *element, const QString &configuration,
                                              OutputKind kind, QStringList &files);
    void dependencyFiles(ProjectElement *element, const QString &configuration, int absolute, int unityOff,
                         int withDependentProjects, QStringList &files, Builder *builder) override;
    void inputFiles(ProjectElement *element, const QString &configuration, bool absolute, bool unityOff,
                    QStringList &files) override;

    // ---- up-to-date checks of settings; unless quiet, each says why not (uptodate.cpp)
    virtual bool propertiesUnchangedSince(ProjectElement *element, const QString &configuration,
                                          const QDateTime &time, OutputKind kind, Builder *builder, bool quiet);
    virtual bool optionFileUnchanged(ProjectElement *element, const QString &configuration, const QDateTime &time,
                                     const PropertyClass *definition, Builder *builder, bool quiet);
    virtual bool printfPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                           const QDateTime &time, Builder *builder);
    virtual bool scanfPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                          const QDateTime &time, Builder *builder);

private:
    // Runs after enterBaseDefinitionsIntoKindSets and has to create
    // build_generic_options_file_name, whose default the constructor sets right afterwards.
    void createDefinitions(const QStringList &loadFileTypeNames);
    // Looks up each key of a fixed table and adds the definition to the sets named by its mask; a
    // mask with bits 2, 3, 4 and 7 puts it into four sets. It runs before the own definitions
    // exist, so what it finds are the base's. A key the base lacks is skipped and stays out of the
    // sets.
    void enterBaseDefinitionsIntoKindSets();
    void createFromRows(const StandardPropertyRow *rows, size_t count);
    PropertyClass *createFromRow(const StandardPropertyRow &row);
    // Takes ownership and returns the plain pointer, which stays valid because the definition
    // lives on the heap. A kinds value of 516, bits 2 and 9, enters it into sets 2 and 9. A second
    // definition of the same name replaces the first in m_byKey while the first stays owned, so
    // older pointers do not dangle. With registered false the property table is not told, and just
    // standardProperty and definitionOf find it by key.
    PropertyClass *keep(std::unique_ptr<PropertyClass> definition, bool registered, unsigned kinds);
    void createPreprocessorFamilies();
    void createExternalLoadFileType(const QStringList &loadFileTypeNames);
    void createDebugSymbolFamily();
    void createDebugTargetConnection();
    void createLoadFileFamily(const QStringList &loadFileTypeNames);
    void createBuildMacros();
    void removeFromPropertyTable(const PropertyClass *definition);
    // Takes the key out of the property table but not out of m_byKey. If this object created a
    // definition of that name, definitionOf still answers with it.
    void forgetPropertyClass(const QString &key);
    void registerReplacing(PropertyClass *definition);
    // Gives the same answer as the overload by name but skips the name lookup. Just the definition
    // is cached; the value is read afresh on each call, so edits to an element show at once.
    QString value(ProjectElement *element, HotKey key, const QString &configuration);
    QString resolvedValue(ProjectElement *element, HotKey key, const QString &configuration);
    QString derivedFileType(ProjectElement *element, const QString &configuration);
    // Drops the whole cache when the table revision or the number of own definitions has changed,
    // then fills one entry at a time on demand. Family members are reached by offset:
    // CPreprocessorDefinitions is 12, so 12 + 2 = 14 is the _cpp_only key. The key indexes two
    // arrays unchecked and must stay below Count, which is 32. New enumerators need a name at the
    // same position in hotKeyNames; the static_assert checks the count, not the order.
    const PropertyClass *definitionOf(HotKey key) const;
    QStringList familyItems(HotKey family, const QString &prefix, ProjectElement *element,
                            const QString &configuration, OutputKind kind, bool escapedSplit, bool escapeQuotes);
    QString inProjectDirectory(ProjectElement *element, const QString &fileName);
    bool groupsIncludeCppLibraries(ProjectElement *element, const QString &configuration);
    QStringList unityExcludePatterns(ProjectElement *folder, const QString &configuration);
    QList<ProjectElement *> unityExcludedFiles(ProjectElement *folder, const QString &configuration);
    QString inputsFileName(ProjectElement *project, const QString &configuration);
    void addListedKeys(PropertyClassSet &set, std::initializer_list<const char *> keys) const;
    void addFileTypeProperties(ProjectElement *file, const QString &configuration, PropertyClassSet &set,
                               const QString &projectType);
    void addElementProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    OutputKind fileOutputKind(ProjectElement *element, const QString &configuration);
    OutputKind projectOutputKind(ProjectElement *element, const QString &configuration);
    void addKey(PropertyClassSet &set, const QString &key) const;
    void addKeys(PropertyClassSet &set, std::initializer_list<const char *> keys) const;
    void addBase(PropertyClassSet &set, std::initializer_list<BuiltinProperty> ids) const;
    // The pointer to member tells which of a ToolPropertySet's lists is meant, so one function
    // serves several lists and the caller needs no set object to name one.
    void addToolList(PropertyClassSet &set, const std::vector<PropertyClass *> ToolPropertySet::*list) const;
    void addLanguageProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    void addDebugSymbolPairs(PropertyClassSet &set) const;
    void addExternallyBuiltProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set,
                                      const QString &projectType);
    bool registeredPropertyApplies(const RegisteredProperty &record, ProjectElement *element,
                                   const QString &configuration);

    // Private in this class, yet the base can still call this and the next two overrides through
    // its own virtual declarations.
    void forgetElement(const ProjectElement *element) override;
    void buildPlanned(const std::vector<std::unique_ptr<BuildJob>> &jobs) override;
    void buildFinished(Builder *builder) override;
    // The running build's dependency log of the project, or null.
    DependencyLog *dependencyLog(ProjectElement *project, const QString &configuration, Builder *builder);
    // ---- step records (steprecords.cpp): the step log beside it, or null.
    StepLog *stepLog(ProjectElement *project, const QString &configuration, Builder *builder);
    // The optional keeps "no digest" apart from a digest that happens to be 0.
    void setStepRecord(const ProjectElement *project, const QString &configuration, const QString &output,
                       std::optional<quint64> digest);
    quint64 settingsDigest(ProjectElement *element, const QString &configuration, OutputKind kind);
    quint64 ownSettingsDigest(const ProjectElement *level, const QStringList &configurations, OutputKind kind);
    void compiledFileDependencies(ProjectElement *element, const QString &configuration, OutputKind kind,
                                  bool absolute, QStringList &files, Builder *builder);
    void linkInputDependencies(ProjectElement *project, const QString &configuration, bool absolute, bool unityOff,
                               bool withDependentProjects, QStringList &files);
    const PropertyChangeRecord *firstChangeAffecting(ProjectElement *element, const QString &configuration,
                                                     const QDateTime &time, OutputKind kind);
    bool propertiesUnchanged(ProjectElement *element, const QString &configuration, const QDateTime &time,
                             std::initializer_list<const char *> keys);

    // Owns the definitions made through keep(). It has to keep growing and not shrink: the hot-key
    // cache takes an unchanged size to mean unchanged contents, and other members hold plain
    // pointers to the elements. Declared before them, it is destroyed after them.
    std::vector<std::unique_ptr<PropertyClass>> m_owned;
    // Holds unregistered definitions too. definitionOf asks here before the property table, so an
    // entry here wins over a table entry of the same name.
    QHash<QString, PropertyClass *> m_byKey;
    // definitionOf(HotKey): null until asked, filled under the property
    // table's revision and the number of own definitions.
    mutable std::array<const PropertyClass *, std::size_t(HotKey::Count)> m_hotDefinitions{};
    // Starts at the largest quint64, so the first question normally sees a mismatch and clears the
    // array. Should the revision happen to match, nothing stale is returned, since the entries
    // begin null.
    mutable quint64 m_hotDefinitionsRevision = ~quint64(0);
    mutable std::size_t m_hotDefinitionsOwned = 0;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_buildMacros;
    mutable std::vector<std::unique_ptr<PropertyClass>> m_standIns;
    mutable QHash<QString, PropertyClass *> m_standInByKey;
    // Indexed by the number of the output kind. The sets do not own their definitions.
    std::array<KindSet, outputKindCount> m_kindProperties;
    bool m_dependencyCacheEnabled = false;
    DependencyCache m_dependencyCache;
    DependencyNames m_dependencyNames;
    QString m_defaultToolPropertyFile;
    std::vector<std::unique_ptr<ToolPropertySet>> m_toolPropertySets;
    // Does not own its set. The destructor clears it before the sets go, so it is not left
    // dangling.
    ToolPropertySet *m_currentToolPropertySet = nullptr;
    ToolFileSetting m_toolFileSetting;
    // Expanded texts of the tool macros with fixed values, reused while the macro table and its
    // global and system maps are the ones they were made from. They are bypassed when the caller's
    // map has its own StudioDir or HostEXE, or when either global value contains a "$". The values
    // are read by position in the tools array, which works because the entry without a fixed text
    // stands last; a new fixed tool has to go before it.
    FixedToolMacros m_fixedToolMacros;
    OutputMemo m_outputMemo;
    FirstFilesOfType m_firstFilesOfType;
    PlannedDependencyFiles m_plannedDependencyFiles;
    BuildDependencyLogs m_dependencyLogs;
    SettingsDigests m_settingsDigests;
    // Definitions a tool file registered over, by the key they displaced:
    // withdrawing the tool definition puts them back.
    QHash<const PropertyClass *, PropertyClass *> m_displaced;
    bool m_moduleScanInProgress = false;
    // The definitions in these records belong to their registrars. Names are unique, because
    // registerProperty rejects a second record of the same name.
    std::vector<RegisteredProperty> m_registeredProperties;
    LinkerFileLocator m_linkerFiles{*this};
    // Receives a reference to this object while it is still being constructed. That works because
    // the SourceAnalysis constructor just stores the reference; calling into the system from there
    // would reach members not yet initialised.
    SourceAnalysis m_analysis{*this};
    OptionImport m_optionImport{*this};
    QString ownFileType(ProjectElement *element, const QString &configuration);
    QString uncachedOutputFilePath(OutputKind kind, ProjectElement *element, const QString &configuration, bool makeAbsolute);
};
