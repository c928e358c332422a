#pragma once

// The document a code editor shows: its lines (the buffer and its line
// store), their undo history and its file, with reading, writing, backups and the auto-recovery
// copy. It asks no questions and shows nothing: the answers a load may need
// are handed in, failures come back as texts and through error(), so that
// the document is loaded and saved without a widget. The editor owns one and
// forwards to it.

#include "editor/document/codeeditbackups.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/document/codeeditundohistory.h"
#include "support/filestamp.h"
#include "support/path.h"
#include "support/textcodec.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
namespace codeedittext {
struct ReadLines;
}

// The settings the document's reading and writing follow; the editor fills
// them from its settings before it loads or saves.
struct CodeDocumentFileOptions
{
    // "Text Editor/Auto-Detect UTF-8" and "Text Editor/Default Codec".
    bool autoDetectUtf8 = false;
    QString defaultCodecSetting = QStringLiteral("Default");
    // "Text Editor/Verify Decode": a decoding that loses bytes is asked about.
    bool verifyDecode = true;
    // The line ending of a file that has none decided (0 CR LF, 1 LF, 2 CR).
    int defaultLineEnding = 1;
};

class CodeDocument : public QObject
{
    Q_OBJECT

public:
    // `serverDocument` (may be null) hears of every change of the lines.
    explicit CodeDocument(LanguageServer::TextDocumentInterface *serverDocument = nullptr, QObject *parent = nullptr);
    ~CodeDocument() override;

    CodeEditBuffer &buffer() { return m_buffer; }
    const CodeEditBuffer &buffer() const { return m_buffer; }
    // The undo and redo steps of the lines, and the state saved last.
    CodeEditUndoHistory &undoHistory() { return m_undoHistory; }
    const CodeEditUndoHistory &undoHistory() const { return m_undoHistory; }

    void setFileOptions(const CodeDocumentFileOptions &options) { m_options = options; }

    // --- The file's fields.
    const Path &path() const { return m_path; }
    // Whether the path names a file the document was read from or written to.
    bool hasFile() const { return m_hasFile; }
    void setPath(const Path &path, bool hasFile);
    // A new path; whether it names the file stays.
    void setPath(const Path &path) { m_path = path; }
    // Empty, "Default" or a codec name; the codec the document is written in
    // follows it.
    const QString &codecName() const { return m_codecName; }
    void setCodecName(const QString &name) { m_codecName = name; }
    // 0 none, 1 UTF-8, 2 UTF-16LE, 3 UTF-16BE.
    int byteOrderMark() const { return m_byteOrderMark; }
    void setByteOrderMark(int mark) { m_byteOrderMark = mark; }
    // 0 CR LF, 1 LF, 2 CR, 3 not decided.
    int lineEnding() const { return m_lineEnding; }
    void setLineEnding(int ending) { m_lineEnding = ending; }
    // Bytes of the file when last read or written; -1 before.
    int fileByteSize() const { return m_fileByteSize; }
    void setFileByteSize(int size) { m_fileByteSize = size; }
    // The file as it was when it was last read or written (taken as the
    // read began, and once a write is in place), and whether it was not
    // write protected then (isFileWriteProtected: another user's file is).
    const FileStamp &fileStamp() const { return m_fileStamp; }
    void setFileStamp(const FileStamp &stamp) { m_fileStamp = stamp; }
    bool fileWritable() const { return m_fileWritable; }
    // Why the lines as read would not write the file's bytes back: the
    // decoding lost bytes (a binary file read as text), line endings were
    // made one. Cleared once the document is written to its file.
    enum FileDifference { UndecodedBytes = 0x1, UnifiedLineEndings = 0x2 };
    int fileDifferences() const { return m_fileDifferences; }
    bool differsFromFile() const { return m_fileDifferences != 0; }
    void setWrittenToFile() { m_fileDifferences = 0; }

    // --- Reading.
    struct ReadOutcome
    {
        enum Status { Read, Failed, Refused };
        Status status = Failed;
        // The message of a failed read.
        QString error;
        // The lines ended in more than one way: all now end in the default.
        bool inconsistentLineEndings = false;
        // The codec the file was decoded with.
        TextCodec codec{"UTF-8"};
    };
    // Asked whether a decoding that does not give the file's bytes back may
    // be edited.
    using LossyDecodingQuestion = std::function<bool(const Path &path)>;
    // Text files past this size are not opened (support/inputfile.h).
    static constexpr qint64 maximumFileSize = qint64(256) * 1024 * 1024;
    // Reads and decodes the file into the lines; the path, codec, mark, line
    // ending, size, time and permission follow it. A failed or refused read
    // leaves the lines and every field as they were; only a regular file of
    // at most maximumFileSize bytes is read ("Can't open <path> for
    // reading: not a regular file", or ": file too large").
    ReadOutcome read(const Path &path, const LossyDecodingQuestion &acceptLossyDecoding);
    // The two halves of read for an owner that does more in between: the
    // file decoded into `lines` (the codec, mark, size, time and permission
    // set), then the lines taken with their line ending.
    ReadOutcome readFile(const Path &path, codeedittext::ReadLines &lines,
                         const LossyDecodingQuestion &acceptLossyDecoding);
    void takeLines(codeedittext::ReadLines &lines);
    // The line ending of the lines read, without their text (a reload that
    // puts the text in as an edit).
    void takeLineEnding(const codeedittext::ReadLines &lines);

    // --- Writing.
    // The codec the document is written in: its own codec name when the
    // registry knows it, else the default codec of the options.
    TextCodec writeCodec() const;
    // Whether every line comes back the same through the write codec.
    bool isEncodable() const;
    // The byte-order mark and the lines joined by the line ending, in the
    // write codec; false when a write failed.
    bool writeDocument(QIODevice &device);
    // Writes the document to the file through a temporary file beside it;
    // with `keepBackups` the old file becomes its first backup once the new
    // one is in place. False, the old file and its backups untouched and
    // `error` set, when it cannot be written.
    // With `allowOwnerChange` the new file may belong to this user where the
    // old one's owner cannot be kept (AtomicFile::allowOwnerChange); without
    // it such a write fails.
    // A file this user may write in a folder they may not write is written
    // in place (AtomicFile::allowWritingInPlace), its old contents going to
    // its existing first backup, written in place too, where there is one.
    bool writeToFile(const Path &path, bool keepBackups, QString &error, bool allowOwnerChange = false);
    // How the last writeToFile wrote its file: replaced it (None), or in
    // place with or without a backup of the old contents.
    enum class InPlaceWrite { None, BackupKept, NoBackup };
    InPlaceWrite inPlaceWrite() const { return m_inPlaceWrite; }

    // --- The auto-recovery copy, held open and locked while the document
    // owns it.
    bool holdsRecoveryCopy() const { return m_recovery.recoveryFile.isOpen(); }
    const QString &recoveryCopyName() const { return m_recovery.name; }
    // Opens the copy of that name (made when missing, never emptied) and
    // locks it; false when another process holds it.
    bool holdRecoveryCopy(const QString &name);
    // Holds an existing copy of that name to offer it; false when there is
    // none or another process holds it.
    bool holdExistingRecoveryCopy(const QString &name);
    // The text of the held copy, decoded by the codec and the document's mark.
    QString recoveryCopyText(const TextCodec &codec);
    // Closes the held copy, leaving it on disk for a later session.
    void releaseRecoveryCopy() { m_recovery.recoveryFile.close(); }
    // Writes the document as the new copy: to a file beside the old one,
    // locked, complete and on disk before it is renamed over the old one,
    // whose lock is held until then. False (the old copy as it was, and
    // once until a write succeeds an error()) when it cannot be written.
    bool writeRecoveryCopy();
    // Closes and deletes the held copy, with its empty folders.
    void dropRecoveryCopy();
    // The serial of the newest undo step when the copy was last written (0
    // for an empty undo list); none while no copy is written.
    const std::optional<quint64> &autoRecoverySaved() const { return m_recovery.autoRecoverySaved; }
    void setAutoRecoverySaved(std::optional<quint64> serial) { m_recovery.autoRecoverySaved = serial; }
    // Deletes the copies under `root` older than `keepDays` days that no
    // other process holds.
    static void removeExpiredRecoveryCopies(const QString &root, int keepDays);

Q_SIGNALS:
    void error(const QString &text);

private:
    CodeEditBuffer m_buffer;
    CodeEditUndoHistory m_undoHistory{m_buffer};
    CodeDocumentFileOptions m_options;
    Path m_path;
    bool m_hasFile = false;
    QString m_codecName;
    int m_byteOrderMark = 0;
    int m_lineEnding = 3;
    int m_fileByteSize = -1;
    FileStamp m_fileStamp;
    bool m_fileWritable = true;
    int m_fileDifferences = 0;
    InPlaceWrite m_inPlaceWrite = InPlaceWrite::None;
    // The auto-recovery copy: the file held open and locked, its name (a
    // copy replaced by a rename is held through its descriptor, which keeps
    // no name), the undo head's serial when it was last written, and whether
    // a failed write was reported already.
    struct RecoveryCopy
    {
        QFile recoveryFile;
        QString name;
        std::optional<quint64> autoRecoverySaved;
        bool failureReported = false;
    };
    RecoveryCopy m_recovery;
};
