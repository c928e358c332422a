/*
 * Turns debugging entries into typed values: it finds the location expression that applies at the
 * frame's pc, runs it, folds the resulting stack into an address, register number or value, and
 * moves typed data through memory blocks. Reading and writing share one path: pushVariable puts a
 * variable's block on the parser's memory stack, and the typed or bit-field routines then work on
 * the current block. Types the program does not supply are made up as entries in ownUnit, so
 * lookups and size walks treat them like entries from a file. Type walks carry a depth, because
 * file data may nest deeply or form cycles.
 */
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/expression.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"
#include "objectfile/dwarflists.h"
#include "objectfile/elffile.h"
#include "support/byteorder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

using namespace DwarfNames;

// ownUnit is created in the initializer list because makeBaseType adds entries to it through
// newEntry. int, unsigned int and void take wordSize as their size while long is fixed at 4 bytes,
// so a word size of 2 gives a 2-byte int and a 4-byte long. A later setFile may change the
// target's address size, but it leaves these type sizes as they are.
DwarfExpressionEvaluator::DwarfExpressionEvaluator(bool bigEndian, int wordSize, Lexer *lexer)
    : DwarfLocationExpressionEvaluator(bigEndian), DebugExpressionParser(lexer, wordSize, bigEndian),
      ownUnit(std::make_unique<DwarfCompilationUnit>(bigEndian))
{
    setTargetAddressSize(wordSize);
    baseTypes.charType = makeBaseType("char", EncodingSignedChar, 1);
    baseTypes.unsignedCharType = makeBaseType("unsigned char", EncodingUnsignedChar, 1);
    baseTypes.shortType = makeBaseType("short", EncodingSigned, 2);
    baseTypes.unsignedShortType = makeBaseType("unsigned short", EncodingUnsigned, 2);
    baseTypes.intType = makeBaseType("int", EncodingSigned, std::uint32_t(wordSize));
    baseTypes.unsignedIntType = makeBaseType("unsigned int", EncodingUnsigned, std::uint32_t(wordSize));
    baseTypes.longType = makeBaseType("long", EncodingSigned, 4);
    baseTypes.uint32Type = makeBaseType("uint32_t", EncodingUnsigned, 4);
    baseTypes.longLongType = makeBaseType("long long", EncodingSigned, 8);
    baseTypes.unsignedLongLongType = makeBaseType("unsigned long long", EncodingUnsigned, 8);
    baseTypes.voidType = makeBaseType("void", EncodingUnsigned, std::uint32_t(wordSize));
    baseTypes.doubleType = makeBaseType("double", EncodingFloat, 8);
    baseTypes.floatType = makeBaseType("float", EncodingFloat, 4);
    baseTypes.longDoubleType = makeBaseType("long double", EncodingFloat, 16);
}

// Blocks may still be on the stack here, since assignValue leaves its block for the caller to pop.
// They are popped while this class's own members still exist; the base class destructors run
// later.
DwarfExpressionEvaluator::~DwarfExpressionEvaluator()
{
    while (memoryDepth() != 0)
        popMemory();
}

// Gives the made-up type the same name, size and encoding attributes that a base type read from a
// file carries, so findAttribute and byteSize need no special case for it. The name bytes are
// referenced and not copied, so the caller must pass text that outlives the entry; the constructor
// passes string literals.
DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::makeBaseType(const char *name, std::uint32_t encoding,
                                                                      std::uint32_t size)
{
    DwarfDebuggingInformationEntry *entry = newEntry(TagBaseType);
    DwarfAttributeValue text;
    text.attribute = AtName;
    text.form = DwarfForm::string;
    text.formClass = DwarfFormClass::String;
    // The length counts the terminating zero, so "int" gives 4.
    text.value = std::strlen(name) + 1;
    text.data = name;
    entry->attributes.push_back(text);
    for (const auto &[attribute, value] : {std::pair{AtByteSize, size}, std::pair{AtEncoding, encoding}}) {
        DwarfAttributeValue number;
        number.attribute = attribute;
        number.form = DwarfForm::data1;
        number.formClass = DwarfFormClass::Constant;
        number.value = value;
        entry->attributes.push_back(number);
    }
    entry->cachedName = QString::fromLatin1(name);
    return entry;
}

// With an ELF file both byte order and address size come from it, and dwarf is not asked. With
// only a DWARF file the address size changes and the byte order stays as it was. With neither,
// both settings keep their earlier values.
void DwarfExpressionEvaluator::setFile(ElfFile *elf, DwarfFile *dwarf)
{
    m_elfFile = elf;
    m_dwarfFile = dwarf;
    if (elf) {
        setBigEndian(elf->isBigEndian());
        setTargetAddressSize(elf->is64Bit() ? 8 : 4);
    } else if (dwarf) {
        setTargetAddressSize(dwarf->is32Bit() ? 4 : 8);
    }
}

// The location interpreter, the parser and ownUnit each hold their own byte order, and the three
// must agree: foldPieces lays bytes down by the interpreter's flag, and newEntry hands the unit's
// flag to the entries it makes.
void DwarfExpressionEvaluator::setBigEndian(bool flag)
{
    setLocationBigEndian(flag);
    setParserBigEndian(flag);
    ownUnit->bigEndian = flag;
}

DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::newEntry(std::uint32_t tag)
{
    auto entry = std::make_unique<DwarfDebuggingInformationEntry>(ownUnit->bigEndian != 0, ownUnit.get(), tag);
    // The plain pointer is taken before the move, which leaves entry empty. The unit owns the
    // entry from then on, so callers must not delete what they get.
    DwarfDebuggingInformationEntry *made = entry.get();
    ownUnit->addEntry(std::move(entry));
    return made;
}

DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::adoptEntryCopy(const DwarfDebuggingInformationEntry &entry)
{
    auto copy = std::make_unique<DwarfDebuggingInformationEntry>(entry);
    DwarfDebuggingInformationEntry *made = copy.get();
    ownUnit->addEntry(std::move(copy));
    return made;
}

// A null entry counts as one without the attribute, and result is then left untouched, so callers
// may use result only after a true return. The visited set starts empty for each search, so one
// lookup does not affect the next.
bool DwarfExpressionEvaluator::findAttribute(const DwarfDebuggingInformationEntry *entry, std::uint32_t attribute,
                                             DwarfAttributeValue &result, bool searchParents)
{
    if (!entry)
        return false;
    DwarfVisitedEntries visited;
    return entry->findAttribute(attribute, result, searchParents, visited);
}

// The depth is passed on to the file's own resolver; without a file the location interpreter's
// resolver is used instead. A reference that leads nowhere becomes void, so callers get an entry
// they can use without a null check.
DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::resolveType(const DwarfAttributeValue &attribute, int depth)
{
    DwarfDebuggingInformationEntry *entry = nullptr;
    if (m_dwarfFile)
        entry = m_dwarfFile->resolveTypeReference(attribute, depth);
    else
        entry = const_cast<DwarfDebuggingInformationEntry *>(resolveReference(attribute, nullptr));
    return entry ? entry : baseTypes.voidType;
}

// Made-up entries need no file: their references are resolved through the
// units they name.
DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::stripType(DwarfDebuggingInformationEntry *entry)
{
    int depth = 0;
    if (m_dwarfFile) {
        DwarfDebuggingInformationEntry *stripped = m_dwarfFile->stripTypedefs(entry, depth);
        return stripped ? stripped : baseTypes.voidType;
    }
    // The counter ends a chain of typedefs that refers back to itself after maximumTypeDepth
    // steps. Since resolveType replaces a failed lookup by void, entry can be null here only when
    // the caller passed null, and the final fallback covers that case.
    while (entry && (entry->tag == TagTypedef || entry->tag == TagConst || entry->tag == TagVolatile)
           && depth++ < maximumTypeDepth) {
        DwarfAttributeValue type;
        if (!findAttribute(entry, AtType, type))
            break;
        entry = resolveType(type, depth);
    }
    return entry ? entry : baseTypes.voidType;
}

QString DwarfExpressionEvaluator::takeTypeName(const DwarfDebuggingInformationEntry *entry)
{
    // The pending text wins whatever entry is passed, and it is used up by this one call. Code
    // that sets it must therefore make sure that the next name taken is the one it was meant for.
    if (!pendingTypeName.isEmpty())
        return std::exchange(pendingTypeName, QString());
    return m_dwarfFile ? m_dwarfFile->typeName(entry, 0) : (entry ? entry->name() : QString());
}

DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::unsignedTypeForSize(std::int32_t size) const
{
    switch (size) {
    case 1: return baseTypes.unsignedCharType;
    case 2: return baseTypes.unsignedShortType;
    case 4: return baseTypes.uint32Type;
    case 8: return baseTypes.unsignedLongLongType;
    // Sizes without an exact match, such as 3 or 0, get the word-sized unsigned int.
    default: return baseTypes.unsignedIntType;
    }
}

// The type entry that the DW_AT_type of an entry names (void when it cannot
// be resolved), or null when the entry has no DW_AT_type.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::typeOf(const DwarfDebuggingInformationEntry *entry,
                                                                       int depth)
{
    DwarfAttributeValue type;
    if (!findAttribute(entry, AtType, type))
        return nullptr;
    return resolveType(type, depth);
}

// ---- sizes --------------------------------------------------------------

std::int32_t DwarfExpressionEvaluator::byteSize(const DwarfDebuggingInformationEntry *type, int depth)
{
    // Each step into another type adds one to depth, so a cyclic chain of types ends here with the
    // word size instead of recursing without end.
    if (!type || depth + 1 > maximumTypeDepth)
        return wordSize;
    DwarfAttributeValue size;
    if (findAttribute(type, AtByteSize, size)) {
        // A flexible record reports 0 even though the entry states a size. pushVariable turns size
        // 0 into an on-demand block, so the trailing elements can be reached beyond the declared
        // size.
        if ((type->tag == TagStructure || type->tag == TagClass) && endsInFlexibleArray(type, depth))
            return 0;
        // The minimum is taken in 64 bits before narrowing, so a huge size from the file becomes
        // INT32_MAX and not a negative number.
        return std::int32_t(std::min<std::uint64_t>(size.value, INT32_MAX));
    }
    switch (type->tag) {
    case TagTypedef: case TagConst: case TagVolatile: case TagRestrict: {
        const DwarfDebuggingInformationEntry *target = typeOf(type, depth + 1);
        return target ? byteSize(target, depth + 1) : wordSize;
    }
    case TagArray: return arraySize(type, depth);
    // A pointer without a size is as wide as the target's addresses.
    case TagPointer: case TagReference: return targetAddressSize();
    // A pointer to a data member holds an offset as wide as an address; one
    // to a member function holds the function and an adjustment of "this".
    case TagPtrToMember: {
        const DwarfDebuggingInformationEntry *member = typeOf(type, depth + 1);
        return member && member->tag == TagSubroutineType ? 2 * targetAddressSize() : targetAddressSize();
    }
    default: return wordSize; // anything else without a size
    }
}

// Starts with the element size and multiplies by each subrange in turn. For int a[3][4] with
// 4-byte elements the upper bounds are 2 and 3, so the total goes 4, 12, 48. A dimension with
// neither bound nor count counts as 0 and makes the whole size 0, which later dimensions cannot
// raise again. An array without an element type gets the word size.
std::int32_t DwarfExpressionEvaluator::arraySize(const DwarfDebuggingInformationEntry *array, int depth)
{
    const DwarfDebuggingInformationEntry *element = typeOf(array, depth + 1);
    if (!element)
        return wordSize;
    std::int64_t total = byteSize(element, depth + 1);
    for (const DwarfDebuggingInformationEntry *child = array->firstChild; child; child = child->nextSibling) {
        if (child->tag != TagSubrange)
            continue;
        DwarfAttributeValue bound;
        std::int64_t count = 0;
        if (findAttribute(child, AtUpperBound, bound))
            count = std::int64_t(bound.value) + 1;
        else if (findAttribute(child, AtCount, bound))
            count = std::int64_t(bound.value);
        // Sizes come from the file: a product past the 32-bit range saturates.
        total = count <= 0 ? 0 : (total > INT32_MAX / count ? INT32_MAX : total * count);
    }
    return std::int32_t(std::clamp<std::int64_t>(total, 0, INT32_MAX));
}

// A structure whose last member is an array of open size (a flexible array
// member) has no fixed size.
bool DwarfExpressionEvaluator::endsInFlexibleArray(const DwarfDebuggingInformationEntry *record, int depth)
{
    // Only direct member children count, so nested types or functions declared after the last
    // member do not hide it.
    const DwarfDebuggingInformationEntry *last = nullptr;
    for (const DwarfDebuggingInformationEntry *child = record->firstChild; child; child = child->nextSibling)
        if (child->tag == TagMember)
            last = child;
    const DwarfDebuggingInformationEntry *type = last ? typeOf(last, depth + 1) : nullptr;
    if (!type || type->tag != TagArray || !type->firstChild || type->firstChild->tag != TagSubrange)
        return false;
    DwarfAttributeValue bound;
    // The first subrange is the outermost dimension, the only one C allows to be left open. A
    // dimension with an explicit count of 0 does not qualify, so such a record keeps its declared
    // size.
    return !findAttribute(type->firstChild, AtUpperBound, bound) && !findAttribute(type->firstChild, AtCount, bound);
}

// ---- locations ------------------------------------------------------------

std::optional<std::span<const std::uint8_t>>
DwarfExpressionEvaluator::locationExpressionAt(const DwarfDebuggingInformationEntry *entry,
                                               const DwarfAttributeValue &attribute)
{
    // A block is itself the expression and applies at every pc, so it needs neither a unit nor a
    // file. An empty block still gives an expression, of length 0, which callers can tell from
    // nullopt, the answer when nothing applies at this pc.
    if (attribute.formClass == DwarfFormClass::Block)
        return attribute.block();
    // A location list is named by a constant (DWARF 2 and 3), a section
    // offset or a list index.
    const bool isList = attribute.formClass == DwarfFormClass::Constant || attribute.form == DwarfForm::sec_offset
        || attribute.form == DwarfForm::loclistx;
    // Reading a list needs the unit, for its base address, and the file, for the sections and the
    // load offset.
    if (!isList || !entry || !entry->unit)
        return std::nullopt;
    DwarfFile *file = entry->file();
    if (!file)
        return std::nullopt;
    // The list readers add the unit's base address to its entries
    // themselves, so the pc they are given is the link-time one.
    const std::uint64_t pc = wrapAddress(framePc() - file->loadOffset());
    std::uint32_t length = 0;
    const DwarfLocationSections sections = DwarfLocationSections::of(*file);
    const std::uint8_t *bytes =
        attribute.form == DwarfForm::loclistx
            ? findLocationListEntry(sections, attribute.value, pc, length, *entry->unit, true)
            : findLocationExpression(sections, attribute.value, pc, length, *entry->unit);
    if (!bytes)
        return std::nullopt;
    return std::span<const std::uint8_t>(bytes, length);
}

// The attribute usually sits on the enclosing function, so the search also goes up through the
// parents. When the expression names a register, the frame base is that register's content in the
// frame; otherwise the result is used as the base directly. Without an attribute, or without an
// expression for this pc, there is no frame base.
std::optional<std::uint64_t> DwarfExpressionEvaluator::frameBase(const DwarfDebuggingInformationEntry *entry)
{
    DwarfAttributeValue attribute;
    if (!findAttribute(entry, AtFrameBase, attribute, true))
        return std::nullopt;
    const auto expression = locationExpressionAt(entry, attribute);
    if (!expression)
        return std::nullopt;
    bool inRegister = false;
    bool isValue = false;
    std::int32_t size = 0;
    std::int32_t offset = 0;
    const std::uint64_t base = evaluateLocation(entry, expression->data(), std::uint32_t(expression->size()), false,
                                                inRegister, isValue, size, offset);
    return inRegister ? readRegister(std::uint32_t(base)) : base;
}

std::uint64_t DwarfExpressionEvaluator::entryValue(const DwarfDebuggingInformationEntry *entry,
                                                   const std::uint8_t *bytes, std::uint32_t length)
{
    bool inRegister = false;
    bool isValue = false;
    std::int32_t size = 0;
    std::int32_t offset = 0;
    const std::uint64_t value = evaluateLocation(entry, bytes, length, false, inRegister, isValue, size, offset);
    // This differs from frameBase in the register source: the content at entry to the function is
    // wanted, not the one at the frame's present pc.
    return inRegister ? entryRegisterValue(std::uint32_t(value)) : value;
}

std::uint64_t DwarfExpressionEvaluator::evaluateLocation(const DwarfDebuggingInformationEntry *entry,
                                                         const std::uint8_t *bytes, std::uint32_t length,
                                                         bool pushZero, bool &inRegister, bool &isValue,
                                                         std::int32_t &size, std::int32_t &offset,
                                                         const std::vector<std::uint64_t> &initialValues)
{
    const LocationStack stack = run(entry, bytes, length, pushZero, initialValues);
    inRegister = false;
    isValue = false;
    // The high word is cleared after the run, not before it: frameBase and entryValue call this
    // method too, so an evaluation nested in the run may have left a high word of its own.
    highWord = 0;
    highWordValid = false;
    if (stack.size() == 1) {
        const LocationStackEntry &piece = stack.front();
        isValue = piece.kind == LocationStackEntry::Value;
        inRegister = piece.kind == LocationStackEntry::Register;
        size = piece.size;
        offset = 0;
        // Bit counts take precedence over the piece's byte size and are turned into whole bytes:
        // 16 bits at bit offset 8 become size 2 and offset 1.
        if (piece.bitSize != 0) {
            size = piece.bitSize / 8;
            offset = piece.bitOffset / 8;
        }
        return piece.value;
    }
    // Any stack that does not hold exactly one entry is folded as a composite. Its bytes are
    // already fetched, so callers get a value and must not treat the result as an address.
    isValue = true;
    size = 0;
    offset = 0;
    return foldPieces(stack);
}

// The pieces of a composite location, in order, are the object's bytes in
// memory order: each piece's value is laid down in the target's byte order,
// and the first 8 bytes (then the next 8, into the high word) are read back
// in that order, as the object would be read from memory.
std::uint64_t DwarfExpressionEvaluator::foldPieces(const LocationStack &stack)
{
    // Two 4-byte pieces holding 0x11111111 and 0x22222222 fold to 0x2222222211111111 on a
    // little-endian target and to 0x1111111122222222 on a big-endian one. Bytes past the 16th are
    // dropped.
    constexpr int capacity = 16;
    std::array<unsigned char, capacity> bytes{};
    int gathered = 0;
    const bool big = DwarfLocationExpressionEvaluator::bigEndian();
    for (const LocationStackEntry &piece : stack) {
        if (gathered >= capacity)
            break;
        const int n = piece.bitSize != 0 ? piece.bitSize / 8 : piece.size;
        if (n <= 0)
            continue;
        // One piece supplies at most the 8 bytes that fit its value, and no more than the room
        // left, so the write stays inside the array.
        const int taken = std::min({n, 8, capacity - gathered});
        std::uint64_t value = 0;
        switch (piece.kind) {
        case LocationStackEntry::Register:
            value = readRegisterBytes(std::uint32_t(piece.value), std::uint32_t(taken),
                                      std::uint32_t(piece.bitOffset / 8));
            break;
        case LocationStackEntry::Value: value = piece.value; break;
        case LocationStackEntry::Address: value = readMemoryValue(piece.value, std::uint32_t(taken)); break;
        default: continue;
        }
        putUintN(bytes.data(), gathered, value, taken, big);
        // A piece wider than 8 bytes holds zeros past the value it gave.
        gathered = int(std::min<std::int64_t>(capacity, std::int64_t(gathered) + n));
    }
    // With an 8-byte and a 4-byte piece, gathered is 12: the first 8 bytes are returned and the
    // other 4 form the high word.
    highWordValid = gathered > 8;
    if (highWordValid)
        highWord = getUintN(bytes.data(), 8, gathered - 8, big);
    return getUintN(bytes.data(), 0, std::min(gathered, 8), big);
}

// The answer belongs to the latest evaluateLocation, so it must be fetched before another location
// is evaluated. A location of one piece gives nothing here.
std::optional<std::uint64_t> DwarfExpressionEvaluator::compositeHighWord() const
{
    return highWordValid ? std::optional<std::uint64_t>(highWord) : std::nullopt;
}

// Address 0 is taken as the mark of a variable or function that did not reach the linked program.
// It may appear as a direct address, as an indexed address or as the low pc. A location that is
// not a block, such as a list, proves nothing by itself, so the test then rests on the low pc.
bool DwarfExpressionEvaluator::isOptimizedAway(const DwarfDebuggingInformationEntry *entry)
{
    DwarfAttributeValue location;
    if (findAttribute(entry, AtLocation, location) && location.formClass == DwarfFormClass::Block) {
        const std::span<const std::uint8_t> block = location.block();
        if (block.empty())
            return false;
        // The operand is compared byte by byte, so neither address width nor byte order matters.
        // Any nonzero byte after the opcode, even one of a following operation, means the variable
        // is kept.
        if (block[0] == OpAddr)
            return std::all_of(block.begin() + 1, block.end(), [](std::uint8_t b) { return b == 0; });
        if (block[0] == OpAddrx && block.size() > 1) {
            DataCursor cursor(block.subspan(1));
            const std::uint64_t index = readUleb128(cursor);
            DwarfFile *file = entry->file();
            return !file || file->indexedAddress(entry->unit, index) == 0;
        }
        return false;
    }
    DwarfAttributeValue lowPc;
    return findAttribute(entry, AtLowPc, lowPc) && lowPc.value == 0;
}

// ---- variables --------------------------------------------------------------

DebugValue DwarfExpressionEvaluator::implicitObjectMember(VarInfo *varInfo)
{
    // The type entry of such a variable is the member's own entry, so its name is the name to look
    // up in the object. Outside a member function there is no "this", and the lookup ends in an
    // exception.
    MarkerType *object = lookupSymbol(QStringLiteral("this"));
    if (!object)
        throw ParserException(QStringLiteral("this symbol not found"));
    return member(object, varInfo && varInfo->typeEntry ? varInfo->typeEntry->name() : QString());
}

void DwarfExpressionEvaluator::pushVariable(VarInfo *varInfo)
{
    if (varInfo->optimizedAway)
        throw ParserException(QStringLiteral("optimized away"));
    // The unsigned subtraction tests both ends at once. Size 0 wraps to 0xffffffff and is lazy, 1
    // to 1024 give 0 to 1023 and are read at once, and 1025 gives 1024 and is lazy. A negative
    // size is lazy as well.
    const bool lazy = std::uint32_t(varInfo->size) - 1u > std::uint32_t(largestPlainObject - 1);
    pushMemory(varInfo, lazy);
}

// Reads the variable; its block is popped also when a target read fails.
DebugValue DwarfExpressionEvaluator::readValue(VarInfo *varInfo)
{
    // The guard must be made before the push, because it pops down to the depth it noted when it
    // was made. The value is built before the guard goes out of scope, so the block is still there
    // while it is read. If nothing was pushed, an empty value is returned.
    const MemoryStackGuard guard(*this);
    pushVariable(varInfo);
    return guard.pushed() ? readFromBlock(varInfo, *currentBlock()) : DebugValue();
}

// The block begins at the variable (a register's block is at its offset into
// the register): a bit field is read there, anything else by its type.
DebugValue DwarfExpressionEvaluator::readFromBlock(VarInfo *varInfo, MemoryBlockInterface &block)
{
    // The typed read uses the current block's cursor and the bit-field read uses the block
    // argument, so the caller must pass the current block. Both bit numbers being 0 means an
    // ordinary object.
    if (varInfo->bitOffset == 0 && varInfo->bitSize == 0)
        return readRawValue(varInfo->typeEntry);
    const std::uint64_t bits = block.readBitField(block.position(), varInfo->size, varInfo->bitOffset,
                                                  varInfo->bitSize, varInfo->bitOffsetFromLsb);
    // The bits arrive without a sign; a signed 3-bit field holding 101 becomes -3 here.
    return bitFieldValue(bits, varInfo->bitSize, varInfo->size, varInfo->typeEntry);
}

void DwarfExpressionEvaluator::assignValue(VarInfo *varInfo, const DebugValue &value)
{
    // No guard is used here, since the block has to stay on the stack after the return.
    pushVariable(varInfo);
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return;
    if (varInfo->bitOffset != 0 || varInfo->bitSize != 0)
        block->writeBitField(value.rawBits(), block->position(), varInfo->size, varInfo->bitOffset, varInfo->bitSize,
                             varInfo->bitOffsetFromLsb);
    else
        writeTypedValue(varInfo->typeEntry, value);
    // The steps above change only the block. This call must come last, as it carries the finished
    // bytes to the variable itself.
    writeBack(varInfo);
}
