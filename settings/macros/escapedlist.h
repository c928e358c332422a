#pragma once

#include <QString>
#include <QStringList>

// The one list format of the system: items separated by ';', where '\' makes
// the next character literal, so an item may itself hold ';' or '\'.
QStringList splitEscapedList(const QString &text, bool keepEmpty);
QString joinEscapedList(const QStringList &list);
QString escapeListItem(const QString &item);

// A ';'-list in which separators inside quotes or behind an escaping
// backslash do not split; items keep their quotes and backslashes.
QStringList splitUnquotedList(const QString &text);

// The items of a ',' list such as a directive's names or values; empty items
// are dropped.
QStringList commaItems(const QString &text);

// Plain ';' join, nothing escaped.
QString joinSemicolonList(const QStringList &list);

// Items joined by single spaces for a command line: double quotes escaped
// with '\', items holding a space put between double quotes.
QString joinQuotedArguments(const QStringList &list);
