#include "fuzz/packageextractfuzz.h"

#include "fuzz/scratchfile.h"
#include "packages/archive/packagearchive.h"
#include "support/cancellation.h"
#include "support/filesystem.h"
#include "support/hexception.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

int fuzzPackageExtract(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratchFileWith(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (path.isEmpty())
        return 0;
    PackageArchive archive;
    try {
        archive.read(path, 0, false);
    } catch (const HException &) {
        return 0;
    }
    // The parent holds the target alone: anything else there escaped.
    static QTemporaryDir parent;
    const QString target = parent.filePath(QStringLiteral("target"));
    removeDirectoryTree(target);
    QDir().mkpath(target);
    Cancellation budget = Cancellation::withBudget(std::chrono::milliseconds(0), quint64(16) << 20);
    try {
        archive.extractAll(target, false, &budget);
    } catch (const HException &) {
    }
    qint64 left = qint64(16) << 20;
    // A few hundred bytes of compressed table can list tens of thousands of
    // entries, each refused by a thrown exception that costs the sanitizers
    // tens of microseconds: the first entries exercise every refusal.
    int entriesLeft = 4096;
    for (PackageArchiveFile *file : archive.files()) {
        if (--entriesLeft < 0)
            break;
        if (file->size() > left)
            continue;
        left -= file->size();
        try {
            archive.extract(file, target, true);
        } catch (const HException &) {
        }
    }
    const QStringList beside = QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (beside != QStringList {QStringLiteral("target")})
        std::abort();
    if (QFileInfo(target).isSymLink() || !QFileInfo(target).isDir())
        std::abort();
    return 0;
}
