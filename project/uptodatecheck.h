#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Builder;

// The file tests with which a step generator decides whether an output is up
// to date. Unless quiet, each says through the builder (may be null) why an
// output is out of date. Relative names are taken relative to the directory.

// Whether the output exists (and, when asked, is not empty); its path and
// modification time are stored.
bool outputFileExists(const QString &directory, const QString &fileName, QString &path, QDateTime &modified,
                      Builder *builder, bool quiet, bool testEmpty);

// Whether every dependency exists and is not newer than the output, compared
// in whole seconds. A dependency dated in the future is reported as clock
// skew and still compared.
bool dependenciesUpToDate(const QString &directory, const QString &outputName, const QDateTime &outputTime,
                          const QStringList &dependencies, Builder *builder, bool quiet);

// Appends one word of a make-style dependency rule with its escapes removed:
// "$$" stands for '$', and a backslash before a blank, '#' or ':' for that
// character; any other backslash stays.
void appendUnescapedDependencyToken(QStringList &list, const QString &token);
