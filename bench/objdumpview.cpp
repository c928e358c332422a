// The objdump view's own work beside objdump's: `objdump -d` on a large
// host program (by default the built main-window library, which the studio
// program is made of) writes its output to a file, timed; then the view's
// rewriter and address index are built over that output's lines, timed, in
// the same run. Medians of three runs, taken in turns.
//
// Usage: bench_objdumpview [PROGRAM]   (target: ratio at most 0.5)

#include "bench/median.h"
#include "debugwindows/model/filedisassemblytext.h"
#include "support/addresslineindex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

qint64 runObjdump(const QString &objdump, const QString &program, const QString &output)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(output);
    process.start(objdump, {QStringLiteral("-d"), program});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

qint64 rewrite(const QStringList &lines, qsizetype &entries)
{
    QElapsedTimer timer;
    timer.start();
    QStringList text;
    AddressLineIndex index;
    appendObjdumpLines(lines, text, index);
    index.sort();
    entries = text.size();
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MAINWINDOW_LIBRARY_PATH);
    const QString objdump = QStandardPaths::findExecutable(QStringLiteral("objdump"));
    QTemporaryDir directory;
    if (objdump.isEmpty() || !directory.isValid() || !QFile::exists(program)) {
        std::fprintf(stderr, "bench_objdumpview: needs objdump (Debian package binutils), a temporary directory "
                             "and the program %s\n", qPrintable(program));
        return 1;
    }
    const QString output = directory.filePath(QStringLiteral("objdump.txt"));
    std::vector<qint64> objdumpTimes;
    std::vector<qint64> viewTimes;
    qsizetype lineCount = 0;
    for (int run = 0; run < 3; ++run) {
        const qint64 theirs = runObjdump(objdump, program, output);
        QFile file(output);
        if (theirs < 0 || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_objdumpview: objdump failed on %s\n", qPrintable(program));
            return 1;
        }
        // Split as the view's process runner hands the lines on.
        QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
        objdumpTimes.push_back(theirs);
        viewTimes.push_back(rewrite(lines, lineCount));
    }
    const qint64 ours = median(viewTimes);
    const qint64 theirs = median(objdumpTimes);
    std::printf("objdumpview %lld lines: %lld ms, objdump %lld ms, ratio %.2f\n", static_cast<long long>(lineCount),
                static_cast<long long>(ours), static_cast<long long>(theirs),
                theirs ? double(ours) / double(theirs) : 0.0);
    return 0;
}
