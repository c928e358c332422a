#pragma once

#include <QString>
#include <QStringList>

// True when one of the wildcard patterns (support/wildcard.h, case-sensitive)
// matches the whole text; false for an empty list.
bool matchesAnyWildcard(const QString &text, const QStringList &patterns);

// "." for an empty text, else the text.
QString dotIfEmpty(const QString &text);
