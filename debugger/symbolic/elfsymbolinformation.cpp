#include "debugger/symbolic/elfsymbolinformation.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfunit.h"
#include "objectfile/elffile.h"
#include "objectfile/sourceaddressmap.h"

namespace {

constexpr std::uint32_t attributeCompDir = 0x1b;
constexpr std::uint32_t attributeDeclFile = 0x3a;
constexpr std::uint32_t attributeDeclLine = 0x3b;

} // namespace

QString dwarfSourcePath(const QString &path, const DwarfDebuggingInformationEntry *unitRoot)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || !unitRoot)
        return path;
    DwarfAttributeValue directory;
    if (!unitRoot->findAttribute(attributeCompDir, directory) || directory.text().isEmpty())
        return path;
    return directory.text() + QLatin1Char('/') + path;
}

ELFSymbolInformation::ELFSymbolInformation(ElfDwarfFile *file, const ElfSymbol *symbol, std::int32_t kind,
                                           const QString &name, std::uint64_t start, std::uint32_t size,
                                           const QString &otherText, bool isLocal, Markers markers)
    : SymbolInformation(kind, name, start, size, QString(), otherText, QString(), 0, isLocal, -1)
    , m_file(file)
    , m_symbol(symbol)
    , m_markers(markers)
{
}

void ELFSymbolInformation::resolve() const
{
    if (m_resolved)
        return;
    m_resolved = true;
    DwarfFile *dwarf = m_file ? m_file->dwarfFile() : nullptr;
    if (!dwarf)
        return;
    auto *self = const_cast<ELFSymbolInformation *>(this);
    if (kind == ElfSymbolVariable) {
        const DwarfDebuggingInformationEntry *entry = dwarf->findVariableAt(start);
        if (!entry)
            entry = dwarf->findQualifiedEntry({name});
        if (!entry)
            return;
        self->typeText = dwarf->typeName(entry);
        m_typeKnown = true;
        takeDeclaration(*entry);
    } else if (kind == ElfSymbolFunction) {
        QString path;
        std::int32_t row = 0;
        std::uint64_t rowStart = 0;
        std::uint64_t rowEnd = 0;
        if (dwarf->sourceMap().lineAt(start, path, row, rowStart, rowEnd) && rowStart == start) {
            const DwarfCompilationUnit *unit = dwarf->findUnitByName(path);
            self->fileName = dwarfSourcePath(path, unit ? unit->rootEntry() : nullptr);
            self->line = row;
            return;
        }
        const DwarfDebuggingInformationEntry *entry = dwarf->findFunctionAt(start);
        if (!entry)
            return;
        self->typeText = dwarf->typeName(entry);
        m_typeKnown = true;
        takeDeclaration(*entry);
    }
}

void ELFSymbolInformation::takeDeclaration(const DwarfDebuggingInformationEntry &entry) const
{
    auto *self = const_cast<ELFSymbolInformation *>(this);
    DwarfAttributeValue value;
    if (entry.unit && entry.findAttribute(attributeDeclFile, value)) {
        // The unit counts its line-table files from 0 (DWARF 5) or 1.
        self->fileName = dwarfSourcePath(entry.unit->fileName(value.value), entry.unit->rootEntry());
    }
    if (entry.findAttribute(attributeDeclLine, value))
        self->line = static_cast<std::int32_t>(value.value);
}

std::int32_t ELFSymbolInformation::getLine() const
{
    resolve();
    return line;
}

QString ELFSymbolInformation::getFileName() const
{
    resolve();
    return fileName;
}

QString ELFSymbolInformation::getTypeText() const
{
    resolve();
    if (kind == ElfSymbolFunction && !m_typeKnown) {
        DwarfFile *dwarf = m_file ? m_file->dwarfFile() : nullptr;
        const DwarfDebuggingInformationEntry *entry = dwarf ? dwarf->findFunctionAt(start) : nullptr;
        const_cast<ELFSymbolInformation *>(this)->typeText = entry ? dwarf->typeName(entry) : QString();
        m_typeKnown = true;
    }
    return typeText;
}

void ELFSymbolInformation::fixStackUsage(bool estimate) const
{
    if (m_stackUsageKnown)
        return;
    m_stackUsageKnown = true;
    if (kind != ElfSymbolFunction || !m_symbol || !m_file)
        return;
    const std::uint32_t usage = m_file->stackUsage(*m_symbol, estimate);
    const_cast<ELFSymbolInformation *>(this)->stackUsage = static_cast<std::int32_t>(usage);
}

std::int32_t ELFSymbolInformation::getStackUsage() const
{
    resolve();
    fixStackUsage(true);
    return stackUsage;
}

QString ELFSymbolInformation::stackUsageText() const
{
    resolve();
    fixStackUsage(false);
    return SymbolInformation::stackUsageText();
}

QString ELFSymbolInformation::formatAddress(std::uint64_t address) const
{
    const bool wide = m_file && m_file->elfFile() && m_file->elfFile()->is64Bit();
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, wide ? 16 : 8, 16, QLatin1Char('0'));
}
