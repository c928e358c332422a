#pragma once

#include "support/filestamp.h"
#include "support/path.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The state of one key in a Settings store.
struct SettingValue
{
    enum State : qint32 {
        Stored = 0,  // as read from the file, or merged with it
        Set = 1,     // changed here, not yet in the file
        Removed = 2, // removed here; answers the default and is left out of the file
    };

    QString text;
    qint32 state = Stored;
};

// A key-to-text store kept in one small XML settings file, which several
// running programs may share. Each read and each write of the file holds the
// lock file beside it (".lck"); a write goes to ".new" beside the file and
// replaces the file only when it is complete, the previous file staying as
// ".bak". Before writing, sync() notices a file that another process rewrote
// since this store last read or wrote it and merges the local changes into
// the fresh contents instead of overwriting them (reading and writing under
// one lock period). Once written, a change is no longer local: a later merge
// does not carry it over a newer change another process saved.
//
// Nothing here throws; every operation answers through its result.
//
// Callers that think of "loading a path", "a save that merges" or "clearing
// with a backup" want setFile, sync and reset.
class Settings
{
public:
    using Entries = QMap<QString, SettingValue>;

    Settings();
    // Writes the file once more (merged with what another process saved), also
    // without local changes, so that a store emptied by reset() leaves an
    // empty file behind. A file that cannot be read again is never overwritten.
    virtual ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // Sets the file, then load().
    bool setFile(const Path &file);
    Path file() const { return m_file; }

    // Reads the file into the store; on failure (missing, locked, unreadable)
    // nothing changes.
    bool load();
    // Writes the entries; on failure the store stays modified and the
    // previous file stays in place. Once written, the entries count as read
    // from the file (removed ones are dropped).
    bool save();
    // True when the file had changed on disk and was read again (and, with
    // local changes, merged and written). Otherwise writes local changes.
    bool sync();

    QString value(const QString &key, const QString &defaultValue = QString()) const;
    bool contains(const QString &key) const;
    // Always true. Setting the text a key already holds changes nothing.
    bool setValue(const QString &key, const QString &text);
    // previous: null when the key was absent or removed, else the replaced
    // text; untouched when the text is already there.
    bool setValue(const QString &key, const QString &text, QString &previous);
    bool remove(const QString &key);
    // previous: the stored text (also of a key already removed); null for an
    // absent key.
    bool remove(const QString &key, QString &previous);

    // Empties the store and keeps the file as the ".bak" file.
    void reset();
    // Removes every present key that the wildcard pattern matches as a whole
    // (case-sensitive); answers them in key order. The store is marked
    // modified even when nothing matched.
    QStringList removeMatching(const QString &pattern);

    bool isModified() const { return m_modified; }
    const Entries &entries() const { return m_entries; }
    QStringList keys() const;

    static bool readFile(const Path &file, Entries &entries);
    static bool writeFile(const Path &file, const Entries &entries);
    // The text of a settings file for the entries (removed keys left out).
    static QByteArray fileContents(const Entries &entries);
    static void mergeChanges(Entries &target, const Entries &local);

    // How long reads and writes wait for the lock file.
    static constexpr int lockTimeoutMilliseconds = 1000;

private:
    enum class SyncResult { Unchanged, Reread, Written, Failed };

    static bool readFile(const Path &file, Entries &entries, FileStamp *stamp);
    static bool writeFile(const Path &file, const Entries &entries, FileStamp *stamp);
    // With the lock file already held.
    static bool readHeldFile(const Path &file, Entries &entries, FileStamp *stamp);
    static bool writeHeldFile(const Path &file, const Entries &entries, FileStamp *stamp);
    void markSaved(const FileStamp &stamp);
    SyncResult synchronise(bool writeAlways);

    Entries m_entries;
    Path m_file;
    FileStamp m_stamp;
    bool m_modified = false;
};
