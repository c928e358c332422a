#include "projectexplorer/core/vcsoutputlines.h"

#include "project/buildlogmodel.h"

namespace {

const QString toolPrefix = QStringLiteral("svn: ");
const QString warningPrefix = QStringLiteral("warning: ");
const QString unversionedPrefix = QStringLiteral("E200009: ");

} // namespace

VcsOutputLine classifyVcsOutputLine(const QString &line)
{
    if (!line.startsWith(toolPrefix))
        return {VcsOutputLine::Error, line};
    const QString rest = line.mid(toolPrefix.size());
    if (rest.startsWith(warningPrefix))
        return {VcsOutputLine::Warning, rest.mid(warningPrefix.size())};
    if (rest.startsWith(unversionedPrefix))
        return {VcsOutputLine::Warning, rest};
    return {VcsOutputLine::Error, rest};
}

QList<VcsOutputLine> classifyVcsOutput(const QString &output)
{
    QList<VcsOutputLine> lines;
    for (const QString &part : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.append(classifyVcsOutputLine(part));
    return lines;
}

int addVcsOutputToLog(BuildLogModel &log, const QString &output)
{
    const QList<VcsOutputLine> lines = classifyVcsOutput(output);
    for (const VcsOutputLine &line : lines) {
        if (line.kind == VcsOutputLine::Warning)
            log.addWarning(line.text);
        else
            log.addError(line.text);
    }
    return int(lines.size());
}
