// The crash reporter, started by a crashed IDE with the path of the minidump
// it wrote:
//   crashreporter <dump>
// Reads the dump and writes its report beside it (<dump>.txt: the signal,
// the fault address, the crashed thread, the module count), then prints
// where the report is. Exits with 0 when the report is written; with 255
// (the status of a reporter that could not run at all) on a missing
// argument, an unreadable or malformed dump, or a report that cannot be
// written, each with a message naming the file.

#include "debugger/host/tools/minidumpreader.h"
#include "support/atomicfile.h"
#include "support/standarddescriptors.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

constexpr int failureStatus = 255;

int fail(const QString &message)
{
    std::fprintf(stderr, "crashreporter: %s\n", message.toLocal8Bit().constData());
    return failureStatus;
}

} // namespace

int main(int argc, char **argv)
{
    if (!openStandardDescriptors())
        return 1;
    if (argc != 2)
        return fail(QStringLiteral("usage: crashreporter <minidump file>"));
    const QString dumpPath = QString::fromLocal8Bit(argv[1]);
    QFile dump(dumpPath);
    if (!dump.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(dumpPath, dump.errorString()));
    // Dumps hold a stack slice and a module list: a few hundred KiB. A file
    // far larger is no dump of ours and is not read whole.
    constexpr qint64 largestDump = 64 * 1024 * 1024;
    if (dump.size() > largestDump)
        return fail(QStringLiteral("%1: too large for a minidump").arg(dumpPath));
    const MinidumpSummary summary = readMinidumpSummary(dump.readAll());
    if (!summary.isValid())
        return fail(QStringLiteral("%1: %2").arg(dumpPath, summary.error));
    const QString reportPath = dumpPath + QStringLiteral(".txt");
    AtomicFile report(reportPath);
    if (!report.open() || !report.write(minidumpReport(dumpPath, summary).toUtf8()) || !report.commit())
        return fail(QStringLiteral("%1: %2").arg(reportPath, report.errorString()));
    std::fprintf(stdout, "crash report written to %s\n", reportPath.toLocal8Bit().constData());
    return 0;
}
