/*
 * Keeps the package records in a name order and a title order, picks a version for each and walks
 * the dependency relations between them. A record enters through insert; the links and version
 * choices are then made on the records themselves, reached through the name order. The dependency
 * walks fill a set given by the caller, and that set also serves as their memory of what was
 * visited. Both walks read an entry's plain dependencies as well as its dependents patterns, which
 * declare the relation from the other side.
 */
#include "packages/model/packagetable.h"

#include "support/diagnosticlog.h"
#include "support/wildcard.h"

#include <algorithm>

namespace {

// Chains of packages deeper than this are not followed further: a list of
// real packages is a few levels deep, a hostile one could be thousands.
constexpr int maxDependencyDepth = 256;

// Depth 0 is the record first asked about, so depth 256 is still handled and 257 is the first
// refused. A refused branch just ends; what the set gathered before it stays.
bool depthExceeded(int depth)
{
    if (depth <= maxDependencyDepth)
        return false;
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "package dependencies nested too deeply: not followed further");
    return true;
}

// The first offered version that matches the reference; none without one.
PackageVersionEntry *firstMatching(const PackageSystemPackageInfo *record, const PackageVersionEntry *reference)
{
    if (!reference)
        return nullptr;
    // The earliest match in list order wins. The entry returned still belongs to the record's
    // list.
    for (const auto &entry : record->versions)
        if (versionsMatch(entry->version, reference->version))
            return entry.get();
    return nullptr;
}

// Relies on the versions list being kept newest first; nothing here compares versions.
PackageVersionEntry *newest(const PackageSystemPackageInfo *record)
{
    return record->versions.empty() ? nullptr : record->versions.front().get();
}

// The base package's version a sub-package follows.
const PackageVersionEntry *baseReference(const PackageSystemPackageInfo *base)
{
    // An installed base decides over a selected one. The result is null when the base has no
    // version at all, which firstMatching accepts.
    if (base->installed)
        return base->installed.get();
    return base->selected ? base->selected : newest(base);
}

// Whether a dependents pattern with its types names the record.
bool patternNames(const QString &pattern, const QStringList &types, const PackageSystemPackageInfo *record)
{
    bool named = false;
    // A pattern without wildcard characters must equal the name exactly, case included. An empty
    // type list admits every kind; otherwise the record's kind key must be listed too.
    if (pattern == QLatin1String("*"))
        named = true;
    else if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?')))
        named = matchesWildcard(pattern, record->name, Qt::CaseSensitive);
    else
        named = pattern == record->name;
    return named && (types.isEmpty() || types.contains(record->kindKey()));
}

} // namespace

PackageTable::PackageTable() = default;

PackageTable::~PackageTable() = default;

PackageSystemPackageInfo *PackageTable::insert(std::unique_ptr<PackageSystemPackageInfo> record)
{
    PackageSystemPackageInfo *held = record.get();
    // The name order decides whether the record is accepted, so it comes before any other change.
    // On a refusal the record is destroyed with the parameter, and the caller's pointer to it is
    // gone.
    if (!insertSorted(m_byName, held))
        return nullptr;
    m_records.push_back(std::move(record));
    const auto place = std::lower_bound(m_byTitle.begin(), m_byTitle.end(), held,
                                        [](const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b) {
                                            return titleLess(a, b);
                                        });
    // Every record of exactly this title, not only the one at the place:
    // titles equal up to case lie between them.
    for (auto same = place; same != m_byTitle.end() && !titleLess(held, *same); ++same) {
        // With "Tools" and "tools" held, a new "Tools" scans both but marks only itself and the
        // first: "tools" has another exact title.
        if ((*same)->title == held->title) {
            (*same)->titleUnique = false;
            held->titleUnique = false;
        }
    }
    m_byTitle.insert(place, held);
    return held;
}

void PackageTable::remove(const QString &name)
{
    PackageSystemPackageInfo *record = find(name);
    if (!record)
        return;
    m_byName.removeOne(record);
    // The search lands on the first record whose title is equal up to case, which may be another
    // package, so the walk goes on to the very pointer. This needs the title to be the one the
    // record was inserted with.
    auto place = std::lower_bound(m_byTitle.begin(), m_byTitle.end(), record,
                                  [](const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b) {
                                      return titleLess(a, b);
                                  });
    while (place != m_byTitle.end() && *place != record && !titleLess(record, *place))
        ++place;
    if (place != m_byTitle.end() && *place == record)
        m_byTitle.erase(place);
}

void PackageTable::clear()
{
    // The orders hold bare pointers into m_records, so they are emptied before the records are
    // destroyed.
    m_byName.clear();
    m_byTitle.clear();
    m_records.clear();
}

void PackageTable::linkReplacements(const QString &name, const QStringList &replaced)
{
    PackageSystemPackageInfo *record = replaced.isEmpty() ? nullptr : find(name);
    if (!record)
        return;
    for (const QString &oldName : replaced) {
        if (PackageSystemPackageInfo *old = find(oldName)) {
            insertSorted(record->replaces, old);
            insertSorted(old->replacedBy, record);
        }
    }
}

void PackageTable::chooseVersions(bool reset)
{
    if (reset) {
        for (PackageSystemPackageInfo *record : std::as_const(m_byName)) {
            PackageVersionEntry *chosen = nullptr;
            // An installed record keeps to its own version and looks at its base only when not
            // installed. If no offered version matches the reference, the front of the list is
            // taken.
            if (record->installed)
                chosen = firstMatching(record, record->installed.get());
            else if (record->base)
                chosen = firstMatching(record, baseReference(record->base));
            record->selected = chosen ? chosen : newest(record);
        }
        return;
    }
    // A selected sub-package first hands its version up to a base without one, so that the next
    // loop can pass it on to the base's other sub-packages. With several selected, the first by
    // name that finds a match decides.
    for (PackageSystemPackageInfo *record : std::as_const(m_byName)) {
        if (record->base && record->selected && !record->base->selected)
            record->base->selected = firstMatching(record->base, record->selected);
    }
    for (PackageSystemPackageInfo *record : std::as_const(m_byName)) {
        if (record->selected)
            continue;
        // Unlike the reset branch, a failed match here does not fall back to the newest: the
        // record stays without a selection, and a later call tries it again.
        if (record->base && record->base->selected)
            record->selected = firstMatching(record, record->base->selected);
        else if (record->installed)
            record->selected = firstMatching(record, record->installed.get());
        else
            record->selected = newest(record);
    }
}

void PackageTable::dependencies(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set) const
{
    dependenciesAt(record, mode, recursive, set, 0);
}

void PackageTable::dependenciesAt(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set,
                                  int depth) const
{
    if (!record || depthExceeded(depth))
        return;
    if (const PackageVersionEntry *entry = record->versionEntry(mode)) {
        for (const QString &name : entry->dependencies) {
            PackageSystemPackageInfo *needed = find(name);
            // Inserting before descending is what ends cycles: if A needs B and B needs A, the
            // walk from A adds B, then A, then finds B present and stops. So the starting record
            // can be in its own result. Records already in the caller's set are not followed
            // either.
            if (needed && insertSorted(set, needed) && recursive)
                dependenciesAt(needed, mode, recursive, set, depth + 1);
        }
    }
    // The opposite direction: other packages may declare that this record depends on them. Nothing
    // indexes these patterns, so every visited record costs a pass over the whole table.
    for (PackageSystemPackageInfo *declaring : m_byName) {
        const PackageVersionEntry *entry = declaring->versionEntry(mode);
        if (!entry)
            continue;
        for (const QString &pattern : entry->dependents) {
            if (!patternNames(pattern, entry->dependentTypes, record))
                continue;
            if (insertSorted(set, declaring) && recursive)
                dependenciesAt(declaring, mode, recursive, set, depth + 1);
        }
    }
}

void PackageTable::dependents(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set) const
{
    dependentsAt(record, mode, recursive, set, 0);
}

bool PackageTable::addDependent(PackageSystemPackageInfo *candidate, int mode, bool recursive, PackageSet &set,
                                int depth) const
{
    // Calls back into dependentsAt one level deeper, but only for a candidate new to the set;
    // without that test, packages needing each other would be walked again until the depth limit.
    if (!insertSorted(set, candidate))
        return false;
    if (recursive)
        dependentsAt(candidate, mode, recursive, set, depth + 1);
    return true;
}

void PackageTable::dependentsAt(PackageSystemPackageInfo *record, int mode, bool recursive, PackageSet &set,
                                int depth) const
{
    if (!record || depthExceeded(depth))
        return;
    for (PackageSystemPackageInfo *other : m_byName) {
        if (other == record)
            continue;
        const PackageVersionEntry *entry = other->versionEntry(mode);
        if (entry && entry->dependencies.contains(record->name))
            addDependent(other, mode, recursive, set, depth);
    }
    const PackageVersionEntry *own = record->versionEntry(mode);
    if (!own)
        return;
    for (const QString &pattern : own->dependents) {
        // With types given, "*" takes the general path below instead, where patternNames keeps
        // only the records of those kinds.
        if (pattern == QLatin1String("*") && own->dependentTypes.isEmpty()) {
            // Everything needs it: the whole table but itself, no recursion.
            set = m_byName;
            // The assignment replaces what the set held. QList shares its data until written to,
            // so this removal detaches the set and leaves m_byName whole.
            set.removeOne(record);
            continue;
        }
        for (PackageSystemPackageInfo *other : m_byName)
            if (patternNames(pattern, own->dependentTypes, other))
                addDependent(other, mode, recursive, set, depth);
    }
}

PackageSet PackageTable::missingDependencies() const
{
    PackageSet missing;
    for (PackageSystemPackageInfo *record : m_byName) {
        if (!record->installed)
            continue;
        // A fresh set for each record, since dependencies only adds to what it is given. A needed
        // name the table does not know cannot show up here, as there is no record to return for
        // it.
        PackageSet needed;
        dependencies(record, 0, false, needed);
        for (PackageSystemPackageInfo *package : std::as_const(needed))
            if (!package->installed)
                insertSorted(missing, package);
    }
    return missing;
}

void PackageTable::packagesNamed(PackageSet &set, const QStringList &names) const
{
    for (const QString &name : names)
        if (PackageSystemPackageInfo *record = find(name))
            insertSorted(set, record);
}

bool PackageTable::anyUpdateAvailable(const PackageSet &set)
{
    return std::any_of(set.cbegin(), set.cend(), [](const auto *record) { return record->isUpdateAvailable(); });
}

int PackageTable::updateCount(const PackageSet &set)
{
    return int(std::count_if(set.cbegin(), set.cend(), [](const auto *record) { return record->isUpdateAvailable(); }));
}

bool PackageTable::anyInstalled(const PackageSet &set)
{
    return std::any_of(set.cbegin(), set.cend(), [](const auto *record) { return bool(record->installed); });
}

PackageSet PackageTable::packagesOfKind(const PackageSet &set, int kind)
{
    PackageSet ofKind;
    // Copying keeps the order, so a name-sorted set gives a name-sorted result.
    std::copy_if(set.cbegin(), set.cend(), std::back_inserter(ofKind),
                 [kind](const auto *record) { return record->kind == kind; });
    return ofKind;
}

bool PackageTable::anyOfKind(const PackageSet &set, int kind)
{
    return countOfKind(set, kind) > 0;
}

int PackageTable::countOfKind(const PackageSet &set, int kind)
{
    return int(std::count_if(set.cbegin(), set.cend(), [kind](const auto *record) { return record->kind == kind; }));
}

void PackageTable::sortByTitle(PackageSet &set)
{
    // Afterwards the list is no longer in name order, which insertByName needs to find its place.
    // Being stable, the sort leaves records of equal titles in the order they had.
    std::stable_sort(set.begin(), set.end(),
                     [](const PackageSystemPackageInfo *a, const PackageSystemPackageInfo *b) { return titleLess(a, b); });
}
