/*
 * Cuts the input into lines and takes each through record splitting, result parsing and path
 * queries, with a new record and tree per line, so nothing carries over between lines. The paths
 * asked for are a fixed list plus those the walk gathers from the tree just parsed. The answers
 * are dropped, so a fault shows only as a crash, a hang or a sanitizer report.
 */
#include "fuzz/gdbmifuzz.h"

#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"

#include <QString>
#include <QStringList>

namespace {

// Paths the debugger reads, and odd ones.
const char16_t *const fixedPaths[] = {
    u"stack.frame", u"stack-args.frame.args.*", u"register-values.[0].value", u"memory.[0].contents",
    u"children.child", u"changed-registers.*", u"threads.*", u"lines.*", u"asm_insns.*", u"locals.name", u"bkpt",
    u"msg", u"*", u"", u".", u"..", u"*.*.*", u"[0]", u"[0].[1].[2]", u"[-1].x", u"[99999999999999999999].x",
    u"[].x", u"[", u"]", u"a..b", u"*..", u"stack.[0].",
};

// Touches every node, and gathers paths of names down to a small depth.
void walk(const GDBMIResult &node, const QString &prefix, int depth, QStringList &paths)
{
    if (const QString *text = node.text())
        (void)text->size();
    for (int i = 0; i < node.entryCount(); ++i) {
        // The root is walked with a null prefix, so top-level names get no leading dot: "stack",
        // then "stack.frame" below it.
        const QString path = prefix.isNull() ? node.entryName(i) : prefix + u'.' + node.entryName(i);
        // Repeated names (list elements) make the same path: each is asked once.
        if (depth < 4 && paths.size() < 64 && !paths.contains(path))
            paths.append(path);
        // The limits above, four names and 64 paths, only stop the gathering; the recursion still
        // goes as deep as the tree does.
        walk(*node.entryChild(i), path, depth + 1, paths);
    }
}

void query(const GDBMIResult &result, QStringView path)
{
    (void)result.find(path);
    (void)result.findAll(path);
    (void)result.stringValue(path);
    (void)result.stringValues(path);
}

void readLine(const QString &line)
{
    GDBMIRecord record;
    QString results = line;
    if (GDBMIRecord::split(line, record)) {
        (void)record.resultClass();
        (void)record.streamText();
        results = record.isStream() ? record.rest() : record.results();
    }
    GDBMIResult result;
    // The parse result is not looked at, so the queries also run on the tree that a failed parse
    // leaves.
    result.parse(results);
    QStringList paths;
    walk(result, QString(), 0, paths);
    for (const char16_t *path : fixedPaths)
        query(result, QStringView(path));
    for (const QString &path : std::as_const(paths))
        query(result, path);
}

} // namespace

int fuzzGdbmi(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype start = 0;
    // An end equal to the size still counts as a start: "a\n" gives "a" and then an empty line,
    // and empty input gives one empty line.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        readLine(line);
        start = end + 1;
    }
    return 0;
}
