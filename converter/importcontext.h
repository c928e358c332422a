#pragma once

#include <QString>

// What the importers of one run share besides the options: the directory
// that relative paths of the command line lead from (wsconvert's working
// directory, which the converter never changes), and the device that the
// Eclipse tool options named last.
struct ImportContext
{
    QString baseDirectory;
    QString microcontroller;

    // The context of a run started in the process's working directory.
    static ImportContext inWorkingDirectory();

    // `path` as a file-system path: an absolute path stays as it is, a
    // relative one is taken from the base directory; an empty path stays empty.
    QString filePath(const QString &path) const { return pathFrom(baseDirectory, path); }
    static QString pathFrom(const QString &directory, const QString &path);
};
