// Times the JTAG script player's compilation (parse plus checks) on
// generated scripts of about 1 MB and 10 MB: procedures of declarations,
// assignments, IF, FOR, scans and long Boolean literals. Prints, for each
// size, the statements, the best of three times and the microseconds per
// statement, and last "growth G": the 10 MB time over the 1 MB time, which
// stays near 10 while the work is linear.
// Usage: bench_stapl
#include "stapl/staplparser.h"
#include "stapl/staplrecordinglog.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

struct Script
{
    QString text;
    qint64 statements = 0;
};

QString hexDigits(int count, int seed)
{
    QString digits;
    digits.reserve(count);
    for (int i = 0; i < count; ++i)
        digits += QLatin1Char("0123456789ABCDEF"[(i * 7 + seed) % 16]);
    return digits;
}

Script generate(qint64 bytes)
{
    Script script;
    QStringList actionItems;
    for (int k = 0; script.text.size() < bytes; ++k) {
        const QString name = QStringLiteral("P%1").arg(k);
        actionItems << name;
        script.text += QStringLiteral("PROCEDURE ") + name + QStringLiteral(";\n"
            "\tINTEGER i;\n"
            "\tINTEGER acc = %1;\n"
            "\tBOOLEAN pattern[4096] = $%2;\n"
            "\tBOOLEAN captured[512];\n"
            "\tFOR i = 0 TO 7 STEP 1;\n"
            "\t\tacc = acc * 3 + i;\n"
            "\t\tIF acc > 1000 THEN acc = acc - 1000; ELSE acc = acc + 1;\n"
            "\tNEXT i;\n"
            "\tpattern[7..0] = #1010 1010;\n"
            "\tDRSCAN 512, pattern[511..0], CAPTURE captured[];\n"
            "\tIRSCAN 4, #0100;\n"
            "ENDPROC;\n").arg(k).arg(hexDigits(1024, k));
        script.statements += 12;
    }
    script.text += QStringLiteral("ACTION ALL = ") + actionItems.join(QStringLiteral(", ")) + QStringLiteral(";\n");
    return script;
}

// Parse and checks of one script; the nodes are released outside the time.
qint64 compileNanoseconds(const QString &text)
{
    STAPLRecordingLog log;
    STAPLParser parser(log);
    parser.setUp();
    parser.setFileName(QStringLiteral("bench.stp"));
    parser.setText(text);
    QElapsedTimer timer;
    timer.start();
    parser.parseProgram();
    parser.checkProgram();
    const qint64 elapsed = timer.nsecsElapsed();
    if (log.errorCount() != 0)
        std::fprintf(stderr, "unexpected errors: %s\n", qPrintable(log.transcript().mid(0, 5).join(QLatin1Char('\n'))));
    STAPLNodeRegistry::instance().clear();
    return elapsed;
}

} // namespace

int main()
{
    double seconds[2] = {};
    const qint64 sizes[2] = {1 << 20, 10 << 20};
    for (int s = 0; s < 2; ++s) {
        const Script script = generate(sizes[s]);
        qint64 best = -1;
        for (int run = 0; run < 3; ++run) {
            const qint64 elapsed = compileNanoseconds(script.text);
            if (best < 0 || elapsed < best)
                best = elapsed;
        }
        seconds[s] = best / 1e9;
        std::printf("%lld bytes: %lld statements, %.3f s, %.3f us per statement\n",
                    static_cast<long long>(script.text.size()), static_cast<long long>(script.statements), seconds[s],
                    best / 1e3 / double(script.statements));
    }
    std::printf("growth %.2f\n", seconds[1] / seconds[0]);
    return 0;
}
