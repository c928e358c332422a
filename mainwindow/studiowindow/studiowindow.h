#pragma once

#include "support/bookmark.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "mainwindow/studiowindow/studiobuildqueries.h" // builds from the main window
#include "mainwindow/studiowindow/studiodebugoperations.h" // the target queries and the debug control
#include "mainwindow/studiowindow/studiowindowevents.h" // window events, keys and status clock
#include "languageserver/clientinterface.h"
#include "languageserver/position.h"
#include "support/path.h"
#include "mainwindow/studiowindow/studioscriptobject.h" // the "Studio" script class and script files

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class CodeEdit;
class QAbstractButton;
class DeferredActivationReceiver;
class Edit;
class FileDialog;
struct FileDialogFilterTable;
class HUD;
class LocateInterface;
class MacroTable;
class ProjectElement;
class ProjectSystem;
class ProjectWindow;
class PropertyClass;
class QDragEnterEvent; class QDropEvent;
class ProjectWindowInterface;
class QComboBox; class QTimer;
class SessionObject; class SimplePropertyValue;
class StudioGuiHost;
class StudioConsoleHost; class StudioSourceControl; class StudioFileOpening; class StudioSolution;
class StudioSplitter;
class StudioAction; class QToolButton; class StudioStatusBar; class StudioBuildCommands;
class Tool;
class WindowGroup;

// The IDE's one main window. Its constructor builds, in a fixed order,
// what the rest of the IDE relies on: the program-wide pointers, the
// history lists, the registries of file types, colouring parsers and tools,
// the docking layout, the command widgets and the status bar. The window
// is abstract: the product layer derives the window that runs and supplies
// the project system and the target queries (studiotargetqueries.h). It is not shown by the
// constructor; restoreSettings() applies the stored geometry and shows it.
class StudioWindow : public QMainWindow,
                     public FileTypeHandler,
                     public StudioScriptHost, // the scripts' host objects (studioscriptobject.h)
                     public LanguageServer::ClientInterface,
                     public StudioDebugOperations, // target queries, debug control (studiodebugoperations.h)
                     public StudioBuildQueries,
                     public StudioWindowEventOperations // window events, keys and status clock
{
    Q_OBJECT
    // Kept in the session file: read, the current values; written (by the session reader), what the session restores.
    Q_PROPERTY(QString buildConfiguration READ buildConfiguration WRITE setRestoredBuildConfiguration)
    Q_PROPERTY(QString activeProject READ activeProjectName WRITE setRestoredActiveProject)
    Q_PROPERTY(QStringList debugSearchPath READ debugSearchPath WRITE setDebugSearchPath) // studiosourceoperations.h
    Q_PROPERTY(QStringList debugSearchFileMap READ debugSearchFileMap WRITE setDebugSearchFileMap)
    Q_PROPERTY(QStringList sessionSettings READ sessionSettings WRITE setSessionSettings)
public:
    // The main-window states; StateNotSet until the first setState.
    enum State { Idle = 0, Building = 1, DebugRunning = 2, DebugStopped = 3, StateNotSet = 4 };

    // The maker of the one Project window; null makes the plain one.
    using ProjectWindowMaker = ProjectWindow *(*)(StudioWindow *window);
    StudioWindow(MacroTable *macros, const QString &projectTemplatesFile,
                 ProjectWindowMaker projectWindowMaker = nullptr);
    ~StudioWindow() override;

    QString projectTemplatesFile() const { return m_projectTemplatesFile; }
    MacroTable *macroTable() const { return m_macros; }
    ProjectSystem *projectSystem() const { return m_projectSystem; }
    FileTypes &fileTypes() { return m_fileTypes; }

    // --- Operations whose behaviour comes with the main window's later
    // parts; the constructor calls or connects them.
    // Which of them the constructor called, in order ("name argument"):
    // virtual calls from the constructor reach this class's bodies only.
    const QStringList &constructionCalls() const { return m_constructionCalls; }
    virtual void settingChanged(const QString &key, const QString &value, const QString &previous);
    virtual bool writeClangFormatFile(const QString &path);
    virtual void setBuildErrorCounts(int errors, int warnings, int notes);
    virtual void openFile(const QString &path, int writeState, WindowGroup *group = nullptr); // an editor: into group
    virtual void createGUI(); // once, after construction: ribbon, strips, menus, commands (studiomenus.h)
    // --- State, title and status fields (studiowindowstate.cpp). setState
    // is the one writer of the state; refreshState re-applies it.
    virtual void setState(int state);
    int state() const { return m_state; }
    void refreshState();
    bool stepping() const { return m_stepping; } void setStepping(bool on) { m_stepping = on; }
    void setSelectedFrame(int frame) { m_selectedFrame = frame; }
    static bool usesCParser(CodeEdit *editor);

    // The four built-in perspectives, and those followed by the user's
    // ("Environment/Perspectives").
    static QStringList perspectiveNames();
    QStringList perspectives() const;
    // The perspective in effect; splitter sizes are kept under it.
    QString perspective() const { return m_perspectiveName; }
    QString perspectiveName() const { return m_perspectiveName; }
    void setPerspectiveName(const QString &name) { m_perspectiveName = name; }
    // A check button of the perspective selector (studiowindowperspectives.cpp).
    void addPerspectiveButton(const QString &name, QAbstractButton *button);

    // --- Layout and window settings (studiowindowlayout.cpp).
    void restoreSettings();
    void saveSplitterSizes(QWidget *root); void restoreSplitterSizes();
    HUD *newFloatingFrame(QWidget *owner);
    WindowGroup *editLeftGroup() const { return m_groups[EditLeft]; }
    WindowGroup *bottomLeftGroup() const { return m_groups[BottomLeft]; }
    QList<WindowGroup *> windowGroups() const;
    // Shows a docking area together with the splitters that hold it.
    void revealGroup(WindowGroup *group);
    QRect normalGeometry() const { return m_normalGeometry; }
    // Kept by the move and resize handling.
    void setNormalGeometry(const QRect &geometry) { m_normalGeometry = geometry; }

    // --- The file dialog's filters: one per row of the table, labelled
    // "name (patterns)", the first one preselected.
    void addFileDialogFilters(const FileDialogFilterTable &table);
    FileDialog *fileDialog() const { return m_fileDialog; }

    // --- Registries (studiowindowregistries.cpp).
    const QList<Tool *> &builtInTools() const { return m_builtInTools; }

    // --- State the other parts read.
    int selectedFrame() const { return m_selectedFrame; }
    int pendingDeclarationRequest() const; // the language servers' requests (studiolanguageclient.h)
    int pendingRenameRequest() const;
    int pendingSwitchSourceHeaderRequest() const;
    int fullScreenMenuItemId() const { return m_fullScreenMenuItemId; }
    bool focusOnShow() const { return m_focusOnShow; } void setFocusOnShow(bool on) { m_focusOnShow = on; }
    bool isDestroying() const { return m_destroying; }
    StudioStatusBar *studioStatusBar() const { return m_statusBar; }
    // The status bar's permanent fields in order: target status, second icon, build results,
    // progress, insert/overwrite, read-only, caret position, clock, release and package updates.
    const QList<QWidget *> &statusFields() const { return m_statusFields; }
    StudioAction *insertHardTabCommand() const { return m_insertHardTab; }
    // The menus, drop-downs, buttons, combo boxes and the call-frame chooser that
    // tool bars and the ribbon place, in creation order.
    const QList<QObject *> &commandWidgets() const { return m_commandWidgets; }
    LocateInterface *locateTarget() const { return m_locateTarget; } void setLocateTarget(LocateInterface *target) { m_locateTarget = target; }
    QTimer *updateTimer() const { return m_updateTimer; }
    QString solutionFileName() const { return m_solutionFileName; }
    void setSolutionFileName(const QString &name) { m_solutionFileName = name; }

    // --- Hosting windows and editors (studiowindowrelays.cpp,
    // studiowindoweditors.cpp).
    // The Project window once its library registered it ("ProjectWindow"
    // among the later objects); null until then.
    ProjectWindowInterface *projectWindow() const;
    StudioSourceControl *sourceControl() const { return m_sourceControl.get(); }
    // The last shown window that steps through locations (a build's end names the Output window); null when gone.
    QWidget *lastLocateWindow() const { return m_lastLocateWindow; } void setLastLocateWindow(QWidget *w) { m_lastLocateWindow = w; }
    // Posts an activation of `target` (its `activated()` signal) that the
    // event loop delivers later; a target deleted meanwhile is skipped.
    void postDeferredActivation(QObject *target);
    // Attaches a new editor window: its signals to the status bar, the window and the later windows that take them,
    // the code-editor list, and its place as the active page of `group` (null: the main area).
    void addEditor(QWidget *editor, WindowGroup *group);
    QList<CodeEdit *> codeEditors() const; // the open ones: a closed editor waiting to be deleted is none
    // The nearest docking area holding `widget` (itself included).
    static WindowGroup *windowGroupOf(QWidget *widget);
    // The area that holds the editors.
    WindowGroup *mainWindowGroup() const { return m_groups[EditLeft]; }
    // Raised whenever an editor goes (editorDeleted()).
    int editorGeneration() const { return m_editorGeneration; }
    using QMainWindow::setVisible;
    // Editor look-ups (null when nothing matches); `main` picks the main
    // area, else the area holding the focus. activeCodeEdit: mode 1 main.
    static WindowGroup *focusWindowGroup();
    WindowGroup *activeWindowGroup(bool main) const; QWidget *activeGroupWidget(bool main) const;
    Edit *activeEditor(bool main) const; CodeEdit *activeCodeEdit(int mode) const;
    QList<Edit *> editors() const;
    CodeEdit *findCodeEdit(const Path &path, int kind) const; Edit *findEditor(const Path &path) const;
    // The one gate of every editor of a file (studiowindoweditorregistry.cpp).
    Edit *editorToOpen(const Path &path, bool binary, bool &refused);
    CodeEdit *newTextEditor(const QString &nameTemplate);
    CodeEdit *goToLocation(const LanguageServer::Position &position, const QString &uri);
    bool projectSwitchAllowed() const { return m_projectSwitchAllowed; }
    void setProjectSwitchAllowed(bool allowed) { m_projectSwitchAllowed = allowed; }
    // The editor registry (studiowindoweditorregistry.cpp).
    CodeEdit *fileTextLines(const Path &path, QStringList &lines) const;
    QStringList fileLines(const Path &path) const; QString fileCodecName(const Path &path) const;
    CodeEdit *findCodeEditBySuffix(const QString &tail) const;
    CodeEdit *findCodeEditByKind(const Path &path, int kind) const;
    static bool isTextFile(const Path &path);
    QString buildConfiguration() const; void setBuildConfiguration(const QString &name);
    QString activeProjectName() const; void setRestoredBuildConfiguration(const QString &name);
    void setRestoredActiveProject(const QString &name); // applied by solution()->applySessionConfiguration()
    virtual void afterSolutionLoaded() {} // the end of a successful load; a product-layer window adds its steps
    StudioFileOpening *fileOpening() const { return m_fileOpening; } // opening files by kind
    StudioSolution *solution() const { return m_solution; } // the loaded solution and its session
    // What a build asks of the later parts (the package commands install, the editor commands refresh).
    virtual void installPackages(const QStringList &names); virtual void refreshEditors();
    StudioBuildCommands *builds() const { return m_buildCommands; } // studiobuildcommands.h, made with the window

public Q_SLOTS:
    virtual void saveSettings();
    virtual void updateGUI();
    virtual void showMessage(const QString &text);
    virtual void onInstalledPackagesChanged();
    // Errors for the user (studioerrordisplay.h): the status bar or the "Error reported" box.
    void displayError(const QString &text, bool modal = false); void showError(const QString &text);
    // --- Editors (studiowindoweditors.cpp, studiowindoweditorregistry.cpp).
    CodeEdit *openTextFile(const Path &path, int state, const QString &codec, const QPixmap &icon,
                           WindowGroup *group);
    CodeEdit *openTextFile(const Path &path, int state, const QString &codec, const QPixmap &icon);
    CodeEdit *openTextFile(const Path &path, int state, const QString &codec);
    CodeEdit *openTextFile(const Path &path, int state);
    CodeEdit *locateTextEditor(const Path &path, int column, int line);
    void editorFocused(Edit *edit); void editorFocused();
    bool displayEnabled() const { return m_displayEnabled; }
    void setDisplayEnabled(bool on);
    void marginTipRequested(CodeEdit *editor, int line);
    void undoMultiple(int index); void redoMultiple(int index);
    // Mirrors the dock windows between the left and right areas
    // (studiowindowreverselayout.cpp).
    void reverseLayout();
    void setPerspective(const QString &name); void setPerspective(); void viewToggleDocks();
    // --- Window, status-bar and editor relays (studiowindowrelays.cpp).
    virtual void focusWindow(QWidget *w); virtual void focusEdit(Edit *edit);
    virtual void showWindow(QWidget *w, bool focus); virtual void showWindow(QWidget *w);
    virtual void hideWindow(QWidget *w); virtual void toggleWindow(QWidget *w);
    void setVisible(QWidget *w, bool visible);
    void raiseAndFocus();
    void copyStatusBarMessage();
    void hideStatusBar(); void showStatusBar(); void toggleStatusBar();
    void toggleTargetDeviceStatusDisplay(); void toggleBuildStatusDisplay();
    void toggleInsertOverwriteStatusDisplay(); void toggleReadOnlyStatusDisplay();
    void toggleCaretPositionStatusDisplay(); void toggleTimeDisplay(); void toggleStatusBarSizeGrip();
    void editorLinesChanged(int line, int delta);
    void sourceBreakpointStateChanged(const Path &path, int state);
    void invalidateDebugBreakPointCache();
    void editorDestroyed(QObject *editor);
    // An editor is going away; raises the editor generation.
    void editorDeleted();
    // --- Command and status refresh (studiowindowrefresh.cpp).
    void updateGUI(QWidget *focus);
    virtual void updateEditInfo(); void updateEditInfo(Edit *editor);
    virtual void refreshWindowActions(Edit *current);
    void updateEditor(); void updateEditor(bool);
    void invalidatePackageDirectory(); virtual void updatePackageDirectory(); // studiowindowlinks.cpp
    // IDE links (studiowindowlinks.cpp): focusURL trusted, openLink from text from outside.
    virtual void focusURL(const QString &url); virtual void openLink(const QString &text);
    virtual bool runScriptText(const QString &text); // in the script system (studioscriptobject.h)
    void addScriptObjects(ESContext *context) override; QObject *createStudioScriptObject(QObject *parent) override;
    void runScript(const Path &file, const QString &text) override; StudioScriptRunner *scriptRunner() const override;
    const StudioScriptObjects &scriptObjects() const { return *m_scriptObjects; }
    virtual void runProjectOpenDialog(QWidget *parent, int kind);
    virtual void selectEditorByIndex();
    // Receivers of the command widgets; their behaviour comes with the
    // menus, tool bars and windows that use them.
    virtual void openWithMenuAboutToShow() {} virtual void logMenuAboutToShow();
    virtual void toolbarMenuAboutToShow(); virtual void showStatusBarMenu(const QPoint &pos);
    virtual void toggleRibbon();
    virtual void addNewFileToActiveProject(); virtual void fileOpenFileClicked();
    virtual void browseIncreaseTextSize(); virtual void focusWindowsWindow(); // studiobrowsing.h
    virtual void activeProjectMenuAboutToShow(); virtual void activeConfigurationMenuAboutToShow();
    virtual void activePerspectiveMenuAboutToShow();
    virtual void undoMenuAboutToShow(); virtual void redoMenuAboutToShow();
    virtual void searchStudio();
    virtual void callFrameSelected(int index); virtual void updateDebugState(); // studiodebugcontrol.h; stopped: setState calls it
    virtual void updateTargetFrame(); virtual void updateDebugActions();
    // Takes the execution-line mark off every code editor.
    void clearExecutionMarks();
    void debugLoadSymbols(); void debugUnLoadSymbols(); void debugEditSearchPaths(); // studiosourcelocation.h
    // Puts the scheme of "Text Editor/Color Scheme V4" in effect, storing the list completed when
    // entries were missing, and announces it (studiowindowcolorscheme.cpp).
    void updateColorScheme();

Q_SIGNALS:
    void message(const QString &text);
    // A code editor's line count changed at `line` by `delta`.
    void fileLinesChanged(const Path &path, int line, int delta);
    void installedPackagesChanged();
    void onDebugRun(); void onDebugStop();
    void preConnect(); void onConnect(); void onDisconnect(); // a target connection (studioconsolehost.h)
    void startingDebugger(ProjectElement *project, const QString &configuration); void stoppingDebugger();
    void switchingDebugger(ProjectElement *project, const QString &configuration); void invalidateDisplayWindows();

protected:
    void setProjectSystem(ProjectSystem *system) { m_projectSystem = system; }
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Source-control answers of background queries go to the Project
    // window; other custom events are ignored.
    void customEvent(QEvent *event) override;

private:
    enum Group {
        EditLeft, EditRight, LeftTop, LeftMiddle, LeftBottom, BottomLeft, BottomRight, RightTop, RightMiddle,
        RightBottom, GroupCount
    };

    // Construction phases, in the order the constructor runs them.
    void publishWindow();
    // The colour-scheme registry made ready and the user's scheme put in
    // effect before the first editor paints; later changes of the setting
    // follow (studiowindowcolorscheme.cpp).
    void setUpColorScheme();
    void createHistoryLists(); void createUpdateTimer(); void createCommands();
    void registerFileTypes(); void registerParsersAndTools(); void buildLayout();
    void createInsertHardTab(); void createCommandWidgets(); void createDropdowns();
    void createUndoRedoButtons(); void createComboBoxes(); void createStatusBar(); void createStatusFields();
    void setInitialEnabledStates();
    void startClockAndFileDialog();
    void createLaterObjects();
    void setMacroRecordingStates();
    void makeClangFormatFile();
    void updateBrowseCommands();
    void restoreHUDFrames();
    void fillUndoMenu(bool redo);
    void recordPosition(CodeEdit *editor);
    void enableBuildCommands(ProjectSystem *system, bool editable);
    void updateWindowTitle();

    // Solution and session state.
    QMap<QString, QVariant> m_solutionValues;
    FileTypes m_fileTypes;
    QString m_titleQualifier;
    int m_pendingDeclarationRequest = -1; int m_pendingRenameRequest = -1;
    int m_pendingSwitchSourceHeaderRequest = -1;
    QString m_browserUrl;
    QList<Bookmark> m_browseBackList, m_browseForwardList;
    QString m_perspectiveName;
    QMap<QString, QPointer<QAbstractButton>> m_perspectiveButtons;
    int m_fullScreenMenuItemId = 0x12345678;
    int m_state = StateNotSet;
    QRect m_normalGeometry;
    FileDialog *m_fileDialog = nullptr;
    QMenu *createPopupMenu() override; // file and window commands: runs their dock menu instead
    // Starts on: a window whose display starts off would never show
    // anything, since switching perspectives is ignored while it is off.
    bool m_displayEnabled = true;
    bool m_focusOnShow = true;
    // Cleared while a target window switches the debugged project itself.
    bool m_projectSwitchAllowed = true;
    bool m_stepping = false;
    int m_selectedFrame = -1;
    bool m_destroying = false;
    WindowGroup *m_groups[GroupCount] = {};
    StudioSplitter *m_centralSplitter = nullptr, *m_bottomSplitter = nullptr, *m_editSplitter = nullptr;
    QStringList m_constructionCalls;
    QObject *m_findInFilesDialog = nullptr;
    StudioStatusBar *m_statusBar = nullptr;
    QList<QWidget *> m_statusFields;
    StudioAction *m_insertHardTab = nullptr;
    QList<QObject *> m_commandWidgets;
    // Widgets made without parent for the tool bar that places them; the
    // window deletes those still unplaced.
    QList<QPointer<QWidget>> m_unplacedWidgets;
    QTimer *m_updateTimer = nullptr;
    LocateInterface *m_locateTarget = nullptr;
    QString m_solutionFileName;
    static constexpr int reservedCommandCount = 128;
    QObject *m_reservedCommands[reservedCommandCount] = {};
    ProjectElement *m_toolsTargetElement = nullptr;
    Bookmark m_toolsTargetLocation;
    QObject *m_scriptClasses[5] = {};
    std::unique_ptr<StudioScriptObjects> m_scriptObjects; // "Studio", the later classes and "studio"
    QList<Tool *> m_builtInTools;
    QList<Tool *> m_toolsFromFile;
    QList<QObject *> m_toolActions;
    ProjectSystem *m_projectSystem = nullptr;
    MacroTable *m_macros = nullptr;
    QObject *m_scriptSystem = nullptr;
    QString m_projectTemplatesFile;
    bool m_packageDirectoryValid = true;
    // Editors and the windows shown.
    QList<CodeEdit *> codeEditorList;
    QList<QWidget *> binaryEditorList;
    QPointer<QWidget> m_lastLocateWindow;
    int m_editorGeneration = 0;
    friend class StudioGuiHost; friend class StudioFileCommands; friend class StudioLinks; friend class StudioDebugControl;
    QMap<QString, SessionObject *> sessionObjects;
    QComboBox *m_configurationCombo = nullptr; QComboBox *m_perspectiveChooser = nullptr;
    QToolButton *m_undoButton = nullptr; QToolButton *m_redoButton = nullptr;
    DeferredActivationReceiver *m_deferredReceiver = nullptr;
    // The window as the host of the GUI code below it; uninstalls itself
    // when the window goes.
    std::unique_ptr<StudioGuiHost> m_guiHost;
    // Source control and the consoles' host; they go with the host.
    std::unique_ptr<StudioSourceControl> m_sourceControl; std::unique_ptr<StudioConsoleHost> m_consoleHost;
    StudioFileOpening *m_fileOpening = nullptr; StudioSolution *m_solution = nullptr; // window's children
    StudioBuildCommands *m_buildCommands = nullptr; // a child, deleted first when the window goes
};
