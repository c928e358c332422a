#include "debugger/symbolic/elfdwarfobjectfileinterface.h"

#include "debugger/symbolic/elfrelocationcalls.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfsymbolinformation.h"
#include "debugger/symbolic/offsetrule.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/sourceaddressmap.h"

#include <QHash>

namespace {

bool isMemorySection(const ElfSection *section)
{
    return section && section->hasProgramContent;
}

bool isLocalSymbol(const ElfSymbol &symbol)
{
    return symbol.binding() == elf::STB_LOCAL;
}

// The kind of a listed symbol by its type; 0 leaves it out of the list.
std::int32_t listedKind(const ElfSymbol &symbol, bool isArm)
{
    switch (symbol.type()) {
    case elf::STT_OBJECT: return ElfSymbolVariable;
    case elf::STT_FUNC: return ElfSymbolFunction;
    case elf::STT_SECTION:
    case 4: // STT_FILE
        return 0;
    case elf::STT_ARM_TFUNC: return isArm ? ElfSymbolFunction : 0;
    case 15: return isArm ? ElfSymbolOther : 0;
    default: return ElfSymbolOther;
    }
}

// The kind of a symbol found by name, whatever the machine.
std::int32_t foundKind(const ElfSymbol &symbol)
{
    switch (symbol.type()) {
    case 1: return ElfSymbolVariable;
    case 2:
    case 3:
    case 4:
    case 13:
        return ElfSymbolFunction;
    default: return ElfSymbolOther;
    }
}

ELFSymbolInformation::Markers sectionMarkers(std::uint64_t flags)
{
    ELFSymbolInformation::Markers markers;
    if (flags & elf::SHF_EXECINSTR)
        markers.code = true;
    else if ((flags & (elf::SHF_WRITE | elf::SHF_ALLOC)) == elf::SHF_ALLOC)
        markers.constant = true;
    else
        markers.data = true;
    return markers;
}

// Marker symbols of the linker script: "__<name>" and one of these endings.
enum class SegmentMark { None, Start, End, Size, UsedEnd };

SegmentMark segmentMark(const QString &symbol, QString &segment)
{
    static const struct { const char *suffix; SegmentMark mark; } suffixes[] = {
        {"_segment_start__", SegmentMark::Start},
        {"_segment_end__", SegmentMark::End},
        {"_segment_size__", SegmentMark::Size},
        {"_segment_used_end__", SegmentMark::UsedEnd},
    };
    for (const auto &row : suffixes) {
        const QLatin1String suffix(row.suffix);
        if (symbol.endsWith(suffix)) {
            segment = symbol.mid(2, symbol.size() - 2 - suffix.size());
            return row.mark;
        }
    }
    return SegmentMark::None;
}

} // namespace

ElfDwarfObjectFileInterface::ElfDwarfObjectFileInterface(ElfDwarfFile *file) : m_file(file)
{
    const ElfFile &elf = *m_file->elfFile();
    // A "<name>_run" section at the address of a section "<name>" is the same
    // memory seen twice: it is neither counted nor listed.
    QMultiHash<QString, std::uint64_t> addressesByName;
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i)
        addressesByName.insert(elf.getSection(i)->name, elf.getSection(i)->sh_addr);
    m_duplicateRunSection.resize(elf.getSectionCount());
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection &section = *elf.getSection(i);
        if (section.name.endsWith(QLatin1String("_run")))
            m_duplicateRunSection[i] = addressesByName.contains(section.name.chopped(4), section.sh_addr);
    }
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection &section = *elf.getSection(i);
        if (!isListedSection(i))
            continue;
        const auto size = static_cast<std::uint32_t>(section.sh_size);
        const std::uint64_t writeAlloc = section.sh_flags & (elf::SHF_WRITE | elf::SHF_ALLOC);
        if (section.sh_flags & elf::SHF_EXECINSTR)
            m_codeSize += size;
        else if (writeAlloc == elf::SHF_ALLOC)
            m_constSize += size;
        else if (writeAlloc == (elf::SHF_WRITE | elf::SHF_ALLOC))
            m_dataSize += size;
    }
    for (const ElfSymbol *symbol : elf.symbolsByName()) {
        if (symbol->st_shndx == elf::SHN_COMMON && symbol->isNotGnuLto())
            m_dataSize += static_cast<std::uint32_t>(symbol->st_size);
    }
}

ElfDwarfObjectFileInterface::~ElfDwarfObjectFileInterface() = default;

bool ElfDwarfObjectFileInterface::isListedSection(std::uint32_t index) const
{
    return isMemorySection(m_file->elfFile()->getSection(index)) && !m_duplicateRunSection[index];
}

QString ElfDwarfObjectFileInterface::sectionNameOf(const ElfSymbol &symbol) const
{
    const ElfSection *section = m_file->elfFile()->sectionOf(symbol);
    return section ? section->name : QString();
}

const SymbolInformation *ElfDwarfObjectFileInterface::keep(std::unique_ptr<ELFSymbolInformation> symbol)
{
    m_symbols.push_back(std::move(symbol));
    return m_symbols.back().get();
}

int ElfDwarfObjectFileInterface::addressBits() const
{
    return m_file->elfFile()->is64Bit() ? 64 : 32;
}

void ElfDwarfObjectFileInterface::rewindSymbols()
{
    m_sectionCursor = 0;
    m_symbolCursor = 0;
}

const SymbolInformation *ElfDwarfObjectFileInterface::nextSymbol()
{
    const ElfFile &elf = *m_file->elfFile();
    while (m_sectionCursor < elf.getSectionCount()) {
        const std::uint32_t index = m_sectionCursor++;
        if (!isListedSection(index))
            continue;
        const ElfSection &section = *elf.getSection(index);
        const std::uint64_t start = movedAddress(section.sh_addr, m_file->offset(), m_file->limit());
        return keep(std::make_unique<ELFSymbolInformation>(m_file, nullptr, ElfSymbolSection, section.name, start,
                                                           static_cast<std::uint32_t>(section.sh_size), QString(),
                                                           false, sectionMarkers(section.sh_flags)));
    }
    const bool isArm = elf.e_machine == elf::EM_ARM;
    const auto &symbols = elf.symbolsByName();
    while (m_symbolCursor < symbols.size()) {
        const ElfSymbol &symbol = *symbols[m_symbolCursor++];
        const std::int32_t kind = listedKind(symbol, isArm);
        if (symbol.name.isEmpty() || kind == 0 || symbol.name.startsWith(QLatin1Char('$')))
            continue;
        const ElfSection *section = elf.sectionOf(symbol);
        if (section && !isMemorySection(section))
            continue;
        ELFSymbolInformation::Markers markers;
        if (kind == ElfSymbolVariable) {
            const bool constant = section && (section->sh_flags & 3) == elf::SHF_ALLOC;
            markers.constant = constant;
            markers.data = !constant;
        } else {
            markers.code = true;
        }
        return keep(std::make_unique<ELFSymbolInformation>(
            m_file, &symbol, kind, symbol.name, symbol.address(), static_cast<std::uint32_t>(symbol.st_size),
            section ? section->name : QString(), isLocalSymbol(symbol), markers));
    }
    return nullptr;
}

const SymbolInformation *ElfDwarfObjectFileInterface::findSymbol(const QString &name)
{
    const ElfSymbol *symbol = m_file->elfFile()->findSymbol(name);
    if (!symbol)
        return nullptr;
    return keep(std::make_unique<ELFSymbolInformation>(m_file, symbol, foundKind(*symbol), symbol->name,
                                                       symbol->address(),
                                                       static_cast<std::uint32_t>(symbol->st_size),
                                                       sectionNameOf(*symbol), isLocalSymbol(*symbol),
                                                       ELFSymbolInformation::Markers{}));
}

bool ElfDwarfObjectFileInterface::getSegments(std::vector<const SegmentInformation *> &segments)
{
    QString current;
    bool startSeen = false;
    bool endSeen = false;
    bool usedEndSeen = false;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t usedEnd = 0;
    for (const ElfSymbol *symbol : m_file->elfFile()->symbolsByName()) {
        QString segment;
        const SegmentMark mark = segmentMark(symbol->name, segment);
        if (mark == SegmentMark::None) {
            current.clear();
            continue;
        }
        if (segment != current)
            startSeen = endSeen = usedEndSeen = false;
        switch (mark) {
        case SegmentMark::Start: start = symbol->address(); startSeen = true; break;
        case SegmentMark::End: end = symbol->address(); endSeen = true; break;
        case SegmentMark::UsedEnd: usedEnd = symbol->address(); usedEndSeen = true; break;
        default: break;
        }
        current = segment;
        if (startSeen && endSeen && usedEndSeen) {
            m_segments.push_back(std::make_unique<SegmentInformation>(
                segment, QString(), start, static_cast<std::int32_t>(end - start),
                static_cast<std::int32_t>(usedEnd - start)));
            segments.push_back(m_segments.back().get());
            startSeen = endSeen = usedEndSeen = false;
        }
    }
    return !segments.empty();
}

bool ElfDwarfObjectFileInterface::getSections(std::vector<const SectionInformation *> &sections)
{
    const ElfFile &elf = *m_file->elfFile();
    const auto add = [&](const QString &name, std::uint64_t address, const ElfSection &section) {
        m_sections.push_back(std::make_unique<SectionInformation>(
            name, QString(), address, static_cast<std::int32_t>(section.sh_size),
            !(section.sh_flags & elf::SHF_EXECINSTR)));
        sections.push_back(m_sections.back().get());
    };
    bool added = false;
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection &section = *elf.getSection(i);
        if (!isMemorySection(&section))
            continue;
        const QString base = section.name.startsWith(QLatin1Char('.')) ? section.name.mid(1) : section.name;
        const ElfSymbol *loadStart = elf.findSymbol(QStringLiteral("__") + base + QStringLiteral("_load_start__"));
        if (!loadStart)
            continue;
        add(section.name, section.sh_addr, section);
        added = true;
        if (loadStart->address() == section.sh_addr)
            continue;
        const ElfSymbol *loadEnd = elf.findSymbol(QStringLiteral("__") + base + QStringLiteral("_load_end__"));
        if (loadEnd && loadEnd->address() - loadStart->address() == section.sh_size)
            add(section.name + QStringLiteral(" (load image)"), loadStart->address(), section);
    }
    if (!added) {
        for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
            const ElfSection &section = *elf.getSection(i);
            if (isMemorySection(&section))
                add(section.name, section.sh_addr, section);
        }
    }
    return true;
}

QString ElfDwarfObjectFileInterface::getFileName() const
{
    return m_file->path().toString();
}

bool ElfDwarfObjectFileInterface::beginFunctions(const QStringList &excludedNames)
{
    // Unless the file was given another way of finding calls, they come
    // from its call relocations.
    if (!m_file->hasCallCollector() && m_file->elfFile())
        m_file->setCallCollector(std::make_unique<RelocationCallCollector>(*m_file->elfFile()));
    m_file->findRootFunctions(m_roots, excludedNames);
    m_rootCursor = 0;
    return !m_roots.empty();
}

const SymbolInformation *ElfDwarfObjectFileInterface::nextFunction()
{
    if (m_rootCursor >= m_roots.size())
        return nullptr;
    const ElfSymbol &symbol = *m_roots[m_rootCursor++];
    return keep(functionInformation(symbol, false));
}

std::unique_ptr<ELFSymbolInformation> ElfDwarfObjectFileInterface::functionInformation(const ElfSymbol &symbol,
                                                                                       bool isLocal)
{
    return std::make_unique<ELFSymbolInformation>(m_file, &symbol, ElfSymbolFunction, symbol.name, symbol.address(),
                                                  static_cast<std::uint32_t>(symbol.st_size), sectionNameOf(symbol),
                                                  isLocal, ELFSymbolInformation::Markers{});
}

std::vector<CallSite> ElfDwarfObjectFileInterface::callSites(const SymbolInformation &function)
{
    std::vector<CallSite> sites;
    const auto *information = dynamic_cast<const ELFSymbolInformation *>(&function);
    if (!information || !information->elfSymbol())
        return sites;
    std::vector<StaticCall> calls;
    m_file->callsFrom(*information->elfSymbol(), calls);
    DwarfFile *dwarf = m_file->dwarfFile();
    const std::uint64_t start = function.getStart();
    for (const StaticCall &call : calls) {
        if (!call.callee)
            continue;
        CallSite site;
        site.address = call.site;
        site.callee = keep(functionInformation(*call.callee, isLocalSymbol(*call.callee)));
        QString path;
        std::int32_t line = -1;
        std::uint64_t rowStart = 0;
        std::uint64_t rowEnd = 0;
        if (dwarf
            && dwarf->sourceMap().lineInRange(call.site, start, start + function.getSize(), path, line, rowStart,
                                              rowEnd)) {
            site.file = Path(path);
            site.line = line;
        }
        sites.push_back(std::move(site));
    }
    return sites;
}

bool ElfDwarfObjectFileInterface::getCalledFunctions(const SymbolInformation &function,
                                                     std::vector<const SymbolInformation *> &called)
{
    for (const CallSite &site : callSites(function))
        called.push_back(site.callee);
    return true;
}

QString ElfDwarfObjectFileInterface::callGraphMessage() const
{
    const ElfFile &elf = *m_file->elfFile();
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const std::uint32_t type = elf.getSection(i)->sh_type;
        if (type == elf::SHT_RELA || type == elf::SHT_REL)
            return QStringLiteral("No Static Call Relocations Found");
    }
    return QStringLiteral("No Relocation Sections Found");
}
