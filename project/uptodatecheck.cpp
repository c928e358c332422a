#include "project/uptodatecheck.h"

#include "project/builder.h"
#include "project/fileprefetch.h"
#include "support/filesystem.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

thread_local FileStateCache *activeCache = nullptr;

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
    FileState state;
    struct stat status;
    if (::stat(EncodedFileName(path).constData(), &status) != 0)
        return state;
    state.exists = true;
    state.size = qint64(status.st_size);
    state.modifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return state;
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
FileStateCache::~FileStateCache() = default;

void FileStateCache::clear()
{
    // The workers stop first: what they would still find may be out of date.
    m_prefetch.reset();
    m_states.clear();
    for (RecentState &recent : m_recent)
        recent.path = QString();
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
    Entry &entry = m_states[path];
    if (m_states.size() != before) {
        entry.state = uncachedFileState(path);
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
        m_states.removeIf([](const QHash<QString, Entry>::iterator &entry) { return entry->prefetched >= 0; });
    m_prefetch = std::move(files);
    m_prefetch->start(workers);
    // The workers have started: the places of their states are noted
    // meanwhile. A state known already stays as it is.
    for (std::size_t i = 0; i < m_prefetch->size(); ++i) {
        if (m_prefetch->isContents(i))
            continue;
        const qsizetype before = m_states.size();
        Entry &entry = m_states[m_prefetch->path(i)];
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
