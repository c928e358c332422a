#pragma once

// A package archive in memory: an ordered list of entries (name, size, mode,
// modification time, where the data comes from) and the settings that decide
// how it is written. Reading keeps the archive file open so that entries'
// data is read on demand; entries are gathered from files, links and bytes;
// writing produces layout 1 (a zlib stream behind a 12-byte header) or
// layout 2 (zlib or bzip2 behind an 8-byte header).
//
// Hostile files are bounded: a table of more than maxEntries entries or
// maxTableBytes bytes, or a record whose size reads negative as a signed
// 32-bit number or whose data would end past 2^32, stops the read with "bad
// table of contents" before anything is allocated for it; entry data grows
// only as the stream delivers it. Every failure raises HException with a
// short lower-case message; the caller adds the file's name.
//
// `write` puts the archive in a temporary file beside the target,
// temporaryPathFor(target), and renames it over the target only after the
// last byte, the compressor's finish and a checked close; a failure removes
// the temporary file and leaves the target as it was. An archive can
// therefore be written over the file it was read from.
//
// Extraction never leaves its directory: names and link targets go through
// checkArchiveEntryName, no entry is written through a symbolic link on the
// way, only regular files and links are made, and each file is written to a
// temporary file in its folder and renamed into place at the end. The bytes
// written are charged to a cancellation token's step budget, checked with
// the free space before the first entry.

#include "packages/archive/packagearchivestreams.h"
#include "support/hexception.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Cancellation;
struct stat;

// An entry that extraction could not put in place (a folder, the temporary
// file, a write, the rename); a fault in reading the archive's data stays a
// plain HException, so that a caller can tell a full disk from a damaged
// archive.
class PackageOutputError : public HException
{
public:
    using HException::HException;
};

class PackageArchiveFileData
{
public:
    enum Kind { NoData = 0, InArchive = 1, OnDisk = 2, InMemory = 3 };

    PackageArchiveFileData(const QString &name, qint32 size, qint32 mode, const QDateTime &time);
    virtual ~PackageArchiveFileData();

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    quint32 offset() const { return m_offset; }
    void setOffset(quint32 offset) { m_offset = offset; }
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    const QByteArray &contents() const { return m_contents; }
    // Also sets the size to the byte count and the kind to InMemory.
    void setContents(const QByteArray &contents);

private:
    friend class PackageArchiveFile;

    Kind m_kind = NoData;
    QString m_name;
    QString m_path;
    quint32 m_offset = 0;
    qint32 m_size = 0;
    qint32 m_mode = 0;
    QDateTime m_modificationTime;
    bool m_marked = false;
    QByteArray m_contents;
};

class PackageArchiveFile
{
public:
    PackageArchiveFile(const QString &name, qint32 size, qint32 mode, const QDateTime &time);
    virtual ~PackageArchiveFile();
    PackageArchiveFile(const PackageArchiveFile &) = delete;
    PackageArchiveFile &operator=(const PackageArchiveFile &) = delete;

    QString name() const { return d->m_name; }
    qint32 size() const { return d->m_size; }
    void setSize(qint32 size) { d->m_size = size; }
    qint32 mode() const { return d->m_mode; }
    void setMode(qint32 mode) { d->m_mode = mode; }
    // Invalid for an entry without a valid time (stored as 0xFFFFFFFF).
    QDateTime modificationTime() const { return d->m_modificationTime; }
    void setModificationTime(const QDateTime &time) { d->m_modificationTime = time; }
    bool isMarked() const { return d->m_marked; }
    void setMarked(bool marked = true) { d->m_marked = marked; }
    // No write bit (0222) in the mode.
    bool isReadOnly() const { return (d->m_mode & 0222) == 0; }

    PackageArchiveFileData *data() { return d.get(); }
    const PackageArchiveFileData *data() const { return d.get(); }

private:
    std::unique_ptr<PackageArchiveFileData> d;
};

// The mode of a status record without the set-user-ID, set-group-ID and
// sticky bits.
qint32 permissionBits(const struct stat &status);
// Replaces the record's mode by `mode` but for those three bits, which it
// keeps and returns.
qint32 setPermissionBits(struct stat &status, qint32 mode);

class PackageArchiveData
{
public:
    virtual ~PackageArchiveData();

    QString fileName;
    std::unique_ptr<PackageArchiveIOFile> input;
    std::vector<std::unique_ptr<PackageArchiveFile>> files;
    // The entries ordered by name (not owned); filled by an indexed read and
    // kept in step with `files` while it is not empty.
    QList<PackageArchiveFile *> index;
    qint32 version = 1;
    qint32 compression = 0;
    bool followLinks = true;
};

class PackageArchive : public QObject
{
    Q_OBJECT

public:
    // Limits of a table read from a file.
    static constexpr quint32 maxEntries = 1000000;
    static constexpr quint64 maxTableBytes = quint64(256) << 20;
    // The longest link target the system reads back.
    static constexpr qint32 maxLinkTarget = 4095;

    // Reads the table of the file when a name is given.
    explicit PackageArchive(const QString &fileName = QString());
    ~PackageArchive() override;

    void read(const QString &path, quint32 base = 0, bool indexed = false);
    void read(quint32 base, bool indexed);
    // Recognises the file and starts its content stream; null when it is no
    // archive. Sets `version` (and for layout 2 `compression`); `count` is
    // the layout-1 entry count.
    std::unique_ptr<PackageArchiveIOFile> openArchiveFile(const QString &path, quint32 base, qint32 *version,
                                                          quint32 *count);
    // Level: negative gives 7, above 9 gives 9.
    void write(const QString &path, qint32 level = -1);
    void write(qint32 level = -1);

    QByteArray fileContents(const PackageArchiveFile *file);
    QByteArray fileContents(const QString &name);

    PackageArchiveFile *addFile(const QString &path, const QString &name);
    PackageArchiveFile *addFile(const QString &path);
    PackageArchiveFile *addData(const QByteArray &bytes, const QDateTime &time, qint32 mode, const QString &name,
                                bool atFront = false);

    PackageArchiveFile *findFile(const QString &name) const;
    QList<PackageArchiveFile *> matchFiles(const QString &pattern) const;
    PackageArchiveFile *matchFile(const QString &pattern) const;
    // The first "*_package.xml" entry.
    PackageArchiveFile *packageDescriptionFile() const;

    bool removeEntry(const QString &name);
    bool removeEntry(PackageArchiveFile *file);

    QList<PackageArchiveFile *> files() const;
    void close();

    // One entry to exactly this path, which the caller chose (no name rule).
    void extractFile(PackageArchiveFile *file, const QString &path, bool overwrite);
    // One entry below the directory, under the name rule.
    void extract(PackageArchiveFile *file, const QString &directory, bool overwrite);
    // The same under another name (the entry's own with '/' for '\\', say),
    // checked by the same rule; the data streams in bounded chunks.
    void extractAs(PackageArchiveFile *file, const QString &name, const QString &directory, bool overwrite);
    // Every entry, or every marked one, in list order; the first failure
    // stops. Without a token a budget of 4 GiB (the format's limit) is used.
    void extractAll(const QString &directory, bool overwrite, Cancellation *token = nullptr);
    void extractMarked(const QString &directory, bool overwrite, Cancellation *token = nullptr);

    // How the two archives differ, line by line as a file-comparison tool
    // prints it (names and file names as 8-bit text); with showDifferences
    // the normal diff of entries whose data differ. On standard output
    // unless another stream is given.
    void compare(PackageArchive *other, bool showDifferences, bool compareTimes, bool compareAttributes,
                 FILE *out = stdout);

    // Whether the file starts like an archive; raises what starting a
    // recognised header's decompressor raises.
    static bool isPackageArchive(const QString &path);
    // Where `write` puts the archive before renaming it over `path`.
    static QString temporaryPathFor(const QString &path);

    QString fileName() const { return d->fileName; }
    void setFileName(const QString &name) { d->fileName = name; }
    qint32 version() const { return d->version; }
    void setVersion(qint32 version) { d->version = version; }
    qint32 compression() const { return d->compression; }
    void setCompression(qint32 compression) { d->compression = compression; }
    bool followLinks() const { return d->followLinks; }
    void setFollowLinks(bool follow) { d->followLinks = follow; }

protected:
    virtual std::unique_ptr<PackageArchiveCompressedInputFile> createInputFile(qint32 kind, FILE *file);
    virtual std::unique_ptr<PackageArchiveCompressedOutputFile> createOutputFile(qint32 kind, FILE *file,
                                                                                 qint32 level);
    virtual void outputFileOpened(FILE *file);
    virtual void inputFileOpened(FILE *file);

private:
    void readTable(quint32 count);
    PackageArchiveFile *appendEntry(std::unique_ptr<PackageArchiveFile> file, bool atFront);
    void insertIntoIndex(PackageArchiveFile *file);
    // The entry's data in chunks of at most 64 KiB, exactly its size.
    void forEachChunk(const PackageArchiveFile *file, const std::function<void(const char *, qint32)> &consume);
    void extractEntries(const QList<PackageArchiveFile *> &files, const QString &directory, bool overwrite,
                        Cancellation *token);
    void extractInto(PackageArchiveFile *file, const QString &name, const QString &directory, bool overwrite,
                     Cancellation *token);
    void writeEntry(int folder, const QString &leaf, const QString &path, PackageArchiveFile *file, bool overwrite,
                    Cancellation *token);
    void writeContent(PackageArchiveIOFileInterface *output, qint32 version);

    std::unique_ptr<PackageArchiveData> d;
};
