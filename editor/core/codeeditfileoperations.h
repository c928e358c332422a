#pragma once

// The code editor's file operations: the questions, messages and editor
// effects around the document's loading, writing and auto-recovery copy
// (CodeDocument holds the file's fields and does the reading and writing).
// An editor owns one (`CodeEdit::files`); its file slots (save, save as,
// insert a file, the line-ending and codec choices) call it. It reads and
// sets the editor's shared fields through the editor's state
// (`CodeEditState`) and asks the editor for what the rest of it does
// (selection, undo history, views, the language server, its signals). The implementations sit in
// editor/commands (codeeditfiles.cpp, codeeditsaving.cpp,
// codeeditrecovery.cpp). The file dialogs are the editor's virtual
// operations, so that tests can answer them.

#include "editor/document/codeeditbackups.h"
#include "support/path.h"
#include "support/textcodec.h"

#include <QString>

class CodeDocument;
class CodeEdit;
struct CodeEditState;
class QIODevice;

class CodeEditFileOperations
{
public:
    CodeEditFileOperations(CodeEdit &editor, CodeEditState &state, CodeDocument &document)
        : m_editor(editor), m_state(state), m_document(document)
    {
    }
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
    // Emits the editor's message(text) and shows a critical box with the heading.
    void reportFileError(const QString &heading, const QString &text);

    // --- Saving (codeeditsaving.cpp).
    // Whether every line fits the write codec; with `ask` the user may
    // accept the loss.
    bool checkEncodable(bool ask);
    // Runs the on-save clean-ups, writes the document (CodeDocument's
    // writeDocument) and closes the device; false when a write failed.
    bool saveToDevice(QIODevice &device);
    // The clean-ups, then the document written to the file through a
    // temporary file beside it (CodeDocument's writeToFile); with
    // `keepBackups` the old file becomes its first backup. False (the old
    // file and its backups untouched) after reporting.
    bool writeToFile(const Path &path, bool keepBackups);
    // Writes the document to a path that becomes its own / to a copy.
    bool saveToPath(const Path &path);
    bool saveCopyToPath(const Path &path);

    // --- Auto-recovery (codeeditrecovery.cpp).
    // Follows a change of the modified state: a document that became
    // modified starts the timer ("Text Editor/Auto Recovery Backup Time"
    // minutes, none for 0), one that became unmodified drops its copy.
    void updateAutoRecovery();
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

private:
    // The auto-recovery copy of a loaded file, offered when no other process
    // holds it (step of loadFile).
    void offerAutoRecovery(const Path &path, const TextCodec &codec);
    // Hands the document the settings its reading and writing follow.
    void syncFileOptions();
    // The clean-ups a save runs before the document is written (step of
    // saveToDevice and writeToFile).
    void runSaveCleanups();

    CodeEdit &m_editor;
    CodeEditState &m_state;
    CodeDocument &m_document;
};

// The question before a file is written (replacing it, creating its
// folder); false when the user refused or the folder cannot be made. With
// `useReplacementSetting` the replace question follows "Project
// Explorer/Confirm File Replacement Warning". Also used by the binary editor.
bool confirmFileWrite(const QString &fileName, int openMode, bool useReplacementSetting);

// Where the auto-recovery copy of a document lies: under the versioned user
// data "/backups", "/unsaved/" + name for an untitled document, else a folder
// named by the MD5 of the folder path's UTF-8 bytes.
QString autoRecoveryFileName(const Path &path);
