/*
 * Adds result rows and parsed diagnostics to the plain log it derives from. Each result row is an
 * entry of that log plus a record in a list beside it, and a hash leads from the entry to the
 * record's position. terminated and setCounts use that hash to complete a row added earlier. Step
 * output takes another path: it is logged, then offered to the parser registered for its builder
 * number, so the parser should be set before the command starts.
 */
#include "build/plainstudiobuildlog.h"

#include "project/diagnosticparser.h"
#include "support/bookmark.h"

#include <QFileInfo>

PlainStudioBuildLog::PlainStudioBuildLog(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("BuildLog"));
}

PlainStudioBuildLog::~PlainStudioBuildLog() = default;

void PlainStudioBuildLog::clear()
{
    // Entries, records and index go together, as the index is keyed by entry pointers. The parsers
    // and the active flag survive.
    PlainBuildLog::clear();
    m_results.clear();
    m_resultIndex.clear();
    m_endedGroups.clear();
    m_firstSelections = 0;
}

BuildLogEntry *PlainStudioBuildLog::addResult(const QString &text, int flags, int stepCount, const QDateTime &start)
{
    BuildLogEntry *entry = PlainBuildLog::addMessage(0, nullptr, text, flags);
    // The size is read before the append, so it is the position of the new record: 0 for the first
    // row.
    m_resultIndex.insert(entry, m_results.size());
    m_results.append({text, flags, start, stepCount});
    return entry;
}

BuildLogEntry *PlainStudioBuildLog::addSuccess(const QString &text, int flags, const QDateTime &start, int stepCount)
{
    return addResult(text, flags, stepCount, start);
}

BuildLogEntry *PlainStudioBuildLog::addError(const QString &text, int flags)
{
    return addResult(text, flags, -1, QDateTime());
}

BuildLogEntry *PlainStudioBuildLog::addMessage(const QString &text, int flags)
{
    return addResult(text, flags, -1, QDateTime());
}

PlainStudioBuildLog::Result *PlainStudioBuildLog::resultOf(BuildLogEntry *entry)
{
    const auto found = m_resultIndex.constFind(entry);
    // An unknown entry must give null; a plain value lookup would return 0, the position of the
    // first row. The pointer holds only until the list next changes.
    return found == m_resultIndex.constEnd() ? nullptr : &m_results[*found];
}

void PlainStudioBuildLog::terminated(BuildLogEntry *entry)
{
    // Entries that are not result rows are ignored.
    if (Result *result = resultOf(entry))
        result->terminated = true;
}

void PlainStudioBuildLog::setCounts(BuildLogEntry *entry, int errors, int warnings, int notes)
{
    if (Result *result = resultOf(entry)) {
        result->errors = errors;
        result->warnings = warnings;
        result->notes = notes;
    }
}

void PlainStudioBuildLog::endGroup(const QString &result, const QString &badge)
{
    // Noted even when no group is open; "done" and "3" are kept as "done|3".
    m_endedGroups.append(result + QLatin1Char('|') + badge);
    // Result and badge are set while the group is still the current one; the call below then
    // closes it.
    if (BuildLogEntry *group = currentGroup())
        PlainBuildLog::endGroup(group, result, badge);
    PlainBuildLog::endGroup();
}

void PlainStudioBuildLog::setDiagnosticParser(int builderNumber, DiagnosticParser *parser)
{
    // Only the pointer is stored and never deleted here, so the owner must keep the parser alive
    // or remove it by passing null.
    if (parser)
        m_parsers.insert(builderNumber, parser);
    else
        m_parsers.remove(builderNumber);
}

void PlainStudioBuildLog::commandStarted(int builderNumber, const QString &workingDirectory,
                                         const QStringList &arguments)
{
    PlainBuildLog::commandStarted(builderNumber, workingDirectory, arguments);
    if (DiagnosticParser *parser = m_parsers.value(builderNumber)) {
        // The parser learns its directory and tool before the command's output arrives:
        // "/usr/bin/make" gives the name "make", an empty argument list an empty one.
        parser->setDirectory(workingDirectory);
        parser->setToolName(arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName());
    }
}

// Only a whole line or the first piece of a long one is read for a
// diagnostic, as the step runner promises.
void PlainStudioBuildLog::addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line,
                                    bool errorOutput, LinePiece piece)
{
    // The line itself is logged first, so a diagnostic follows the text it came from.
    PlainBuildLog::addOutput(builderNumber, stepItem, line, errorOutput, piece);
    DiagnosticParser *parser = m_parsers.value(builderNumber);
    if (!parser || piece == LinePiece::Continued || parser->ignoreLine(line))
        return;
    Bookmark diagnostic;
    // This goes straight to the base log, so a diagnostic becomes a message under the step but not
    // a result row.
    if (parser->parse(line, diagnostic, errorOutput))
        PlainBuildLog::addMessage(builderNumber, stepItem, diagnostic.title(), diagnostic.severity());
}

int PlainStudioBuildLog::kindCount(int kind) const
{
    int count = 0;
    // Counted afresh on each call, so there is no total to keep in step with clear. Messages
    // flagged NoCount are passed over.
    for (const Entry *entry : entries()) {
        if (entry->kind == Entry::Message && entry->messageKind() == kind && !(entry->flags & BuildLogFlag::NoCount))
            ++count;
    }
    return count;
}
