#pragma once

#include "objectfile/dwarfentry.h"
#include "objectfile/dwarfsection.h"
#include "support/datacursor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class DwarfFile;

// One unit of .debug_info or .debug_types: its header, its abbreviations, its
// root entry and, parsed on first use, its tree of entries with the indexes
// that the look-ups search.
class DwarfCompilationUnit
{
public:
    explicit DwarfCompilationUnit(bool bigEndian);
    ~DwarfCompilationUnit();
    DwarfCompilationUnit(const DwarfCompilationUnit &) = delete;
    DwarfCompilationUnit &operator=(const DwarfCompilationUnit &) = delete;

    // Reads the header, the abbreviations and the root entry of the unit that
    // begins at `unitStart` of `section`. Answers the offset of the next unit,
    // or 0 when no unit follows (the rest of the section is unusable).
    std::uint64_t read(bool bigEndian, DwarfFile *file, const DwarfSection &section,
                       std::uint32_t sectionOffset, bool isTypeUnit);

    DwarfDebuggingInformationEntry *firstEntry();
    DwarfDebuggingInformationEntry *rootEntry() const { return root.get(); }
    // Takes ownership; answers the entry's position (also set as its offset).
    std::uint32_t addEntry(std::unique_ptr<DwarfDebuggingInformationEntry> entry);

    void addIncludeDirectory(const QString &directory);
    void addFileName(std::uint32_t directoryIndex, const QString &path, const QString &compilationDirectory);
    QString fileName(std::uint64_t index) const;
    QStringList fileNames() const;
    bool hasFile(const QString &path) const;

    DwarfDebuggingInformationEntry *entryAtOffset(std::uint64_t unitOffset);
    const DwarfAbbreviation *findAbbreviation(std::uint64_t code) const;

    DwarfDebuggingInformationSubprogram *findFunctionAt(std::uint64_t address);
    DwarfDebuggingInformationVariable *findVariableAt(std::uint32_t address);
    DwarfDebuggingInformationEntry *findEntryAtLine(const QString &name, const QString &path, std::uint64_t line);
    DwarfDebuggingInformationEntry *findExternal(const QString &name);
    DwarfDebuggingInformationEntry *findType(const QString &name);
    bool hasTemplateInstance(const QString &name);
    bool isNamespace(const QString &name);

    // Offset size of the unit's section offsets (4, or 8 in 64-bit DWARF).
    int offsetSize() const { return is64BitFormat ? 8 : 4; }
    // The unit's address size, or the ELF file's when the header gives none
    // that can be read.
    int effectiveAddressSize() const;
    std::uint64_t length() const { return end - start; }
    // The unit's bytes (header included); entry offsets count from its start.
    DataCursor unitCursor() const;

    std::uint16_t version = 0;
    std::uint32_t offset = 0;
    std::uint8_t addressSize = 0;
    std::uint8_t unitType = 0;
    const std::uint8_t *start = nullptr;
    const std::uint8_t *end = nullptr;
    std::uint32_t cursor = 0; // unit-relative: where the parse of entries begins
    DwarfFile *file = nullptr;
    std::uint32_t bigEndian = 0;
    bool is64BitFormat = false;
    std::uint64_t abbreviationOffset = 0;
    std::uint32_t typeOffset = 0;

    std::unique_ptr<DwarfDebuggingInformationEntry> root;
    std::vector<std::unique_ptr<DwarfDebuggingInformationEntry>> entries;
    std::vector<DwarfAbbreviation> abbreviations;

    std::vector<QString> fileNameList;
    QStringList includeDirectories;
    bool dwarf5LineTable = false;

    std::vector<DwarfDebuggingInformationSubprogram *> subprograms;
    std::vector<DwarfDebuggingInformationVariable *> variables;
    std::vector<DwarfDebuggingInformationEntry *> namedEntries;
    std::vector<DwarfDebuggingInformationEntry *> namespaces;
    std::vector<DwarfDebuggingInformationEntry *> enumerations;
    std::vector<DwarfDebuggingInformationEntry *> pendingEntries;

    bool isTypeUnit = false;
    std::uint64_t typeSignature = 0;
    std::uint32_t addrBase = 0;
    std::uint32_t strOffsetsBase = 0;
    std::uint32_t rnglistsBase = 0;
    std::uint32_t loclistsBase = 0;

private:
    void readAbbreviations();
    void readRoot();
    void parseEntries();
    DwarfDebuggingInformationEntry *makeEntry(const DwarfAbbreviation &abbreviation, DataCursor &cursor,
                                              std::uint32_t entryOffset, bool &complete);
    void indexEntry(DwarfDebuggingInformationEntry *entry);
    void sortIndexes();
    std::vector<DwarfDebuggingInformationEntry *>::iterator firstNamed(const QString &name);

    void ensureParsed();

    bool m_parsed = false;
    bool m_indexed = false;
    DwarfDebuggingInformationEntry *m_firstEntry = nullptr;
};
