#pragma once

// The interface through which the IDE treats an open document, whatever
// editor shows it: path, load, save, close, modified and write state, size,
// status text, title and whether a command can run. It is not a Qt object:
// an editor derives from a widget and from Edit beside it, and "is this page
// an editor" is a dynamic_cast to Edit.
//
// Writability for refreshReadOnly is the owner-write bit of the file's mode,
// not access(2): the IDE may run as root (CI does), for whom every file is
// writable, while the user wants to see the file's own protection.

#include "framework/documents/sessionobject.h"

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
    // Follows the file's protection: NotWritable without the owner-write
    // bit, else Writable, never forced. Nothing for a file that does not
    // exist.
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
    // the save failed).
    virtual int queryClose();
    // false when the user cancelled.
    virtual bool close(bool deleteWidget) = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual bool isCommandEnabled(int command) const = 0;

    // The file's modification time when the editor last read or wrote it;
    // null in a new editor.
    QDateTime modificationTime;
};
