// Runs a CPU-bound Forth suite (recursive Fibonacci, a sieve, nested counted
// loops, a loop full of CASE) in this interpreter and the same source in
// gforth and gforth-fast (its engine without the checks), in turns, best of
// three each, and prints the times, the cost of one code element here and,
// last, "ratio R (gforth), F (gforth-fast)": this interpreter's time over
// each peer's. `bench_forth --here LINE` runs the suite's definitions here
// alone with LINE in place of its last line (say "20 0 DO SIEVE DROP LOOP"),
// once, for a profiler.

#include "forth/forthinstaller.h"
#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// One definition per line; every word leaves the stack as it found it.
const char suite[] = R"(: FIB DUP 2 < IF EXIT THEN DUP 1 - RECURSE SWAP 2 - RECURSE + ;
CREATE FLAGS 8192 CELLS ALLOT
: SIEVE 0 8192 0 DO 1 FLAGS I CELLS + ! LOOP 8192 2 DO FLAGS I CELLS + @ IF 1 + I I + BEGIN DUP 8192 < WHILE 0 OVER CELLS FLAGS + ! I + REPEAT DROP THEN LOOP ;
: NESTED 0 300 0 DO 300 0 DO I + LOOP LOOP ;
: KIND CASE 0 OF 1 ENDOF 1 OF 2 ENDOF 2 OF 3 ENDOF 4 SWAP ENDCASE ;
: CASES 0 100000 0 DO I 4 MOD KIND + LOOP ;
: RUN 24 FIB DROP 20 0 DO SIEVE DROP LOOP 4 0 DO NESTED DROP LOOP 3 0 DO CASES DROP LOOP ;
: MAIN 40 0 DO RUN LOOP ;
MAIN
)";

class SilentMessages : public ForthScriptMessageInterface
{
public:
    void print(const QString &) override {}
    void error(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void warning(const ForthLocation &, const QString &) override {}
};

struct LocalRun
{
    qint64 nanoseconds = 0;
    qint64 elements = 0;
    bool ok = false;
};

// The suite here, with CELLS as a word that does nothing: one address unit
// is one cell; `lastLine`, when given, replaces the suite's last line.
LocalRun runHere(const QString &lastLine = QString())
{
    constexpr qint64 budget = std::numeric_limits<qint64>::max();
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    SilentMessages messages;
    interpreter.messages = &messages;
    interpreter.setExecutionBudget(budget);
    QStringList lines = QString::fromLatin1(suite).split(u'\n', Qt::SkipEmptyParts);
    lines.prepend(QStringLiteral(": CELLS ;"));
    if (!lastLine.isEmpty())
        lines.last() = lastLine;
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    for (const QString &line : lines) {
        StringSource source(line);
        interpreter.source = &source;
        ok = interpreter.interpret().isEmpty() && ok;
        interpreter.source = nullptr;
    }
    return {timer.nsecsElapsed(), budget - interpreter.executionBudget(), ok};
}

qint64 runGforth(const QString &program, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, {path, QStringLiteral("-e"), QStringLiteral("bye")});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--here") == 0) {
        const LocalRun here = runHere(QString::fromLocal8Bit(argv[2]));
        std::printf("here   %.3f s (%lld code elements)\n", here.nanoseconds / 1e9,
                    static_cast<long long>(here.elements));
        return here.ok ? 0 : 1;
    }
    const QString gforth = QStandardPaths::findExecutable(QStringLiteral("gforth"));
    const QString gforthFast = QStandardPaths::findExecutable(QStringLiteral("gforth-fast"));
    if (gforth.isEmpty() || gforthFast.isEmpty()) {
        std::fprintf(stderr, "gforth is not installed (tools/packages.txt)\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suite.fs"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(suite) != qint64(sizeof(suite) - 1)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    LocalRun best;
    qint64 gforthBest = std::numeric_limits<qint64>::max();
    qint64 fastBest = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        const LocalRun here = runHere();
        if (!here.ok)
            return 1;
        if (round == 0 || here.nanoseconds < best.nanoseconds)
            best = here;
        const qint64 there = runGforth(gforth, path);
        if (there < 0) {
            std::fprintf(stderr, "gforth failed on the suite\n");
            return 1;
        }
        gforthBest = std::min(gforthBest, there);
        const qint64 fast = runGforth(gforthFast, path);
        if (fast < 0) {
            std::fprintf(stderr, "gforth-fast failed on the suite\n");
            return 1;
        }
        fastBest = std::min(fastBest, fast);
    }
    std::printf("here   %.3f s (%lld code elements, %.1f ns each)\n", best.nanoseconds / 1e9,
                static_cast<long long>(best.elements), double(best.nanoseconds) / double(best.elements));
    std::printf("gforth %.3f s\n", gforthBest / 1e9);
    std::printf("gforth-fast %.3f s\n", fastBest / 1e9);
    std::printf("ratio %.2f (gforth), %.2f (gforth-fast)\n", double(best.nanoseconds) / double(gforthBest),
                double(best.nanoseconds) / double(fastBest));
    return 0;
}
