#include "project/standarddiagnosticparser.h"

#include "support/path.h"

#include <QFileInfo>

namespace {

struct SeverityWords
{
    QLatin1StringView first;
    QLatin1StringView second;
    int kind;
};

const SeverityWords severityWords[] = {
    {QLatin1StringView("error: "), QLatin1StringView("Error: "), Bookmark::Error},
    {QLatin1StringView("warning: "), QLatin1StringView("Warning: "), Bookmark::Warning},
    {QLatin1StringView("note: "), QLatin1StringView("Info: "), Bookmark::Note},
};

bool skippedAfterLocation(char c)
{
    return c == ',' || c == ':' || (c >= '0' && c <= '9');
}

} // namespace

bool StandardDiagnosticParser::parse(const QString &line, Bookmark &diagnostic, bool)
{
    QString message;
    QString path;
    int severity = Bookmark::Message;
    bool accepted = false;
    QString file;
    int lineNumber = -1;
    int column = -1;
    {
        const QByteArray bytes = line.toUtf8();
        const char *end = bytes.constData() + bytes.size();
        const char *rest = parseFileLineColumn(bytes.constData(), bytes.size(), file, lineNumber, column);
        if (rest) {
            path = QFileInfo(file).isRelative() ? directory() + QLatin1Char('/') + file : file;
            // No file has a NUL in its name; the file system is not asked.
            if (path.contains(QChar(0)) || !QFileInfo::exists(path))
                path.clear();
            while (rest < end && skippedAfterLocation(*rest))
                ++rest;
            accepted = true;
            if (lineNumber > 0) {
                message = QString::fromUtf8(rest, end - rest);
                severity = message.isEmpty() ? Bookmark::Message : Bookmark::Error;
            }
        }
    }
    for (const SeverityWords &words : severityWords) {
        qsizetype at = line.indexOf(words.first);
        qsizetype length = words.first.size();
        if (at < 0) {
            at = line.indexOf(words.second);
            length = words.second.size();
        }
        if (at < 0)
            continue;
        message = line.mid(at + length);
        severity = words.kind;
        accepted = true;
        break;
    }
    diagnostic = makeDiagnostic(path.isEmpty() ? QString() : normalisedPath(path), lineNumber, column, message,
                                severity);
    return accepted;
}
