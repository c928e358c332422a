#pragma once

// pygments as the oracle of the colouring parsers: a file coloured line by
// line as the editor does (state and carried text handed on), and the
// comment and string spans of data/pygmentsspans.py compared with the styles
// of the characters they cover. Mismatches are listed as file:line:column.

#include "parsertest.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace pygmentsoracle {

inline const QString script = QStringLiteral(TESSARY_SOURCE_DIR "/tests/editor/data/pygmentsspans.py");

inline std::pair<QByteArray, bool> runPython(const QString &python, const QStringList &arguments,
                                             int timeoutMs = 120000)
{
    QProcess process;
    process.start(python, arguments);
    if (!process.waitForFinished(timeoutMs))
        return {QByteArray(), false};
    return {process.readAllStandardOutput(), process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0};
}

// python3 with pygments, or empty (a failure under CI, else a skip reason).
inline QString pythonWithPygments()
{
    const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    if (python.isEmpty())
        return QString();
    if (!testrequire::require(runPython(python, {QStringLiteral("-c"), QStringLiteral("import pygments")}).second,
                              QStringLiteral("pygments is missing (Debian package python3-pygments, in "
                                             "tools/packages.txt)")))
        return QString();
    return python;
}

// Documentation markup inside a comment writes its own styles: the argument
// of \ref, \xref, \include and \present is a Literal (1).
inline bool isCommentStyle(int style)
{
    return style == 1 || style == 2 || (style >= 10 && style <= 15) || style == 73;
}
inline bool isStringStyle(int style)
{
    return style == 29 || style == 30 || style == 31 || style == 73;
}

// A file coloured from state 0 the way the editor does.
struct ColouredFile
{
    QStringList lines;
    std::vector<std::vector<int>> styles;
    int endState = 0;
    int foldSum = 0;
    int braceSum = 0;
    int lowestFold = 0;
};

inline ColouredFile colourFile(CodeEditParser &parser, const QString &path, int flags, QStringList &mismatches)
{
    ColouredFile result;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        mismatches << path + QStringLiteral(": cannot be read");
        return result;
    }
    result.lines = QString::fromLatin1(input.readAll()).split(QLatin1Char('\n'));
    QString carried;
    for (const QString &line : result.lines) {
        const auto coloured = parsertest::colour(parser, line, result.endState, carried, flags);
        result.styles.push_back(parsertest::characterStyles(coloured.units));
        result.endState = coloured.state;
        carried = coloured.carried;
        result.foldSum += coloured.foldDelta;
        result.braceSum += coloured.braceDelta;
        result.lowestFold = std::min(result.lowestFold, result.foldSum);
    }
    return result;
}

// How a span's characters must be coloured: `column` of `text`, its style.
using SpanCheck = std::function<bool(bool comment, const QString &text, int column, int spanStart, int spanEnd,
                                     int style)>;

inline bool commentOrStringStyle(bool comment, const QString &, int, int, int, int style)
{
    return comment ? isCommentStyle(style) : isStringStyle(style);
}

// Compares the spans of one file of the script's answer; `skipLine` leaves
// lines out (C directives).
inline void compareSpans(const ColouredFile &file, const QString &path, const QJsonArray &spans, const SpanCheck &check,
                         const std::function<bool(int)> &skipLine, QStringList &mismatches)
{
    for (const QJsonValue &value : spans) {
        const QJsonArray span = value.toArray();
        const int line = span.at(0).toInt();
        const bool comment = span.at(3).toInt() == 0;
        if (line >= file.lines.size() || (skipLine && skipLine(line)))
            continue;
        const QString &text = file.lines.at(line);
        const int start = span.at(1).toInt();
        const int end = span.at(2).toInt();
        for (int column = start; column < end; ++column) {
            // Leading blanks are copied before any marker: white space shows
            // no colour and is not compared.
            if (column < text.size() && text.at(column).isSpace())
                continue;
            const auto &styles = file.styles[std::size_t(line)];
            const int style = column < int(styles.size()) ? styles[std::size_t(column)] : -1;
            if (check(comment, text, column, start, end, style))
                continue;
            mismatches << QStringLiteral("%1:%2:%3: %4 in style %5")
                              .arg(path)
                              .arg(line + 1)
                              .arg(column + 1)
                              .arg(comment ? QStringLiteral("comment") : QStringLiteral("string"))
                              .arg(style);
            break;
        }
    }
}

// The script's spans of the files with a lexer ("c", "xml", "javascript",
// "java"), one JSON object per file in the order given.
inline QJsonArray spansOf(const QString &python, const QString &lexer, const QStringList &paths, bool &ok)
{
    const auto [json, lexed] = runPython(python, QStringList{script, QStringLiteral("spans"),
                                                             QStringLiteral("--lexer=") + lexer} + paths);
    ok = lexed;
    return QJsonDocument::fromJson(json).object().value(QLatin1String("files")).toArray();
}

} // namespace pygmentsoracle
