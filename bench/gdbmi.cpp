// Reads a generated GDB/MI transcript of about 20 MB (stack lists, variable
// children, disassembly, stop records and console lines) line by line:
// each line split into a record and its results parsed, as the debugger's
// channel reads gdb. No packaged MI parser exists to compare with, so the
// yardstick is Qt's JSON reader (QJsonDocument) on the same results written
// as JSON, one document a line: the nearest format, read by a tuned reader.
// Five runs of each in turns; medians of the throughput, each side over its
// own input bytes, and their ratio.

#include "bench/median.h"
#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"

#include "support/json.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// An MI list: `head`, `count` items separated by commas, then `tail`.
QString miList(const QString &head, int count, const std::function<QString(int)> &item, const QString &tail)
{
    QString line = head;
    for (int i = 0; i < count; ++i) {
        if (i)
            line += QLatin1Char(',');
        line += item(i);
    }
    return line + tail;
}

QString stackList(int n)
{
    return miList(QStringLiteral("%1^done,stack=[").arg(n), 12, [n](int level) {
        return QStringLiteral("frame={level=\"%1\",addr=\"0x%2\",func=\"function_%1\",file=\"source%1.c\","
                              "fullname=\"/home/user/project/src/source%1.c\",line=\"%3\",arch=\"i386:x86-64\"}")
            .arg(level)
            .arg(0x555555555000ULL + quint64(n * 64 + level * 16), 16, 16, QLatin1Char('0'))
            .arg(100 + level * 7);
    }, QStringLiteral("]"));
}

QString children(int n)
{
    return miList(QStringLiteral("%1^done,numchild=\"16\",children=[").arg(n), 16, [n](int i) {
        return QStringLiteral("child={name=\"var%1.member%2\",exp=\"member%2\",numchild=\"0\","
                              "value=\"0x%3 \\\"text %2 \\\\\\\\ end\\\"\",type=\"const char *\",thread-id=\"1\"}")
            .arg(n)
            .arg(i)
            .arg(0x404000 + i * 8, 0, 16);
    }, QStringLiteral("],has_more=\"0\""));
}

QString disassembly(int n)
{
    return miList(QStringLiteral("%1^done,asm_insns=[").arg(n), 24, [](int i) {
        return QStringLiteral("{address=\"0x%1\",func-name=\"main\",offset=\"%2\",inst=\"movl   $0x%3,-0x14(%rbp)\"}")
            .arg(0x555555555155ULL + quint64(i * 7), 16, 16, QLatin1Char('0'))
            .arg(i * 7)
            .arg(i, 0, 16);
    }, QStringLiteral("]"));
}

// Lines of at least `bytes` bytes in UTF-8, line ends counted; `size` is
// their exact size.
QStringList transcript(qsizetype bytes, qsizetype &size)
{
    QStringList lines;
    size = 0;
    for (int n = 0; size < bytes; ++n) {
        const QString stopped = QStringLiteral(
            "*stopped,reason=\"end-stepping-range\",frame={addr=\"0x0000555555555163\",func=\"main\",args=[],"
            "file=\"t.c\",fullname=\"/src/t.c\",line=\"7\",arch=\"i386:x86-64\"},thread-id=\"1\","
            "stopped-threads=\"all\",core=\"3\"");
        for (const QString &line : {stackList(n), children(n), disassembly(n), stopped,
                                    QStringLiteral("~\"Breakpoint 1, main () at t.c:6\\n\""), QStringLiteral("(gdb) ")}) {
            lines << line;
            size += line.toUtf8().size() + 1;
        }
    }
    return lines;
}

// A parsed result written as JSON: a node whose entries all have names an
// object (repeated names as written), any other an array.
void appendJson(const GDBMIResult &node, QString &out)
{
    bool named = node.entryCount() > 0;
    for (int i = 0; i < node.entryCount(); ++i)
        named = named && !node.entryName(i).isEmpty();
    out += named ? QLatin1Char('{') : QLatin1Char('[');
    for (int i = 0; i < node.entryCount(); ++i) {
        if (i)
            out += QLatin1Char(',');
        if (named)
            out += QLatin1Char('"') + node.entryName(i) + QLatin1String("\":");
        const GDBMIResult *child = node.entryChild(i);
        if (const QString *text = child->text())
            out += QLatin1Char('"') + JSON::escapeString(*text) + QLatin1Char('"');
        else
            appendJson(*child, out);
    }
    out += named ? QLatin1Char('}') : QLatin1Char(']');
}

// The results of every record line as JSON documents, in UTF-8; `size`
// counts their bytes with a line end each.
std::vector<QByteArray> jsonLines(const QStringList &lines, qsizetype &size)
{
    std::vector<QByteArray> documents;
    size = 0;
    for (const QString &line : lines) {
        GDBMIRecord record;
        GDBMIResult result;
        if (!GDBMIRecord::split(line, record) || record.isStream()
            || !result.parse(record.line(), record.resultsStart()))
            continue;
        QString json;
        appendJson(result, json);
        documents.push_back(json.toUtf8());
        size += documents.back().size() + 1;
    }
    return documents;
}

double ourRate(const QStringList &lines, qsizetype bytes)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype failed = 0;
    for (const QString &line : lines) {
        GDBMIRecord record;
        if (!GDBMIRecord::split(line, record))
            continue;
        GDBMIResult result;
        if (!result.parse(record.line(), record.isStream() ? record.restStart() : record.resultsStart()))
            ++failed;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (failed)
        std::fprintf(stderr, "%lld lines failed to parse\n", qlonglong(failed));
    return double(bytes) / 1e6 / seconds;
}

double jsonRate(const std::vector<QByteArray> &documents, qsizetype bytes)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype failed = 0;
    for (const QByteArray &document : documents) {
        if (QJsonDocument::fromJson(document).isNull())
            ++failed;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (failed)
        std::fprintf(stderr, "%lld JSON documents failed to read\n", qlonglong(failed));
    return double(bytes) / 1e6 / seconds;
}

} // namespace

int main()
{
    qsizetype bytes = 0;
    const QStringList lines = transcript(20 * 1000 * 1000, bytes);
    qsizetype jsonBytes = 0;
    const std::vector<QByteArray> documents = jsonLines(lines, jsonBytes);

    std::vector<double> ours, json;
    for (int run = 0; run < 5; ++run) {
        ours.push_back(ourRate(lines, bytes));
        json.push_back(jsonRate(documents, jsonBytes));
    }
    std::printf("transcript %.1f MB, %lld lines; as JSON %.1f MB, %lld documents\n", double(bytes) / 1e6,
                qlonglong(lines.size()), double(jsonBytes) / 1e6, qlonglong(documents.size()));
    const double a = median(ours), b = median(json);
    // As the other benches: our time over the peer's per byte, below 1 when ours is faster.
    std::printf("MB/s ours %.1f, QJsonDocument on the same results %.1f; ratio %.2f\n", a, b, b / a);
    return 0;
}
