/*
 * Finds, reads and lends out the register descriptions of a target. The load method takes the path
 * from a target property, or asks the project system for a memory map when that is empty, and both
 * routes share one cache keyed by path. A hit raises the entry's use count, a miss reads the file
 * and starts the count at 1, and release counts down again. The CPU register document bypasses the
 * cache and belongs to the caller.
 */
#include "mainwindow/product/lumoraregisterdescriptions.h"

#include "mainwindow/product/cpuregistersxmlpp2.h"
#include "project/memorymap.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "projectsystems/toolchain/zorvikgccprojectsystem.h"
#include "support/xmldocument.h"
#include "svd/svdfile.h"
#include "target/targetinterface.h"

#include <QFileInfo>

#include <memory>

namespace {

QString targetProperty(TargetInterface *target, const char *key)
{
    return target->projectProperty(QLatin1String(key), true, target->configuration());
}

// Whether the target property named by the element's attribute has one of
// the comma-separated values of the other attribute.
bool propertyMatches(TargetInterface *target, const XMLElement *element, const char *nameAttribute,
                     const char *valuesAttribute)
{
    const QString name = QString::fromUtf8(element->attribute(nameAttribute));
    const QStringList values =
        QString::fromUtf8(element->attribute(valuesAttribute)).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An empty list or a null target gives false. With "M4,,M7" the values tried are "M4" and
    // "M7"; blanks are not trimmed, so they count as part of a value.
    for (const QString &value : values) {
        if (target && target->projectPropertyEquals(name, true, target->configuration(), value))
            return true;
    }
    return false;
}

// An SVD device file read by the project's platform where it has one (it
// adds the core peripherals), else as a plain SVD document.
std::unique_ptr<MemoryMap> readSVDFile(TargetInterface *target, MacroTable &macros, const QString &path)
{
    if (auto *platform = dynamic_cast<ZorvikGCCProjectSystem *>(target->projectSystem()))
        return platform->loadRegisterDefinitions(target->project(), target->configuration(), path);
    auto document = std::make_unique<SVDFile>(macros);
    if (!document->loadFile(path, 0))
        return nullptr;
    return document;
}

} // namespace

LumoraRegisterDescriptions::LumoraRegisterDescriptions(MacroTable *macros) : m_macros(macros) {}

// Deletes the documents whatever their use count, so a pointer obtained from load must not be used
// after this object is gone.
LumoraRegisterDescriptions::~LumoraRegisterDescriptions()
{
    for (const Entry &entry : std::as_const(m_cache))
        delete entry.document;
}

XMLDocument *LumoraRegisterDescriptions::loadCPURegisters(TargetInterface *target, QString &error)
{
    if (!m_macros || !target)
        return nullptr;
    const QString path = targetProperty(target, "debug_cpu_registers_file");
    auto document = std::make_unique<CPURegistersXMLPP2>(*m_macros);
    if (!document->loadPreprocessed(path, QString(), false)) {
        error = QStringLiteral("Failed to load ") + path;
        return nullptr;
    }
    return document.release();
}

bool LumoraRegisterDescriptions::elementApplies(TargetInterface *target, const XMLElement *element)
{
    // An element without a condition applies even when there is no target; one with a condition
    // does not, because propertyMatches needs a target to compare with.
    if (!element || !element->hasAttribute("property"))
        return true;
    if (!propertyMatches(target, element, "property", "value"))
        return false;
    return !element->hasAttribute("property2") || propertyMatches(target, element, "property2", "value2");
}

QString LumoraRegisterDescriptions::definitionFileType(const QString &path)
{
    // The complete suffix starts at the first dot of the file name: "chip.SVD" gives "svd", while
    // "chip.v2.svd" gives "v2.svd" and so counts as a memory map.
    const QString suffix = QFileInfo(path).completeSuffix().toLower();
    if (suffix == QLatin1String("svd"))
        return QStringLiteral("SVD");
    if (suffix == QLatin1String("xml") && xmlFileRootName(path) == "device")
        return QStringLiteral("SVD");
    return QStringLiteral("Memory Map");
}

MemoryMap *LumoraRegisterDescriptions::load(TargetInterface *target, QString &error)
{
    if (!m_macros || !target)
        return nullptr;
    const QString path = targetProperty(target, "debug_register_definition_file");
    return path.isEmpty() ? loadMemoryMapFile(target, error) : loadDefinitionFile(target, path, error);
}

MemoryMap *LumoraRegisterDescriptions::loadDefinitionFile(TargetInterface *target, const QString &path,
                                                          QString &error)
{
    // The cache is asked before the disk, so a document in use is still handed out after its file
    // has gone, and a changed file or type property takes effect only once the last user has
    // released it.
    if (MemoryMap *document = cached(path))
        return document;
    const QFileInfo file(path);
    if (!file.isFile()) {
        // A pipe or a device is there but never read (support/inputfile.h).
        error = QStringLiteral("Cannot access ") + path
                + (file.exists() ? QStringLiteral(": not a regular file") : QString());
        return nullptr;
    }
    QString type = targetProperty(target, "debug_register_definition_file_type");
    if (type.isEmpty() || type == QLatin1String("Default"))
        type = definitionFileType(path);
    std::unique_ptr<MemoryMap> document;
    if (type == QLatin1String("SVD")) {
        document = readSVDFile(target, *m_macros, path);
    } else {
        document = std::make_unique<MemoryMap>(*m_macros);
        if (!document->load(path, QString(), false))
            document.reset();
    }
    if (!document) {
        error = QStringLiteral("Failed to load ") + path;
        return nullptr;
    }
    // Ownership passes from the unique_ptr to the cache here; callers get a borrowed pointer that
    // they return through release.
    return remember(path, document.release());
}

// Without a named file: the project's memory-map file, when it has one.
MemoryMap *LumoraRegisterDescriptions::loadMemoryMapFile(TargetInterface *target, QString &error)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(target->projectSystem());
    QString path;
    // Null with `error` left untouched means that there is no memory map to load, as opposed to
    // one that failed to load.
    if (!system || !target->project()
        || !system->locateMemoryMapFile(target->project(), target->configuration(), path, nullptr))
        return nullptr;
    // The key is the path alone, so a file already loaded as a definition file is shared here as
    // it is, without applying the linker macros again.
    if (MemoryMap *document = cached(path))
        return document;
    auto document = std::make_unique<MemoryMap>(*m_macros);
    if (!document->load(path, targetProperty(target, "linker_memory_map_macros"), true)) {
        error = QStringLiteral("Failed to load ") + path;
        return nullptr;
    }
    return remember(path, document.release());
}

MemoryMap *LumoraRegisterDescriptions::cached(const QString &path)
{
    auto found = m_cache.find(path);
    if (found == m_cache.end())
        return nullptr;
    // Each hit counts as one more user and needs its own release.
    ++found->users;
    return found->document;
}

MemoryMap *LumoraRegisterDescriptions::remember(const QString &path, MemoryMap *document)
{
    // Called only after cached has missed: an insert over an existing key would replace the entry
    // and lose its document and count.
    m_cache.insert(path, Entry{document, 1});
    return document;
}

void LumoraRegisterDescriptions::release(MemoryMap *document)
{
    // The map is keyed by path, so the document is searched for by pointer. Two loads of one file
    // give a count of 2; the first release leaves 1, the second reaches 0 and deletes it.
    for (auto entry = m_cache.begin(); entry != m_cache.end(); ++entry) {
        if (entry->document != document)
            continue;
        if (--entry->users == 0) {
            delete entry->document;
            m_cache.erase(entry);
        }
        // Leaving at once matters, since after the erase the iterator can no longer be advanced.
        return;
    }
}

int LumoraRegisterDescriptions::useCount(const QString &path) const
{
    // For an unknown path, value returns a default Entry with 0 users and adds nothing to the map.
    return m_cache.value(path).users;
}
