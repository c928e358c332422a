/*
 * Turns one SARIF log from build output into display lines and diagnostics. addSarifResults hands
 * the text to SARIF::readResults, which passes results to a SarifEntries sink; the sink builds a
 * Bookmark and a coloured line from each and holds them until the read has ended without an
 * exception. Only then do they go to the BuildLogModel. SarifPieces works ahead of this, joining a
 * log that arrives in several pieces and telling when its text is complete.
 */
#include "project/sarifresults.h"

#include "project/buildlogmodel.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"
#include "support/sarif.h"

#include <QUrl>

#include <limits>
#include <vector>

namespace {

// The comparison is exact and case-sensitive; an empty or unknown level falls to Message.
int kindOfLevel(const QString &level)
{
    if (level == QLatin1String("warning"))
        return Bookmark::Warning;
    if (level == QLatin1String("error"))
        return Bookmark::Error;
    if (level == QLatin1String("note"))
        return Bookmark::Note;
    return Bookmark::Message;
}

int clampedDifference(int high, int low)
{
    // Subtracting in 64 bits keeps extreme columns from overflowing: 2147483647 minus -1 is
    // 2147483648, which is then clamped to 2147483647.
    const qint64 difference = qint64(high) - qint64(low);
    return int(qBound(qint64(std::numeric_limits<int>::min()), difference,
                      qint64(std::numeric_limits<int>::max())));
}

// The location of one result; false for a result without a message.
bool readResult(const JSON::Object &result, const QString &directory, Bookmark &location,
                QString &level, QString &rule)
{
    const QString &message = JSON::Value::stringAt(result, QStringLiteral("message.text"));
    // Only a null text refuses the result; one that is empty but not null still counts as a
    // message.
    if (message.isNull())
        return false;
    level = JSON::Value::stringAt(result, QStringLiteral("level"));
    rule = JSON::Value::stringAt(result, QStringLiteral("ruleId"));
    location.setTitle(message);
    location.setSeverity(kindOfLevel(level));
    const JSON::Object &physical = JSON::Value::objectAt(result, QStringLiteral("locations[0]physicalLocation"));
    if (JSON::Value::isMissing(physical)) {
        // A result without a physical location is still reported, with line -1 and no URL set.
        location.setLine(-1);
        return true;
    }
    location.setUrl(sarifLocationPath(JSON::Value::stringAt(physical, QStringLiteral("artifactLocation.uri")),
                                     directory));
    const SARIF::Region region = SARIF::readSarifRegion(JSON::Value::objectAt(physical, QStringLiteral("region")));
    location.setLine(region.startLine);
    location.setColumn(region.startColumn);
    // The end column is exclusive here: columns 5 to 9 give a length of 4.
    location.setLength(clampedDifference(region.endColumn, region.startColumn));
    return true;
}

} // namespace

QString sarifResultText(const QString &level, const QString &message, const QString &rule)
{
    QString text = QStringLiteral("\x1b[1m") + level + QStringLiteral("\x1b[22m: ") + message;
    // Leaving out a rule equal to the level avoids lines such as "warning: text [warning]".
    if (!rule.isEmpty() && rule != level)
        text += QStringLiteral(" \x1b[3m[") + rule + QLatin1Char(']');
    return text;
}

QString sarifLocationPath(const QString &uri, const QString &directory)
{
    if (uri.isEmpty())
        return uri;
    const QUrl url(uri);
    // Must precede the scheme test below, which would hand a file: URI back unconverted.
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!url.isValid() || !url.scheme().isEmpty() || uri.startsWith(QLatin1Char('/')) || directory.isEmpty())
        return uri;
    QString base = directory;
    // URL resolution replaces whatever follows the last slash: "a.c" against "/src/" gives
    // "/src/a.c", but against "/src" it would give "/a.c".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl resolved = QUrl::fromLocalFile(base).resolved(url);
    return resolved.isLocalFile() ? resolved.toLocalFile() : uri;
}

void logSarifFailure(const QString &reason)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "parse of SARIF log failed - %s", reason.toUtf8().constData());
}

namespace {

// The output lines and diagnostics of one log, made as its results are read
// (each result's JSON dropped once they are made) and added only once the
// whole log has read: a log that turns out broken adds none of them.
class SarifEntries : public SARIF::ResultSink
{
public:
    explicit SarifEntries(const QString &directory) : m_directory(directory) {}

    void take(const JSON::Object &result) override
    {
        Entry entry;
        QString level;
        QString rule;
        if (!readResult(result, m_directory, entry.location, level, rule))
            return;
        entry.text = sarifResultText(level, entry.location.title(), rule);
        m_entries.push_back(std::move(entry));
    }

    void dropTaken() override { m_entries.clear(); }

    void addTo(BuildLogModel &log, int builderNumber, BuildLogEntry *stepEntry, DiagnosticToolKind generator) const
    {
        // Each output line is added just before its diagnostic, in the order the results were
        // taken.
        for (const Entry &entry : m_entries) {
            log.addPlainOutput(builderNumber, entry.text, 0, entry.location, generator);
            log.addProcessedOutput(builderNumber, stepEntry, entry.location);
        }
    }

private:
    struct Entry
    {
        QString text;
        Bookmark location;
    };

    QString m_directory;
    std::vector<Entry> m_entries;
};

} // namespace

void addSarifResults(BuildLogModel &log, int builderNumber, BuildLogEntry *stepEntry, const QString &text,
                     DiagnosticToolKind generator, const QString &directory)
{
    SarifEntries entries(directory);
    try {
        SARIF::readResults(text, entries);
    } catch (const HException &failure) {
        logSarifFailure(failure.text());
        log.addPlainOutput(builderNumber, text, 0, Bookmark(), generator);
        return;
    }
    // Outside the try block, so that an exception raised while adding to the log is not reported
    // as a parse failure.
    entries.addTo(log, builderNumber, stepEntry, generator);
}

// String, escape and depth state live in members, so a string or escape cut between two pieces
// carries on in the next. For example, `{"a":[` leaves the depth at 2, and `1]}` then brings it to
// 0 and Complete.
SarifPieces::State SarifPieces::append(const QString &piece)
{
    // Tested before any state changes; a total of exactly the limit is still accepted.
    if (m_text.size() + piece.size() > m_limit)
        return State::TooLong;
    for (const QChar c : piece) {
        if (m_escaped) {
            // An escape covers one character, so in `\\"` the second backslash is used up and the
            // quote ends the string.
            m_escaped = false;
        } else if (m_inString) {
            if (c == u'\\')
                m_escaped = true;
            else if (c == u'"')
                m_inString = false;
        } else if (c == u'"') {
            m_inString = true;
        } else if (c == u'{' || c == u'[') {
            // Objects and arrays share one depth counter; brackets inside strings never get here.
            ++m_depth;
        } else if ((c == u'}' || c == u']') && --m_depth == 0) {
            // The whole piece is kept, including anything after the closing bracket.
            m_text += piece;
            return State::Complete;
        }
    }
    m_text += piece;
    return State::Open;
}
