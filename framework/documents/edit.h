#pragma once

// The interface through which the IDE treats an open document, whatever
// editor shows it: path, load, save, close, modified and write state, size,
// status text, title and whether a command can run. It is not a Qt object:
// an editor derives from a widget and from Edit beside it, and "is this page
// an editor" is a dynamic_cast to Edit.
//
// Writability for refreshReadOnly is isFileWriteProtected: the owner-write
// bit of the file's mode, which a root user (CI runs as one) is shown too,
// and whether this user may write the file at all (another user's file is
// protected even with its owner's bit set).

#include "framework/documents/sessionobject.h"
#include "support/filestamp.h"

#include <QDateTime>
#include <QString>

class Path;

class Edit : public SessionObject
{
public:
    // The write state of an editor. A state of NeverEditable is replaced only
    // by setReadOnly with force.
    enum ModState : int {
        Writable = 0,
        NotWritable = 1,   // the file is protected; the editor may still allow edits by setting
        NeverEditable = 2,
    };

    ~Edit() override;

    // Byte size and line count; -1 where the editor has none.
    virtual int fileSize() const;
    virtual int numberOfLines() const;
    virtual Path path() const = 0;
    virtual void setReadOnly(ModState state, bool force) = 0;
    // Follows the file's protection: NotWritable when it is write
    // protected, else Writable, never forced. Nothing for a file that does
    // not exist.
    virtual void refreshReadOnly();
    virtual bool load(const Path &path) = 0;
    virtual bool isModified() const = 0;
    virtual bool isReadOnly() const = 0;
    virtual void setUnmodified() = 0;
    // Not read-only, unless the editor knows better.
    virtual bool canEdit() const;
    // The status-bar text (a caret position); empty by default.
    virtual QString statusText() const;
    virtual bool save() = 0;
    // Asks before a modified document closes: 1 go on (nothing to save, or
    // saved), 0 the user chose not to save, -1 stop (cancelled, Escape, or
    // the save failed). Where saving would not give the file back as it was
    // read (differsFromFile), the question says so and saving is not the
    // default answer.
    virtual int queryClose();
    // Whether writing the document unedited would change its file (a binary
    // file shown as text); false by default.
    virtual bool differsFromFile() const;
    // false when the user cancelled.
    virtual bool close(bool deleteWidget) = 0;
    // Whether close() got past its question: the editor is closed and only
    // waits to be deleted (held back while a wait runs), so that it counts
    // as the file's editor no more. False by default.
    virtual bool isClosing() const { return false; }
    virtual void setTitle(const QString &title) = 0;
    virtual bool isCommandEnabled(int command) const = 0;

    // Reads the file at path() again over the document. An editor that can
    // (canUndoReload) keeps edits not saved as one step Undo takes back;
    // otherwise, and by default, the document is loaded afresh. False, the
    // document as it was, when the file cannot be read.
    virtual bool reloadFile();
    // Whether reloadFile over edits not saved can be undone; false by
    // default.
    virtual bool canUndoReload() const;

    // The file as the editor last read or wrote it (time, size and
    // identity); null in a new editor. A change on disk is told by a stamp
    // that differs from it.
    const FileStamp &fileStamp() const { return m_fileStamp; }
    void setFileStamp(const FileStamp &stamp) { m_fileStamp = stamp; }
    // The time of that stamp; null in a new editor.
    QDateTime modificationTime() const { return m_fileStamp.modificationTime(); }

private:
    FileStamp m_fileStamp;
};
