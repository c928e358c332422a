// Operations on variables of the program: members, elements, slices,
// pointer arithmetic, addresses and assignment; and the variable an entry
// of the debugging information names.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"

using namespace DwarfNames;

// ---- variables of entries ---------------------------------------------------------

const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::typeOrUnsigned(const DwarfDebuggingInformationEntry *entry)
{
    // The fallback gives an entry that names no type a width and a reading, so callers can size
    // the variable without a null check.
    const DwarfDebuggingInformationEntry *type = typeOf(entry, 0);
    return type ? type : baseTypes.unsignedIntType;
}

// The attributes are tried in a fixed order and the first one present decides: a location, then a
// low pc, then a constant value. An entry with none of them stays as created here, a constant 0
// whose type is the entry itself. For a field this matters: withoutImplicitObject recognises it by
// that member tag, and selectMember compares that entry when scopedMember passes it as the target.
VarInfo *DwarfExpressionEvaluator::variableInfo(const DwarfDebuggingInformationEntry *entry)
{
    VarInfo *result = newVarInfo(DebugMarkerType::Constant, 0, entry, wordSize);
    DwarfAttributeValue attribute;
    if (findAttribute(entry, AtLocation, attribute)) {
        const auto expression = locationExpressionAt(entry, attribute);
        if (!expression) {
            // No location at this pc: the default marker, which refuses to be read.
            result->optimizedAway = entry->tag != TagMember;
            return result;
        }
        bool inRegister = false;
        bool isValue = false;
        std::int32_t size = 0;
        std::int32_t offset = 0;
        // The expression starts without a pushed zero because it yields a complete location,
        // unlike memberOffset, where the result has to be relative to an object.
        result->address = evaluateLocation(entry, expression->data(), std::uint32_t(expression->size()), false,
                                           inRegister, isValue, size, offset);
        result->typeEntry = typeOrUnsigned(entry);
        // The kind decides how the address just stored is understood: as a register number, as the
        // value itself or as a place in memory. The register test comes first, so it wins if both
        // flags are set.
        result->location = inRegister ? DebugMarkerType::Register
            : isValue                 ? DebugMarkerType::Constant
                                      : defaultMemoryKind();
        // A size given by the location itself takes precedence over the size of the type, because
        // a piece may cover only part of the variable; 0 means the expression named no piece.
        result->size = size != 0 ? size : byteSize(result->typeEntry, 0);
        result->offset = std::uint32_t(offset);
        // The high word is state of the evaluator and not part of the returned address, so it is
        // copied into the variable before another evaluation can replace it.
        if (const auto high = compositeHighWord())
            result->highPartValue = *high;
        return result;
    }
    if (findAttribute(entry, AtLowPc, attribute)) {
        // The low pc is kept as the file states it, without the load offset, because a high pc in
        // address form is stated the same way and the two are subtracted below. With a low pc of
        // 0x1000, a high pc address of 0x1040 and a high pc constant of 0x40 both give a size of
        // 64. Only the stored address is relocated.
        const std::uint64_t lowPc = attribute.value;
        result->address = wrapTargetAddress(lowPc + (m_dwarfFile ? m_dwarfFile->loadOffset() : 0));
        DwarfAttributeValue highPc;
        // Without a high pc the entry marks a single place in the code and has no length, so it
        // counts as one word.
        if (!findAttribute(entry, AtHighPc, highPc))
            result->size = wordSize;
        else
            result->size = std::int32_t(highPc.form == DwarfForm::addr ? highPc.value - lowPc : highPc.value);
        // A function serves as its own type, which lets later steps still see that the variable is
        // a function; other code entries take their declared type.
        result->typeEntry = entry->tag == TagSubprogram ? entry : typeOrUnsigned(entry);
        return result;
    }
    if (findAttribute(entry, AtConstValue, attribute)) {
        // A block is copied into the variable, which therefore does not depend on the attribute's
        // buffer afterwards. Its size is stored negated: a 16-byte constant gets size -16, with
        // the bytes in constantBytes and the address left at 0.
        if (attribute.formClass == DwarfFormClass::Block) {
            const auto bytes = attribute.block();
            result->constantBytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
            result->size = -std::int32_t(bytes.size());
            result->typeEntry = typeOrUnsigned(entry);
        } else if (attribute.formClass == DwarfFormClass::Constant || attribute.formClass == DwarfFormClass::Signed) {
            result->address = attribute.value & 0xffffffffu;
            result->typeEntry = typeOrUnsigned(entry);
        }
    }
    // A constant of another form class changes nothing, so the variable is returned as it was
    // created.
    return result;
}

// An out-of-line definition or an inlined copy finds its class through its
// specification or abstract origin; a class entry that only declares the
// class stands for its definition elsewhere.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::classOfFunction(const DwarfDebuggingInformationEntry *entry)
{
    // Null is accepted because a pc may lie in no known function; the caller then gets no class
    // and goes on to the enclosing scopes.
    if (!entry)
        return nullptr;
    // An entry at the top of its tree has no class around it and stands for itself, so a caller
    // looking for a member searches its direct children.
    if (!entry->parent)
        return entry;
    const DwarfDebuggingInformationEntry *owner = entry->enclosingClass();
    DwarfAttributeValue declaration;
    if (!owner || !owner->findOwnAttribute(AtDeclaration, declaration))
        return owner;
    // The declaration is exchanged for a full type of the same name, since a bare declaration need
    // not list the members. The result is null when no such type is found or no file is loaded.
    int depth = 0;
    return m_dwarfFile ? m_dwarfFile->findType(owner->name(), depth) : nullptr;
}

// ---- names inside types -----------------------------------------------------------

const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::findNamedChild(const DwarfDebuggingInformationEntry *type,
                                                                            const QString &name, bool searchBases,
                                                                            int depth)
{
    // The depth limit ends the recursion when types refer to each other in a circle, which damaged
    // debugging information can contain.
    if (!type || depth > maximumTypeDepth)
        return nullptr;
    DwarfAttributeValue reference;
    // This pass looks at the type's own level before the bases are entered, so a member of a
    // derived class hides one of the same name in a base.
    for (const DwarfDebuggingInformationEntry *child = type->firstChild; child; child = child->nextSibling) {
        if (isNestedTypeTag(child->tag)) {
            if (child->name() == name)
                return child;
        } else if (child->tag == TagMember || child->tag == TagVariable) {
            // The members of an unnamed struct or union are used as if they belonged to the type
            // around it. The search therefore descends into it at once, with its bases included,
            // even when searchBases is false.
            if (child->name().isEmpty()) {
                if (findAttribute(child, AtType, reference))
                    if (const auto *found = findNamedChild(resolveType(reference, depth + 1), name, true, depth + 1))
                        return found;
            } else if (child->nameMatches(name)) {
                return child;
            }
        } else if (child->tag == TagInheritance && findAttribute(child, AtType, reference)) {
            // A base class can be named like a member, which is what makes a qualified access such
            // as object.Base::field work: the first part finds the base entry itself.
            const DwarfDebuggingInformationEntry *base = resolveType(reference, depth + 1);
            if (base->name() == name)
                return base;
        }
    }
    // Callers that resolve a qualified name part by part pass false, so that each part has to be
    // found at the level the previous part named.
    if (!searchBases)
        return nullptr;
    // The bases are searched depth first in the order they are declared. If two of them have a
    // member of this name, the first one found is taken.
    for (const DwarfDebuggingInformationEntry *child = type->firstChild; child; child = child->nextSibling) {
        if (child->tag != TagInheritance || !findAttribute(child, AtType, reference))
            continue;
        const DwarfDebuggingInformationEntry *base = resolveType(reference, depth + 1);
        if (base == type)
            return type;
        if (const auto *found = findNamedChild(base, name, true, depth + 1))
            return found;
    }
    return nullptr;
}

// ---- pointers ------------------------------------------------------------------------

// A pointer is as wide as the target's addresses.
std::uint64_t DwarfExpressionEvaluator::readPointer(VarInfo *varInfo)
{
    const MemoryStackGuard guard(*this);
    pushVariable(varInfo);
    // When nothing was pushed there is no block of this variable to read, and the pointer counts
    // as 0.
    return guard.pushed() ? currentBlock()->readUint(targetAddressSize()) : 0;
}

// A field named inside a member function arrives here with the member entry as its type and no
// object. It is replaced by that field of the current object; other variables pass through
// unchanged. Callers have to go on with the returned pointer, which may be a different variable.
VarInfo *DwarfExpressionEvaluator::withoutImplicitObject(VarInfo *varInfo)
{
    if (varInfo->typeEntry && varInfo->typeEntry->tag == TagMember)
        return varInfoOf(implicitObjectMember(varInfo).marker());
    return varInfo;
}

// The pointee of a pointer type, resolved and stripped; void when none.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::pointee(const DwarfDebuggingInformationEntry *pointer)
{
    DwarfAttributeValue reference;
    if (!findAttribute(pointer, AtType, reference))
        return baseTypes.voidType;
    return stripType(resolveType(reference, 0));
}

bool DwarfExpressionEvaluator::isPointerTag(std::uint32_t tag)
{
    // References are followed in the same way as pointers, so selecting a member or an element
    // through either reaches the object behind it.
    return tag == TagPointer || tag == TagReference;
}

// Moves a memory variable by a byte distance; on a 64-bit target the address
// takes it (the offset is 32 bits wide), elsewhere the offset does.
void DwarfExpressionEvaluator::moveBy(VarInfo *varInfo, std::int64_t distance)
{
    // For a register the address field is the register's number, so adding a distance to it would
    // name another register. There the offset moves instead, as a byte position inside the
    // register.
    if (targetAddressSize() >= 8 && varInfo->location != DebugMarkerType::Register)
        varInfo->address = wrapTargetAddress(varInfo->address + std::uint64_t(distance));
    else
        varInfo->offset += std::uint32_t(std::uint64_t(distance));
}

// ---- elements ----------------------------------------------------------------------------

DebugValue DwarfExpressionEvaluator::index(MarkerType *marker, qint64 i)
{
    VarInfo *v = varInfoOf(marker);
    const DwarfDebuggingInformationEntry *type = normalizedType(v);
    // The variable stops being the pointer and becomes the memory it points to. The old offset
    // located the pointer itself, so it must be cleared after the pointer is read and before the
    // element's distance is added.
    if (isPointerTag(type->tag)) {
        v->address = readPointer(v);
        v->location = DebugMarkerType::Memory;
        v->offset = 0;
    } else if (type->tag == TagMember) {
        v = withoutImplicitObject(v);
        type = v->typeEntry;
    } else if (type->tag != TagArray) {
        throw ParserException(QStringLiteral("not an array type"));
    }
    // Distances are counted from the array's lower bound, which need not be 0: with a lower bound
    // of 5, index 7 lies two elements after the start.
    std::int64_t lower = 0;
    DwarfAttributeValue reference;
    if (findAttribute(type, AtType, reference)) {
        std::vector<std::uint64_t> dimensions;
        DwarfAttributeValue bound;
        for (const DwarfDebuggingInformationEntry *child = type->firstChild; child; child = child->nextSibling) {
            if (lower == 0 && findAttribute(child, AtLowerBound, bound))
                lower = std::int64_t(bound.value);
            // Dimensions are kept as the last index, so a count is reduced by one: a count of 4
            // and an upper bound of 3, with indexes from 0, describe the same dimension.
            if (findAttribute(child, AtUpperBound, bound))
                dimensions.push_back(bound.value);
            else if (findAttribute(child, AtCount, bound))
                dimensions.push_back(bound.value - 1);
        }
        const DwarfDebuggingInformationEntry *element = resolveType(reference, 0);
        // Indexing removes the first dimension only. For int a[2][3] the element a[1] is an array
        // with the one upper bound 2, so it can be indexed again.
        if (dimensions.size() > 1)
            v->typeEntry = madeUpArray(element, {dimensions.begin() + 1, dimensions.end()}, std::nullopt);
        else
            v->typeEntry = element;
    }
    // The size of the new type is also the step. In the example of a[2][3] with 4-byte integers a
    // row takes 12 bytes, so a[1] lies 12 bytes after the start.
    const std::int32_t s = byteSize(v->typeEntry, 0);
    v->size = s;
    // On unsigned numbers, so that any index wraps instead of overflowing; a
    // 32-bit target keeps the low half.
    moveBy(v, std::int64_t(std::uint64_t(std::int64_t(s)) * (std::uint64_t(i) - std::uint64_t(lower))));
    return DebugValue(v);
}

DebugValue DwarfExpressionEvaluator::pointerAdd(MarkerType *marker, qint64 n)
{
    VarInfo *v = varInfoOf(marker);
    const DwarfDebuggingInformationEntry *type = normalizedType(v);
    DwarfAttributeValue reference;
    if (isPointerTag(type->tag)) {
        // The result remains a pointer but is now a constant holding the computed address, so it
        // no longer refers to the place the pointer was read from. With 4-byte elements, a pointer
        // holding 0x2000 plus 3 gives 0x200c.
        v->address = readPointer(v);
        v->location = DebugMarkerType::Constant;
        v->offset = 0;
        v->size = targetAddressSize();
        // A pointer that names no pointee type has no element size to step by, so the result is an
        // empty value.
        if (!findAttribute(type, AtType, reference))
            return DebugValue();
        // Addresses wrap: the step is taken on unsigned numbers.
        const std::uint64_t step = std::uint64_t(std::int64_t(byteSize(pointee(type), 0)));
        v->address = wrapTargetAddress(v->address + std::uint64_t(n) * step);
        return DebugValue(v);
    }
    // An array turns into a pointer to its elements, as it does in C. The result is a new
    // variable, so the array keeps its own type and address.
    if (type->tag == TagArray) {
        if (!findAttribute(type, AtType, reference))
            return DebugValue();
        const DwarfDebuggingInformationEntry *element = resolveType(reference, 0);
        const std::uint64_t step = std::uint64_t(std::int64_t(byteSize(element, 0)));
        VarInfo *result = newVarInfo(DebugMarkerType::Constant,
                                     wrapTargetAddress(v->address + v->offset + std::uint64_t(n) * step),
                                     madeUpPointer(element), targetAddressSize());
        return DebugValue(result);
    }
    throw ParserException(QStringLiteral("not a pointer/array type"));
}

DebugValue DwarfExpressionEvaluator::slice(MarkerType *marker, quint64 low, quint64 high)
{
    VarInfo *v = varInfoOf(marker);
    const DwarfDebuggingInformationEntry *type = normalizedType(v);
    if (type->tag != TagArray)
        throw ParserException(QStringLiteral("not an array type"));
    // Both bounds are inclusive and only their low 32 bits take part, so equal bounds are valid
    // and select one element.
    if (std::uint32_t(high) < std::uint32_t(low))
        throw ParserException(QStringLiteral("bad array slice"));
    // Each child with an upper bound or a count is one dimension. More than one is refused because
    // the size and offset below are computed from a single run of elements.
    int dimensions = 0;
    DwarfAttributeValue attribute;
    for (const DwarfDebuggingInformationEntry *child = type->firstChild; child; child = child->nextSibling)
        if (findAttribute(child, AtUpperBound, attribute) || findAttribute(child, AtCount, attribute))
            ++dimensions;
    if (dimensions > 1)
        throw ParserException(QStringLiteral("array slice not supported on multi-dimensional arrays"));
    if (!findAttribute(type, AtType, attribute))
        throw ParserException(QStringLiteral("array untyped"));
    const DwarfDebuggingInformationEntry *element = resolveType(attribute, 0);
    const std::uint32_t step = std::uint32_t(byteSize(element, 0));
    // The new array type carries both bounds, so elements of the slice keep the indexes they had
    // in the whole array; index subtracts the lower one again.
    DwarfDebuggingInformationEntry *sliced = madeUpArray(element, {high & 0xffffffffu}, low & 0xffffffffu);
    const std::uint32_t count = std::uint32_t(high) - std::uint32_t(low) + 1;
    VarInfo *result = newVarInfo(DebugMarkerType::Memory, wrapTargetAddress(v->address + v->offset), sliced,
                                 std::int32_t(step * count));
    // The slice begins at its first element, which agrees with the lower bound in its type.
    // Elements 2 to 4 of an array of 4-byte integers that starts at index 0 give a count of 3, a
    // size of 12 and an offset of 8.
    result->offset = std::uint32_t(low) * step;
    return DebugValue(result);
}

// ---- members ---------------------------------------------------------------------------------

DebugValue DwarfExpressionEvaluator::member(MarkerType *marker, const QString &name)
{
    return DebugValue(selectMember(varInfoOf(marker), name, nullptr));
}

// A member is selected either by its name or, when the name is empty, by the exact entry held in
// the target's type. The variable is narrowed in place to the member, and an exception is thrown
// when nothing matches or the type is not a class, structure or union.
VarInfo *DwarfExpressionEvaluator::selectMember(VarInfo *v, const QString &name, const VarInfo *target)
{
    const DwarfDebuggingInformationEntry *type = normalizedType(v);
    if (isPointerTag(type->tag)) {
        v->address = readPointer(v);
        v->location = DebugMarkerType::Memory;
        v->offset = 0;
        // Both the variable and the local type move on to the pointee, since the search below uses
        // the local one and the variable must describe the object whose offset it adds to.
        v->typeEntry = type = pointee(type);
    } else if (type->tag == TagMember) {
        v = withoutImplicitObject(v);
        type = normalizedType(v);
    }
    if (type->tag == TagClass || type->tag == TagStructure || type->tag == TagUnion) {
        // The target counts only without a name; otherwise a name match alone decides.
        const DwarfDebuggingInformationEntry *wanted = name.isEmpty() && target ? target->typeEntry : nullptr;
        std::uint32_t total = 0;
        if (findMember(v, type->firstChild, name, wanted, 0, total, 0))
            return v;
        const QString field = name.isEmpty() ? takeTypeName(target ? target->typeEntry : nullptr) : name;
        throw ParserException(QStringLiteral("unknown field ") + field + QStringLiteral(" in type ")
                              + takeTypeName(type));
    }
    throw ParserException(takeTypeName(type) + QStringLiteral(" not a structure type"));
}

// A member's offset: a constant, or a location expression run on the
// object's address 0.
std::uint32_t DwarfExpressionEvaluator::memberOffset(const DwarfDebuggingInformationEntry *child)
{
    DwarfAttributeValue location;
    // A missing location means offset 0, which is normal for the members of a union because they
    // all start at the beginning of the object.
    if (!findAttribute(child, AtDataMemberLocation, location))
        return 0;
    if (location.formClass == DwarfFormClass::Constant || location.formClass == DwarfFormClass::Signed)
        return std::uint32_t(location.value);
    if (location.formClass != DwarfFormClass::Block)
        return 0;
    const auto bytes = location.block();
    bool inRegister = false;
    bool isValue = false;
    std::int32_t size = 0;
    std::int32_t offset = 0;
    // With 0 pushed as the object's address, the address the expression yields is the offset
    // itself: one that adds 8 to the top of the stack gives 8.
    return std::uint32_t(evaluateLocation(child, bytes.data(), std::uint32_t(bytes.size()), true, inRegister,
                                          isValue, size, offset));
}

// Searches the list of siblings starting at the given child, first for the member itself and then
// through bases and unnamed members. The offset argument is the distance in bytes from the
// outermost object to this level. The variable is changed only when a match is found, so a failed
// branch leaves it ready for the next one.
bool DwarfExpressionEvaluator::findMember(VarInfo *v, const DwarfDebuggingInformationEntry *first, const QString &name,
                                          const DwarfDebuggingInformationEntry *target, std::uint32_t offset,
                                          std::uint32_t &total, int depth)
{
    if (depth > maximumTypeDepth)
        return false;
    DwarfAttributeValue attribute;
    for (const DwarfDebuggingInformationEntry *child = first; child; child = child->nextSibling) {
        if (child->tag != TagMember && child->tag != TagVariable)
            continue;
        // An entry matches by identity or by name. The empty name is excluded from the name test,
        // so that a search by target cannot stop at an unnamed member.
        if (child != target && (name.isEmpty() || !child->nameMatches(name)))
            continue;
        // A member that is external and has no place in the object is static. Its result is
        // returned directly, so when no global is found the search at this level ends.
        if (!findAttribute(child, AtDataMemberLocation, attribute) && findAttribute(child, AtExternal, attribute))
            return staticMember(v, child);
        if (!findAttribute(child, AtType, attribute))
            continue;
        const std::uint32_t m = memberOffset(child);
        const DwarfDebuggingInformationEntry *type = resolveType(attribute, depth + 1);
        std::uint32_t furtherBytes = 0;
        std::int32_t size = byteSize(type, 0);
        std::int32_t bitOffset = 0;
        std::int32_t bitSize = 0;
        bool fromLsb = false;
        if (findAttribute(child, AtBitSize, attribute)) {
            bitSize = std::int32_t(attribute.value);
            // This older form counts bits from the most significant end of the storage unit, so
            // the flag for counting from the other end stays false.
            if (findAttribute(child, AtBitOffset, attribute)) {
                bitOffset = std::int32_t(attribute.value);
            } else if (findAttribute(child, AtDataBitOffset, attribute)) {
                // This form counts bits from the start of the enclosing object, so whole bytes go
                // into the byte offset and the rest remains as a bit offset: 37 becomes 4 further
                // bytes and bit 5.
                furtherBytes = std::uint32_t(attribute.value / 8);
                bitOffset = std::int32_t(attribute.value % 8);
                fromLsb = true;
            }
            // A bit field may state the size of the storage unit it is read from, which then
            // replaces the size of its declared type.
            if (findAttribute(child, AtByteSize, attribute))
                size = attribute.value == 0 ? wordSize : std::int32_t(attribute.value);
        }
        v->typeEntry = type;
        // A member at offset 4 in a base that lies at offset 8 gives a total of 12. It is added to
        // the variable's offset and does not replace it, because the object may itself be part of
        // a larger one.
        total = offset + m + furtherBytes;
        v->offset += total;
        v->size = size;
        v->bitOffset = bitOffset;
        v->bitSize = bitSize;
        v->bitOffsetFromLsb = fromLsb;
        return true;
    }
    // Bases and unnamed members come second, so that a member declared directly in the type hides
    // an inherited one.
    for (const DwarfDebuggingInformationEntry *child = first; child; child = child->nextSibling) {
        const bool anonymous = child->tag == TagMember && child->name().isEmpty();
        if (child->tag != TagInheritance && !anonymous)
            continue;
        if (!findAttribute(child, AtType, attribute))
            continue;
        const DwarfDebuggingInformationEntry *type = stripType(resolveType(attribute, depth + 1));
        // A base or member whose type could not be told apart from void has no members to offer.
        if (type == baseTypes.voidType)
            continue;
        const std::uint32_t e = memberOffset(child);
        // A name or a member entry may lie deeper and needs the recursion. Any other target is a
        // type, such as a base class in a qualified access, and is compared with the type found
        // here.
        if (!name.isEmpty() || (target && target->tag == TagMember)) {
            if (findMember(v, type->firstChild, name, target, offset + e, total, depth + 1))
                return true;
        } else if (type == target) {
            // The variable becomes the base part of the same object: it takes the type and size of
            // the base and moves by the offset of that part.
            v->typeEntry = target;
            total = offset + e;
            v->offset += total;
            v->size = byteSize(target, 0);
            return true;
        }
    }
    return false;
}

// A static member is the global of the member's qualified name.
bool DwarfExpressionEvaluator::staticMember(VarInfo *v, const DwarfDebuggingInformationEntry *member)
{
    if (!m_dwarfFile)
        return false;
    QStringList names{member->name()};
    // The walk goes from the member outwards and puts each name in front, so member x of structure
    // S in namespace N gives N, S, x. Scopes with other tags, such as the unit, add no part.
    for (const DwarfDebuggingInformationEntry *scope = member->parent; scope; scope = scope->parent)
        if (scope->tag == TagClass || scope->tag == TagStructure || scope->tag == TagNamespace)
            names.prepend(scope->name());
    const DwarfDebuggingInformationEntry *global = m_dwarfFile->findQualifiedEntry(names);
    if (!global)
        return false;
    const VarInfo *found = variableInfo(global);
    // The caller goes on with the variable it passed in, so the global is copied over it field by
    // field and nothing of the object's own location remains. A new field of VarInfo that
    // describes a location or value has to be copied here too.
    v->location = found->location;
    v->littleEndian = found->littleEndian;
    v->addressSize = found->addressSize;
    v->address = found->address;
    v->offset = found->offset;
    v->size = found->size;
    v->bitOffset = found->bitOffset;
    v->bitSize = found->bitSize;
    v->bitOffsetFromLsb = found->bitOffsetFromLsb;
    v->typeEntry = found->typeEntry;
    v->evaluator = found->evaluator;
    v->highPartValue = found->highPartValue;
    v->optimizedAway = found->optimizedAway;
    v->constantBytes = found->constantBytes;
    return true;
}

DebugValue DwarfExpressionEvaluator::scopedMember(MarkerType *marker, const QStringList &names)
{
    VarInfo *v = varInfoOf(marker);
    const DwarfDebuggingInformationEntry *r = stripType(const_cast<DwarfDebuggingInformationEntry *>(v->typeEntry));
    DwarfAttributeValue reference;
    // The search for names starts at the pointee when the variable is a pointer; the variable
    // itself is left alone because selectMember follows the pointer.
    if (isPointerTag(r->tag) && findAttribute(r, AtType, reference))
        r = pointee(r);
    // With no names left the variable is returned as it is, which is the case when
    // lookupScopedSymbol was given a single name.
    for (const QString &name : names) {
        const DwarfDebuggingInformationEntry *c = findNamedChild(r, name, false, 0);
        if (!c)
            throw ParserException(QStringLiteral("unknown field ") + name + QStringLiteral(" in type ")
                                  + takeTypeName(v->typeEntry));
        // The entry found is passed instead of its name, so exactly this member is selected even
        // where another one has the same name.
        v = selectMember(v, QString(), variableInfo(c));
        if (const DwarfDebuggingInformationEntry *type = typeOf(c, 0))
            r = type;
    }
    return DebugValue(v);
}

// With DW_AT_use_location the producer says how to combine the two; without
// it a pointer to a data member holds the member's offset in the object.
DebugValue DwarfExpressionEvaluator::pointerToMember(MarkerType *object, MarkerType *pointer)
{
    const auto failed = []() { return ParserException(QStringLiteral("pointer to member operation failed")); };
    VarInfo *o = varInfoOf(object);
    VarInfo *p = varInfoOf(pointer);
    const DwarfDebuggingInformationEntry *t = stripType(const_cast<DwarfDebuggingInformationEntry *>(p->typeEntry));
    DwarfAttributeValue attribute;
    if (!findAttribute(t, AtType, attribute))
        throw failed();
    const DwarfDebuggingInformationEntry *memberType = resolveType(attribute, 0);
    // The member's address is computed from that of the object, so an object held in a register or
    // given as a constant cannot be used.
    if (o->location == DebugMarkerType::Register || o->location == DebugMarkerType::Constant)
        throw failed();
    const std::uint64_t objectAddress = wrapTargetAddress(o->address + o->offset);
    const std::uint64_t value = readPointer(p);
    if (findAttribute(t, AtUseLocation, attribute)) {
        const auto expression = locationExpressionAt(t, attribute);
        if (!expression)
            throw failed();
        bool inRegister = false;
        bool isValue = false;
        std::int32_t size = 0;
        std::int32_t offset = 0;
        // The last initial value is on top of the stack, so the expression starts with the
        // object's address on top and the pointer's value beneath it. DWARF prescribes this order,
        // and exchanging the two would break expressions that treat them differently.
        const std::uint64_t address = evaluateLocation(t, expression->data(), std::uint32_t(expression->size()), false,
                                                       inRegister, isValue, size, offset, {value, objectAddress});
        VarInfo *result = newVarInfo(DebugMarkerType::Memory, address, memberType,
                                     size != 0 ? size : byteSize(memberType, 0));
        result->offset = std::uint32_t(offset);
        return DebugValue(result);
    }
    // An object at 0x3000 and a pointer to member holding 8 give the member at 0x3008.
    return DebugValue(newVarInfo(DebugMarkerType::Memory, wrapTargetAddress(objectAddress + value), memberType,
                                 byteSize(memberType, 0)));
}

DebugValue DwarfExpressionEvaluator::addressOf(MarkerType *marker)
{
    VarInfo *v = withoutImplicitObject(varInfoOf(marker));
    // The address becomes a constant of a made-up pointer type, with the offset already included,
    // so members and elements give their own address and not that of the object around them.
    if (v->location == DebugMarkerType::Memory)
        return DebugValue(newVarInfo(DebugMarkerType::Constant, wrapTargetAddress(v->address + v->offset),
                                     madeUpPointer(v->typeEntry), targetAddressSize()));
    if (v->location == DebugMarkerType::Register || v->location == DebugMarkerType::Constant)
        throw ParserException(QStringLiteral("can't take the address of a register/constant"));
    // A variable of another kind gives an empty value and no error.
    return DebugValue();
}

DebugValue DwarfExpressionEvaluator::assign(MarkerType *marker, const DebugValue &value)
{
    VarInfo *v = withoutImplicitObject(varInfoOf(marker));
    if (v->optimizedAway)
        throw ParserException(QStringLiteral("optimized away"));
    const MemoryStackGuard guard(*this);
    assignValue(v, value);
    // Without a pushed block there is nothing to read back, so the assignment yields an empty
    // value.
    if (!guard.pushed())
        return DebugValue();
    MemoryBlockInterface *block = currentBlock();
    // The value is read from the start of the block, wherever the assignment left its position.
    block->rewind();
    // A variable in a register may begin inside it, and its offset is that byte position, so
    // reading has to start there.
    if (v->location == DebugMarkerType::Register)
        block->seek(v->offset);
    // The result is read from the block as the variable's type, so the expression yields the
    // variable after the assignment and not the operand that was passed in.
    return readFromBlock(v, *block);
}
