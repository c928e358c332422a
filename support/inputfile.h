#pragma once

#include <QByteArray>
#include <QString>

#include <limits>

class QFile;
class QIODevice;

// The one gate of every file the user, a solution, a session or a build
// names (a source, a session, an include, a memory map, a build record, a
// workspace to convert): such a file is opened only when it is a regular
// file, since a pipe blocks its reader until someone writes to it, a device
// such as /dev/zero never ends and opening a serial port or a tape drive
// acts on it, and it is read only up to a size limit: no such file can hang
// the program or grow its memory without bound. Real input stays far below
// the limit; a reader whose input may be larger passes its own.
constexpr qint64 maximumInputFileSize = qint64(64) * 1024 * 1024;
// The limit of a reader that looks only at a file's first bytes (the kind
// check of a file) or reads it in bounded pieces of its own.
constexpr qint64 unboundedInputFileSize = std::numeric_limits<qint64>::max();

// A descriptor (read-only, close-on-exec, no controlling terminal) of the
// file `name`, relative to the directory descriptor `directory` (AT_FDCWD:
// the working directory), when it is a regular file (a link to one
// included) of at most `limit` bytes; -1 otherwise, with the reason: the
// system's ("No such file or directory"), "not a regular file" for a pipe,
// a device, a socket, a folder or a link to one, or "file too large". What
// the name is gets asked before anything is opened, so that nothing but a
// regular file is ever opened; the open itself does not block and is asked
// again, so that a file swapped for a pipe in between cannot block it.
int openRegularDescriptor(int directory, const char *name, qint64 limit, QString &reason);

// The same for the file (its fileName()), opened read-only on success.
// Empty on success; else the reason. The file is opened on the descriptor,
// so Qt forgets its name: fileName() is empty from then on.
QString openRegularFile(QFile &file, qint64 limit = maximumInputFileSize);

// The whole contents of the open device, read into `buffer` (its contents
// replaced, its memory used when large enough) and moved to `bytes`. False
// with the reason "file too large" past `limit` bytes, or with the device's
// error when a read fails.
bool readBoundedInput(QIODevice &device, qint64 limit, QByteArray &bytes, QString &reason,
                      QByteArray buffer = QByteArray());

// The whole file at `path`, opened by openRegularFile and read by
// readBoundedInput. Empty on success; else the reason (`bytes` then empty).
QString readRegularFile(const QString &path, QByteArray &bytes, qint64 limit = maximumInputFileSize);

// The message for a file readRegularFile refused with `reason`: "Cannot
// open PATH for reading: REASON", the reason left out when nothing is
// there (its absence says it).
QString cannotReadMessage(const QString &path, const QString &reason);
