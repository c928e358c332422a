#pragma once

// The code editor's file operations: the questions, messages and editor
// effects around the document's loading, writing and auto-recovery copy
// (CodeDocument holds the file's fields and does the reading and writing).
// An editor owns one (`CodeEdit::files`); its file slots (save, save as,
// insert a file, the line-ending and codec choices) call it. It reads and
// sets the groups of the editor's shared fields it is handed (settings,
// file, transaction, timers) and asks the editor, through CodeEditFileHost,
// for what the rest of it does (selection, views, the language server, its
// signals).
// The implementations sit in editor/commands (codeeditfiles.cpp,
// codeeditsaving.cpp, codeeditrecovery.cpp).

#include "editor/document/codedocument.h"
#include "editor/document/codeeditbackups.h"
#include "framework/documents/edit.h"
#include "support/path.h"
#include "support/textcodec.h"

#include <QString>
#include <QStringList>

class CodeEditBrackets;
class CodeEditParser;
class CodeSyntaxChecker;
class CodeEditCaret;
struct CodeEditSettingsState;
struct CodeEditFileState;
struct CodeEditTransactionState;
struct CodeEditTimers;
class FileStamp;
class QIODevice;
class QWidget;

// What the file operations ask of the editor beyond its document and state.
class CodeEditFileHost
{
public:
    // The editor's load (a disassembly view loads its own way).
    virtual bool load(const Path &path) = 0;
    virtual bool isModified() const = 0;
    virtual void setModified() = 0;
    virtual void setUnmodified() = 0;
    virtual void setReadOnly(Edit::ModState state, bool force) = 0;
    virtual void setFileStamp(const FileStamp &stamp) = 0;
    // Clears a selection and its highlight.
    virtual void dropSelection() = 0;
    // The views follow the document's line and column counts.
    virtual void updateScrollRanges() = 0;
    // The name's title, colouring parser, syntax checker and language mode.
    virtual void setTitle(const QString &title) = 0;
    virtual void setParser(CodeEditParser *parser) = 0;
    virtual void setSyntaxChecker(CodeSyntaxChecker *checker) = 0;
    virtual void applyLanguageMode() = 0;
    // The document as its language server's open document; the server hears of a save.
    virtual void attachLanguageServer() = 0;
    virtual void tellServerSaved() = 0;
    // The on-save clean-ups (format on save, white space); false when formatting failed.
    virtual bool applySaveCleanups() = 0;
    // Replaces the lines as one edit (`record`: undoable).
    virtual void updateLines(const QStringList &texts, bool record) = 0;
    // The widget the questions are modal to.
    virtual QWidget *dialogParent() = 0;
    virtual void showMessage(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
    // After a load: the editor's loaded and finished signals; after a save:
    // saved, renamed and finished.
    virtual void announceLoaded() = 0;
    virtual void announceSaved() = 0;

protected:
    ~CodeEditFileHost() = default;
};

class CodeEditFileOperations
{
public:
    // `brackets` gives the repaint.
    CodeEditFileOperations(const CodeEditSettingsState &settings, CodeEditFileState &fileState,
                           CodeEditTransactionState &transactionState, CodeEditTimers &timers, CodeEditCaret &caret,
                           CodeDocument &document,
                           CodeEditBrackets &brackets, CodeEditFileHost &host)
        : m_settings(settings), m_fileState(fileState), m_transactionState(transactionState), m_timers(timers),
          m_caret(caret), m_document(document), m_brackets(brackets), m_host(host)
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
    // Reads the file as loadFile does and puts its text in place of the
    // document's as one edit, which Undo takes back to the edits that were
    // not saved; the document then counts as unmodified (it is the file's
    // text). False leaves the document as it was.
    bool reloadOverEdits(const Path &path);
    // Gives the document its path: title, parser, syntax checker and
    // language settings follow the name.
    void setPath(const Path &path, bool hasFile);
    // Emits the editor's message(text) and shows a critical box with the heading.
    void reportFileError(const QString &heading, const QString &text);

    // --- Saving (codeeditsaving.cpp).
    // Whether every line fits the write codec; with `ask` the user may
    // accept the loss.
    bool checkEncodable(bool ask);
    // Whether the document may be written over `target` (its own file or
    // another existing one) although it would not give its own file's
    // bytes back (CodeDocument::differsFromFile): the user is asked "Saving
    // rewrites ...", told what the save changes (and the backup kept, with
    // `keepsBackup`); true without asking for a document read as it is.
    bool confirmRewrite(const Path &target, bool keepsBackup);
    // The questions before a save over `path`: confirmFileWrite's, then,
    // for a file that exists, confirmRewrite's.
    bool confirmReplacement(const Path &path, bool keepsBackup);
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
    // The document's read of the file with the settings of the moment, a
    // failure reported (step of loading and reloading); the document keeps
    // what it had unless it was read.
    CodeDocument::ReadOutcome readReporting(const Path &path, codeedittext::ReadLines &read);
    // The warning that a file's line endings were made one (step of loading).
    static void tellInconsistentLineEndings(const Path &path);
    // The clean-ups a save runs before the document is written (step of
    // saveToDevice and writeToFile).
    void runSaveCleanups();

    const CodeEditSettingsState &m_settings;
    CodeEditFileState &m_fileState;
    CodeEditTransactionState &m_transactionState;
    CodeEditTimers &m_timers;
    CodeEditCaret &m_caret;
    CodeDocument &m_document;
    CodeEditBrackets &m_brackets;
    CodeEditFileHost &m_host;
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
