#include "debugger/symbolic/elfdwarffiles.h"

#include "debugger/symbolic/elfdwarffile.h"

#include <algorithm>

ElfDwarfFiles::ElfDwarfFiles() = default;

ElfDwarfFiles::~ElfDwarfFiles()
{
    clear();
}

ElfDwarfFile *ElfDwarfFiles::open(const Path &path, bool loadDwarf, std::uint32_t offset, bool ignoreAranges,
                                  bool ignoreFrame, bool useSections, std::uint32_t limit)
{
    const ElfLoadParameters wanted{offset, ignoreAranges, ignoreFrame, useSections, limit};
    for (Entry &entry : m_entries) {
        if (!(entry.path == path) || path.lastModified() != entry.modified || !(entry.parameters == wanted))
            continue;
        if (loadDwarf && !entry.dwarfLoaded) {
            entry.file->loadDwarf(ignoreAranges, ignoreFrame, true);
            entry.dwarfLoaded = true;
        }
        ++entry.useCount;
        return entry.file.get();
    }
    // The time is taken before reading, so that a file rewritten meanwhile
    // is read again by the next open.
    const QDateTime modified = path.lastModified();
    std::unique_ptr<ElfDwarfFile> file =
        create(path, loadDwarf, offset, ignoreAranges, ignoreFrame, useSections, limit);
    if (!file)
        return nullptr;
    m_entries.push_front(Entry{path, modified, std::move(file), loadDwarf, wanted, 1});
    return m_entries.front().file.get();
}

std::unique_ptr<ElfDwarfFile> ElfDwarfFiles::create(const Path &path, bool loadDwarf, std::uint32_t offset,
                                                    bool ignoreAranges, bool ignoreFrame, bool useSections,
                                                    std::uint32_t limit)
{
    auto file = std::make_unique<ElfDwarfFile>(path);
    file->load(loadDwarf, offset, ignoreAranges, ignoreFrame, useSections, limit);
    return file;
}

void ElfDwarfFiles::close(ElfDwarfFile *file)
{
    const auto entry = find(file);
    if (entry == m_entries.end())
        return;
    if (--entry->useCount <= 0)
        m_entries.erase(entry);
}

void ElfDwarfFiles::clear()
{
    m_entries.clear();
}

bool ElfDwarfFiles::isCurrent(const ElfDwarfFile *file) const
{
    const auto entry = find(file);
    return entry != m_entries.end() && entry->path.lastModified() == entry->modified;
}

int ElfDwarfFiles::useCount(const ElfDwarfFile *file) const
{
    const auto entry = find(file);
    return entry == m_entries.end() ? 0 : entry->useCount;
}

void ElfDwarfFiles::addReference(const ElfDwarfFile *file)
{
    const auto entry = find(file);
    if (entry != m_entries.end())
        ++entry->useCount;
}

std::list<ElfDwarfFiles::Entry>::iterator ElfDwarfFiles::find(const ElfDwarfFile *file)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [file](const Entry &entry) { return file && entry.file.get() == file; });
}

std::list<ElfDwarfFiles::Entry>::const_iterator ElfDwarfFiles::find(const ElfDwarfFile *file) const
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [file](const Entry &entry) { return file && entry.file.get() == file; });
}
