#pragma once

// The new-project dialog's template list as data: the groups of the chosen
// grouping column in list order, each with its rows (an entry may have two
// rows, one under its board maker and one under its CPU maker), the texts
// and visibility the search gives, the first-row flag and the empty-list
// message. The dialog turns it into rows; tests read it directly.

#include "projectexplorer/core/templateentryreader.h"

#include <QList>
#include <QString>

#include <functional>

struct TemplateListRow
{
    int entry = -1; // index into the entry list
    QString texts[3];
    bool visible = true;
};

struct TemplateListGroup
{
    QString name;
    int sortKey = 0;
    bool visible = false;
    bool first = false;
    QList<TemplateListRow> rows; // in list order
};

struct TemplateListOptions
{
    int groupingColumn = 0;
    QString searchText;
    // Adding to an open solution lists only compatible templates; without
    // a check none.
    bool addToSolution = false;
    std::function<bool(quint32 templateTarget)> isTargetCompatible;
    // The framework maker's group comes second ("Generic" first); empty: none.
    QString frameworkMaker;
};

struct TemplateListModel
{
    QList<TemplateListGroup> groups; // in list order
    QString emptyMessage;
};

// The group name of an entry's row in the grouping column.
QString templateGroupName(const ProjectTemplateEntry &entry, int groupingColumn);
// The board name as shown ("_EK" becomes "-EK").
QString shownBoardName(const QString &board);
TemplateListModel buildTemplateList(const TemplateEntryList &entries, const TemplateListOptions &options);
