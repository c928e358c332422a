#pragma once

#include "support/binaryeditinterface.h"
#include "support/path.h"

#include <QIODevice>

#include <functional>

// A whole file held in memory for the binary editor. A file that cannot be
// written (or does not exist) is opened read-only and of fixed size. Saving
// writes a temporary file beside the target and renames it over the target;
// the old file then becomes the first of the backups ("f.bak", "f.bak.2",
// ...), which shift only when it could be kept. A file in a folder that
// refuses the temporary file is written in place (AtomicFile), its old
// contents going to an existing "f.bak" first. A failed save
// leaves the file on disk, the bytes in memory and the modified flag as they
// were; it reports "Can't open <path> for writing" to the diagnostic log.
// On a fixed-size storage removeByte clears the byte instead; read-only
// data refuses every change. Every change (a byte set, inserted or removed,
// a new size) marks the storage modified.
class FileBinaryEdit : public BinaryEditInterface
{
public:
    // Asked before saveAs writes a file: false refuses (the editors ask the
    // user whether to replace a file or create its folder).
    using ConfirmWrite = std::function<bool(const QString &path, QIODevice::OpenMode mode)>;

    explicit FileBinaryEdit(const Path &path);

    unsigned size() const override;
    void byteAt(unsigned pos, uchar &value, bool &valid) const override;
    bool setByte(unsigned pos, uchar value) override;
    bool insertByte(unsigned pos, uchar value) override;
    bool removeByte(unsigned pos) override;
    bool save() override;
    bool saveAs(const Path &path) override;
    Path path() const override { return m_path; }
    void setPath(const Path &path) override { m_path = path; }
    bool toggleReadOnly() override;
    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override { return m_readOnly; }
    bool setFixedSize(bool fixed) override;
    bool isFixedSize() const override { return m_fixedSize; }
    bool resize(unsigned count) override;
    int find(char value, int from) const override;
    int find(char value) const override { return find(value, 0); }
    void setData(const QByteArray &data) override { m_data = data; }
    bool isModified() const override { return m_modified; }
    void clearModified() override { m_modified = false; }

    // The number of backups kept on save (0: none); the editor's setting.
    void setBackupCount(int count) { m_backupCount = count; }
    // Without one, saveAs writes without asking.
    void setConfirmWrite(ConfirmWrite confirm) { m_confirmWrite = std::move(confirm); }

private:
    bool write(const QString &target);

    QByteArray m_data;
    Path m_path;
    bool m_readOnly = false;
    bool m_fixedSize = false;
    bool m_modified = false;
    int m_backupCount = 0;
    ConfirmWrite m_confirmWrite;
};
