#pragma once

#include "support/path.h"

#include <QList>
#include <QString>

class QDomDocument;
class QDomElement;

// One watch as the session file keeps it: where its expression is
// evaluated, its name and expression, and the display settings chosen for
// it.
struct WatchDefinition
{
    Path file;
    int line = 0;
    QString name;
    QString expression;
    // A display format; -1 the debugger's default.
    int radix = -1;
    // The display settings below were chosen for the row.
    bool formatChosen = false;
    qint64 elementCount = 0;
    int displayMode = 0;
    QString listNextField;
};

// What a Watch window keeps in the session file: whether it is the current
// Watch window, the text of its update period, and its watches in order.
struct WatchSession
{
    bool active = false;
    // Absent in a file that has no "update" attribute.
    bool hasUpdate = false;
    QString update;
    QList<WatchDefinition> watches;
};

// The session element of a Watch window: "Watches" with "active" and
// "update", one "Watchpoint" per watch with "filename" (relative to the
// session file's folder when it can be), "linenumber", "name", "expression",
// "radix" and, for chosen display settings, "numelements", "evalMode" and
// "list".
namespace WatchSessionCodec {

// Appends the "Watches" element to `parent`.
void write(QDomDocument &document, QDomElement &parent, const QString &directory, const WatchSession &session);
// Reads the "Watches" child of `parent` (none: an empty session). Relative
// file names are taken against `directory`; an absent line is 0, a radix of
// 0 or one that is no number is the default (-1); watches lacking a name or
// an expression are skipped.
WatchSession read(const QDomElement &parent, const QString &directory);

} // namespace WatchSessionCodec

// The line of a watch set in a file after lines of that file were inserted
// (`delta` above 0) or deleted (`delta` 0 or below) at `line`. False when
// the watch's own line was deleted; `contextLine` is then unchanged.
bool watchLineAfterEdit(int &contextLine, int line, int delta);
