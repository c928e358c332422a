#pragma once

// How a provider's command output becomes "Version Control" log entries:
// each non-empty line is exactly one warning or one error. A line starting
// "svn: " loses those five characters; the rest is a warning without its
// "warning: " prefix, a warning kept whole when it starts "E200009: "
// (an unversioned path, which the status of a new file reports), and an
// error otherwise. Any other line is an error as it is.

#include <QList>
#include <QString>

class BuildLogModel;

struct VcsOutputLine
{
    enum Kind { Warning, Error };
    Kind kind = Error;
    QString text;
    bool operator==(const VcsOutputLine &) const = default;
};

VcsOutputLine classifyVcsOutputLine(const QString &line);
// The output split at '\n', empty parts dropped, each classified.
QList<VcsOutputLine> classifyVcsOutput(const QString &output);
// Adds the classified lines to the log's current group; the count added.
int addVcsOutputToLog(BuildLogModel &log, const QString &output);
