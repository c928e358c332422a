// The stack usage of the functions of an ELF file and its static call graph.

#include "debugger/symbolic/elfdwarffile.h"

#include "objectfile/callframe.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <QSet>

#include <algorithm>

namespace {

std::uint32_t low32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value);
}

} // namespace

void ElfDwarfFile::readStackSizes()
{
    if (m_stackSizesRead || !m_elf)
        return;
    m_stackSizesRead = true;
    const ElfSection *section = m_elf->findSection(QStringLiteral(".stack_sizes"));
    if (!section)
        return;
    const int addressSize = m_elf->is64Bit() ? 8 : 4;
    DataCursor records = section->cursor(m_elf->byteOrder());
    while (records.remaining() >= std::size_t(addressSize) + 1) {
        const std::uint64_t address = records.unsignedValue(addressSize);
        const std::uint64_t size = records.uleb128();
        if (!records.ok())
            break; // a number cut by the end of the section ends the table
        m_stackSizes.push_back({low32(address), low32(size)});
    }
    std::sort(m_stackSizes.begin(), m_stackSizes.end(),
              [](const StackSize &a, const StackSize &b) { return a.address < b.address; });
}

std::uint32_t ElfDwarfFile::symbolExtent(const ElfSymbol &symbol) const
{
    if (symbol.st_size != 0)
        return low32(symbol.st_size);
    // Unsized: up to the next symbol at another address.
    const auto &list = m_elf->symbolsByAddress();
    const auto next = std::upper_bound(list.begin(), list.end(), symbol.address(),
                                       [](std::uint64_t a, const ElfSymbol *s) { return a < s->address(); });
    return next == list.end() ? 0 : low32((*next)->address() - symbol.address());
}

std::uint32_t ElfDwarfFile::stackUsage(const ElfSymbol &symbol, bool estimate)
{
    readStackSizes();
    const std::uint32_t address = low32(symbol.address());
    const auto entry = std::lower_bound(m_stackSizes.begin(), m_stackSizes.end(), address,
                                        [](const StackSize &s, std::uint32_t a) { return s.address < a; });
    if (entry != m_stackSizes.end() && entry->address == symbol.address())
        return entry->size;
    constexpr std::uint32_t unknown = 0xFFFFFFFFu;
    if (!estimate || !m_elf)
        return unknown;
    if (m_dwarf && m_dwarf->findFunctionAt(symbol.address())) {
        CallFrameTable &frames = m_dwarf->debugFrame().hasData() ? m_dwarf->debugFrame() : m_dwarf->ehFrame();
        const std::uint32_t largest = frames.maxCfaOffset(symbol.address());
        if (largest != unknown)
            return largest;
    }
    if (!m_estimator)
        return unknown;
    return m_estimator->estimate(symbol, symbolExtent(symbol));
}

std::pair<std::uint32_t, std::uint32_t> ElfDwarfFile::placeOf(const ElfSymbol &symbol) const
{
    return {m_elf->addressSpace(symbol.st_shndx), low32(symbol.address())};
}

std::pair<std::uint32_t, std::uint32_t> ElfDwarfFile::placeOf(const StaticCall &call) const
{
    return {call.caller ? m_elf->addressSpace(call.caller->st_shndx) : 0, low32(call.site)};
}

void ElfDwarfFile::findRootFunctions(std::vector<const ElfSymbol *> &out, const QStringList &excludedNames)
{
    m_staticCalls.clear();
    out.clear();
    if (!m_elf)
        return;
    // A linked program's function at 0 is no root; in an object file every
    // section's first function is there.
    const bool objectFile = m_elf->e_type == elf::ET_REL;
    const auto isCandidate = [objectFile](const ElfSymbol &s) {
        return s.type() == elf::STT_FUNC && (s.address() != 0 || (objectFile && s.st_shndx != 0));
    };
    if (m_collector) {
        const QSet<QString> excluded(excludedNames.begin(), excludedNames.end());
        for (std::uint32_t i = 0; i < m_elf->getSymbolCount(); ++i) {
            const ElfSymbol &symbol = *m_elf->getSymbol(i);
            if (isCandidate(symbol) && !excluded.contains(symbol.name))
                m_collector->collect(symbol, symbolExtent(symbol), m_staticCalls);
        }
    }
    std::stable_sort(m_staticCalls.begin(), m_staticCalls.end(),
                     [this](const StaticCall &a, const StaticCall &b) { return placeOf(a) < placeOf(b); });
    QSet<std::pair<std::uint32_t, std::uint32_t>> called;
    for (const StaticCall &call : m_staticCalls) {
        if (call.callee)
            called.insert(placeOf(*call.callee));
    }
    QSet<std::pair<std::uint32_t, std::uint32_t>> listed;
    for (std::uint32_t i = 0; i < m_elf->getSymbolCount(); ++i) {
        const ElfSymbol &symbol = *m_elf->getSymbol(i);
        if (!isCandidate(symbol) || called.contains(placeOf(symbol)) || listed.contains(placeOf(symbol)))
            continue;
        listed.insert(placeOf(symbol));
        out.push_back(&symbol);
    }
}

const ElfSymbol *ElfDwarfFile::enclosingFunction(std::uint64_t address)
{
    if (!m_functionsKnown) {
        // The function symbols in address order, once: each call site then
        // finds its function by one binary search.
        for (const ElfSymbol *symbol : m_elf->symbolsByAddress()) {
            if (symbol->isFunction())
                m_functionsByAddress.push_back(symbol);
        }
        m_functionsKnown = true;
    }
    const auto &list = m_functionsByAddress;
    const auto at = std::lower_bound(list.begin(), list.end(), address,
                                     [](const ElfSymbol *s, std::uint64_t a) { return s->address() < a; });
    if (at != list.end() && (*at)->address() == address)
        return *at;
    return at == list.begin() ? nullptr : *(at - 1);
}

void ElfDwarfFile::callsFrom(const ElfSymbol &function, std::vector<StaticCall> &out)
{
    if (!m_elf)
        return;
    const auto place = placeOf(function);
    auto call = std::lower_bound(m_staticCalls.begin(), m_staticCalls.end(), place,
                                 [this](const StaticCall &c, const auto &at) { return placeOf(c) < at; });
    QSet<const ElfSymbol *> callees;
    for (const StaticCall &known : out)
        callees.insert(known.callee);
    for (; call != m_staticCalls.end(); ++call) {
        // A collector that names the caller is taken at its word; else the
        // function around the site is the caller.
        const ElfSymbol *enclosing = call->caller ? call->caller : enclosingFunction(call->site);
        if (!enclosing || placeOf(*enclosing) != place)
            break;
        if (callees.contains(call->callee))
            continue;
        callees.insert(call->callee);
        out.push_back(*call);
    }
}

void ElfDwarfFile::dumpStackSizes(QStringList &lines)
{
    readStackSizes();
    if (m_stackSizes.empty())
        return;
    lines << QStringLiteral("Stack Sizes:") << QStringLiteral("    Size Function");
    const auto &list = m_elf->symbolsByAddress();
    for (const StackSize &entry : m_stackSizes) {
        QString name;
        auto at = std::lower_bound(list.begin(), list.end(), std::uint64_t{entry.address},
                                   [](const ElfSymbol *s, std::uint64_t a) { return s->address() < a; });
        for (; at != list.end() && (*at)->address() == entry.address; ++at) {
            if ((*at)->isFunction()) {
                name = (*at)->name;
                break;
            }
        }
        if (name.isNull())
            name = QStringLiteral("Unknown Index ") + QString::number(entry.address);
        lines << QStringLiteral("%1 %2").arg(entry.size, 8).arg(name);
    }
    lines << QString();
}

void ElfDwarfFile::setStackUsageEstimator(std::unique_ptr<StackUsageEstimator> estimator)
{
    m_estimator = std::move(estimator);
}

void ElfDwarfFile::setCallCollector(std::unique_ptr<CallCollector> collector)
{
    m_collector = std::move(collector);
}
