#pragma once

#include "debugger/symbolic/elfrelocation.h"
#include "debugger/symbolic/elfstaticcalls.h"
#include "support/path.h"
#include "target/loadfile.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class DwarfFile;
class ElfFile;
class ElfSymbol;

// The program image of an ELF executable: a load file whose sections come
// from the program headers (or, on request, from the allocated sections),
// optionally moved by a load offset with the file's ARM relocations applied
// to the moved copy. It owns the ELF and DWARF readers of the file, which the
// debugger, the object-file view and the stack analyses read through it.
//
// Addresses below the limit move by the offset (see movedAddress); a limit of
// 0 moves every address.
class ElfDwarfFile : public LoadFileInterface
{
public:
    explicit ElfDwarfFile(const Path &path);
    ~ElfDwarfFile() override;

    // Reads the file (throws HException "cannot open ", "cannot read " or
    // "invalid ELF file: " with the path) and, with loadDwarf, its DWARF.
    void load(bool loadDwarf, std::uint32_t offset, bool ignoreAranges, bool ignoreFrame, bool useSections,
              std::uint32_t limit);
    // The same over a file image held in memory (the fuzz target's way in).
    void loadImage(const QByteArray &image, bool loadDwarf, std::uint32_t offset, bool ignoreAranges,
                   bool ignoreFrame, bool useSections, std::uint32_t limit);
    // Reads the DWARF sections of the loaded file now (for a later open that
    // asks for them).
    void loadDwarf(bool ignoreAranges, bool ignoreFrame, bool executable);

    bool hasEntryPoint() const override { return true; }
    void setEntryPoint(std::uint64_t) override {}
    // The ELF header's entry moved by the offset rule.
    std::uint64_t entryPoint() const override;
    // The image carries its own addresses: no load address is asked for.
    bool hasAddresses() const override { return true; }
    void setLoadAddress(std::uint64_t) override {}
    bool hasLoadOffset() const override { return true; }
    std::uint32_t loadOffset() const override { return loadOffsetAt(0); }

    // The offset when the address is one that moves, else 0.
    virtual std::uint32_t loadOffsetAt(std::uint64_t address) const;
    // Appends the readable dump of the file's headers.
    virtual void dump(QStringList &lines) const;

    // The file image at a virtual address, from the first loadable segment
    // that holds all bytes; all ones when none does (or the sum wraps).
    std::uint32_t peekUint8(std::uint64_t address) const;
    std::uint32_t peekUint16(std::uint64_t address) const;
    std::uint32_t peekUint32(std::uint64_t address) const;
    // byteCount 1 to 8; any other count answers all ones.
    std::uint64_t peekUint(std::uint64_t address, unsigned byteCount) const;

    // Stack sizes and static calls (elfstacksizes.cpp). The stack-size
    // table comes from the compiler's ".stack_sizes" section, read once.
    void readStackSizes();
    // The usage of a function: its ".stack_sizes" entry; with estimate, else
    // the largest CFA offset of its call-frame information, else the
    // estimator's answer. All ones when unknown.
    std::uint32_t stackUsage(const ElfSymbol &function, bool estimate);
    // Collects the static calls (with a collector) and gives the FUNC
    // symbols at non-zero addresses (in an object file: defined ones) that
    // no call reaches, one per address.
    // Excluded names are not searched for calls but can still be roots.
    void findRootFunctions(std::vector<const ElfSymbol *> &roots, const QStringList &excludedNames);
    // Appends the calls made inside the function, one per callee, from the
    // table that findRootFunctions collected.
    void callsFrom(const ElfSymbol &function, std::vector<StaticCall> &calls);
    void dumpStackSizes(QStringList &lines);
    void setStackUsageEstimator(std::unique_ptr<StackUsageEstimator> estimator);
    void setCallCollector(std::unique_ptr<CallCollector> collector);
    bool hasCallCollector() const { return m_collector != nullptr; }

    const Path &path() const { return m_path; }
    ElfFile *elfFile() const { return m_elf.get(); }
    DwarfFile *dwarfFile() const { return m_dwarf.get(); }
    bool usesSections() const { return m_useSections; }
    std::uint32_t offset() const { return m_offset; }
    std::uint32_t limit() const { return m_limit; }

protected:
    bool readSections() override;
    virtual std::unique_ptr<ElfFile> newElfFile(std::uint32_t offset, std::uint32_t limit);
    virtual std::unique_ptr<DwarfFile> newDwarfFile(bool bigEndian, bool is32Bit);

private:
    void finishLoad(bool loadDwarf, std::uint32_t offset, bool ignoreAranges, bool ignoreFrame, bool useSections,
                    std::uint32_t limit);
    std::uint64_t moved(std::uint64_t address) const;
    void addProgramSections();
    void addAllocatedSections();
    void addRelocatedPrograms();
    // The symbol's size, or for an unsized one the distance to the next
    // symbol at another address (0 for the last).
    std::uint32_t symbolExtent(const ElfSymbol &symbol) const;
    const ElfSymbol *enclosingFunction(std::uint64_t address);
    // Where a function starts, or a call is: its address space
    // (ElfFile::addressSpace) and address; the order of the call table.
    std::pair<std::uint32_t, std::uint32_t> placeOf(const ElfSymbol &symbol) const;
    std::pair<std::uint32_t, std::uint32_t> placeOf(const StaticCall &call) const;

    struct StackSize
    {
        std::uint32_t address;
        std::uint32_t size;
    };

    Path m_path;
    std::unique_ptr<ElfFile> m_elf;
    std::unique_ptr<DwarfFile> m_dwarf;
    bool m_useSections = false;
    std::uint32_t m_offset = 0;
    std::uint32_t m_limit = 0;
    // The moved copies of the loadable segments; the sections point into them.
    std::vector<RelocatedProgram> m_relocatedCopies;
    bool m_stackSizesRead = false;
    std::vector<StackSize> m_stackSizes; // by address
    std::vector<StaticCall> m_staticCalls; // by call site
    bool m_functionsKnown = false;
    std::vector<const ElfSymbol *> m_functionsByAddress;
    std::unique_ptr<StackUsageEstimator> m_estimator;
    std::unique_ptr<CallCollector> m_collector;
};
