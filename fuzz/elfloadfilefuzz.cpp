/*
 * Loads the same image twice, first with useSections false and then true, and takes each load
 * through section reads, peeks, the stack size dump, the view's walk and the contiguous fill. The
 * steps share one ElfDwarfFile, and an HException from one of them skips the rest of that pass
 * only. Walks are cut off by budgets, since the image decides how many symbols and roots there
 * are.
 */
#include "fuzz/elfloadfilefuzz.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "fuzz/loadfileimage.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

namespace {

// Reads byte by byte, so neither alignment nor the host's byte order matters: 78 56 34 12 gives
// 0x12345678. The casts come before the shifts because a byte would otherwise be promoted to int,
// and shifting by 24 could reach its sign bit.
std::uint32_t little32(const std::uint8_t *bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

// Every function calls the next function symbol and itself, from its first
// bytes: enough to exercise the call table and its walks.
class NeighbourCalls : public CallCollector
{
public:
    explicit NeighbourCalls(const ElfFile &elf) : m_elf(elf) {}
    void collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls) override
    {
        // The self call sits on the function's last byte: address 0x100 with size 0x10 gives
        // 0x10F. With size 0 it stays at the address, as size - 1 would wrap around.
        calls.push_back({function.address() + (size ? size - 1 : 0), &function});
        // The last symbol has no successor, so it calls only itself.
        if (function.index + 1 < m_elf.getSymbolCount())
            calls.push_back({function.address(), m_elf.getSymbol(function.index + 1)});
    }

private:
    // Not owned: it is the ElfFile of the very file that is given this collector.
    const ElfFile &m_elf;
};

void readSectionBytes(LoadFileInterface &file)
{
    LoadFileSections &sections = file.sections();
    // volatile keeps the compiler from dropping the reads, whose result is not used.
    volatile std::uint8_t sum = 0;
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        const std::uint8_t *bytes = section.data(false);
        // Touch the first and last byte: the sanitizers see a bad span.
        if (bytes && section.size()) {
            sum = sum + bytes[0];
            sum = sum + bytes[section.size() - 1];
        }
    }
}

void walkView(ElfDwarfFile &file)
{
    ElfDwarfObjectFileInterface view(&file);
    view.rewindSymbols();
    // Ends the walk after 4096 symbols.
    int budget = 4096;
    std::vector<const SymbolInformation *> functions;
    while (const SymbolInformation *symbol = view.nextSymbol()) {
        symbol->getLine();
        symbol->getFileName();
        symbol->getTypeText();
        symbol->stackUsageText();
        symbol->getStackUsage();
        symbol->addressText();
        if (--budget == 0)
            break;
    }
    std::vector<const SegmentInformation *> segments;
    view.getSegments(segments);
    std::vector<const SectionInformation *> sections;
    view.getSections(sections);
    view.callGraphMessage();
    if (view.beginFunctions({QStringLiteral("main")})) {
        // The same counter, set anew, now limits the roots to 256.
        budget = 256;
        while (const SymbolInformation *root = view.nextFunction()) {
            view.callSites(*root);
            if (--budget == 0)
                break;
        }
    }
}

} // namespace

int fuzzElfLoadFile(const std::uint8_t *data, std::size_t size)
{
    // Exactly 9 bytes are enough: the header is then followed by an empty image, which is still
    // loaded.
    if (size < 9)
        return 0;
    const std::uint32_t offset = little32(data);
    const std::uint32_t limit = little32(data + 4);
    const std::uint8_t flags = data[8];
    const QByteArray image(reinterpret_cast<const char *>(data + 9), qsizetype(size - 9));
    for (const bool useSections : {false, true}) {
        try {
            ElfDwarfFile file{Path(QStringLiteral("fuzz.elf"))};
            file.loadImage(image, flags & 1, offset, false, false, useSections, limit);
            readSectionBytes(file);
            // The last address is 0xFFFFFFFFFFFFFFFC: a 4-byte peek there ends exactly at the top
            // of the address space, while an 8-byte one would run past it.
            for (std::uint64_t address : {std::uint64_t{0}, std::uint64_t{offset}, std::uint64_t{limit},
                                          file.elfFile()->e_entry, ~std::uint64_t{0} - 3}) {
                file.peekUint8(address);
                file.peekUint16(address);
                file.peekUint32(address);
                file.peekUint(address, 8);
            }
            QStringList lines;
            file.dumpStackSizes(lines);
            // Set before walkView, which asks for the roots and their calls.
            if (flags & 2)
                file.setCallCollector(std::make_unique<NeighbourCalls>(*file.elfFile()));
            walkView(file);
            if (fitsFuzzImage(file.sections()))
                file.makeContiguous(0xFF);
        } catch (const HException &) {
        }
    }
    return 0;
}
