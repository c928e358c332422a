#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "support/savesidefile.h"

#include <sys/types.h>

// Replaces a file so that no reader ever sees it half written and a failure
// leaves the old file as it was. The contents go to a temporary file beside
// the target; commit() writes out what is buffered, syncs the file to disk,
// closes it, renames it over the target and syncs the directory, so that the
// new name survives a crash too. Every write and the close are checked; any
// failure makes commit() answer false and removes the temporary file, as
// does a signal that ends a program which asked for that
// (removeFilesOnSignals).
//
// The temporary file is a save side file (savesidefile.h): held while this
// writer lives, so that open() can remove the ones that writers of the same
// target left when they were killed, and never one of a live writer.
//
// A target that is a device, a pipe or a socket (/dev/null, /dev/stdout, a
// FIFO) is written in place, since a file renamed over it would replace it; a
// failed write there is reported the same way. So is a save side file that
// this process holds (SaveSideFile::isHeldHere), which a rename would take
// out of its holder's hands. So is a regular file whose
// folder refuses the temporary file, where the caller allows it
// (allowWritingInPlace). A symbolic link to a file is written through: the
// file it names is replaced and the link stays.
//
// A replaced file keeps its permissions, its owner and its group; a new one
// gets 0666 less the file-creation mask, as a plain create would. Only a
// privileged writer (root) may keep another user's ownership: for any other
// a replacement that cannot keep the owner and group fails, the old file
// untouched, unless the caller allows the change (allowOwnerChange(), once
// the user agreed); the new file then belongs to the writer, keeping the
// group where the writer belongs to it. keepsOwner() tells beforehand.
//
//     AtomicFile file(path);
//     if (!file.open() || !file.write(bytes) || !file.commit())
//         report(file.errorString());
class AtomicFile
{
public:
    explicit AtomicFile(const QString &target);
    // Discards a file not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Writes to this name instead of a free side-file name. The file is created
    // exclusively and never through a link; a file left at the name is
    // removed first, so the caller must hold whatever lock keeps another
    // writer of the same name away. A symbolic link at the target is then
    // replaced, not written through. Call before open().
    void setTemporaryPath(const QString &path);
    // The permissions the committed file gets instead of the default.
    void setPermissions(mode_t mode);
    // The committed file may belong to this writer where the replaced file's
    // owner or group cannot be kept. Call before commit().
    void allowOwnerChange() { m_ownerChangeAllowed = true; }
    // A regular file that this process may write in a folder that refuses
    // the temporary file (one this user may not write) is written in place
    // instead of not at all. The new contents are held until finishWriting,
    // which reads the old ones, writes the new ones over them, cuts the file
    // to their length and syncs it; when a step fails it writes the old
    // contents back. The file keeps its identity (inode, links, owner and
    // mode); a reader may see it half written meanwhile, and a writer killed
    // during that write leaves it so. Call before open().
    void allowWritingInPlace() { m_inPlaceAllowed = true; }
    // Whether this process replaces the file at `target` without changing
    // its owner or group: true for a missing file, a device, a file of its
    // own in one of its groups, and for a privileged writer.
    static bool keepsOwner(const QString &target);
    // Whether the folder of `target` (links resolved) takes the temporary
    // file a replacement needs: false where this process may not make a file
    // there. A writer that allows writing in place then keeps the owner.
    static bool mayCreateBeside(const QString &target);
    // Whether commit() waits until the file and its name are on disk (the
    // default). A program whose outputs are made again from inputs it leaves
    // alone (a converter, a generator) may skip the waits for all its files:
    // readers still see the old file or the new one, never a mix; only a
    // crash of the whole system may lose the newest output.
    static void setSyncToDiskByDefault(bool sync);

    bool open();
    bool isOpen() const { return m_descriptor >= 0; }
    // True once open() found a device, pipe or socket at the target, or a
    // regular file it overwrites (overwritesInPlace).
    bool writesInPlace() const { return m_inPlace; }
    // True once open() chose to write a regular file in place because its
    // folder refused the temporary file (allowWritingInPlace).
    bool overwritesInPlace() const { return m_overwrites; }
    // The open descriptor, for changes such as file times; flush() first, as
    // a later write would change the time again.
    int handle() const { return m_descriptor; }
    // The file that is being written: the temporary one, or the target.
    QString writingPath() const;

    // False once any write failed; later writes are then ignored.
    bool write(const char *data, qint64 length);
    bool write(QByteArrayView bytes) { return write(bytes.data(), bytes.size()); }
    // Hands the buffered bytes to the system; a file overwritten in place
    // keeps them until finishWriting.
    bool flush();

    // The temporary file's contents complete and on disk, closed but not yet
    // in place; for callers that must do something (such as keeping a
    // backup) between the two. commit() does it when not done yet.
    bool finishWriting();
    // Puts the complete file in place of the target. False: the target is as
    // it was (unless written in place) and the temporary file is gone.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    // Why the last step failed; empty when nothing failed.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &step);
    bool openInPlace(int flags = 0);
    bool openTemporary(bool overwritable);
    bool openOverwriting(int refusal);
    bool keepOwner();
    bool overwrite();
    bool putBack(const QByteArray &old);
    void forgetTemporary();

    QString m_target;
    QByteArray m_targetName;    // the target, links resolved, in the local encoding
    QByteArray m_temporaryName; // empty while writing in place
    SaveSideFile m_sideFile;    // the hold on the temporary file, unless the caller named it
    QByteArray m_buffer;
    QString m_error;
    mode_t m_permissions = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    bool m_keepsOwner = false;
    bool m_ownerChangeAllowed = false;
    int m_descriptor = -1;
    int m_cleanupSlot = -1; // the temporary file's place among those a signal removes
    bool m_permissionsGiven = false;
    bool m_inPlace = false;
    bool m_inPlaceAllowed = false;
    bool m_overwrites = false;
    bool m_finished = false;
    bool m_failed = false;
};

// Writes every byte to the descriptor, again after a short write or an
// interruption; false with errno set (EIO for a write that makes no
// progress) when the system refuses the rest.
bool writeAllToDescriptor(int descriptor, const char *bytes, qint64 length);

// The bytes as the whole new contents of the file, through AtomicFile.
bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *errorText = nullptr);
