#include "debugger/host/tools/gcchostobjectfileinterface.h"

#include "objectfile/elffile.h"
#include "support/cancellation.h"
#include "support/runcommand.h"

#include <QFileInfo>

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

const SymbolInformation *GCCHostObjectFileInterface::findSymbol(const QString &)
{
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
    m_sizes = readSizeOutput(runTool(QStringLiteral("size"), {QStringLiteral("-A")}));
    m_sizesTime = time;
}

void GCCHostObjectFileInterface::refreshSymbols()
{
    const QDateTime time = modificationTime();
    if (time.isNull() || time == m_symbolsTime)
        return;
    m_symbols.clear();
    m_cursor = 0;
    m_symbols = readNmOutput(runTool(QStringLiteral("nm"), {QStringLiteral("--format=posix"),
                                                             QStringLiteral("--print-size"),
                                                             QStringLiteral("--demangle")}));
    m_symbolsTime = time;
}
