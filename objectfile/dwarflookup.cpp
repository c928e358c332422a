// File-wide look-ups of DwarfFile: functions and variables by address, entries
// and types by name, type names, source positions and macros.

#include "objectfile/dwarffile.h"

#include "objectfile/dwarfmacro.h"
#include "objectfile/dwarftags.h"

#include <algorithm>

namespace {

// DWARF codes, compared with the numbers read from the file, so the values are fixed. The two
// macro attributes AtMacros and AtGnuMacros lead to .debug_macro, AtMacroInfo to the older
// .debug_macinfo.
enum : std::uint32_t {
    TagArray = 0x01, TagPointer = 0x0f, TagReference = 0x10, TagSubroutine = 0x15, TagConst = 0x26,
    TagVolatile = 0x35,
    AtCompDir = 0x1b, AtType = 0x49, AtMacroInfo = 0x43, AtMacros = 0x79, AtGnuMacros = 0x2119,
    AtSignature = 0x69,
};

// Every walk over types stops at this depth.
constexpr int MaxTypeDepth = 100;

bool isDeclaration(const DwarfDebuggingInformationEntry *entry)
{
    DwarfAttributeValue value;
    // A declaration attribute with value 0 does not count, and neither does a null entry.
    return entry && entry->findOwnAttribute(DwarfAt::declaration, value) && value.value != 0;
}

const DwarfAddressRange *rangeHolding(const DwarfAddressRangeList &ranges, std::uint64_t a)
{
    // Finds the first range starting after `a`, so the one before it is the last that starts at or
    // before `a`. With starts 0x100 and 0x200, 0x200 itself selects the second. Needs the ranges
    // sorted by address.
    auto found = std::upper_bound(ranges.begin(), ranges.end(), a,
                                  [](std::uint64_t value, const DwarfAddressRange &r) { return value < r.address; });
    if (found == ranges.begin())
        return nullptr;
    const DwarfAddressRange &record = *(found - 1);
    if (a < record.address || a - record.address >= record.length)
        return nullptr;
    return &record;
}

} // namespace

DwarfDebuggingInformationEntry *DwarfFile::locateEntry(std::uint32_t unitOffset, std::uint32_t entryOffset) const
{
    DwarfCompilationUnit *unit = findUnit(unitOffset);
    if (!unit)
        return nullptr;
    // The result is dropped: the call is there to have the unit's entries ready before one is
    // looked up by offset.
    unit->firstEntry();
    return unit->entryAtOffset(entryOffset);
}

DwarfDebuggingInformationSubprogram *DwarfFile::findFunctionAt(std::uint64_t address)
{
    // Callers pass addresses as loaded, the debugging data holds them as linked. With a load
    // offset of 0x10000, 0x10420 becomes 0x420.
    const std::uint64_t a = address - m_loadOffset;
    const DwarfAddressRange *record = rangeHolding(m_addressRanges, a);
    // An address outside the known ranges ends the search here; units are not tried one by one.
    DwarfCompilationUnit *unit = record ? findUnit(record->unitOffset) : nullptr;
    if (!unit)
        return nullptr;
    DwarfDebuggingInformationSubprogram *function = unit->findFunctionAt(a);
    if (!function)
        return nullptr;
    // high_pc is the first address after the code: it belongs to the next
    // function, not to this one.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    // containsAddress() can accept the end address as well. For functions at [0x100, 0x120) and
    // [0x120, 0x140), asking for 0x120 may yield the first with high = 0x120. Asking again for
    // 0x121 yields the second, which is taken because it contains 0x120 and 0x120 < 0x140. An
    // address in a gap gives null.
    if (function->containsAddress(a, low, high) && a == high && high > low) {
        DwarfDebuggingInformationSubprogram *next = unit->findFunctionAt(a + 1);
        return next && next != function && next->containsAddress(a, low, high) && a < high ? next : nullptr;
    }
    return function;
}

DwarfDebuggingInformationVariable *DwarfFile::findVariableAt(std::uint64_t address)
{
    const std::uint64_t a = address - m_loadOffset;
    const DwarfAddressRange *record = rangeHolding(m_addressRanges, a);
    DwarfCompilationUnit *unit = record ? findUnit(record->unitOffset) : nullptr;
    if (!unit)
        return nullptr;
    DwarfDebuggingInformationVariable *variable = unit->findVariableAt(std::uint32_t(a));
    // The unit is searched with the low 32 bits, so the full address is compared afterwards. A
    // match needs the exact start of the variable; an address inside it gives null.
    return variable && variable->getAddress() == a ? variable : nullptr;
}

DwarfDebuggingInformationEntry *DwarfFile::findEntryInFile(const QString &name, const QString &path,
                                                           std::uint64_t line)
{
    for (const auto &unit : m_units) {
        // Units that do not list the path are passed over before their entries are searched by
        // line. The first unit with a hit wins.
        if (!unit->hasFile(path))
            continue;
        if (DwarfDebuggingInformationEntry *entry = unit->findEntryAtLine(name, path, line))
            return entry;
    }
    return nullptr;
}

QString DwarfFile::macroValue(const QString &name, const QString &path)
{
    const QByteArray key = name.toLatin1();
    for (const auto &unit : m_units) {
        if (!unit->hasFile(path))
            continue;
        DwarfDebuggingInformationEntry *first = unit->firstEntry();
        if (!first)
            continue;
        DwarfAttributeValue value;
        QByteArrayView found;
        // Both attributes hold an offset into .debug_macro and share one decoder; the older
        // attribute is asked for when neither is present.
        if (first->findOwnAttribute(AtGnuMacros, value) || first->findOwnAttribute(AtMacros, value)) {
            const DwarfSection &macro = section(DwarfSectionId::Macro);
            found = findMacroV5(DwarfMacroSection{this, macro.data, macro.size}, value.value, key);
        } else if (first->findOwnAttribute(AtMacroInfo, value)) {
            const DwarfSection &macinfo = section(DwarfSectionId::Macinfo);
            found = findMacro(DwarfMacroSection{this, macinfo.data, macinfo.size}, value.value, key);
        } else {
            continue;
        }
        // The first unit that lists the path and has macro data decides, even if the name is not
        // defined there; later units are not asked.
        return QString::fromLatin1(found);
    }
    return QString();
}

DwarfDebuggingInformationEntry *DwarfFile::findEntry(const QString &name, const QStringList &scopes)
{
    // Three attempts, in this order: external names of the units, the file's name index, and the
    // index again by the last scope alone with the namespaces rebuilt.
    for (const auto &unit : m_units)
        if (DwarfDebuggingInformationEntry *entry = unit->findExternal(name))
            return entry;
    // Relies on m_names being sorted by name: equal names are neighbours, so the loop can stop at
    // the first different one.
    const auto first = std::lower_bound(m_names.begin(), m_names.end(), name,
                                        [](const DwarfNameEntry &r, const QString &n) { return r.name < n; });
    for (auto it = first; it != m_names.end() && it->name == name; ++it) {
        DwarfDebuggingInformationEntry *entry = locateEntry(it->unitOffset, it->entryOffset);
        DwarfAttributeValue value;
        // The mere presence of the attribute rules an entry out here, whatever its value.
        if (entry && !entry->findOwnAttribute(DwarfAt::declaration, value))
            return entry;
    }
    // With a single scope the last part is the whole name, which has just been tried.
    if (scopes.size() <= 1)
        return nullptr;
    const QString &last = scopes.last();
    const auto lastFirst = std::lower_bound(m_names.begin(), m_names.end(), last,
                                            [](const DwarfNameEntry &r, const QString &n) { return r.name < n; });
    for (auto it = lastFirst; it != m_names.end() && it->name == last; ++it) {
        DwarfDebuggingInformationEntry *entry = locateEntry(it->unitOffset, it->entryOffset);
        if (!entry)
            continue;
        QString text = last;
        const DwarfDebuggingInformationEntry *step = entry;
        // Climbs from the entry to the root and puts each namespace in front: `f` becomes `b::f`,
        // then `a::b::f`. A definition placed outside its scope refers to its declaration by a
        // specification, whose parent is followed instead. The depth limit ends the climb if
        // damaged references form a circle.
        for (int depth = 0; step && depth < MaxTypeDepth; ++depth) {
            const DwarfDebuggingInformationEntry *specification = step->getSpecification();
            const DwarfDebuggingInformationEntry *parent = specification ? specification->parent : step->parent;
            if (parent && parent->tag == DwarfTag::namespace_)
                text = parent->name() + QLatin1String("::") + text;
            step = parent;
        }
        if (text == name)
            return entry;
    }
    return nullptr;
}

DwarfDebuggingInformationEntry *DwarfFile::findQualifiedEntry(const QStringList &scopes)
{
    const QString key = scopes.join(QLatin1String("::"));
    const auto cached = m_qualifiedNameCache.find(key);
    if (cached != m_qualifiedNameCache.end())
        return cached->second;
    DwarfDebuggingInformationEntry *entry = findEntry(key, scopes);
    // Failures are stored too, as null, so a name that was not found is not searched for again
    // while it is in the cache.
    m_qualifiedNameCache.emplace(key, entry);
    return entry;
}

DwarfDebuggingInformationEntry *DwarfFile::findType(const QString &name, int &depth)
{
    const DwarfNameEntry *record = findNameEntry(m_types, name);
    if (record && record->name == name) {
        // `depth` is passed by reference through findType(), stripTypedefs() and
        // resolveTypeReference(), which call one another; the shared count is what ends their
        // recursion on circular types.
        DwarfDebuggingInformationEntry *entry = stripTypedefs(locateEntry(record->unitOffset, record->entryOffset), depth);
        if (entry && !isDeclaration(entry))
            return entry;
    }
    for (const auto &unit : m_units) {
        DwarfDebuggingInformationEntry *entry = stripTypedefs(unit->findType(name), depth);
        // A declaration is passed over because another unit may hold the full type.
        if (entry && !isDeclaration(entry))
            return entry;
    }
    return nullptr;
}

DwarfDebuggingInformationEntry *DwarfFile::stripTypedefs(DwarfDebuggingInformationEntry *entry, int &depth)
{
    // Past 10 steps the entry is returned as it is, so a caller may still receive a typedef.
    if (++depth > 10)
        return entry;
    if (!entry)
        return nullptr;
    if (entry->tag != DwarfTag::typedef_ && entry->tag != TagConst && entry->tag != TagVolatile)
        return entry;
    DwarfAttributeValue type;
    // A qualifier or typedef without a type, such as `const void`, stands for itself.
    if (!entry->findAttribute(AtType, type, false))
        return entry;
    // A typedef of a const struct takes three calls: typedef, const, struct.
    return stripTypedefs(resolveTypeReference(type, depth), depth);
}

DwarfDebuggingInformationEntry *DwarfFile::resolveTypeReference(const DwarfAttributeValue &attribute, int &depth)
{
    // resolveReference() answers with a const pointer, while the look-ups hand out modifiable
    // entries.
    auto *entry = const_cast<DwarfDebuggingInformationEntry *>(resolveReference(attribute, this));
    if (!entry)
        return nullptr;
    DwarfAttributeValue signature;
    if (entry->findOwnAttribute(AtSignature, signature)) {
        for (const auto &unit : m_typeUnits)
            if (unit->typeSignature == signature.value)
                return unit->firstEntry();
        return nullptr;
    }
    if (isDeclaration(entry) && depth < MaxTypeDepth) {
        // Tries to replace a declaration by the full type of the same name. If there is none, the
        // declaration itself is returned below.
        if (DwarfDebuggingInformationEntry *definition = findType(entry->name(), depth))
            return definition;
    }
    return entry;
}

QString DwarfFile::typeName(const DwarfDebuggingInformationEntry *entry, int depth)
{
    // The depth limit also ends the recursion for types that refer back to themselves.
    if (!entry || depth > MaxTypeDepth)
        return QString();
    // `present` tells a missing type attribute, which means void, from a type that is there but
    // has no name.
    auto referenced = [&](const DwarfDebuggingInformationEntry *from, bool &present) -> QString {
        DwarfAttributeValue type;
        present = from->findAttribute(AtType, type, false);
        if (!present)
            return QString();
        // A local copy, because resolveTypeReference() may count it up. The recursion itself grows
        // by one per level, so one parameter's look-up does not use up the depth of the next.
        int shared = depth + 1;
        return typeName(resolveTypeReference(type, shared), depth + 1);
    };
    bool present = false;
    switch (entry->tag) {
    case TagArray: {
        const QString element = referenced(entry, present);
        // No bounds are given: an array of int is `int[]`. An element that cannot be named leaves
        // the array without a name as well.
        return present && !element.isNull() ? element + QLatin1String("[]") : QString();
    }
    // Unnamed types answer with their keyword, here and in the cases below.
    case DwarfTag::class_type: return entry->name().isEmpty() ? QStringLiteral("class") : entry->name();
    case DwarfTag::structure_type: return entry->name().isEmpty() ? QStringLiteral("struct") : entry->name();
    case DwarfTag::union_type: return entry->name().isEmpty() ? QStringLiteral("union") : entry->name();
    case DwarfTag::enumeration_type: return entry->name().isEmpty() ? QStringLiteral("enum") : entry->name();
    case DwarfTag::base_type: return entry->name().isEmpty() ? QStringLiteral("void") : entry->name();
    // The typedef's own name; the type behind it is not expanded.
    case DwarfTag::typedef_: return entry->name();
    case TagPointer:
    case TagReference: {
        const QString target = referenced(entry, present);
        // Built from the inside out: `char`, then `const char`, then `const char*`. References get
        // the same star as pointers.
        return present ? target + QLatin1Char('*') : QStringLiteral("void *");
    }
    case TagConst: {
        const QString target = referenced(entry, present);
        return present ? QLatin1String("const ") + target : QStringLiteral("const void");
    }
    case TagVolatile: {
        const QString target = referenced(entry, present);
        return present ? QLatin1String("volatile ") + target : QStringLiteral("volatile void");
    }
    case TagSubroutine:
    case DwarfTag::subprogram: {
        const QString result = referenced(entry, present);
        // Yields text such as `int(char, long)`: the result type, then the parameter types without
        // their names.
        QString text = (present ? result : QStringLiteral("void")) + QLatin1Char('(');
        for (const auto *child = entry->firstChild; child; child = child->nextSibling) {
            // Children of a function include other entries, such as its local variables.
            if (child->tag != DwarfTag::formal_parameter)
                continue;
            bool hasType = false;
            const QString parameter = referenced(child, hasType);
            if (!hasType)
                continue;
            if (child != entry->firstChild)
                text += QLatin1String(", ");
            text += parameter;
        }
        return text + QLatin1Char(')');
    }
    case DwarfTag::variable: {
        const QString type = referenced(entry, present);
        return present ? type : QString();
    }
    default: return QString();
    }
}

bool DwarfFile::isTemplateName(const QString &name)
{
    for (const auto &unit : m_units)
        if (unit->hasTemplateInstance(name))
            return true;
    return false;
}

bool DwarfFile::isNamespaceName(const QString &name)
{
    for (const auto &unit : m_units)
        if (unit->isNamespace(name))
            return true;
    return false;
}

bool DwarfFile::describeAddress(std::uint64_t address, QString &functionName, QString &returnTypeName, QString &path,
                                std::int32_t &line, std::uint64_t &start, std::uint64_t &end)
{
    // Set before the search, so that nothing from an earlier call survives when no function is
    // found.
    functionName = QLatin1String("");
    returnTypeName = QLatin1String("");
    DwarfDebuggingInformationSubprogram *function = findFunctionAt(address);
    if (!function) {
        // Code without a function entry (assembly, a vector table): within
        // the unit's code, the row whose span holds the address answers, so
        // that an address inside an instruction has its line too.
        const std::uint64_t a = address - m_loadOffset;
        // The source map works with loaded addresses and an inclusive end. A range at 0x100 of
        // length 0x20 with load offset 0x8000 is passed as 0x8100 to 0x811f.
        if (const DwarfAddressRange *range = rangeHolding(m_addressRanges, a); range && range->length > 0)
            return m_sourceMap.lineInRange(address, range->address + m_loadOffset,
                                           range->address + range->length - 1 + m_loadOffset, path, line, start,
                                           end);
        // Outside the known ranges there are no bounds to give, so the source map is asked for the
        // address alone.
        return m_sourceMap.lineAt(address, path, line, start, end);
    }
    functionName = function->name().isEmpty() ? QStringLiteral("unknown") : function->name();
    DwarfAttributeValue type;
    if (function->findAttribute(AtType, type, false)) {
        const DwarfDebuggingInformationEntry *returned = resolveReference(type, this);
        returnTypeName = returned ? returned->name() : QString();
    }
    if (returnTypeName.isEmpty())
        returnTypeName = QStringLiteral("void");
    // A member function is shown as `Class::name`; the class contributes its plain name.
    if (const DwarfDebuggingInformationEntry *owner = function->enclosingClass())
        functionName = owner->name() + QLatin1String("::") + functionName;
    // The function's code ends before high_pc; the range handed on is inclusive.
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    const std::uint64_t a = address - m_loadOffset;
    // When containsAddress() gives no usable span, the function's own low and high pc serve
    // instead.
    if (!function->containsAddress(a, low, high) || high <= low) {
        low = function->getLowPc();
        high = function->getHighPc();
    }
    // An end of 0x140 becomes 0x13f. An empty span is left alone, as subtracting would put its end
    // below its start.
    const std::uint64_t rangeEnd = high > low ? high - 1 : high;
    return m_sourceMap.lineInRange(address, low + m_loadOffset, rangeEnd + m_loadOffset, path, line, start, end);
}

QStringList DwarfFile::sourceFiles() const
{
    QStringList result;
    // The set answers whether a name was seen, the list keeps the order of first appearance.
    QSet<QString> seen;
    for (const auto &unit : m_units) {
        for (const QString &name : unit->fileNames()) {
            if (!seen.contains(name)) {
                seen.insert(name);
                result.append(name);
            }
        }
    }
    return result;
}

QStringList DwarfFile::globalNames() const
{
    QStringList result;
    result.reserve(qsizetype(m_names.size()));
    // One name per record: a name recorded for several units appears several times.
    for (const DwarfNameEntry &record : m_names)
        result.append(record.name);
    return result;
}

DwarfCompilationUnit *DwarfFile::findUnitByName(const QString &text) const
{
    const Path wanted(text);
    for (const auto &unit : m_units) {
        const DwarfDebuggingInformationEntry *root = unit->rootEntry();
        if (!root)
            continue;
        const QString &name = root->name();
        // The plain text comparison comes first; the Path comparison can then match different
        // spellings of one path. Unnamed units are kept out of the latter.
        if (name == text || (!name.isEmpty() && Path(name) == wanted))
            return unit.get();
    }
    return nullptr;
}

bool DwarfFile::isUnitSourcePath(const QString &relativePath, const QString &path) const
{
    const Path wanted(path);
    for (const auto &unit : m_units) {
        const DwarfDebuggingInformationEntry *root = unit->rootEntry();
        DwarfAttributeValue directory;
        // The compilation directory completes the relative path: `/src/app` and `main.c` are
        // compared as `/src/app/main.c`.
        if (root && root->findOwnAttribute(AtCompDir, directory)
            && Path(directory.text() + QLatin1Char('/') + relativePath) == wanted)
            return true;
    }
    return false;
}

bool DwarfFile::resolveSourcePath(const QString &relativePath, QString &path) const
{
    for (const auto &unit : m_units) {
        const DwarfDebuggingInformationEntry *root = unit->rootEntry();
        DwarfAttributeValue directory;
        if (!root || !root->findOwnAttribute(AtCompDir, directory))
            continue;
        // Overwritten for each unit tried, so after a false result `path` may hold the last
        // candidate, which does not exist. Use it when the answer is true.
        path = directory.text() + QLatin1Char('/') + relativePath;
        // The first unit whose candidate exists on disk wins, so the answer depends on the machine
        // it runs on.
        if (Path(path).exists())
            return true;
    }
    return false;
}
