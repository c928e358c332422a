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
#include <vector>

namespace {

QString stackList(int n)
{
    QString line = QStringLiteral("%1^done,stack=[").arg(n);
    for (int level = 0; level < 12; ++level) {
        line += QStringLiteral("%1frame={level=\"%2\",addr=\"0x%3\",func=\"function_%2\",file=\"source%2.c\","
                               "fullname=\"/home/user/project/src/source%2.c\",line=\"%4\",arch=\"i386:x86-64\"}")
                    .arg(level ? QStringLiteral(",") : QString())
                    .arg(level)
                    .arg(0x555555555000ULL + quint64(n * 64 + level * 16), 16, 16, QLatin1Char('0'))
                    .arg(100 + level * 7);
    }
    return line + QStringLiteral("]");
}

QString children(int n)
{
    QString line = QStringLiteral("%1^done,numchild=\"16\",children=[").arg(n);
    for (int i = 0; i < 16; ++i) {
        line += QStringLiteral("%1child={name=\"var%2.member%3\",exp=\"member%3\",numchild=\"0\","
                               "value=\"0x%4 \\\"text %3 \\\\\\\\ end\\\"\",type=\"const char *\",thread-id=\"1\"}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(n)
                    .arg(i)
                    .arg(0x404000 + i * 8, 0, 16);
    }
    return line + QStringLiteral("],has_more=\"0\"");
}

QString disassembly(int n)
{
    QString line = QStringLiteral("%1^done,asm_insns=[").arg(n);
    for (int i = 0; i < 24; ++i) {
        line += QStringLiteral("%1{address=\"0x%2\",func-name=\"main\",offset=\"%3\",inst=\"movl   $0x%4,-0x14(%rbp)\"}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(0x555555555155ULL + quint64(i * 7), 16, 16, QLatin1Char('0'))
                    .arg(i * 7)
                    .arg(i, 0, 16);
    }
    return line + QStringLiteral("]");
}

QStringList transcript(qsizetype bytes)
{
    QStringList lines;
    qsizetype size = 0;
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
    const QStringList lines = transcript(20 * 1000 * 1000);
    qsizetype bytes = 0;
    for (const QString &line : lines)
        bytes += line.toUtf8().size() + 1;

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
