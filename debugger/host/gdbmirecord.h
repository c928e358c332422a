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
struct GDBMIRecord
{
    QString token;
    QChar kind;
    QString rest;

    // False when the whole line (without its line end) is no record.
    static bool split(const QString &line, GDBMIRecord &record);

    bool isStream() const { return kind == u'~' || kind == u'@' || kind == u'&'; }
    // The rest up to its first ',' (all of it without one): "done",
    // "running", "stopped", "thread-created", ...
    QString resultClass() const;
    // What follows the first ',' (empty without one): the text for
    // GDBMIResult::parse.
    QString results() const;
    // The decoded text of a stream record's C string; the rest as it is
    // when it is no quoted string.
    QString streamText() const;
};
