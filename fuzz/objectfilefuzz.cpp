/*
 * Puts the same bytes through three independent passes: as an ELF file, as an ar archive and
 * through the DWARF readers. An HException in one of the first two does not keep the next from
 * running. exerciseLookups serves both the single ELF file and each archive member, while the
 * variable display runs for the single file only. Most results are dropped, since the point is to
 * run the code over them.
 */
#include "fuzz/objectfilefuzz.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarffuzz.h"
#include "tests/dwarf/evaluatorstandin.h"
#include "objectfile/elfarchive.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Gives each load a heap block it can own, of exactly the input's size, so that a read past the
// end leaves the block and a memory sanitizer can notice it. Empty input gets one byte and no
// memcpy, as data may then be null.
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

    // Fixed probes come first: the lowest addresses and the highest 64-bit one, where adding a
    // length wraps. The loops below add addresses taken from the file's own segments, sections and
    // symbols, so that look-ups also get past their miss paths.
    std::vector<std::uint64_t> addresses{0, 1, 0x8000, ~std::uint64_t{0}};
    for (const auto &program : file.programs())
        addresses.push_back(program->p_vaddr + 1);
    // Sections and symbols are capped at 64 because each address collected here costs a full round
    // of look-ups and image reads below.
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
                // With a null buffer, a non-null result is taken as a direct pointer to 8 readable
                // bytes. Summing them touches each one, so a bad range shows up; volatile keeps
                // the compiler from dropping the reads.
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
// Takes every line and forgets it. Pointers are expanded and arrays show
// their first elements, so that the display walks deep, until a budget of
// lines is spent (as a window would, a builder that expands every pointer
// of a linked structure shows as much as the target holds).
class DiscardingListBuilder : public VariableListBuilder
{
public:
    int pointerDisplay(const QString &, const QString &, quint64, qint64 &count) override
    {
        count = 4;
        // The budget is tested only when a pointer or array asks how to be shown, so groups
        // already begun may still add lines beyond it.
        if (m_lines > lineBudget)
            return Plain;
        // Every third pointer is shown as 4 elements and the others are expanded: pointers 1 and 2
        // expand, 3 shows elements, 4 expands again.
        return ++m_pointers % 3 == 0 ? Elements : Expand;
    }
    int arrayDisplay(const QString &, const QString &, qint64 &, qint64 &count) override
    {
        // An array of 1000 shows 8 elements and one of 3 shows 3; once the budget is spent, arrays
        // show none.
        count = m_lines > lineBudget ? 0 : std::min<qint64>(count, 8);
        return Elements;
    }
    void addValue(const QString &, const QString &, const DebugValue &, const QString &, const QString &) override
    {
        ++m_lines;
    }
    Handle beginGroup(const QString &, const QString &, const DebugValue &, const QString &, const QString &,
                      qint64) override
    {
        ++m_lines;
        // No group state is kept, so a null handle is enough: endGroup ignores what it gets.
        return nullptr;
    }
    void endGroup(Handle) override {}
    Handle beginArray(const QString &, const QString &, const DebugValue &, const QString &, const QString &,
                      qint64) override
    {
        ++m_lines;
        return nullptr;
    }
    void endArray(Handle) override {}
    void discardItem() override {}
    bool showsMemberFunctions(const QString &) override { return true; }

    // The count belongs to one builder, and listAllVariables makes a new one per file.
    static constexpr unsigned lineBudget = 2000;

private:
    unsigned m_pointers = 0;
    unsigned m_lines = 0;
};

// Every global and file-static variable of the DWARF information shown
// through the evaluator stand-in, which reads the ELF image as memory.
void listAllVariables(ElfFile &file)
{
    DwarfFile dwarf(file.isBigEndian(), !file.is64Bit());
    dwarf.load(file, 0, false, false, true);
    // Declared after dwarf, so the evaluator is destroyed before the information it was given a
    // pointer to.
    EvaluatorStandIn evaluator(false, 4);
    evaluator.setFile(&file, &dwarf);
    DiscardingListBuilder builder;
    // A ParserException is caught here so that clearTemporaries still runs after it.
    try {
        evaluator.listVariables(2, &builder);
    } catch (const ParserException &) {
    }
    evaluator.clearTemporaries();
}
} // namespace

int fuzzObjectFile(const std::uint8_t *data, std::size_t size)
{
    try {
        ElfFile file(true, 0x1000, 0x10000);
        file.loadImage(copyOf(data, size), size);
        exerciseLookups(file);
        listAllVariables(file);
    } catch (const HException &) {
    }
    try {
        // The first pass gave its copy away, so the archive gets a fresh one.
        ElfArchive archive(false);
        archive.load(copyOf(data, size), size);
        QString member;
        // Each name in the archive's index is looked up again through findSymbol.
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
