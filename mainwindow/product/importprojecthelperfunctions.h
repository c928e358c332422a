#pragma once

// The boundary between the IDE and its project importer plug-ins: shared
// libraries in the installation's bin folder that turn a project of another
// IDE into a solution. A plug-in exports two C functions,
//
//   extern "C" ProjectImporter *mkImporter(ImportProjectHelperFunctions *helper, const QString &kind);
//   extern "C" void delImporter(ProjectImporter *importer);
//
// and builds the solution through the helper, which works on the IDE's own
// project system. The order of the virtual operations below is the
// plug-ins' binary interface: never insert, remove or reorder one (the
// unnamed `reservedN` slots keep the places of operations this IDE does not
// use). The plug-in must not keep the helper after delImporter.
//
// Two look-ups of the same arguments cannot share one name in C++: the
// value with its macros expanded is `expandedSettingFor`.

#include <QList>
#include <QString>
#include <QStringList>

class ImportProjectHelperFunctions;
class ProjectElement;
class ProjectSystem;
class PropertyClass;

// The importer a plug-in makes: one operation besides its destructor.
class ProjectImporter
{
public:
    virtual ~ProjectImporter() = default;
    // Converts the file; answers the path of the solution file it wrote
    // (empty: nothing to open) and reports failure through `errorText`.
    virtual QString import(const QString &fileName, QString &errorText) = 0;
};

using MakeImporterFunction = ProjectImporter *(*)(ImportProjectHelperFunctions *helper, const QString &kind);
using DeleteImporterFunction = void (*)(ProjectImporter *importer);

class ImportProjectHelperFunctions
{
public:
    virtual QString targetName() = 0;
    virtual QString commonConfigurationName() = 0;
    virtual ProjectElement *newSolution(const QString &name, const QString &directory, quint32 targetCode) = 0;
    virtual ProjectElement *newProject(ProjectElement *solution, const QString &name, const QString &directory,
                                       const QString &projectType) = 0;
    virtual ProjectElement *addFolder(ProjectElement *parent, const QString &name) = 0;
    virtual ProjectElement *findFile(ProjectElement *element, const QString &name) = 0;
    virtual ProjectElement *addFile(ProjectElement *element, const QString &path) = 0;
    virtual ProjectElement *configuration(ProjectElement *element, const QString &name) = 0;
    virtual QStringList configurationNames(ProjectElement *element) = 0;
    virtual QStringList inheritedConfigurations(ProjectElement *element, const QString &configuration) = 0;
    virtual QString elementName(ProjectElement *element) = 0;
    virtual void setElementName(ProjectElement *element, const QString &name) = 0;
    virtual void setProperty(ProjectElement *element, const QString &name, const QString &configuration,
                             const QString &value) = 0;
    virtual void setPropertiesFromCommandOptions(ProjectElement *element, const QString &key,
                                                 const QString &configuration, const QStringList &words,
                                                 bool projectProperties) = 0;
    virtual void setProperty(ProjectElement *element, const QString &name, const QString &value) = 0;
    virtual void removeProperty(ProjectElement *element, const QString &name) = 0;
    virtual QString settingFor(ProjectElement *element, const QString &name, const QString &configuration) = 0;
    virtual QString settingFor(ProjectElement *element, const QString &name) = 0;
    virtual QString expandedSettingFor(ProjectElement *element, const QString &name,
                                       const QString &configuration) = 0;
    virtual QString specificSettingFor(ProjectElement *element, const QString &name,
                                       const QString &configuration) = 0;
    virtual void setDynamicFolder(ProjectElement *folder, const QString &path, const QString &filter, bool recurse,
                                  const QString &exclude) = 0;
    virtual bool isHidden(ProjectElement *element) = 0;
    virtual void setHidden(ProjectElement *element, bool hidden) = 0;
    virtual void reserved1() = 0;
    virtual void reserved2() = 0;
    virtual void reserved3() = 0;
    virtual bool saveSolution(ProjectElement *element) = 0;
    virtual QString elementPath(ProjectElement *element) = 0;
    virtual void clearCaches() = 0;
    virtual void reserved4() = 0;
    virtual QString projectType(ProjectElement *element, const QString &configuration) = 0;
    virtual void addProjectDependency(ProjectElement *element, const QString &configuration,
                                      const QString &projectName) = 0;
    virtual void setElementProperty(ProjectElement *element, const QString &name, const QString &value) = 0;
    virtual void setProjectDependencies(ProjectElement *element, const QString &configuration,
                                        const QString &value) = 0;
    virtual void removeChild(ProjectElement *parent, ProjectElement *child) = 0;
    virtual QList<ProjectElement *> projectDependencies(ProjectElement *element, const QString &configuration) = 0;
    virtual void error(const QString &message) = 0;
    virtual void reserved5() = 0;
    virtual const PropertyClass *propertyClass(const QString &name) = 0;
    virtual void setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration, const QString &value) = 0;
    virtual QString propertyValue(ProjectElement *element, const PropertyClass *definition,
                                  const QString &configuration) = 0;
    virtual void prepareProject(ProjectElement *element, const QString &configuration) = 0;
    virtual QString expandMacros(const QString &text) = 0;
    // The last two slots: the complete and the deleting destructor.
    virtual ~ImportProjectHelperFunctions() = default;
};

// The helper over one project system. `error` and the reserved slots are the
// concrete window's (LumoraWindow::createImportHelper); every other
// operation forwards to the project system and never throws: an unknown
// property name goes to `error` as "<operation> <name> failed" and a
// reading operation then answers an empty text.
class ImportProjectHelperFunctionsImpl : public ImportProjectHelperFunctions
{
public:
    explicit ImportProjectHelperFunctionsImpl(ProjectSystem *system) : m_system(system) {}

    ProjectSystem *projectSystem() const { return m_system; }

    QString targetName() override;
    QString commonConfigurationName() override;
    ProjectElement *newSolution(const QString &name, const QString &directory, quint32 targetCode) override;
    ProjectElement *newProject(ProjectElement *solution, const QString &name, const QString &directory,
                               const QString &projectType) override;
    ProjectElement *addFolder(ProjectElement *parent, const QString &name) override;
    ProjectElement *findFile(ProjectElement *element, const QString &name) override;
    ProjectElement *addFile(ProjectElement *element, const QString &path) override;
    ProjectElement *configuration(ProjectElement *element, const QString &name) override;
    QStringList configurationNames(ProjectElement *element) override;
    QStringList inheritedConfigurations(ProjectElement *element, const QString &configuration) override;
    QString elementName(ProjectElement *element) override;
    void setElementName(ProjectElement *element, const QString &name) override;
    // Writes only a value that differs from what the element sees already.
    void setProperty(ProjectElement *element, const QString &name, const QString &configuration,
                     const QString &value) override;
    void setPropertiesFromCommandOptions(ProjectElement *element, const QString &key, const QString &configuration,
                                         const QStringList &words, bool projectProperties) override;
    void setProperty(ProjectElement *element, const QString &name, const QString &value) override;
    void removeProperty(ProjectElement *element, const QString &name) override;
    QString settingFor(ProjectElement *element, const QString &name, const QString &configuration) override;
    QString settingFor(ProjectElement *element, const QString &name) override;
    QString expandedSettingFor(ProjectElement *element, const QString &name, const QString &configuration) override;
    QString specificSettingFor(ProjectElement *element, const QString &name, const QString &configuration) override;
    void setDynamicFolder(ProjectElement *folder, const QString &path, const QString &filter, bool recurse,
                          const QString &exclude) override;
    bool isHidden(ProjectElement *element) override;
    void setHidden(ProjectElement *element, bool hidden) override;
    bool saveSolution(ProjectElement *element) override;
    QString elementPath(ProjectElement *element) override;
    void clearCaches() override;
    QString projectType(ProjectElement *element, const QString &configuration) override;
    void addProjectDependency(ProjectElement *element, const QString &configuration,
                              const QString &projectName) override;
    void setElementProperty(ProjectElement *element, const QString &name, const QString &value) override;
    void setProjectDependencies(ProjectElement *element, const QString &configuration,
                                const QString &value) override;
    void removeChild(ProjectElement *parent, ProjectElement *child) override;
    QList<ProjectElement *> projectDependencies(ProjectElement *element, const QString &configuration) override;
    const PropertyClass *propertyClass(const QString &name) override;
    void setPropertyValue(ProjectElement *element, const PropertyClass *definition, const QString &configuration,
                          const QString &value) override;
    QString propertyValue(ProjectElement *element, const PropertyClass *definition,
                          const QString &configuration) override;
    void prepareProject(ProjectElement *element, const QString &configuration) override;
    QString expandMacros(const QString &text) override;

private:
    // The definition of the name, or null after reporting
    // "<operation> <name> failed" through error().
    const PropertyClass *definitionFor(const char *operation, const QString &name);

    ProjectSystem *m_system;
};
