#pragma once

// Two more ways of filling a property list, used by the Properties window:
// alphabetically under three fixed groups, and updating the rows in place
// from a new list of values.

#include <QString>

class PropertyListView;
class PropertyValueList;

// Clears `view` and lists the values (null: none) under "Overridden
// Options" (project values set somewhere), "Default Options" (other project
// values) and "(Information)" (values of any other kind), each group made
// when first needed and kept in that order whatever the sort. With a
// search text a value stays only when the text, as one piece, occurs in
// its short title or its text (ignoring case). Marks the list not grouped.
void fillPropertiesAlphabetically(PropertyListView *view, const PropertyValueList *values,
                                  const QString &searchText);

// Shows `values` in the rows already there: a row whose property is in the
// new list takes the new value (keeping its place, selection and state),
// rows of properties that are gone are deleted (and, in a grouped list,
// group rows left empty), and values without a row get one under their
// group (grouped) or at the top level. Nothing for a null list.
void updatePropertyRows(PropertyListView *view, const PropertyValueList *values);
