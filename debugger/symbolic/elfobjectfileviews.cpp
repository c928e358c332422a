#include "debugger/symbolic/elfobjectfileviews.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <algorithm>

ElfObjectFileViews::ElfObjectFileViews(ElfDwarfFiles &files) : m_files(files) {}

ElfObjectFileViews::~ElfObjectFileViews()
{
    clear();
}

ObjectFileInterface *ElfObjectFileViews::open(const Path &path, bool withoutDebugInformation,
                                              const ElfLoadParameters &reading)
{
    if (!ElfFile::isElfFile(path.toString(), nullptr))
        return nullptr;
    const auto known = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        return !entry.stale && entry.file->path() == path
               && entry.withoutDebugInformation == withoutDebugInformation;
    });
    if (known != m_entries.end()) {
        if (m_files.isCurrent(known->file)) {
            ++known->useCount;
            return known->view.get();
        }
        // Changed on disk. Giving back a use here that this request never
        // had would delete the view under a window that still shows it:
        // the old view lives until its holders close it, and is never
        // handed out again.
        known->stale = true;
    }
    ElfDwarfFile *file = nullptr;
    try {
        file = m_files.open(path, !withoutDebugInformation, reading.offset, reading.ignoreAranges,
                            reading.ignoreFrame, reading.useSections, reading.limit);
    } catch (const HException &) {
        return nullptr;
    }
    if (!file)
        return nullptr;
    m_entries.push_back({std::make_unique<ElfDwarfObjectFileInterface>(file), file, withoutDebugInformation, 1});
    return m_entries.back().view.get();
}

void ElfObjectFileViews::close(ObjectFileInterface *view)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry &e) { return e.view.get() == view; });
    if (entry == m_entries.end())
        return;
    if (--entry->useCount <= 0)
        release(entry);
}

void ElfObjectFileViews::release(std::vector<Entry>::iterator entry)
{
    ElfDwarfFile *file = entry->file;
    m_entries.erase(entry);
    m_files.close(file);
}

void ElfObjectFileViews::clear()
{
    while (!m_entries.empty())
        release(m_entries.end() - 1);
}

void ElfObjectFileViews::retire()
{
    for (Entry &entry : m_entries)
        entry.stale = true;
}

int ElfObjectFileViews::useCount(const ObjectFileInterface *view) const
{
    for (const Entry &entry : m_entries) {
        if (entry.view.get() == view)
            return entry.useCount;
    }
    return 0;
}

bool ElfObjectFileViews::holds(const ElfDwarfFile *file) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.file == file; });
}
