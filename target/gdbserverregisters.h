#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class GdbServerClientLink;
class QDomDocument;

// One region of a GDB server's memory map.
class GdbServerMemoryRegion
{
public:
    enum Kind { Other = 0, Ram = 1, Flash = 2 };

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    uint32_t start() const { return m_start; }
    void setStart(uint32_t start) { m_start = start; }
    uint32_t length() const { return m_length; }
    void setLength(uint32_t length) { m_length = length; }
    // The erase block size of a flash region; 0 when the map gives none.
    uint32_t blockSize() const { return m_blockSize; }
    void setBlockSize(uint32_t blockSize) { m_blockSize = blockSize; }

    bool contains(uint64_t address) const { return address >= m_start && address - m_start < m_length; }

private:
    int m_kind = Other;
    uint32_t m_start = 0;
    uint32_t m_length = 0;
    uint32_t m_blockSize = 0;
};

using GdbServerMemoryRegions = std::vector<GdbServerMemoryRegion>;

// The first region holding the address, or null.
const GdbServerMemoryRegion *regionAt(const GdbServerMemoryRegions &regions, uint64_t address);
// The kind of that region; Other when there is none.
int regionKindAt(const GdbServerMemoryRegions &regions, uint64_t address);
// Appends the "memory" elements of a memory-map document, in document order:
// "ram" and "flash" types (anything else is Other), start and length in hex
// (0 when unreadable), and for flash the last "blocksize" property.
void parseMemoryMap(const QDomDocument &document, GdbServerMemoryRegions &regions);

// One register of a target description.
class GdbServerRegister
{
public:
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The number of the "p" and "P" packets; -1 when unset.
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    int bitSize() const { return m_bitSize; }
    void setBitSize(int bitSize) { m_bitSize = bitSize; }
    // The last value read or written.
    uint64_t value() const { return m_value; }
    void setValue(uint64_t value) { m_value = value; }
    // The byte offset in the general-register data; -1 outside it.
    int offset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }

    int byteSize() const { return (m_bitSize - 1) / 8 + 1; }
    bool inGeneralPacket() const { return m_offset >= 0; }

private:
    QString m_name;
    int m_number = -1;
    int m_bitSize = -1;
    uint64_t m_value = 0;
    int m_offset = -1;
};

// The registers of a target description and the general-register data they
// are read from, through "g"/"G" or one by one through "p"/"P" as the access
// mode demands.
class GdbServerRegisters : public std::vector<GdbServerRegister>
{
public:
    enum AccessMode { GeneralAndIndividual = 0, GeneralOnly = 1, IndividualOnly = 2 };
    // Register sizes outside this range are taken as the default size.
    static constexpr int MaxBitSize = 4096;

    explicit GdbServerRegisters(int accessMode);
    virtual ~GdbServerRegisters();
    GdbServerRegisters(const GdbServerRegisters &) = delete;
    GdbServerRegisters &operator=(const GdbServerRegisters &) = delete;

    // Appends the "reg" elements of a target description (includes already
    // merged): lower-case names (empty ones skipped), numbers from "regnum"
    // or one after the previous, sizes from "bitsize" or defaultBits, offsets
    // in document order.
    void parseTargetDescription(const QDomDocument &document, int defaultBits);
    // The first register of that name, or end().
    iterator find(const QString &name);

    // (Re)loads the general-register data; registers beyond what the server
    // answered leave it. False when the server answered with an error.
    bool readAll(GdbServerClientLink &link);
    // Reads the data again into the existing array and clears the dirty mark.
    bool refresh(GdbServerClientLink &link);
    // General-only mode: sends the data with "G" when changed or forced.
    void writeBack(GdbServerClientLink &link, bool force);
    bool readRegister(GdbServerRegister &reg, GdbServerClientLink &link, uint64_t &value);
    bool writeRegister(GdbServerRegister &reg, GdbServerClientLink &link, uint64_t value, bool force);

    void setDirty(bool dirty) { m_dirty = dirty; }
    bool isDirty() const { return m_dirty; }
    int accessMode() const { return m_accessMode; }
    unsigned char *generalData() const { return m_generalData.get(); }
    int generalSize() const { return m_generalSize; }

private:
    // Whether the whole register lies inside the general data held.
    bool heldInGeneralData(const GdbServerRegister &reg) const;

    std::unique_ptr<unsigned char[]> m_generalData;
    int m_generalSize = 0;
    bool m_dirty = false;
    int m_accessMode;
};
