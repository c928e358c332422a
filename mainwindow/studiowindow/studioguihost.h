#pragma once

#include "support/gui/guihost.h"

#include <memory>

class StudioHelpHost;
class StudioWindow;

// The main window as the host of the GUI libraries below it: answers their
// questions from the window and the program-wide history lists. Installed
// by the window's constructor; its destruction (before the window's
// children go) uninstalls it, so guiHost() never answers a dead window.
class StudioGuiHost : public GuiHost
{
    Q_OBJECT
public:
    explicit StudioGuiHost(StudioWindow *window);
    ~StudioGuiHost() override;

    QWidget *mainWindow() const override;
    QIcon mainWindowIcon() const override;
    MacroTable *macroTable() const override;
    ProjectSystem *projectSystem() const override;
    ProjectElement *activeProject() const override;
    void closeActiveMenu() override;
    void openLink(const QString &text) override;
    void showStatusText(const QString &text) override;
    QWidget *activeEditor() const override;
    QString currentPerspective() const override;
    bool restoringLayout() const override;
    bool controlKeyDown() const override;
    int mainWindowState() const override;
    bool isTargetConnected() const override;
    void updateGUI(QWidget *widget) override;
    QStringList perspectiveNames() const override;
    void exportToTextEditor(const QString &title, const QStringList &lines) override;
    void externalBrowserShowURL(const QString &url) override;
    QString buildConfiguration() const override;
    void setBuildConfiguration(const QString &name) override;
    void openFile(const QString &path) override;
    void openFileIn(const QString &path, QWidget *group) override;
    QList<OpenEditor> openEditors() const override;
    QWidget *findEditor(const QString &path) const override;
    void runProjectOpenDialog(QWidget *parent, int kind) override;
    QMenu *openWithMenu(const Bookmark &record) override;
    BookmarkHistory *recentFilesHistory() const override;
    BookmarkHistory *recentProjectsHistory() const override;
    void showWindow(QWidget *window, bool focus) override;
    void hideWindow(QWidget *window) override;
    void toggleWindow(QWidget *window) override;
    void focusWindow(QWidget *window) override;
    QWidget *openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                          QWidget *group) override;
    QWidget *openBinaryFile(const QString &path, int state, const QPixmap &pixmap, QWidget *group) override;
    void focusURL(const QString &url) override;
    bool runScriptText(const QString &text) override;
    BuildLogSink *buildLog() const override;
    void addSessionObject(const QString &name, SessionObject *object) override;
    void removeSessionObject(SessionObject *object) override;
    QMap<QString, SessionObject *> sessionObjects() const override;
    void applySessionConfiguration() override;
    void openSolution(const QString &path, bool load) override;
    QString solutionFile() const override;
    int languageKind(const Path &path) const override; // the window's language servers (studiolanguageclient.h)
    LanguageServer::Server *languageServerForKind(int kind) override;
    QList<Edit *> editors() const override;
    Edit *activeEdit(bool main) const override;
    void focusEdit(Edit *edit) override;
    QWidget *ribbon() const override;
    CodeEditInterface *activeCodeEditor(int mode) const override;
    void editorClosed(Edit *editor) override;
    void editorDeleted(Edit *editor) override;
    // The editors' debug questions: the window's debugger and its source location.
    SymbolicDebuggerInterface *debugger() const override;
    Path debugSourcePath(const Path &path, QString &sourceName) const override;
    // The editor's colour-scheme page (studiowindowcolorscheme.cpp).
    QWidget *createColorSchemesPage(QWidget *parent) override;
    // The property list of the options pages (studiopropertyeditorhost.cpp).
    OptionsPropertyList *createOptionsPropertyList(QWidget *parent, const QString &objectName) override;
    // The user's tools of the GUI definition and its web searches.
    QAction *createExternalTool(const QString &name, const QString &message, const QString &commands,
                                const QString &match, const QString &output, QObject *parent) override;
    QAction *createWebSearchTool(const QString &name, QObject *parent) override;
    // The definition's web-page windows and dialogs (studiowebwindows.cpp).
    QWidget *createWebDockWindow(const StyleMap &style, const QString &name, const QString &objectName,
                                 const QString &url) override;
    int openWebDialog(const QString &name, const QString &url, const StyleMap &style) override;

private:
    StudioWindow *m_window;
    // The web pages' host, installed while this one lives.
    std::unique_ptr<StudioHelpHost> m_helpHost;
};
