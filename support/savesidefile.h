#pragma once

#include <QByteArray>
#include <QString>

// A file that a save keeps beside the file it saves until it is done: the
// new contents until they take the file's name (AtomicFile), or the old ones
// until they become its backup (keepAsideForBackup). It is named "." + the
// saved file's name (its first 200 bytes) + "." + its kind ("saving" or
// "keeping") + "-" + a slot number from 1 to slotCount, the first one free,
// and its holder keeps a shared lock (flock) on it. The system drops a lock
// when its holder ends, however it ends, even by SIGKILL: a side file that
// nobody holds was left by a save that died, and removeDeadSideFiles
// removes it. The few fixed names keep that look cheap enough for every
// save: it never reads the folder.
//
// A holder that goes without releasing its file removes it. A side file
// may also stand for a file while it is being made (a conversion's
// solution before its templates are expanded): its holder writes it in
// place, since a file renamed over it would not be held (AtomicFile does
// so for a side file this process holds).
class SaveSideFile
{
public:
    enum Kind { NewContents, OldContents };
    // How many saves of one file may hold side files of a kind at once.
    static constexpr int slotCount = 8;

    SaveSideFile() = default;
    ~SaveSideFile();
    SaveSideFile(SaveSideFile &&other) noexcept;
    SaveSideFile &operator=(SaveSideFile &&other) noexcept;
    SaveSideFile(const SaveSideFile &) = delete;
    SaveSideFile &operator=(const SaveSideFile &) = delete;

    // A new empty side file beside `target` (an absolute name in the local
    // encoding), made exclusively with mode 0600 and held; `descriptor` is
    // open on it for reading and writing, for the caller to close. Not held,
    // with errno set, when the folder refuses it (EEXIST: every slot taken).
    static SaveSideFile create(const QByteArray &target, Kind kind, int &descriptor);
    // A second name beside `target` for the file it names (a hard link,
    // through a symbolic link), held. Not held when the system refuses one.
    static SaveSideFile link(const QByteArray &target, Kind kind);

    // Whether a side file of this process holds the file of that name (an
    // absolute name in the local encoding). Any thread.
    static bool isHeldHere(const QByteArray &name);

    bool isHeld() const { return !m_name.isEmpty(); }
    const QByteArray &name() const { return m_name; }
    // Lets go of the file and leaves it: the caller renamed or removed it.
    void release();
    // Removes the file and lets go of it.
    void remove();

private:
    SaveSideFile(QByteArray name, int lock);

    QByteArray m_name;
    int m_lock = -1; // holds the lock; -1 where the file system has no locks
};

// Removes the side files that saves of `path` left beside it when they
// died, beside the path as given and, for a symbolic link, beside the file
// it names: those that nobody holds, and on a file system without locks
// those unchanged for a day. A live save's files and any file that merely
// has a similar name stay.
void removeDeadSideFiles(const QString &path);
