#pragma once

// The shared corpus of real input files (see its SOURCES.md) lies in
// "shared" beside the clone; a worktree sits one level deeper than the clone
// it belongs to. Empty when it is not there.

#include <QDir>
#include <QFileInfo>
#include <QString>

inline QString sharedCorpusDirectory(const QString &sourceDirectory)
{
    for (const char *relative : {"/../shared/corpus", "/../../shared/corpus"}) {
        const QString candidate = QDir::cleanPath(sourceDirectory + QLatin1String(relative));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}
