// The look-ups of one unit: by address, by declared line, by name.
#include "objectfile/dwarfunit.h"

#include "objectfile/dwarftags.h"

#include <algorithm>

namespace {

bool nonZeroAttribute(const DwarfDebuggingInformationEntry *entry, std::uint32_t attribute)
{
    DwarfAttributeValue value;
    return entry->findAttribute(attribute, value, false) && value.value != 0;
}

bool hasAttribute(const DwarfDebuggingInformationEntry *entry, std::uint32_t attribute)
{
    DwarfAttributeValue value;
    return entry->findAttribute(attribute, value, false);
}

// Depth limit of the respelling in findType: each step makes the name shorter
// or ends, but stay safe against surprises.
constexpr int maxTypeRespellings = 16;

} // namespace

std::vector<DwarfDebuggingInformationEntry *>::iterator DwarfCompilationUnit::firstNamed(const QString &name)
{
    firstEntry();
    return std::lower_bound(namedEntries.begin(), namedEntries.end(), name,
                            [](const DwarfDebuggingInformationEntry *e, const QString &n) { return e->name() < n; });
}

DwarfDebuggingInformationSubprogram *DwarfCompilationUnit::findFunctionAt(std::uint64_t address)
{
    firstEntry();
    auto found = std::lower_bound(subprograms.begin(), subprograms.end(), address,
                                  [](const DwarfDebuggingInformationSubprogram *s, std::uint64_t a) {
                                      return s->lowPc < a;
                                  });
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (found != subprograms.end() && (*found)->containsAddress(address, low, high))
        return *found;
    while (found != subprograms.begin()) {
        --found;
        DwarfDebuggingInformationSubprogram *candidate = *found;
        if (address < candidate->lowPc || candidate->highPc < address)
            break;
        if (candidate->containsAddress(address, low, high))
            return candidate;
    }
    return nullptr;
}

DwarfDebuggingInformationVariable *DwarfCompilationUnit::findVariableAt(std::uint32_t address)
{
    firstEntry();
    const auto found = std::lower_bound(variables.begin(), variables.end(), std::uint64_t(address),
                                        [](const DwarfDebuggingInformationVariable *v, std::uint64_t a) {
                                            return v->getAddress() < a;
                                        });
    return found != variables.end() && (*found)->getAddress() == address ? *found : nullptr;
}

DwarfDebuggingInformationEntry *DwarfCompilationUnit::findEntryAtLine(const QString &name, const QString &path,
                                                                      std::uint64_t line)
{
    for (auto it = firstNamed(name); it != namedEntries.end() && (*it)->name() == name; ++it) {
        DwarfAttributeValue file;
        DwarfAttributeValue declaredLine;
        if ((*it)->findAttribute(DwarfAt::decl_file, file, false)
            && (*it)->unit->fileName(file.value) == path
            && (*it)->findAttribute(DwarfAt::decl_line, declaredLine, false) && declaredLine.value == line)
            return *it;
    }
    return nullptr;
}

DwarfDebuggingInformationEntry *DwarfCompilationUnit::findExternal(const QString &name)
{
    for (auto it = firstNamed(name); it != namedEntries.end() && (*it)->name() == name; ++it) {
        DwarfDebuggingInformationEntry *entry = *it;
        const bool placed = (entry->tag == DwarfTag::variable && hasAttribute(entry, DwarfAt::location))
            || (entry->tag == DwarfTag::subprogram && hasAttribute(entry, DwarfAt::low_pc));
        if (placed && nonZeroAttribute(entry, DwarfAt::external))
            return entry;
    }
    return nullptr;
}

DwarfDebuggingInformationEntry *DwarfCompilationUnit::findType(const QString &name)
{
    QString wanted = name;
    for (int attempt = 0; attempt < maxTypeRespellings; ++attempt) {
        for (auto it = firstNamed(wanted); it != namedEntries.end() && (*it)->name() == wanted; ++it)
            if (isIndexedTypeTag((*it)->tag))
                return *it;
        // Spellings of the same type that compilers differ on.
        const qsizetype star = wanted.lastIndexOf(QLatin1String("*>"));
        if (star > 0 && wanted.at(star - 1) != QLatin1Char(' ')) {
            wanted = wanted.left(star) + QLatin1String(" *>");
            continue;
        }
        if (wanted == QLatin1String("std::"))
            return nullptr;
        if (wanted.startsWith(QLatin1String("std::"))) {
            wanted = wanted.mid(5);
            continue;
        }
        return nullptr;
    }
    return nullptr;
}

bool DwarfCompilationUnit::hasTemplateInstance(const QString &name)
{
    const QString instance = name + QLatin1Char('<');
    for (auto it = firstNamed(name); it != namedEntries.end() && (*it)->name().startsWith(name); ++it)
        if ((*it)->name().startsWith(instance) && isIndexedTypeTag((*it)->tag))
            return true;
    return false;
}

bool DwarfCompilationUnit::isNamespace(const QString &name)
{
    firstEntry();
    const auto found = std::lower_bound(namespaces.begin(), namespaces.end(), name,
                                        [](const DwarfDebuggingInformationEntry *e, const QString &n) {
                                            return e->name() < n;
                                        });
    return found != namespaces.end() && (*found)->name() == name;
}
