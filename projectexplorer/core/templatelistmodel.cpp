/*
 * Builds the grouped, sorted and filtered list of templates from the entries. Each accepted entry
 * becomes a row in the group named by the grouping column, and groups are made as their names
 * first turn up. Sorting follows once all rows are in, and the visibility marks come last because
 * they depend on the final order. Rows refer to entries by index, so the model fits only the entry
 * list it was built from, in unchanged order.
 */
#include "projectexplorer/core/templatelistmodel.h"

#include "projectexplorer/core/projecttemplateentry.h"

#include <algorithm>

namespace {

int groupSortKey(const QString &name, const QString &frameworkMaker)
{
    if (name == QLatin1String("Generic"))
        return -2;
    // The test for an empty maker keeps a group without a name from being moved up when no
    // framework maker is set.
    if (!frameworkMaker.isEmpty() && name == frameworkMaker)
        return -1;
    return 0;
}

// The reference points into the list and may dangle after the next append to it, so callers use it
// at once and do not keep it.
TemplateListGroup &groupNamed(QList<TemplateListGroup> &groups, const QString &name, const QString &frameworkMaker)
{
    for (TemplateListGroup &group : groups) {
        if (group.name == name)
            return group;
    }
    TemplateListGroup group;
    group.name = name;
    group.sortKey = groupSortKey(name, frameworkMaker);
    groups.append(group);
    return groups.last();
}

// The search text must already be in lower case, since only the row's texts are lowered here. A
// row that does not match is kept and marked invisible, not left out.
TemplateListRow makeRow(const ProjectTemplateEntry &entry, int index, const QString &search)
{
    TemplateListRow row;
    row.entry = index;
    row.texts[0] = entry.description();
    row.texts[1] = entry.boardManufacturer();
    row.texts[2] = shownBoardName(entry.boardName());
    if (!search.isEmpty())
        row.visible = row.texts[0].toLower().contains(search) || row.texts[1].toLower().contains(search)
                      || row.texts[2].toLower().contains(search);
    return row;
}

// Lower sort keys first, then the first column's text as the locale orders it.
bool comesBefore(int leftKey, const QString &left, int rightKey, const QString &right)
{
    if (leftKey != rightKey)
        return leftKey < rightKey;
    return QString::localeAwareCompare(left, right) < 0;
}

} // namespace

QString shownBoardName(const QString &board)
{
    QString shown = board;
    // replace() changes the string in place, so it works on a copy; "ABC_EK" is shown as "ABC-EK".
    return shown.replace(QLatin1String("_EK"), QLatin1String("-EK"));
}

QString templateGroupName(const ProjectTemplateEntry &entry, int groupingColumn)
{
    switch (groupingColumn) {
    case 0:
        return entry.boardManufacturer();
    case 1:
        return entry.cpuManufacturer();
    case 2:
        return shownBoardName(entry.boardName());
    default:
        // Any other column puts all entries into one group with an empty name.
        return QString();
    }
}

TemplateListModel buildTemplateList(const TemplateEntryList &entries, const TemplateListOptions &options)
{
    TemplateListModel model;
    const QString search = options.searchText.trimmed().toLower();
    for (int index = 0; index < int(entries.size()); ++index) {
        const ProjectTemplateEntry &entry = *entries[std::size_t(index)];
        // When adding to a solution, a missing compatibility callback rejects every entry;
        // otherwise targets are not checked at all.
        if (options.addToSolution
            && (!options.isTargetCompatible || !options.isTargetCompatible(entry.templateTarget())))
            continue;
        const QString name = templateGroupName(entry, options.groupingColumn);
        groupNamed(model.groups, name, options.frameworkMaker).rows.append(makeRow(entry, index, search));
        // When grouping by board maker, a board of maker "A" with a CPU of maker "B" is listed
        // under both, so it can be found by either name.
        if (options.groupingColumn == 0 && entry.boardManufacturer() != entry.cpuManufacturer()) {
            const QString second = entry.cpuManufacturer().isEmpty() ? entry.boardManufacturer()
                                                                      : entry.cpuManufacturer();
            groupNamed(model.groups, second, options.frameworkMaker).rows.append(makeRow(entry, index, search));
        }
    }
    // Both sorts are stable, so groups or rows that compare equal keep the order in which the
    // entries delivered them.
    std::stable_sort(model.groups.begin(), model.groups.end(),
                     [](const TemplateListGroup &left, const TemplateListGroup &right) {
                         return comesBefore(left.sortKey, left.name, right.sortKey, right.name);
                     });
    bool firstGiven = false;
    for (TemplateListGroup &group : model.groups) {
        std::stable_sort(group.rows.begin(), group.rows.end(),
                         [&entries](const TemplateListRow &left, const TemplateListRow &right) {
                             return comesBefore(entries[std::size_t(left.entry)]->sortOrder(), left.texts[0],
                                                entries[std::size_t(right.entry)]->sortOrder(), right.texts[0]);
                         });
        group.visible = std::any_of(group.rows.cbegin(), group.rows.cend(),
                                    [](const TemplateListRow &row) { return row.visible; });
        // Marks the first group that shows anything: for hidden, visible, visible the marks are
        // false, true, false. This relies on the groups being sorted already.
        group.first = group.visible && !firstGiven;
        firstGiven = firstGiven || group.visible;
    }
    // The text is set even when rows are visible, so its presence does not mean that the list is
    // empty.
    model.emptyMessage = entries.empty() ? QStringLiteral("No packages installed") : QStringLiteral("No matches");
    return model;
}
