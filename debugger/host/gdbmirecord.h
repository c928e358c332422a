#pragma once

#include <QChar>
#include <QString>

// One output line of gdb split into a record: the token (digits, possibly
// empty), the kind character and the rest of the line. Lines that are not
// records (the prompt line, an empty line, plain program output) give no
// record.
//
//   '^' result, '*' execution, '+' status, '=' notification: class, then
//       optionally "," and results;
//   '~' console, '@' target, '&' log stream: one C string.
class GDBMIRecord
{
public:
    // False when the whole line (without its line end) is no record.
    static bool split(const QString &line, GDBMIRecord &record);

    const QString &token() const { return m_token; }
    QChar kind() const { return m_kind; }
    // What follows the kind character.
    QString rest() const { return m_line.mid(m_restStart); }
    bool isStream() const { return m_kind == u'~' || m_kind == u'@' || m_kind == u'&'; }
    // The rest up to its first ',' (all of it without one): "done",
    // "running", "stopped", "thread-created", ...
    QString resultClass() const;
    // What follows the first ',' (empty without one): the text for
    // GDBMIResult::parse.
    QString results() const;
    // The whole line, and where its results start in it (its end without
    // a ','): GDBMIResult::parse(line(), resultsStart()) reads them in place.
    const QString &line() const { return m_line; }
    qsizetype resultsStart() const;
    // Where the stream's C string (the rest) starts in the line.
    qsizetype restStart() const { return m_restStart; }
    // The decoded text of a stream record's C string; the rest as it is
    // when it is no quoted string.
    QString streamText() const;

private:
    // The line is kept shared, and the parts are cut from it when asked for.
    QString m_line;
    QString m_token;
    QChar m_kind;
    qsizetype m_restStart = 0;
};
