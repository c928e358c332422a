/*
 * Lets tests run the ELF/DWARF debugger code without a device, with memory, registers and settings
 * that they can set directly. A Rig owns one of each part and connects them; its load() has the
 * debugger read a program's symbols and then copies the program's segments into ImageMemory.
 * Memory reads that go through FixtureTarget end in that one object, whichever interface was asked
 * for, while register reads are served from the array in the debugger's mainFrame. Most of the
 * other overrides are fixed answers that satisfy the abstract interfaces.
 */
#pragma once

// A concrete ELF/DWARF debugger for tests, over a target whose data memory
// is the loadable segments of the programs put into it (file contents, then
// zeroes up to the memory size; writes kept on top). The test sets the
// memory ranges, the addresses whose reads fail or throw, the registers and
// the one frame. Machine 40 (ARM) is supported, others refused; every
// imageLoaded is recorded. The programs are those of elfdwarftestprogram.h.

#include "debugger/symbolic/elfdwarfdebugger.h"
#include "debugger/symbolic/elfdwarfdebuggerdwarfexpressionevaluator.h"
#include "debugger/symbolic/elfdwarfdebuggerprojecthelperfunctions.h"
#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/elfdwarfframe.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "objectfile/elffile.h"
#include "settings/macros/macrotable.h"
#include "support/byteorder.h"
#include "support/hexception.h"
#include "support/memoryrange.h"
#include "support/xmldocument.h"
#include "target/targetinterface.h"
#include "target/targetmemoryinterface.h"
#include "tests/symbolic/elfdwarftestprogram.h"
#include "tests/target/recordinghost.h"
#include "tests/testrequire.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace debuggerfixture {

// Data memory made of the loadable segments of the programs added to it.
class ImageMemory : public TargetMemoryInterface
{
public:
    ImageMemory() : TargetMemoryInterface(0, 4, false) {}

    // Handed out by memoryRanges() as it stands. Reads and writes of this class do not consult it,
    // so a range listed here does not make its bytes readable.
    MemoryRangeList ranges;
    // Reads that touch these fail or throw.
    std::set<quint64> failing;
    std::set<quint64> throwing;
    // One entry for each readBlock call, failed ones included, with the address in hexadecimal and
    // the length in decimal: four bytes at 0x8000 give "0x8000 4".
    QStringList reads;

    // Replaces a segment that starts at the same address. Bytes stored earlier through writeBlock
    // still cover the new contents.
    void addBytes(quint64 address, const QByteArray &bytes) { segments[address] = bytes; }

    void addProgram(const ElfFile &elf)
    {
        for (const auto &program : elf.programs()) {
            // Type 1 is PT_LOAD in the ELF format; other program headers describe no memory of
            // their own to load.
            if (program->p_type != 1 || program->p_memsz == 0)
                continue;
            // The block has the size in memory and starts as zeroes, so whatever the file does not
            // supply, such as .bss, reads as 0: with 4 bytes in the file and 16 in memory, 12
            // zeroes follow. The copy takes the smaller of the two sizes and so cannot run past
            // the block.
            QByteArray bytes(qsizetype(program->p_memsz), '\0');
            if (program->data)
                std::memcpy(bytes.data(), program->data, size_t(std::min(program->fileBytes(), program->p_memsz)));
            segments[program->p_vaddr] = bytes;
        }
    }

    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        // Recorded before the checks below, so a test also sees the attempts that throw or return
        // false.
        reads << QStringLiteral("0x%1 %2").arg(address, 0, 16).arg(length);
        // Looked at before the failing addresses, so an address in both sets throws. The distance
        // a - address is compared instead of the end address + length, which could wrap at the top
        // of the 64-bit range. A read of 4 bytes at 0x100 is hit by 0x100 to 0x103.
        for (quint64 a : throwing)
            if (a >= address && a - address < length)
                throw HException("link lost");
        for (quint64 a : failing)
            if (a >= address && a - address < length)
                return false;
        for (uint32_t i = 0; i < length; ++i) {
            const int byte = byteAt(address + i);
            // One byte without contents fails the whole read. The bytes before it are already in
            // the buffer by then, so a caller must not use the buffer after false.
            if (byte < 0)
                return false;
            buffer[i] = static_cast<unsigned char>(byte);
        }
        return true;
    }
    // Accepts any address, even one outside all segments, and makes it readable from then on. The
    // failing and throwing sets have no effect on writes, and the segments themselves stay
    // unchanged.
    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        for (uint32_t i = 0; i < length; ++i)
            written[address + i] = data[i];
    }
    const MemoryRangeList &memoryRanges() override { return ranges; }

private:
    // Written bytes win over segments. Where segments overlap, the one with the lowest start is
    // used, as the map is ordered by address. The result is an int so that -1 can mean no byte
    // here; without the cast to unsigned char a stored 0xFF could come out as -1 where char is
    // signed.
    int byteAt(quint64 address) const
    {
        if (const auto w = written.find(address); w != written.end())
            return w->second;
        for (const auto &[start, bytes] : segments)
            if (address >= start && address - start < quint64(bytes.size()))
                return static_cast<unsigned char>(bytes[qsizetype(address - start)]);
        return -1;
    }

    std::map<quint64, QByteArray> segments;
    std::map<quint64, unsigned char> written;
};

class FixtureTarget : public TargetInterface
{
public:
    explicit FixtureTarget(TargetInterfaceHelperFunctions *host) : TargetInterface(0, "Fixture", host) {}

    // Returned as both flash and data memory, so a write through one interface is seen through the
    // other, and the read log covers both.
    ImageMemory data;

    void connect(const QString &, bool) override {}
    using TargetInterface::connect;
    void disconnect(bool) override {}
    bool isConnected() override { return true; }
    bool isStopped() override { return true; }
    TargetMemoryInterface *flashMemory() override { return &data; }
    TargetMemoryInterface *memory() override { return &data; }
    void reset(bool, bool) override {}
    void go() override {}
    void runControl1() override {}
    void runControl2() override {}
    void stop() override {}
    void runControl3(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }
};

// Project settings as plain fields.
class FixtureSettings : public ElfDwarfDebuggerHelpers
{
public:
    bool restrict = false;
    QString reservedMember;
    int pageSize = 1024;
    std::uint64_t limit = 0;

    bool ignoreAranges() override { return false; }
    bool ignoreFrame() override { return false; }
    bool loadSections() override { return false; }
    std::uint32_t loadOffset() override { return 0; }
    std::uint64_t loadOffsetLimit() override { return limit; }
    bool restrictMemoryAccess() override { return restrict; }
    QString reservedMemberName() override { return reservedMember; }
    std::unique_ptr<XMLDocument> typeInterpretationDocument() override { return nullptr; }
    // The pairs given (a display template's $(T), $(E), ...); no project
    // macros.
    QString expandMacros(const MacroMap &local, const QString &text) override
    {
        // A new, empty table for each call keeps the macros of the Rig out of the result.
        return MacroTable().expand(local, text, false, false);
    }
    int memoryUploadPageSize() override { return pageSize; }
    QString dxnControlBlock(int &channel) override
    {
        channel = -1;
        return QString();
    }
    QString stackPointerStart() override { return QString(); }
    ProjectSystem *projectSystem() override { return nullptr; }
    ProjectElement *project() override { return nullptr; }
    QString configuration() override { return QString(); }
    void reportMessage(const QString &) override {}
};

class FixtureFrame : public ElfDwarfFrame
{
public:
    ElfDwarfFile *imageFile = nullptr;
    quint64 pc = 0;
    quint64 cfa = 0;
    // All zero at first. Numbers from 16 up read as 0 through the frame itself, whereas the
    // debugger's readFrameRegister refuses them.
    std::array<quint64, 16> registers{};

    ElfDwarfFile *image() const override { return imageFile; }
    std::uint64_t programCounter() const override { return pc; }
    std::uint64_t callFrameAddress() const override { return cfa; }
    std::uint64_t readRegister(std::uint32_t number) override { return number < 16 ? registers[number] : 0; }
    std::uint64_t readRegisterBytes(std::uint32_t number, std::uint32_t count, std::uint32_t offset) override
    {
        // The offset counts from the least significant byte: with 0x11223344, count 2 and offset
        // 1, the shift leaves 0x112233 and the mask 0x2233. Offsets above 7 are treated as 7, and
        // counts of 8 or more skip the mask, because shifting a 64-bit value by 64 or more is
        // undefined.
        const quint64 value = readRegister(number) >> (8 * std::min<std::uint32_t>(offset, 7));
        return count >= 8 ? value : value & ((quint64(1) << (8 * count)) - 1);
    }
    // Gives the present register value, so the fixture does not tell a value at function entry
    // from a later one.
    std::uint64_t entryRegisterValue(std::uint32_t number) override { return readRegister(number); }
};

// A frame of no ELF/DWARF debugger.
class ForeignFrame : public Frame
{
};

class FixtureDebugger : public ElfDwarfDebugger
{
public:
    FixtureDebugger(StudioWindowDebuggerHelperFunctions *owner, ElfDwarfDebuggerHelpers *settings, ElfDwarfFiles *files,
                    TargetInterface *target)
        : ElfDwarfDebugger(owner, settings, files, target, 0)
    {
    }

    FixtureFrame mainFrame;
    QStringList loaded; // imageLoaded: the file's path each time
    // frameLocation of the frame.
    Path frameFile;
    int frameLine = 0;

    // Kept out of the constructor, so whoever builds this debugger without a Rig has to call it
    // before using the evaluator.
    void useEvaluator() { setEvaluator(std::make_unique<ElfDwarfDebuggerDwarfExpressionEvaluator>(this, false, 4)); }

    bool readFrameRegister(Frame *frame, unsigned number, int, quint64 &value) override
    {
        if (frame != &mainFrame || number >= 16)
            return false;
        value = mainFrame.registers[number];
        return true;
    }
    bool writeFrameRegister(Frame *frame, unsigned number, int, quint64 value) override
    {
        if (frame != &mainFrame || number >= 16)
            return false;
        mainFrame.registers[number] = value;
        return true;
    }
    void imageLoaded(ElfFile *elf) override { loaded << elf->path(); }
    bool isSupportedMachine(unsigned machine) override { return machine == 40; }

    int frameCount() override { return 1; }
    Frame *frame(int index) override { return index == 0 ? &mainFrame : nullptr; }
    bool setNextInstruction(quint64) override { return false; }
    // Fills in the file, line and program counter; the other output parameters are left untouched
    // even when it returns true.
    bool frameLocation(Frame *frame, QString &, Path &file, QString &, int &line, quint64 &pc, quint64 &) override
    {
        if (frame != &mainFrame)
            return false;
        file = frameFile;
        line = frameLine;
        pc = mainFrame.pc;
        return true;
    }
    bool setNextStatement(const QString &, const Path &, int) override { return false; }
    int addressSize() override { return 4; }
    // Pads to eight lower-case digits, so 0x8000 becomes "0x00008000"; a larger address is written
    // in full.
    QString codeAddressText(quint64 address) override { return QStringLiteral("0x%1").arg(address, 8, 16, QLatin1Char('0')); }
    QString dataAddressText(quint64 address) override { return codeAddressText(address); }
    std::set<DebuggerBreakpoint *> hitBreakpoints() override { return {}; }
    QString hitBreakpointName(QString &) override { return QString(); }
    void go(int) override {}
    void resume() override {}
    void stop() override {}
    void stepInto(bool) override {}
    void stepOver(bool) override {}
    void stepOut() override {}
    void poll() override {}
    unsigned registerIndex(const QString &name) override
    {
        // "r5" gives 5. A name that does not start with r gives 99, which is above the 16
        // registers and so is refused by readFrameRegister and writeFrameRegister.
        return name.startsWith(QLatin1Char('r')) ? name.mid(1).toUInt() : 99;
    }
    QString registerName(unsigned index) override { return QStringLiteral("r%1").arg(index); }
    bool registerWriteLeavesContext(const DebuggerRegister *) override { return false; }
    bool readRegister(DebugContext *, unsigned, int, bool, quint64 &) override { return false; }
    bool writeRegister(DebugContext *, unsigned, int, quint64, bool) override { return false; }
    QStringList memorySpaces() override { return {QStringLiteral("Data")}; }
    QString specialBreakpoints(QStringList &) override { return QString(); }
    bool isSpecialBreakpointEnabled(const QString &) override { return false; }
    void setSpecialBreakpointEnabled(const QString &, bool) override {}
    QStringList locateRegisterNames() override { return {}; }
    void leaveLocate() override {}
    void locate(const QList<quint64> &) override {}
    void locateAddress(quint64) override {}
    QString disassembleInstruction(quint64, int &length, bool &hasTarget, quint64 &) override
    {
        // Each instruction is 2 bytes long with the same text and no branch target, so a listing
        // from 0x100 goes on at 0x102 whatever the memory holds.
        length = 2;
        hasTarget = false;
        return QStringLiteral("insn");
    }
    // The space name and address are ignored; all reads end in the one ImageMemory.
    TargetMemoryInterface *memoryInterfaceFor(const QString &, quint64) override { return targetInterface()->memory(); }
    using ElfDwarfDebugger::setDisassemblyRange;
};

// Everything one test needs, made afresh per test function.
struct Rig
{
    // Members are built in the order of their declaration, not of this list. The debugger holds
    // pointers to the parts above it and is therefore declared last, which also means it is
    // destroyed first. Moving it up would hand it parts not yet constructed.
    Rig() : host(&macros), target(&host), debugger(&owner, &settings, &files, &target) { debugger.useEvaluator(); }

    // Loads the program and puts its segments into the target's memory.
    void load(const QString &path, quint64 offset = 0)
    {
        debugger.loadSymbols(Path(path), offset, 0);
        // If the debugger has no image for the path, memory stays as it was and no error is raised
        // here. The offset goes to loadSymbols alone; the segments are stored at the p_vaddr of
        // the ELF file.
        if (ElfDwarfFile *image = debugger.imageOfPath(path))
            target.data.addProgram(*image->elfFile());
    }
    // Can dereference the pointer because the constructor has installed the evaluator.
    ElfDwarfDebuggerDwarfExpressionEvaluator &evaluator() { return *debugger.evaluator(); }

    MacroTable macros;
    RecordingHost host;
    FixtureTarget target;
    FixtureSettings settings;
    ElfDwarfFiles files;
    StudioWindowDebuggerHelperFunctions owner;
    FixtureDebugger debugger;
};

} // namespace debuggerfixture
