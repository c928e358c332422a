/*
 * Decodes a debugging entry's attributes from its unit's bytes and answers questions about it:
 * attribute values, names, enclosing class, code ranges and static addresses. Look-ups try the
 * entry itself, then follow its specification or abstract origin, carrying one DwarfVisitedEntries
 * through the whole search so that loops end. Subprograms turn low_pc, high_pc and ranges into an
 * overall span and a list of pieces, while variables read an address out of a simple location
 * expression. The constructors leave the sibling, child and parent links null, so tree walks and
 * parent searches depend on those being set afterwards.
 */
#include "objectfile/dwarfentry.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarflists.h"
#include "objectfile/dwarftags.h"
#include "objectfile/dwarfunit.h"

namespace {

// Specification and origin chains of sound files are a few links long; a
// search that has visited this many entries is walking a damaged file.
constexpr std::size_t maxVisitedEntries = 256;

} // namespace

bool DwarfVisitedEntries::enter(const DwarfDebuggingInformationEntry *entry)
{
    // The limit bounds the depth of the recursive searches as well as the cost of the linear scan
    // below. Once 256 entries are stored, even a new one is refused.
    if (std::size_t(m_seen.size()) >= maxVisitedEntries)
        return false;
    for (const auto *seen : m_seen)
        if (seen == entry)
            return false;
    m_seen.push_back(entry);
    return true;
}

// Values are decoded in the order of the abbreviation's specs, because each one starts where the
// previous one left the cursor.
DwarfDebuggingInformationEntry::DwarfDebuggingInformationEntry(bool bigEndianOrder, DwarfCompilationUnit *owner,
                                                               const DwarfAbbreviation &abbreviation,
                                                               DataCursor &cursor, std::uint32_t entryOffset,
                                                               bool *complete)
    : tag(abbreviation.tag)
    , offset(entryOffset)
    , unit(owner)
    , bigEndian(bigEndianOrder)
{
    attributes.reserve(abbreviation.attributeSpecs.size() + abbreviation.implicitConstants.size());
    for (const auto &[attribute, form] : abbreviation.attributeSpecs) {
        // Data that ends early leaves the entry with the attributes read so far, and `complete` is
        // not touched.
        if (cursor.atEnd())
            break;
        DwarfAttributeValue value;
        const bool known = decodeAttributeValue(*owner, attribute, form, cursor, value);
        // The value is stored even when its form was not understood, so the attribute still shows
        // up in the entry.
        attributes.push_back(value);
        if (!known) {
            if (complete)
                *complete = false;
            break;
        }
    }
    // These constants live in the abbreviation and take no bytes from the cursor. Each becomes an
    // ordinary signed value, sign-extended to 64 bits: -1 is stored as 0xFFFFFFFFFFFFFFFF.
    for (const auto &[attribute, constant] : abbreviation.implicitConstants) {
        DwarfAttributeValue value;
        value.attribute = attribute;
        value.form = DwarfForm::data1;
        value.formClass = DwarfFormClass::Signed;
        value.value = static_cast<std::uint64_t>(static_cast<std::int64_t>(constant));
        attributes.push_back(value);
    }
}

DwarfDebuggingInformationEntry::DwarfDebuggingInformationEntry(bool bigEndianOrder, DwarfCompilationUnit *owner,
                                                               std::uint32_t entryTag)
    : tag(entryTag)
    , unit(owner)
    , bigEndian(bigEndianOrder)
{
}

DwarfFile *DwarfDebuggingInformationEntry::file() const
{
    return unit ? unit->file : nullptr;
}

// The first match wins when an attribute is repeated; `result` keeps its old content when there is
// none.
bool DwarfDebuggingInformationEntry::findOwnAttribute(std::uint32_t attribute, DwarfAttributeValue &result) const
{
    for (const DwarfAttributeValue &value : attributes) {
        if (value.attribute == attribute) {
            result = value;
            return true;
        }
    }
    return false;
}

const DwarfDebuggingInformationEntry *DwarfDebuggingInformationEntry::followReference(std::uint32_t attribute) const
{
    DwarfAttributeValue value;
    if (!findOwnAttribute(attribute, value))
        return nullptr;
    return resolveReference(value, file());
}

bool DwarfDebuggingInformationEntry::findAttribute(std::uint32_t attribute, DwarfAttributeValue &result,
                                                   bool searchParents) const
{
    DwarfVisitedEntries visited;
    return findAttribute(attribute, result, searchParents, visited);
}

bool DwarfDebuggingInformationEntry::findAttribute(std::uint32_t attribute, DwarfAttributeValue &result,
                                                   bool searchParents, DwarfVisitedEntries &visited) const
{
    // A refusal here also ends the search through this entry's references and parents, which is
    // what stops a chain that leads back to itself.
    if (!visited.enter(this))
        return false;
    if (findOwnAttribute(attribute, result))
        return true;
    // The origin is tried only when the specification leads to no entry. A specification that
    // resolves but lacks the attribute does not fall back to this entry's own origin.
    const DwarfDebuggingInformationEntry *target = followReference(DwarfAt::specification);
    if (!target)
        target = followReference(DwarfAt::abstract_origin);
    // With searchParents set, the target climbs its own parents too, so they come before the
    // parents of this entry.
    if (target && target->findAttribute(attribute, result, searchParents, visited))
        return true;
    if (searchParents && parent)
        return parent->findAttribute(attribute, result, true, visited);
    return false;
}

const QString &DwarfDebuggingInformationEntry::name() const
{
    if (cachedName.isNull()) {
        DwarfAttributeValue value;
        QString text;
        if (findAttribute(DwarfAt::name, value, false))
            text = value.text();
        // The cache must never hold a null string, since null means "not looked up yet". An
        // unnamed entry therefore stores an empty, non-null one and is not searched again.
        cachedName = text.isNull() ? QString(QLatin1String("")) : text;
    }
    return cachedName;
}

// Equal names match, and so do names that differ in exactly one place where one has '$' and the
// other '.'. So "a$1" matches "a.1", but "a$b$1" does not match "a.b.1".
bool DwarfDebuggingInformationEntry::nameMatches(const QString &text) const
{
    const QString &own = name();
    if (own.size() != text.size())
        return false;
    bool differed = false;
    for (qsizetype i = 0; i < own.size(); ++i) {
        if (own.at(i) == text.at(i))
            continue;
        const bool dollarDot = (own.at(i) == QLatin1Char('$') && text.at(i) == QLatin1Char('.'))
            || (own.at(i) == QLatin1Char('.') && text.at(i) == QLatin1Char('$'));
        if (differed || !dollarDot)
            return false;
        differed = true;
    }
    return true;
}

const DwarfDebuggingInformationEntry *DwarfDebuggingInformationEntry::getSpecification() const
{
    return followReference(DwarfAt::specification);
}

const DwarfDebuggingInformationEntry *DwarfDebuggingInformationEntry::getAbstractOrigin() const
{
    return followReference(DwarfAt::abstract_origin);
}

const DwarfDebuggingInformationEntry *DwarfDebuggingInformationEntry::enclosingClass() const
{
    DwarfVisitedEntries visited;
    return enclosingClass(visited);
}

// Only the direct parent is tested at each step. A member function defined outside its class has
// another parent, but its specification is the declaration inside the class, so the search goes on
// there.
const DwarfDebuggingInformationEntry *DwarfDebuggingInformationEntry::enclosingClass(DwarfVisitedEntries &visited) const
{
    if (!visited.enter(this))
        return nullptr;
    if (parent && (parent->tag == DwarfTag::structure_type || parent->tag == DwarfTag::class_type))
        return parent;
    if (const auto *specification = getSpecification())
        if (const auto *found = specification->enclosingClass(visited))
            return found;
    if (const auto *origin = getAbstractOrigin())
        return origin->enclosingClass(visited);
    return nullptr;
}

void DwarfDebuggingInformationEntry::collectByTag(std::uint32_t wanted,
                                                  std::vector<const DwarfDebuggingInformationEntry *> &list) const
{
    // Depth first without recursion: the pending siblings wait on a stack.
    std::vector<const DwarfDebuggingInformationEntry *> stack{this};
    while (!stack.empty()) {
        const DwarfDebuggingInformationEntry *entry = stack.back();
        stack.pop_back();
        if (entry->tag == wanted)
            list.push_back(entry);
        // The starting entry's own siblings are not descendants and stay out. For the others the
        // sibling is pushed before the child, so the child is popped first and a whole subtree is
        // finished before the next sibling.
        if (entry != this && entry->nextSibling)
            stack.push_back(entry->nextSibling);
        if (entry->firstChild)
            stack.push_back(entry->firstChild);
    }
}

// The form decides where the number is looked up: ref_sig8 is a type signature and ref_addr an
// offset, both resolved through the file, while other references are offsets within the value's
// own unit. The two special forms are tested first and need `file`, not value.unit.
const DwarfDebuggingInformationEntry *resolveReference(const DwarfAttributeValue &value, DwarfFile *file)
{
    if (value.form == DwarfForm::ref_sig8)
        return file ? file->typeUnitEntry(value.value) : nullptr;
    if (value.form == DwarfForm::ref_addr)
        return file ? file->entryAtOffset(value.value) : nullptr;
    if (value.formClass != DwarfFormClass::Reference || !value.unit)
        return nullptr;
    return value.unit->entryAtOffset(value.value);
}

// ---- subprograms

DwarfDebuggingInformationSubprogram::DwarfDebuggingInformationSubprogram(const DwarfDebuggingInformationEntry &entry)
    : DwarfDebuggingInformationEntry(entry)
{
    computePcRange();
}

std::uint64_t DwarfDebuggingInformationSubprogram::getLowPc()
{
    // The flag is tested instead of lowPc because 0 is also the outcome for a function without
    // code. getHighPc computes nothing, so on an entry built straight from the data it is
    // meaningful only after this call or containsAddress.
    if (!pcRangeComputed)
        computePcRange();
    return lowPc;
}

namespace {

bool isAddressForm(std::uint32_t form)
{
    return form == DwarfForm::addr || form == DwarfForm::addrx || form == DwarfForm::addrx1
        || form == DwarfForm::addrx2 || form == DwarfForm::addrx3 || form == DwarfForm::addrx4
        || form == DwarfForm::GNU_addr_index;
}

// The unit's base address for its range lists: the root's DW_AT_low_pc.
std::uint64_t unitBaseAddress(const DwarfCompilationUnit *unit)
{
    DwarfAttributeValue value;
    if (unit && unit->rootEntry() && unit->rootEntry()->findOwnAttribute(DwarfAt::low_pc, value))
        return value.value;
    return 0;
}

using RangeList = DwarfRangeList;

// Pairs of .debug_ranges from `offset` up to the end-of-list pair. A pair
// whose begin is the largest address selects a new base address.
void readDebugRanges(const DwarfCompilationUnit &unit, std::uint64_t offset, RangeList &ranges)
{
    const DwarfFile *file = unit.file;
    const DwarfSection &section = file->section(DwarfSectionId::Ranges);
    if (offset >= section.size)
        return;
    const int size = unit.effectiveAddressSize();
    // All ones in the unit's address size, 0xFFFFFFFF for 4 bytes. Size 8 is handled apart because
    // shifting a 64-bit value by 64 is undefined.
    const std::uint64_t largest = size == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * size)) - 1;
    std::uint64_t base = unitBaseAddress(&unit);
    DataCursor c = section.cursor(file->bigEndian());
    c.seek(offset);
    // Both halves of a pair must be there; a list cut short ends at its last whole pair.
    while (c.remaining() >= std::size_t(2 * size)) {
        const std::uint64_t begin = c.unsignedValue(size);
        const std::uint64_t end = c.unsignedValue(size);
        if (begin == 0 && end == 0)
            break;
        // The new base replaces the unit's for the pairs that follow: after base 0x400000, the
        // pair (0x10, 0x20) becomes 0x400010 to 0x400020.
        if (begin == largest) {
            base = end;
            continue;
        }
        if (begin == 0)
            break;
        // A pair with equal ends covers no code and is dropped.
        if (begin != end)
            ranges.emplace_back(begin + base, end + base);
    }
}

} // namespace

void DwarfDebuggingInformationSubprogram::readRanges(const DwarfAttributeValue &value)
{
    if (!unit || !unit->file)
        return;
    // From version 5 on the value is either an offset or, with rnglistx, an index, and the reader
    // has to be told which. Earlier versions hold an offset into .debug_ranges.
    if (unit->version >= 5) {
        readUnitRangeList(*unit->file, *unit, value.value, value.form == DwarfForm::rnglistx, ranges);
    } else {
        readDebugRanges(*unit, value.value, ranges);
    }
}

void DwarfDebuggingInformationSubprogram::computePcRange()
{
    pcRangeComputed = true;
    DwarfAttributeValue value;
    if (findAttribute(DwarfAt::low_pc, value, false)) {
        lowPc = value.value;
        // high_pc is an end address in an address form and a length otherwise: low_pc 0x1000 with
        // a data value of 0x20 gives 0x1020.
        if (findAttribute(DwarfAt::high_pc, value, false))
            highPc = isAddressForm(value.form) ? value.value : lowPc + value.value;
    }
    if (findAttribute(DwarfAt::ranges, value, false))
        readRanges(value);
    // Widens the span to cover every piece, with 0 taken as "not set". Without low_pc and high_pc,
    // the pieces 0x1000-0x1010 and 0x2000-0x2040 give 0x1000 and 0x2040.
    for (const auto &[begin, end] : ranges) {
        if (lowPc == 0 || begin < lowPc)
            lowPc = begin;
        if (highPc == 0 || end > highPc)
            highPc = end;
    }
}

// When there are pieces, each is tested by itself, so an address in a gap between them is not
// matched although it lies between lowPc and highPc.
bool DwarfDebuggingInformationSubprogram::containsAddress(std::uint64_t address, std::uint64_t &low,
                                                          std::uint64_t &high)
{
    getLowPc();
    if (ranges.empty()) {
        low = lowPc;
        high = highPc;
        return lowPc <= address && address <= highPc;
    }
    for (const auto &[begin, end] : ranges) {
        if (begin <= address && address <= end) {
            low = begin;
            high = end;
            return true;
        }
    }
    return false;
}

// ---- variables

std::uint64_t DwarfDebuggingInformationVariable::getAddress() const
{
    DwarfAttributeValue value;
    // Locations in any other form, such as location lists, have no single address and give 0.
    if (!findAttribute(DwarfAt::location, value, false) || value.form != DwarfForm::exprloc)
        return 0;
    const auto expression = value.block();
    if (expression.empty())
        return 0;
    // The operand is an index, not an address, so the value has to come from the file for this
    // unit.
    if (expression[0] == DwarfOp::addrx) {
        DataCursor c(expression.subspan(1));
        const std::uint64_t index = readUleb128(c);
        return unit && unit->file ? unit->file->indexedAddress(unit, index) : 0;
    }
    // The length must be the opcode plus one 8-byte or 4-byte address, 9 or 5 in all. An
    // expression with further operators after the address gives 0, as its result would not be the
    // plain operand.
    if (expression[0] == DwarfOp::addr && (expression.size() == 9 || expression.size() == 5)) {
        DataCursor c(expression.data() + 1, expression.size() - 1,
                     bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
        return c.unsignedValue(int(expression.size() - 1));
    }
    return 0;
}

// Looks at the entry's own location only, while getAddress also follows references. Just the first
// operator is checked, so true does not promise a nonzero getAddress.
bool DwarfDebuggingInformationVariable::hasStaticAddress() const
{
    DwarfAttributeValue value;
    if (!findOwnAttribute(DwarfAt::location, value) || value.form != DwarfForm::exprloc)
        return false;
    const auto expression = value.block();
    return !expression.empty() && (expression[0] == DwarfOp::addr || expression[0] == DwarfOp::addrx);
}
