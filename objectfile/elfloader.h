#pragma once

#include "support/expected.h"

#include <cstdint>
#include <string>

class DataCursor;
class ElfFile;
class ElfSection;

// Parses the image of an ElfFile into its headers, sections and symbols, and
// writes changed header fields back for saving. Internal to ElfFile, which
// turns a returned error into the exception its callers expect.
class ElfLoader
{
public:
    explicit ElfLoader(ElfFile &file) : m_file(file) {}

    [[nodiscard]] Expected<void> run();
    [[nodiscard]] Expected<void> writeBack();

private:
    Expected<void> readHeader(DataCursor &cursor);
    Expected<void> readPrograms(DataCursor &image);
    Expected<void> readSections(DataCursor &image);
    Expected<void> nameSections();
    Expected<void> readSymbols();
    Expected<void> checkExtendedIndexes();
    void sortLists();
    // An error unless [offset, offset + length) lies inside the image.
    Expected<void> requireExtent(std::uint64_t offset, std::uint64_t length) const;
    // The error `what` followed by the file's path.
    HException failure(const char *what) const;

    ElfFile &m_file;
};
