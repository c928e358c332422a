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

// How much of the text a pattern must match: all of it (the rule of the
// system's wildcards), or any part of it where a setting says so.
enum class WildcardMatch { WholeText, Search };

// The regular-expression text for a pattern (anchored at both ends when the
// whole text must match).
QString wildcardToRegularExpression(const QString &pattern, WildcardMatch match = WildcardMatch::WholeText);

QRegularExpression wildcardExpression(const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive,
                                      WildcardMatch match = WildcardMatch::WholeText);

bool matchesWildcard(const QString &pattern, const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive,
                     WildcardMatch match = WildcardMatch::WholeText);

// Patterns separated by ';', or by blanks when the text holds no ';'; each
// part is trimmed, empty parts are dropped. Case-sensitive.
QList<QRegularExpression> wildcardList(const QString &patterns);

// True when one of the expressions matches the whole text.
bool matchesWildcardList(const QList<QRegularExpression> &list, const QString &text);
