/*
 * Builds the markers that stand for variables and registers of the debugged program, and changes
 * where they point. The markers hold only a description of the place: reading a value and
 * translating register names go to the evaluator, and without one they give empty results. Moving
 * a marker from text changes its address field alone, so its offset, size and type still apply to
 * the new place.
 */
#include "debugger/dwarf/varinfo.h"

#include "debugger/dwarf/dwarfexpressionevaluator.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"

VarInfo::VarInfo(DwarfExpressionEvaluator *evaluator, qint32 location, std::uint64_t address,
                 const DwarfDebuggingInformationEntry *typeEntry, std::uint32_t offset, qint32 size,
                 qint32 bitOffset, qint32 bitSize, bool littleEndian, qint32 addressSize)
    : typeEntry(typeEntry), evaluator(evaluator)
{
    this->location = location;
    this->address = address;
    this->offset = offset;
    this->size = size;
    this->bitOffset = bitOffset;
    this->bitSize = bitSize;
    this->littleEndian = littleEndian;
    this->addressSize = addressSize;
    bitOffsetFromLsb = false;
}

VarInfo::VarInfo(const VarInfo &other)
    : DebugMarkerType(other), typeEntry(other.typeEntry), evaluator(other.evaluator), optimizedAway(other.optimizedAway),
      highPartValue(0)
{
}

// The number goes into the address field, which for a Register location is a register number and
// not a memory address. The type entry stays null and the size 0.
VarInfo::VarInfo(DwarfExpressionEvaluator *evaluator, std::uint32_t registerNumber, qint32 bitOffset,
                 bool littleEndian, qint32 addressSize)
    : evaluator(evaluator)
{
    location = Register;
    address = registerNumber;
    offset = 0;
    size = 0;
    this->bitOffset = bitOffset;
    bitSize = 0;
    this->littleEndian = littleEndian;
    this->addressSize = addressSize;
}

// A field named inside a member function is read through "this".
DebugValue VarInfo::value()
{
    return evaluator ? evaluator->markerValue(this) : DebugValue();
}

void VarInfo::setFromText(const QString &text)
{
    if (location == Constant)
        throw ParserException(QStringLiteral("can't update a constant"));
    if (location == Register) {
        address = evaluator ? evaluator->registerNumber(text) : 0;
        return;
    }
    // Only decimal text is a number here, so "0x10" gives 0. With 4-byte addresses 4294967297
    // wraps to 1.
    bool ok = false;
    const quint64 number = text.trimmed().toULongLong(&ok, 10);
    address = ok ? (addressSize >= 8 ? number : number & 0xffffffffu) : 0;
}

QString VarInfo::registerName() const
{
    return evaluator ? evaluator->registerText(std::uint32_t(address), size, offset) : QString();
}
