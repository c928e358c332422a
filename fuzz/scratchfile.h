#pragma once

// For fuzz entries that need a file: one temporary file per process whose
// contents each input replaces.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// The path of the scratch file now holding `bytes`; empty when no file could
// be made.
inline QString scratchFileWith(const QByteArray &bytes)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return QString();
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    file.flush();
    return file.fileName();
}
