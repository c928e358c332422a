// The memory view's dump text beside xxd on the same bytes: 16 MiB of
// random bytes (by default) dumped into the entry buffer and written as the
// view copies them (hexadecimal bytes, 16 columns, no groups), against
// `xxd -g1 -u -c16` reading the same file, whose output is read whole. Both
// are timed in the same run.
//
// Usage: bench_memorytext [BYTES]   (target: ratio at most 2)

#include "debugwindows/model/memoryentrybuffer.h"
#include "debugwindows/model/memorygrid.h"
#include "debugwindows/model/memorytext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

qint64 ourDump(const QByteArray &bytes, qsizetype &length)
{
    QElapsedTimer timer;
    timer.start();
    MemoryEntryBuffer buffer;
    if (!buffer.beginDump(0, 8, 1, uint32_t(bytes.size())))
        return -1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        buffer.setEntryValue(uint64_t(i), uchar(bytes.at(i)));
    MemoryGrid grid;
    grid.addressDigits = 8;
    grid.digits = MemoryGrid::digitsFor(MemoryViewTypes::Hexadecimal, 1);
    grid.columns = 16;
    grid.count = buffer.count();
    length = MemoryText::copyText(buffer, grid, MemoryText::TextForm()).size();
    return timer.elapsed();
}

qint64 xxdDump(const QString &xxd, const QString &path, qsizetype &length)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(xxd, {QStringLiteral("-g1"), QStringLiteral("-u"), QStringLiteral("-c16"), path});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    length = process.readAllStandardOutput().size();
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const qsizetype size = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : qsizetype(16) << 20;
    const QString xxd = QStandardPaths::findExecutable(QStringLiteral("xxd"));
    QTemporaryDir dir;
    if (xxd.isEmpty() || !dir.isValid() || size <= 0) {
        std::fprintf(stderr, "bench_memorytext: needs xxd (Debian package xxd) and a temporary directory\n");
        return 1;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char &each : bytes)
        each = char(random.generate());
    const QString path = dir.filePath(QStringLiteral("memory.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "bench_memorytext: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();
    qsizetype ourLength = 0, theirLength = 0;
    const qint64 ours = ourDump(bytes, ourLength);
    const qint64 theirs = xxdDump(xxd, path, theirLength);
    if (ours < 0 || theirs < 0) {
        std::fprintf(stderr, "bench_memorytext: a dump failed\n");
        return 1;
    }
    std::printf("memorytext %lld bytes: %lld ms, xxd %lld ms, ratio %.2f (%lld and %lld characters)\n",
                static_cast<long long>(size), static_cast<long long>(ours), static_cast<long long>(theirs),
                theirs ? double(ours) / double(theirs) : 0.0, static_cast<long long>(ourLength),
                static_cast<long long>(theirLength));
    return 0;
}
