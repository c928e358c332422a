#include "project/uptodatecheck.h"

#include "project/builder.h"
#include "project/fileprefetch.h"
#include "support/filesystem.h"
#include "support/inputfile.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local FileStateCache *activeCache = nullptr;

// Past this many open directories, names are looked at whole: a process's
// descriptors are few.
constexpr qsizetype mostDirectories = 64;

// The build's own records (its logs, the dependency files) stay far below
// this; a file past it is refused, as anything but a regular file is: a
// pipe would block the check, a device never end it (support/inputfile.h).
constexpr qint64 maximumCheckedFileSize = qint64(256) * 1024 * 1024;
// A check reads one dependency file per object, and a read costs as much as
// a look at a file: the last read, which would only answer that nothing is
// left, is saved (dependency files end with a line end).
constexpr ReadEnd checkedFileEnd = ReadEnd::ShortLine;

FileState stateOf(int result, const struct stat &status)
{
    FileState state;
    if (result != 0)
        return state;
    state.exists = true;
    state.size = qint64(status.st_size);
    state.modifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return state;
}

// The file `name` in the directory handle through the input gate, read
// whole. A file that is not there, or fails to read, answers false alone;
// one that is there but refused answers false with the reason.
bool readGatedFile(int directory, const char *name, QByteArray &bytes, QString *refusal)
{
    QString reason;
    const int descriptor = openRegularDescriptor(directory, name, maximumCheckedFileSize, reason);
    if (descriptor < 0) {
        struct stat status;
        if (refusal && ::fstatat(directory, name, &status, 0) == 0)
            *refusal = reason;
        return false;
    }
    return readDescriptorContents(descriptor, bytes, checkedFileEnd);
}

void explain(Builder *builder, bool quiet, const QString &text)
{
    if (builder && !quiet)
        builder->outOfDateReason(text);
}

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

// One stat per file and no local-time conversion: the checks run for every
// file of a solution on each build, and a local QDateTime costs a look at
// the system's time zone file per conversion.
FileState uncachedFileState(QStringView path)
{
    struct stat status;
    const int result = ::stat(EncodedFileName(path).constData(), &status);
    return stateOf(result, status);
}

FileStateCache::Activation::Activation(FileStateCache &cache) : m_previous(activeCache)
{
    activeCache = &cache;
}

FileStateCache::Activation::~Activation()
{
    activeCache = m_previous;
}

FileStateCache::FileStateCache() = default;

FileStateCache::~FileStateCache()
{
    closeDirectories();
}

void FileStateCache::clear()
{
    // The workers stop first: what they would still find may be out of date.
    m_prefetch.reset();
    m_states.clear();
    for (RecentState &recent : m_recent)
        recent.path = QString();
    // A directory may have been replaced as well.
    closeDirectories();
}

void FileStateCache::closeDirectories()
{
    for (const int handle : std::as_const(m_directories)) {
        if (handle >= 0)
            ::close(handle);
    }
    m_directories.clear();
    m_recentDirectories = {};
    m_nextRecentDirectory = 0;
}

int FileStateCache::directoryOf(const EncodedFileName &name, const char *&leaf)
{
    // Only absolute names: a relative one means what the working directory
    // makes of it when it is asked for.
    const char *bytes = name.constData();
    const qsizetype size = name.size();
    const void *found = size > 0 && bytes[0] == '/' ? ::memrchr(bytes, '/', std::size_t(size)) : nullptr;
    const qsizetype slash = found ? static_cast<const char *>(found) - bytes : 0;
    if (slash == 0 || slash == size - 1)
        return -1;
    leaf = bytes + slash + 1;
    for (const RecentDirectory &recent : m_recentDirectories) {
        if (recent.name.size() == slash && std::memcmp(recent.name.constData(), bytes, std::size_t(slash)) == 0)
            return recent.handle;
    }
    auto known = m_directories.constFind(QByteArray::fromRawData(bytes, slash));
    if (known == m_directories.cend()) {
        if (m_directories.size() >= mostDirectories)
            return -1;
        const QByteArray directory(bytes, slash);
        known = m_directories.insert(directory, ::open(directory.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    RecentDirectory &recent = m_recentDirectories[m_nextRecentDirectory];
    m_nextRecentDirectory = (m_nextRecentDirectory + 1) % m_recentDirectories.size();
    recent = RecentDirectory{known.key(), known.value()};
    return recent.handle;
}

FileState FileStateCache::lookAt(QStringView path)
{
    const EncodedFileName name(path);
    const char *leaf = nullptr;
    const int directory = directoryOf(name, leaf);
    struct stat status;
    const int result = directory >= 0 ? ::fstatat(directory, leaf, &status, 0) : ::stat(name.constData(), &status);
    return stateOf(result, status);
}

bool FileStateCache::readFile(const QString &path, QByteArray &bytes, QString *refusal)
{
    const EncodedFileName name(path);
    const char *leaf = nullptr;
    const int directory = directoryOf(name, leaf);
    return readGatedFile(directory >= 0 ? directory : AT_FDCWD, directory >= 0 ? leaf : name.constData(), bytes,
                         refusal);
}

FileStateCache::RecentState &FileStateCache::recentPlace(const QString &path)
{
    const quint64 mixed = quint64(quintptr(path.constData()) >> 4) * 0x9E3779B97F4A7C15ull;
    return m_recent[std::size_t(mixed >> 56) % recentPlaces];
}

FileStateCache::Entry &FileStateCache::StateTable::entry(QStringView path, bool &made, const QString *owned)
{
    // At most half the slots are taken, so a probe ends soon.
    if (2 * (m_size + 1) > m_slots.size())
        placeAll(std::max<std::size_t>(64, 2 * m_slots.size()));
    const size_t hash = m_hash(path);
    made = false;
    const qsizetype near = nearLast(path, hash);
    if (near >= 0) {
        m_last = std::size_t(near);
        return stored(m_last).entry;
    }
    const quint32 check = checkOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.place == 0) {
            Stored &added = append(owned ? *owned : path.toString(), hash);
            slot = Slot{check, quint32(m_size)};
            made = true;
            m_last = m_size - 1;
            return added.entry;
        }
        if (slot.check == check) {
            Stored &found = stored(slot.place - 1);
            if (found.hash == hash && found.path == path) {
                m_last = slot.place - 1;
                return found.entry;
            }
        }
    }
}

FileStateCache::StateTable::Stored &FileStateCache::StateTable::append(QString path, size_t hash)
{
    if (m_size % blockSize == 0)
        m_blocks.push_back(std::make_unique<Stored[]>(blockSize));
    Stored &added = stored(m_size++);
    added = Stored{std::move(path), hash, Entry{}};
    return added;
}

qsizetype FileStateCache::StateTable::nearLast(QStringView path, size_t hash) const
{
    constexpr std::size_t reach = 2;
    const std::size_t first = m_last > reach ? m_last - reach : 0;
    const std::size_t end = std::min(m_size, m_last + reach + 1);
    for (std::size_t place = first; place < end; ++place) {
        const Stored &near = stored(place);
        if (near.hash == hash && near.path == path)
            return qsizetype(place);
    }
    return -1;
}

void FileStateCache::StateTable::placeAll(std::size_t slots)
{
    m_slots.assign(slots, Slot{});
    const std::size_t mask = slots - 1;
    for (std::size_t place = 0; place < m_size; ++place) {
        const size_t hash = stored(place).hash;
        std::size_t i = hash & mask;
        while (m_slots[i].place != 0)
            i = (i + 1) & mask;
        m_slots[i] = Slot{checkOf(hash), quint32(place + 1)};
    }
}

void FileStateCache::StateTable::reserve(qsizetype paths)
{
    if (paths <= 0)
        return;
    std::size_t slots = 64;
    while (slots < 2 * std::size_t(paths))
        slots *= 2;
    if (slots > m_slots.size())
        placeAll(slots);
}

void FileStateCache::StateTable::clear()
{
    m_last = 0;
    m_size = 0;
    std::vector<std::unique_ptr<Stored[]>>().swap(m_blocks);
    std::vector<Slot>().swap(m_slots);
}

void FileStateCache::StateTable::dropPrefetched()
{
    std::size_t kept = 0;
    for (std::size_t place = 0; place < m_size; ++place) {
        if (stored(place).entry.prefetched >= 0)
            continue;
        if (kept != place)
            stored(kept) = std::move(stored(place));
        ++kept;
    }
    for (std::size_t place = kept; place < m_size; ++place)
        stored(place) = Stored{};
    m_size = kept;
    m_blocks.resize((m_size + blockSize - 1) / blockSize);
    m_last = 0;
    placeAll(std::max<std::size_t>(m_slots.size(), 64));
}

FileState FileStateCache::state(const QString &path)
{
    RecentState &recent = recentPlace(path);
    if (!path.isNull() && sharesCharacters(recent.path, path))
        return recent.state;
    bool made = false;
    const FileState state = tableState(path, &path, made);
    if (made)
        return state;
    // A name asked for again is likely to be asked for once more, in the
    // same text. Only a text with characters of its own can be held: the
    // characters of others may change under it.
    if (path.data_ptr().isMutable()) {
        recent.path = path;
        recent.state = state;
    }
    return state;
}

FileState FileStateCache::state(QStringView path)
{
    bool made = false;
    return tableState(path, nullptr, made);
}

FileState FileStateCache::tableState(QStringView path, const QString *owned, bool &made)
{
    // One look-up whether the state is known or not: a new entry is made
    // empty and filled here.
    Entry &entry = m_states.entry(path, made, owned);
    if (made) {
        entry.state = lookAt(path);
        return entry.state;
    }
    if (entry.prefetched >= 0) {
        entry.state = m_prefetch->state(std::size_t(entry.prefetched));
        entry.prefetched = -1;
    }
    return entry.state;
}

quint64 FileStateCache::prefetch(std::unique_ptr<FilePrefetch> files, int workers)
{
    // States the earlier prefetch was to give are looked at again when asked.
    if (m_prefetch)
        m_states.dropPrefetched();
    m_prefetch = std::move(files);
    m_prefetch->start(workers);
    // The workers have started: the places of their states are noted
    // meanwhile. A state known already stays as it is.
    for (std::size_t i = 0; i < m_prefetch->size(); ++i) {
        if (m_prefetch->isContents(i))
            continue;
        bool made = false;
        const QString &path = m_prefetch->path(i);
        Entry &entry = m_states.entry(path, made, &path);
        if (made)
            entry.prefetched = qsizetype(i);
    }
    return ++m_prefetchNumber;
}

bool FileStateCache::takePrefetchedContents(quint64 prefetch, std::size_t place, QByteArray &bytes, bool &readable)
{
    if (!m_prefetch || prefetch != m_prefetchNumber || place >= m_prefetch->size() || !m_prefetch->isContents(place))
        return false;
    return m_prefetch->takeContents(place, bytes, readable);
}

FileState fileState(const QString &path)
{
    return activeCache ? activeCache->state(path) : uncachedFileState(path);
}

FileState fileState(const QString &directory, const QString &name)
{
    const JoinedFilePath path(directory, name);
    // The name itself may be known by its characters' place.
    if (!path.joined())
        return fileState(name);
    return activeCache ? activeCache->state(path.view()) : uncachedFileState(path.view());
}

quint64 prefetchFiles(std::unique_ptr<FilePrefetch> files, int workers)
{
    return activeCache ? activeCache->prefetch(std::move(files), workers) : 0;
}

bool takePrefetchedFile(quint64 prefetch, std::size_t place, QByteArray &bytes, bool &readable)
{
    return activeCache && activeCache->takePrefetchedContents(prefetch, place, bytes, readable);
}

bool readCheckedFile(const QString &path, QByteArray &bytes, QString *refusal)
{
    bytes.clear();
    if (refusal)
        refusal->clear();
    if (activeCache)
        return activeCache->readFile(path, bytes, refusal);
    return readGatedFile(AT_FDCWD, EncodedFileName(path).constData(), bytes, refusal);
}

bool fileExists(const QString &path)
{
    return fileState(path).exists;
}

void forgetFileStates()
{
    if (activeCache)
        activeCache->clear();
}

QDateTime FileTime::dateTime() const
{
    // Rounded down, also before the epoch.
    const qint64 msecs = nanoseconds >= 0 ? nanoseconds / 1000000 : (nanoseconds - 999999) / 1000000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

bool outputFileExists(const QString &directory, const QString &fileName, QString &path, FileTime &modified,
                      Builder *builder, bool quiet, bool testEmpty)
{
    path = directoryFilePath(directory, fileName);
    const FileState file = fileState(path);
    if (!file.exists) {
        explain(builder, quiet, fileName + QStringLiteral(" does not exist."));
        return false;
    }
    if (testEmpty && file.size == 0) {
        explain(builder, quiet, fileName + QStringLiteral(" is empty."));
        return false;
    }
    modified.nanoseconds = file.modifiedNanoseconds;
    return true;
}

namespace {

bool allUpToDate(const QString &directory, const QString &outputName, const FileTime &outputTime,
                 std::span<const QString> dependencies, Builder *builder, bool quiet)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    for (const QString &name : dependencies) {
        const FileState file = fileState(directory, name);
        if (!file.exists) {
            explain(builder, quiet, name + QStringLiteral(" does not exist."));
            return false;
        }
        if (file.modifiedNanoseconds > now)
            explain(builder, quiet, QStringLiteral("clock skew detected on ") + name + QLatin1Char('.'));
        if (outputTime.nanoseconds < file.modifiedNanoseconds) {
            const QDateTime modified = FileTime{file.modifiedNanoseconds}.dateTime().toLocalTime();
            explain(builder, quiet,
                    name + QStringLiteral(" (") + timeText(modified) + QStringLiteral(") is later than ") + outputName
                        + QStringLiteral(" (") + timeText(outputTime.dateTime().toLocalTime()) + QStringLiteral(")."));
            return false;
        }
    }
    return true;
}

} // namespace

bool dependenciesUpToDate(const QString &directory, const QString &outputName, const FileTime &outputTime,
                          const QStringList &dependencies, Builder *builder, bool quiet)
{
    return allUpToDate(directory, outputName, outputTime,
                       std::span<const QString>(dependencies.constData(), std::size_t(dependencies.size())), builder,
                       quiet);
}

bool dependencyUpToDate(const QString &directory, const QString &outputName, const FileTime &outputTime,
                        const QString &dependency, Builder *builder, bool quiet)
{
    return allUpToDate(directory, outputName, outputTime, std::span<const QString>(&dependency, 1), builder, quiet);
}

void appendUnescapedDependencyToken(QStringList &list, const QString &token)
{
    QString word;
    word.reserve(token.size());
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QChar c = token.at(i);
        const QChar next = i + 1 < token.size() ? token.at(i + 1) : QChar();
        if ((c == QLatin1Char('$') && next == QLatin1Char('$'))
            || (c == QLatin1Char('\\')
                && (next == QLatin1Char(' ') || next == QLatin1Char('#') || next == QLatin1Char(':')))) {
            word += next;
            ++i;
            continue;
        }
        word += c;
    }
    list.append(word);
}
