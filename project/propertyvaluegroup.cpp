// Property-value groups: their definitions, values, files, library sets and
// the project system's store of them.

#include "project/propertyvaluegroup.h"

#include "project/projectsystem.h"
#include "settings/macros/escapedlist.h"
#include "support/logwarning.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A null element reads as empty text. Where an absent attribute must be told from an empty one,
// hasAttributeText is asked first.
QString attributeText(const XMLElement *element, const char *name)
{
    return element ? text(element->attribute(name)) : QString();
}

bool hasAttributeText(const XMLElement *element, const char *name)
{
    return element && element->hasAttribute(name);
}

// Child elements in document order, up to the first node that is not one.
template<typename Visitor>
void forEachChildElement(const XMLElement *parent, const Visitor &visit)
{
    // A null parent visits nothing, which lets callers pass the result of findGroupEntry straight
    // in without testing it.
    if (!parent)
        return;
    // The element check in the loop condition is what makes the cast valid. A return inside the
    // visitor leaves only that one call, not the walk, so visitors that look for a single child
    // carry a flag and ignore the rest.
    for (XMLNode *node = parent->firstChild(); node && node->isElement(); node = node->nextSibling())
        visit(static_cast<const XMLElement *>(node));
}

bool hasTag(const XMLElement *element, const char *tag)
{
    return qstrcmp(element->name(), tag) == 0;
}

// A missing file gives an invalid time, which differs from the time of a file that existed when it
// was loaded. Deleting a loaded file therefore makes it count as out of date.
QDateTime fileTime(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

QStringList entryChoices(const XMLElement *group)
{
    QStringList choices;
    forEachChildElement(group, [&](const XMLElement *entry) {
        if (!hasTag(entry, "groupEntry"))
            return;
        QString choice = attributeText(entry, "name");
        // An entry named A with the family F is listed as "A~~F", and one without a family
        // attribute as plain "A". Choices keep document order, which is the order that choice
        // indexes count in.
        if (hasAttributeText(entry, "family"))
            choice += QStringLiteral("~~") + attributeText(entry, "family");
        choices.append(choice);
    });
    return choices;
}

QString pageOf(const XMLElement *group)
{
    // Only an absent attribute selects General; a page attribute that is present but empty is
    // passed on as an empty page.
    return hasAttributeText(group, "page") ? attributeText(group, "page") : QStringLiteral("General");
}

} // namespace

// ---- PropertyValueGroupClass

PropertyValueGroupClass::PropertyValueGroupClass(const XMLElement *group, bool library)
    : PropertyClass(attributeText(group, "name"), Enumeration, QStringList(), pageOf(group),
                    attributeText(group, "group"), attributeText(group, "short"), attributeText(group, "long"),
                    attributeText(group, "default"), 0, 0)
    , m_group(group)
    , m_library(library)
{
    // C numbers as everywhere in the definitions: no "0b", and values up to
    // 0xFFFFFFFF wrap rather than fail.
    if (hasAttributeText(group, "order"))
        setOrder(cIntegerValue(attributeText(group, "order")));
    // The cast restores codes that the signed conversion wrapped: 0xFFFFFFFF is read as -1 and
    // becomes 0xFFFFFFFF again. Without the attribute the member keeps its initial value.
    if (hasAttributeText(group, "target"))
        m_targetCode = quint32(cIntegerValue(attributeText(group, "target")));
    // The base class was constructed with an empty choice list, so the entries have to be filled
    // in here.
    setChoices(entryChoices(group));
}

// Read from the XML element on each call, so the tree behind m_group has to outlive this
// definition. PropertyValueGroupFile keeps the two together.
QString PropertyValueGroupClass::groupName() const
{
    return attributeText(m_group, "name");
}

// Compares the whole name, case-sensitively, and ignores any family. When two entries share a name
// the first in document order is taken, and null means that there is no such entry.
const XMLElement *PropertyValueGroupClass::findGroupEntry(const QString &name) const
{
    const XMLElement *found = nullptr;
    forEachChildElement(m_group, [&](const XMLElement *entry) {
        if (!found && hasTag(entry, "groupEntry") && attributeText(entry, "name") == name)
            found = entry;
    });
    return found;
}

// Tries the exact name first, so a longer or shorter relative cannot shadow it. After that the
// first entry in document order wins, not the closest: with entries "ab" and "abc", the name
// "abcd" gives "ab".
const XMLElement *PropertyValueGroupClass::findEntryByPrefix(const QString &name) const
{
    if (const XMLElement *entry = findGroupEntry(name))
        return entry;
    const XMLElement *found = nullptr;
    forEachChildElement(m_group, [&](const XMLElement *entry) {
        if (found || !hasTag(entry, "groupEntry"))
            return;
        const QString entryName = attributeText(entry, "name");
        const QString aka = attributeText(entry, "aka");
        // The name may extend the entry's name or be the beginning of it, but the aka text only
        // counts as a beginning of the name. An empty aka is excluded because every text starts
        // with the empty text.
        if (name.startsWith(entryName) || entryName.startsWith(name) || (!aka.isEmpty() && name.startsWith(aka)))
            found = entry;
    });
    return found;
}

// Changes the defaults on the shared definitions themselves, not values of one element, so
// whatever reads those defaults afterwards is affected. An unknown entry name uses the group's
// default entry, and if that is missing too nothing happens.
void PropertyValueGroupClass::applyEntryDefaults(ProjectSystem *system, const QString &entryName) const
{
    const XMLElement *entry = findGroupEntry(entryName);
    if (!entry)
        entry = findGroupEntry(defaultValue());
    forEachChildElement(entry, [&](const XMLElement *child) {
        if (!hasTag(child, "property"))
            return;
        // Properties that the system does not know are passed over, and the remaining children are
        // still applied.
        if (PropertyClass *definition = system->findPropertyClass(attributeText(child, "name")))
            definition->setDefaultValue(attributeText(child, "value"));
    });
}

// Matches by the beginning of the name, so "libcxx" and "libcxx_x" both count, while STLport has
// to match in full. groupsInScope uses the answer to leave these groups out for callers that do
// not want C++ libraries.
bool PropertyValueGroupClass::isCppLibraryGroup() const
{
    const QString name = groupName();
    return name.startsWith(QLatin1String("libcxx")) || name == QLatin1String("STLport");
}

// Looks through all entries of the group, not just the chosen one, and so answers whether some
// choice could define a preprocessor symbol.
bool PropertyValueGroupClass::hasDefinitions() const
{
    bool found = false;
    forEachChildElement(m_group, [&](const XMLElement *entry) {
        if (found || !hasTag(entry, "groupEntry"))
            return;
        forEachChildElement(entry, [&](const XMLElement *child) { found = found || hasTag(child, "cdefine"); });
    });
    return found;
}

// ---- PropertyValueGroupValue

PropertyValueGroupValue::PropertyValueGroupValue(ProjectSystem *system, const PropertyValueGroupClass *definition,
                                                 ProjectElement *element, const QString &configuration)
    : ProjectPropertyValue(system, definition, configuration, element)
    , m_group(definition)
{
}

// The copy is bound to the same system, definition, element and configuration rather than holding
// a text of its own.
std::unique_ptr<PropertyValue> PropertyValueGroupValue::clone() const
{
    return std::make_unique<PropertyValueGroupValue>(projectSystem(), m_group, element(), configuration());
}

QString PropertyValueGroupValue::description() const
{
    QString result = m_group->description();
    const XMLElement *entry = m_group->findGroupEntry(propertyValue());
    // Without a leading child element there is nothing to list, and the plain description is
    // returned instead of one followed by an empty list.
    if (!entry || !entry->firstChild() || !entry->firstChild()->isElement())
        return result;
    result += QStringLiteral("<ul>");
    forEachChildElement(entry, [&](const XMLElement *child) {
        result += QStringLiteral("<li><b>") + text(child->name()) + QStringLiteral("</b> ");
        const bool hasName = child->hasAttribute("name");
        const bool hasValue = child->hasAttribute("value");
        // Names, values and configurations are escaped because the result is HTML. A cdefine child
        // with name A, value 1 and configuration Debug reads "cdefine A=1(Debug)", the tag being
        // shown in bold.
        if (hasName)
            result += htmlEscape(attributeText(child, "name"));
        if (hasName && hasValue)
            result += QLatin1Char('=');
        if (hasValue)
            result += htmlEscape(attributeText(child, "value"));
        if (child->hasAttribute("configuration"))
            result += QLatin1Char('(') + htmlEscape(attributeText(child, "configuration")) + QLatin1Char(')');
        result += QStringLiteral("</li>");
    });
    return result + QStringLiteral("</ul>");
}

// Choosing an entry carries out its children on the element first and records the choice last.
// "property" children set properties and "file" children exchange or add files; children with
// other tags are left to the registry, which reads them from the chosen entry whenever options,
// libraries or macros are asked for.
void PropertyValueGroupValue::setPropertyValue(const QString &entryName)
{
    ProjectSystem *system = projectSystem();
    ProjectElement *target = element();
    const XMLElement *entry = m_group->findGroupEntry(entryName);
    // An unknown name borrows the children of the default entry, yet the name given by the caller
    // is what gets stored at the end.
    if (!entry)
        entry = m_group->findGroupEntry(m_group->defaultValue());
    forEachChildElement(entry, [&](const XMLElement *child) {
        if (hasTag(child, "property")) {
            const QString name = attributeText(child, "name");
            QString childConfiguration = attributeText(child, "configuration");
            // A child without a configuration of its own writes to the configuration this value is
            // bound to.
            if (childConfiguration.isEmpty())
                childConfiguration = configuration();
            const QString value = attributeText(child, "value");
            // A property with a definition goes through the normal setter. One without is written
            // by its bare name on the element's configuration node, which is created as a public
            // configuration when the element has none of that name.
            if (PropertyClass *definition = system->findPropertyClass(target, name)) {
                system->setPropertyValue(target, definition, childConfiguration, value);
            } else {
                ProjectElement *holder = target->configuration(childConfiguration);
                if (!holder)
                    holder = system->createConfiguration(target, childConfiguration,
                                                         ProjectSystem::PublicConfiguration);
                system->setElementProperty(holder, name, value);
            }
        } else if (hasTag(child, "file")) {
            ProjectElement *folder = system->findChildFolder(target, attributeText(child, "folder"));
            // Without the named folder this file child is skipped; the return ends only the
            // visitor's call, so the later children are still handled.
            if (!folder)
                return;
            const QString name = attributeText(child, "name");
            const QString fileName = attributeText(child, "file_name");
            // The file is looked up by the name the entry gives it, not by its path. If one entry
            // has "startup" as a.c and another has it as b.c, switching between them changes the
            // path of the one element instead of adding a second file.
            if (ProjectElement *file = system->findElementByName(folder, name)) {
                // An unchanged path leaves the element alone, so choosing the same entry again
                // does not mark it as modified.
                if (file->fileName() != fileName) {
                    file->setFileName(fileName);
                    if (system->trackChanges())
                        file->setModified(true);
                    system->forgetMacroPaths(file);
                }
            } else if (ProjectElement *added = system->addFile(folder, fileName)) {
                // Gives the new file the entry's name, which is what the lookup above searches for
                // when another entry is chosen later.
                added->setDisplayName(name);
            }
        }
    });
    // Stored even if the name matches no entry, so propertyValue can later return a name for which
    // findGroupEntry gives null. The readers in this code cope with that by treating the entry as
    // having no children.
    system->setPropertyValue(target, m_group, configuration(), entryName);
}

// Reads what the chosen entry would set, without looking at the element's own value for that
// property. Unlike setPropertyValue it does not turn to the default entry, so an unknown choice
// gives an empty text.
QString PropertyValueGroupValue::entryPropertyValue(const QString &propertyName,
                                                    const QString &wantedConfiguration) const
{
    QString value;
    bool found = false;
    forEachChildElement(m_group->findGroupEntry(propertyValue()), [&](const XMLElement *child) {
        // The configuration has to match literally, with no inheritance: an empty
        // wantedConfiguration finds the children that name none. The separate flag lets a first
        // match with an empty value stand against later ones.
        if (!found && hasTag(child, "property") && attributeText(child, "name") == propertyName
            && attributeText(child, "configuration") == wantedConfiguration) {
            value = attributeText(child, "value");
            found = true;
        }
    });
    return value;
}

// ---- PropertyValueGroupFile

PropertyValueGroupFile::PropertyValueGroupFile(ProjectSystem *system, const QString &path)
    : XMLPP2(*system->macros())
    , m_path(path)
    , m_system(system)
{
}

// The definitions point into the tree: they go first.
PropertyValueGroupFile::~PropertyValueGroupFile()
{
    // The list holds plain pointers to the definitions that m_groups owns, so it is emptied before
    // they are deleted.
    m_groupList.clear();
    m_groups.clear();
}

// Meant to be called once on a new object, because groups are appended and none are cleared. False
// means that the text could not be loaded or has no root element, and both callers then discard
// the object.
bool PropertyValueGroupFile::load(bool library)
{
    if (!loadPreprocessed(m_path, QString(), true))
        return false;
    const XMLElement *root = rootElement();
    if (!root)
        return false;
    // This is the time isUpToDate compares with, so a file that has been changed on disk is
    // noticed on the next request.
    m_modificationTime = fileTime(m_path);
    forEachChildElement(root, [&](const XMLElement *child) {
        if (!hasTag(child, "group"))
            return;
        // The definitions keep pointers into this object's XML tree and are held one by one
        // through unique_ptr, so their addresses stay the same while the container grows.
        m_groups.push_back(std::make_unique<PropertyValueGroupClass>(child, library));
        m_groupList.append(m_groups.back().get());
    });
    return true;
}

// Tests for equality rather than for a newer time, so putting back an older copy of the file also
// causes a reload.
bool PropertyValueGroupFile::isUpToDate() const
{
    return fileTime(m_path) == m_modificationTime;
}

void PropertyValueGroupFile::warning(const QString &message)
{
    logWarning(message);
}

// ---- PropertyValueGroupLibraryFiles

PropertyValueGroupLibraryFiles::PropertyValueGroupLibraryFiles(const QString &directory, ProjectSystem *system)
    : m_directory(directory)
    , m_system(system)
{
}

PropertyValueGroupLibraryFiles::~PropertyValueGroupLibraryFiles() = default;

// Scans the directory on the first call and then answers from m_groups until m_scanned is reset.
// The reference is to the member itself, so a later scan or unload changes what the caller sees
// through it.
const QList<PropertyValueGroupClass *> &PropertyValueGroupLibraryFiles::groups()
{
    if (m_scanned)
        return m_groups;
    // Files are marked unseen first and marked seen again when the scan meets them unchanged; what
    // is still unseen at the end has vanished or been superseded.
    for (const auto &file : m_loaded)
        file->setSeen(false);
    bool changed = false;
    // Expanded at scan time, not in the constructor, so the directory follows the macro's value at
    // that moment.
    const QString directory = m_system->macros()->expandSystemMacros(m_directory);
    const QDir dir(directory);
    if (!directory.isEmpty() && dir.exists()) {
        // Sorting by name gives files loaded in one scan a fixed order, which matters because
        // lookups take the first group that fits.
        const QStringList entries = dir.entryList(QDir::Dirs | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString &entry : entries) {
            // "." and ".." are read too (a file in the directory itself or
            // in its parent); other hidden directories are not.
            if (entry.startsWith(QLatin1Char('.')) && entry != QLatin1String(".") && entry != QLatin1String(".."))
                continue;
            const QString path = dir.absoluteFilePath(entry) + QStringLiteral("/propertyGroups.xml");
            if (!QFileInfo(path).isFile())
                continue;
            auto known = std::find_if(m_loaded.begin(), m_loaded.end(),
                                      [&](const auto &file) { return file->path() == path; });
            // A known file that has changed on disk is not refreshed in place. It stays unseen, a
            // new object is loaded beside it, and the sweep below retires the old one.
            if (known != m_loaded.end() && (*known)->isUpToDate()) {
                (*known)->setSeen(true);
                continue;
            }
            auto file = std::make_unique<PropertyValueGroupFile>(m_system, path);
            // A file that does not load is passed over and the scan goes on. If it replaces an
            // earlier version, that version is retired all the same, so its groups disappear from
            // the set.
            if (file->load(true)) {
                m_loaded.push_back(std::move(file));
                changed = true;
            }
        }
    } else {
        changed = !m_loaded.empty();
    }
    // The iterator moves on only when an element is kept, as erase already returns the following
    // one.
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        if ((*it)->seen()) {
            ++it;
            continue;
        }
        // Retired files are parked rather than deleted, because definitions handed out earlier
        // still point into their trees. They live until unload.
        m_replaced.push_back(std::move(*it));
        it = m_loaded.erase(it);
        changed = true;
    }
    // The flat list is rebuilt only when the set of files changed, and follows the order of
    // m_loaded, where a reloaded file stands at the end.
    if (changed) {
        m_groups.clear();
        for (const auto &file : m_loaded)
            m_groups.append(file->groups());
    }
    m_scanned = true;
    return m_groups;
}

// Drops the plain pointers before the files that own the definitions. Definitions obtained from
// groups() are invalid from here on, and the next call of groups() scans again.
void PropertyValueGroupLibraryFiles::unload()
{
    m_groups.clear();
    m_loaded.clear();
    m_replaced.clear();
    m_scanned = false;
}

// ---- PropertyValueGroupRegistry

PropertyValueGroupRegistry::PropertyValueGroupRegistry(ProjectSystem *system)
    : m_system(system)
    , m_packageLibraries(QStringLiteral("$(PackagesDir)/libraries"), system)
    , m_targets(QStringLiteral("$(StudioDir)/targets"), system)
    , m_samples(QStringLiteral("$(StudioDir)/samples"), system)
    , m_sources(QStringLiteral("$(StudioDir)/source"), system)
{
}

PropertyValueGroupRegistry::~PropertyValueGroupRegistry()
{
    unload();
}

// Deletes current and replaced files alike, so pointers to group definitions must not be kept
// across this call. The registry itself stays usable and loads files again on request.
void PropertyValueGroupRegistry::unload()
{
    m_loaded.clear();
    m_replaced.clear();
    m_failures.clear();
    m_packageLibraries.unload();
    m_targets.unload();
    m_samples.unload();
    m_sources.unload();
}

// Finds or loads the file whose path text equals the name exactly; two spellings of one path would
// be two files. The empty name and "None" stand for no group file and record no failure.
PropertyValueGroupFile *PropertyValueGroupRegistry::groupFile(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("None"))
        return nullptr;
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if ((*it)->path() != name)
            continue;
        if ((*it)->isUpToDate())
            return it->get();
        // The outdated file is kept alive for definitions that are still in use, while the new
        // content is loaded into a separate object.
        m_replaced.push_back(std::move(*it));
        m_loaded.erase(it);
        // The erase has invalidated the iterator, so the loop must not go on.
        break;
    }
    auto file = std::make_unique<PropertyValueGroupFile>(m_system, name);
    if (!file->load(false)) {
        // Only the reason is remembered, not a negative result: the next request for this name
        // tries the load again, and a success then removes the entry.
        m_failures.insert(name, file->loadFailureText());
        return nullptr;
    }
    m_failures.remove(name);
    m_loaded.push_back(std::move(file));
    return m_loaded.back().get();
}

// Builds the search order: the project's own file, then the sources, packages, targets and samples
// of the installation. The order matters, because findGroupClass returns the first match. A null
// file just leaves out the first part, and the C++ library filter is applied to sources and
// packages only.
QList<PropertyValueGroupClass *> PropertyValueGroupRegistry::groupsInScope(PropertyValueGroupFile *file,
                                                                           bool includeCppLibraries)
{
    QList<PropertyValueGroupClass *> groups;
    if (file)
        groups = file->groups();
    for (PropertyValueGroupClass *group : m_sources.groups()) {
        if (includeCppLibraries || !group->isCppLibraryGroup())
            groups.append(group);
    }
    // Collects the names from the project's file and the sources, so that a package group of the
    // same name is left out. If the file defines "clock" and a package does as well, only the
    // file's group is listed.
    QSet<QString> listed;
    for (const PropertyValueGroupClass *group : std::as_const(groups))
        listed.insert(group->groupName());
    for (PropertyValueGroupClass *group : m_packageLibraries.groups()) {
        if (!includeCppLibraries && group->isCppLibraryGroup())
            continue;
        const QString name = group->groupName();
        if (listed.contains(name))
            continue;
        listed.insert(name);
        groups.append(group);
    }
    // Target and sample groups are added without the name check, so groups with equal names can
    // appear here side by side; findGroupClass separates them by target code.
    groups.append(m_targets.groups());
    groups.append(m_samples.groups());
    return groups;
}

// The name alone may not be unique, so a group that does not apply to the target is passed over
// and the search continues. Null means that no group in scope fits both.
PropertyValueGroupClass *PropertyValueGroupRegistry::findGroupClass(PropertyValueGroupFile *file,
                                                                    const QString &name, bool includeCppLibraries,
                                                                    quint32 targetCode)
{
    const QList<PropertyValueGroupClass *> groups = groupsInScope(file, includeCppLibraries);
    for (PropertyValueGroupClass *group : groups) {
        if (group->groupName() == name && group->appliesToTarget(targetCode))
            return group;
    }
    return nullptr;
}

// Decides whether a child of a chosen entry counts for this element and configuration. The two
// conditions are optional and both must hold; a child with neither attribute applies.
bool entryChildApplies(ProjectSystem *system, const XMLElement *child, ProjectElement *element,
                       const QString &configuration)
{
    if (child->hasAttribute("configuration")) {
        const QString wanted = attributeText(child, "configuration");
        // A child for Debug applies in Debug itself and in a configuration that inherits from
        // Debug. One for the common configuration applies everywhere, and the inheritance list is
        // only fetched when the two cheaper comparisons fail.
        if (wanted != commonConfiguration && wanted != configuration
            && !system->inheritedConfigurations(element, configuration).contains(wanted))
            return false;
    }
    if (child->hasAttribute("property")) {
        const PropertyClass *definition = system->findPropertyClass(element, attributeText(child, "property"));
        // A condition on an undefined property cannot be met, so the child is dropped rather than
        // applied unconditionally.
        if (!definition)
            return false;
        // Compares the property's value in the requested configuration as exact text, so case and
        // spacing count.
        if (system->propertyValue(element, definition, configuration) != attributeText(child, "property_value"))
            return false;
    }
    return true;
}

// The shared walk behind the option, library and package lists. For each group in scope it reads
// the element's value, finds the entry of that name and hands over the children with the wanted
// tag whose conditions hold. Results therefore follow scope order, then document order. A value
// that names no entry contributes nothing, as there is no turn to the default entry here.
template<typename Visitor>
void PropertyValueGroupRegistry::visitEntryChildren(PropertyValueGroupFile *file, ProjectElement *element,
                                                    const QString &configuration, bool includeCppLibraries,
                                                    const char *tag, const Visitor &visit)
{
    const QList<PropertyValueGroupClass *> groups = groupsInScope(file, includeCppLibraries);
    for (PropertyValueGroupClass *group : groups) {
        const XMLElement *entry = group->findGroupEntry(m_system->propertyValue(element, group, configuration));
        forEachChildElement(entry, [&](const XMLElement *child) {
            if (hasTag(child, tag) && entryChildApplies(m_system, child, element, configuration))
                visit(child);
        });
    }
}

void PropertyValueGroupRegistry::definitionOptions(PropertyValueGroupFile *file, ProjectElement *element,
                                                   const QString &configuration, bool includeCppLibraries,
                                                   QStringList &list)
{
    visitEntryChildren(file, element, configuration, includeCppLibraries, "cdefine", [&](const XMLElement *child) {
        QString option = QStringLiteral("-D") + attributeText(child, "name");
        // The presence of the attribute decides, not its content: name A gives "-DA", value 1
        // gives "-DA=1", and an empty value gives "-DA=", which defines the symbol as empty. The
        // value is passed on without macro expansion.
        if (child->hasAttribute("value"))
            option += QLatin1Char('=') + attributeText(child, "value");
        list.append(option);
    });
}

void PropertyValueGroupRegistry::includeOptions(PropertyValueGroupFile *file, ProjectElement *element,
                                                const QString &configuration, bool includeCppLibraries,
                                                QStringList &list)
{
    visitEntryChildren(file, element, configuration, includeCppLibraries, "cinclude", [&](const XMLElement *child) {
        // A child without a value is skipped, since a bare "-I" would take the next option as its
        // directory. Macros are expanded for the element and configuration being built.
        if (child->hasAttribute("value"))
            list.append(QStringLiteral("-I")
                        + m_system->expandBuildMacros(element, attributeText(child, "value"), configuration));
    });
}

// Returns a new list, unlike its neighbours, which append to the caller's. The library is taken
// from the name attribute and macro-expanded.
QStringList PropertyValueGroupRegistry::libraries(PropertyValueGroupFile *file, ProjectElement *element,
                                                  const QString &configuration, bool includeCppLibraries)
{
    QStringList list;
    visitEntryChildren(file, element, configuration, includeCppLibraries, "library", [&](const XMLElement *child) {
        list.append(m_system->expandBuildMacros(element, attributeText(child, "name"), configuration));
    });
    return list;
}

void PropertyValueGroupRegistry::groupPackages(PropertyValueGroupFile *file, ProjectElement *element,
                                               const QString &configuration, bool includeCppLibraries,
                                               QStringList &list)
{
    visitEntryChildren(file, element, configuration, includeCppLibraries, "package", [&](const XMLElement *child) {
        // Package names may contain build macros and are expanded before they are added; repeated
        // names are kept.
        list.append(m_system->expandBuildMacros(element, attributeText(child, "name"), configuration));
    });
}

// Adds each group's name with the chosen value, then the "macro" children of the chosen entry. C++
// library groups are left out whatever the project is, and a value that matches no entry still
// gets its own macro.
void PropertyValueGroupRegistry::addGroupMacros(PropertyValueGroupFile *file, ProjectElement *element,
                                                const QString &configuration, MacroMap &macros)
{
    const QList<PropertyValueGroupClass *> groups = groupsInScope(file, false);
    for (PropertyValueGroupClass *group : groups) {
        const QString value = m_system->propertyValue(element, group, configuration);
        macros.insert(group->groupName(), value);
        forEachChildElement(group->findGroupEntry(value), [&](const XMLElement *child) {
            if (hasTag(child, "macro") && entryChildApplies(m_system, child, element, configuration))
                macros.insert(attributeText(child, "name"), attributeText(child, "value"));
        });
    }
}

// ---- writing the chosen entries into a project

namespace {

// The entry children written into a project, and the property each extends.
struct EntryChildKind
{
    const char *tag;
    const char *property;
};

// Tags missing from this table, such as "package", "property" and "file", are not written into the
// project by applyGroupEntries. The tags must match those the registry's readers use.
constexpr EntryChildKind entryChildKinds[] = {
    {"cdefine", "c_preprocessor_definitions"},
    {"cinclude", "c_user_include_directories"},
    {"library", "linker_additional_files"},
    {"macro", "macros"},
};

const EntryChildKind *entryChildKind(const XMLElement *child)
{
    for (const EntryChildKind &kind : entryChildKinds) {
        if (hasTag(child, kind.tag))
            return &kind;
    }
    // Null tells the caller to pass over the child.
    return nullptr;
}

// "name", "name=value" or "value", as the child's kind writes it.
QString entryChildText(const XMLElement *child)
{
    if (hasTag(child, "cinclude"))
        return attributeText(child, "value");
    QString text = attributeText(child, "name");
    // A macro gets the equals sign even without a value, so A becomes "A=", whereas a cdefine
    // without a value stays "A". A library is its name alone.
    if (hasTag(child, "macro") || (hasTag(child, "cdefine") && child->hasAttribute("value")))
        text += QLatin1Char('=') + attributeText(child, "value");
    return text;
}

} // namespace

// Copies the effect of the chosen entries into the element's own properties, so that they hold
// without the group file. Items are appended with no check for equal ones, so a second call adds
// them again.
void PropertyValueGroupLibraryFiles::applyGroupEntries(PropertyValueGroupFile *file, ProjectElement *element,
                                                       const QString &configuration)
{
    if (!file || !element)
        return;
    ProjectSystem *system = file->system();
    const PropertyClass *macros = system->findPropertyClass(QStringLiteral("macros"));
    // The file's own groups are never library groups; the shared library
    // files' groups, which the project reaches through the installation,
    // are not written into it.
    for (const PropertyValueGroupClass *group : file->groups()) {
        if (group->isLibraryGroup())
            continue;
        const QString entryName = system->propertyValue(element, group, configuration);
        // Records the choice itself as a macro, for example "clock=fast", in the common
        // configuration, even though the choice was read for the given one.
        if (macros)
            system->appendToLocalPropertyValue(element, commonConfiguration, macros,
                                               group->groupName() + QLatin1Char('=') + entryName);
        forEachChildElement(group->findGroupEntry(entryName), [&](const XMLElement *child) {
            const EntryChildKind *kind = entryChildKind(child);
            if (!kind || !entryChildApplies(system, child, element, configuration))
                return;
            // A kind whose property the project system does not define has
            // nowhere to go.
            const PropertyClass *definition = system->findPropertyClass(QString::fromLatin1(kind->property));
            if (!definition)
                return;
            // The configuration argument decides which entry is chosen and which children apply,
            // but not where they go: a child without a configuration is written to the common one.
            const QString childConfiguration =
                child->hasAttribute("configuration") ? attributeText(child, "configuration") : commonConfiguration;
            system->appendToLocalPropertyValue(element, childConfiguration, definition, entryChildText(child));
        });
    }
}

// ---- ProjectSystem

PropertyValueGroupRegistry &ProjectSystem::propertyValueGroups()
{
    // Created on first use, so a system that never asks for groups does not build the registry.
    if (!m_propertyValueGroups)
        m_propertyValueGroups = std::make_unique<PropertyValueGroupRegistry>(this);
    return *m_propertyValueGroups;
}

// The group file named by the element's property_groups_file_path, or null.
// Its name is expanded with the build macros, as the build's options and
// libraries and the load's warning name it: the property editor writes a
// file of the project's folder as $(ProjectDir)/...
PropertyValueGroupFile *ProjectSystem::propertyValueGroupFile(ProjectElement *element, const QString &configuration)
{
    const QString name = resolvedPropertyValue(element, propertyGroupsFilePathProperty(), configuration);
    // Null here covers an empty name, the name "None" and a file that does not load. Callers can
    // pass it on to the registry, which then works with the installation's groups alone.
    return name.isEmpty() ? nullptr : propertyValueGroups().groupFile(name);
}

// The element's own value, ';' and the text as one list item (the item
// alone when there is no value): a ';' or '\\' in the text is escaped, so
// that the list reads back with the text whole.
void ProjectSystem::appendToLocalPropertyValue(ProjectElement *element, const QString &configuration,
                                               const PropertyClass *definition, const QString &text)
{
    QString value;
    // Starts from the element's local value, so inherited items are not copied into it.
    if (element)
        element->localPropertyValue(configuration, definition, value);
    // With the value "a;b", appending the text "c;d" stores "a;b;c\;d", which reads back as three
    // items, not four.
    const QString item = escapeListItem(text);
    setPropertyValue(element, definition, configuration, value.isEmpty() ? item : value + QLatin1Char(';') + item);
}

// Every registered definition's value and every group's, by name.
QMap<QString, QString> ProjectSystem::allPropertyValues(ProjectElement *element, const QString &configuration)
{
    QMap<QString, QString> values;
    for (auto it = m_propertyTable.map().cbegin(); it != m_propertyTable.map().cend(); ++it)
        values.insert(it.key(), propertyValue(element, it.value(), configuration));
    PropertyValueGroupFile *file = propertyValueGroupFile(element, configuration);
    // C++ library groups are included only when the element is a C++ project in this
    // configuration.
    const QList<PropertyValueGroupClass *> groups =
        propertyValueGroups().groupsInScope(file, isCppProject(element, configuration));
    for (PropertyValueGroupClass *group : groups) {
        // A registered definition takes precedence over a group of the same name, and among groups
        // the first in scope order is kept.
        if (!values.contains(group->groupName()))
            values.insert(group->groupName(), propertyValue(element, group, configuration));
    }
    return values;
}

PropertyValueGroupClass *ProjectSystem::findPropertyValueGroupClass(const QString &groupFileName,
                                                                    const QString &groupName,
                                                                    bool includeCppLibraries, quint32 targetCode)
{
    PropertyValueGroupRegistry &registry = propertyValueGroups();
    // An empty name or "None" gives a null file, and the search then covers only the groups of the
    // installation.
    return registry.findGroupClass(registry.groupFile(groupFileName), groupName, includeCppLibraries, targetCode);
}

// The macros of the groups in scope of the element (each group's name
// with its value, then the chosen entries' "macro" children). The group
// file is named by property_groups_file_path expanded with the macro
// table and the macros already in `macros`, so buildMacros can call this
// without recursing: it has the element's names and folders (ProjectDir,
// SolutionDir, ...) there by then, and a file the property editor wrote
// as $(ProjectDir)/... is the one the build's options read.
void ProjectSystem::addPropertyValueGroupMacros(ProjectElement *element, const QString &configuration,
                                                MacroMap &macros)
{
    if (!element)
        return;
    PropertyValueGroupRegistry &registry = propertyValueGroups();
    PropertyValueGroupFile *file = registry.groupFile(
        m_macros->expand(macros, propertyValue(element, propertyGroupsFilePathProperty(), configuration), true, true));
    // Called even when the file is null, because the installation's groups contribute macros of
    // their own.
    registry.addGroupMacros(file, element, configuration, macros);
}

// Deletes every loaded group file and leaves the library sets unscanned
// (closing a solution); definitions made from the groups go with them.
void ProjectSystem::unloadPropertyValueGroups()
{
    // Tested directly instead of through propertyValueGroups(), which would create a registry just
    // to empty it.
    if (m_propertyValueGroups)
        m_propertyValueGroups->unload();
}

void ProjectSystem::invalidatePackageLibraryGroups()
{
    propertyValueGroups().invalidatePackageLibraries();
}

// ---- group files that do not load

namespace {

// Goes down into nested solutions but not into projects or other kinds of element, so projects are
// found only directly beneath a solution.
void collectUnloadedGroupFiles(ProjectSystem *system, ProjectElement *element, const QString &configuration,
                               QMap<QString, QStringList> &files)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Solution) {
            collectUnloadedGroupFiles(system, child, configuration, files);
            continue;
        }
        if (child->kind() != ProjectElement::Project)
            continue;
        // Named as the build's options and libraries name it
        // (propertyValueGroupFile).
        const QString name =
            system->resolvedPropertyValue(child, system->propertyGroupsFilePathProperty(), configuration);
        // The two name tests come first because groupFile returns null for these names as well,
        // and a project without a group file would otherwise be reported. The call also attempts
        // the load, leaving the reason for a failure in the registry.
        if (name.isEmpty() || name == QLatin1String("None") || system->propertyValueGroups().groupFile(name))
            continue;
        // Two projects of one name (one per target of a converted
        // project) are named once.
        QStringList &projects = files[name];
        if (!projects.contains(system->elementName(child)))
            projects.append(system->elementName(child));
    }
}

} // namespace

// A null system or one without a solution gives an empty map. Otherwise the keys are the resolved
// file names that failed to load, in sorted order, with the names of the projects that use them.
QMap<QString, QStringList> unloadedGroupFiles(ProjectSystem *system, const QString &configuration)
{
    QMap<QString, QStringList> files;
    if (system && system->solution())
        collectUnloadedGroupFiles(system, system->solution(), configuration, files);
    return files;
}

// For f.xml, projects A and B and the failure "cannot be read" the text is: property groups file
// f.xml of projects 'A', 'B' cannot be read; its groups are not used. With no projects the middle
// part is left out, so the failure has to read as a predicate.
QString groupFileLoadWarning(const QString &file, const QString &failure, const QStringList &projects)
{
    QString text = QStringLiteral("property groups file ") + file;
    if (!projects.isEmpty()) {
        QStringList quoted;
        for (const QString &project : projects)
            quoted.append(QLatin1Char('\'') + project + QLatin1Char('\''));
        text += (projects.size() == 1 ? QStringLiteral(" of project ") : QStringLiteral(" of projects "))
                + quoted.join(QStringLiteral(", "));
    }
    return text + QLatin1Char(' ') + failure + QStringLiteral("; its groups are not used");
}
