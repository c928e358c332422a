// Types written in expressions (casts, sizeof) as DWARF type entries, the
// casts and sizes built on them, and the type tests on variables.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/declaredtype.h"
#include "debugger/expressions/expression.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

using namespace DwarfNames;

namespace {

// A type named with its C keyword ("struct S", "union U", "enum E"), which
// the debugging information names by its tag alone: the type of that name
// and kind, or null.
DwarfDebuggingInformationEntry *findKeywordType(DwarfFile *file, const QString &name)
{
    // The trailing space in each keyword keeps a type called "structure" from matching, and it is
    // cut off together with the keyword: "struct S" is looked up as "S". A struct and a class may
    // stand for each other, so those rows carry both tags; union and enum repeat their own tag
    // because nothing else is accepted.
    static const struct
    {
        const char *keyword;
        std::uint32_t tag;
        std::uint32_t otherTag;
    } keywords[] = {{"struct ", TagStructure, TagClass},
                    {"class ", TagClass, TagStructure},
                    {"union ", TagUnion, TagUnion},
                    {"enum ", TagEnumeration, TagEnumeration}};
    if (!file)
        return nullptr;
    for (const auto &k : keywords) {
        if (!name.startsWith(QLatin1String(k.keyword)))
            continue;
        int depth = 0;
        DwarfDebuggingInformationEntry *found = file->findType(name.mid(qsizetype(std::strlen(k.keyword))), depth);
        // The first keyword that matches decides. If S is a structure, "union S" gives null here
        // instead of trying the remaining rows.
        return found && (found->tag == k.tag || found->tag == k.otherTag) ? found : nullptr;
    }
    return nullptr;
}

} // namespace

// ---- made-up entries ----------------------------------------------------------

void DwarfExpressionEvaluator::addNumber(DwarfDebuggingInformationEntry *entry, std::uint32_t attribute,
                                         std::uint64_t value)
{
    DwarfAttributeValue number;
    number.attribute = attribute;
    number.form = DwarfForm::data4;
    number.formClass = DwarfFormClass::Constant;
    // Only the low 32 bits are kept, to agree with the data4 form, so a value of -1 is stored as
    // 0xffffffff.
    number.value = value & 0xffffffffu;
    entry->attributes.push_back(number);
}

// A reference straight to the target entry, resolved through the target's own
// unit, so that the target keeps its place among its parent and children.
void DwarfExpressionEvaluator::addTypeReference(DwarfDebuggingInformationEntry *entry,
                                                const DwarfDebuggingInformationEntry *target)
{
    // A target without an entry leaves out the type attribute altogether. DWARF reads a pointer
    // without one as a pointer to void, so madeUpPointer(nullptr) still gives a usable type.
    if (!target || !target->unit)
        return;
    DwarfAttributeValue reference;
    reference.attribute = AtType;
    reference.form = DwarfForm::ref4;
    reference.formClass = DwarfFormClass::Reference;
    reference.value = target->offset;
    reference.unit = target->unit;
    entry->attributes.push_back(reference);
}

DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::newChild(DwarfDebuggingInformationEntry *parent,
                                                                   std::uint32_t tag)
{
    DwarfDebuggingInformationEntry *child = newEntry(tag);
    child->parent = parent;
    // Walks to the end of the sibling chain and hooks the child in there, so children stay in the
    // order they were made. Array dimensions and structure members depend on that order. With no
    // children yet, the link is the parent's firstChild itself.
    DwarfDebuggingInformationEntry **link = &parent->firstChild;
    while (*link)
        link = &(*link)->nextSibling;
    *link = child;
    return child;
}

DwarfDebuggingInformationEntry *
DwarfExpressionEvaluator::madeUpArray(const DwarfDebuggingInformationEntry *element,
                                      const std::vector<std::uint64_t> &upperBounds,
                                      std::optional<std::uint64_t> lowerBound)
{
    // Builds one array entry with a subrange child for each bound, outermost dimension first as
    // DWARF orders them. Bounds are inclusive: {2, 3} describes [3][4]. Without a lower bound the
    // attribute is omitted and the language's default applies, which is 0 in C.
    DwarfDebuggingInformationEntry *array = newEntry(TagArray);
    addTypeReference(array, element);
    for (const std::uint64_t bound : upperBounds) {
        DwarfDebuggingInformationEntry *range = newChild(array, TagSubrange);
        if (lowerBound)
            addNumber(range, AtLowerBound, *lowerBound);
        addNumber(range, AtUpperBound, bound);
    }
    return array;
}

DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::madeUpPointer(const DwarfDebuggingInformationEntry *target)
{
    DwarfDebuggingInformationEntry *pointer = newEntry(TagPointer);
    addTypeReference(pointer, target);
    return pointer;
}

// ---- declared types ------------------------------------------------------------

const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::entryForDeclaredType(const BaseType &declared)
{
    // Turns a parsed type into an entry by its dynamic class. Array and pointer types come back
    // here for their element or target, so nested declarations are built from the inside out. User
    // types may throw for an unknown name, while a null result means that the type has no entry.
    if (const auto *simple = dynamic_cast<const SimpleType *>(&declared))
        return entryForSimpleType(*simple);
    if (const auto *user = dynamic_cast<const UserType *>(&declared))
        return entryForUserType(user->name);
    if (const auto *layout = dynamic_cast<const RegisterType *>(&declared))
        return entryForRegisterType(*layout);
    if (const auto *array = dynamic_cast<const ArrayType *>(&declared))
        return entryForArrayType(*array);
    if (const auto *pointer = dynamic_cast<const PointerType *>(&declared))
        return entryForPointerType(*pointer);
    return nullptr; // an inline structure has no entry
}

const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::entryForSimpleType(const SimpleType &simple) const
{
    // These are shared entries from baseTypes, not new ones, so callers must not change them.
    // Codes outside the list give null, which turns a pointer to such a type into one without a
    // target type.
    switch (simple.code) {
    case SimpleType::Char: return simple.isUnsigned ? baseTypes.unsignedCharType : baseTypes.charType;
    case SimpleType::Short: return simple.isUnsigned ? baseTypes.unsignedShortType : baseTypes.shortType;
    case SimpleType::Int: return simple.isUnsigned ? baseTypes.unsignedIntType : baseTypes.intType;
    case SimpleType::Long: return simple.isUnsigned ? baseTypes.uint32Type : baseTypes.longType;
    case SimpleType::LongLong: return simple.isUnsigned ? baseTypes.unsignedLongLongType : baseTypes.longLongType;
    case SimpleType::Float: return baseTypes.floatType;
    case SimpleType::Double: return baseTypes.doubleType;
    default: return nullptr;
    }
}

// A name the file knows as a type, or a type nested one level below the
// first "::" prefix that names a type.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::entryForUserType(const QString &name)
{
    const auto notFound = [&name]() { return ParserException(QStringLiteral("cannot find ") + name); };
    if (!m_dwarfFile)
        throw notFound();
    // Tries the name as written, then with a C keyword, then by its "::" prefixes, and throws only
    // when all three fail.
    int depth = 0;
    if (DwarfDebuggingInformationEntry *found = m_dwarfFile->findType(name, depth))
        return found;
    if (DwarfDebuggingInformationEntry *found = findKeywordType(m_dwarfFile, name))
        return found;
    const QStringList parts = name.split(QStringLiteral("::"), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each lookup starts again from 0, whatever the previous one left in the variable.
        depth = 0;
        const DwarfDebuggingInformationEntry *prefix =
            m_dwarfFile->findType(parts.mid(0, i + 1).join(QStringLiteral("::")), depth);
        if (!prefix)
            continue;
        // The joined parts differ from the name only where empty parts were dropped: "::S" becomes
        // "S", so a name with leading colons can still be found at this point.
        if (i + 1 == parts.size())
            return prefix;
        // Only direct children are searched. For "A::B" with A a known type, this looks for a
        // child B of A; if none fits, the loop goes on with the next longer prefix.
        for (const DwarfDebuggingInformationEntry *child = prefix->firstChild; child; child = child->nextSibling)
            if (isNestedTypeTag(child->tag) && child->name() == parts[i + 1])
                return child;
    }
    throw notFound();
}

bool DwarfExpressionEvaluator::isNestedTypeTag(std::uint32_t tag)
{
    // Keeps members, functions and other children that happen to share the name from being taken
    // for types.
    return tag == TagClass || tag == TagStructure || tag == TagTypedef || tag == TagUnion || tag == TagBaseType;
}

// A register without fields is an unsigned number of its size; with fields a
// structure of bit fields, each counted from the most significant bit as
// DW_AT_bit_offset counts.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::entryForRegisterType(const RegisterType &layout)
{
    if (layout.fields.empty())
        return unsignedTypeForSize(layout.byteSize);
    const int size = layout.byteSize == 0 ? wordSize : layout.byteSize;
    DwarfDebuggingInformationEntry *record = newEntry(TagStructure);
    addNumber(record, AtByteSize, std::uint64_t(size));
    const bool big = isBigEndian();
    for (const RegisterType::Field &field : layout.fields) {
        DwarfDebuggingInformationEntry *member = newChild(record, TagMember);
        addName(member, field.name);
        addTypeReference(member, baseTypes.unsignedIntType);
        addNumber(member, AtByteSize, std::uint64_t(size));
        // DW_AT_bit_offset counts from the most significant bit down to the field's top bit. On a
        // little-endian target, where bitOffset counts from the lowest bit, a 3-bit field at bit 0
        // of a 4-byte register gets 32 - 0 - 3 = 29. On a big-endian target bitOffset already
        // counts from the top and is used unchanged.
        const std::int64_t fromTop = std::int64_t(size) * 8 - field.bitOffset - field.bitSize;
        addNumber(member, AtBitOffset, std::uint64_t(big ? field.bitOffset : fromTop));
        addNumber(member, AtBitSize, std::uint64_t(field.bitSize));
    }
    hasRegisterStructures = true;
    return record;
}

void DwarfExpressionEvaluator::addName(DwarfDebuggingInformationEntry *entry, const QString &name)
{
    // The attribute keeps a bare pointer into the stored bytes, so madeUpNames has to outlive the
    // entry and its strings must not be modified. The value counts the closing zero as well: "EN"
    // gives 3.
    madeUpNames.push_back(name.toLatin1());
    const QByteArray &stored = madeUpNames.back();
    DwarfAttributeValue text;
    text.attribute = AtName;
    text.form = DwarfForm::string;
    text.formClass = DwarfFormClass::String;
    text.value = std::uint64_t(stored.size()) + 1;
    text.data = stored.constData();
    entry->attributes.push_back(text);
}

// The count must be an integer of at least 1: a count below 1 would make an
// upper bound of -1 and below, which reads as an array of 4 GB.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::entryForArrayType(const ArrayType &array)
{
    // A variable used as the count arrives as a marker and is replaced by its value before the
    // kind is checked.
    DebugValue count = array.size ? array.size->evaluate() : DebugValue();
    if (count.kind() == DebugValue::Marker)
        count = markerValue(count.marker());
    if (count.kind() != DebugValue::Signed && count.kind() != DebugValue::Unsigned)
        throw ParserException(QStringLiteral("bad index type"));
    // A signed count is compared as signed, because the raw bits of -1 would pass as a huge
    // positive number. The upper limit exists because addNumber stores 32 bits. A count of 10
    // becomes an upper bound of 9.
    const bool positive = count.kind() == DebugValue::Signed ? count.toSigned() >= 1 : count.rawBits() >= 1;
    if (!positive || count.rawBits() > 0xffffffffu)
        throw ParserException(QStringLiteral("bad index type"));
    const DwarfDebuggingInformationEntry *element = entryForDeclaredType(*array.elementType);
    return madeUpArray(element, {count.rawBits() - 1}, std::nullopt);
}

const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::entryForPointerType(const PointerType &pointer)
{
    return madeUpPointer(entryForDeclaredType(*pointer.targetType));
}

// ---- type tests --------------------------------------------------------------

const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::normalizedType(VarInfo *varInfo)
{
    // The stripped type is written back into the variable, so every type test below also changes
    // its operand: later code sees the underlying type and no longer the one first declared.
    varInfo->typeEntry = stripType(const_cast<DwarfDebuggingInformationEntry *>(varInfo->typeEntry));
    return varInfo->typeEntry;
}

VarInfo *DwarfExpressionEvaluator::varInfoOf(MarkerType *marker)
{
    // A null marker fails the cast too and ends in the same exception, so callers can use the
    // result without checking it.
    auto *varInfo = dynamic_cast<VarInfo *>(marker);
    if (!varInfo)
        throw ParserException(QStringLiteral("bad expression type"));
    return varInfo;
}

bool DwarfExpressionEvaluator::isPointer(MarkerType *marker)
{
    // References count as pointers here.
    const std::uint32_t tag = normalizedType(varInfoOf(marker))->tag;
    return tag == TagPointer || tag == TagReference;
}

bool DwarfExpressionEvaluator::isArray(MarkerType *marker)
{
    return normalizedType(varInfoOf(marker))->tag == TagArray;
}

bool DwarfExpressionEvaluator::isEnumeration(MarkerType *marker)
{
    return normalizedType(varInfoOf(marker))->tag == TagEnumeration;
}

bool DwarfExpressionEvaluator::isBaseType(MarkerType *marker)
{
    return normalizedType(varInfoOf(marker))->tag == TagBaseType;
}

bool DwarfExpressionEvaluator::isFloating(MarkerType *marker)
{
    const DwarfDebuggingInformationEntry *type = normalizedType(varInfoOf(marker));
    DwarfAttributeValue encoding;
    // A base type without an encoding attribute counts as not floating.
    return type->tag == TagBaseType && findAttribute(type, AtEncoding, encoding) && encoding.value == EncodingFloat;
}

bool DwarfExpressionEvaluator::isTypeName(const QString &name)
{
    int depth = 0;
    return m_dwarfFile && (m_dwarfFile->findType(name, depth) || findKeywordType(m_dwarfFile, name));
}

bool DwarfExpressionEvaluator::isTemplateName(const QString &name)
{
    // Namespaces answer true as well as templates.
    return m_dwarfFile && (m_dwarfFile->isTemplateName(name) || m_dwarfFile->isNamespaceName(name));
}

// ---- casts and sizes ------------------------------------------------------------

VarInfo *DwarfExpressionEvaluator::newVarInfo(qint32 location, std::uint64_t address,
                                              const DwarfDebuggingInformationEntry *typeEntry, std::int32_t size)
{
    // The evaluator owns the variable through temporaries; callers get a borrowed pointer that is
    // valid until clearTemporaries. For a Constant location, the address argument carries the
    // value's own bits, which is how cast passes converted numbers.
    auto made = std::make_unique<VarInfo>(this, location, address, typeEntry, 0u, size, 0, 0, !isBigEndian(),
                                          std::int32_t(targetAddressSize()));
    VarInfo *result = made.get();
    temporaries.push_back(std::move(made));
    return result;
}

DebugValue DwarfExpressionEvaluator::cast(const BaseType &declared, const DebugValue &value)
{
    // New variables start with a null type and the word size as placeholders; the declared type
    // and its size are filled in at the end for all cases. Where the operand itself is the result,
    // its own VarInfo is retyped and its former type is lost.
    VarInfo *result = nullptr;
    if (value.kind() == DebugValue::Marker) {
        VarInfo *operand = varInfoOf(value.marker());
        const auto *simple = dynamic_cast<const SimpleType *>(&declared);
        if (dynamic_cast<const PointerType *>(&declared) && isArray(operand)) {
            // The array decays to a pointer to its first element.
            result = newVarInfo(DebugMarkerType::Constant, wrapTargetAddress(operand->address + operand->offset), nullptr,
                                wordSize);
        } else if (simple && (isEnumeration(operand) || isBaseType(operand))) {
            result = newVarInfo(DebugMarkerType::Constant, convertedBits(operand, simple->code), nullptr, wordSize);
        } else {
            // The object's own memory, seen as the declared type.
            result = operand;
        }
    } else {
        // A plain number cast to an array type is taken as the address where the array lies in
        // memory; for other types the number is the value itself.
        const bool isAddress = dynamic_cast<const ArrayType *>(&declared) != nullptr;
        result = newVarInfo(isAddress ? DebugMarkerType::Memory : DebugMarkerType::Constant, value.rawBits(),
                            nullptr, wordSize);
    }
    result->typeEntry = entryForDeclaredType(declared);
    result->size = byteSize(result->typeEntry, 0);
    return DebugValue(result);
}

// The operand's value converted to a number of the simple type's kind, as the
// bits the target would hold: integers keep every bit of the operand (the
// result's size decides what shows), floating values are truncated toward
// zero, and integers and enumerators made floating are converted by value.
std::uint64_t DwarfExpressionEvaluator::convertedBits(VarInfo *operand, int kind)
{
    // The comparisons on kind rely on the order of the SimpleType codes: integer kinds up to
    // LongLong, then Float and Double, then kinds without a number, which give 0.
    const bool floating = isFloating(operand);
    const std::int32_t size = byteSize(operand->typeEntry, 0);
    if (kind > SimpleType::Double)
        return 0;
    double number = 0.0;
    if (floating) {
        // The guard is made before the push so that it can tell whether the push succeeded; if it
        // did not, the number is 0.
        const MemoryStackGuard guard(*this);
        pushVariable(operand);
        number = guard.pushed() ? readFloat(size) : 0.0;
    } else {
        // A signed operand keeps its sign when widened; an enumerator reads
        // as its name and carries its number.
        const DebugValue read = readValue(operand);
        const bool hasSign = read.kind() == DebugValue::Signed || read.kind() == DebugValue::String;
        // Integer to integer returns here without passing through a double, which holds only 53
        // significant bits: 9007199254740993 would come back as 9007199254740992.
        if (kind <= SimpleType::LongLong)
            return hasSign ? std::uint64_t(read.toSigned()) : read.rawBits();
        number = read.kind() == DebugValue::String ? double(read.toSigned()) : read.toDouble();
    }
    // Floating results are returned as their bit pattern, not their value: 3 cast to float gives
    // 0x40400000. The default case is reached only by a floating operand cast to an integer: -2.7
    // gives -2, sign-extended to 64 bits.
    switch (kind) {
    case SimpleType::Float: return std::bit_cast<std::uint32_t>(float(number));
    case SimpleType::Double: return std::bit_cast<std::uint64_t>(number);
    default: return std::uint64_t(truncatedToInteger(number));
    }
}

// Truncated toward zero; NaN gives 0 and values past the 64-bit range saturate.
std::int64_t DwarfExpressionEvaluator::truncatedToInteger(double number)
{
    // NaN compares false with both limits below and would otherwise reach the integer conversion,
    // which is undefined for it.
    if (std::isnan(number))
        return 0;
    // As a double this literal rounds up to 2^63, the first value too large for the result, so the
    // test has to include equality. The lower limit, -2^63, is exact.
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(std::trunc(number));
}

DebugValue DwarfExpressionEvaluator::sizeOfValue(MarkerType *marker)
{
    VarInfo *varInfo = varInfoOf(marker);
    // A variable whose type entry is a member is first resolved to that member of the implicit
    // object, and the size is taken from there. The type may be null, as after a cast to a type
    // without an entry.
    if (varInfo->typeEntry && varInfo->typeEntry->tag == TagMember)
        varInfo = varInfoOf(implicitObjectMember(varInfo).marker());
    // Going through 32 unsigned bits keeps a negative size from being sign-extended to 64 bits.
    return DebugValue(quint64(std::uint32_t(varInfo->size)), 4);
}

DebugValue DwarfExpressionEvaluator::sizeOfType(const BaseType &declared)
{
    // For an array type this evaluates the count expression, so it can throw for a bad count as
    // well as for an unknown name. A type without an entry gives an empty value instead.
    const DwarfDebuggingInformationEntry *entry = entryForDeclaredType(declared);
    if (!entry)
        return DebugValue();
    return DebugValue(quint64(std::uint32_t(byteSize(entry, 0))), 4);
}

DebugValue DwarfExpressionEvaluator::markerValue(MarkerType *marker)
{
    VarInfo *varInfo = varInfoOf(marker);
    // Members are resolved as in sizeOfValue, but here the variable is then read. Array counts
    // given as variables get their number this way.
    if (varInfo->typeEntry && varInfo->typeEntry->tag == TagMember)
        varInfo = varInfoOf(implicitObjectMember(varInfo).marker());
    return readValue(varInfo);
}

void DwarfExpressionEvaluator::clearTemporaries()
{
    // Afterwards every pointer from newVarInfo or compileTemplateExpression dangles, as do markers
    // inside values that refer to such variables, so call this only once no result is in use. The
    // names of made-up entries are kept.
    templateExpressions.clear();
    temporaries.clear();
}
