/*
 * Runs each input twice, as little-endian with 4-byte words and as big-endian with 8-byte words,
 * each time on a fresh evaluator with the same registers, memory and pc. A run builds a function
 * with one child variable, turns the variable's location into a value and reads it, then applies
 * the bytes as a member offset. The two halves catch ParserException separately, so a refused
 * variable location does not keep the member half from running.
 */
#include "fuzz/dwarflocationfuzz.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "tests/dwarf/evaluatorstandin.h"

using namespace DwarfNames;

namespace {

DwarfAttributeValue blockAttribute(std::uint32_t attribute, const std::uint8_t *data, std::size_t size)
{
    DwarfAttributeValue value;
    value.attribute = attribute;
    value.form = 0x18; // exprloc
    value.formClass = DwarfFormClass::Block;
    value.value = size;
    value.data = reinterpret_cast<const char *>(data);
    return value;
}

void exercise(const std::uint8_t *data, std::size_t size, bool bigEndian, int wordSize)
{
    EvaluatorStandIn e(bigEndian, wordSize);
    // Points the registers into the fake memory, so that register-relative locations find bytes to
    // read: register 3 holds 0x1018, and the 512 bytes from 0x1000 cover 64 such steps of 8.
    for (std::size_t i = 0; i < e.registers.size(); ++i)
        e.registers[i] = 0x1000 + 8 * i;
    e.memoryBase = 0x1000;
    e.memory = QByteArray(512, '\x5a');
    e.pc = 0x8000;

    DwarfDebuggingInformationEntry *function = e.newEntry(TagSubprogram);
    function->attributes.push_back(blockAttribute(AtFrameBase, data, size));
    DwarfDebuggingInformationEntry *variable = e.newEntry(DwarfTag::variable);
    // Linked in both directions by hand, so that a walk up from the variable reaches the function
    // and its frame base.
    variable->parent = function;
    function->firstChild = variable;
    const DwarfAttributeValue location = blockAttribute(AtLocation, data, size);
    variable->attributes.push_back(location);

    try {
        bool inRegister = false;
        bool isValue = false;
        std::int32_t pieceSize = 0;
        std::int32_t offset = 0;
        const auto expression = e.locationExpressionAt(variable, location);
        if (expression) {
            const std::uint64_t value = e.evaluateLocation(variable, expression->data(),
                                                           std::uint32_t(expression->size()), false, inRegister,
                                                           isValue, pieceSize, offset);
            // Read what the location names, as a debugger would.
            VarInfo var(&e, inRegister ? DebugMarkerType::Register
                                       : (isValue ? DebugMarkerType::Constant : DebugMarkerType::Memory),
                        value, e.baseTypes.intType, std::uint32_t(offset), pieceSize > 0 ? pieceSize : 4, 0, 0, !bigEndian,
                        wordSize);
            // Without a composite high word the high part is 0.
            var.highPartValue = e.compositeHighWord().value_or(0);
            e.readValue(&var);
        }
        // Asked even when there was no expression, but skipped when a step above threw.
        e.isOptimizedAway(variable);
    } catch (const ParserException &) {
    }

    // As a member location: the block runs from a zero base.
    DwarfDebuggingInformationEntry *member = e.newEntry(TagMember);
    member->attributes.push_back(blockAttribute(AtDataMemberLocation, data, size));
    VarInfo object(&e, DebugMarkerType::Memory, 0x1000, e.baseTypes.intType, 0, 64, 0, 0, !bigEndian, wordSize);
    try {
        e.pushVariable(&object);
        e.seekMember(0, member);
        e.readRawValue(e.baseTypes.intType);
    } catch (const ParserException &) {
    }
    // seekMember or readRawValue may throw after the push, so the stack is emptied here on both
    // paths.
    while (e.memoryDepth() != 0)
        e.popMemory();
}

} // namespace

int fuzzDwarfLocation(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096)
        return 0;
    exercise(data, size, false, 4);
    exercise(data, size, true, 8);
    return 0;
}
