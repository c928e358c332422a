#pragma once

#include "support/path.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QDomDocument;
class QDomElement;

// The state of a breakpoint row. Editors and the Call Stack window draw
// their breakpoint marks from it.
enum BreakpointState : qint32 {
    // Removed from the debuggers and taken out of the window.
    BreakpointDeleted = 0,
    // Enabled; while debugging, placed in the current debugger.
    BreakpointEnabled = 1,
    // Kept, but not placed.
    BreakpointDisabled = 2,
    // Enabled, but the current debugger does not hold it.
    BreakpointNotSet = 3,
};

// What a breakpoint row stores: the description of a breakpoint (or of an
// exception the debugger can catch) without its placements in the running
// debuggers. The kinds follow from the fields: a source-line breakpoint has
// a file and no expression, an expression breakpoint (function or data) an
// expression, an address breakpoint an expression "0x..."; an exception has
// isBreakpoint false and its name in `expression`.
struct BreakpointRecord
{
    bool isBreakpoint = true;
    BreakpointState state = BreakpointEnabled;
    // Hits the debugger ignores before it stops.
    quint32 ignoreCount = 0;
    // The program stopped at this breakpoint (its row is drawn bold).
    bool hit = false;
    // Why the breakpoint is not set in a debugger; empty when it is.
    QString message;
    Path file;
    // Counted from 1; -1 for none.
    qint32 line = -1;
    bool useHardware = false;
    // Taken from the debugger when placed; shown read-only.
    bool permanent = false;
    // Stop every debugged program when this breakpoint is hit.
    bool stopAll = false;
    bool isFunctionBreakpoint = false;
    QString expression;
    // One of the debugger's action texts; empty for none.
    QString action;
    // The trigger type; empty stands for "Default".
    QString trigger;
    // The hardware breakpoint unit; empty for any.
    QString hardware;

    // The expression; "disassembly" without file and expression; else
    // "<file name>, line <line>". With hardware use " - <action>" and
    // " - <unit>" follow when they are not empty.
    QString displayText() const;
    // The action holds "Trace" (case-sensitive): the row gets the green marks.
    bool isTrace() const;
    // Line -1 matches any line; the file must be the same.
    bool matches(const Path &otherFile, int otherLine) const;
    // An address breakpoint: its shown text starts with "0x".
    bool isAddressBreakpoint() const { return displayText().startsWith(QLatin1String("0x")); }

    // "Breakpoint" or "Exception"; setTypeName changes nothing for other texts.
    QString typeName() const;
    void setTypeName(const QString &name);

    // "Default" is stored as an empty trigger.
    static QString storedTrigger(const QString &text);

    // Writes a property value's text through to the fields (the keys of the
    // properties dialog: "filename", "linenumber", "expression", "count",
    // "useHW", "hardware", "trigger", "action", "stopAll"); false for any
    // other key, which changes nothing.
    bool applyProperty(const QString &key, const QString &text);
};

// The session element of one breakpoint row: a "BreakpointListItem" element
// appended to `parent` with "counter", "group", "type", "state" (the state
// plus 1) and "expression", and for a breakpoint row also "filename"
// (relative to `directory` where it can be), "line", "useHWbreakpoint",
// "hardwareBreakpoint", "isFunctionBreakpoint", "trigger", "action" and
// "stopAll", in that order.
void writeBreakpointElement(QDomDocument &document, QDomElement &parent, const BreakpointRecord &record,
                            const QString &groupName, const QString &directory);

// Reads one "BreakpointListItem" element into `record`, in the stored order:
// "action", "counter", "type", then "state" minus 1 handed to `applyState`
// (which applies it while the other fields still hold what they held), then
// "expression", "trigger", "filename" (a relative name below `directory`),
// "line" ("-1" and other non-numbers give 0), "useHWbreakpoint",
// "hardwareBreakpoint", "isFunctionBreakpoint" and "stopAll". The "group"
// attribute is the caller's.
void readBreakpointElement(const QDomElement &element, const QString &directory, BreakpointRecord &record,
                           const std::function<void(int state)> &applyState);

// Numbers of the session as the window reads them: decimal digits only,
// 0 for anything else (also for a sign).
quint32 sessionUnsigned(const QString &text);
// A ';' list of the session with its empty parts left out.
QStringList splitSessionList(const QString &text);

// The Breakpoints window's session element besides the breakpoint rows.
struct BreakpointSessionContents
{
    // "groups" split, in order.
    QStringList groups;
    QString activeGroup;
    // The "BreakpointListItem" elements to make rows of, in document order,
    // with their group: state 2, 3 or 4 and a group name without
    // "Exceptions".
    QList<QPair<QDomElement, QString>> breakpoints;
};

// Reads the window's element: the groups, the active group, the breakpoint
// elements to restore and the "Exceptions" sets, each inserted into
// `exceptionSets` unless its group is a key already (the first one counts).
BreakpointSessionContents readBreakpointSession(const QDomElement &element,
                                                QMap<QString, QStringList> &exceptionSets);

// Sets "groups" and "active_group" on the window's element.
void writeBreakpointGroups(QDomElement &element, const QStringList &groups, const QString &activeGroup);
// Appends the "Exceptions" element: one "Group" per exception group with
// its enabled exceptions.
void writeExceptionSets(QDomDocument &document, QDomElement &element,
                        const QList<QPair<QString, QStringList>> &sets);

// The dialogs' list filter: the text, trimmed, is a case-sensitive wildcard
// that must match a beginning of an entry; a blank text keeps every entry.
QStringList filterBreakpointChoices(const QString &text, const QStringList &entries);
