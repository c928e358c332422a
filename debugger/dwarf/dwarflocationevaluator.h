#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class DataCursor;
class DwarfDebuggingInformationEntry;

// One element of the value stack of a location expression.
struct LocationStackEntry
{
    enum Kind : std::int32_t {
        Address = 0,  // an address in memory, or a plain number
        Value = 1,    // the value itself
        Register = 2, // value is a DWARF register number
    };

    std::uint64_t value = 0; // floating entries hold the bits of a double, or of a float in the low 32 bits
    std::int32_t size = 0;   // piece size in bytes (DW_OP_piece); 0 when none
    std::int32_t bitSize = 0;
    std::int32_t bitOffset = 0;
    std::int32_t kind = Address;
    const DwarfDebuggingInformationEntry *type = nullptr; // base type of a typed entry, not owned
};

// The stack a run leaves, bottom first: for a composite location, its pieces
// in order.
using LocationStack = std::vector<LocationStackEntry>;

// The stack machine of DWARF location expressions (DWARF 2 to 5 and the GNU
// forms of typed and entry values). It reads the target only through the
// virtual operations, which a debugger supplies; it never throws itself
// (exceptions of those operations pass). A malformed expression ends the run
// with the stack as it stands: an unknown operation, an operand cut short, a
// jump out of the expression, a zero divisor, and also too many operations
// (jumps can loop) or too deep a nesting of frame bases and entry values.
class DwarfLocationExpressionEvaluator
{
public:
    // Operations one run may carry out, nested runs included.
    static constexpr int maximumOperations = 100000;
    // Nested runs (a frame base, an entry value) inside one run.
    static constexpr int maximumNesting = 8;

    explicit DwarfLocationExpressionEvaluator(bool bigEndian) : m_bigEndian(bigEndian) {}
    virtual ~DwarfLocationExpressionEvaluator() = default;
    DwarfLocationExpressionEvaluator(const DwarfLocationExpressionEvaluator &) = delete;
    DwarfLocationExpressionEvaluator &operator=(const DwarfLocationExpressionEvaluator &) = delete;

    // Runs the expression that belongs to `entry` (its unit and file give the
    // address size, .debug_addr and type offsets; its function the frame
    // base). With pushZero the stack starts with 0, otherwise with the
    // initial values, each cut to the target's address size.
    LocationStack run(const DwarfDebuggingInformationEntry *entry, const std::uint8_t *bytes, std::uint32_t length,
                      bool pushZero, const std::vector<std::uint64_t> &initialValues = {});

    // The target, as the selected frame sees it.
    virtual std::uint64_t readWord(std::uint64_t address) = 0;
    virtual std::uint64_t framePc() = 0;
    virtual std::uint64_t readRegister(std::uint32_t number) = 0;
    virtual std::uint64_t readRegisterBytes(std::uint32_t number, std::uint32_t count, std::uint32_t offset) = 0;
    virtual std::uint64_t entryRegisterValue(std::uint32_t number) = 0;
    virtual std::uint64_t readMemoryValue(std::uint64_t address, std::uint32_t count) = 0;
    virtual std::uint64_t threadLocalBase() = 0;
    virtual std::uint64_t callFrameAddress() = 0;
    virtual std::uint64_t relocateAddress(std::uint64_t address) { return address; }
    virtual std::int32_t byteSize(const DwarfDebuggingInformationEntry *type, int depth) = 0;

    static QString operationName(std::uint8_t code);

    bool bigEndian() const { return m_bigEndian; }
    // The target's address size in bytes (4 or 8): arithmetic that DWARF
    // does on addresses wraps there.
    int targetAddressSize() const { return m_targetAddressSize; }
    void setTargetAddressSize(int size) { m_targetAddressSize = size >= 8 ? 8 : 4; }

protected:
    void setLocationBigEndian(bool flag) { m_bigEndian = flag; }

    // The value of the frame base of the function around `entry`, or none
    // when it has none that applies at the frame's pc.
    virtual std::optional<std::uint64_t> frameBase(const DwarfDebuggingInformationEntry *entry) = 0;
    // The value of a DW_OP_entry_value operand expression.
    virtual std::uint64_t entryValue(const DwarfDebuggingInformationEntry *entry, const std::uint8_t *bytes,
                                     std::uint32_t length) = 0;

    // The high word of a composite location value and whether it holds
    // anything (set by the folding of pieces).
    std::uint64_t highWord = 0;
    bool highWordValid = false;

private:
    class Run;
    friend class Run;

    // Ends this run and every run it is nested in (a bound was reached).
    bool exhaust()
    {
        m_operationsLeft = 0;
        return false;
    }

    bool m_bigEndian;
    int m_targetAddressSize = 4;
    int m_nesting = 0;
    int m_operationsLeft = 0;
};
