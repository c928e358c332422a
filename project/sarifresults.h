#pragma once

#include "project/diagnosticparser.h"

#include <QString>

class BuildLogEntry;
class BuildLogModel;

// SARIF logs in build output: the C and C++ compilers proper ("cc1",
// "cc1plus") can print their diagnostics as one SARIF log on one line. The
// build log reads such a line instead of showing it: every result becomes an
// output line and a diagnostic entry, as if the compiler had printed it.

// The output line of one result: the level in bold, ": ", the message, and
// the rule in italics between brackets when there is one other than the
// level. Each sequence is an ANSI select-graphic-rendition code.
QString sarifResultText(const QString &level, const QString &message, const QString &rule);

// The file a result's "artifactLocation.uri" names, as the editor opens it:
// a file: URI becomes its local path, a relative reference is taken
// relative to the command's working directory, anything else (another
// scheme, an absolute path, no text) stays as it is.
QString sarifLocationPath(const QString &uri, const QString &directory);

// Reads the line as a SARIF log and adds each result of its first run, in
// order, to the log as an output line of the build slot and a diagnostic
// under the step (at the top level when there is none). Results without a
// message are skipped; a log without results adds nothing. A line that is
// not JSON is named in the diagnostic log ("parse of SARIF log failed - "
// and the reader's message) and shown as plain output, so that a compiler
// whose log is broken does not look clean.
void addSarifResults(BuildLogModel &log, int builderNumber, BuildLogEntry *stepEntry, const QString &text,
                     DiagnosticToolKind generator, const QString &directory);

// The diagnostic-log message of a SARIF line that cannot be read.
void logSarifFailure(const QString &reason);

// A SARIF log longer than the pieces a line is handed on in (a compiler's
// log of thousands of diagnostics is one line of megabytes): the pieces are
// gathered until the log's outer object closes, strings and their escapes
// followed, so that it is then read whole. A log that grows past the limit
// is refused rather than kept in memory.
class SarifPieces
{
public:
    static constexpr qsizetype defaultLimit = qsizetype(256) << 20; // characters

    enum class State { Open, Complete, TooLong };

    explicit SarifPieces(qsizetype limit = defaultLimit) : m_limit(limit) {}

    // Adds the next piece of the line; Complete once the object that began
    // the first piece closed, TooLong (the piece not added) past the limit.
    State append(const QString &piece);
    const QString &text() const { return m_text; }

private:
    qsizetype m_limit;
    QString m_text;
    qsizetype m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
};
