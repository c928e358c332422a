#include "packages/archive/packagearchive.h"

#include "support/atomicfile.h"
#include "support/byteorder.h"
#include "support/datacursor.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "support/wildcard.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QScopeGuard>

namespace {

constexpr quint32 containerMagic = 0xB231F47A;
constexpr quint32 contentMagic = 0x4152C3C8;
constexpr quint32 version2Magic = 0x71F5C6B1;
constexpr qint32 version1RecordSize = 1040;
constexpr qint32 version1NameField = 1024;
constexpr qint32 version2RecordSize = 18;
constexpr qint32 version2HeaderSize = 20;
constexpr qint32 chunkSize = 64 * 1024;
constexpr quint32 noValidTime = 0xFFFFFFFF;
constexpr quint64 contentLimit = quint64(1) << 32;
// The largest file an entry holds: its size is a signed 32-bit field.
constexpr qint64 maximumEntrySize = 0x7FFFFFFF;

struct FileCloser {
    void operator()(FILE *file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

[[noreturn]] void fail(const QString &message)
{
    throw HException(message.toLocal8Bit().toStdString());
}

QByteArray localName(const QString &path)
{
    return QFile::encodeName(path);
}

// A regular file read from its start, through the input gate: never a pipe
// (which would block) or a device (which never ends). Null otherwise.
FileHandle openRegularStream(const QString &path)
{
    QString refused;
    const int descriptor =
        openRegularDescriptor(AT_FDCWD, localName(path).constData(), unboundedInputFileSize, refused);
    FileHandle file(descriptor >= 0 ? ::fdopen(descriptor, "rb") : nullptr);
    if (!file && descriptor >= 0)
        ::close(descriptor);
    return file;
}

// A stream read that must deliver everything; a stream that raises counts as
// short, so the table parser can give its own message.
bool readExactly(PackageArchiveIOFileInterface *stream, char *buffer, qint32 length)
{
    try {
        return stream->read(buffer, length) == length;
    } catch (const HException &) {
        return false;
    }
}

void writeExactly(PackageArchiveIOFileInterface *stream, const char *buffer, qint32 length, const char *message)
{
    if (stream->write(buffer, length) != length)
        throw HException(message);
}

QDateTime timeFromArchive(quint32 seconds)
{
    if (seconds == noValidTime)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

quint32 timeForArchive(const QDateTime &time)
{
    if (!time.isValid())
        return noValidTime;
    const qint64 seconds = time.toSecsSinceEpoch();
    return seconds < 0 || seconds >= qint64(noValidTime) ? noValidTime : quint32(seconds);
}

// The bytes of a name field up to its first NUL, as ISO 8859-1 text.
QString nameFromBytes(std::span<const std::uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    return QString::fromLatin1(reinterpret_cast<const char *>(bytes.data()), qsizetype(end - bytes.begin()));
}

QString linkTarget(const QString &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(localName(path).constData(), buffer, sizeof buffer - 1);
    return length < 0 ? QString() : QString::fromLocal8Bit(buffer, qsizetype(length));
}

} // namespace

PackageArchiveFileData::PackageArchiveFileData(const QString &name, qint32 size, qint32 mode, const QDateTime &time)
    : m_name(name), m_size(size), m_mode(mode), m_modificationTime(time)
{
}

PackageArchiveFileData::~PackageArchiveFileData() = default;

void PackageArchiveFileData::setContents(const QByteArray &contents)
{
    m_contents = contents;
    m_size = qint32(contents.size());
    m_kind = InMemory;
}

PackageArchiveFile::PackageArchiveFile(const QString &name, qint32 size, qint32 mode, const QDateTime &time)
    : d(std::make_unique<PackageArchiveFileData>(name, size, mode, time))
{
}

PackageArchiveFile::~PackageArchiveFile() = default;

qint32 permissionBits(const struct stat &status)
{
    return qint32(status.st_mode & 0xF1FF);
}

qint32 setPermissionBits(struct stat &status, qint32 mode)
{
    const qint32 kept = qint32(status.st_mode & 0xE00);
    status.st_mode = mode_t((mode & ~0xE00) | kept);
    return kept;
}

PackageArchiveData::~PackageArchiveData() = default;

PackageArchive::PackageArchive(const QString &fileName) : d(std::make_unique<PackageArchiveData>())
{
    d->fileName = fileName;
    if (!fileName.isEmpty())
        read(fileName, 0, false);
}

PackageArchive::~PackageArchive()
{
    close();
}

void PackageArchive::close()
{
    d->index.clear();
    d->files.clear();
    d->input.reset();
}

void PackageArchive::read(quint32 base, bool indexed)
{
    read(d->fileName, base, indexed);
}

void PackageArchive::read(const QString &path, quint32 base, bool indexed)
{
    close();
    struct stat status {};
    if (::stat(localName(path).constData(), &status) != 0)
        fail(path + QStringLiteral(" does not exist"));
    // An archive that cannot be read whole is not left half open.
    auto halfOpen = qScopeGuard([this] { close(); });
    qint32 version = 0;
    quint32 count = 0;
    d->input = openArchiveFile(path, base, &version, &count);
    if (!d->input)
        throw HException("unsupported package file format");
    readTable(count);
    if (indexed)
        for (const auto &file : d->files)
            insertIntoIndex(file.get());
    halfOpen.dismiss();
}

std::unique_ptr<PackageArchiveIOFile> PackageArchive::openArchiveFile(const QString &path, quint32 base,
                                                                      qint32 *version, quint32 *count)
{
    *version = 0;
    *count = 0;
    d->version = 0;
    FileHandle file = openRegularStream(path);
    if (!file || fseeko(file.get(), off_t(base), SEEK_SET) != 0)
        return nullptr;
    inputFileOpened(file.get());
    std::uint8_t head[8];
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return nullptr;
    DataCursor header(head, sizeof head);
    const quint32 magic = header.u32();
    if (magic == containerMagic) {
        // The size hint is not needed: the content is read as it comes.
        if (fseeko(file.get(), off_t(base) + 12, SEEK_SET) != 0)
            return nullptr;
        std::unique_ptr<PackageArchiveIOFile> stream = createInputFile(0, file.release());
        std::uint8_t first[8];
        if (stream->read(reinterpret_cast<char *>(first), 8) != 8)
            return nullptr;
        DataCursor content(first, sizeof first);
        if (content.u32() != contentMagic)
            return nullptr;
        *count = content.u32();
        *version = d->version = 1;
        return stream;
    }
    if (magic == version2Magic) {
        const quint16 format = header.u16();
        d->compression = format >> 12;
        *version = d->version = format & 0xFFF;
        std::unique_ptr<PackageArchiveIOFile> stream = createInputFile(d->compression, file.release());
        return *version == 2 ? std::move(stream) : nullptr;
    }
    if (magic == contentMagic) {
        *count = header.u32();
        *version = d->version = 1;
        return std::make_unique<PackageArchiveIOFile>(file.release(), base);
    }
    return nullptr;
}

void PackageArchive::readTable(quint32 count)
{
    const bool version2 = d->version == 2;
    if (version2) {
        std::uint8_t header[version2HeaderSize];
        if (!readExactly(d->input.get(), reinterpret_cast<char *>(header), version2HeaderSize))
            throw HException("bad header");
        count = DataCursor(header, sizeof header).u32();
    }
    const qint32 recordSize = version2 ? version2RecordSize : version1RecordSize;
    quint64 tableBytes = quint64(count) * quint64(recordSize);
    if (count > maxEntries || tableBytes > maxTableBytes)
        throw HException("bad table of contents");
    std::uint8_t record[version1RecordSize];
    QByteArray name;
    for (quint32 i = 0; i < count; ++i) {
        if (!readExactly(d->input.get(), reinterpret_cast<char *>(record), recordSize))
            throw HException("bad table of contents");
        DataCursor cursor(record, std::size_t(recordSize));
        QString entryName;
        quint32 offset, size, mode, time;
        if (version2) {
            const quint16 length = cursor.u16();
            offset = cursor.u32();
            size = cursor.u32();
            mode = cursor.u32();
            time = cursor.u32();
            tableBytes += length;
            if (tableBytes > maxTableBytes)
                throw HException("bad table of contents");
            name.resize(length);
            if (!readExactly(d->input.get(), name.data(), length))
                throw HException("bad table of contents");
            entryName = nameFromBytes(DataCursor(name).all());
        } else {
            entryName = nameFromBytes(cursor.bytes(version1NameField));
            offset = cursor.u32();
            size = cursor.u32();
            // Only the flag's low-order byte counts.
            mode = (cursor.u32() & 0xFF) ? 0444 : 0666;
            time = cursor.u32();
        }
        if (!cursor.ok() || qint32(size) < 0 || quint64(offset) + size > contentLimit)
            throw HException("bad table of contents");
        auto file = std::make_unique<PackageArchiveFile>(entryName, qint32(size), qint32(mode), timeFromArchive(time));
        file->data()->setKind(PackageArchiveFileData::InArchive);
        file->data()->setOffset(offset);
        d->files.push_back(std::move(file));
    }
}

QByteArray PackageArchive::fileContents(const QString &name)
{
    return fileContents(findFile(name));
}

QByteArray PackageArchive::fileContents(const PackageArchiveFile *file)
{
    if (!file)
        return QByteArray();
    const PackageArchiveFileData *data = file->data();
    switch (data->kind()) {
    case PackageArchiveFileData::NoData:
        return QByteArray();
    case PackageArchiveFileData::InMemory:
        return data->contents();
    case PackageArchiveFileData::OnDisk: {
        // Only a regular file, and no more than an entry can hold: the file
        // may have grown since it was added.
        QByteArray bytes;
        if (!readRegularFile(data->path(), bytes, maximumEntrySize).isEmpty())
            fail(QStringLiteral("cannot read file ") + file->name());
        return bytes;
    }
    case PackageArchiveFileData::InArchive:
        break;
    }
    // Grown as the data arrives: a size the stream cannot deliver costs only
    // what was really read.
    QByteArray bytes;
    forEachChunk(file, [&bytes](const char *chunk, qint32 length) { bytes.append(chunk, length); });
    return bytes;
}

PackageArchiveFile *PackageArchive::addFile(const QString &path)
{
    return addFile(path, path);
}

PackageArchiveFile *PackageArchive::addFile(const QString &path, const QString &name)
{
    struct stat status {};
    const QByteArray local = localName(path);
    if (d->followLinks) {
        // Asked of the name, nothing opened: a pipe would wait for a
        // writer, and opening a device acts on it.
        if (::stat(local.constData(), &status) != 0)
            fail(QStringLiteral("cannot read ") + path);
    } else if (::lstat(local.constData(), &status) != 0) {
        fail(QStringLiteral("cannot lstat ") + path);
    }
    // A size must fit the format's signed 32-bit field.
    if (status.st_size > off_t(maximumEntrySize))
        fail(QStringLiteral("file too large ") + path);
    const qint32 mode = permissionBits(status);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(status.st_mtime), Qt::UTC);
    PackageArchiveFile *file = findFile(name);
    if (file) {
        file->setSize(qint32(status.st_size));
        file->setMode(mode);
        file->setModificationTime(time);
    } else {
        file = appendEntry(std::make_unique<PackageArchiveFile>(name, qint32(status.st_size), mode, time), false);
    }
    if ((mode & 0xF000) == 0xA000) {
        file->data()->setContents(linkTarget(path).toUtf8());
        return file;
    }
    file->data()->setContents(QByteArray());
    file->data()->setKind(PackageArchiveFileData::OnDisk);
    file->data()->setPath(path);
    file->setSize(qint32(status.st_size));
    return file;
}

PackageArchiveFile *PackageArchive::addData(const QByteArray &bytes, const QDateTime &time, qint32 mode,
                                            const QString &name, bool atFront)
{
    if (bytes.size() >= qsizetype(0x80000000LL))
        fail(QStringLiteral("file too large ") + name);
    PackageArchiveFile *file = findFile(name);
    if (file) {
        file->setMode(mode);
        file->setModificationTime(time);
    } else {
        file = appendEntry(std::make_unique<PackageArchiveFile>(name, qint32(bytes.size()), mode, time), atFront);
    }
    file->data()->setContents(bytes);
    return file;
}

PackageArchiveFile *PackageArchive::appendEntry(std::unique_ptr<PackageArchiveFile> file, bool atFront)
{
    PackageArchiveFile *added = file.get();
    d->files.insert(atFront ? d->files.begin() : d->files.end(), std::move(file));
    // An index in use holds every entry.
    if (!d->index.isEmpty())
        insertIntoIndex(added);
    return added;
}

void PackageArchive::insertIntoIndex(PackageArchiveFile *file)
{
    const QString name = file->name();
    const auto at = std::lower_bound(d->index.begin(), d->index.end(), name,
                                     [](const PackageArchiveFile *entry, const QString &key) { return entry->name() < key; });
    d->index.insert(at, file);
}

PackageArchiveFile *PackageArchive::findFile(const QString &name) const
{
    if (!d->index.isEmpty()) {
        const auto at = std::lower_bound(d->index.cbegin(), d->index.cend(), name,
                                         [](const PackageArchiveFile *entry, const QString &key) { return entry->name() < key; });
        return at != d->index.cend() && (*at)->name() == name ? *at : nullptr;
    }
    for (const auto &file : d->files)
        if (file->name() == name)
            return file.get();
    return nullptr;
}

QList<PackageArchiveFile *> PackageArchive::matchFiles(const QString &pattern) const
{
    const QRegularExpression expression = wildcardExpression(pattern);
    QList<PackageArchiveFile *> found;
    for (const auto &file : d->files)
        if (expression.match(file->name()).hasMatch())
            found.append(file.get());
    return found;
}

PackageArchiveFile *PackageArchive::matchFile(const QString &pattern) const
{
    const QRegularExpression expression = wildcardExpression(pattern);
    for (const auto &file : d->files)
        if (expression.match(file->name()).hasMatch())
            return file.get();
    return nullptr;
}

PackageArchiveFile *PackageArchive::packageDescriptionFile() const
{
    return matchFile(QStringLiteral("*_package.xml"));
}

bool PackageArchive::removeEntry(const QString &name)
{
    for (const auto &file : d->files)
        if (file->name() == name)
            return removeEntry(file.get());
    return false;
}

bool PackageArchive::removeEntry(PackageArchiveFile *file)
{
    const auto at = std::find_if(d->files.begin(), d->files.end(), [file](const auto &entry) { return entry.get() == file; });
    if (at == d->files.end())
        return false;
    d->index.removeAll(file);
    d->files.erase(at);
    return true;
}

QList<PackageArchiveFile *> PackageArchive::files() const
{
    QList<PackageArchiveFile *> list;
    list.reserve(qsizetype(d->files.size()));
    for (const auto &file : d->files)
        list.append(file.get());
    return list;
}

bool PackageArchive::isPackageArchive(const QString &path)
{
    PackageArchive archive;
    qint32 version = 0;
    quint32 count = 0;
    return archive.openArchiveFile(path, 0, &version, &count) != nullptr;
}

QString PackageArchive::temporaryPathFor(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

void PackageArchive::write(qint32 level)
{
    write(d->fileName, level);
}

void PackageArchive::write(const QString &path, qint32 level)
{
    level = level < 0 ? 7 : std::min(level, 9);
    const qint32 version = d->version;
    if (version != 1 && version != 2)
        throw HException("unsupported package file version");
    const qint32 kind = version == 1 ? 0 : d->compression;
    const quint64 count = d->files.size();
    quint64 content = version == 1 ? 8 + quint64(version1RecordSize) * count
                                   : quint64(version2HeaderSize) + quint64(version2RecordSize) * count;
    quint32 dataBytes = 0;
    for (const auto &file : d->files) {
        content += quint64(std::max(file->size(), 0));
        if (version == 2)
            content += quint64(file->name().size());
        dataBytes += quint32(std::max(file->size(), 0));
    }
    if (content >= contentLimit)
        throw HException("archive too large");

    AtomicFile target(path);
    target.setTemporaryPath(temporaryPathFor(path));
    if (!target.open())
        throw HException("cannot open output file");
    const int descriptor = ::dup(target.handle());
    FileHandle file(descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr);
    if (!file) {
        if (descriptor >= 0)
            ::close(descriptor);
        throw HException("cannot open output file");
    }
    outputFileOpened(file.get());
    unsigned char header[12];
    size_t headerSize = 8;
    if (version == 1) {
        // Never below the content's length, so the file is also a valid
        // compressed copy of the plain form for readers that size by it.
        const quint32 u = quint32(2080 * quint32(count)) + dataBytes;
        putUint32(header, 0, containerMagic, false);
        putUint32(header, 4, 1, false);
        putUint32(header, 8, u + u / 100 + 13, true);
        headerSize = 12;
    } else {
        putUint32(header, 0, version2Magic, false);
        putUint16(header, 4, quint16((kind << 12) | 2), false);
        putUint16(header, 6, 0, false);
    }
    if (std::fwrite(header, 1, headerSize, file.get()) != headerSize)
        throw HException("cannot write header");
    std::unique_ptr<PackageArchiveCompressedOutputFile> stream = createOutputFile(kind, file.release(), level);
    writeContent(stream.get(), version);
    stream->finish();
    if (!target.commit())
        throw HException("cannot write file");
}

void PackageArchive::writeContent(PackageArchiveIOFileInterface *output, qint32 version)
{
    const quint32 count = quint32(d->files.size());
    unsigned char head[version2HeaderSize] = {};
    if (version == 1) {
        putUint32(head, 0, contentMagic, false);
        putUint32(head, 4, count, false);
    } else {
        putUint32(head, 0, count, false);
    }
    const qint32 headLength = version == 1 ? 8 : version2HeaderSize;
    writeExactly(output, reinterpret_cast<const char *>(head), headLength, "cannot write header2");

    quint32 offset = version == 1 ? 8 + quint32(version1RecordSize) * count
                                  : quint32(version2HeaderSize) + quint32(version2RecordSize) * count;
    if (version == 2)
        for (const auto &file : d->files)
            offset += quint32(file->name().size());
    unsigned char record[version1RecordSize];
    for (const auto &file : d->files) {
        const QByteArray name = file->name().toLatin1();
        if (name.size() >= (version == 1 ? version1NameField : 65536))
            throw HException("filename too long");
        const quint32 size = quint32(std::max(file->size(), 0));
        const quint32 time = timeForArchive(file->modificationTime());
        if (version == 1) {
            std::fill(std::begin(record), std::end(record), 0);
            std::copy(name.cbegin(), name.cend(), record);
            putUint32(record, 1024, offset, false);
            putUint32(record, 1028, size, false);
            putUint32(record, 1032, file->isReadOnly() ? 1 : 0, false);
            putUint32(record, 1036, time, false);
            writeExactly(output, reinterpret_cast<const char *>(record), version1RecordSize,
                         "cannot write table of contents");
        } else {
            putUint16(record, 0, quint16(name.size()), false);
            putUint32(record, 2, offset, false);
            putUint32(record, 6, size, false);
            putUint32(record, 10, quint32(file->mode()), false);
            putUint32(record, 14, time, false);
            writeExactly(output, reinterpret_cast<const char *>(record), version2RecordSize,
                         "cannot write table of contents");
            writeExactly(output, name.constData(), qint32(name.size()), "cannot write table of contents filename");
        }
        offset += size;
    }
    for (const auto &file : d->files)
        forEachChunk(file.get(), [output](const char *bytes, qint32 length) {
            writeExactly(output, bytes, length, "cannot write file");
        });
}

// Exactly the entry's recorded size, in chunks: a file on disk that now
// gives fewer or more bytes fails instead of making a table that lies.
void PackageArchive::forEachChunk(const PackageArchiveFile *file,
                                  const std::function<void(const char *, qint32)> &consume)
{
    const PackageArchiveFileData *data = file->data();
    const qint32 size = std::max(file->size(), 0);
    switch (data->kind()) {
    case PackageArchiveFileData::NoData:
        if (size != 0)
            throw HException("cannot write file");
        return;
    case PackageArchiveFileData::InMemory: {
        const QByteArray &bytes = data->contents();
        if (bytes.size() != size)
            throw HException("cannot write file");
        for (qint32 at = 0; at < size; at += chunkSize)
            consume(bytes.constData() + at, std::min(chunkSize, size - at));
        return;
    }
    case PackageArchiveFileData::OnDisk: {
        FileHandle disk = openRegularStream(data->path());
        if (!disk)
            fail(QStringLiteral("cannot read file ") + file->name());
        QByteArray buffer(chunkSize, Qt::Uninitialized);
        for (qint32 left = size; left > 0;) {
            const qint32 chunk = std::min(left, chunkSize);
            if (std::fread(buffer.data(), 1, size_t(chunk), disk.get()) != size_t(chunk))
                throw HException("cannot write file");
            consume(buffer.constData(), chunk);
            left -= chunk;
        }
        if (std::fgetc(disk.get()) != EOF)
            throw HException("cannot write file");
        return;
    }
    case PackageArchiveFileData::InArchive:
        break;
    }
    const QString shortRead = QStringLiteral("cannot read file %1 from archive").arg(file->name());
    if (!d->input)
        fail(shortRead);
    d->input->seek(data->offset());
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (qint32 left = size; left > 0;) {
        const qint32 chunk = std::min(left, chunkSize);
        if (d->input->read(buffer.data(), chunk) != chunk)
            fail(shortRead);
        consume(buffer.constData(), chunk);
        left -= chunk;
    }
}

std::unique_ptr<PackageArchiveCompressedInputFile> PackageArchive::createInputFile(qint32 kind, FILE *file)
{
    if (kind == 0)
        return std::make_unique<PackageArchiveCompressedGzInputFile>(file);
    if (kind == 1)
        return std::make_unique<PackageArchiveCompressedBzInputFile>(file);
    // The file was handed over: it is closed here.
    FileCloser()(file);
    throw HException("unsupported compression algorithm");
}

std::unique_ptr<PackageArchiveCompressedOutputFile> PackageArchive::createOutputFile(qint32 kind, FILE *file,
                                                                                     qint32 level)
{
    if (kind == 0)
        return std::make_unique<PackageArchiveCompressedGzOutputFile>(file, level);
    if (kind == 1)
        return std::make_unique<PackageArchiveCompressedBzOutputFile>(file, level);
    FileCloser()(file);
    throw HException("unsupported compression algorithm");
}

void PackageArchive::outputFileOpened(FILE *)
{
}

void PackageArchive::inputFileOpened(FILE *)
{
}
