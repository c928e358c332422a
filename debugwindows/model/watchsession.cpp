/*
 * Saves a watch window's list to XML, reads it back, and keeps a watch's line in step with edits
 * to its source file. write and read must agree on element and attribute names, and both need the
 * same kind of directory, since file names are stored relative to it where possible. read fills
 * gaps with defaults rather than failing.
 */
#include "debugwindows/model/watchsession.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>

namespace {

QString storedFileName(const QString &directory, const Path &file)
{
    if (file.isEmpty())
        return QString();
    return relativeOrAbsolutePath(directory, file.toString());
}

Path restoredFileName(const QString &directory, const QString &text)
{
    // Without this test an empty name would be joined to the directory and come back as the folder
    // itself.
    if (text.isEmpty())
        return Path();
    QString name = text;
    // Done before the path is examined, because a backslash separates folders only on Windows.
    // With directory "/work/proj", "..\src\main.c" becomes "/work/src/main.c".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(name))
        name = directory + QLatin1Char('/') + name;
    return Path(QDir::cleanPath(name));
}

// A decimal attribute; `fallback` when it is absent or no number.
qint64 decimalAttribute(const QDomElement &element, const QString &name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = element.attribute(name).toLongLong(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

namespace WatchSessionCodec {

void write(QDomDocument &document, QDomElement &parent, const QString &directory, const WatchSession &session)
{
    QDomElement watches = document.createElement(QStringLiteral("Watches"));
    watches.setAttribute(QStringLiteral("active"), session.active ? QStringLiteral("1") : QStringLiteral("0"));
    // Written even when empty, so a session that was saved and read back has hasUpdate set.
    watches.setAttribute(QStringLiteral("update"), session.update);
    for (const WatchDefinition &watch : session.watches) {
        QDomElement point = document.createElement(QStringLiteral("Watchpoint"));
        point.setAttribute(QStringLiteral("filename"), storedFileName(directory, watch.file));
        point.setAttribute(QStringLiteral("linenumber"), QString::number(watch.line));
        point.setAttribute(QStringLiteral("name"), watch.name);
        point.setAttribute(QStringLiteral("expression"), watch.expression);
        point.setAttribute(QStringLiteral("radix"), QString::number(watch.radix));
        // There is no attribute for formatChosen itself; read infers it from the presence of
        // these.
        if (watch.formatChosen) {
            point.setAttribute(QStringLiteral("numelements"), QString::number(watch.elementCount));
            point.setAttribute(QStringLiteral("evalMode"), QString::number(watch.displayMode));
            point.setAttribute(QStringLiteral("list"), watch.listNextField);
        }
        watches.appendChild(point);
    }
    parent.appendChild(watches);
}

WatchSession read(const QDomElement &parent, const QString &directory)
{
    WatchSession session;
    const QDomElement watches = parent.firstChildElement(QStringLiteral("Watches"));
    if (watches.isNull())
        return session;
    session.active = watches.attribute(QStringLiteral("active")) == QLatin1String("1");
    // Tells an empty update text from an absent one, which attribute() alone would both give as
    // empty.
    session.hasUpdate = watches.hasAttribute(QStringLiteral("update"));
    session.update = watches.attribute(QStringLiteral("update"));
    for (QDomElement point = watches.firstChildElement(QStringLiteral("Watchpoint")); !point.isNull();
         point = point.nextSiblingElement(QStringLiteral("Watchpoint"))) {
        WatchDefinition watch;
        watch.name = point.attribute(QStringLiteral("name"));
        watch.expression = point.attribute(QStringLiteral("expression"));
        if (watch.name.isEmpty() || watch.expression.isEmpty())
            continue;
        watch.file = restoredFileName(directory, point.attribute(QStringLiteral("filename")));
        watch.line = int(decimalAttribute(point, QStringLiteral("linenumber"), 0));
        watch.radix = int(decimalAttribute(point, QStringLiteral("radix"), 0));
        // 0 stands for an absent or unreadable radix as well as a stored 0.
        if (watch.radix == 0)
            watch.radix = -1;
        watch.elementCount = decimalAttribute(point, QStringLiteral("numelements"), 0);
        const bool hasMode = point.hasAttribute(QStringLiteral("evalMode"));
        const bool hasList = point.hasAttribute(QStringLiteral("list"));
        if (hasMode)
            watch.displayMode = int(decimalAttribute(point, QStringLiteral("evalMode"), 0));
        if (hasList)
            watch.listNextField = point.attribute(QStringLiteral("list"));
        // An element count of 0 proves nothing by itself, but evalMode or list counts even when
        // its value is 0 or empty.
        watch.formatChosen = watch.elementCount != 0 || hasMode || hasList;
        session.watches.append(watch);
    }
    return session;
}

} // namespace WatchSessionCodec

bool watchLineAfterEdit(int &contextLine, int line, int delta)
{
    if (delta > 0) {
        if (contextLine >= line)
            contextLine += delta;
        return true;
    }
    // Widened before negating, since the lowest int has no positive counterpart. A delta of 0
    // gives an empty range, and the watch stays put.
    const qint64 count = -qint64(delta);
    // Deleting 3 lines at 10 removes 10 to 12: a watch on 11 is lost, one on 13 moves to 10.
    if (contextLine >= line && contextLine < line + count)
        return false;
    if (contextLine >= line + count)
        contextLine -= int(count);
    return true;
}
