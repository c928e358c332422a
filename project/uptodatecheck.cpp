#include "project/uptodatecheck.h"

#include "project/builder.h"
#include "project/fileprefetch.h"
#include "support/filesystem.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local FileStateCache *activeCache = nullptr;

// Past this many open directories, names are looked at whole: a process's
// descriptors are few.
constexpr qsizetype mostDirectories = 64;

// A named pipe where a file is expected gives what it holds now instead of
// blocking the check until someone writes to it.
constexpr int readFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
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
FileState uncachedFileState(const QString &path)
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
    m_lastDirectory.clear();
    m_lastHandle = -1;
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
    if (m_lastDirectory.size() == slash && std::memcmp(m_lastDirectory.constData(), bytes, std::size_t(slash)) == 0)
        return m_lastHandle;
    auto known = m_directories.constFind(QByteArray::fromRawData(bytes, slash));
    if (known == m_directories.cend()) {
        if (m_directories.size() >= mostDirectories)
            return -1;
        const QByteArray directory(bytes, slash);
        known = m_directories.insert(directory, ::open(directory.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    m_lastDirectory = known.key();
    m_lastHandle = known.value();
    return m_lastHandle;
}

FileState FileStateCache::lookAt(const QString &path)
{
    const EncodedFileName name(path);
    const char *leaf = nullptr;
    const int directory = directoryOf(name, leaf);
    struct stat status;
    const int result = directory >= 0 ? ::fstatat(directory, leaf, &status, 0) : ::stat(name.constData(), &status);
    return stateOf(result, status);
}

bool FileStateCache::readFile(const QString &path, QByteArray &bytes)
{
    const EncodedFileName name(path);
    const char *leaf = nullptr;
    const int directory = directoryOf(name, leaf);
    return readDescriptorContents(
        directory >= 0 ? ::openat(directory, leaf, readFlags) : ::open(name.constData(), readFlags), bytes,
        checkedFileEnd);
}

FileStateCache::RecentState &FileStateCache::recentPlace(const QString &path)
{
    const quint64 mixed = quint64(quintptr(path.constData()) >> 4) * 0x9E3779B97F4A7C15ull;
    return m_recent[std::size_t(mixed >> 56) % recentPlaces];
}

FileState FileStateCache::state(const QString &path)
{
    RecentState &recent = recentPlace(path);
    if (!path.isNull() && sharesCharacters(recent.path, path))
        return recent.state;
    // One look-up whether the state is known or not: a new entry is made
    // empty and filled here.
    const qsizetype before = m_states.size();
    Entry &entry = m_states[PathKey(path)];
    if (m_states.size() != before) {
        entry.state = lookAt(path);
        return entry.state;
    }
    if (entry.prefetched >= 0) {
        entry.state = m_prefetch->state(std::size_t(entry.prefetched));
        entry.prefetched = -1;
    }
    // A name asked for again is likely to be asked for once more, in the
    // same text. Only a text with characters of its own can be held: the
    // characters of others may change under it.
    if (path.data_ptr().isMutable()) {
        recent.path = path;
        recent.state = entry.state;
    }
    return entry.state;
}

quint64 FileStateCache::prefetch(std::unique_ptr<FilePrefetch> files, int workers)
{
    // States the earlier prefetch was to give are looked at again when asked.
    if (m_prefetch)
        m_states.removeIf([](const QHash<PathKey, Entry>::iterator &entry) { return entry->prefetched >= 0; });
    m_prefetch = std::move(files);
    m_prefetch->start(workers);
    // The workers have started: the places of their states are noted
    // meanwhile. A state known already stays as it is.
    for (std::size_t i = 0; i < m_prefetch->size(); ++i) {
        if (m_prefetch->isContents(i))
            continue;
        const qsizetype before = m_states.size();
        Entry &entry = m_states[PathKey(m_prefetch->path(i))];
        if (m_states.size() != before)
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

quint64 prefetchFiles(std::unique_ptr<FilePrefetch> files, int workers)
{
    return activeCache ? activeCache->prefetch(std::move(files), workers) : 0;
}

bool takePrefetchedFile(quint64 prefetch, std::size_t place, QByteArray &bytes, bool &readable)
{
    return activeCache && activeCache->takePrefetchedContents(prefetch, place, bytes, readable);
}

bool readCheckedFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    if (activeCache)
        return activeCache->readFile(path, bytes);
    return readDescriptorContents(::open(EncodedFileName(path).constData(), readFlags), bytes, checkedFileEnd);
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

bool dependenciesUpToDate(const QString &directory, const QString &outputName, const FileTime &outputTime,
                          const QStringList &dependencies, Builder *builder, bool quiet)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    for (const QString &name : dependencies) {
        const FileState file = fileState(directoryFilePath(directory, name));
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
