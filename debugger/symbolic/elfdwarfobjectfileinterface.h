#pragma once

#include "objectfile/objectfileinterface.h"
#include "support/path.h"

#include <cstdint>
#include <memory>
#include <vector>

class ElfDwarfFile;
class ElfSection;
class ElfSymbol;
class ELFSymbolInformation;

// One call made inside a function: where, at which source line (-1 and an
// empty file when unknown) and whom it calls.
struct CallSite
{
    std::uint64_t address = 0;
    Path file;
    std::int32_t line = -1;
    const SymbolInformation *callee = nullptr;
};

// The object-file view of an ELF file opened through the cache: memory
// totals, the symbol list (sections first), segments and sections from the
// linker's marker symbols, and the static call graph. Every object it hands
// out stays valid until the view is deleted. The file is not owned; whoever
// made the view gives it back to the cache.
class ElfDwarfObjectFileInterface : public ObjectFileInterface
{
public:
    explicit ElfDwarfObjectFileInterface(ElfDwarfFile *file);
    ~ElfDwarfObjectFileInterface() override;

    int addressBits() const override;
    std::uint64_t codeSize() const override { return m_codeSize; }
    std::uint64_t dataSize() const override { return m_dataSize; }
    std::uint64_t constDataSize() const override { return m_constSize; }
    void rewindSymbols() override;
    const SymbolInformation *nextSymbol() override;
    const SymbolInformation *findSymbol(const QString &name) override;
    bool getSegments(std::vector<const SegmentInformation *> &segments) override;
    bool getSections(std::vector<const SectionInformation *> &sections) override;
    QString getFileName() const override;
    bool beginFunctions(const QStringList &excludedNames) override;
    const SymbolInformation *nextFunction() override;
    // Appends the callees of the function's call sites.
    bool getCalledFunctions(const SymbolInformation &function,
                            std::vector<const SymbolInformation *> &called) override;
    QString callGraphMessage() const override;

    // The calls made inside a function of this view, with their source lines.
    std::vector<CallSite> callSites(const SymbolInformation &function);

    ElfDwarfFile *file() const { return m_file; }

private:
    bool isListedSection(std::uint32_t index) const;
    QString sectionNameOf(const ElfSymbol &symbol) const;
    const SymbolInformation *keep(std::unique_ptr<ELFSymbolInformation> symbol);
    std::unique_ptr<ELFSymbolInformation> functionInformation(const ElfSymbol &symbol, bool isLocal);

    ElfDwarfFile *m_file;
    std::uint32_t m_codeSize = 0;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_constSize = 0;
    std::vector<bool> m_duplicateRunSection; // by section index
    std::uint32_t m_sectionCursor = 0;
    std::size_t m_symbolCursor = 0;
    std::vector<const ElfSymbol *> m_roots;
    std::size_t m_rootCursor = 0;
    std::vector<std::unique_ptr<SymbolInformation>> m_symbols;
    std::vector<std::unique_ptr<SegmentInformation>> m_segments;
    std::vector<std::unique_ptr<SectionInformation>> m_sections;
};
