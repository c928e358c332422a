#pragma once

// The thirteen read-only property definitions that describe a row's
// source-control status in the properties window ("sccs_provider_name" ...
// "sccs_last_author", page "Source Control", group "(Source Control
// Status)"), made once and kept for the process, and the values of a
// controlled row built on them.

#include <QList>

#include <memory>

class PropertyClass;
class PropertyValueList;
struct SourceControlStatus;
struct SourceControlStatusContext;

const QList<const PropertyClass *> &sourceControlPropertyDefinitions();

// Appends the status values of the record to the list, one read-only value
// per definition, in their fixed order.
void appendSourceControlValues(PropertyValueList &list, const SourceControlStatus &record,
                               const SourceControlStatusContext &context);
