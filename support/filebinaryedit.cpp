#include "support/filebinaryedit.h"

#include "support/atomicfile.h"
#include "support/diagnosticlog.h"
#include "support/filesystem.h"
#include "support/inputfile.h"

#include <QFile>

#include <climits>
#include <utility>
#include <cstring>

BinaryEditInterface::~BinaryEditInterface() = default;

FileBinaryEdit::FileBinaryEdit(const Path &path) : m_path(path)
{
    if (path.isEmpty())
        return;
    m_readOnly = m_fixedSize = !path.isWritable();
    // Through the input gate (support/inputfile.h): a pipe or a device
    // swapped in for the file is not read; the editor's loader checked the
    // size.
    if (path.exists())
        readRegularFile(path.toString(), m_data, unboundedInputFileSize);
    // What saves of the file left beside it when they were killed goes.
    removeDeadSideFiles(path.toString());
}

unsigned FileBinaryEdit::size() const
{
    return unsigned(m_data.size());
}

void FileBinaryEdit::byteAt(unsigned pos, uchar &value, bool &valid) const
{
    valid = pos < size();
    value = valid ? uchar(m_data[qsizetype(pos)]) : 0;
}

bool FileBinaryEdit::setByte(unsigned pos, uchar value)
{
    if (m_readOnly || pos >= size())
        return false;
    m_data[qsizetype(pos)] = char(value);
    m_modified = true;
    return true;
}

bool FileBinaryEdit::insertByte(unsigned pos, uchar value)
{
    // pos + 1 must be a size the storage can have.
    if (m_fixedSize || pos == UINT_MAX)
        return false;
    if (pos < size())
        m_data.insert(qsizetype(pos), char(value));
    else if (resize(pos + 1))
        m_data[qsizetype(pos)] = char(value);
    else
        return false;
    m_modified = true;
    return true;
}

// Read-only data is never changed; fixed-size data has its byte cleared,
// and past its end there is no byte to clear (the size never changes).
bool FileBinaryEdit::removeByte(unsigned pos)
{
    if (m_readOnly || pos >= size())
        return false;
    if (m_fixedSize)
        m_data[qsizetype(pos)] = '\0';
    else
        m_data.remove(qsizetype(pos), 1);
    m_modified = true;
    return true;
}

bool FileBinaryEdit::write(const QString &target)
{
    // The new contents are complete on disk before the old file becomes
    // its backup: a failure before that leaves the file where it was.
    AtomicFile file(target);
    // A file this user may write in a folder they may not is written in
    // place, its old contents kept first in its backup where one exists.
    file.allowWritingInPlace();
    if (!file.open()) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "Can't open %s for writing", target.toUtf8().constData());
        return false;
    }
    if (!file.write(m_data))
        return false;
    if (file.overwritesInPlace() && m_backupCount > 0)
        keepFirstBackupInPlace(target, BackupNames::Bak);
    if (!file.finishWriting())
        return false;
    // The old file is kept aside (a hard link, else a copy) and becomes the
    // first backup only once its successor is in place: a failed rename
    // leaves the file and its backups as they were.
    SaveSideFile aside = m_backupCount > 0 && !file.writesInPlace() ? keepAsideForBackup(target) : SaveSideFile();
    if (!file.commit())
        return false;
    placeFirstBackup(target, std::move(aside), m_backupCount, BackupNames::Bak);
    m_modified = false;
    return true;
}

bool FileBinaryEdit::save()
{
    if (m_readOnly || !m_path.isWritable())
        return false;
    return write(m_path.toString());
}

bool FileBinaryEdit::saveAs(const Path &path)
{
    if (m_confirmWrite && !m_confirmWrite(path.toString(), QIODevice::WriteOnly))
        return false;
    if (!write(path.toString()))
        return false;
    m_path = path;
    m_readOnly = false;
    return true;
}

bool FileBinaryEdit::toggleReadOnly()
{
    const bool previous = m_readOnly;
    setReadOnly(!previous);
    return previous;
}

void FileBinaryEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly)
        m_fixedSize = true;
}

bool FileBinaryEdit::setFixedSize(bool fixed)
{
    m_fixedSize = fixed || m_readOnly;
    return m_fixedSize;
}

bool FileBinaryEdit::resize(unsigned count)
{
    if (m_fixedSize || qsizetype(count) > qsizetype(INT_MAX))
        return false;
    if (qsizetype(count) != m_data.size())
        m_modified = true;
    m_data.resize(qsizetype(count), '\0');
    return true;
}

int FileBinaryEdit::find(char value, int from) const
{
    if (from < 0)
        from = 0;
    return from >= m_data.size() ? -1 : int(m_data.indexOf(value, from));
}
