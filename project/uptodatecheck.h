#pragma once

#include "support/texthash.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class Builder;
class EncodedFileName;
class FilePrefetch;

// The state of one file as the up-to-date checks need it.
struct FileState
{
    bool exists = false;
    qint64 size = 0;
    // Since the epoch, as finely as the file system keeps it.
    qint64 modifiedNanoseconds = 0;
};

// A file's modification time as the file system keeps it: two files written
// within one second (or one millisecond) still compare in the order they
// were written.
struct FileTime
{
    qint64 nanoseconds = 0; // since the epoch

    // In UTC, to the millisecond, for comparisons with recorded times.
    QDateTime dateTime() const;
};

// File states remembered for a stretch of a build in which the build itself
// changes no file: a header included by every source is then looked at once
// per stretch instead of once per source. While an Activation lives, the
// checks below on its thread read through the cache; without one they look
// at the file system every time. Whatever changes files while the cache is
// active (a finished command, a written or deleted file) calls
// forgetFileStates().
class FileStateCache
{
public:
    class Activation
    {
    public:
        explicit Activation(FileStateCache &cache);
        ~Activation();
        Activation(const Activation &) = delete;
        Activation &operator=(const Activation &) = delete;

    private:
        FileStateCache *m_previous;
    };

    FileStateCache();
    ~FileStateCache();
    FileStateCache(const FileStateCache &) = delete;
    FileStateCache &operator=(const FileStateCache &) = delete;

    void clear();
    // Room for the states of that many files, so the cache does not grow
    // step by step as a build fills it.
    void reserve(qsizetype files) { m_states.reserve(files); }
    FileState state(const QString &path);
    // The same for a text the caller does not keep: it is copied only when
    // the cache holds no state for it yet.
    FileState state(QStringView path);
    // Starts the prefetch's workers, in order; what is asked for later is
    // answered from there. Replaces an earlier prefetch; clear() drops it.
    // Answers the prefetch's number, never 0.
    quint64 prefetch(std::unique_ptr<FilePrefetch> files, int workers);
    // The contents of the file at that place of that prefetch's requests,
    // once: false when the prefetch is gone, the place did not ask for
    // contents or they were taken already. `readable` tells whether the
    // file could be read.
    bool takePrefetchedContents(quint64 prefetch, std::size_t place, QByteArray &bytes, bool &readable);
    // The whole file, opened by its name in its directory's handle (as
    // readCheckedFile).
    bool readFile(const QString &path, QByteArray &bytes, QString *refusal = nullptr);

private:
    // The state of a file not asked for before, by its name in its
    // directory's handle.
    FileState lookAt(QStringView path);
    // The handle of the directory before the name's last '/', opened on
    // first use, and where the file's own name starts; -1 when the name has
    // no directory part or it cannot be opened. A check looks at thousands
    // of files in a few directories: from the handle the kernel walks one
    // component of a name instead of all of them.
    int directoryOf(const EncodedFileName &name, const char *&leaf);
    void closeDirectories();
    // The states last asked for, each at a place chosen by the address of
    // its text's characters: the checks hand the same texts around (the
    // header names that dependency files share, a source's own path), and a
    // text found at the same address with the same length is answered
    // without hashing it. An entry holds a reference to its text, so those
    // characters stay alive and unchanged while it is there.
    struct RecentState
    {
        QString path;
        FileState state;
    };
    // A state, or the place of a prefetched one not yet taken.
    struct Entry
    {
        FileState state;
        qsizetype prefetched = -1;
    };
    // The states by path: open addressing over slots that hold each path's
    // hash and the place of its entry, the entries in the order they came.
    // A check of a large tree looks up each source and object several
    // times in a table of hundreds of thousands of paths, and each look is
    // a cache miss: a probe reads one slot and then the one entry whose hash
    // matches, where a table of nodes in buckets reads the bucket's index
    // as well. The paths of a large project have the same few lengths, so
    // the hashes decide before any characters are compared.
    class StateTable
    {
    public:
        // The path's entry, made empty when it is new (`made` tells);
        // a new entry keeps `owned` when given (the path's own text), else
        // a copy of the path.
        Entry &entry(QStringView path, bool &made, const QString *owned = nullptr);
        void reserve(qsizetype paths);
        // Drops every entry, and the room.
        void clear();
        // Drops the entries of places not yet taken from a prefetch.
        void dropPrefetched();

    private:
        struct Stored
        {
            QString path;
            size_t hash = 0;
            Entry entry;
        };
        // Eight bytes, eight slots to a cache line: part of the hash, to
        // pass others without reading their entries, and the entry's place
        // counted from 1 (0 for a free slot).
        struct Slot
        {
            quint32 check = 0;
            quint32 place = 0;
        };
        static quint32 checkOf(size_t hash) { return quint32(quint64(hash) >> 32); }
        void placeAll(std::size_t slots);
        Stored &stored(std::size_t place) { return m_blocks[place / blockSize][place % blockSize]; }
        const Stored &stored(std::size_t place) const { return m_blocks[place / blockSize][place % blockSize]; }
        Stored &append(QString path, size_t hash);
        // The place of the path among the few entries around the last one
        // found or made, or -1.
        qsizetype nearLast(QStringView path, size_t hash) const;
        TextHash m_hash;
        // A check asks for the paths of one file after another, in the
        // order it first asked for them (the source, the object, the source
        // again; then the link every object), so the entry asked for is
        // mostly a neighbour of the last one: found there, it costs no
        // probe into the slots, which a large tree spreads over megabytes.
        std::size_t m_last = 0;
        // The entries in blocks that never move: a table that outgrows its
        // room copies no entry, and touches no memory twice.
        static constexpr std::size_t blockSize = 1024;
        std::vector<std::unique_ptr<Stored[]>> m_blocks;
        std::size_t m_size = 0;
        std::vector<Slot> m_slots;
    };
    static constexpr std::size_t recentPlaces = 256;
    RecentState &recentPlace(const QString &path);
    // The state of a path that missed the recent places; `made` tells
    // whether it was looked at now.
    FileState tableState(QStringView path, const QString *owned, bool &made);
    StateTable m_states;
    // Encoded directory names and their handles (-1 for one that could not
    // be opened). The last few asked for are found without hashing: a
    // compiled file's source and object lie in two directories, asked for
    // in turns.
    QHash<QByteArray, int> m_directories;
    struct RecentDirectory
    {
        QByteArray name;
        int handle = -1;
    };
    std::array<RecentDirectory, 4> m_recentDirectories;
    std::size_t m_nextRecentDirectory = 0;
    std::array<RecentState, recentPlaces> m_recent;
    std::unique_ptr<FilePrefetch> m_prefetch;
    quint64 m_prefetchNumber = 0;
};

// The file's state, through the active cache if there is one.
FileState fileState(const QString &path);
// The state of the name joined to the directory as directoryFilePath joins
// them, without making a text of the joined path.
FileState fileState(const QString &directory, const QString &name);
// The file's state as the file system tells it now (one stat).
FileState uncachedFileState(QStringView path);
// Has the active cache, if any, look at the files ahead of need; answers
// the prefetch's number, or 0 without an active cache.
quint64 prefetchFiles(std::unique_ptr<FilePrefetch> files, int workers);
// The contents of the file at that place of the active cache's prefetch,
// once: false when that prefetch is gone or they were taken already.
// `readable` tells whether the file could be read.
bool takePrefetchedFile(quint64 prefetch, std::size_t place, QByteArray &bytes, bool &readable);
// The whole contents of a file a check reads (a dependency file, a log),
// through the active cache's directory handles if there is one; false (and
// `bytes` empty) when it cannot be opened or read. Only a regular file is
// opened, and only one of a size a build record has (support/inputfile.h):
// a file that is there but refused (a pipe, a device, a folder, a file too
// large) also gives the reason in `refusal` ("not a regular file", "file
// too large"), which stays empty for a file that is not there.
bool readCheckedFile(const QString &path, QByteArray &bytes, QString *refusal = nullptr);
bool fileExists(const QString &path);
// Empties the active cache, if any: the caller has changed files.
void forgetFileStates();

// The file tests with which a step generator decides whether an output is up
// to date. Unless quiet, each says through the builder (may be null) why an
// output is out of date. Relative names are taken relative to the directory.

// Whether the output exists (and, when asked, is not empty); its path and
// modification time are stored.
bool outputFileExists(const QString &directory, const QString &fileName, QString &path, FileTime &modified,
                      Builder *builder, bool quiet, bool testEmpty);

// Whether every dependency exists and is not newer than the output. The full
// times are compared: a source saved in the same second as its object, after
// it, makes the object out of date. A dependency dated in the future is
// reported as clock skew and still compared.
bool dependenciesUpToDate(const QString &directory, const QString &outputName, const FileTime &outputTime,
                          const QStringList &dependencies, Builder *builder, bool quiet);
// The same for one dependency (a compiled file's source), with no list made.
bool dependencyUpToDate(const QString &directory, const QString &outputName, const FileTime &outputTime,
                        const QString &dependency, Builder *builder, bool quiet);

// Appends one word of a make-style dependency rule with its escapes removed:
// "$$" stands for '$', and a backslash before a blank, '#' or ':' for that
// character; any other backslash stays.
void appendUnescapedDependencyToken(QStringList &list, const QString &token);
