#pragma once

#include "support/path.h"

#include <QDateTime>

#include <cstdint>
#include <list>
#include <memory>

class ElfDwarfFile;

// The load parameters of an ELF program image; with the path and the file's
// time they are the key of a cache entry.
struct ElfLoadParameters
{
    std::uint32_t offset = 0;
    bool ignoreAranges = false;
    bool ignoreFrame = false;
    bool useSections = false;
    std::uint32_t limit = 0;

    bool operator==(const ElfLoadParameters &) const = default;
};

// The cache of opened ELF files that the load-file factory, the debugger and
// the target interfaces share: a path opened with the same parameters is read
// once while its file on disk keeps its time. Every successful open is
// matched by one close; the last close deletes the file. When the file on
// disk changes, the next open reads it afresh, and the older copy stays
// alive until its own users have closed it.
//
// One thread only; nothing is locked.
class ElfDwarfFiles
{
public:
    ElfDwarfFiles();
    virtual ~ElfDwarfFiles();
    ElfDwarfFiles(const ElfDwarfFiles &) = delete;
    ElfDwarfFiles &operator=(const ElfDwarfFiles &) = delete;

    // A shared file for these parameters; reader failures pass out as
    // HException and make no entry. DWARF asked for by a later open is read
    // then.
    ElfDwarfFile *open(const Path &path, bool loadDwarf, std::uint32_t offset, bool ignoreAranges,
                       bool ignoreFrame, bool useSections, std::uint32_t limit);
    // Gives one use back; a file that no entry holds is ignored.
    void close(ElfDwarfFile *file);
    // A new file outside the cache (open calls it on a miss).
    virtual std::unique_ptr<ElfDwarfFile> create(const Path &path, bool loadDwarf, std::uint32_t offset,
                                                 bool ignoreAranges, bool ignoreFrame, bool useSections,
                                                 std::uint32_t limit);
    // Deletes every file, in use or not.
    void clear();

    // True while an entry holds the file and the file on disk has its time.
    bool isCurrent(const ElfDwarfFile *file) const;
    // 0 for a file that no entry holds.
    int useCount(const ElfDwarfFile *file) const;
    void addReference(const ElfDwarfFile *file);

private:
    struct Entry
    {
        Path path;
        QDateTime modified;
        std::unique_ptr<ElfDwarfFile> file;
        bool dwarfLoaded = false;
        ElfLoadParameters parameters;
        int useCount = 1;
    };

    std::list<Entry>::iterator find(const ElfDwarfFile *file);
    std::list<Entry>::const_iterator find(const ElfDwarfFile *file) const;

    std::list<Entry> m_entries; // newest first
};
