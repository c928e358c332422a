#pragma once

#include "editor/core/editorhost.h"
#include "mainwindow/studiowindow/studioeditordebugger.h"
#include "mainwindow/studiowindow/studioeditordebugwindows.h"

#include <QObject>

class StudioWindow;

// The main window's answers to what the code editors ask of their host:
// navigation through the window's language client (definition,
// declaration, rename, workspace edits), going to a place with a snap-back
// point through its browsing, the find-in-files command, and the
// solution's file elements with their syntax check. Installed
// while it lives; made by the window's GUI host, whose destruction takes it
// along. Hooks it does not answer keep the default host's "none".
class StudioEditorHost : public QObject, public EditorHost
{
    Q_OBJECT

public:
    StudioEditorHost(StudioWindow *window, QObject *parent);
    ~StudioEditorHost() override;

    // The waits the application is inside (a box or question open, a
    // nested loop, processEvents: outsidewaits.h): an editor closed inside
    // one is deleted only once it is over, so that the code that waits
    // never holds a freed editor.
    int nestedEventDepth() const override;

    void requestDefinition(const CodeEditBufferPosition &position, const Path &path,
                           LanguageServer::Server *server) override;
    void requestDeclaration(const CodeEditBufferPosition &position, const Path &path,
                            LanguageServer::Server *server) override;
    void requestRename(const CodeEditBufferPosition &position, const QString &uri, const QString &newName,
                       LanguageServer::Server *server) override;
    void applyDocumentChanges(const JSON::Value &edit) override;
    // Sent by the References window, which receives and shows the answer.
    void findReferences(const QString &uri, const CodeEditBufferPosition &position) override;
    bool goToBookmarkWithSnapback(const Path &path, int line, int column, const QString &textToSelect) override;
    // Runs the window's "ToolFindInFiles" command when it is there and
    // enabled.
    void findInFiles() override;
    // The counterpart file through the C and C++ language server; the Find
    // Extras menu's web searches; the Code Formatter tool's log.
    void switchSourceHeader(const Path &path) override;
    bool hasWebSearches() override;
    void addWebSearches(QMenu *menu) override;
    BuildLogSink *codeFormatterLog() override;
    // The open solution's file element of a path in the current build
    // configuration, what the project system says of it, and the Tools
    // menu's syntax checker run on it.
    ProjectElement *elementForFile(const Path &path) override;
    bool isCOrCppFile(ProjectElement *element) override;
    bool canCheckSyntax(ProjectElement *element) override;
    void runSyntaxChecker(ProjectElement *element) override;
    // The debugger windows of the window's set.
    EditorDebugWindows *debugWindows() override { return &m_debugWindows; }
    // The window's current debugger as the editors see it; null while the
    // window has none.
    EditorDebugger *editorDebugger() override;

private:
    StudioWindow *m_window;
    StudioEditorDebugWindows m_debugWindows;
    StudioEditorDebugger m_debugger;
};
