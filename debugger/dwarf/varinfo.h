#pragma once

#include "debugger/expressions/markertype.h"

#include <cstdint>

class DwarfDebuggingInformationEntry;
class DwarfExpressionEvaluator;

// A variable of the debugged program: a marker with its location and its
// DWARF type. Evaluating names, members, elements and casts yields VarInfos;
// reading one gives a DebugValue and assigning to one writes the target.
class VarInfo : public DebugMarkerType
{
public:
    VarInfo(DwarfExpressionEvaluator *evaluator, qint32 location, std::uint64_t address,
            const DwarfDebuggingInformationEntry *typeEntry, std::uint32_t offset, qint32 size, qint32 bitOffset,
            qint32 bitSize, bool littleEndian, qint32 addressSize);
    // Every field but the high part, which becomes 0.
    VarInfo(const VarInfo &other);
    // A whole register, without a type.
    VarInfo(DwarfExpressionEvaluator *evaluator, std::uint32_t registerNumber, qint32 bitOffset,
            bool littleEndian, qint32 addressSize);
    VarInfo &operator=(const VarInfo &) = delete;

    DebugValue value() override;
    // A register location takes the register the name gives; a memory
    // location the address the text gives (decimal, wrapped at the address
    // size; not a number gives 0). A constant cannot be moved: "can't update
    // a constant".
    void setFromText(const QString &text) override;
    QString registerName() const override;
    quint64 highPart() const override { return highPartValue; }

    // The type entry (not owned); for an unresolved member of the implicit
    // object, the member entry.
    const DwarfDebuggingInformationEntry *typeEntry = nullptr;
    DwarfExpressionEvaluator *evaluator = nullptr;
    // Set for a variable that has no location at the frame's pc: reading or
    // writing it fails with "optimized away".
    bool optimizedAway = false;
    // The upper 64 bits of a constant of more than 8 bytes.
    std::uint64_t highPartValue = 0;
};
