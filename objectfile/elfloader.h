#pragma once

#include <cstdint>
#include <string>

class DataCursor;
class ElfFile;
class ElfSection;

// Parses the image of an ElfFile into its headers, sections and symbols, and
// writes changed header fields back for saving. Internal to ElfFile.
class ElfLoader
{
public:
    explicit ElfLoader(ElfFile &file) : m_file(file) {}

    void run();
    void writeBack();

private:
    void readHeader(DataCursor &cursor);
    void readPrograms(DataCursor &image);
    void readSections(DataCursor &image);
    void nameSections();
    void readSymbols();
    void checkExtendedIndexes();
    void sortLists();
    // Throws unless [offset, offset + length) lies inside the image.
    void requireExtent(std::uint64_t offset, std::uint64_t length) const;
    [[noreturn]] void fail(const char *what) const;

    ElfFile &m_file;
};
