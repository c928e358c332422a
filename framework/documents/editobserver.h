#pragma once

class Edit;

// A part of the main window that follows what happens to the documents of
// its editors. The window tells every observer it finds by this type (its
// own parts and the windows it registered) when an editor has written its
// document to disk or read it again.
class EditObserver
{
public:
    virtual ~EditObserver() = default;

    virtual void editorSaved(Edit *editor) = 0;
    virtual void editorLoaded(Edit *editor) { (void)editor; }
    // An edit of the editor's text has ended (a change, an undo, a save).
    virtual void editingFinished(Edit *editor) { (void)editor; }
};
