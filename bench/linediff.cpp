// The line difference engine beside GNU diff (and git's histogram diff) on
// the same file pairs, each program started afresh through posix_spawn and
// timed to its exit, output to /dev/null, peak memory from one more run under /usr/bin/time. The pairs:
// two versions of large headers from installed Debian packages (clang 14's
// and clang 16's arm_neon.h and arm_sve.h, where present), generated
// near-equal files (1% of the lines edited), unrelated lines over a small
// alphabet and wholly distinct lines. Ours is this program run as
// `bench_linediff --diff LEFT RIGHT`: it reads both files, compares them
// under the default token of outside input and writes the normal diff, as
// diff does.
//
// Usage: taskset -c N bench_linediff [LINES] [LEFT RIGHT]...
//   LINES: the size of the generated pairs (default 200,000).
// Per pair: each program's median wall time of three runs, its peak
// resident memory, the ratio to diff (also with each program's time on two
// empty files taken off: this one loads Qt and the core library) and the number of marked lines (a
// shorter script marks fewer), and the memory the comparison itself took
// beyond the two read line lists (the Qt lists alone take about 3.5 times
// the file size). Targets: time at most 2 times diff's, peak
// memory above the empty-input baseline at most 4 times the input.

#include "support/cancellation.h"
#include "support/linediff.h"

#include "median.h"
#include "spawnrun.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Writes the memory the comparison took beyond the two read lists, in KiB,
// to the file named by BENCH_LINEDIFF_MEMORY when it is set.
int diffMode(const char *left, const char *right)
{
    const QStringList a = readLines(QString::fromLocal8Bit(left));
    const QStringList b = readLines(QString::fromLocal8Bit(right));
    const long before = statusKiB("VmRSS");
    Cancellation token = LineDiff::defaultToken(a.size(), b.size());
    writeNormalDiff(stdout, a, b, &token);
    std::fflush(stdout);
    if (token.stopped())
        std::fprintf(stderr, "%s\n", qPrintable(token.message()));
    const QByteArray memoryFile = qgetenv("BENCH_LINEDIFF_MEMORY");
    QFile memory(QString::fromLocal8Bit(memoryFile));
    if (!memoryFile.isEmpty() && memory.open(QIODevice::WriteOnly))
        memory.write(QByteArray::number(qlonglong(statusKiB("VmHWM") - before)));
    return 0;
}

struct Run
{
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

// Runs the program with its output into `output` and waits for it; diff
// exits with 1 when the files differ.
Run spawn(const std::vector<std::string> &arguments, const char *output)
{
    const SpawnRun spawned = spawnRun(arguments, output);
    Run run;
    run.seconds = spawned.milliseconds / 1000;
    run.ok = spawned.exitStatus == 0 || spawned.exitStatus == 1;
    return run;
}

// The peak resident memory of one more run, in KiB, from /usr/bin/time: a
// child of this large program would count its size before the exec.
long peakOf(const std::vector<std::string> &arguments, const char *output, const std::string &report)
{
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    if (!spawn(timed, output).ok)
        return 0;
    // Its last line; a line before it names a non-zero exit status.
    QFile file(QString::fromStdString(report));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().split('\n').last().toLong() : 0;
}

Run medianRun(const std::vector<std::string> &arguments, const char *output, const std::string &report)
{
    std::vector<double> times;
    Run last;
    for (int i = 0; i < 3; ++i) {
        last = spawn(arguments, output);
        if (!last.ok)
            return last;
        times.push_back(last.seconds);
    }
    last.seconds = median(times);
    last.peakKiB = peakOf(arguments, output, report);
    return last;
}

// Lines starting with "< " or "> " (normal form) or "-"/"+" outside the
// headers (git's unified form).
long markedLines(const QString &path, bool unified)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    long count = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (unified)
            count += (line.startsWith('+') && !line.startsWith("+++")) || (line.startsWith('-') && !line.startsWith("---"));
        else
            count += line.startsWith("< ") || line.startsWith("> ") || line == "<\n" || line == ">\n";
    }
    return count;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return file.flush();
}

struct Pair
{
    QString name;
    QString left;
    QString right;
};

void generatePairs(const QTemporaryDir &dir, int count, std::vector<Pair> &pairs)
{
    QRandomGenerator random(209);
    QStringList base;
    for (int i = 0; i < count; ++i)
        base.append(QStringLiteral("    value_%1 = compute(%2, %3);").arg(i).arg(random.bounded(100)).arg(i % 17));
    QStringList edited = base;
    for (int edit = 0; edit < count / 100; ++edit) {
        const int at = int(random.bounded(qsizetype(edited.size())));
        switch (random.bounded(3)) {
        case 0: edited[at] += QStringLiteral(" // edited"); break;
        case 1: edited.insert(at, QStringLiteral("    inserted_%1();").arg(edit)); break;
        default: edited.removeAt(at); break;
        }
    }
    const auto add = [&](const QString &name, const QStringList &left, const QStringList &right) {
        const QString a = dir.filePath(name + QStringLiteral(".a")), b = dir.filePath(name + QStringLiteral(".b"));
        if (writeLines(a, left) && writeLines(b, right))
            pairs.push_back({name, a, b});
    };
    add(QStringLiteral("near-equal %1").arg(count), base, edited);
    const int randomCount = count / 2;
    QStringList first, second;
    for (int i = 0; i < randomCount; ++i) {
        first.append(QString(QChar(u'a' + int(random.bounded(4)))));
        second.append(QString(QChar(u'a' + int(random.bounded(4)))));
    }
    add(QStringLiteral("random 4 values %1").arg(randomCount), first, second);
    first.clear();
    second.clear();
    for (int i = 0; i < randomCount; ++i) {
        first.append(QStringLiteral("left line %1 %2").arg(i).arg(random.generate()));
        second.append(QStringLiteral("right line %1 %2").arg(i).arg(random.generate()));
    }
    add(QStringLiteral("distinct %1").arg(randomCount), first, second);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--diff")
        return diffMode(argv[2], argv[3]);

    int count = 200000;
    int next = 1;
    if (argc > 1 && std::atoi(argv[1]) > 0)
        count = std::atoi(argv[next++]);
    std::vector<Pair> pairs;
    for (; next + 1 < argc; next += 2)
        pairs.push_back({QFileInfo(QString::fromLocal8Bit(argv[next])).fileName(), QString::fromLocal8Bit(argv[next]),
                         QString::fromLocal8Bit(argv[next + 1])});
    if (pairs.empty()) {
        for (const char *header : {"arm_neon.h", "arm_sve.h"}) {
            const QString old = QStringLiteral("/usr/lib/llvm-14/lib/clang/14.0.6/include/") + QLatin1String(header);
            const QString current = QStringLiteral("/usr/lib/llvm-16/lib/clang/16/include/") + QLatin1String(header);
            if (QFileInfo::exists(old) && QFileInfo::exists(current))
                pairs.push_back({QStringLiteral("%1 clang 14 -> 16").arg(QLatin1String(header)), old, current});
        }
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary directory\n");
        return 1;
    }
    qputenv("BENCH_LINEDIFF_MEMORY", dir.filePath(QStringLiteral("memory")).toLocal8Bit());
    generatePairs(dir, count, pairs);
    const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    const std::string oursOut = dir.filePath(QStringLiteral("ours.out")).toStdString();
    const std::string diffOut = dir.filePath(QStringLiteral("diff.out")).toStdString();
    const std::string gitOut = dir.filePath(QStringLiteral("git.out")).toStdString();
    const std::string empty = dir.filePath(QStringLiteral("empty")).toStdString();
    writeLines(QString::fromStdString(empty), {});
    const std::string report = dir.filePath(QStringLiteral("peak")).toStdString();
    const Run baseline = medianRun({self, "--diff", empty, empty}, "/dev/null", report);
    const Run diffBaseline = medianRun({"diff", empty, empty}, "/dev/null", report);
    std::printf("start-up (empty files): linediff %.3f s, peak %.1f MiB; diff %.3f s\n", baseline.seconds,
                baseline.peakKiB / 1024.0, diffBaseline.seconds);

    for (const Pair &pair : pairs) {
        const std::string a = pair.left.toStdString(), b = pair.right.toStdString();
        const double inputMiB = double(QFileInfo(pair.left).size() + QFileInfo(pair.right).size()) / (1 << 20);
        const Run ours = medianRun({self, "--diff", a, b}, oursOut.c_str(), report);
        const Run diff = medianRun({"diff", a, b}, diffOut.c_str(), report);
        const Run git = medianRun({"git", "diff", "--no-index", "--histogram", "--no-color", a, b}, gitOut.c_str(), report);
        const double oursMiB = double(ours.peakKiB - baseline.peakKiB) / 1024;
        QFile memoryReport(QString::fromLocal8Bit(qgetenv("BENCH_LINEDIFF_MEMORY")));
        const double comparisonMiB = memoryReport.open(QIODevice::ReadOnly) ? memoryReport.readAll().toDouble() / 1024 : 0;
        std::printf("%s (input %.1f MiB):\n", qPrintable(pair.name), inputMiB);
        std::printf("  linediff %.3f s, peak %.1f MiB (%.1f above the baseline, %.2f x input; the comparison "
                    "beyond the read lists %.1f MiB, %.2f x input), %ld marked lines\n",
                    ours.seconds, ours.peakKiB / 1024.0, oursMiB, oursMiB / inputMiB, comparisonMiB,
                    comparisonMiB / inputMiB, markedLines(QString::fromStdString(oursOut), false));
        std::printf("  diff     %.3f s, peak %.1f MiB, %ld marked lines\n", diff.seconds, diff.peakKiB / 1024.0,
                    markedLines(QString::fromStdString(diffOut), false));
        if (git.ok)
            std::printf("  git --histogram %.3f s, peak %.1f MiB, %ld marked lines (unified form)\n", git.seconds,
                        git.peakKiB / 1024.0, markedLines(QString::fromStdString(gitOut), true));
        std::printf("  ratio linediff / diff: time %.2f, without the start-up of either %.2f\n",
                    ours.seconds / std::max(diff.seconds, 1e-6),
                    (ours.seconds - baseline.seconds) / std::max(diff.seconds - diffBaseline.seconds, 1e-6));
    }
    return 0;
}
