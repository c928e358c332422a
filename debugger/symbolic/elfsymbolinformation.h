#pragma once

#include "objectfile/objectfileinterface.h"

class DwarfDebuggingInformationEntry;
class ElfDwarfFile;
class ElfSymbol;

// Symbol kinds of the object-file view of an ELF file.
enum ElfSymbolKind : std::int32_t {
    ElfSymbolVariable = SymbolKindData,
    ElfSymbolSection = SymbolKindSection,
    ElfSymbolOther = SymbolKindOther,
    ElfSymbolFunction = SymbolKindCode,
};

// One ELF symbol or section as the symbol windows show it. Its source
// position, type text and stack usage come from the file's DWARF
// information, looked up once on the first question.
class ELFSymbolInformation : public SymbolInformation
{
public:
    struct Markers
    {
        bool code = false;
        bool constant = false;
        bool data = false;
    };

    // symbol is null for a section.
    ELFSymbolInformation(ElfDwarfFile *file, const ElfSymbol *symbol, std::int32_t kind, const QString &name,
                         std::uint64_t start, std::uint32_t size, const QString &otherText, bool isLocal,
                         Markers markers);

    const ElfSymbol *elfSymbol() const { return m_symbol; }

    std::int32_t getLine() const override;
    QString getFileName() const override;
    QString getTypeText() const override;
    // With the estimate of the call-frame information and the estimator.
    std::int32_t getStackUsage() const override;
    // Only the compiler's own stack-size entry; empty when there is none.
    QString stackUsageText() const override;
    bool isCode() const override { return m_markers.code; }
    bool isReadOnlyData() const override { return m_markers.constant; }
    bool isReadWriteData() const override { return m_markers.data; }
    // "0x" and 8 (32-bit file) or 16 lower-case hexadecimal digits.
    QString formatAddress(std::uint64_t address) const override;

private:
    void resolve() const;
    void takeDeclaration(const DwarfDebuggingInformationEntry &entry) const;
    void fixStackUsage(bool estimate) const;

    ElfDwarfFile *m_file;
    const ElfSymbol *m_symbol;
    Markers m_markers;
    mutable bool m_resolved = false;
    mutable bool m_stackUsageKnown = false;
    mutable bool m_typeKnown = false;
};

// The path of a file named by DWARF: relative names are taken from the
// compilation directory of their unit (its DW_AT_comp_dir).
QString dwarfSourcePath(const QString &path, const DwarfDebuggingInformationEntry *unitRoot);
