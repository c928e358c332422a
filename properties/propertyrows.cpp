/*
 * Fills a property list under three fixed groups, or brings its existing rows in line with a new
 * set of values. Both functions keep the view's map from property class to row up to date through
 * setPropertyItem(), and updatePropertyRows() finds the rows to reuse in it. The grouped flag
 * links them too: the alphabetical fill clears it, so a later update adds new rows at the top
 * level and leaves emptied group rows in place.
 */
#include "properties/propertyrows.h"

#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"

#include <QList>
#include <QSet>

#include <iterator>

namespace propertyrows {

struct AlphabeticGroup
{
    const char *name;
    int priority;
};

const AlphabeticGroup overriddenGroup{"Overridden Options", 0};
const AlphabeticGroup defaultGroup{"Default Options", 1};
const AlphabeticGroup informationGroup{"(Information)", 2};

// Returns one of the three constants above by reference. The fill uses their addresses as hash
// keys, so a copy would not find its group row.
const AlphabeticGroup &groupOf(const PropertyValue *value)
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(value);
    if (!project)
        return informationGroup;
    return project->isSet() ? overriddenGroup : defaultGroup;
}

// Expects `lowerText` in lower case already. It searches the raw text, not what the row displays,
// so "none" does not find an empty value shown as "None". As one piece, "opt lev" finds "Opt
// Level" but "lev opt" does not.
bool matchesAsOnePiece(const PropertyValue *value, const QString &lowerText)
{
    const PropertyClass *property = value->propertyClass();
    return (property && property->shortDescription().toLower().contains(lowerText))
        || value->stringValue().toLower().contains(lowerText);
}

} // namespace propertyrows

void fillPropertiesAlphabetically(PropertyListView *view, const PropertyValueList *values,
                                  const QString &searchText)
{
    using namespace propertyrows;
    // The current row's in-cell editors are taken down while the row still exists; clear() then
    // deletes it.
    if (PropertyListViewItem *current = view->currentPropertyItem())
        current->removeAdornment();
    view->clear();
    if (values) {
        const QString lowerText = searchText.toLower();
        QHash<const AlphabeticGroup *, StudioListViewItem *> groups;
        for (PropertyValue *value : *values) {
            if (!value || !value->propertyClass())
                continue;
            if (!searchText.isEmpty() && !matchesAsOnePiece(value, lowerText))
                continue;
            const AlphabeticGroup &group = groupOf(value);
            StudioListViewItem *groupRow = groups.value(&group);
            // Made at the first value that needs it, so a group without matches has no row.
            // Creation order follows the values; the sort priority is what ranks the groups.
            if (!groupRow) {
                groupRow = new StudioListViewItem(view, lastTopLevelItem(view), QString::fromLatin1(group.name),
                                                  QString(), QString(), QString(), QString(), QString(), QString(),
                                                  QString());
                groupRow->setStyle(StudioListViewItem::SelectableSubtitleStyle);
                groupRow->setOpen(true);
                groupRow->setSortPriority(group.priority);
                groups.insert(&group, groupRow);
            }
            auto *row = new PropertyListViewItem(groupRow, nullptr, value, view->showBadges());
            view->setPropertyItem(value->propertyClass(), row);
        }
    }
    view->setGrouped(false);
}

// Works in a fixed order: reuse rows, delete those left over, drop empty groups, then add. Values
// without a row are only collected at first, so new rows do not enter the map while it still
// decides what is gone.
void updatePropertyRows(PropertyListView *view, const PropertyValueList *values)
{
    if (!view || !values)
        return;
    QSet<const PropertyListViewItem *> kept;
    QList<PropertyValue *> added;
    for (PropertyValue *value : *values) {
        const PropertyClass *property = value ? value->propertyClass() : nullptr;
        if (!property)
            continue;
        const auto found = view->propertyItems().find(property);
        // An entry may hold a null row, which is treated like a missing one.
        PropertyListViewItem *row = found != view->propertyItems().end() ? found->second : nullptr;
        if (row) {
            row->setPropertyValue(value);
            kept.insert(row);
        } else {
            added.append(value);
        }
    }
    // Rows of properties that are gone; the map is changed after the walk.
    QList<std::pair<const PropertyClass *, PropertyListViewItem *>> gone;
    for (const auto &[property, row] : view->propertyItems()) {
        if (row && !kept.contains(row))
            gone.append({property, row});
    }
    for (const auto &[property, row] : gone) {
        // The map entry is reset before the row is deleted, so it never points to a deleted row.
        view->setPropertyItem(property, nullptr);
        delete row;
    }
    if (view->isGrouped()) {
        // Runs backwards because each deletion shifts the items after it: going up, deleting item
        // 1 would move item 2 into its place and skip it.
        for (int i = view->topLevelItemCount() - 1; i >= 0; --i) {
            if (view->topLevelItem(i)->childCount() == 0)
                delete view->topLevelItem(i);
        }
    }
    for (PropertyValue *value : std::as_const(added)) {
        const PropertyClass *property = value->propertyClass();
        PropertyListViewItem *row = nullptr;
        if (view->isGrouped()) {
            // A property that names no group goes under the miscellaneous one.
            const QString group =
                property->group().isEmpty() ? PropertyListView::miscellaneousGroup : property->group();
            StudioListViewItem *groupRow = view->groupItem(group);
            row = new PropertyListViewItem(groupRow, lastChildItem(groupRow), value, view->showBadges());
        } else {
            row = new PropertyListViewItem(view, lastTopLevelItem(view), value, view->showBadges());
        }
        view->setPropertyItem(property, row);
    }
    // Reused rows repaint themselves only if their text changed; this refreshes the whole view,
    // including changed badges.
    view->triggerUpdate();
}
