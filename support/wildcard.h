#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// Wildcard patterns as the system's files and settings have always written
// them: the whole text must match; '*' matches any run of characters and '?'
// any one character, '/' and line ends included; "[...]" is a set of
// characters with ranges ("[a-c]"), negated by a leading '!' or '^'; a ']'
// directly after the opening (or the negation) is a member. Every other
// character, '\' included, stands for itself. A pattern with a '[' that is
// never closed is no valid wildcard and matches nothing. Case-sensitive
// unless asked otherwise.
//
// Every wildcard match in the system goes through here: Qt 6's own wildcard
// conversion differs (it treats '/' specially and knows no "[!...]").

// The regular-expression text (anchored at both ends) for a pattern.
QString wildcardToRegularExpression(const QString &pattern);

QRegularExpression wildcardExpression(const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

bool matchesWildcard(const QString &pattern, const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Patterns separated by ';', or by blanks when the text holds no ';'; each
// part is trimmed, empty parts are dropped. Case-sensitive.
QList<QRegularExpression> wildcardList(const QString &patterns);

// True when one of the expressions matches the whole text.
bool matchesWildcardList(const QList<QRegularExpression> &list, const QString &text);
