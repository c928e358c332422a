#pragma once

#include "debugger/expressions/expressionparser.h"
#include "support/memoryblock.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>

class DebugMarkerType;

// The expression parser of a debugger: it reads and writes the objects that
// markers stand for. The bytes of the object in hand sit in a memory block on
// a stack (the front is the current one); typed reads and writes work at that
// block's cursor. How target memory spaces and registers are reached is left
// to a subclass, whose operations throw ParserException on failure.
class DebugExpressionParser : public ExpressionParser
{
public:
    // Objects above this size are never copied into host memory at once:
    // memory is read on demand, and a register or constant location of a
    // larger size is refused (sizes come from debugging data, which may be
    // malformed).
    static constexpr std::uint32_t maximumHostBlock = 64 * 1024;

    DebugExpressionParser(Lexer *lexer, int wordSize, bool bigEndian);
    ~DebugExpressionParser() override;

    // Puts a block holding the marker's storage in front of the stack;
    // with `lazy` memory is read on demand. Failures of target reads pass.
    void pushMemory(DebugMarkerType *marker, bool lazy);
    // Writes the current block back to the marker's location; a block read
    // on demand has written through already. Throws "can't update a
    // constant" for a Constant marker.
    void writeBack(DebugMarkerType *marker);
    void popMemory();
    // The current block, or null when the stack is empty.
    MemoryBlockInterface *currentBlock() const;
    std::size_t memoryDepth() const { return memoryStack.size(); }

    // Floating values of 2, 4, 8 or 16 bytes at the current block's cursor;
    // other sizes read 0.0 and write nothing, without moving the cursor.
    virtual double readFloat(int size);
    virtual void writeFloat(int size, double value);

    // Target access of the debugger: memory (location kind Memory), a
    // zero-terminated text of at most `maximum` characters, the three
    // alternative memory spaces and registers (`offset` bytes into the
    // register).
    virtual void readMemory(std::uint64_t address, std::uint32_t length, unsigned char *buffer) = 0;
    virtual void writeMemory(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) = 0;
    virtual QString readString(std::uint64_t address, std::uint32_t maximum) = 0;
    virtual void readSpace2(std::uint64_t address, std::uint32_t length, unsigned char *buffer) = 0;
    virtual void writeSpace2(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) = 0;
    virtual void readSpace1(std::uint64_t address, std::uint32_t length, unsigned char *buffer) = 0;
    virtual void writeSpace1(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) = 0;
    virtual void readSpace0(std::uint64_t address, std::uint32_t length, unsigned char *buffer) = 0;
    virtual void writeSpace0(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) = 0;
    virtual void readRegister(std::uint32_t number, std::uint32_t length, std::uint32_t offset,
                              unsigned char *buffer) = 0;
    virtual void writeRegister(std::uint32_t number, std::uint32_t length, std::uint32_t offset,
                               const unsigned char *buffer) = 0;

    bool isBigEndian() const { return bigEndian; }
    void setParserBigEndian(bool flag) { bigEndian = flag; }

protected:
    // A target address wrapped at the target's address size (the word size).
    std::uint64_t wrapAddress(std::uint64_t address) const;
    // The address of the marker's object (address plus offset), wrapped at
    // the marker's address size.
    static std::uint64_t markerAddress(const DebugMarkerType &marker);

private:
    // Serves the lazy blocks: memory kinds 0 to 3 map to the three spaces and
    // to data memory. A member rather than a base, so that its operation
    // names stay apart from those of the debugger classes above.
    class TargetAccess : public TargetMemoryAccess
    {
    public:
        explicit TargetAccess(DebugExpressionParser &parser) : m_parser(parser) {}
        bool readTargetMemory(int kind, std::uint64_t address, std::uint32_t length,
                              unsigned char *destination) override;
        bool writeTargetMemory(int kind, std::uint64_t address, std::uint32_t length,
                               const unsigned char *source) override;
        bool isTargetBigEndian() const override { return m_parser.bigEndian; }

    private:
        DebugExpressionParser &m_parser;
    };

    std::unique_ptr<MemoryBlockInterface> memoryBlockFor(const DebugMarkerType &marker, bool lazy);
    std::unique_ptr<MemoryBlockInterface> constantBlock(const DebugMarkerType &marker, std::uint32_t count);
    void readKind(int kind, std::uint64_t address, std::uint32_t length, unsigned char *buffer);
    void writeKind(int kind, std::uint64_t address, std::uint32_t length, const unsigned char *buffer);

    std::deque<std::unique_ptr<MemoryBlockInterface>> memoryStack;
    TargetAccess m_targetAccess{*this};
    bool bigEndian;
};

// The parts of a template type name: the name before the first "<", then
// each argument at the outer level (spaces kept). Empty without a "<".
QStringList splitTemplateName(const QString &text);
