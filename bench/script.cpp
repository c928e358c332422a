// Times the script engine on a small CPU-bound suite (numeric loops, string
// building with +, object property reads and writes, array indexing and
// push, method and function calls, recursion, string methods, Math) in-process
// and through `duk` (package duktape) and `node --jitless` (package nodejs,
// its interpreter without the compiler) on the same files. Each program runs
// three times on each side, in turns; one line per program gives the medians,
// and the outputs of the three engines must agree. The last line gives the
// ratios: the sum of our medians over the sum of each peer's.
// Usage: bench_script [DUK]
#include "bench/median.h"
#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esobject.h"

#include <QElapsedTimer>
#include <QFile>
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// One benchmark entry. The same text runs in-process and under duk; node gets it behind
// nodePrelude.
struct Program
{
    const char *name;
    // Must print a result that depends on the work done, since the printed text is all that is
    // compared between the engines.
    const char *text;
};

// Files are numbered by position, so a new entry needs no other change. The remainders keep the
// running sums small whole numbers, which each engine can hold exactly and print alike. The
// recursion entry, for example, has to print "832040 1200000": fib(30), then 4000 calls of
// depth(300) at 300 each.
const Program programs[] = {
    {"numeric loop",
     "var s = 0;\n"
     "for (var i = 0; i < 2000000; i++) {\n"
     "    s = (s + i * 3) % 1000003;\n"
     "    if ((i & 7) == 3) s = s ^ 5;\n"
     "}\n"
     "print(s);\n"},
    {"string building",
     "var same = 0;\n"
     "for (var k = 0; k < 30000; k++) {\n"
     "    var s = '';\n"
     "    for (var i = 0; i < 40; i++) s = s + 'ab' + (i % 10);\n"
     "    if (s == s + '') same++;\n"
     "}\n"
     "print(same, s);\n"},
    {"object properties",
     "var o = { a: 1, b: 2, c: 3, d: 4, e: 5 };\n"
     "for (var i = 0; i < 1000000; i++) {\n"
     "    o.a = (o.b + o.c) % 1000;\n"
     "    o.d = o.a + o.e;\n"
     "    o.b = (o.d + i) % 977;\n"
     "    o.c = o.c + 1;\n"
     "}\n"
     "print(o.a, o.b, o.c, o.d, o.e);\n"},
    {"array indexing and push",
     "var total = 0;\n"
     "for (var round = 0; round < 1600; round++) {\n"
     "    var a = [];\n"
     "    for (var i = 0; i < 100; i++) a.push(i * round % 13);\n"
     "    for (var j = 0; j < 1000; j++) {\n"
     "        var k = j % 100;\n"
     "        total = (total + a[k]) % 1000003;\n"
     "        a[k] = total % 17;\n"
     "    }\n"
     "}\n"
     "print(total);\n"},
    {"method and function calls",
     "function add(a, b) { return a + b; }\n"
     "function Counter() { this.n = 0; }\n"
     "Counter.prototype.step = function (x) { this.n = (this.n + x) % 1009; return this.n; };\n"
     "var c = new Counter();\n"
     "var s = 0;\n"
     "for (var i = 0; i < 1200000; i++)\n"
     "    s = add(s, c.step(i)) % 100003;\n"
     "print(s, c.n);\n"},
    {"recursion",
     "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }\n"
     "function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1); }\n"
     "var d = 0;\n"
     "for (var i = 0; i < 4000; i++) d += depth(300);\n"
     "print(fib(30), d);\n"},
    {"string methods",
     "var text = 'the quick brown fox jumps over the lazy dog';\n"
     "var found = 0, codes = 0, parts = 0, cut = '';\n"
     "for (var i = 0; i < 60000; i++) {\n"
     "    var k = i % 40;\n"
     "    found += text.indexOf('o', k) + text.lastIndexOf('e', k);\n"
     "    codes = (codes + text.charCodeAt(k)) % 100003;\n"
     "    cut = text.substring(k, k + 3) + text.slice(-3) + text.charAt(k);\n"
     "    if ((i & 15) == 0) parts += text.split(' ').length;\n"
     "    if ((i & 255) == 0) cut = cut + String.fromCharCode(65 + i % 26);\n"
     "}\n"
     "print(found, codes, parts, cut);\n"},
    {"Math functions",
     "var s = 0;\n"
     "for (var i = 0; i < 400000; i++) {\n"
     "    var h = i / 2;\n"
     "    s = (s + Math.floor(h) + Math.round(h) + Math.abs(1000 - i)) % 1000003;\n"
     "    s = (s + Math.max(i % 7, i % 11, 3) - Math.min(i % 5, 2) + Math.pow(i % 9, 2)) % 1000003;\n"
     "}\n"
     "print(s);\n"},
};

// print as duk has it: the arguments as text, one blank between, a line feed.
class CapturingPrint : public ESClass
{
public:
    CapturingPrint() : ESClass("print") {}
    // Called by the engine for each print in a program. It only gathers text, so our time holds no
    // writing to a pipe or terminal.
    void call(ESContext *context, ESObject *, ESObject *, int argumentCount, ESValue *arguments) override
    {
        // The blank goes before every argument but the first; with no arguments only the line feed
        // is added.
        for (int i = 0; i < argumentCount; ++i)
            output += (i ? QStringLiteral(" ") : QString()) + context->toString(arguments[i]);
        output += QLatin1Char('\n');
        // Set after the loop, because until then this slot still holds the first argument to be
        // printed.
        arguments[0] = ESValue::undefined();
    }
    // Grows over a whole run; runOurs makes a new object each time, so no run sees the text of an
    // earlier one.
    QString output;
};

// One in-process run: a fresh context, as esrun makes it.
double runOurs(const QString &path, const QString &text, QString *output)
{
    QElapsedTimer clock;
    // Started before the context is made, so that engine set-up and parsing count, as process
    // start-up counts for the peers.
    clock.start();
    // Declared before the context, which is handed its address: locals are destroyed in reverse
    // order, so the context goes first.
    CapturingPrint print;
    std::unique_ptr<ESContext> context(ESContext::create());
    ESMethodDescriptor descriptor;
    ESClass::defineMethod(&descriptor, "print", "print", 0, false, 0);
    context->defineNativeFunction(context->globalObject(), descriptor, context->functionPrototype(), &print);
    const ESCompletion completion = context->evaluate(path, text);
    // A script error does not stop the benchmark. It becomes part of the output, which then no
    // longer matches the peers' and marks the program's line. An ESFatalError is not caught here
    // and passes on to main.
    if (completion.type != ESCompletion::Normal)
        print.output += QStringLiteral("uncaught: ") + context->toString(completion.value) + QLatin1Char('\n');
    // Read before the output is copied and before the context is destroyed, so neither is in the
    // time.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    *output = print.output;
    return seconds;
}

// Runs one peer as a process of its own and returns its wall time in seconds, start-up and exit
// included.
double runPeer(const QString &program, const QStringList &arguments, QString *output)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    // With -1 there is no time limit: a slow peer is waited for, however long it takes.
    process.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    *output = QString::fromUtf8(process.readAllStandardOutput());
    // The error text joins whatever was printed before the failure, so the comparison in main
    // fails and the reason is in the output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        *output += program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    return seconds;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile buffers writes, so a full disk may show only at the flush; success needs all three
    // steps.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// node has no print: the same one as duk's, for the same outputs.
const QByteArray nodePrelude =
    "function print() { console.log(Array.prototype.join.call(arguments, ' ')); }\n";

} // namespace

int main(int argc, char **argv)
{
    // An argument replaces the search for duk; node is always searched for on the PATH.
    const QString duk = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStandardPaths::findExecutable(QStringLiteral("duk"));
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (duk.isEmpty() || node.isEmpty()) {
        std::fprintf(stderr, "bench_script: duk (package duktape) or node (package nodejs) is not installed\n");
        return 1;
    }
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    double oursTotal = 0;
    double dukTotal = 0;
    double nodeTotal = 0;
    bool agreed = true;
    int index = 0;
    for (const Program &program : programs) {
        // Read before the increment in the next statement, so both files of a program share a
        // number: program0.js with node0.js, then program1.js with node1.js.
        const QString path = directory.filePath(QStringLiteral("program%1.js").arg(index));
        const QString nodePath = directory.filePath(QStringLiteral("node%1.js").arg(index++));
        if (!writeFile(path, QByteArray(program.text)) || !writeFile(nodePath, nodePrelude + program.text))
            return 1;
        const QString text = QString::fromUtf8(program.text);
        std::vector<double> ours, dukTimes, nodeTimes;
        // Overwritten in every round, so the comparison below sees the output of the third run.
        QString ourOutput, dukOutput, nodeOutput;
        // The engines take turns within a round, so that a drift in the machine's speed touches
        // all three alike.
        for (int run = 0; run < 3; ++run) {
            try {
                ours.push_back(runOurs(path, text, &ourOutput));
            } catch (const ESFatalError &error) {
                // A fatal engine error ends the whole benchmark, without the ratio line.
                std::fprintf(stderr, "%s: fatal: %s\n", program.name, qPrintable(error.message));
                return 1;
            }
            dukTimes.push_back(runPeer(duk, {path}, &dukOutput));
            nodeTimes.push_back(runPeer(node, {QStringLiteral("--jitless"), nodePath}, &nodeOutput));
        }
        const double oursMedian = median(ours);
        const double dukMedian = median(dukTimes);
        const double nodeMedian = median(nodeTimes);
        // Summing the medians gives long programs more weight than a mean of ratios would: 1.0 s
        // and 0.1 s against 0.5 s and 0.2 s give 1.1 / 0.7 = 1.57, not 1.25.
        oursTotal += oursMedian;
        dukTotal += dukMedian;
        nodeTotal += nodeMedian;
        // An exact text comparison, so number formatting and line feeds count too.
        const bool same = ourOutput == dukOutput && ourOutput == nodeOutput;
        // Once false it stays false, but the remaining programs still run.
        agreed = agreed && same;
        // The medians are in seconds, printed as milliseconds; a factor above 1 means that our
        // engine took longer than the peer.
        std::printf("%-26s ours %7.1f ms  duk %7.1f ms  %.2fx  node --jitless %7.1f ms  %.2fx%s\n", program.name,
                    oursMedian * 1000, dukMedian * 1000, oursMedian / dukMedian, nodeMedian * 1000,
                    oursMedian / nodeMedian, same ? "" : "  OUTPUTS DIFFER");
        // Shows each line as soon as its program is done, even when standard output is a pipe and
        // would be held back.
        std::fflush(stdout);
    }
    std::printf("ratio %.2f (duk), %.2f (node --jitless): ours %.2f s, duk %.2f s, node --jitless %.2f s\n",
                oursTotal / dukTotal, oursTotal / nodeTotal, oursTotal, dukTotal, nodeTotal);
    // Differing outputs fail the benchmark through the exit status; slowness alone does not.
    return agreed ? 0 : 1;
}
