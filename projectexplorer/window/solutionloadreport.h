#pragma once

// How the Project window reports a solution that failed to load or link:
// a group in the build log, a box naming the file and the reader's message,
// and the error's source line opened in an editor. Without a position of
// its own the error is placed by the load's progress lines: the first
// "CMake Error at <file>:<line>" (a bare "CMakeLists.txt" being the file
// the solution names in "cmakelists_file_name"), and the device-tree
// compiler's "FATAL ERROR: Unable to parse input tree", which opens the
// solution's overlay file.

#include "support/path.h"

#include <QString>
#include <QStringList>

class QWidget;
class SolutionLoadError;

class SolutionLoadReport
{
public:
    explicit SolutionLoadReport(QWidget *parent) : m_parent(parent) {}

    struct Location {
        QString path;
        int line = -1; // 0-based
        int column = 0;
        bool deviceTreeFailed = false;
        bool valid() const { return !path.isEmpty() && line >= 0; }
    };

    // The full report of a failed load of `solutionFile`.
    void reportLoad(const SolutionLoadError &error, const QStringList &progressLines, const QString &solutionFile);
    // A failed link: the box and the location, no build-log group.
    void reportLink(const SolutionLoadError &error);

    // Where the error lies: its own position, else the progress lines.
    static Location locate(const SolutionLoadError &error, const QStringList &progressLines,
                           const QString &solutionFile);
    // The text of the box.
    static QString boxText(const SolutionLoadError &error);

private:
    QWidget *m_parent;
};
