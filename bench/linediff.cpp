// Compares two 20 000-line files (5% of the lines edited) with the line
// difference engine and with diff --minimal over the same files, then the
// adversarial case (two long lists over two alternating values) under the
// default budget of a comparison of outside input.
#include "support/cancellation.h"
#include "support/linediff.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    QRandomGenerator random(20000);
    QStringList left;
    for (int i = 0; i < count; ++i)
        left.append(QStringLiteral("    value_%1 = compute(%2, %3);").arg(i).arg(random.bounded(100)).arg(i % 17));
    QStringList right = left;
    for (int edit = 0; edit < count / 20; ++edit) {
        const int at = int(random.bounded(qsizetype(right.size())));
        switch (random.bounded(3)) {
        case 0: right[at] += QStringLiteral(" // edited"); break;
        case 1: right.insert(at, QStringLiteral("    inserted_%1();").arg(edit)); break;
        default: right.removeAt(at); break;
        }
    }

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    if (!dir.isValid() || !writeLines(a, left) || !writeLines(b, right)) {
        std::fprintf(stderr, "cannot write the input files\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const QList<DiffChange> changes = LineDiff().compare(left, right);
    const double ours = double(timer.nsecsElapsed()) / 1e6;

    QProcess diff;
    timer.restart();
    diff.start(QStringLiteral("diff"), {QStringLiteral("--minimal"), a, b});
    if (!diff.waitForFinished(-1) || diff.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "diff --minimal did not run\n");
        return 1;
    }
    diff.readAllStandardOutput();
    const double theirs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("linediff %d lines: %.1f ms, diff --minimal %.1f ms, ratio %.2f (%lld changes)\n", count, ours,
                theirs, ours / theirs, qlonglong(changes.size()));

    QStringList first, second;
    for (int i = 0; i < count; ++i) {
        first.append(i % 2 ? QStringLiteral("b") : QStringLiteral("a"));
        second.append(i % 2 ? QStringLiteral("a") : QStringLiteral("b"));
    }
    Cancellation token = LineDiff::defaultToken(first.size(), second.size());
    timer.restart();
    const QList<DiffChange> adversarial = LineDiff().compare(first, second, &token);
    const double adversarialTime = double(timer.nsecsElapsed()) / 1e6;
    std::printf("alternating %d lines: %.1f ms, %llu candidates, %s (%lld changes)\n", count, adversarialTime,
                token.stepsTaken(), token.stopped() ? "stopped by its budget" : "finished",
                qlonglong(adversarial.size()));
    return 0;
}
