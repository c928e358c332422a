#pragma once

// The window's commands over its editors: choosing one by number, cycling
// through editors and through the pages of a docking area, switching back
// to the editor used before, closing groups of editors with the right save
// questions, reloading files changed on disk, header and source, moving an
// editor to the other editor area, revealing an editor's file and copying
// its path, and the bookkeeping when an editor is renamed, saved or
// destroyed. A child of the window (object name "StudioEditorWindows");
// the command table reaches its slots by name.
//
// A file counts as changed on disk when its stamp (FileStamp: time to the
// nanosecond, size and identity) differs from the one the editor took when
// it last read or wrote the file: whole seconds would miss a change made in
// the same second as a load or save. Reloading reads the file before it
// touches the editor: a file that cannot be read leaves the editor with its
// text and its modified state, and is reported ("Cannot reload <path>"),
// and the other editors are still examined. A code editor's reload over
// edits not saved is one step Undo takes back.

#include "framework/documents/editguard.h"
#include "framework/documents/editobserver.h"

#include <QList>
#include <QObject>

class CodeEdit;
class Edit;
class Path;
class QWidget;
class StudioWindow;
class WindowGroup;

class StudioEditorWindows : public QObject, public EditObserver
{
    Q_OBJECT

public:
    explicit StudioEditorWindows(StudioWindow *window);
    ~StudioEditorWindows() override;

    static StudioEditorWindows *of(const QObject *window);
    // What follows the documents of the window's editors: its editor
    // commands, then the registered windows that observe editors (the
    // Outline window), each once.
    static QList<EditObserver *> editObservers(const QObject *window);

    // The candidates of a header or source file, in the order they are
    // tried; none for a file of another kind.
    static QList<Path> counterparts(const Path &path);
    // The editor at `index` of the window's editors is focused; an index
    // past them does nothing.
    void selectEditorByIndex(int index);
    // Whether refreshEditors() is running.
    static bool refreshingEditors();

public Q_SLOTS:
    virtual void editorNextClicked();
    virtual void editorPrevClicked();
    virtual void editorNextTabClicked();
    virtual void editorPrevTabClicked();
    virtual void windowResetLayout();
    virtual void windowSwitchPreviousClicked();
    void closeWindows(const QList<QWidget *> &windows);
    virtual void windowCloseAllClicked();
    virtual void closeAllUneditedWindows();
    virtual void closeAllEditedWindows();
    virtual void closeOtherWindows();
    // No effect in this window class.
    virtual void closeAllLeft() {}
    virtual void closeAllRight() {}
    virtual void tabsSortAlphabetically() {}
    virtual void refreshEditors();
    void editorDestroyed(QObject *editor);
    virtual void editorRenamed(Edit *editor);
    // The Project window hears of every saved file but the solution file
    // being checked (fileSaved too).
    void editorSaved(Edit *editor) override;
    void goToHeader();
    CodeEdit *goToHeader(WindowGroup *group);
    void goToHeaderOpposite();
    void windowMoveOpposite();
    virtual void selectInFileExplorer();
    virtual void copyFullPath();

Q_SIGNALS:
    // A saved file that is not the solution file being checked.
    void fileSaved(const Path &path);

private:
    // Next (+1) or previous (-1) page of the docking area holding the focus.
    void stepPage(int direction);
    void cycleEditors(int direction);
    // Closes the editors in order; false at the first that refuses.
    static bool closeInOrder(const QList<Edit *> &editors);
    QList<Edit *> closableEditors() const;
    bool askToSave(const QList<Edit *> &editors) const;
    // One editor of refreshEditors(), alive when called; it may go while
    // the question is up (a reload that fails keeps it).
    void refreshEditor(const EditGuard &editor);
    // The reload question of an editor whose file changed on disk: true for Yes.
    bool askToReload(Edit *editor) const;
    // Whether the editor read its file again and is still there.
    bool reload(const EditGuard &editor);
    WindowGroup *otherArea(WindowGroup *area) const;
    void moveTo(QWidget *editor, WindowGroup *area);

    StudioWindow *m_window;
};
