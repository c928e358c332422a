/*
 * Gives names to numeric codes of the DWARF standard, so that scope look-up and typed reads and
 * writes can test an entry's tag, attributes and base type encoding without bare numbers.
 * Everything here is a compile-time constant and holds no state. Some codes are taken from the
 * readers' DwarfTag, DwarfAt and DwarfOp, so those can't drift apart from what the readers use;
 * the others are spelled out as numbers and must match the standard exactly.
 */
#pragma once

#include "objectfile/dwarftags.h"

#include <cstdint>

// The DWARF codes the evaluator acts on, beside those the readers name in
// objectfile/dwarftags.h.
namespace DwarfNames {

constexpr std::uint32_t TagArray = 0x01;
constexpr std::uint32_t TagFormalParameter = 0x05;
constexpr std::uint32_t TagLexicalBlock = 0x0b;
constexpr std::uint32_t TagClass = DwarfTag::class_type;
constexpr std::uint32_t TagEnumeration = DwarfTag::enumeration_type;
constexpr std::uint32_t TagMember = 0x0d;
constexpr std::uint32_t TagPointer = 0x0f;
constexpr std::uint32_t TagReference = 0x10;
constexpr std::uint32_t TagStructure = DwarfTag::structure_type;
constexpr std::uint32_t TagSubroutineType = 0x15;
constexpr std::uint32_t TagTypedef = DwarfTag::typedef_;
constexpr std::uint32_t TagUnion = DwarfTag::union_type;
constexpr std::uint32_t TagInheritance = 0x1c;
constexpr std::uint32_t TagInlinedSubroutine = 0x1d;
constexpr std::uint32_t TagPtrToMember = 0x1f;
constexpr std::uint32_t TagSubrange = 0x21;
constexpr std::uint32_t TagBaseType = DwarfTag::base_type;
constexpr std::uint32_t TagConst = 0x26;
constexpr std::uint32_t TagEnumerator = DwarfTag::enumerator;
constexpr std::uint32_t TagSubprogram = DwarfTag::subprogram;
constexpr std::uint32_t TagVariable = 0x34;
constexpr std::uint32_t TagCompileUnit = 0x11;
constexpr std::uint32_t TagVolatile = 0x35;
constexpr std::uint32_t TagRestrict = 0x37;
constexpr std::uint32_t TagNamespace = 0x39;

constexpr std::uint32_t AtLocation = DwarfAt::location;
constexpr std::uint32_t AtName = DwarfAt::name;
constexpr std::uint32_t AtByteSize = 0x0b;
// Counted from the most significant bit of the storage unit, whereas AtDataBitOffset counts from
// the start of the containing type, so one can't stand in for the other.
constexpr std::uint32_t AtBitOffset = 0x0c;
constexpr std::uint32_t AtBitSize = 0x0d;
constexpr std::uint32_t AtLowPc = DwarfAt::low_pc;
// Either an address or a length counted from the low pc, depending on the attribute's form, so the
// raw value must not be compared with an address before its form is known.
constexpr std::uint32_t AtHighPc = 0x12;
constexpr std::uint32_t AtConstValue = 0x1c;
constexpr std::uint32_t AtLowerBound = 0x22;
constexpr std::uint32_t AtUpperBound = 0x2f;
constexpr std::uint32_t AtArtificial = 0x34;
constexpr std::uint32_t AtCount = 0x37;
constexpr std::uint32_t AtDataMemberLocation = 0x38;
constexpr std::uint32_t AtEncoding = 0x3e;
constexpr std::uint32_t AtDeclaration = 0x3c;
constexpr std::uint32_t AtExternal = 0x3f;
constexpr std::uint32_t AtFrameBase = 0x40;
constexpr std::uint32_t AtType = 0x49;
constexpr std::uint32_t AtUseLocation = 0x4a;
constexpr std::uint32_t AtRanges = 0x55;
constexpr std::uint32_t AtDataBitOffset = 0x6b;
constexpr std::uint32_t AtContainingType = 0x1d;
constexpr std::uint32_t AtVirtuality = 0x4c;
constexpr std::uint32_t AtVtableElemLocation = 0x4d;
constexpr std::uint32_t AtLinkageName = DwarfAt::linkage_name;

// readBaseValue picks the kind of its result by these codes, and isSignedType takes the three
// signed ones as its test.
constexpr std::uint32_t EncodingAddress = 0x01;
constexpr std::uint32_t EncodingBoolean = 0x02;
constexpr std::uint32_t EncodingComplexFloat = 0x03;
constexpr std::uint32_t EncodingFloat = 0x04;
constexpr std::uint32_t EncodingSigned = 0x05;
constexpr std::uint32_t EncodingSignedChar = 0x06;
constexpr std::uint32_t EncodingUnsigned = 0x07;
constexpr std::uint32_t EncodingUnsignedChar = 0x08;
constexpr std::uint32_t EncodingSignedFixed = 0x0d;
constexpr std::uint32_t EncodingUnsignedFixed = 0x0e;

constexpr std::uint8_t OpAddr = DwarfOp::addr;
constexpr std::uint8_t OpAddrx = DwarfOp::addrx;

} // namespace DwarfNames
