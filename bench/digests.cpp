// MD5 and CRC-32 throughput on a 200 MB file, beside md5sum and python3's
// zlib.crc32 run on the same file. Usage: bench_digests [megabytes]
#include "support/compressedfile.h"
#include "support/digests.h"
#include "support/md5sum.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Writes a file of pseudo-random bytes, then digests it in several ways and prints one row of
// speed, time and result for each. The in-memory rows work on a copy of the file read beforehand,
// the file rows read it again through the path, and the outside programs run as child processes.
// One timer is restarted before each in-process measurement, while run times the children itself.
// The exit status depends on the digests agreeing, not on the speeds.
double mbPerSecond(qint64 bytes, qint64 nanoseconds)
{
    return nanoseconds > 0 ? double(bytes) / (1024.0 * 1024.0) / (double(nanoseconds) / 1e9) : 0;
}

// A megabyte is 1024 * 1024 bytes here: 200 MB in 500,000,000 ns prints 400.0 MB/s and 0.500 s. A
// time of 0, which run sets on failure, prints as 0.0 MB/s instead of dividing by zero.
void report(const char *what, qint64 bytes, qint64 nanoseconds, const QByteArray &result)
{
    std::printf("%-34s %8.1f MB/s  %7.3f s  %s\n", what, mbPerSecond(bytes, nanoseconds),
                double(nanoseconds) / 1e9, result.constData());
}

// The time spans the whole process, start-up included. There is no time limit. On failure a text
// such as "(md5sum failed)" takes the place of the output, so it shows up in the result column.
QByteArray run(const QString &program, const QStringList &args, qint64 *nanoseconds)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        *nanoseconds = 0;
        return "(" + program.toLatin1() + " failed)";
    }
    *nanoseconds = timer.nsecsElapsed();
    return process.readAllStandardOutput().trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    const qint64 size = megabytes * 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    {
        // The inner scope closes the file before it is read, so buffered bytes reach it first. The
        // fixed seed gives the same data on each run.
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        std::mt19937_64 random(42);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (qint64 written = 0; written < size; written += block.size()) {
            // The block length is a multiple of 8, so the 131,072 words fill it completely and no
            // uninitialized byte is written. The generator runs on between blocks, so they are not
            // copies of one another.
            for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
                const quint64 v = random();
                memcpy(block.data() + i, &v, 8);
            }
            if (file.write(block) != block.size())
                return 1;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray data = file.readAll();  // also warms the page cache
    std::printf("%lld MB of random bytes in %s\n\n", megabytes, qPrintable(path));

    QElapsedTimer timer;
    timer.start();
    MD5Sum sum(data.constData(), uint32_t(data.size()));
    const QByteArray md5Memory(sum.hexDigest());
    // The clock is read while the arguments are evaluated, after the digest is done and before the
    // row is printed.
    report("MD5Sum, in memory", size, timer.nsecsElapsed(), md5Memory);

    timer.restart();
    const QByteArray md5File = fileMd5Hex(path).toLatin1();
    report("fileMd5Hex", size, timer.nsecsElapsed(), md5File);

    qint64 ns = 0;
    // md5sum prints the digest followed by the path; the first 32 characters are the hexadecimal
    // digest.
    const QByteArray md5sum = run(QStringLiteral("md5sum"), {path}, &ns).left(32);
    report("md5sum (whole process)", size, ns, md5sum);

    timer.restart();
    const uint32_t crcMemory = crc32(data.constData(), size_t(data.size()));
    report("crc32 (BZIP2), in memory", size, timer.nsecsElapsed(), QByteArray::number(crcMemory, 16));

    timer.restart();
    uint32_t crcFile = 0;
    fileCrc32(path, &crcFile);
    report("fileCrc32 (BZIP2)", size, timer.nsecsElapsed(), QByteArray::number(crcFile, 16));

    // Python's zlib.crc32 is the reflected CRC-32 variant: the same amount of
    // work per byte, another result. Timed inside Python, without start-up.
    const QString script = QStringLiteral(
        "import sys, time, zlib\n"
        "t = time.perf_counter(); c = 0\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    while True:\n"
        "        b = f.read(1 << 20)\n"
        "        if not b: break\n"
        "        c = zlib.crc32(b, c)\n"
        "print(int((time.perf_counter() - t) * 1e9), format(c, 'x'))\n");
    // The script prints its own nanoseconds and the checksum separated by a space, and run has
    // trimmed the newline, so a good run splits into two fields. The row uses the first field as
    // its time, not ns.
    const QList<QByteArray> py = run(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}, &ns).split(' ');
    if (py.size() == 2)
        report("python3 zlib.crc32 (reflected)", size, py[0].toLongLong(), py[1]);
    else
        std::printf("python3 zlib.crc32: %s\n", py.value(0).constData());

    // Python's value is left out because its CRC variant gives a different number. The CRCs are
    // compared as integers, so the missing leading zeros in the printed form do not matter.
    const bool agree = md5Memory == md5File && md5File == md5sum && crcMemory == crcFile;
    std::printf("\nresults %s\n", agree ? "agree (MD5 with md5sum, CRC in memory and from the file)"
                                        : "DISAGREE");
    return agree ? 0 : 1;
}
