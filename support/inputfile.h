#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

// Files that come from outside the program (a foreign workspace, a templates
// file and what it includes) are read as a whole, so each is opened only
// when it is a regular file, since a pipe blocks its reader until someone
// writes to it and a device such as /dev/zero never ends, and read only up
// to a size limit: no such file can hang the program or grow its memory
// without bound. Real input stays far below the limit.
constexpr qint64 maximumInputFileSize = qint64(64) * 1024 * 1024;

// Opens the file (its fileName()) read-only when it is a regular file (a
// link to one included). The descriptor is opened without blocking and then
// examined, so that nothing can swap the file between the look and the
// open. Empty on success; else why not: the system's reason ("No such file
// or directory"), or "not a regular file" for a pipe, a device, a folder or
// a link to one.
QString openRegularFile(QFile &file);

// The whole contents of the open device, read into `buffer` (its contents
// replaced, its memory used when large enough) and moved to `bytes`. False
// with the reason "file too large" past `limit` bytes, or with the device's
// error when a read fails.
bool readBoundedInput(QIODevice &device, qint64 limit, QByteArray &bytes, QString &reason,
                      QByteArray buffer = QByteArray());
