#pragma once

#include <QString>

#include <cstdint>

class ElfDwarfFiles;
class LoadFileInterface;

// The load-file services that the ELF variant's target-interface helper
// offers its target interfaces: ELF images opened by path through the shared
// cache, without DWARF, from their sections (not the program headers) and
// moved by the caller's offset and limit; and their return. The cache
// belongs to the caller and must outlive every file opened here.
class ElfTargetLoadFiles
{
public:
    explicit ElfTargetLoadFiles(ElfDwarfFiles *files) : m_files(files) {}

    // The cached file (reader failures pass out as HException). The offset
    // and the limit are taken as 32-bit values, as the cache keeps them.
    LoadFileInterface *open(const QString &path, std::uint64_t offset, std::uint64_t limit);
    // Gives back a file that open() made; any other load file, and null, is
    // left alone.
    void close(LoadFileInterface *file);

private:
    ElfDwarfFiles *m_files;
};
