// Fills the Symbols window's rows from a generated program of 50,000
// functions and 50,000 variables built with gcc: the object-file view is
// opened anew (as every change of the window's filter does) and the rows
// are grouped by section, by source file and by type. Measured side by
// side with nm -S listing the same program, best of three each.
// Usage: taskset -c N bench_symbolgrouping [count]
#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/symbolgrouping.h"
#include "support/hexception.h"
#include "support/path.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

bool writeProgram(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    text.reserve(count * 80);
    for (int i = 0; i < count; ++i)
        text += "int variable_" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n"
                "int function_" + QByteArray::number(i) + "(int x) { return x + variable_" + QByteArray::number(i)
                + "; }\n";
    text += "int main(void) { return function_0(1); }\n";
    return file.write(text) == text.size() && file.flush();
}

bool run(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The rows of the three groupings from a freshly opened view.
qint64 fillThreeTimes(const QString &path, std::size_t &rows)
{
    QElapsedTimer timer;
    timer.start();
    ElfDwarfFile file{Path(path)};
    file.load(true, 0, false, false, false, 0);
    ElfDwarfObjectFileInterface view(&file);
    SymbolGrouping model;
    rows = 0;
    for (int grouping : {0, 1, 2}) {
        model.fill(view, grouping, QString());
        for (const SymbolRow &row : model.topLevel())
            rows += 1 + row.children.size();
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    QTemporaryDir directory;
    const QString source = directory.filePath(QStringLiteral("symbols.c"));
    const QString program = directory.filePath(QStringLiteral("symbols"));
    if (!directory.isValid() || !writeProgram(source, count)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    if (!run(QStringLiteral("gcc"), {QStringLiteral("-O0"), QStringLiteral("-g"), source, QStringLiteral("-o"), program},
             directory.path())) {
        std::fprintf(stderr, "gcc failed on %s\n", qPrintable(source));
        return 1;
    }
    qint64 bestNm = std::numeric_limits<qint64>::max();
    qint64 bestFill = std::numeric_limits<qint64>::max();
    std::size_t rows = 0;
    try {
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            if (!run(QStringLiteral("nm"), {QStringLiteral("-S"), program}, directory.path())) {
                std::fprintf(stderr, "nm failed\n");
                return 1;
            }
            bestNm = std::min(bestNm, timer.elapsed());
            bestFill = std::min(bestFill, fillThreeTimes(program, rows));
        }
    } catch (const HException &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("symbolgrouping %d symbols: %lld ms, nm -S %lld ms, ratio %.2f\n", 2 * count,
                static_cast<long long>(bestFill), static_cast<long long>(bestNm),
                double(bestFill) / double(std::max<qint64>(bestNm, 1)));
    return 0;
}
