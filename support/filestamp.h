#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct stat;

// One version of a file on disk as the system describes it without reading
// it: the modification time to the nanosecond, the size, and the file's
// identity (device and inode). A program that replaces a file by renaming a
// new one over it gives it another identity even where the time and the size
// come out the same, so the three together tell a change that whole seconds
// (or milliseconds) of the time alone miss. A missing file has the null stamp.
//
//     const FileStamp read = FileStamp::ofDescriptor(file.handle());
//     ...
//     if (FileStamp::of(path) != read)
//         offerReload();
class FileStamp
{
public:
    FileStamp() = default;

    // The file the path names (symbolic links followed); null when there is
    // none or it cannot be asked.
    static FileStamp of(const QString &path);
    // The open file; null when the descriptor cannot be asked.
    static FileStamp ofDescriptor(int descriptor);

    bool isNull() const { return !m_exists; }
    // Nanoseconds since 1970-01-01 UTC; 0 for the null stamp.
    qint64 modifiedNanoseconds() const { return m_modifiedNanoseconds; }
    // The modification time to the millisecond, in local time as
    // QFileInfo gives it; null for the null stamp.
    QDateTime modificationTime() const;
    qint64 size() const { return m_size; }

    bool operator==(const FileStamp &other) const = default;

private:
    static FileStamp fromStatus(const struct stat &status);

    bool m_exists = false;
    qint64 m_modifiedNanoseconds = 0;
    qint64 m_size = 0;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
