#pragma once

// The shared corpus of real input files (see its SOURCES.md) lies in
// "shared" beside the clone; a worktree sits one level deeper than the clone
// it belongs to. TESSARY_SHARED_CORPUS, when set, names the directory
// instead (and nothing else is looked for), so that a run can point at a
// copy or prove what happens without one. Empty when it is not there.

#include <QDir>
#include <QFileInfo>
#include <QString>

inline QString sharedCorpusOverride()
{
    return qEnvironmentVariable("TESSARY_SHARED_CORPUS");
}

inline QString sharedCorpusDirectory(const QString &sourceDirectory)
{
    const QString chosen = sharedCorpusOverride();
    if (!chosen.isEmpty())
        return QFileInfo(chosen).isDir() ? QDir::cleanPath(chosen) : QString();
    for (const char *relative : {"/../shared/corpus", "/../../shared/corpus"}) {
        const QString candidate = QDir::cleanPath(sourceDirectory + QLatin1String(relative));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return QString();
}
