// Reading and writing target objects by their DWARF type, at the cursor of
// the evaluator's current memory block.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "objectfile/dwarfentry.h"

#include <algorithm>

using namespace DwarfNames;

namespace {

// The low bytes of an enumerator's constant that a value of n bytes holds;
// false for sizes that match nothing.
bool sameAtSize(std::uint64_t a, std::uint64_t b, std::uint64_t n)
{
    // Comparing at the value's width ignores sign extension in the constant: an enumerator of -1
    // held as 64 one bits equals a one-byte read of 0xFF. A size such as 3 matches nothing.
    switch (n) {
    case 1: return std::uint8_t(a) == std::uint8_t(b);
    case 2: return std::uint16_t(a) == std::uint16_t(b);
    case 4: return std::uint32_t(a) == std::uint32_t(b);
    case 8: return a == b;
    default: return false;
    }
}

// The low n bytes of v as a signed number.
std::int64_t signedAtSize(std::uint64_t v, int n)
{
    // Eight bytes already fill the result. Beyond that, or at zero and below, the shift count that
    // follows would fall outside 0 to 63, which is undefined.
    if (n <= 0 || n >= 8)
        return std::int64_t(v);
    // The sign bit is flipped and then subtracted, which extends it without a branch. For n = 1
    // the sign bit is 0x80: 0xFF becomes 0x7F, less 0x80 gives -1, while 0x7F becomes 0xFF, less
    // 0x80 gives 127 again.
    const std::uint64_t signBit = std::uint64_t(1) << (8 * n - 1);
    const std::uint64_t low = v & ((signBit << 1) - 1);
    return std::int64_t((low ^ signBit) - signBit);
}

bool isQualifier(std::uint32_t tag)
{
    // Typedefs count as qualifiers here because they too merely lead to another type. Pointers and
    // references don't, so a walk stops at them and keeps their own width.
    return tag == TagTypedef || tag == TagConst || tag == TagVolatile || tag == TagRestrict;
}

} // namespace

DebugValue DwarfExpressionEvaluator::readBaseValue(const DwarfDebuggingInformationEntry *baseType)
{
    // Both the size and the encoding must be present; an entry lacking either yields an empty
    // value, as does having no current block.
    DwarfAttributeValue size;
    DwarfAttributeValue encoding;
    MemoryBlockInterface *block = currentBlock();
    if (!block || !findAttribute(baseType, AtByteSize, size) || !findAttribute(baseType, AtEncoding, encoding))
        return DebugValue();
    // The limit is applied in 64 bits before the narrowing to int, so a huge size can't turn
    // negative. A size of 40 becomes 16.
    const int n = int(std::min<std::uint64_t>(size.value, 16));
    // Floats leave before the integer read, since readFloat fetches the bytes itself.
    if (encoding.value == EncodingFloat)
        return DebugValue(n, readFloat(n));
    const std::uint64_t v = block->readUint(n);
    switch (encoding.value) {
    case EncodingAddress: case EncodingUnsigned: case EncodingUnsignedChar: case EncodingUnsignedFixed:
        return DebugValue(quint64(v), n, 0);
    case EncodingSigned: case EncodingSignedChar: case EncodingSignedFixed:
        return DebugValue(qint64(v), n, 0);
    case EncodingBoolean:
        return DebugValue(v == 1);
    default:
        return DebugValue();
    }
}

void DwarfExpressionEvaluator::writeBaseValue(const DwarfDebuggingInformationEntry *baseType, const DebugValue &value)
{
    // Needs the same two attributes as readBaseValue and writes nothing without them. Apart from
    // floats, the encoding doesn't matter: the value's raw bits go out at the type's width, which
    // is why writeTypedValue can pass an unsigned type made just for its size.
    DwarfAttributeValue size;
    DwarfAttributeValue encoding;
    MemoryBlockInterface *block = currentBlock();
    if (!block || !findAttribute(baseType, AtByteSize, size) || !findAttribute(baseType, AtEncoding, encoding))
        return;
    const int n = int(std::min<std::uint64_t>(size.value, 16));
    if (encoding.value == EncodingFloat)
        writeFloat(n, value.toDouble());
    else
        block->writeUint(value.rawBits(), n);
}

bool DwarfExpressionEvaluator::isSignedType(const DwarfDebuggingInformationEntry *type)
{
    DwarfAttributeValue attribute;
    // Qualifiers, typedefs and an enumeration's underlying type lead on; the
    // walk is bounded like every type walk.
    for (int depth = 0; type && depth < maximumTypeDepth; ++depth) {
        // An enumeration without an underlying type ends the walk here and is judged by its
        // enumerators below. One that has such a type takes its sign from that type, whatever its
        // constants are.
        if (isQualifier(type->tag) || (type->tag == TagEnumeration && findAttribute(type, AtType, attribute)))
            type = typeOf(type, depth + 1);
        else
            break;
    }
    // typeOf may run out of chain, for example at a const with no type, and that counts as
    // unsigned.
    if (!type)
        return false;
    if (type->tag == TagBaseType)
        return findAttribute(type, AtEncoding, attribute)
            && (attribute.value == EncodingSigned || attribute.value == EncodingSignedChar
                || attribute.value == EncodingSignedFixed);
    if (type->tag != TagEnumeration)
        return false;
    // One negative constant makes the enumeration signed. The form is tested as well, since a
    // large unsigned constant with its top bit set would also look negative after the cast.
    for (const DwarfDebuggingInformationEntry *child = type->firstChild; child; child = child->nextSibling)
        if (child->tag == TagEnumerator && findAttribute(child, AtConstValue, attribute)
            && attribute.formClass == DwarfFormClass::Signed && std::int64_t(attribute.value) < 0)
            return true;
    return false;
}

DebugValue DwarfExpressionEvaluator::bitFieldValue(std::uint64_t bits, int width, int storage,
                                                  const DwarfDebuggingInformationEntry *type)
{
    // On this path the bits are passed on unmasked, so they must already be cut down to the field.
    // The storage argument is just the size given to the result; it plays no part in the sign.
    if (width <= 0 || width >= 64 || !isSignedType(type))
        return DebugValue(quint64(bits), storage, 0);
    // Same flip and subtract as in signedAtSize, but counted in bits. For width 3 and bits 110 the
    // sign bit is 4: 6 becomes 2, less 4 gives -2.
    const std::uint64_t signBit = std::uint64_t(1) << (width - 1);
    const std::uint64_t field = bits & ((signBit << 1) - 1);
    return DebugValue(qint64((field ^ signBit) - signBit), storage, 0);
}

DebugValue DwarfExpressionEvaluator::readEnumValue(const DwarfDebuggingInformationEntry *enumType)
{
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return DebugValue();
    DwarfAttributeValue size;
    // Without a size there is no width to compare constants at, so the word is returned as a plain
    // number and no enumerator is looked up.
    if (!findAttribute(enumType, AtByteSize, size))
        return DebugValue(quint64(block->readUint(wordSize)), wordSize, 0);
    const int n = int(std::min<std::uint64_t>(size.value, 8));
    const std::uint64_t v = block->readUint(n);
    for (const DwarfDebuggingInformationEntry *child = enumType->firstChild; child; child = child->nextSibling) {
        DwarfAttributeValue constant;
        // Enumerators without a name or a constant can't be shown, so the search goes on past
        // them.
        if (child->tag != TagEnumerator || !findAttribute(child, AtConstValue, constant) || child->name().isEmpty())
            continue;
        // The declared size is used, not the capped n, so an enumeration larger than 8 bytes
        // matches no name. When several enumerators share a constant, the first one in entry order
        // gives the name.
        if (sameAtSize(constant.value, v, size.value)) {
            // A signed enumeration shows its number with the sign ("BLUE (-1)").
            const QString number = isSignedType(enumType) ? QString::number(signedAtSize(v, n)) : QString::number(v);
            // The text is paired with the number v, so the value isn't lost behind the name.
            // writeEnumValue cuts the name off at " (", so the two must keep the same separator.
            return DebugValue(child->name() + QLatin1String(" (") + number + QLatin1Char(')'), n, v);
        }
    }
    // No enumerator fits, as with flags 1 and 2 combined into 3, so the number is shown alone.
    return DebugValue(quint64(v), n, 0);
}

std::uint64_t DwarfExpressionEvaluator::enumConstant(const DwarfDebuggingInformationEntry *enumType,
                                                     const QString &name, bool &found)
{
    // Zero is a valid constant, so the result alone can't tell a miss from a hit; callers must
    // check found before using it.
    found = false;
    for (const DwarfDebuggingInformationEntry *child = enumType->firstChild; child; child = child->nextSibling) {
        DwarfAttributeValue constant;
        if (child->tag == TagEnumerator && child->name() == name && findAttribute(child, AtConstValue, constant)) {
            found = true;
            return constant.value;
        }
    }
    return 0;
}

void DwarfExpressionEvaluator::writeEnumValue(const DwarfDebuggingInformationEntry *enumType, const DebugValue &value)
{
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return;
    DwarfAttributeValue size;
    if (findAttribute(enumType, AtByteSize, size)) {
        // Capped like the read in readEnumValue, so both cover the same number of bytes.
        const int n = int(std::min<std::uint64_t>(size.value, 8));
        switch (value.kind()) {
        case DebugValue::Boolean: case DebugValue::Signed: case DebugValue::Unsigned:
            block->writeUint(value.rawBits(), n);
            return;
        case DebugValue::String: {
            const QString text = value.text();
            // Accepts the form readEnumValue produces as well as a bare name: "BLUE (-1)" has the
            // separator at 4 and gives "BLUE". The number in the brackets is ignored; the constant
            // comes from the enumerator.
            const qsizetype open = text.indexOf(QLatin1String(" ("));
            bool found = false;
            const std::uint64_t constant = enumConstant(enumType, open < 0 ? text : text.left(open), found);
            if (found) {
                block->writeUint(constant, n);
                return;
            }
            break;
        }
        default: break;
        }
    }
    block->writeUint(value.rawBits(), wordSize);
}

DebugValue DwarfExpressionEvaluator::readRawValue(const DwarfDebuggingInformationEntry *typeEntry)
{
    // A missing type entry is treated as the evaluator's void type, here and in writeTypedValue.
    const DwarfDebuggingInformationEntry *type = typeEntry ? typeEntry : baseTypes.voidType;
    // A chain of qualifiers is followed as far as type walks go.
    for (int depth = 0; depth <= maximumTypeDepth && isQualifier(type->tag); ++depth) {
        type = typeOf(type, depth);
        if (!type)
            return DebugValue();
    }
    // The block may be null. readEnumValue and readBaseValue test for that themselves, so just the
    // function case below has to.
    MemoryBlockInterface *block = currentBlock();
    switch (type->tag) {
    case TagEnumeration: return readEnumValue(type);
    // Pointers and function addresses are as wide as the target's addresses
    // (a pointer type may say otherwise).
    case TagPointer: case TagReference: {
        // The clamp keeps the width within what a 64-bit integer holds: 0 becomes 1 and 16 becomes
        // 8.
        const std::int32_t width = std::clamp(byteSize(type, 0), 1, 8);
        return readBaseValue(width == wordSize ? baseTypes.voidType : unsignedTypeForSize(width));
    }
    case TagBaseType: return readBaseValue(type);
    case TagSubprogram: {
        const int width = targetAddressSize();
        return block ? DebugValue(quint64(block->readUint(width)), width, 0) : DebugValue();
    }
    // Structures, arrays and other compound types have no single value and come back empty, as
    // does a qualifier chain longer than the walk allows.
    default: return DebugValue();
    }
}

void DwarfExpressionEvaluator::writeTypedValue(const DwarfDebuggingInformationEntry *typeEntry,
                                               const DebugValue &value)
{
    const DwarfDebuggingInformationEntry *type = typeEntry ? typeEntry : baseTypes.voidType;
    // Qualifiers are stripped as in readRawValue, so a const or typedef of a type is written like
    // the type itself.
    for (int depth = 0; depth <= maximumTypeDepth && isQualifier(type->tag); ++depth) {
        type = typeOf(type, depth);
        if (!type)
            return;
    }
    MemoryBlockInterface *block = currentBlock();
    switch (type->tag) {
    case TagStructure: case TagClass: {
        DwarfAttributeValue size;
        // A structure is written as one unsigned integer of its full size, and just when
        // hasRegisterStructures is set; otherwise the target is left untouched.
        if (hasRegisterStructures && findAttribute(type, AtByteSize, size))
            writeBaseValue(unsignedTypeForSize(std::int32_t(size.value)), value);
        return;
    }
    case TagEnumeration: writeEnumValue(type, value); return;
    case TagPointer: case TagReference: {
        if (!block)
            return;
        // A pointer is written whole: as wide as its type (an address).
        const int width = std::clamp(byteSize(type, 0), 1, 8);
        // Numbers are stored as the address itself. A marker stands for a variable, so the address
        // held in its VarInfo is stored instead. Other kinds, such as text, write nothing.
        if (value.kind() == DebugValue::Signed || value.kind() == DebugValue::Unsigned) {
            block->writeUint(value.rawBits(), width);
        } else if (value.kind() == DebugValue::Marker) {
            if (const auto *marked = dynamic_cast<const VarInfo *>(value.marker()))
                block->writeUint(marked->address, width);
        }
        return;
    }
    case TagBaseType: writeBaseValue(type, value); return;
    // Unions, arrays and functions end up here and are silently left unchanged, although
    // readRawValue does read a function's address.
    default: return;
    }
}

void DwarfExpressionEvaluator::seekMember(int basePosition, const DwarfDebuggingInformationEntry *member)
{
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return;
    // The cursor goes to the object's start first, so a member with no location, as is usual in a
    // union, is left at offset 0.
    block->seek(std::uint32_t(basePosition));
    DwarfAttributeValue location;
    if (!findAttribute(member, AtDataMemberLocation, location))
        return;
    std::uint64_t offset = 0;
    // A constant is the byte offset itself: base 16 and constant 8 put the cursor at 24. A block
    // is an expression that has to be evaluated to get the offset; the flags and sizes it also
    // reports are not used here.
    if (location.formClass == DwarfFormClass::Constant) {
        offset = location.value;
    } else if (location.formClass == DwarfFormClass::Block) {
        bool inRegister = false;
        bool isValue = false;
        std::int32_t size = 0;
        std::int32_t pieceOffset = 0;
        const std::span<const std::uint8_t> bytes = location.block();
        offset = evaluateLocation(member, bytes.data(), std::uint32_t(bytes.size()), true, inRegister, isValue, size,
                                  pieceOffset);
    }
    block->skip(int(offset));
}

std::uint64_t DwarfExpressionEvaluator::vtablePointer(int basePosition, const DwarfDebuggingInformationEntry *classEntry)
{
    return vtablePointerAt(basePosition, classEntry, 0);
}

// The first artificial member of the class or, failing that, of its bases
// (whose own offsets are not added), as deep as type walks go.
std::uint64_t DwarfExpressionEvaluator::vtablePointerAt(int basePosition,
                                                        const DwarfDebuggingInformationEntry *classEntry, int depth)
{
    // The depth limit also ends the recursion when malformed entries make a class its own base.
    if (!classEntry || depth > maximumTypeDepth)
        return 0;
    // Members and bases are tried in the order of their entries, so a base listed ahead of the
    // artificial member is searched first.
    for (const DwarfDebuggingInformationEntry *child = classEntry->firstChild; child; child = child->nextSibling) {
        DwarfAttributeValue attribute;
        // The mere presence of the artificial attribute counts; its value isn't looked at.
        if (child->tag == TagMember && findAttribute(child, AtArtificial, attribute)) {
            seekMember(basePosition, child);
            MemoryBlockInterface *block = currentBlock();
            return block ? block->readUint(wordSize) : 0;
        }
        if (child->tag == TagInheritance && findAttribute(child, AtType, attribute)) {
            // Zero means nothing was found in that base, so the loop moves on to the next entry. A
            // pointer that really reads as zero is treated the same way.
            if (const std::uint64_t found = vtablePointerAt(basePosition, resolveType(attribute, depth), depth + 1))
                return found;
        }
    }
    return 0;
}
