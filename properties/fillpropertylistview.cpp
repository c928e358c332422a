/*
 * Rebuilds the rows of a property list from a set of values. Each value has to pass the page,
 * group, filter word and set-only tests before it gets a row under a group row, which the view
 * supplies by name. The old rows go first even when no values are given, so a null list leaves the
 * view empty but still marked as grouped.
 */
#include "properties/fillpropertylistview.h"

#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"

#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"

#include <QStringList>

namespace {

// Different words may match in different places, one in the definition's search text and another
// in the value. The words must already be in lower case, as the caller makes them, because the
// value's text is lowered before comparing.
bool matchesEveryWord(const PropertyValue &value, const QStringList &words)
{
    const QString searchText = value.propertyClass()->searchText();
    const QString valueText = value.stringValue().toLower();
    for (const QString &word : words) {
        if (!searchText.contains(word) && !valueText.contains(word))
            return false;
    }
    return true;
}

// A value that is no project value gives false, so the set-only test never drops it.
bool unsetProjectValue(const PropertyValue &value)
{
    const auto *project = dynamic_cast<const ProjectPropertyValue *>(&value);
    return project && !project->isSet();
}

} // namespace

void fillPropertyListView(PropertyListView *view, const PropertyValueList *values, const QString &page,
                          const QString &filter, bool noFavorites, const QString &group, bool setOnly)
{
    if (!view)
        return;
    // No editor widget outlives the rows.
    if (PropertyListViewItem *current = view->currentPropertyItem())
        current->removeAdornment();
    view->clear();
    if (values) {
        const QStringList words = filter.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (PropertyValue *value : *values) {
            const PropertyClass *property = value ? value->propertyClass() : nullptr;
            if (!property)
                continue;
            // The group test uses the property's own group, so a favourite from another group is
            // still left out when one group is asked for.
            if ((!page.isEmpty() && property->page() != page) || (!group.isEmpty() && property->group() != group))
                continue;
            if ((!words.isEmpty() && !matchesEveryWord(*value, words)) || (setOnly && unsetProjectValue(*value)))
                continue;
            QString groupName = property->group().isEmpty() ? PropertyListView::miscellaneousGroup : property->group();
            if (!noFavorites && view->favoritesEnabled() && view->isFavorite(property->name()))
                groupName = PropertyListView::favoritesGroup;
            StudioListViewItem *groupRow = view->groupItem(groupName);
            // First among its siblings: the list's sorting puts it in place.
            auto *row = new PropertyListViewItem(groupRow, nullptr, value, view->showBadges());
            view->setPropertyItem(property, row);
        }
    }
    view->widenPropertyColumn();
    view->setGrouped(true);
}
