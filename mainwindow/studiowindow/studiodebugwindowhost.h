#pragma once

#include "debugger/symbolic/debugcontext.h"
#include "debugwindows/debugwindowhost.h"
#include "target/loadfilefactory.h"
#include "target/targetinterfacefactories.h"

class StudioWindow;

// A window that connects targets itself (the product window) takes the
// Targets window's connection requests over from the host.
class TargetConnector
{
public:
    virtual ~TargetConnector() = default;
    virtual TargetInterface *connectedTarget() const = 0;
    virtual void connectTarget(TargetInterface *target, bool ask, ProjectElement *project,
                               const QString &configuration) = 0;
    // The target is about to be deleted: nothing may refer to it afterwards.
    virtual void forgetTarget(TargetInterface *target) = 0;
};

// The main window as the host of the debug windows: their questions are
// answered from the window's state, its target queries and its debugger,
// their commands go to the window, and the window's own signals that the
// windows follow (fileLinesChanged) are passed on. The host also registers
// the debug window set's factory with the registry of later objects and asks
// it for the set, a child of the window. Made as a child
// of the window's GUI host, so that it goes first when the window goes; its
// destruction puts the stand-in back.
class StudioDebugWindowHost : public DebugWindowHost
{
    Q_OBJECT

public:
    StudioDebugWindowHost(StudioWindow *window, QObject *parent);

    // The name under which the window set's maker is registered with the
    // registry of later objects.
    static QString windowSetClassName() { return QStringLiteral("DebugWindowSet"); }

    int mainWindowState() const override;
    SymbolicDebuggerInterface *debugger() const override;
    bool isTargetConnected() const override;
    bool isTargetBusy() const override;
    int currentFrame() const override;
    // Another frame is shown as Frame Up and Down show it (the Call Stack's
    // mark, the frame box, Frame Up and Down, the frame's source); the
    // selected frame again only refills the display windows (after a value
    // was written), leaving the focus where it is.
    void setCurrentFrame(int frame) override;
    // The project and configuration of the running debug session; null
    // while the window is not debugging.
    ProjectElement *debugSession(QString &configuration) const override;
    ProjectSystem *projectSystem() const override;
    QString buildConfiguration() const override;
    CodeEdit *activeCodeEdit() const override;
    void locateTextEditor(const Path &path, int column, int line) override;
    void updateDebugState() override;
    void updateEditor(bool breakpointsChanged) override;
    // The debugger re-reads its context, then the debug state and the
    // debug commands are refreshed.
    void refreshAfterContextChange() override;
    CodeEdit *newTextEditor(const QString &nameTemplate) override;
    void showWindow(QWidget *window) override;
    void focusWindow(QWidget *window) override;
    // Makes an editor window (an Edit) the focused editor.
    void focusEditor(QWidget *editor) override;
    void showError(const QString &text) override;
    // Through the window's locator, as a bookmark of the user's own.
    void locateBookmark(const Bookmark &bookmark) override;
    // The objects every script context of the window gets.
    void installScriptObjects(ESContext *context) override;
    // The selected frame's context while stopped; null otherwise.
    DebugContext *currentDebugContext() const override;
    // The local file of a source file of the debug information (file map,
    // project, search paths; the user is not asked); empty when none.
    Path findSourceFile(const Path &path, bool ask) override;
    // The editor of a source file of the debug information, found or
    // opened; null when none.
    CodeEdit *locateSourceFile(const QString &text, const Path &path, int line) override;
    void locateDisassembly(quint64 address) override;
    void locateToPC(quint64 address) override;
    // The active project's program file in the build configuration, opened
    // by the window; handed back to it.
    ObjectFileInterface *activeObjectFile() override;
    void releaseObjectFile(ObjectFileInterface *file) override;

    // The connected target: the one connectTargetInterface last connected
    // while it stays connected.
    TargetInterface *connectedTargetInterface() const override;
    // Disconnects the connected target, then connects the given one (null:
    // none); a failed connect is shown and leaves the target disconnected.
    void connectTargetInterface(TargetInterface *target, bool ask, ProjectElement *project,
                                const QString &configuration) override;
    // The connector answers and connects from now on (null: the host again).
    void setTargetConnector(TargetConnector *connector) { m_targetConnector = connector; }
    void forgetTargetInterface(TargetInterface *target) override
    {
        if (m_targetConnector)
            m_targetConnector->forgetTarget(target);
        if (m_connectedTarget == target)
            m_connectedTarget = nullptr;
    }
    const TargetInterfaceFactories *targetInterfaceFactory() const override { return &m_targetKinds; }
    // The target kinds of a product window, offered by the Targets window
    // in the order registered (not owned; they must outlive the host). The
    // Targets window reads its stored list again with the new kinds.
    void registerTargetInterfaceFactory(TargetInterfaceFactory *factory);
    // Before a registered factory goes: its kinds are no longer offered.
    void unregisterTargetInterfaceFactory(TargetInterfaceFactory *factory) { m_targetKinds.remove(factory); }
    // Makes the target the current one without connecting it (a connected
    // current one is disconnected first) and binds it to the active project
    // and build configuration; null: none is current.
    void setTargetInterface(TargetInterface *target) override;
    // The formats the programming dialog offers: the standard ones.
    LoadFileFactory *loadFileFactory() const override { return &m_loadFiles; }
    // Null when the file cannot be read in the format.
    LoadFileInterface *loadFileOpener(const QString &path, const QString &format) override;

private:
    // Enters a debug window just made in the registry of later objects
    // under its class name.
    void registerDebugWindow(const QString &windowName, QWidget *made);

    StudioWindow *m_window;
    TargetInterfaceFactories m_targetKinds;
    TargetInterface *m_connectedTarget = nullptr;
    TargetConnector *m_targetConnector = nullptr;
    mutable DebugContext m_context;
    mutable LoadFileFactory m_loadFiles;
};
