/*
 * Turns the memory map and target description of a GDB server into regions and registers, and
 * moves register values between those registers and the server. Parsing gives the registers their
 * numbers and offsets; readAll() then fetches the bytes those offsets index, and readRegister()
 * and writeRegister() use these bytes or single-register packets as the access mode decides. In
 * general-only mode a write just changes the bytes held and sets the dirty mark, and writeBack()
 * sends them later.
 */
#include "target/gdbserverregisters.h"

#include "support/byteorder.h"
#include "target/gdbserverclientlink.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

#include <cstring>

namespace {

// The general-register data is never made larger than this: a "g" reply
// could not fill more, and a description cannot make the link allocate
// without bound.
constexpr int MaxGeneralDataSize = 1 << 20;
// Register numbers go out as "p%x": larger ones are taken as unset.
constexpr qint64 MaxRegisterNumber = 0xFFFFFF;
// Taken by parseTargetDescription() when the caller's default size is itself outside 1 to
// MaxBitSize.
constexpr int FallbackBitSize = 32;

// Hexadecimal with an optional "0x"; false beyond 32 bits.
bool parseMapNumber(QString text, uint32_t &value)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))
        text = text.mid(2);
    bool ok = false;
    const qulonglong parsed = text.toULongLong(&ok, 16);
    if (!ok || parsed > 0xFFFFFFFFull)
        return false;
    value = uint32_t(parsed);
    return true;
}

// Unreadable text becomes 0, so a region with a bad length holds no address and the rest of the
// map is still parsed.
uint32_t mapNumber(const QString &text)
{
    uint32_t value = 0;
    return parseMapNumber(text, value) ? value : 0;
}

} // namespace

// The pointer goes into the vector passed in, so it is valid only until that vector changes. Where
// regions overlap, the one listed first wins.
const GdbServerMemoryRegion *regionAt(const GdbServerMemoryRegions &regions, uint64_t address)
{
    for (const GdbServerMemoryRegion &region : regions) {
        if (region.contains(address))
            return &region;
    }
    return nullptr;
}

int regionKindAt(const GdbServerMemoryRegions &regions, uint64_t address)
{
    const GdbServerMemoryRegion *region = regionAt(regions, address);
    return region ? region->kind() : GdbServerMemoryRegion::Other;
}

void parseMemoryMap(const QDomDocument &document, GdbServerMemoryRegions &regions)
{
    const QDomNodeList memories = document.elementsByTagName(QStringLiteral("memory"));
    for (int i = 0; i < memories.size(); ++i) {
        const QDomElement memory = memories.item(i).toElement();
        GdbServerMemoryRegion region;
        const QString type = memory.attribute(QStringLiteral("type"));
        if (type == QLatin1String("ram"))
            region.setKind(GdbServerMemoryRegion::Ram);
        else if (type == QLatin1String("flash"))
            region.setKind(GdbServerMemoryRegion::Flash);
        region.setStart(mapNumber(memory.attribute(QStringLiteral("start"))));
        region.setLength(mapNumber(memory.attribute(QStringLiteral("length"))));
        if (region.kind() == GdbServerMemoryRegion::Flash) {
            const QDomNodeList properties = memory.elementsByTagName(QStringLiteral("property"));
            for (int p = 0; p < properties.size(); ++p) {
                const QDomElement property = properties.item(p).toElement();
                if (property.attribute(QStringLiteral("name")) == QLatin1String("blocksize"))
                    region.setBlockSize(mapNumber(property.text()));
            }
        }
        regions.push_back(region);
    }
}

GdbServerRegisters::GdbServerRegisters(int accessMode)
    : m_accessMode(accessMode)
{
}

GdbServerRegisters::~GdbServerRegisters() = default;

void GdbServerRegisters::parseTargetDescription(const QDomDocument &document, int defaultBits)
{
    if (defaultBits < 1 || defaultBits > MaxBitSize)
        defaultBits = FallbackBitSize;
    m_generalSize = 0;
    // Starts at -1 so that a first register without a usable "regnum" gets number 0.
    qint64 previous = -1;
    const QDomNodeList elements = document.elementsByTagName(QStringLiteral("reg"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.item(i).toElement();
        GdbServerRegister reg;
        reg.setName(element.attribute(QStringLiteral("name")).toLower());
        if (reg.name().isEmpty())
            continue;
        bool ok = false;
        const qint64 regnum = element.attribute(QStringLiteral("regnum")).toLongLong(&ok, 10);
        // A missing, negative or too large "regnum" continues the count: after number 15 such a
        // register gets 16, and after an explicit 25 it gets 26.
        const qint64 number = ok && regnum >= 0 && regnum <= MaxRegisterNumber ? regnum : previous + 1;
        // Capped so that the count cannot grow beyond what the cast to int below can hold.
        previous = qMin(number, MaxRegisterNumber);
        reg.setNumber(int(number));
        const int bits = element.attribute(QStringLiteral("bitsize")).toInt(&ok, 10);
        reg.setBitSize(ok && bits >= 1 && bits <= MaxBitSize ? bits : defaultBits);
        const int bytes = reg.bitSize() / 8;
        // Offsets are running byte sums: three 32-bit registers get 0, 4 and 8 and leave
        // m_generalSize at 12. A register that would pass the limit keeps offset -1 and so is not
        // looked up in the general data.
        if (m_generalSize + bytes <= MaxGeneralDataSize) {
            reg.setOffset(m_generalSize);
            m_generalSize += bytes;
        }
        push_back(reg);
    }
}

GdbServerRegisters::iterator GdbServerRegisters::find(const QString &name)
{
    return std::find_if(begin(), end(), [&](const GdbServerRegister &reg) { return reg.name() == name; });
}

bool GdbServerRegisters::readAll(GdbServerClientLink &link)
{
    // Dropped first, so that after a failed read no old bytes are decoded: heldInGeneralData() is
    // false without data.
    m_generalData.reset();
    if (m_accessMode == IndividualOnly)
        return true;
    auto data = std::make_unique<unsigned char[]>(size_t(qMax(m_generalSize, 1)));
    const int got = link.readGeneralRegisters(data.get(), m_generalSize);
    if (got < 0)
        return false;
    m_generalData = std::move(data);
    // A short answer shrinks the size for good. With 200 bytes described and 168 received,
    // registers from offset 168 on lose their offset, and a later readAll() asks for 168 bytes.
    m_generalSize = qMin(m_generalSize, got);
    for (GdbServerRegister &reg : *this) {
        if (reg.offset() >= m_generalSize)
            reg.setOffset(-1);
    }
    return true;
}

// Changes not yet sent are overwritten by the server's bytes, so writeBack() has to come first if
// they matter. The value kept in each register stays as it was until readRegister() decodes it
// again.
bool GdbServerRegisters::refresh(GdbServerClientLink &link)
{
    if (m_accessMode == IndividualOnly || !m_generalData)
        return true;
    m_dirty = false;
    return link.readGeneralRegisters(m_generalData.get(), m_generalSize) >= 0;
}

void GdbServerRegisters::writeBack(GdbServerClientLink &link, bool force)
{
    // In the other modes writeRegister() has already sent each value by itself, so nothing is
    // pending here.
    if (m_accessMode != GeneralOnly)
        return;
    if ((m_dirty || force) && m_generalData)
        link.writeGeneralRegisters(m_generalData.get(), m_generalSize);
    m_dirty = false;
}

// The end is checked as well as the offset, because a short answer can cut through a register: 8
// bytes at offset 164 keep their offset but do not fit in 168.
bool GdbServerRegisters::heldInGeneralData(const GdbServerRegister &reg) const
{
    return m_generalData && reg.inGeneralPacket() && reg.offset() + reg.byteSize() <= m_generalSize;
}

bool GdbServerRegisters::readRegister(GdbServerRegister &reg, GdbServerClientLink &link, uint64_t &value)
{
    // The value travels in a uint64_t and an 8-byte buffer, so wider registers, such as 128-bit
    // vector ones, are refused.
    if (reg.bitSize() < 1 || reg.bitSize() > 64)
        return false;
    const bool big = link.bigEndian() != 0;
    if (m_accessMode != IndividualOnly && heldInGeneralData(reg)) {
        value = getUintN(m_generalData.get(), reg.offset(), reg.byteSize(), big);
        reg.setValue(value);
        return true;
    }
    // General-only mode has no second way to get the register; in the combined mode one not held
    // falls through to a read by number.
    if (m_accessMode == GeneralOnly)
        return false;
    unsigned char bytes[8] = {};
    if (!link.readRegister(reg.number(), bytes, reg.byteSize()))
        return false;
    value = getUintN(bytes, 0, reg.byteSize(), big);
    reg.setValue(value);
    return true;
}

bool GdbServerRegisters::writeRegister(GdbServerRegister &reg, GdbServerClientLink &link, uint64_t value, bool force)
{
    if (reg.bitSize() < 1 || reg.bitSize() > 64)
        return false;
    // Compares with the last value read or written through this object, not with the target
    // itself; force sends the value even when they match.
    if (value == reg.value() && !force)
        return true;
    const bool big = link.bigEndian() != 0;
    if (m_accessMode == GeneralOnly) {
        if (!heldInGeneralData(reg))
            return false;
        putUintN(m_generalData.get(), reg.offset(), value, reg.byteSize(), big);
        m_dirty = true;
    } else {
        unsigned char bytes[8] = {};
        putUintN(bytes, 0, value, reg.byteSize(), big);
        if (!link.writeRegister(reg.number(), bytes, reg.byteSize()))
            return false;
        // The general data read before stays what a later read decodes.
        if (m_accessMode == GeneralAndIndividual && heldInGeneralData(reg))
            putUintN(m_generalData.get(), reg.offset(), value, reg.byteSize(), big);
    }
    reg.setValue(value);
    return true;
}
