// Feeds a million lines of GCC-style compiler output through the build log's
// model as a build slot's output (echo to the text page, parse, diagnostic
// entry, line tracking), beside grep -n finding the diagnostics of the same
// file. The output is generated: 10% diagnostics with file, line and column,
// 1% notes, the rest plain lines, about 90 MB.
//
// Prints one line:
//   buildlog 1000000 lines: <ms> ms, <ns> ns/line, <MB> MB peak, grep -n <ms> ms, ratio <ours/grep>
// The peak is the process's VmHWM; its growth over the resident size before
// the feed is printed to standard error.

#include "bench/chunkedfile.h"
#include "project/buildlogmodel.h"
#include "bench/buildlogoutput.h"
#include "project/gcclinediagnosticparser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using buildlogbench::lineCount;
using buildlogbench::memoryField;
using buildlogbench::outputLine;

bool writeOutput(const QString &path)
{
    ChunkedFile file(path);
    if (!file.isOpen())
        return false;
    QByteArray &block = file.text();
    for (int i = 0; i < lineCount; ++i) {
        block += outputLine(i);
        block += '\n';
        if (!file.writeFullBlock())
            return false;
    }
    return file.finish();
}

// Into a file: GNU grep stops at the first match when its output is the
// null device.
qint64 timeGrep(const QString &grep, const QString &path, const QString &output)
{
    QProcess process;
    process.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    process.start(grep, {QStringLiteral("-nE"), QStringLiteral("^[^:]+:[0-9]+:[0-9]+: (error|warning|note):"), path});
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return timer.elapsed();
}

} // namespace

int main()
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("output.txt"));
    if (grep.isEmpty() || !directory.isValid() || !writeOutput(path)) {
        std::fprintf(stderr, "buildlog: cannot generate %s or find grep\n", qPrintable(path));
        return 1;
    }
    const qint64 grepMs = timeGrep(grep, path, directory.filePath(QStringLiteral("grep.txt")));

    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "buildlog: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const double residentBefore = memoryField("VmRSS");
    BuildLogModel log;
    GccLineDiagnosticParser parser;
    parser.setDirectory(QStringLiteral("/work/project"));
    BuildLogEntry *step = log.beginGroup(QStringLiteral("Compiling"), 0x10004000, 1);
    QElapsedTimer timer;
    timer.start();
    int lines = 0;
    while (!input.atEnd()) {
        QByteArray bytes = input.readLine();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        log.processOutput(1, &parser, step, QString::fromUtf8(bytes), false);
        ++lines;
    }
    log.endGroup();
    const qint64 ms = timer.elapsed();
    const double peak = memoryField("VmHWM");
    std::printf("buildlog %d lines: %lld ms, %.0f ns/line, %.0f MB peak, grep -n %lld ms, ratio %.1f\n", lines,
                static_cast<long long>(ms), ms * 1e6 / lines, peak, static_cast<long long>(grepMs),
                grepMs > 0 ? double(ms) / double(grepMs) : 0.0);
    std::fflush(stdout);
    std::fprintf(stderr, "resident growth %.0f MB; %d diagnostics, %lld text lines dropped, %lld characters kept\n",
                 peak - residentBefore, int(log.navigationList().size()),
                 static_cast<long long>(log.textLines().droppedLines()),
                 static_cast<long long>(log.storedTextCharacters()));
    return 0;
}
