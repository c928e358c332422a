#pragma once

#include <QString>

class PropertyListView;
class PropertyValueList;

// Refills `view` from `values` (null: empty; the values stay the caller's
// and must outlive the rows): the values whose property page is `page` and
// whose group is `group` (any for an empty text), that match every word of
// `filter` (in the short title, description, choices or the value's text,
// compared in lower case), and with `setOnly` only the project values set
// somewhere. Each value becomes a row under the group row of its group
// ("(Miscellaneous)" when it has none), or under "(Favorites)" when the list
// offers favourites and it is one, unless `noFavorites`. Marks the list
// grouped.
void fillPropertyListView(PropertyListView *view, const PropertyValueList *values, const QString &page,
                          const QString &filter, bool noFavorites, const QString &group, bool setOnly);
