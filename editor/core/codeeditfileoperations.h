#pragma once

// The code editor's file operations: loading with the codec choice and the
// decode check, writing the document, backups and the auto-recovery copy,
// and the fields of the document's file. An editor owns one
// (`CodeEdit::files`); its file slots (save, save as, insert a file, the
// line-ending and codec choices) call it. It reads and sets the editor's
// shared fields through the editor's state (`CodeEditState`) and asks the
// editor for what the rest of it does (selection, undo history, views,
// the language server, its signals). The implementations sit in
// editor/commands (codeeditfiles.cpp, codeeditsaving.cpp,
// codeeditrecovery.cpp). The file dialogs are the editor's virtual
// operations, so that tests can answer them.

#include "support/path.h"
#include "support/textcodec.h"

#include <QFile>
#include <QString>

#include <optional>

class CodeEdit;
struct CodeEditState;
class QIODevice;

class CodeEditFileOperations
{
public:
    CodeEditFileOperations(CodeEdit &editor, CodeEditState &state) : m_editor(editor), m_state(state) {}
    CodeEditFileOperations(const CodeEditFileOperations &) = delete;
    CodeEditFileOperations &operator=(const CodeEditFileOperations &) = delete;

    // --- Loading (codeeditfiles.cpp).
    // Takes `codecName` ("Default" for an empty one) as the document's codec
    // name, then loads through the editor's load.
    bool loadWithCodec(const Path &path, const QString &codecName);
    // Reads, decodes (asking when the decoding loses bytes and "Text
    // Editor/Verify Decode" is on), splits into lines and offers the
    // auto-recovery copy; false leaves the document as it was.
    bool loadFile(const Path &path);
    // Gives the document its path: title, parser, syntax checker and
    // language settings follow the name.
    void setPath(const Path &path, bool hasFile);
    // The codec the document is written in: its own codec name when the
    // registry knows it, else the default codec.
    TextCodec writeCodec() const;
    // Emits the editor's message(text) and shows a critical box with the heading.
    void reportFileError(const QString &heading, const QString &text);

    // --- Saving (codeeditsaving.cpp).
    // Whether every line fits the write codec; with `ask` the user may
    // accept the loss.
    bool checkEncodable(bool ask);
    // The byte-order mark and the lines joined by the line ending, in the
    // write codec; false when a write failed.
    bool writeDocument(QIODevice &device);
    // Writes the document and closes the device; false when a write or the
    // close failed.
    bool saveToDevice(QIODevice &device);
    // Writes the document to the file through a temporary file beside it;
    // with `keepBackups` the old file is first copied to its backups. False
    // (the old file and its backups untouched) after reporting.
    bool writeToFile(const Path &path, bool keepBackups);
    // Writes the document to a path that becomes its own / to a copy.
    bool saveToPath(const Path &path);
    bool saveCopyToPath(const Path &path);

    // --- Auto-recovery (codeeditrecovery.cpp).
    // The timer's step: writes the copy of a modified document when it
    // changed since the last copy, and starts the timer again.
    void autoRecoveryTimeout();
    // Closes and deletes the copy this editor holds, with its empty folders.
    void dropAutoRecoveryFile();
    // Deletes the copies older than "Text Editor/Auto Recovery Keep Time"
    // days that no other process holds.
    static void removeExpiredAutoRecoveryFiles();
    // Runs removeExpiredAutoRecoveryFiles the first time it is called in the
    // process.
    static void removeExpiredAutoRecoveryFilesOnce();

    // --- The document's file.
    bool hasFile = false;
    // 0 none, 1 UTF-8, 2 UTF-16LE, 3 UTF-16BE.
    int byteOrderMark = 0;
    // 0 CR LF, 1 LF, 2 CR, 3 not decided.
    int lineEnding = 3;
    // Bytes of the file when last read or written; -1 before.
    int fileByteSize = -1;
    // The auto-recovery copy this editor holds open and locked.
    QFile recoveryFile;
    // The serial of the newest undo step when the recovery copy was last
    // written (0 for an empty undo list); none while no copy is written.
    std::optional<quint64> autoRecoverySaved;
    // The name of the copy recoveryFile holds (a copy replaced by a rename
    // is held through its descriptor, which keeps no name).
    QString autoRecoveryName;
    // A failed write of the copy is reported once, until one succeeds again.
    bool autoRecoveryFailureReported = false;

private:
    // The auto-recovery copy of a loaded file, offered when no other process
    // holds it (step of loadFile).
    void offerAutoRecovery(const Path &path, const TextCodec &codec);
    // Writes the document as the new copy: to a file beside the old one,
    // locked, complete and on disk before it is renamed over the old one,
    // whose lock is held until then. False (the old copy as it was, and
    // once a message) when it cannot be written.
    bool replaceAutoRecoveryFile();

    CodeEdit &m_editor;
    CodeEditState &m_state;
};

// The question before a file is written (replacing it, creating its
// folder); false when the user refused or the folder cannot be made. With
// `useReplacementSetting` the replace question follows "Project
// Explorer/Confirm File Replacement Warning". Also used by the binary editor.
bool confirmFileWrite(const QString &fileName, int openMode, bool useReplacementSetting);

// Backups beside saved files: the depth is process-wide (0 to 9, 1 at start).
void setBackupDepth(int depth);
int backupDepth();
// P + ".bak" for 1, P + ".bak." + n for 2 to 9.
Path backupFileName(const Path &path, int n);
// Drops the oldest backup, shifts the others and keeps the file as its first
// backup; nothing changes when there is no file to keep.
void rotateBackups(const Path &path);
// The same in two halves for a save that may still fail (support/filesystem.h,
// keepAsideForBackup and placeFirstBackup): the old file kept aside beside
// it, by a hard link where possible, else by a copy (its name; empty when
// there is no file or it could not be kept), and, once the save has
// succeeded, the shift of the backups with that file as the first one. An
// empty name shifts nothing: a save that could keep nothing aside loses no
// backup.
QString copyAsideForBackup(const Path &path);
void keepAsFirstBackup(const Path &path, const QString &oldCopy);
// Where the auto-recovery copy of a document lies: under the versioned user
// data "/backups", "/unsaved/" + name for an untitled document, else a folder
// named by the MD5 of the folder path's UTF-8 bytes.
QString autoRecoveryFileName(const Path &path);
