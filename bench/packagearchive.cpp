// Writing and reading package archives against the command-line
// compressors over the same bytes: 2,000 files of mixed text and binary,
// 64 MiB in all, written as layout 1 (zlib) and as layout 2 with bzip2 at
// level 6 and every entry read back; the peers are `gzip -6` / `gzip -dc`
// and `bzip2 -6` / `bzip2 -dc` over the files' bytes in one file. Run pinned:
//   taskset -c 5 out/bench/bench_packagearchive [runs]
// Prints "packagearchive zlib write X ms read Y ms ratio R" (R: ours over
// the peer, write and read together) and the same for bzip2.

#include "bench/median.h"
#include "bench/spawnrun.h"
#include "packages/archive/packagearchive.h"
#include "support/hexception.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int fileCount = 2000;
constexpr qint64 totalBytes = qint64(64) << 20;

// Text lines for most files, pseudo-random runs in every third one.
QByteArray fileBytes(int index, int size)
{
    QByteArray bytes;
    bytes.reserve(size + 64);
    quint32 x = quint32(index) * 2654435761u + 7;
    const bool binary = index % 3 == 0;
    while (bytes.size() < size) {
        x = x * 1103515245u + 12345u;
        if (binary) {
            bytes += char(x >> 24);
            if ((x >> 8) % 7 == 0)
                bytes += QByteArray(int(x % 23), char(x >> 16));
        } else {
            bytes += "    value_" + QByteArray::number(x % 5000) + " = compute(" + QByteArray::number(x % 97)
                     + ", buffer[" + QByteArray::number(x % 13) + "]);\n";
        }
    }
    bytes.truncate(size);
    return bytes;
}

struct Timing {
    double write = 0;
    double read = 0;
};

Timing ours(const QStringList &files, const QString &archivePath, int version, int compression)
{
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    {
        PackageArchive archive;
        archive.setVersion(version);
        archive.setCompression(compression);
        for (const QString &file : files)
            archive.addFile(file, QFileInfo(file).fileName());
        archive.write(archivePath, 6);
    }
    timing.write = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    qint64 read = 0;
    {
        PackageArchive archive(archivePath);
        for (const PackageArchiveFile *file : archive.files())
            read += archive.fileContents(file).size();
    }
    timing.read = double(timer.nsecsElapsed()) / 1e6;
    const qint64 expected = totalBytes / fileCount * fileCount;
    if (read != expected)
        std::fprintf(stderr, "read %lld bytes, expected %lld\n", qint64(read), qint64(expected));
    return timing;
}

Timing peer(const std::string &program, const std::string &input, const std::string &packed,
            const std::string &unpacked)
{
    Timing timing;
    const SpawnRun compress = spawnRun({program, "-6", "-c", input}, packed);
    const SpawnRun decompress = spawnRun({program, "-dc", packed}, unpacked);
    if (compress.exitStatus != 0 || decompress.exitStatus != 0)
        std::fprintf(stderr, "%s failed\n", program.c_str());
    timing.write = compress.milliseconds;
    timing.read = decompress.milliseconds;
    return timing;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QStringList files;
    QFile all(dir.filePath(QStringLiteral("all.bytes")));
    if (!all.open(QIODevice::WriteOnly))
        return 1;
    const int size = int(totalBytes / fileCount);
    for (int i = 0; i < fileCount; ++i) {
        const QByteArray bytes = fileBytes(i, size);
        const QString path = dir.filePath(QStringLiteral("f%1.%2").arg(i).arg(i % 3 == 0 ? "bin" : "c"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || all.write(bytes) != bytes.size())
            return 1;
        files.append(path);
    }
    all.close();
    const std::string input = QFile::encodeName(all.fileName()).toStdString();
    const std::string packed = QFile::encodeName(dir.filePath(QStringLiteral("peer.z"))).toStdString();
    const std::string unpacked = QFile::encodeName(dir.filePath(QStringLiteral("peer.out"))).toStdString();
    struct Kind {
        const char *name;
        int version;
        int compression;
        const char *program;
    };
    for (const Kind &kind : {Kind {"zlib", 1, 0, "gzip"}, Kind {"bzip2", 2, 1, "bzip2"}}) {
        std::vector<double> ourWrite, ourRead, peerWrite, peerRead;
        try {
            for (int run = 0; run < runs; ++run) {
                // Side by side in each round, so load on the machine hits both.
                const Timing a = ours(files, dir.filePath(QStringLiteral("ours.kwq")), kind.version, kind.compression);
                const Timing b = peer(kind.program, input, packed, unpacked);
                ourWrite.push_back(a.write);
                ourRead.push_back(a.read);
                peerWrite.push_back(b.write);
                peerRead.push_back(b.read);
            }
        } catch (const HException &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        const double w = median(ourWrite), r = median(ourRead), pw = median(peerWrite), pr = median(peerRead);
        std::printf("packagearchive %s write %.0f ms read %.0f ms ratio %.2f (write %.2f, read %.2f; peer %s %.0f/%.0f ms)\n",
                    kind.name, w, r, (w + r) / (pw + pr), w / pw, r / pr, kind.program, pw, pr);
    }
    return 0;
}
