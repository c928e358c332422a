#pragma once

// The source of the rows of a type-to-narrow list and the record of one row.
// A chooser asks its iterator once per change of the typed text and shows
// the records in the order returned; it never filters or sorts them itself.

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>

class MatchIterator
{
public:
    // One row: copied freely (texts and icon are shared between copies).
    struct Match
    {
        // (start, length) character ranges of `text` that matched the
        // filter, in any order, possibly overlapping; drawn in red.
        QList<QPair<int, int>> ranges;
        // What the row shows; default choice, duplicate suppression and
        // selection by text compare it.
        QString text;
        // What the row stands for (a project name, a full path).
        QString value;
        // Carried for the client; the chooser does not read it.
        QString detail;
        // A number of the client's own.
        int kind = 0;
        // Drawn at the right end of the row; empty for none.
        QString badge;
        // Drawn at the left end of the row; null for none.
        QPixmap icon;
        // The entry's position in its source.
        int index = -1;
        // First sort key where a list of matches is sorted.
        int rank = 0;
    };

    virtual ~MatchIterator();

    // The matches of `filter` (lower-case and simplified by the caller) in
    // the order the rows are to be shown.
    virtual QList<Match> matches(const QString &filter) = 0;
};
