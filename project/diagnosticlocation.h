#pragma once

#include <QDateTime>
#include <QString>

// Where a diagnostic or a result points: a file (or URL text) with line and
// column, the message as its title, and the severity as its kind. The
// headless counterpart of the IDE's bookmark record for the build log and
// the output parsers; the build log's window turns it into a bookmark when
// it asks the editor to open the place.
struct DiagnosticLocation
{
    // The kinds, which are also the build log's entry kinds.
    enum Kind { Message = 0, Remark = 1, Note = 2, Warning = 3, Error = 4, Fatal = 5 };

    QString url;         // empty: no place
    QString title;       // the message
    int line = -1;       // 1-based; -1 unknown
    int column = -1;     // 1-based; -1 unknown
    int kind = Message;
    int extent = 0;      // length of the marked text
    QString category;
    QDateTime firstDate; // when the diagnostic arrived

    bool operator==(const DiagnosticLocation &other) const = default;
};
