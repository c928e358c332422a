/*
 * Presents a GDB server connection to the IDE as a target with run control and memory, passing
 * nearly all work to the implementation object. This layer adds two kinds of state handling: the
 * memory object opens a programming phase on the first erase or chunk, and the target remembers
 * whether its breakpoints are in the server, so that they go in once before running and come out
 * once after a stop. Connecting creates the link, which is then used to load the register data.
 */
#include "target/gdbservertargetinterface.h"

#include "project/propertyvalue.h"
#include "support/hexception.h"

GdbServerTargetMemory::GdbServerTargetMemory(GdbServerTargetInterface &target, int byteOrder, int wordSize)
    : TargetMemoryInterface(byteOrder, wordSize, true), m_target(target)
{
}

GdbServerTargetInterfaceImpl &GdbServerTargetMemory::impl()
{
    return m_target.impl();
}

void GdbServerTargetMemory::writeBlock(uint64_t address, uint32_t length, const unsigned char *data)
{
    if (!impl().writeMemory(address, length, data)) {
        throw MemoryAccessException(QStringLiteral("cannot write %1 bytes of memory at 0x%2")
                                        .arg(length)
                                        .arg(QString::number(qulonglong(address), 16).toUpper()));
    }
}

bool GdbServerTargetMemory::readBlock(uint64_t address, uint32_t length, unsigned char *buffer)
{
    return impl().readMemory(address, length, buffer);
}

// A write that throws skips the closing step and leaves the phase open; programmingFinished(),
// also called from endAccessHook(), closes it then.
void GdbServerTargetMemory::programChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast)
{
    if (!impl().isProgramming())
        impl().beginProgramming();
    writeBlock(address, length, data);
    if (isLast)
        impl().endProgramming();
}

void GdbServerTargetMemory::eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress,
                                       uint32_t *erasedLength)
{
    if (!impl().isProgramming())
        impl().beginProgramming();
    // Preset to the requested range; the implementation widens them to whole blocks when it really
    // erases flash.
    uint64_t start = address;
    uint64_t erased = length;
    impl().eraseRange(address, length, &start, &erased);
    if (erasedAddress)
        *erasedAddress = start;
    // Clipped because a plain cast would keep only the low 32 bits: an erased length of
    // 0x100000000 would be reported as 0.
    if (erasedLength)
        *erasedLength = uint32_t(qMin<uint64_t>(erased, 0xFFFFFFFFu));
}

void GdbServerTargetMemory::eraseAll()
{
    if (!impl().isProgramming())
        impl().beginProgramming();
    impl().eraseAll();
}

// Rebuilt on every call from the current link, so the list is empty while disconnected. The
// reference is to a member, and the next call changes its contents.
const MemoryRangeList &GdbServerTargetMemory::memoryRanges()
{
    m_ranges.clear();
    if (const GdbServerClientLink *link = impl().link()) {
        for (const GdbServerMemoryRegion &region : link->memoryRegions()) {
            // The range end is inclusive, so an empty region would end before it starts.
            if (region.length() == 0)
                continue;
            const int access = region.kind() == GdbServerMemoryRegion::Other ? MemoryRange::ReadOnly
                                                                            : MemoryRange::ReadWrite;
            // Computed in 64 bits so that a region reaching the top of the 32-bit space does not
            // wrap: start 0xFFFFF000 with length 0x1000 ends at 0xFFFFFFFF.
            m_ranges.addRange(region.start(), uint64_t(region.start()) + region.length() - 1, access, false);
        }
    }
    return m_ranges;
}

GdbServerTargetInterface::GdbServerTargetInterface(TargetInterfaceHelperFunctions *helperFunctions, bool bigEndian,
                                                   int defaultRegisterBits)
    : TargetInterface(Capabilities, KindName, helperFunctions),
      m_bigEndian(bigEndian),
      m_defaultRegisterBits(defaultRegisterBits),
      m_impl(this, helperFunctions),
      m_memory(*this, bigEndian ? 1 : 0, 4)
{
}

GdbServerTargetInterface::~GdbServerTargetInterface()
{
    m_impl.disconnect();
}

void GdbServerTargetInterface::setProjectSystem(ProjectSystem *projectSystem)
{
    TargetInterface::setProjectSystem(projectSystem);
    m_impl.setProjectSystem(projectSystem);
}

void GdbServerTargetInterface::propertyValues(PropertyValueList &list)
{
    TargetInterface::propertyValues(list);
    m_impl.propertyValues(list);
}

QString GdbServerTargetInterface::connection()
{
    return m_impl.connectionName();
}

void GdbServerTargetInterface::connect(const QString &, bool)
{
    if (m_impl.isConnected())
        return;
    // Throws when no connection can be made, so the link is there for the lines below.
    m_impl.connect(m_bigEndian ? 1 : 0, m_defaultRegisterBits);
    m_breakpointsInserted = false;
    GdbServerClientLink *link = m_impl.link();
    if (link->hasTargetDescription())
        link->registers().readAll(*link);
}

void GdbServerTargetInterface::disconnect(bool)
{
    m_impl.disconnect();
    m_breakpointsInserted = false;
}

bool GdbServerTargetInterface::isConnected()
{
    return m_impl.isConnected();
}

bool GdbServerTargetInterface::connectionLost()
{
    return m_impl.linkLost();
}

bool GdbServerTargetInterface::isStopped()
{
    bool justStopped = false;
    const bool stopped = m_impl.pollStopped(justStopped);
    // Covers a target that stopped by itself, for instance at a breakpoint; stop() does the same
    // for a requested stop. The flag is cleared first, so the removal is tried once per run.
    if (justStopped && m_breakpointsInserted) {
        m_breakpointsInserted = false;
        m_impl.removeInsertedBreakpoints();
    }
    return stopped;
}

bool GdbServerTargetInterface::isActive()
{
    return m_impl.canAccessMemory() && m_impl.isConnected();
}

void GdbServerTargetInterface::programmingFinished()
{
    if (m_impl.isProgramming())
        m_impl.endProgramming();
}

void GdbServerTargetInterface::endAccessHook()
{
    programmingFinished();
}

void GdbServerTargetInterface::reset(bool, bool)
{
    m_impl.reset();
}

void GdbServerTargetInterface::go()
{
    if (!m_breakpointsInserted) {
        m_impl.insertBreakpoints();
        // Set only after the insertion succeeded. When insertBreakpoints() throws it has already
        // sent the removals itself, and the next go() tries again.
        m_breakpointsInserted = true;
    }
    m_impl.resume();
}

void GdbServerTargetInterface::runControl1()
{
    GdbServerClientLink *link = m_impl.link();
    if (!link)
        throw HException("not connected to a GDB server");
    link->step(true);
}

void GdbServerTargetInterface::stop()
{
    // Waits for the stop before the removal packets go out, since these expect replies of their
    // own.
    m_impl.stop(true);
    if (m_breakpointsInserted) {
        m_breakpointsInserted = false;
        m_impl.removeInsertedBreakpoints();
    }
}
