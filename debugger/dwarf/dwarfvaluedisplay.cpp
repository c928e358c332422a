// The display of a variable as a tree of lines: the walk over its DWARF type
// at the target memory, handing every line to a VariableListBuilder.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <algorithm>
#include <climits>
#include <optional>

using namespace DwarfNames;

namespace {

// Sizes and counts from debugging data are clamped where the walk hands them
// on as 32-bit numbers.
std::int32_t clampedSize(std::uint64_t value)
{
    return std::int32_t(std::min<std::uint64_t>(value, INT32_MAX));
}

std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

// The cursor position of element i (elements of `elementSize` bytes from
// `base`), held at the top of a block's 32-bit range.
std::uint32_t elementPosition(std::uint64_t base, std::uint64_t elementSize, std::uint64_t i)
{
    const std::uint64_t offset = saturatedProduct(elementSize, i);
    return std::uint32_t(offset >= UINT32_MAX ? UINT32_MAX : std::min<std::uint64_t>(base + offset, UINT32_MAX));
}

bool isAggregateTag(std::uint32_t tag)
{
    return tag == TagClass || tag == TagStructure || tag == TagUnion;
}

} // namespace

// ---- the builder, with the lines counted ------------------------------------------------

void DwarfExpressionEvaluator::addLine(const QString &name, const QString &expression, const DebugValue &value,
                                       const QString &typeText, const QString &addressText)
{
    ++linesShown;
    builder->addValue(name, expression, value, typeText, addressText);
}

void *DwarfExpressionEvaluator::beginLine(bool isArray, const QString &name, const QString &expression,
                                          const DebugValue &value, const QString &typeText,
                                          const QString &addressText, qint64 size)
{
    ++linesShown;
    return isArray ? builder->beginArray(name, expression, value, typeText, addressText, size)
                   : builder->beginGroup(name, expression, value, typeText, addressText, size);
}

int DwarfExpressionEvaluator::cursorPosition() const
{
    const MemoryBlockInterface *block = currentBlock();
    return block ? block->position() : 0;
}

// ---- entry point and variables -----------------------------------------------------------

void DwarfExpressionEvaluator::displayVariable(const QString &name, const QString &expression, VarInfo *varInfo,
                                               VariableListBuilder *listBuilder)
{
    builder = listBuilder;
    pendingTypeName.clear();
    valuePath.clear();
    if (builder)
        showVarInfo(name, expression, varInfo, 0);
}

void DwarfExpressionEvaluator::showVarInfo(const QString &name, const QString &expression, VarInfo *varInfo,
                                           int depth)
{
    if (!varInfo || depth + 1 > maximumTypeDepth)
        return;
    const MemoryStackGuard guard(*this);
    const DwarfDebuggingInformationEntry *type = varInfo->typeEntry;
    if (varInfo->bitOffset != 0 || varInfo->bitSize != 0) {
        pushVariable(varInfo);
        MemoryBlockInterface *block = currentBlock();
        if (!block)
            return;
        const std::int32_t size = std::clamp(varInfo->size, 1, 8);
        const DebugValue value = bitFieldValue(
            block->readBitField(0, size, varInfo->bitOffset, varInfo->bitSize, varInfo->bitOffsetFromLsb),
            varInfo->bitSize, size, type);
        addLine(name, expression, value, takeTypeName(type), varInfo->toString(block->position()));
        return;
    }
    if (type && type->tag != TagMember) {
        pushVariable(varInfo);
        showValue(name, expression, type, varInfo, depth);
        return;
    }
    if (type) {
        DwarfAttributeValue external;
        if (findAttribute(type, AtExternal, external)) {
            showStaticMember(name, type, depth + 1);
        } else {
            const DebugValue object = implicitObjectMember(varInfo);
            showVarInfo(name, QLatin1String("this->") + name, varInfoOf(object.marker()), depth + 1);
        }
        return;
    }
    pushVariable(varInfo);
    MemoryBlockInterface *block = currentBlock();
    if (!block)
        return;
    const QString addressText = varInfo->toString(block->position());
    const DebugValue value(quint64(block->readUint(wordSize)), wordSize, 0);
    addLine(name, expression, value, QStringLiteral("void"), addressText);
}

// ---- dispatch by type ------------------------------------------------------------------------

void DwarfExpressionEvaluator::showValue(const QString &name, const QString &expression,
                                         const DwarfDebuggingInformationEntry *type, VarInfo *varInfo, int depth)
{
    if (!type || depth + 1 > maximumTypeDepth || !currentBlock())
        return;
    if (type->tag == TagArray) {
        showArray(name, expression, type, varInfo, depth);
        return;
    }
    if (showByTemplate(name, expression, type, varInfo, depth))
        return;
    switch (type->tag) {
    case TagClass: case TagStructure: case TagUnion:
        showMembers(name, expression, type, varInfo, QStringLiteral("."), QString(), depth);
        return;
    case TagEnumeration: showEnum(name, expression, type, varInfo); return;
    case TagPointer: case TagReference: case TagPtrToMember: {
        const DwarfDebuggingInformationEntry *pointee = typeOf(type, depth + 1);
        showPointer(name, expression, pointee ? pointee : baseTypes.voidType, varInfo, depth);
        return;
    }
    case TagSubroutineType: case TagSubprogram:
        showFunction(name, expression, type, varInfo, cursorPosition());
        return;
    case TagTypedef: case TagConst: case TagVolatile: case TagRestrict:
        showValue(name, expression, typeOf(type, depth + 1), varInfo, depth + 1);
        return;
    case TagBaseType: showBaseType(name, expression, type, varInfo); return;
    default: return;
    }
}

void DwarfExpressionEvaluator::showBaseType(const QString &name, const QString &expression,
                                            const DwarfDebuggingInformationEntry *type, VarInfo *varInfo)
{
    DwarfAttributeValue byteSizeAttribute;
    DwarfAttributeValue encoding;
    if (!findAttribute(type, AtByteSize, byteSizeAttribute) || !findAttribute(type, AtEncoding, encoding))
        return;
    if (encoding.value != EncodingComplexFloat) {
        const QString addressText = varInfo->toString(cursorPosition());
        addLine(name, expression, readBaseValue(type), takeTypeName(type), addressText);
        return;
    }
    const std::int32_t size = clampedSize(byteSizeAttribute.value);
    const int half = size / 2;
    const DwarfDebuggingInformationEntry *part = half == 8 ? baseTypes.doubleType : half == 16 ? baseTypes.longDoubleType : baseTypes.floatType;
    const QString addressText = varInfo->toString(cursorPosition());
    const ScopedListGroup group(builder,
                                beginLine(false, name, expression, DebugValue(QStringLiteral("<complex>"), 0, 0),
                                          takeTypeName(type), addressText, size),
                                false);
    const QString real = QLatin1String("creal(") + expression + QLatin1Char(')');
    addLine(real, real, DebugValue(half, readFloat(half)), takeTypeName(part), addressText);
    const QString imaginaryAddress = varInfo->toString(cursorPosition());
    const QString imaginary = QLatin1String("cimag(") + expression + QLatin1Char(')');
    addLine(imaginary, imaginary, DebugValue(half, readFloat(half)), takeTypeName(part), imaginaryAddress);
}

void DwarfExpressionEvaluator::showEnum(const QString &name, const QString &expression,
                                        const DwarfDebuggingInformationEntry *type, VarInfo *varInfo)
{
    const QString addressText = varInfo->toString(cursorPosition());
    addLine(name, expression, readEnumValue(type), takeTypeName(type), addressText);
}

// The ELF symbols of type function at the address name it, joined by ";".
void DwarfExpressionEvaluator::showFunction(const QString &name, const QString &expression,
                                            const DwarfDebuggingInformationEntry *type, VarInfo *varInfo,
                                            int position)
{
    varInfo->location = DebugMarkerType::Memory;
    std::vector<const ElfSymbol *> symbols;
    QString text;
    std::uint32_t size = 0;
    bool first = true;
    if (symbolsAt(m_elfFile, varInfo->address + std::uint64_t(position), symbols)) {
        for (const ElfSymbol *symbol : symbols) {
            if (symbol->name.isEmpty() || symbol->type() != elf::STT_FUNC)
                continue;
            if (first)
                size = std::uint32_t(symbol->st_size);
            else
                text += QLatin1Char(';');
            text += symbol->name;
            first = false;
        }
    }
    addLine(name, expression, DebugValue(text, int(std::min<std::uint32_t>(size, INT_MAX)), 0), takeTypeName(type),
            varInfo->toString(position));
}

bool DwarfExpressionEvaluator::symbolsAt(const ElfFile *elf, std::uint64_t address,
                                         std::vector<const ElfSymbol *> &list)
{
    const ElfSymbol *nearest = elf ? elf->symbolAtOrBefore(address) : nullptr;
    if (!nearest)
        return false;
    const std::uint64_t at = nearest->address();
    const std::vector<const ElfSymbol *> &symbols = elf->symbolsByAddress();
    auto it = std::lower_bound(symbols.begin(), symbols.end(), at,
                               [](const ElfSymbol *symbol, std::uint64_t a) { return symbol->address() < a; });
    for (; it != symbols.end() && (*it)->address() == at && list.size() < 11; ++it)
        list.push_back(*it);
    return true;
}

// ---- pointers ---------------------------------------------------------------------------------

void DwarfExpressionEvaluator::showPointer(const QString &name, const QString &expression,
                                           const DwarfDebuggingInformationEntry *pointee, VarInfo *varInfo, int depth)
{
    MemoryBlockInterface *block = currentBlock();
    const int mark = block->position();
    const QString addressText = varInfo->toString(mark);
    // A pointer is as wide as the target's addresses.
    const int width = targetAddressSize();
    const std::uint64_t pointer = block->readUint(width);
    const QString pointeeText = takeTypeName(pointee);
    qint64 count = 0;
    const int kind = builder->pointerDisplay(expression, pointeeText, pointer, count);
    switch (kind) {
    case VariableListBuilder::Plain:
        addLine(name, expression, DebugValue(quint64(pointer), width, 0), pointeeText + QLatin1Char('*'),
                addressText);
        return;
    case VariableListBuilder::Expand: {
        if (!isReadable(pointer)) {
            addLine(name, expression,
                    DebugValue(QLatin1String("Restricted Memory Address 0x") + QString::number(pointer, 16), 0, 0),
                    pointeeText + QLatin1Char('*'), addressText);
            return;
        }
        VarInfo *target = newVarInfo(DebugMarkerType::Memory, pointer, pointee, byteSize(pointee, depth + 1));
        const MemoryStackGuard guard(*this);
        pushMemory(target, true);
        const DwarfValuePath::SeparateObject separate(valuePath);
        if (isAggregateTag(pointee->tag)) {
            showMembers(name, expression, pointee, target, QStringLiteral("->"), addressText, depth + 1);
            return;
        }
        const ScopedListGroup group(builder,
                                    beginLine(false, name, expression, DebugValue(quint64(pointer), width, 0),
                                              pointeeText + QLatin1Char('*'), addressText, width),
                                    false);
        showValue(QStringLiteral("*"), QLatin1String("(*") + expression + QLatin1Char(')'), pointee, target,
                  depth + 1);
        return;
    }
    case VariableListBuilder::Elements: {
        const std::int32_t element = byteSize(pointee, depth + 1);
        count = std::max<qint64>(count, 0);
        const std::int32_t total = clampedSize(saturatedProduct(std::uint64_t(std::max(element, 0)),
                                                                std::uint64_t(count)));
        VarInfo *target = newVarInfo(DebugMarkerType::Memory, pointer, pointee, total);
        const MemoryStackGuard guard(*this);
        pushVariable(target);
        const DwarfValuePath::SeparateObject separate(valuePath);
        const ScopedListGroup group(builder,
                                    beginLine(true, name, expression, arraySummary(element, count),
                                              pointeeText + QLatin1Char('[') + QString::number(count)
                                                  + QLatin1Char(']'),
                                              addressText, total),
                                    true);
        for (qint64 i = 0; i < count; ++i) {
            const QString label = QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (MemoryBlockInterface *elements = currentBlock())
                elements->seek(elementPosition(0, std::uint64_t(std::max(element, 0)), std::uint64_t(i)));
            showValue(label, expression + label, pointee, target, depth + 1);
        }
        return;
    }
    case VariableListBuilder::Text:
        try {
            const QByteArray text = readString(pointer, 1024).toLatin1();
            addLine(name, expression, DebugValue(text.constData(), int(text.size()) + 1, true, true),
                    QStringLiteral("char []"), addressText);
        } catch (const ParserException &error) {
            addLine(name, expression, DebugValue(error.message(), 0, 0), QStringLiteral("char *"), addressText);
        }
        return;
    default: return;
    }
}

// ---- structures, classes and unions -------------------------------------------------------------

void DwarfExpressionEvaluator::showMembers(const QString &name, const QString &expression,
                                           const DwarfDebuggingInformationEntry *type, VarInfo *varInfo,
                                           const QString &separator, const QString &addressText, int depth)
{
    if (depth + 1 > maximumTypeDepth || !currentBlock())
        return;
    // An aggregate cannot hold itself by value (only malformed data says
    // so); showing it again inside itself would branch at every level.
    if (valuePath.holds(type))
        return;
    const DwarfValuePath::Step step(valuePath, type);
    const int mark = cursorPosition();
    const QString typeText = takeTypeName(type);
    const std::int32_t size = byteSize(type, depth);
    const QString lineAddress = addressText.isEmpty() ? varInfo->toString(mark) : addressText;
    std::optional<ScopedListGroup> group;
    if (!name.isEmpty()) {
        DebugValue value;
        if (hasRegisterStructures) {
            value = readRawValue(unsignedTypeForSize(size));
            currentBlock()->seek(std::uint32_t(mark));
        } else if (separator == QLatin1String("->")) {
            value = DebugValue(quint64(varInfo->address + varInfo->offset), targetAddressSize(), 0);
        } else {
            value = aggregateSummary(type->tag, size);
        }
        group.emplace(builder, beginLine(false, name, expression, value, typeText, lineAddress, size), false);
    }
    for (const DwarfDebuggingInformationEntry *child = type->firstChild; child; child = child->nextSibling) {
        DwarfAttributeValue attribute;
        if (child->tag == TagMember || child->tag == TagVariable) {
            if (findAttribute(child, AtExternal, attribute)) {
                const DwarfDebuggingInformationEntry *memberType = typeOf(child, depth + 1);
                if (!memberType)
                    memberType = baseTypes.voidType;
                if (memberType->tag == TagConst || memberType->tag == TagVolatile || memberType->tag == TagRestrict) {
                    memberType = typeOf(memberType, depth + 1);
                    if (!memberType)
                        memberType = baseTypes.voidType;
                }
                if (memberType != type)
                    showStaticMember(child->name(), child, depth + 1);
                continue;
            }
            seekMember(mark, child);
            const DwarfDebuggingInformationEntry *memberType = typeOf(child, depth + 1);
            QString memberName = child->name();
            memberName.replace(QLatin1Char('.'), QLatin1Char('$'));
            if (findAttribute(child, AtBitSize, attribute))
                showBitField(memberName, expression + separator + memberName, child, memberType, varInfo);
            else if (memberName.isEmpty())
                showValue(QString(), expression, memberType, varInfo, depth + 1);
            else if (!hideMember(memberName))
                showValue(memberName, expression + separator + memberName, memberType, varInfo, depth + 1);
        } else if (child->tag == TagInheritance) {
            seekMember(mark, child);
            const DwarfDebuggingInformationEntry *base = typeOf(child, depth + 1);
            if (base && base != type)
                showMembers(base->name(), expression + QLatin1String("::") + base->name(), base, varInfo, separator,
                            QString(), depth + 1);
        } else if (child->tag == TagSubprogram && builder->showsMemberFunctions(expression)) {
            showMemberFunction(child->name(), expression + separator + child->name(), child, mark, depth + 1);
        }
    }
    group.reset();
    if (MemoryBlockInterface *block = currentBlock()) {
        block->seek(std::uint32_t(mark));
        block->skip(size);
    }
}

// The field's storage unit is read whole and the bits cut out of it.
void DwarfExpressionEvaluator::showBitField(const QString &memberName, const QString &expression,
                                            const DwarfDebuggingInformationEntry *member,
                                            const DwarfDebuggingInformationEntry *type, VarInfo *varInfo)
{
    DwarfAttributeValue attribute;
    findAttribute(member, AtBitSize, attribute);
    const std::int32_t bitSize = clampedSize(attribute.value);
    std::int32_t bitOffset = 0;
    std::int32_t byteOffset = 0;
    bool fromLsb = false;
    if (findAttribute(member, AtBitOffset, attribute)) {
        bitOffset = clampedSize(attribute.value);
    } else if (findAttribute(member, AtDataBitOffset, attribute)) {
        byteOffset = clampedSize(attribute.value / 8);
        bitOffset = std::int32_t(attribute.value % 8);
        fromLsb = true;
    }
    std::int32_t storage = wordSize;
    if (findAttribute(member, AtByteSize, attribute))
        storage = attribute.value == 0 ? wordSize : clampedSize(attribute.value);
    else if (type)
        storage = byteSize(type, 0) == 0 ? wordSize : byteSize(type, 0);
    storage = std::clamp(storage, 1, 8);
    MemoryBlockInterface *block = currentBlock();
    const DebugValue value
        = bitFieldValue(block->readBitField(byteOffset, storage, bitOffset, bitSize, fromLsb), bitSize, storage, type);
    VarInfo field(*varInfo);
    field.offset = varInfo->offset + std::uint32_t(block->position()) + std::uint32_t(byteOffset);
    field.size = storage;
    field.bitOffset = bitOffset;
    field.bitSize = bitSize;
    field.bitOffsetFromLsb = fromLsb;
    addLine(memberName, expression, value, takeTypeName(type ? type : baseTypes.voidType), field.toString(0));
}

// A virtual function is found through the object's virtual table; any
// other by the linkage name of its declaration among the program's
// symbols (its qualified name names the declaration, which has no code),
// and otherwise through its qualified name.
void DwarfExpressionEvaluator::showMemberFunction(const QString &name, const QString &expression,
                                                  const DwarfDebuggingInformationEntry *function, int mark, int depth)
{
    DwarfAttributeValue virtuality;
    DwarfAttributeValue slot;
    if (!findAttribute(function, AtVirtuality, virtuality) || !findAttribute(function, AtVtableElemLocation, slot)) {
        DwarfAttributeValue linkage;
        const ElfSymbol *symbol = m_elfFile && findAttribute(function, AtLinkageName, linkage)
            ? m_elfFile->findSymbol(linkage.text())
            : nullptr;
        if (!symbol || symbol->type() != elf::STT_FUNC || symbol->st_shndx == 0) {
            showStaticMember(name, function, depth);
            return;
        }
        VarInfo *entry = newVarInfo(DebugMarkerType::Memory, symbol->address(), baseTypes.unsignedIntType, wordSize);
        const DwarfDebuggingInformationEntry *found = m_dwarfFile ? m_dwarfFile->findFunctionAt(symbol->address()) : nullptr;
        showFunction(name, expression, found ? found : function, entry, 0);
        return;
    }
    std::uint64_t index = slot.value;
    if (slot.formClass == DwarfFormClass::Block) {
        bool inRegister = false;
        bool isValue = false;
        std::int32_t size = 0;
        std::int32_t offset = 0;
        const std::span<const std::uint8_t> bytes = slot.block();
        index = evaluateLocation(function, bytes.data(), std::uint32_t(bytes.size()), false, inRegister, isValue,
                                 size, offset);
    }
    DwarfAttributeValue containing;
    if (!findAttribute(function, AtContainingType, containing))
        return;
    const std::uint64_t table = vtablePointer(mark, resolveType(containing, depth));
    if (table == 0)
        return;
    VarInfo *entry = newVarInfo(DebugMarkerType::Memory, wrapTargetAddress(index * std::uint64_t(wordSize) + table),
                                baseTypes.unsignedIntType, wordSize);
    std::uint64_t word = 0;
    {
        const MemoryStackGuard guard(*this);
        pushVariable(entry);
        if (MemoryBlockInterface *block = currentBlock())
            word = block->readUint(wordSize);
    }
    entry->address = word;
    const DwarfDebuggingInformationEntry *found = m_dwarfFile ? m_dwarfFile->findFunctionAt(word) : nullptr;
    if (found)
        showFunction(name, expression, found, entry, 0);
    else
        showValue(name, expression, baseTypes.unsignedIntType, entry, depth);
}

DebugValue DwarfExpressionEvaluator::aggregateSummary(std::uint32_t tag, std::int32_t size)
{
    const char *text = tag == TagUnion ? "<union>" : tag == TagClass ? "<class>" : "<struct>";
    return DebugValue(QString::fromLatin1(text), size, 0);
}

// A static member is the global of its qualified name.
void DwarfExpressionEvaluator::showStaticMember(const QString &name, const DwarfDebuggingInformationEntry *member,
                                                int depth)
{
    if (!m_dwarfFile || depth + 1 > maximumTypeDepth)
        return;
    QStringList names{name};
    int levels = 0;
    for (const DwarfDebuggingInformationEntry *parent = member->parent;
         parent && parent != member && levels++ < maximumTypeDepth
         && (parent->tag == TagClass || parent->tag == TagStructure || parent->tag == TagNamespace);
         parent = parent->parent)
        names.prepend(parent->name());
    const DwarfDebuggingInformationEntry *entry = m_dwarfFile->findQualifiedEntry(names);
    if (!entry || isOptimizedAway(entry))
        return;
    VarInfo *varInfo = variableInfo(entry);
    const QString qualified = names.join(QLatin1String("::"));
    const MemoryStackGuard guard(*this);
    pushVariable(varInfo);
    showValue(qualified, qualified, varInfo->typeEntry, varInfo, depth + 1);
}

// ---- arrays -------------------------------------------------------------------------------------

void DwarfExpressionEvaluator::showArray(const QString &name, const QString &expression,
                                         const DwarfDebuggingInformationEntry *arrayType, VarInfo *varInfo, int depth)
{
    MemoryBlockInterface *block = currentBlock();
    const int mark = block->position();
    const DwarfDebuggingInformationEntry *element = typeOf(arrayType, depth + 1);
    if (!element)
        return;
    QString typeText = takeTypeName(element);
    std::vector<std::uint64_t> lowerBounds;
    std::vector<std::uint64_t> counts;
    const std::uint64_t elements = scanDimensions(arrayType->firstChild, typeText, lowerBounds, counts);
    qint64 start = 0;
    qint64 count = qint64(std::min<std::uint64_t>(elements, INT32_MAX));
    const int kind = builder->arrayDisplay(expression, typeText, start, count);
    start = std::max<qint64>(start, 0);
    count = std::max<qint64>(count, 0);
    const std::uint64_t elementSize = std::uint64_t(std::max(byteSize(element, depth + 1), 0));
    std::int64_t shown = clampedSize(saturatedProduct(elementSize, std::uint64_t(count)));
    const auto seekElement = [&](qint64 i) {
        block = currentBlock();
        block->seek(elementPosition(std::uint64_t(mark), elementSize, std::uint64_t(i)));
    };
    seekElement(start);
    const QString addressText = varInfo->toString(cursorPosition());
    switch (kind) {
    case VariableListBuilder::Elements: {
        const ScopedListGroup group(builder,
                                    beginLine(true, name, expression, arraySummary(std::int32_t(elementSize), shown),
                                              typeText, addressText, shown),
                                    true);
        for (qint64 i = start; i < start + count; ++i) {
            QString label;
            if (counts.size() <= 1) {
                label = QLatin1Char('[')
                    + QString::number(i + qint64(lowerBounds.empty() ? 0 : lowerBounds.front())) + QLatin1Char(']');
            } else {
                // Row-major: the last dimension varies fastest.
                std::uint64_t rest = std::uint64_t(i);
                for (auto dimension = counts.rbegin(); dimension != counts.rend(); ++dimension) {
                    const std::uint64_t n = std::max<std::uint64_t>(*dimension, 1);
                    label.prepend(QLatin1Char('[') + QString::number(rest % n) + QLatin1Char(']'));
                    rest /= n;
                }
            }
            seekElement(i);
            showValue(label, expression + label, element, varInfo, depth + 1);
        }
        break;
    }
    case VariableListBuilder::Text: {
        const int n = shown == 0 ? int(largestPlainObject) : int(std::min<std::int64_t>(shown, largestPlainObject));
        QByteArray text(n, '\0');
        currentBlock()->readString(n, text.data());
        addLine(name, expression, DebugValue(text.constData(), n, true, true), QStringLiteral("char *"), addressText);
        if (shown == 0)
            shown = n;
        break;
    }
    case VariableListBuilder::Plain:
        addLine(name, expression, arraySummary(std::int32_t(elementSize), shown), typeText, addressText);
        break;
    default: break;
    }
    block = currentBlock();
    block->seek(std::uint32_t(mark));
    block->skip(int(shown));
}

// Dimensions in declaration order; a dimension without bounds is open ("[]")
// and leaves no elements to show.
std::uint64_t DwarfExpressionEvaluator::scanDimensions(const DwarfDebuggingInformationEntry *firstChild,
                                                       QString &typeText, std::vector<std::uint64_t> &lowerBounds,
                                                       std::vector<std::uint64_t> &counts)
{
    std::uint64_t total = 1;
    for (const DwarfDebuggingInformationEntry *child = firstChild; child; child = child->nextSibling) {
        if (child->tag != TagSubrange)
            continue;
        DwarfAttributeValue attribute;
        std::uint64_t end = 0;
        if (findAttribute(child, AtUpperBound, attribute))
            end = attribute.value + 1;
        else if (findAttribute(child, AtCount, attribute))
            end = attribute.value;
        const std::uint64_t lower = findAttribute(child, AtLowerBound, attribute) ? attribute.value : 0;
        if (end == lower) {
            typeText += QLatin1String("[]");
            counts.clear();
            lowerBounds.clear();
            return 0;
        }
        const std::uint64_t n = end - lower;
        typeText += QLatin1Char('[') + QString::number(n) + QLatin1Char(']');
        lowerBounds.push_back(lower);
        counts.push_back(n);
        total = saturatedProduct(total, n);
    }
    return total;
}

// Characters show their text up to the first zero byte.
DebugValue DwarfExpressionEvaluator::arraySummary(std::int32_t elementSize, std::int64_t length)
{
    MemoryBlockInterface *block = currentBlock();
    if (block && elementSize == 1) {
        const int m = length == 0 || length > largestPlainObject ? int(largestPlainObject) : int(length);
        QByteArray text(m + 1, '\0');
        block->readString(m + 1, text.data());
        return DebugValue(text.constData(), m + 1, true, true);
    }
    return DebugValue(QStringLiteral("<array>"), clampedSize(std::uint64_t(std::max<std::int64_t>(length, 0))), 0);
}
