#include "debugger/host/tools/gcchostobjectfileinterface.h"

#include "objectfile/elffile.h"
#include "support/cancellation.h"
#include "support/runcommand.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// The symbol at its address moved by `delta`; absolute and indirect
// symbols (no section) stay where they are.
std::unique_ptr<SymbolInformation> movedSymbol(const SymbolInformation &symbol, std::uint64_t delta)
{
    const std::uint64_t start = symbol.getSectionName().isEmpty() ? symbol.getStart() : symbol.getStart() + delta;
    return std::make_unique<SymbolInformation>(symbol.getKind(), symbol.getName(), start, symbol.getSize(),
                                               symbol.getTypeText(), symbol.getSectionName(), symbol.getFileName(),
                                               symbol.getLine(), symbol.getIsLocal(), symbol.getStackUsage());
}

// The section symbols of the sections size lists with an address and room.
std::vector<std::unique_ptr<SymbolInformation>> sectionSymbols(const std::vector<SizeSection> &sections)
{
    std::vector<std::unique_ptr<SymbolInformation>> symbols;
    for (const SizeSection &section : sections) {
        if (!section.address || section.size == 0)
            continue;
        const auto size = std::uint32_t(std::min<std::uint64_t>(section.size, std::numeric_limits<std::uint32_t>::max()));
        symbols.push_back(std::make_unique<SymbolInformation>(SymbolKindSection, section.name, *section.address, size,
                                                              QString(), section.name, QString(), 0, false, 0));
    }
    return symbols;
}

} // namespace

GCCHostObjectFileInterface::GCCHostObjectFileInterface(const Path &file, const QString &toolDirectory)
    : m_file(file), m_toolDirectory(toolDirectory)
{
}

GCCHostObjectFileInterface::~GCCHostObjectFileInterface() = default;

int GCCHostObjectFileInterface::addressBits() const
{
    bool is64Bit = false;
    return ElfFile::isElfFile(m_file.toString(), &is64Bit) && is64Bit ? 64 : 32;
}

std::uint64_t GCCHostObjectFileInterface::codeSize() const
{
    refreshSizes();
    return m_sizes.code;
}

std::uint64_t GCCHostObjectFileInterface::dataSize() const
{
    refreshSizes();
    return m_sizes.data;
}

std::uint64_t GCCHostObjectFileInterface::constDataSize() const
{
    refreshSizes();
    return m_sizes.readOnly;
}

void GCCHostObjectFileInterface::rewindSymbols()
{
    refreshSymbols();
    m_cursor = 0;
}

const SymbolInformation *GCCHostObjectFileInterface::nextSymbol()
{
    return m_cursor < m_symbols.size() ? m_symbols[m_cursor++].get() : nullptr;
}

const SymbolInformation *GCCHostObjectFileInterface::findSymbol(const QString &name)
{
    refreshSymbols();
    for (const auto &symbol : m_symbols) {
        if (symbol->getKind() != SymbolKindSection && symbol->getName() == name)
            return symbol.get();
    }
    return nullptr;
}

bool GCCHostObjectFileInterface::getSegments(std::vector<const SegmentInformation *> &)
{
    return false;
}

bool GCCHostObjectFileInterface::getSections(std::vector<const SectionInformation *> &)
{
    return false;
}

QString GCCHostObjectFileInterface::getFileName() const
{
    return m_file.toString();
}

bool GCCHostObjectFileInterface::beginFunctions(const QStringList &)
{
    return false;
}

const SymbolInformation *GCCHostObjectFileInterface::nextFunction()
{
    return nullptr;
}

bool GCCHostObjectFileInterface::getCalledFunctions(const SymbolInformation &, std::vector<const SymbolInformation *> &)
{
    return false;
}

QString GCCHostObjectFileInterface::callGraphMessage() const
{
    return QStringLiteral("Not Implemented");
}

void GCCHostObjectFileInterface::setLoadOffset(std::uint64_t offset)
{
    const std::uint64_t delta = offset - m_loadOffset;
    m_loadOffset = offset;
    for (auto &symbol : m_symbols)
        symbol = movedSymbol(*symbol, delta);
}

QStringList GCCHostObjectFileInterface::runTool(const QString &tool, QStringList arguments) const
{
    const QString program = m_toolDirectory.isEmpty() ? tool : m_toolDirectory + QLatin1Char('/') + tool;
    // Absolute, so a file named like an option ("-v") is read as a file.
    arguments.prepend(program);
    arguments.append(QFileInfo(m_file.toString()).absoluteFilePath());
    QStringList output;
    Cancellation token = Cancellation::withBudget(toolTimeLimit, 0, program);
    if (runProcess(arguments, true, QString(), &output, nullptr, QByteArray(), token) != 0)
        return {};
    return output;
}

QDateTime GCCHostObjectFileInterface::modificationTime() const
{
    // A fresh look each time: the file changes under us when it is rebuilt.
    const QFileInfo info(m_file.toString());
    return info.exists() ? info.lastModified() : QDateTime();
}

void GCCHostObjectFileInterface::refreshSizes() const
{
    const QDateTime time = modificationTime();
    if (time.isNull() || time == m_sizesTime)
        return;
    m_sections = readSizeSections(runTool(QStringLiteral("size"), {QStringLiteral("-A")}));
    m_sizes = sumSections(m_sections);
    m_sizesTime = time;
}

void GCCHostObjectFileInterface::refreshSymbols()
{
    const QDateTime time = modificationTime();
    if (time.isNull() || time == m_symbolsTime)
        return;
    m_symbols.clear();
    m_cursor = 0;
    refreshSizes();
    m_symbols = sectionSymbols(m_sections);
    for (auto &symbol : readNmOutput(runTool(QStringLiteral("nm"), {QStringLiteral("--format=posix"),
                                                                     QStringLiteral("--print-size"),
                                                                     QStringLiteral("--demangle")})))
        m_symbols.push_back(std::move(symbol));
    if (m_loadOffset != 0) {
        for (auto &symbol : m_symbols)
            symbol = movedSymbol(*symbol, m_loadOffset);
    }
    m_symbolsTime = time;
}
