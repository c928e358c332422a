#pragma once

// Property-value groups: named sets of alternatives a project chooses from
// with one property. Each "group" of a group file ("propertyGroups.xml")
// becomes a choice-type definition whose choices are its "groupEntry"
// children; the chosen entry contributes -D, -I, libraries, packages and
// build macros through the conditions its children carry.

#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "settings/macros/xmlpp2.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ProjectElement;
class ProjectSystem;
class XMLElement;

class PropertyValueGroupClass : public PropertyClass
{
public:
    // The group element must outlive the definition (its document owns it).
    PropertyValueGroupClass(const XMLElement *group, bool library);

    const XMLElement *groupElement() const { return m_group; }
    bool isLibraryGroup() const { return m_library; }
    quint32 targetCode() const { return m_targetCode; }
    bool appliesToTarget(quint32 code) const { return m_targetCode == 0 || m_targetCode == code; }
    // The "name" attribute of the group element.
    QString groupName() const;

    // The first "groupEntry" whose "name" equals the text exactly, or null.
    const XMLElement *findGroupEntry(const QString &name) const;
    const XMLElement *findEntryByPrefix(const QString &name) const;
    // The "property" children of the entry (else of the default entry)
    // become the defaults of the registered definitions they name.
    void applyEntryDefaults(ProjectSystem *system, const QString &entryName) const;
    // Names beginning "libcxx", or "STLport".
    bool isCppLibraryGroup() const;
    // Some entry has a "cdefine" child.
    bool hasDefinitions() const;

private:
    const XMLElement *m_group;
    bool m_library;
    quint32 m_targetCode = 0;
};

// The value of a group property: the name of the chosen entry.
class PropertyValueGroupValue : public ProjectPropertyValue
{
public:
    PropertyValueGroupValue(ProjectSystem *system, const PropertyValueGroupClass *definition,
                            ProjectElement *element, const QString &configuration);

    std::unique_ptr<PropertyValue> clone() const override;
    // The long description and a list of what the chosen entry sets.
    QString description() const override;
    // Applies the entry's "property" and "file" children, then stores the name.
    void setPropertyValue(const QString &entryName) override;
    QString entryPropertyValue(const QString &propertyName, const QString &configuration) const;

private:
    const PropertyValueGroupClass *m_group;
};

// One group file, read through the preprocessor; owns its definitions.
class PropertyValueGroupFile : public XMLPP2
{
public:
    PropertyValueGroupFile(ProjectSystem *system, const QString &path);
    ~PropertyValueGroupFile() override;

    bool load(bool library);
    bool isUpToDate() const;
    void warning(const QString &text) override;

    const QList<PropertyValueGroupClass *> &groups() const { return m_groupList; }
    QString path() const { return m_path; }
    ProjectSystem *system() const { return m_system; }
    bool seen() const { return m_seen; }
    void setSeen(bool seen) { m_seen = seen; }

private:
    std::vector<std::unique_ptr<PropertyValueGroupClass>> m_groups;
    QList<PropertyValueGroupClass *> m_groupList;
    QString m_path;
    QDateTime m_modificationTime;
    ProjectSystem *m_system;
    bool m_seen = true;
};

// The group files of the subdirectories of one installation directory,
// scanned once until invalidated. Files that changed or went are kept
// among the replaced files: definitions made from them may still be in use.
class PropertyValueGroupLibraryFiles
{
public:
    PropertyValueGroupLibraryFiles(const QString &directory, ProjectSystem *system);
    virtual ~PropertyValueGroupLibraryFiles();

    const QList<PropertyValueGroupClass *> &groups();
    void unload();

    // Writes what the entries chosen for the project select (definitions,
    // include directories, libraries, macros) into the project's own values,
    // so that they hold without the group file; each group also adds
    // "<group>=<entry>" to its Common macros. Only the file's own groups
    // count. Every text is appended as one item of the ';'-list (escaped), so
    // applying twice appends twice.
    static void applyGroupEntries(PropertyValueGroupFile *file, ProjectElement *element,
                                  const QString &configuration);
    void invalidate() { m_scanned = false; }
    int replacedFileCount() const { return int(m_replaced.size()); }

private:
    std::vector<std::unique_ptr<PropertyValueGroupFile>> m_loaded;
    std::vector<std::unique_ptr<PropertyValueGroupFile>> m_replaced;
    QList<PropertyValueGroupClass *> m_groups;
    QString m_directory;
    ProjectSystem *m_system;
    bool m_scanned = false;
};

// The project system's store of group files: projects' own files by name
// and the four library sets.
class PropertyValueGroupRegistry
{
public:
    explicit PropertyValueGroupRegistry(ProjectSystem *system);
    ~PropertyValueGroupRegistry();

    // The file loaded under the name (again when it changed on disk); null
    // for an empty name, "None", or a file that cannot be loaded.
    PropertyValueGroupFile *groupFile(const QString &name);
    // The names whose file did not load when last looked up, each with why
    // (XMLPP2::loadFailureText: "cannot be read (not a regular file)"); a
    // name whose file loads later leaves it. Emptied with the store.
    const QMap<QString, QString> &loadFailures() const { return m_failures; }
    void invalidatePackageLibraries() { m_packageLibraries.invalidate(); }
    void unload();
    int replacedFileCount() const { return int(m_replaced.size()); }

    // The project's own groups, then the source, package-library (by new
    // name only), targets and samples groups.
    QList<PropertyValueGroupClass *> groupsInScope(PropertyValueGroupFile *file, bool includeCppLibraries);
    PropertyValueGroupClass *findGroupClass(PropertyValueGroupFile *file, const QString &name,
                                            bool includeCppLibraries, quint32 targetCode);

    void definitionOptions(PropertyValueGroupFile *file, ProjectElement *element, const QString &configuration,
                           bool includeCppLibraries, QStringList &list);
    void includeOptions(PropertyValueGroupFile *file, ProjectElement *element, const QString &configuration,
                        bool includeCppLibraries, QStringList &list);
    QStringList libraries(PropertyValueGroupFile *file, ProjectElement *element, const QString &configuration,
                          bool includeCppLibraries);
    void groupPackages(PropertyValueGroupFile *file, ProjectElement *element, const QString &configuration,
                       bool includeCppLibraries, QStringList &list);
    void addGroupMacros(PropertyValueGroupFile *file, ProjectElement *element, const QString &configuration,
                        MacroMap &macros);

private:
    // Calls the visitor with each child of the chosen entries that has the
    // tag and applies to the element in the configuration.
    template<typename Visitor>
    void visitEntryChildren(PropertyValueGroupFile *file, ProjectElement *element, const QString &configuration,
                            bool includeCppLibraries, const char *tag, const Visitor &visit);

    std::vector<std::unique_ptr<PropertyValueGroupFile>> m_loaded;
    std::vector<std::unique_ptr<PropertyValueGroupFile>> m_replaced;
    QMap<QString, QString> m_failures;
    ProjectSystem *m_system;
    PropertyValueGroupLibraryFiles m_packageLibraries;
    PropertyValueGroupLibraryFiles m_targets;
    PropertyValueGroupLibraryFiles m_samples;
    PropertyValueGroupLibraryFiles m_sources;
};

// Whether an entry child ("cdefine", "package", ...) applies to the element
// in the configuration: its "configuration" is absent, "Common", the
// configuration or one it inherits; its "property" is absent or the named
// property's value equals "property_value". A "property" naming no
// definition never applies.
bool entryChildApplies(ProjectSystem *system, const XMLElement *child, ProjectElement *element,
                       const QString &configuration);

// The group files that the projects of the solution (and of its nested
// solutions) name in the configuration and that do not load, each looked up
// now: the file's name, as property_groups_file_path gives it resolved for
// the build, and the projects that name it.
QMap<QString, QStringList> unloadedGroupFiles(ProjectSystem *system, const QString &configuration);
// The warning of a group file that does not load: "property groups file
// <file> of project 'P' <why>; its groups are not used" (the projects part
// only when some are given).
QString groupFileLoadWarning(const QString &file, const QString &failure, const QStringList &projects);
