// Reads a generated GDB/MI transcript of about 20 MB (stack lists, variable
// children, disassembly, stop records and console lines) line by line:
// each line split into a record and its results parsed, as the debugger's
// channel reads gdb. Prints the median of three runs: "MB/s <n>".

#include "bench/median.h"
#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"

#include <QElapsedTimer>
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

} // namespace

int main()
{
    qsizetype bytes = 0;
    const QStringList lines = transcript(20 * 1000 * 1000, bytes);

    std::vector<double> rates;
    for (int run = 0; run < 3; ++run) {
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
        rates.push_back(double(bytes) / 1e6 / seconds);
    }
    std::printf("transcript %.1f MB, %lld lines\n", double(bytes) / 1e6, qlonglong(lines.size()));
    std::printf("MB/s %.1f\n", median(rates));
    return 0;
}
