#pragma once

#include "support/path.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Bookmark;
class CodeEdit;
class ESContext;
class LoadFileFactory;
class LoadFileInterface;
class QAction;
class QMenu;
class TargetInterface;
class TargetInterfaceFactories;
class ObjectFileInterface;
class ProjectElement;
class ProjectSystem;
class QWidget;
class SymbolicDebuggerInterface;
struct DebugContext;

// What the debug windows ask of the main window, and the main window's
// debugger signals they follow. The main window installs its host with
// setDebugWindowHost(); until then a stand-in answers: state 0, no
// debugger, no target, nothing busy, no context, empty paths, and commands
// do nothing. What GuiHost already answers (the state, the debugger, the
// target connection, the project system, the active project, the build
// configuration, debug source paths, the text export, status texts) is
// asked of GuiHost by default, so a host overrides only what it adds.
class DebugWindowHost : public QObject
{
    Q_OBJECT

public:
    explicit DebugWindowHost(QObject *parent = nullptr);
    // A host that is still installed when it dies uninstalls itself.
    ~DebugWindowHost() override;

    // --- The debugger's state
    // 0 idle, 1 building, 2 debugging with the target running, 3 debugging
    // with the target stopped.
    virtual int mainWindowState() const;
    // The current debugger; null without one.
    virtual SymbolicDebuggerInterface *debugger() const;
    // Every debugger of the debug session, the current one first.
    virtual QList<SymbolicDebuggerInterface *> debuggers() const;
    virtual bool isTargetConnected() const;
    // The target is busy with a long operation (download, erase,
    // programming).
    virtual bool isTargetBusy() const { return false; }
    // The evaluation context of the selected frame while debugging and
    // stopped; null otherwise.
    virtual DebugContext *currentDebugContext() const { return nullptr; }
    // The selected frame (0 innermost); -1 for none.
    virtual int currentFrame() const { return -1; }
    virtual void setCurrentFrame(int frame) { Q_UNUSED(frame); }
    // The project and configuration of the running debug session; null
    // while none runs.
    virtual ProjectElement *debugSession(QString &configuration) const
    {
        Q_UNUSED(configuration);
        return nullptr;
    }

    // --- Projects and files
    virtual ProjectSystem *projectSystem() const;
    virtual QString buildConfiguration() const;
    virtual ProjectElement *activeProject() const;
    virtual CodeEdit *activeCodeEdit() const { return nullptr; }
    // The output file of the active project and configuration; hand it back
    // with releaseObjectFile. Null without one.
    virtual ObjectFileInterface *activeObjectFile() { return nullptr; }
    virtual void releaseObjectFile(ObjectFileInterface *file) { Q_UNUSED(file); }
    // The path under which the debug information names a local file, and
    // its scope text; empty when it names none.
    virtual Path debugSourcePath(const Path &path, QString *scopeText) const;
    // A file on this machine for a source file the debug information names;
    // with `ask` the user may be asked where it is. Empty when none.
    virtual Path findSourceFile(const Path &path, bool ask)
    {
        Q_UNUSED(path);
        Q_UNUSED(ask);
        return Path();
    }
    // The editor of a source file named by debug information, opened and
    // shown at the line; null when none.
    virtual CodeEdit *locateSourceFile(const QString &text, const Path &path, int line)
    {
        Q_UNUSED(text);
        Q_UNUSED(path);
        Q_UNUSED(line);
        return nullptr;
    }

    // --- Commands
    virtual void locateTextEditor(const Path &path, int column, int line)
    {
        Q_UNUSED(path);
        Q_UNUSED(column);
        Q_UNUSED(line);
    }
    virtual void locateDisassembly(quint64 address) { Q_UNUSED(address); }
    virtual void locateToPC(quint64 address) { Q_UNUSED(address); }
    virtual void updateDebugState() {}
    virtual void updateEditor(bool breakpointsChanged) { Q_UNUSED(breakpointsChanged); }
    virtual void refreshAfterContextChange() {}
    virtual void stopAll(bool all) { Q_UNUSED(all); }
    // A new untitled text editor named from the template ("File%1.txt");
    // null without a main window.
    virtual CodeEdit *newTextEditor(const QString &nameTemplate)
    {
        Q_UNUSED(nameTemplate);
        return nullptr;
    }
    // A new unsaved binary document holding the bytes; null without one.
    virtual QWidget *newBinaryDocument(const QByteArray &bytes)
    {
        Q_UNUSED(bytes);
        return nullptr;
    }
    // Opens a text editor holding the lines, titled from `title`.
    virtual void exportToTextEditor(const QString &title, const QStringList &lines);
    virtual void showWindow(QWidget *window) { Q_UNUSED(window); }
    virtual void focusWindow(QWidget *window) { Q_UNUSED(window); }
    virtual void focusEditor(QWidget *editor) { Q_UNUSED(editor); }
    // An error text in the main window's status bar.
    virtual void showError(const QString &text);
    // Opens the bookmark's file at its line (a script error's Go To).
    virtual void locateBookmark(const Bookmark &bookmark) { Q_UNUSED(bookmark); }

    // --- Scripts
    // Fills a script context with the main window's script objects; the
    // stand-in installs nothing.
    virtual void installScriptObjects(ESContext *context) { Q_UNUSED(context); }

    // --- Targets (the Targets window)
    // The connected target interface; null without one.
    virtual TargetInterface *connectedTargetInterface() const { return nullptr; }
    // Connects the target (null: disconnects the connected one); with `ask`
    // the main window may first ask whether to stop the debugger and does
    // nothing when the user declines. A failed connect is reported by the
    // main window and leaves the target disconnected.
    virtual void connectTargetInterface(TargetInterface *target, bool ask, ProjectElement *project,
                                        const QString &configuration)
    {
        Q_UNUSED(target);
        Q_UNUSED(ask);
        Q_UNUSED(project);
        Q_UNUSED(configuration);
    }
    virtual void setTargetInterface(TargetInterface *target) { Q_UNUSED(target); }
    // The target is about to be destroyed: a host that holds it as the
    // connected target lets go of it without calling it.
    virtual void forgetTargetInterface(TargetInterface *target) { Q_UNUSED(target); }
    // Shows the target's output window, emptied with `clear`.
    virtual void showTargetOutput(bool clear) { Q_UNUSED(clear); }
    // The target kinds the IDE offers; null without any.
    virtual const TargetInterfaceFactories *targetInterfaceFactory() const { return nullptr; }
    virtual LoadFileFactory *loadFileFactory() const { return nullptr; }
    // A program file opened by path and format name (the caller owns it);
    // null when it cannot be opened.
    virtual LoadFileInterface *loadFileOpener(const QString &path, const QString &format)
    {
        Q_UNUSED(path);
        Q_UNUSED(format);
        return nullptr;
    }
    virtual QAction *targetUploadAction() const { return nullptr; }
    virtual QMenu *targetDownloadMenu() const { return nullptr; }
    virtual QMenu *targetVerifyMenu() const { return nullptr; }
    // The chain explorer's chosen device: its core kind and the instruction
    // and data register bits before and after it. Nothing by default.
    virtual void applyJTAGChainPosition(int coreKind, int irBefore, int irAfter, int drBefore, int drAfter)
    {
        Q_UNUSED(coreKind);
        Q_UNUSED(irBefore);
        Q_UNUSED(irAfter);
        Q_UNUSED(drBefore);
        Q_UNUSED(drAfter);
    }

Q_SIGNALS:
    // A target connected or disconnected.
    void onConnect();
    void onDisconnect();
    // A debug session starts, or switches to another project (the project
    // and the configuration name).
    void startingDebugger(ProjectElement *project, const QString &configuration);
    void switchingDebugger(ProjectElement *project, const QString &configuration);
    void stoppingDebugger();
    // The target starts running.
    void startingExecution();
    // The display windows, and the memory windows, are to read the debugger
    // again.
    void invalidateDisplayWindows();
    void invalidateMemoryWindows();
    // Lines of a file were inserted (a positive change) or deleted.
    void fileLinesChanged(const Path &path, int line, int change);
};

// The installed host, or the stand-in; never null.
DebugWindowHost *debugWindowHost();
// Installs a host (not owned); null puts the stand-in back.
void setDebugWindowHost(DebugWindowHost *host);
