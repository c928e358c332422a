/*
 * Moves breakpoint records between memory, the session's XML and the texts of the properties
 * dialog, and filters the dialogs' choice lists. readBreakpointSession picks the elements to
 * restore; readBreakpointElement then fills a record from one of them and hands its state to a
 * callback instead of storing it. writeBreakpointElement is the counterpart, so both must agree on
 * attribute names, on "true" and "false" for flags and on the state being stored one higher.
 * Numbers from the session and the dialog pass through sessionUnsigned, which turns unusable text
 * into 0 rather than failing.
 */
#include "debugwindows/model/breakpointrecord.h"

#include "support/wildcard.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>

namespace {

QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// A missing attribute reads as an empty text and therefore as false, like anything but the exact
// lower-case "true".
bool flagOf(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name)) == QLatin1String("true");
}

QString textOf(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name));
}

// A session file name: relative names lie below the session's directory.
// An empty name (expression and address breakpoints) stays empty.
Path sessionFile(const QString &name, const QString &directory)
{
    if (name.isEmpty())
        return Path();
    // With the directory "/prj", "src/a.c" becomes "/prj/src/a.c", while "/lib/b.c" is taken as it
    // stands.
    if (QFileInfo(name).isRelative())
        return Path(directory + QLatin1Char('/') + name);
    return Path(name);
}

// The write-through of one property of the properties dialog.
struct PropertyWrite
{
    const char *key;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // record comes in as an argument.
    void (*write)(BreakpointRecord &record, const QString &text);
};

// The dialog's flags are compared with "Yes", not with the session's "true", and any other text
// clears them. Numbers follow the session's rule: a line typed as "12" gives 12, "12a" gives 0.
const PropertyWrite propertyWrites[] = {
    {"filename", [](BreakpointRecord &s, const QString &t) { s.file = Path(t); }},
    {"linenumber", [](BreakpointRecord &s, const QString &t) { s.line = qint32(sessionUnsigned(t)); }},
    {"expression", [](BreakpointRecord &s, const QString &t) { s.expression = t; }},
    {"count", [](BreakpointRecord &s, const QString &t) { s.ignoreCount = sessionUnsigned(t); }},
    {"useHW", [](BreakpointRecord &s, const QString &t) { s.useHardware = t == QLatin1String("Yes"); }},
    {"hardware", [](BreakpointRecord &s, const QString &t) { s.hardware = t; }},
    {"trigger", [](BreakpointRecord &s, const QString &t) { s.trigger = BreakpointRecord::storedTrigger(t); }},
    {"action", [](BreakpointRecord &s, const QString &t) { s.action = t; }},
    {"stopAll", [](BreakpointRecord &s, const QString &t) { s.stopAll = t == QLatin1String("Yes"); }},
};

} // namespace

QString BreakpointRecord::displayText() const
{
    // isAddressBreakpoint tests how this text starts, so putting anything in front of the
    // expression would change which rows count as address breakpoints.
    QString text;
    if (!expression.isEmpty())
        text = expression;
    else if (file.isEmpty())
        text = QStringLiteral("disassembly");
    else
        text = QStringLiteral("%1, line %2").arg(file.fileName()).arg(line);
    if (useHardware) {
        if (!action.isEmpty())
            text += QLatin1String(" - ") + action;
        if (!hardware.isEmpty())
            text += QLatin1String(" - ") + hardware;
    }
    return text;
}

bool BreakpointRecord::isTrace() const
{
    return action.contains(QLatin1String("Trace"));
}

bool BreakpointRecord::matches(const Path &otherFile, int otherLine) const
{
    // The cheap line test comes first, so paths are compared only for rows whose line fits.
    return (otherLine == -1 || otherLine == line) && otherFile == file;
}

QString BreakpointRecord::typeName() const
{
    return isBreakpoint ? QStringLiteral("Breakpoint") : QStringLiteral("Exception");
}

void BreakpointRecord::setTypeName(const QString &name)
{
    // An unknown or missing type leaves the flag as it was, so a freshly made record stays a
    // breakpoint.
    if (name == QLatin1String("Breakpoint"))
        isBreakpoint = true;
    else if (name == QLatin1String("Exception"))
        isBreakpoint = false;
}

QString BreakpointRecord::storedTrigger(const QString &text)
{
    // The session reader and the dialog's "trigger" row both come through here, so a record holds
    // the default in one form only.
    return text == QLatin1String("Default") ? QString() : text;
}

bool BreakpointRecord::applyProperty(const QString &key, const QString &text)
{
    // The keys in the table are unique, so the first hit settles it.
    for (const PropertyWrite &row : propertyWrites) {
        if (key == QLatin1String(row.key)) {
            row.write(*this, text);
            return true;
        }
    }
    return false;
}

quint32 sessionUnsigned(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // The digits are checked by hand because toUInt alone would also take a leading plus sign.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    // 4294967295 is the largest number kept; 4294967296 no longer fits, clears ok and gives 0.
    const quint32 value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

QStringList splitSessionList(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void writeBreakpointElement(QDomDocument &document, QDomElement &parent, const BreakpointRecord &record,
                            const QString &groupName, const QString &directory)
{
    QDomElement element = document.createElement(QStringLiteral("BreakpointListItem"));
    element.setAttribute(QStringLiteral("counter"), QString::number(record.ignoreCount));
    element.setAttribute(QStringLiteral("group"), groupName);
    element.setAttribute(QStringLiteral("type"), record.typeName());
    // Enabled (1) is written as "2". The widening to qint64 keeps the addition clear of the 32-bit
    // limit.
    element.setAttribute(QStringLiteral("state"), QString::number(qint64(record.state) + 1));
    element.setAttribute(QStringLiteral("expression"), record.expression);
    if (record.isBreakpoint) {
        // An empty file is written as an empty attribute instead of being made relative, and
        // sessionFile turns that back into an empty Path.
        const QString file = record.file.toString();
        element.setAttribute(QStringLiteral("filename"),
                             file.isEmpty() ? QString() : relativeOrAbsolutePath(directory, file));
        element.setAttribute(QStringLiteral("line"), QString::number(record.line));
        element.setAttribute(QStringLiteral("useHWbreakpoint"), flagText(record.useHardware));
        element.setAttribute(QStringLiteral("hardwareBreakpoint"), record.hardware);
        element.setAttribute(QStringLiteral("isFunctionBreakpoint"), flagText(record.isFunctionBreakpoint));
        element.setAttribute(QStringLiteral("trigger"), record.trigger);
        element.setAttribute(QStringLiteral("action"), record.action);
        element.setAttribute(QStringLiteral("stopAll"), flagText(record.stopAll));
    }
    // Until it is appended, the new element belongs to the document but is not part of its tree.
    parent.appendChild(element);
}

// Missing attributes fall back to defaults, so a partial element still gives a usable record. The
// fields state, hit, message and permanent are not assigned here.
void readBreakpointElement(const QDomElement &element, const QString &directory, BreakpointRecord &record,
                           const std::function<void(int state)> &applyState)
{
    record.action = textOf(element, "action");
    record.ignoreCount = sessionUnsigned(textOf(element, "counter"));
    record.setTypeName(textOf(element, "type"));
    // Stored one above the state; taken in unsigned arithmetic, so "0" gives
    // -1 and the largest numbers cannot overflow.
    const int state = int(sessionUnsigned(textOf(element, "state")) - 1u);
    // Without a callback the stored state is dropped. When it runs, action, ignore count and type
    // are already the new ones.
    if (applyState)
        applyState(state);
    record.expression = textOf(element, "expression");
    record.trigger = BreakpointRecord::storedTrigger(textOf(element, "trigger"));
    record.file = sessionFile(textOf(element, "filename"), directory);
    record.line = qint32(sessionUnsigned(textOf(element, "line")));
    record.useHardware = flagOf(element, "useHWbreakpoint");
    record.hardware = textOf(element, "hardwareBreakpoint");
    record.isFunctionBreakpoint = flagOf(element, "isFunctionBreakpoint");
    record.stopAll = element.hasAttribute(QStringLiteral("stopAll")) && flagOf(element, "stopAll");
}

BreakpointSessionContents readBreakpointSession(const QDomElement &element,
                                                QMap<QString, QStringList> &exceptionSets)
{
    BreakpointSessionContents contents;
    contents.groups = splitSessionList(textOf(element, "groups"));
    contents.activeGroup = textOf(element, "active_group");
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("BreakpointListItem")) {
            // This is the stored number, one above the enum: 2 to 4 mean enabled, disabled and not
            // set. A deleted row (1) and an unreadable state (0) are passed over.
            const quint32 state = sessionUnsigned(textOf(child, "state"));
            const QString group = textOf(child, "group");
            if (state >= 2 && state <= 4 && !group.contains(QLatin1String("Exceptions")))
                contents.breakpoints.append({child, group});
        } else if (child.tagName() == QLatin1String("Exceptions")) {
            for (QDomElement set = child.firstChildElement(); !set.isNull(); set = set.nextSiblingElement()) {
                const QString group = textOf(set, "group");
                // Sets the caller put into the map before the call win as well, not only earlier
                // ones in the document.
                if (!exceptionSets.contains(group))
                    exceptionSets.insert(group, splitSessionList(textOf(set, "set")));
            }
        }
    }
    return contents;
}

void writeBreakpointGroups(QDomElement &element, const QStringList &groups, const QString &activeGroup)
{
    element.setAttribute(QStringLiteral("groups"), groups.join(QLatin1Char(';')));
    element.setAttribute(QStringLiteral("active_group"), activeGroup);
}

// The element is appended even when there are no sets. A group with no names is still written and
// reads back as a key with an empty list, which is not the same as a group that is absent.
void writeExceptionSets(QDomDocument &document, QDomElement &element,
                        const QList<QPair<QString, QStringList>> &sets)
{
    QDomElement exceptions = document.createElement(QStringLiteral("Exceptions"));
    for (const auto &[group, names] : sets) {
        QDomElement entry = document.createElement(QStringLiteral("Group"));
        entry.setAttribute(QStringLiteral("group"), group);
        entry.setAttribute(QStringLiteral("set"), names.join(QLatin1Char(';')));
        exceptions.appendChild(entry);
    }
    element.appendChild(exceptions);
}

QStringList filterBreakpointChoices(const QString &text, const QStringList &entries)
{
    const QString pattern = text.trimmed();
    if (pattern.isEmpty())
        return entries;
    // The pattern must match a beginning of the entry, not all of it.
    const QRegularExpression expression = wildcardExpression(pattern, Qt::CaseSensitive, WildcardMatch::Search);
    // Anchoring at offset 0 keeps the search from moving further into the entry: "ab" keeps "abc"
    // but drops "cab", and also "Abc" because of its case.
    QStringList kept;
    for (const QString &entry : entries)
        if (expression.match(entry, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            kept.append(entry);
    return kept;
}
