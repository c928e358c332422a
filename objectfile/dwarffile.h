#pragma once

#include "objectfile/callframe.h"
#include "objectfile/dwarfindex.h"
#include "objectfile/dwarfsection.h"
#include "objectfile/dwarfunit.h"
#include "objectfile/sourceaddressmap.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class ElfFile;

// The debugging sections a DwarfFile reads, in the order load takes them.
enum class DwarfSectionId {
    Abbrev, Info, Loc, Loclists, Str, StrOffsets, Pubnames, Pubtypes, Aranges, Ranges, Line,
    LineStr, Rnglists, Addr, Frame, EhFrame, Macro, Macinfo, Types, Names,
    Count
};

// One entry of a .debug_names index: the entry's tag, its unit and its offset
// inside the unit.
struct DwarfNameIndexEntry
{
    std::uint32_t tag = 0;
    std::uint32_t unitOffset = 0;
    std::uint32_t entryOffset = 0;
    bool inTypeUnit = false;
    QString name;
};

// The DWARF reader of one program image: its units and type units, and the
// file-wide name, type and address indexes. It never throws on malformed
// debugging data: it reports through message(), skips what it cannot decode
// and answers look-ups with null, 0 or false.
class DwarfFile
{
public:
    DwarfFile(bool bigEndian, bool is32Bit);
    virtual ~DwarfFile();
    DwarfFile(const DwarfFile &) = delete;
    DwarfFile &operator=(const DwarfFile &) = delete;

    // Reads the debugging sections of an ELF image, which must outlive the file.
    void load(const ElfFile &elf, std::uint32_t loadOffset, bool skipAranges, bool skipCallFrames,
              bool isExecutable);
    // The same over any source of sections.
    void load(const DwarfSectionSource &sections, std::uint32_t loadOffset, bool skipAranges,
              bool skipCallFrames, bool isExecutable);

    // Reports unknown or unsupported input (printf-style, cut at 1,024 bytes).
    virtual void message(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // A running account of what the readers decode; ignored here.
    virtual void trace(const char *format, ...) __attribute__((format(printf, 2, 3)));

    bool bigEndian() const { return m_bigEndian; }
    bool is32Bit() const { return m_is32Bit; }
    // A linked program that places code or data at address 0: address
    // ranges and line rows there are its own, not discarded code's.
    bool hasProgramAtZero() const { return m_programAtZero; }
    std::uint32_t loadOffset() const { return m_loadOffset; }
    const DwarfSection &section(DwarfSectionId id) const { return m_sections[static_cast<int>(id)]; }

    const std::vector<std::unique_ptr<DwarfCompilationUnit>> &units() const { return m_units; }
    const std::vector<std::unique_ptr<DwarfCompilationUnit>> &typeUnits() const { return m_typeUnits; }
    DwarfCompilationUnit *findUnit(std::uint32_t offset) const;
    DwarfDebuggingInformationEntry *entryAtOffset(std::uint64_t offset) const;
    DwarfDebuggingInformationEntry *typeUnitEntry(std::uint64_t signature) const;

    // Section look-ups. A text is a view into the section data that ends at
    // its NUL or, in a damaged section, at the section end; null when the
    // section is missing or the offset is not inside it.
    [[nodiscard]] QByteArrayView stringAt(std::uint64_t offset) const;
    [[nodiscard]] QByteArrayView lineStringAt(std::uint64_t offset) const;
    [[nodiscard]] QByteArrayView indexedString(const DwarfCompilationUnit *unit, std::uint64_t index) const;
    [[nodiscard]] std::uint64_t indexedAddress(const DwarfCompilationUnit *unit, std::uint64_t index) const;
    // An 8- or 3-byte value at the cursor in the file's byte order; the cursor
    // moves past it. 0, with the cursor at its end, when the bytes do not fit.
    [[nodiscard]] std::uint64_t readUint64(DataCursor &cursor) const;
    [[nodiscard]] std::uint32_t readUint24(DataCursor &cursor) const;

    const DwarfNameList &nameIndex() const { return m_names; }
    const DwarfNameList &typeIndex() const { return m_types; }
    const DwarfAddressRangeList &addressRanges() const { return m_addressRanges; }
    bool haveAranges() const { return m_haveAranges; }
    const std::vector<DwarfNameIndexEntry> &nameIndexEntries() const { return m_nameIndexEntries; }
    bool coveredByNameIndex(std::uint32_t unitOffset) const { return m_namesCovered.count(unitOffset) != 0; }

    void readNameIndex(const DwarfSection &names);
    void indexUnitNames(DwarfCompilationUnit *unit);
    void indexUnitTypes(DwarfCompilationUnit *unit);
    void addGlobalName(DwarfCompilationUnit *unit, const DwarfDebuggingInformationEntry *entry);
    QString qualifiedName(const DwarfDebuggingInformationEntry *entry) const;

    // Line tables and call frames (lineprogram.cpp, callframe.cpp).
    // dropRowsAtZero: rows at address 0 are the remains of discarded code
    // (a linked program that places nothing at 0).
    void readLineProgram(bool haveAranges, DwarfCompilationUnit *unit, bool dropRowsAtZero);
    SourceAddressMap &sourceMap() { return m_sourceMap; }
    const SourceAddressMap &sourceMap() const { return m_sourceMap; }
    CallFrameTable &debugFrame() { return m_debugFrame; }
    CallFrameTable &ehFrame() { return m_ehFrame; }

    // File-wide look-ups and the dump (dwarflookup.cpp, dwarfdump.cpp).
    DwarfDebuggingInformationSubprogram *findFunctionAt(std::uint64_t address);
    DwarfDebuggingInformationVariable *findVariableAt(std::uint64_t address);
    DwarfDebuggingInformationEntry *findEntryInFile(const QString &name, const QString &path, std::uint64_t line);
    QString macroValue(const QString &name, const QString &path);
    DwarfDebuggingInformationEntry *findEntry(const QString &name, const QStringList &scopes);
    DwarfDebuggingInformationEntry *findQualifiedEntry(const QStringList &scopes);
    DwarfDebuggingInformationEntry *findType(const QString &name, int &depth);
    DwarfDebuggingInformationEntry *stripTypedefs(DwarfDebuggingInformationEntry *entry, int &depth);
    DwarfDebuggingInformationEntry *resolveTypeReference(const DwarfAttributeValue &attribute, int &depth);
    QString typeName(const DwarfDebuggingInformationEntry *entry, int depth = 0);
    bool isTemplateName(const QString &name);
    bool isNamespaceName(const QString &name);
    bool describeAddress(std::uint64_t address, QString &functionName, QString &returnTypeName, QString &path,
                         std::int32_t &line, std::uint64_t &start, std::uint64_t &end);
    QStringList sourceFiles() const;
    QStringList globalNames() const;
    DwarfCompilationUnit *findUnitByName(const QString &text) const;
    bool isUnitSourcePath(const QString &relativePath, const QString &path) const;
    bool resolveSourcePath(const QString &relativePath, QString &path) const;
    void dump(FILE *stream);

private:
    void readLinePrograms(bool dropRowsAtZero);
    void readCallFrames(bool isExecutable);
    DwarfDebuggingInformationEntry *locateEntry(std::uint32_t unitOffset, std::uint32_t entryOffset) const;

    SourceAddressMap m_sourceMap;
    // "::"-joined names to their entries; a null answer is kept too.
    std::map<QString, DwarfDebuggingInformationEntry *> m_qualifiedNameCache;
    CallFrameTable m_debugFrame{*this, -1};
    CallFrameTable m_ehFrame{*this, -1};

    void readTypeUnits();
    void readUnits();
    void applyNameIndex();
    QByteArrayView stringIn(DwarfSectionId id, std::uint64_t offset) const;
    std::uint64_t readInFileOrder(DataCursor &cursor, int size) const;

    std::uint32_t m_loadOffset = 0;
    std::array<DwarfSection, static_cast<int>(DwarfSectionId::Count)> m_sections{};
    std::vector<std::unique_ptr<DwarfCompilationUnit>> m_units;
    std::vector<std::unique_ptr<DwarfCompilationUnit>> m_typeUnits;
    DwarfNameList m_names;
    DwarfNameList m_types;
    DwarfAddressRangeList m_addressRanges;
    bool m_haveAranges = false;
    bool m_programAtZero = false;
    std::vector<DwarfNameIndexEntry> m_nameIndexEntries;
    std::set<std::uint32_t> m_namesCovered;
    std::unordered_map<std::uint64_t, DwarfCompilationUnit *> m_signatures;
    bool m_bigEndian = false;
    bool m_is32Bit = false;
};
