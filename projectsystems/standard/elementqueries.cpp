// Map files, memory segments and queries on elements.

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/builder.h"
#include "project/memorymap.h"
#include "settings/macros/escapedlist.h"
#include "support/memoryrange.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

// Answers false, with `mapFile` untouched, unless the property is exactly "Yes". The output file
// serves just to derive a name when none is set.
bool StandardProjectSystem::mapFilePath(ProjectElement *element, const QString &configuration,
                                        const QString &outputFile, QString &mapFile)
{
    if (value(element, QStringLiteral("linker_map_file"), configuration) != QLatin1String("Yes"))
        return false;
    mapFile = resolvedValue(element, QStringLiteral("linker_map_file_name"), configuration);
    if (mapFile.isEmpty()) {
        const QFileInfo info(outputFile);
        // completeBaseName() cuts at the last dot: /out/app.v2.elf gives /out/app.v2.map.
        mapFile = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".map");
    }
    return true;
}

bool StandardProjectSystem::executableMapFileName(ProjectElement *element, const QString &configuration,
                                                  QString &mapFile)
{
    const QString output = outputFilePath(OutputKind::LinkExecutable, element, configuration, true);
    return mapFilePath(element, configuration, output, mapFile);
}

// Null stands both for no file located and for a file that failed to load, so memorySegments()
// falls back to the property in either case.
std::unique_ptr<MemoryMap> StandardProjectSystem::loadMemoryMap(ProjectElement *element,
                                                                const QString &configuration, Builder *builder)
{
    QString path;
    if (!locateMemoryMapFile(element, configuration, path, builder))
        return nullptr;
    return loadMemoryMapFile(path, value(element, QStringLiteral("linker_memory_map_macros"), configuration), true);
}

std::unique_ptr<MemoryMap> StandardProjectSystem::loadMemoryMapFile(const QString &fileName,
                                                                    const QString &macroList, bool flag)
{
    if (!macros())
        return nullptr;
    auto map = std::make_unique<MemoryMap>(*macros());
    if (!map->load(QDir::cleanPath(fileName), macroList, flag))
        return nullptr;
    return map;
}

// The segments of the memory map file (true, also for none); without
// one, those of linker_section_placements_segments, last entry first
// (false when the property has no entries).
bool StandardProjectSystem::memorySegments(ProjectElement *element, const QString &configuration, bool merge,
                                           MemoryRangeList &ranges)
{
    if (std::unique_ptr<MemoryMap> map = loadMemoryMap(element, configuration, nullptr)) {
        for (const MemoryMapElement *segment : map->memorySegments(false)) {
            // The end passed below is inclusive, so an empty segment would end before its start. A
            // start of 0x20000000 with size 0x1000 gives 0x20000FFF.
            if (segment->size() == 0)
                continue;
            int access = MemoryRange::ReadWrite;
            if (segment->isReadOnlyAccess())
                access = MemoryRange::ReadOnly;
            else if (segment->isWriteOnlyAccess())
                access = MemoryRange::WriteOnly;
            else if (segment->isNoAccess())
                access = 3;
            ranges.addRange(segment->start(), segment->start() + segment->size() - 1, access, merge,
                            segment->nameText().toUtf8());
        }
        return true;
    }
    const QList<MemorySegmentEntry> entries = readMemorySegmentEntries(
        resolvedValue(element, QStringLiteral("linker_section_placements_segments"), configuration));
    if (entries.isEmpty())
        return false;
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (!entry->complete)
            continue;
        // Zero is tested on the 32-bit value because that is the one the inclusive end is computed
        // from.
        const quint32 size = quint32(entry->size);
        if (size == 0)
            continue;
        ranges.addRange(entry->start, entry->start + size - 1,
                        entry->isReadOnly() ? MemoryRange::ReadOnly : MemoryRange::ReadWrite, merge,
                        entry->name.toUtf8());
    }
    // True even when the entries were all incomplete or empty and no range was added; the false
    // above means just that the property listed nothing.
    return true;
}

bool StandardProjectSystem::isUnityBuildFolder(ProjectElement *element, const QString &configuration,
                                               int flags)
{
    // Bit 0 of `flags` turns the answer off whatever the folder's properties say.
    if (!element || element->kind() != ProjectElement::Folder || (flags & 1))
        return false;
    return !value(element, QStringLiteral("unity_build_file_name"), configuration).isEmpty();
}

namespace {

// Visits the files below the element (the element first) depth first in
// document order, until `visit(file)` answers true. Nodes that are not
// solution elements (comments, text) are passed over: they must not hide the
// files after them.
template<typename Visit>
ProjectElement *firstFileWhere(ProjectElement *element, const Visit &visit)
{
    // An explicit stack in place of recursion. The sibling is pushed before the child, so the
    // child is popped first: for a folder A holding a1, followed by B, the order is A, a1, B.
    std::vector<XMLNode *> stack{element};
    bool first = true;
    while (!stack.empty()) {
        XMLNode *node = stack.back();
        stack.pop_back();
        // Missing siblings and children are pushed as null and dropped here.
        if (!node)
            continue;
        // The starting element's own siblings lie outside the search. For other nodes the sibling
        // goes on the stack before the kind is tested, so a skipped comment or configuration hides
        // its own children but not what follows it.
        if (!first)
            stack.push_back(node->nextSibling());
        first = false;
        auto *candidate = asProjectElement(node);
        if (!candidate || candidate->kind() == ProjectElement::Configuration)
            continue;
        if (candidate->kind() == ProjectElement::File && visit(candidate))
            return candidate;
        stack.push_back(candidate->firstChild());
    }
    return nullptr;
}

} // namespace

ProjectElement *StandardProjectSystem::findBuildFileOfType(ProjectElement *element, const QString &configuration,
                                                           const QString &type)
{
    if (!element)
        return nullptr;
    const auto included = [&](ProjectElement *file) {
        return value(file, QStringLiteral("build_exclude_from_build"), configuration) == QLatin1String("No");
    };
    // The memo serves whole projects during a build. A question that arises while the memo's own
    // walk is running is answered by a direct walk, so it does not depend on a list that is still
    // being filled.
    if (!building() || element->kind() != ProjectElement::Project || m_firstFilesOfType.walking())
        return firstFileWhere(element, [&](ProjectElement *file) {
            // The type is compared first, so the exclusion property is looked up just for files
            // that match.
            return fileType(file, configuration) == type && included(file);
        });
    // A build asks this of a project for several types (the link's
    // description files, whether it is C++): one walk answers every type.
    const FirstFilesOfType::Files &files = m_firstFilesOfType.files(
        element, configuration, m_currentToolPropertySet, buildMemoGeneration(), [&](FirstFilesOfType::Files &found) {
            firstFileWhere(element, [&](ProjectElement *file) {
                const QString fileType = this->fileType(file, configuration);
                const auto known = std::find_if(found.cbegin(), found.cend(),
                                                [&](const auto &entry) { return entry.first == fileType; });
                // An excluded file leaves its type open: with a.ld excluded and b.ld included,
                // both of one type, the entry is b.ld, as in the direct walk. Later files of a
                // known type change nothing.
                if (known == found.cend() && included(file))
                    found.emplace_back(fileType, file);
                // Never accepting a file makes the walk run to the end and gather the types in one
                // pass.
                return false;
            });
        });
    const auto answer =
        std::find_if(files.cbegin(), files.cend(), [&](const auto &entry) { return entry.first == type; });
    return answer == files.cend() ? nullptr : answer->second;
}

QString StandardProjectSystem::debugProjectName(ProjectElement *element, const QString &configuration)
{
    return resolvedValue(element, QStringLiteral("debug_project_name"), configuration);
}
