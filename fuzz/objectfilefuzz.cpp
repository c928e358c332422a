#include "fuzz/objectfilefuzz.h"

#include "objectfile/dwarffuzz.h"
#include "objectfile/elfarchive.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
std::unique_ptr<std::uint8_t[]> copyOf(const std::uint8_t *data, std::size_t size)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}

void exerciseLookups(const ElfFile &file)
{
    QStringList lines;
    file.dumpElfHeader(lines);
    file.dumpProgramHeaders(lines);
    file.dumpSectionHeaders(lines);
    file.dumpStackSizes(lines);
    if (std::FILE *sink = std::fopen("/dev/null", "w")) {
        file.print(sink);
        std::fclose(sink);
    }

    std::vector<std::uint64_t> addresses{0, 1, 0x8000, ~std::uint64_t{0}};
    for (const auto &program : file.programs())
        addresses.push_back(program->p_vaddr + 1);
    for (std::uint32_t i = 0; i < file.getSectionCount() && i < 64; ++i)
        addresses.push_back(file.getSection(i)->sh_addr + 2);
    for (std::uint32_t i = 0; i < file.getSymbolCount() && i < 64; ++i)
        addresses.push_back(file.getSymbol(i)->address());

    std::uint8_t buffer[64];
    for (std::uint64_t address : addresses) {
        file.symbolAtOrBefore(address);
        file.objectAt(address, true);
        file.functionAt(address, true, true);
        std::vector<const ElfSymbol *> found;
        file.symbolsAt(address, nullptr, found);
        bool isCode = false;
        std::int32_t distance = 0;
        file.describeAddress(address, isCode, distance);
        file.mappingSymbolAt(address, nullptr);
        file.mappingSymbolAt(address, file.getSection(1));
        file.programAt(address);
        file.programAtOffset(address);
        file.containsRange(address, 16);
        for (bool useSegments : {true, false}) {
            for (bool virtualAddress : {true, false}) {
                file.readImage(address, sizeof buffer, virtualAddress, buffer, 0xff, useSegments);
                if (const std::uint8_t *direct = file.readImage(address, 8, virtualAddress, nullptr, 0, useSegments)) {
                    volatile std::uint8_t sum = 0;
                    for (int i = 0; i < 8; ++i)
                        sum = sum + direct[i];
                }
            }
        }
    }
    for (std::uint32_t i = 0; i < file.getSectionCount() && i < 64; ++i)
        file.relocationSectionFor(file.getSection(i));
    for (std::uint32_t i = 0; i < file.getSymbolCount() && i < 64; ++i) {
        file.sectionOf(*file.getSymbol(i));
        file.distanceToNextSymbol(*file.getSymbol(i));
    }
}
} // namespace

int fuzzObjectFile(const std::uint8_t *data, std::size_t size)
{
    try {
        ElfFile file(true, 0x1000, 0x10000);
        file.loadImage(copyOf(data, size), size);
        exerciseLookups(file);
    } catch (const HException &) {
    }
    try {
        ElfArchive archive(false);
        archive.load(copyOf(data, size), size);
        QString member;
        for (const auto &entry : archive.symbolIndex())
            archive.findSymbol(entry.first, member);
        for (const auto &entry : archive.members())
            exerciseLookups(*entry.second);
    } catch (const HException &) {
    }
    // The DWARF readers: units, line tables, call frames, lists and dumps.
    fuzzDwarfImage(data, size);
    return 0;
}
