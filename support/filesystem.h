#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include "support/savesidefile.h"

#include <cstdio>
#include <memory>

#include <sys/types.h>

// Free helpers over the POSIX file system and Qt's file classes. None of them
// throws: failure is a false result, -1, a null text or the unchanged input.
// Path texts cross the system interface in the local 8-bit encoding (UTF-8).
//
// Directory walks use the "default listing": every entry but hidden ones (names
// beginning with '.'), in name order ignoring case. A walk never enters the
// same directory twice, so symbolic-link cycles end.

// --- Directories

// Creates the directory and every missing ancestor; true when it exists
// afterwards.
bool makeDirectoryPath(const QDir &directory);
bool makeDirectoryPath(const QString &path);
// The directory named by the absolute path cut before its last '/'.
QDir parentDirectory(const QDir &directory);
// The same text as QDir(directory).filePath(name) without building a QDir,
// for the loops that join many names to one directory: an absolute name (or
// one of Qt's ":" resource names) as it is, an empty directory as ".", one
// trailing '/' of the directory dropped, no cleaning of "." or "..".
QString directoryFilePath(const QString &directory, const QString &name);
// The text of directoryFilePath in room of its own (on the stack for the
// usual lengths), for a name that is only looked at: a check that joins
// thousands of names to their directory makes no heap text for each. The
// view of an absolute name is the name's own characters, so the name must
// outlive the join.
class JoinedFilePath
{
public:
    JoinedFilePath(const QString &directory, const QString &name);
    JoinedFilePath(const JoinedFilePath &) = delete;
    JoinedFilePath &operator=(const JoinedFilePath &) = delete;
    QStringView view() const { return m_view; }
    // False when the view is the name itself.
    bool joined() const { return !m_joined.isEmpty(); }

private:
    QVarLengthArray<QChar, 256> m_joined;
    QStringView m_view;
};
// A name as system calls take it: the bytes of QFile::encodeName, ended by
// a zero. Short ASCII names, those the up-to-date checks test by the
// thousand, stay on the stack and are copied without a conversion.
class EncodedFileName
{
public:
    explicit EncodedFileName(QStringView path);
    const char *constData() const { return m_bytes.constData(); }
    // Without the ending zero.
    qsizetype size() const { return m_bytes.size() - 1; }

private:
    QVarLengthArray<char, 256> m_bytes;
};

// Whether QFileInfo would hand the name to a file engine of its own: a ':'
// before the first '/' (a resource, or a search-path prefix such as
// "icons:"). Names without one can be taken apart as plain text.
bool hasFileEnginePrefix(QStringView path);
// QDir::isRelativePath without building a QFileInfo for a plain name: empty
// and names not starting with '/' are relative.
bool isRelativeFilePath(const QString &path);
bool removeDirectory(const QString &path);
// Removes everything inside, hidden entries included; a symbolic link is
// removed, never followed. Failures are passed over; always true.
bool removeDirectoryContents(const QString &path);
bool removeDirectoryTree(const QString &path);
// Removes the directory when empty, then each parent while it is empty.
// Always true.
bool removeEmptyDirectories(const QString &path);
bool changeDirectory(const QString &path);
// Null when the current directory cannot be read.
QString currentDirectory();
// Copies the entries of the default listing of one existing directory into
// another existing one, recursively; false at the first failure. The
// destination itself is skipped when it lies inside the source.
bool copyDirectoryTree(const QString &source, const QString &destination);
// Appends every file under the tree whose suffix (after its last '.') is the
// given one, case-sensitively, depth first in listing order.
void findFilesWithSuffix(const QString &directory, const QString &suffix, QStringList &files);
// The sizes of every entry under the directory, sub-directories' own included.
qint64 directorySize(const QString &directory);

// --- Files

bool removeFile(const QString &path);
// Whether something stands at the path that is neither a regular file nor a
// folder: a pipe, a device or a socket, a link to one or a link to nothing.
// Where a file is written, such a thing makes way for it (a pipe would hold
// the writer, a device take what it writes).
bool isSpecialFile(const QString &path);
// removeFile of a name relative to the directory (the program's current
// directory is not changed).
bool removeFileIn(const QString &directory, const QString &name);
// Renames when nothing is at `to`, or when overwrite is set and that file could
// be removed; otherwise false and nothing changes.
bool renameFile(const QString &from, const QString &to, bool overwrite);
// Sets or clears the owner-write permission.
bool setFileWritable(const QString &path, bool writable);
// Whether the file exists and is not to be written: its owner's write bit
// is clear (protected on purpose, which a privileged user is told about
// too), or this process may not write it (another user's file). A missing
// file is not protected.
bool isFileWriteProtected(const QString &path);
// "user:group" of the file's owner, numbers where the system knows no name;
// empty when the file cannot be read. processOwnerName(): the same for the
// files this process creates (its effective user and group).
QString fileOwnerName(const QString &path);
QString processOwnerName();
bool setFileWritableIn(const QString &directory, const QString &name, bool writable);
// chmod's result: 0 on success.
int setFileMode(const QString &path, mode_t mode);
int openFileDescriptor(const QString &path, int flags, mode_t mode);
FILE *openFile(const QString &path, const char *mode);
// Gives `to` the access and modification times of `from` and its permissions
// less the file-creation mask; false only when `from` cannot be read.
bool copyFileAttributes(const QString &from, const QString &to);
// The modification time in whole seconds since 1970-01-01 UTC; 0 when the file
// cannot be read.
qint64 fileModificationTime(const QString &path);
bool setFileTimes(const QString &path, const QDateTime &modification, const QDateTime &access);
// Writes the bytes as the whole file (through a temporary file beside it that
// replaces it), a new file with mode 0600, an existing one keeping its mode;
// read-only clears the owner-write permission; both file times become `time`
// (seconds since 1970).
bool writeFileContents(const QString &path, const char *bytes, qint64 length, bool readOnly, qint64 time);
bool writeFileContents(const QString &path, const QByteArray &bytes, bool readOnly, qint64 time);
// Reads the whole file into `bytes` with nothing but system calls (the input
// gate's look and open, read and close), for callers that read many small
// files; false (and `bytes` empty) when it cannot be opened or read, or is no
// regular file (support/inputfile.h).
bool readFileContents(const QString &path, QByteArray &bytes);
// How a file read whole ends: where a read answers that nothing is left, or
// also where a read gives less than it was asked for, ending with a line end.
// A regular file gives less only at its end, so for a file whose text ends
// with a line end the second way saves the last read.
enum class ReadEnd { Empty, ShortLine };
// Reads what the open descriptor (may be -1: false) gives up to its end and
// closes it; false (and `bytes` empty) when a read fails.
bool readDescriptorContents(int descriptor, QByteArray &bytes, ReadEnd end);
bool createSymbolicLink(const QString &target, const QString &link);
// Empty when the link cannot be read.
QString readSymbolicLink(const QString &path);
// The path unchanged when it cannot be resolved.
QString realPath(const QString &path);
// Both exist with equal sizes and equal bytes.
bool filesEqual(const QString &a, const QString &b);
// How backups are named: path.1, path.2, ... or, as the editors keep them,
// path.bak, path.bak.2, path.bak.3, ...
enum class BackupNames { Numbered, Bak };
// The name of backup n (1 to 9) of the file.
QString backupName(const QString &path, int n, BackupNames names);
// Backup N goes, backup k becomes backup k+1 (k from N-1 down to 1), path
// becomes backup 1. Nothing for a count of 0, nor when there is no file at
// the path: no backup is lost for one that is not made.
void rotateBackups(const QString &path, int count, BackupNames names = BackupNames::Numbered);
// A save that may still fail keeps its backups in two steps. First the file
// is kept aside under a new name beside it: a hard link to it (the old file
// itself, with its owner, mode and times) where the file system allows one,
// else a copy. It is answered as a held save side file (savesidefile.h), so
// that one left by a save that was killed is found and removed; not held
// when there is no regular file at the path or it could not be kept (the
// copy failed on a full disk, say). Dropped unplaced, it is removed.
SaveSideFile keepAsideForBackup(const QString &path);
// Then, once the new file is in place, the backups shift by one (backup
// `count` goes) and the file kept aside becomes backup 1. With nothing held
// in `aside` nothing changes, so that a save that kept nothing aside never
// loses a backup; with a count of 0 the file kept aside is removed.
void placeFirstBackup(const QString &path, SaveSideFile aside, int count, BackupNames names);
// The file's contents as its backup 1, for a save that writes the file in
// place because its folder refuses new files: an existing backup is then
// written in place too (AtomicFile::allowWritingInPlace). False when there
// is no backup 1 this process may write in such a folder, or a step failed.
bool keepFirstBackupInPlace(const QString &path, BackupNames names);
// Whether keepAsideForBackup may link (the default); off, it copies, as on a
// file system without hard links (tests).
void setBackupsByHardLink(bool allowed);
// A new, empty file "tmp" + six characters in the directory, created so that
// nobody else can take the name, and handed over open for reading and
// writing: whoever writes it writes the file that was created, never one put
// under the name meanwhile. The file stays when the QFile goes; `file` is
// null when it cannot be made.
struct TemporaryFile
{
    QString name;
    std::unique_ptr<QFile> file;
};
TemporaryFile openTemporaryFile(const QString &directory);
// How a free name is numbered: base2.suffix, base3.suffix, ... (the '.' is
// written also for an empty suffix), or as downloads are: base(1).suffix,
// base(2).suffix, ... (no '.' for an empty suffix).
enum class UniqueNames { Appended, Parenthesised };
// The path when nothing is there, else the first free numbered name in its
// directory (base up to the first '.', suffix after it).
QString uniqueFileName(const QString &path, UniqueNames names = UniqueNames::Appended);
// The whole file as text in the named encoding (UTF-8 when no name is
// given; see TextCodec); null when it cannot be opened or the name names no
// encoding.
QString readTextFile(const QString &path, const QByteArray &codecName = QByteArray());
// Replaces the file with the text in the named encoding (through a temporary
// file beside it); false, and nothing written, for a name that names no
// encoding.
bool writeTextFile(const QString &path, const QString &text, const QByteArray &codecName = QByteArray());

// Copies a file with its times and its permissions less the file-creation
// mask. A target that is an existing directory receives a file of the source's
// name. createDirectory makes the target's directory first. The copy is
// written beside the target and renamed over it, so a failed copy leaves the
// old target; a copy of a file onto itself leaves it as it is.
bool copyFile(const QString &source, const QString &target, bool createDirectory);

// The process's file-creation mask, read without changing it.
mode_t fileCreationMask();
