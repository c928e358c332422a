#include "debugger/symbolic/elfdwarfdebuggerdwarfexpressionevaluator.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/elfdwarfdebugger.h"
#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfframe.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "support/byteorder.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetmemoryinterface.h"

#include <exception>

namespace {

const QString &readFailureText()
{
    static const QString text = QStringLiteral("Memory read failure");
    return text;
}

// Register reads and writes go through the debugger as one value of up to 8
// bytes; a piece beyond that cannot be addressed.
constexpr std::uint32_t largestRegisterAccess = 8;

} // namespace

ElfDwarfDebuggerDwarfExpressionEvaluator::ElfDwarfDebuggerDwarfExpressionEvaluator(ElfDwarfDebugger *debugger,
                                                                                   bool bigEndian, int wordSize)
    : DwarfExpressionEvaluator(bigEndian, wordSize, this), m_debugger(debugger)
{
}

ElfDwarfDebuggerDwarfExpressionEvaluator::~ElfDwarfDebuggerDwarfExpressionEvaluator() = default;

// ---- the context

void ElfDwarfDebuggerDwarfExpressionEvaluator::setFrame(Frame *frame)
{
    clearTemporaries();
    m_frame = dynamic_cast<ElfDwarfFrame *>(frame);
    m_programCounterSet = false;
    m_scopeFile = Path();
    if (!m_frame)
        return;
    if (ElfDwarfFile *image = m_frame->image())
        setFile(image->elfFile(), image->dwarfFile());
    else
        setFile(nullptr, nullptr);
}

bool ElfDwarfDebuggerDwarfExpressionEvaluator::setContext(const DebugContext &context)
{
    setFrame(context.frame);
    if (!context.file.isEmpty()) {
        setScope(context.file, context.line);
        const quint64 address = m_debugger->addressOfLine(QString(), context.file, context.line);
        if (address != ~quint64(0))
            setProgramCounter(address);
    } else if (context.frame) {
        QString loadFile;
        QString function;
        Path file;
        int line = 0;
        quint64 programCounter = 0;
        quint64 secondAddress = 0;
        if (m_debugger->frameLocation(context.frame, loadFile, file, function, line, programCounter,
                                      secondAddress)) {
            setScope(file, line);
            setProgramCounter(programCounter);
        }
    }
    hasRegisterStructures = false;
    m_macrosAllowed = context.macrosAllowed;
    return m_macrosAllowed;
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::setScope(const Path &file, int line)
{
    m_scopeFile = file;
    m_scopeLine = line;
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::setProgramCounter(std::uint64_t address)
{
    m_programCounter = address;
    m_programCounterSet = true;
}

// ---- memories of the target

TargetMemoryInterface *ElfDwarfDebuggerDwarfExpressionEvaluator::dataMemory() const
{
    TargetInterface *target = m_debugger->targetInterface();
    return target ? target->memory() : nullptr;
}

TargetMemoryInterface *ElfDwarfDebuggerDwarfExpressionEvaluator::codeMemory() const
{
    TargetInterface *target = m_debugger->targetInterface();
    return target ? target->flashMemory() : nullptr;
}

TargetMemoryInterface *ElfDwarfDebuggerDwarfExpressionEvaluator::otherMemory() const
{
    TargetInterface *target = m_debugger->targetInterface();
    return target ? target->eepromMemory() : nullptr;
}

// ---- the location interpreter's target

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::readWord(std::uint64_t address)
{
    TargetMemoryInterface *memory = dataMemory();
    if (!memory)
        throw ParserException(readFailureText());
    return memory->peekWord(address);
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::readRegister(std::uint32_t number)
{
    return m_frame ? m_frame->readRegister(number) : 0;
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::readRegisterBytes(std::uint32_t number, std::uint32_t count,
                                                                          std::uint32_t offset)
{
    return m_frame ? m_frame->readRegisterBytes(number, count, offset) : 0;
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::entryRegisterValue(std::uint32_t number)
{
    return m_frame ? m_frame->entryRegisterValue(number) : 0;
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::framePc()
{
    return m_frame ? m_frame->programCounter() : 0;
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::readMemoryValue(std::uint64_t address, std::uint32_t count)
{
    TargetMemoryInterface *memory = dataMemory();
    if (!memory)
        throw ParserException(readFailureText());
    return memory->peekValue(address, int(count));
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::threadLocalBase()
{
    return m_debugger->threadLocalStorage();
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::callFrameAddress()
{
    return m_frame ? m_frame->callFrameAddress() : 0;
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::relocateAddress(std::uint64_t address)
{
    const ElfFile *elf = elfFile();
    if (!elf)
        return address;
    const std::uint64_t limit = elf->addressOffsetLimit();
    return limit == 0 || address < limit ? address + elf->addressOffset() : address;
}

// ---- checked reads

void ElfDwarfDebuggerDwarfExpressionEvaluator::checkReadable(std::uint64_t address, std::uint64_t length)
{
    bool restricted = false;
    try {
        restricted = m_debugger->isRestricted(address, length);
    } catch (const std::exception &) {
        throw ParserException(readFailureText());
    }
    if (restricted)
        throw ParserException(QStringLiteral("Restricted memory range"));
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::checkedRead(std::uint64_t address, std::uint32_t length,
                                                           unsigned char *buffer)
{
    checkReadable(address, length);
    TargetMemoryInterface *memory = dataMemory();
    bool read = false;
    try {
        read = memory && memory->readBlock(address, length, buffer);
    } catch (const std::exception &) {
        read = false;
    }
    if (!read)
        throw ParserException(readFailureText());
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::readTargetMemory(std::uint64_t address, std::uint32_t length,
                                                                unsigned char *buffer)
{
    checkedRead(address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::readMemory(std::uint64_t address, std::uint32_t length,
                                                          unsigned char *buffer)
{
    checkedRead(address, length, buffer);
}

QString ElfDwarfDebuggerDwarfExpressionEvaluator::readString(std::uint64_t address, std::uint32_t maximum)
{
    checkReadable(address, maximum);
    TargetMemoryInterface *memory = dataMemory();
    if (!memory)
        throw ParserException(readFailureText());
    try {
        return memory->readString(address, maximum, 4, 4);
    } catch (const std::exception &) {
        throw ParserException(readFailureText());
    }
}

// ---- writes and unchecked reads

namespace {

void readFrom(TargetMemoryInterface *memory, std::uint64_t address, std::uint32_t length, unsigned char *buffer)
{
    if (!memory || !memory->readBlock(address, length, buffer))
        throw ParserException(readFailureText());
}

void writeTo(TargetMemoryInterface *memory, std::uint64_t address, std::uint32_t length, const unsigned char *buffer)
{
    if (!memory)
        throw ParserException(QStringLiteral("Memory write failure"));
    memory->writeBlock(address, length, buffer);
}

} // namespace

void ElfDwarfDebuggerDwarfExpressionEvaluator::writeTargetMemory(std::uint64_t address, std::uint32_t length,
                                                                 const unsigned char *buffer)
{
    writeTo(dataMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::writeMemory(std::uint64_t address, std::uint32_t length,
                                                           const unsigned char *buffer)
{
    writeTo(dataMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::readSpace2(std::uint64_t address, std::uint32_t length,
                                                          unsigned char *buffer)
{
    readFrom(codeMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::writeSpace2(std::uint64_t address, std::uint32_t length,
                                                           const unsigned char *buffer)
{
    writeTo(codeMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::readSpace1(std::uint64_t address, std::uint32_t length,
                                                          unsigned char *buffer)
{
    readFrom(otherMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::writeSpace1(std::uint64_t address, std::uint32_t length,
                                                           const unsigned char *buffer)
{
    writeTo(otherMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::readSpace0(std::uint64_t address, std::uint32_t length,
                                                          unsigned char *buffer)
{
    readFrom(dataMemory(), address, length, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::writeSpace0(std::uint64_t address, std::uint32_t length,
                                                           const unsigned char *buffer)
{
    writeTo(dataMemory(), address, length, buffer);
}

// ---- registers of the context frame

void ElfDwarfDebuggerDwarfExpressionEvaluator::readRegister(std::uint32_t number, std::uint32_t length,
                                                            std::uint32_t offset, unsigned char *buffer)
{
    quint64 value = 0;
    const std::uint32_t size = offset + length;
    if (offset > largestRegisterAccess || length > largestRegisterAccess - offset
        || !m_debugger->readFrameRegister(m_frame, number, int(size), value))
        throw ParserException(QStringLiteral("cannot read register ") + registerText(number, int(size), 0));
    unsigned char bytes[largestRegisterAccess] = {};
    putUintN(bytes, 0, value, int(size), isBigEndian());
    std::copy(bytes + offset, bytes + size, buffer);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::writeRegister(std::uint32_t number, std::uint32_t length,
                                                             std::uint32_t offset, const unsigned char *buffer)
{
    const std::uint32_t size = offset + length;
    if (offset > largestRegisterAccess || length > largestRegisterAccess - offset)
        throw ParserException(QStringLiteral("cannot write register ") + registerText(number, int(size), 0));
    // A piece of the register keeps the bytes around it.
    quint64 value = 0;
    if ((offset != 0) && !m_debugger->readFrameRegister(m_frame, number, int(size), value))
        throw ParserException(QStringLiteral("cannot read register ") + registerText(number, int(size), 0));
    unsigned char bytes[largestRegisterAccess] = {};
    putUintN(bytes, 0, value, int(size), isBigEndian());
    std::copy(buffer, buffer + length, bytes + offset);
    value = getUintN(bytes, 0, int(size), isBigEndian());
    if (!m_debugger->writeFrameRegister(m_frame, number, int(size), value))
        throw ParserException(QStringLiteral("cannot write register ") + registerText(number, int(size), 0));
}

// ---- the debugger's context and settings

std::uint32_t ElfDwarfDebuggerDwarfExpressionEvaluator::registerNumber(const QString &name)
{
    return m_debugger->registerIndex(name);
}

QString ElfDwarfDebuggerDwarfExpressionEvaluator::registerText(std::uint32_t registerNumber, std::int32_t,
                                                               std::uint32_t)
{
    return m_debugger->registerName(registerNumber);
}

bool ElfDwarfDebuggerDwarfExpressionEvaluator::hasContext()
{
    return m_programCounterSet || m_frame;
}

std::uint64_t ElfDwarfDebuggerDwarfExpressionEvaluator::contextPc()
{
    return m_programCounterSet ? m_programCounter : framePc();
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::sourcePosition(QString &path, int &line)
{
    path = m_scopeFile.isEmpty() ? QString() : m_scopeFile.toString();
    line = m_scopeLine;
}

bool ElfDwarfDebuggerDwarfExpressionEvaluator::hideMember(const QString &name)
{
    const QString reserved = m_debugger->reservedMemberName();
    return !reserved.isEmpty() && name.toLower().contains(reserved, Qt::CaseSensitive);
}

bool ElfDwarfDebuggerDwarfExpressionEvaluator::isReadable(std::uint64_t address)
{
    return m_debugger->isReadableAddress(address);
}

const XMLElement *ElfDwarfDebuggerDwarfExpressionEvaluator::templateRoot()
{
    return m_debugger->typeFileRoot();
}

QString ElfDwarfDebuggerDwarfExpressionEvaluator::expandTemplateText(const QMap<QString, QString> &substitutions,
                                                                     const QString &text)
{
    return m_debugger->expandProjectMacros(substitutions, text);
}

void ElfDwarfDebuggerDwarfExpressionEvaluator::reportMessage(const QString &text)
{
    TargetInterface *target = m_debugger->targetInterface();
    if (target && target->helperFunctions())
        target->helperFunctions()->message(text, 0);
}

QString ElfDwarfDebuggerDwarfExpressionEvaluator::expandMacro(const QString &name)
{
    if (!m_macrosAllowed || m_scopeFile.isEmpty() || !dwarfFile())
        return QString();
    return dwarfFile()->macroValue(name, m_scopeFile.toString());
}
