/*
 * Works out from the line prefixes what each line of output should become, then compares that with
 * the classifier's list and with the entries added to a build log. The log part opens a group
 * first, since the new entries must land in it, and closes it last.
 */
#include "fuzz/vcsoutputfuzz.h"

#include "project/buildlogmodel.h"
#include "projectexplorer/core/vcsoutputlines.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// What one raw line must give, worked out here from the prefixes.
VcsOutputLine expected(const QString &line)
{
    const QString tool = QStringLiteral("svn: ");
    if (!line.startsWith(tool))
        return {VcsOutputLine::Error, line};
    // "svn: warning: x" gives the warning "x", while "svn: E200009: x" is a warning that keeps its
    // code. Lines without "svn: " are errors, kept whole.
    const QString rest = line.mid(tool.size());
    if (rest.startsWith(QLatin1String("warning: ")))
        return {VcsOutputLine::Warning, rest.mid(9)};
    if (rest.startsWith(QLatin1String("E200009: ")))
        return {VcsOutputLine::Warning, rest};
    return {VcsOutputLine::Error, rest};
}

void classify(const QString &output)
{
    QList<VcsOutputLine> wanted;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            wanted.append(expected(line));
    }
    check(classifyVcsOutput(output) == wanted);

    BuildLogModel log;
    BuildLogEntry *group = log.beginGroup(QStringLiteral("Received VCS results for ."), 0x10000000);
    check(addVcsOutputToLog(log, output) == int(wanted.size()));
    check(log.currentGroup() == group);
    check(group->childCount() == int(wanted.size()));
    int warnings = 0;
    int errors = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        const BuildLogEntry &entry = *group->children()[std::size_t(i)];
        const bool warning = wanted[i].kind == VcsOutputLine::Warning;
        // In the log, kind 3 is a warning and kind 4 an error.
        check(entry.kind() == (warning ? 3 : 4));
        check(entry.messageText() == wanted[i].text);
        check(entry.childCount() == 0);
        (warning ? warnings : errors)++;
    }
    check(group->warningCount() == warnings && group->errorCount() == errors);
    log.endGroup(QString());
    // Anything added outside the group would show up here as a second top-level entry.
    check(log.topLevel().size() == 1);
}

} // namespace

int fuzzVcsOutput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Latin-1 turns every byte into a character of its own, while UTF-8 decoding replaces
    // malformed sequences, so the two texts can differ.
    classify(QString::fromLatin1(bytes));
    classify(QString::fromUtf8(bytes));
    return 0;
}
