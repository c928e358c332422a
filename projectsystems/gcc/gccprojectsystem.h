#pragma once

#include "projectsystems/gcc/gccoptionproperties.h"
#include "projectsystems/standard/standardprojectsystem.h"

#include <QMap>
#include <QSet>

#include <memory>
#include <vector>

class Builder;
class MacroPropertyClass;
class QDateTime;

// The project system of GCC- and Clang-based tool chains. Its constructor
// adds every GCC and Clang option property (with the option maps by which
// foreign command lines are imported), reshapes a few inherited properties
// and defines the build macros of the GCC tools. It is the base of the host
// project system and of the cross tool chain, which choose the variant
// through the constructor's arguments.
class GCCProjectSystem : public StandardProjectSystem
{
public:
    // In this order: the macro table and project-template files (passed on),
    // the extension of linked executables, the load-file types (passed on),
    // the default tool-chain directory, the defaults of the start-group,
    // unused-symbol removal, breakpad-symbol, indirect-file and map-file
    // properties, the standard flag and the generic options file (both
    // passed on).
    GCCProjectSystem(MacroTable *macros, const QString &templatesFiles, const QString &executableExtension,
                     const QStringList &loadFileTypes, const QString &toolchainDirectory,
                     bool linkerRequiresStartGroup, bool removeUnusedSymbols, bool generateBreakpadSymbols,
                     bool linkerUsesIndirectFiles, bool linkerMapFile, bool standardFlag,
                     const QString &genericOptionsFile);
    ~GCCProjectSystem() override;

    const PropertyClass *option(GccOption id) const { return m_options.definition(id); }
    // GCCPrefix, GCCTarget, GCCVersion and the seven tool macros, in order.
    const std::vector<std::unique_ptr<MacroPropertyClass>> &gccBuildMacros() const { return m_buildMacros; }

    // ---- names of the tool chain

    QString objectFileExtension(ProjectElement *element, const QString &configuration) override;
    QString libraryFileExtension(ProjectElement *element, const QString &configuration) override;
    QString executableFileExtension(ProjectElement *element, const QString &configuration) override;
    // The platform name ("MacOS") and code (16) of the GCC project systems,
    // stored in solutions and compared by peers.
    QString defaultPlatformName(ProjectElement *element, const QString &configuration) override;
    int targetCode(ProjectElement *element, const QString &configuration) override;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;

    // ---- import of linker options

    // The tool-chain hook of the import of additional options: takes the
    // linker script, map file, search path, Clang target, multi-lib and GCC
    // tool-chain options out of the list into the element's properties (each
    // taken option becomes an empty text). True when a script, map file or
    // search path option was taken.
    bool importToolChainOptions(ProjectElement *element, const QString &configuration,
                                QStringList &options) override;
    void setLinkerScriptFromOption(ProjectElement *element, const QString &configuration, const QString &text);
    void setMapFileFromOption(ProjectElement *element, const QString &configuration, const QString &text);
    void addLinkerSearchPath(ProjectElement *element, const QString &configuration, const QString &text);

    // ---- what the cross tool chain answers differently

    // Appends the arguments of the tool chain's own compiler driver; false
    // stops the step. The GCC project system adds nothing.
    virtual bool driverArguments(ProjectElement *element, const QString &configuration, OutputKind kind,
                                 const QString &objectFile, QStringList &arguments, Builder *builder);
    // Whether the platform's build-relevant properties are unchanged since
    // the time; the GCC project system has none.
    virtual bool platformUpToDate(ProjectElement *element, const QString &configuration, const QDateTime &since,
                                  Builder *builder);
    virtual QStringList linkerSymbolDefinitions(ProjectElement *element, const QString &configuration);
    virtual bool usesGccFrontEnd(ProjectElement *element, const QString &configuration);
    virtual bool usesRanlib(ProjectElement *element, const QString &configuration);
    // The raw value, and whether an element rather than the default sets it.
    virtual bool propertyValueIfSet(ProjectElement *element, const PropertyClass *definition,
                                    const QString &configuration, QString &value);
    virtual bool usesModuleMapper(ProjectElement *element, const QString &configuration);

private:
    void createOptionProperties();
    void adjustInheritedProperties(const QString &toolchainDirectory, bool removeUnusedSymbols, bool linkerMapFile);
    void createBuildMacros();
    // A registered definition of the standard project system, by key.
    PropertyClass *inheritedProperty(const QString &key) const;

    QString m_executableExtension;
    GccOptionProperties m_options;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_buildMacros;
    // C++ module state, filled by the module scan of a build.
    QMap<ProjectElement *, QList<ProjectElement *>> m_moduleDependencies;
    QMap<ProjectElement *, QString> m_moduleNames;
    QSet<ProjectElement *> m_visited;
};
