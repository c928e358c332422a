#include "fuzz/packagearchivefuzz.h"

#include "fuzz/scratchfile.h"
#include "packages/archive/packagearchive.h"
#include "support/atomicfile.h"
#include "support/hexception.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {

// Decompressed bytes one input may ask for: a small file may still claim
// gigabytes, which would only make the run slow.
constexpr qint64 dataBudget = qint64(64) << 20;

void readEntries(PackageArchive &archive, bool backwards)
{
    QList<PackageArchiveFile *> files = archive.files();
    if (backwards)
        std::reverse(files.begin(), files.end());
    qint64 budget = dataBudget;
    for (PackageArchiveFile *file : files) {
        if (file->size() < 0)
            std::abort(); // the table check lets no negative size through
        if (file->size() > budget)
            continue;
        budget -= file->size();
        try {
            const QByteArray bytes = archive.fileContents(file);
            if (bytes.size() != file->size())
                std::abort();
        } catch (const HException &) {
        }
        if (archive.findFile(file->name()) == nullptr)
            std::abort();
    }
}

} // namespace

int fuzzPackageArchive(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratchFileWith(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (path.isEmpty())
        return 0;
    PackageArchive archive;
    try {
        archive.read(path, 0, size % 2 == 0);
    } catch (const HException &) {
        if (!archive.files().isEmpty())
            std::abort();
        return 0;
    }
    readEntries(archive, false);
    readEntries(archive, true);
    qint64 total = 0;
    for (const PackageArchiveFile *file : archive.files())
        total += file->size();
    if (total > dataBudget)
        return 0;
    static QTemporaryDir out;
    // Scratch output: waiting for the disk would only slow the run.
    AtomicFile::setSyncToDiskByDefault(false);
    for (int version : {1, 2}) {
        archive.setVersion(version);
        try {
            archive.write(out.filePath(QStringLiteral("again.kwq")), 1);
        } catch (const HException &) {
        }
    }
    return 0;
}
