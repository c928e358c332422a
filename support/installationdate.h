#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// When the product was installed: the earliest creation time among the
// installation's "bin", "html", "html/images", "include" and "lib"
// directories that exist (installDirectory()), worked out on the first call
// and kept for the process. Invalid when none of them exists.
QDateTime installationDate();

// The same over the given directories below `root`, not kept.
QDateTime earliestCreationTime(const QString &root, const QStringList &directories);

// A file's creation time: its birth time where the file system records
// one, else the time its status last changed. Invalid when it cannot be
// read.
QDateTime fileCreationTime(const QString &path);
