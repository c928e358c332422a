#pragma once

#include "support/bookmark.h"
#include "mainwindow/framework/documents/filetype.h"
#include "mainwindow/framework/documents/filetypes.h"
#include "navigation/languageserver/clientinterface.h"
#include "script/esclass.h"

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class FileDialog;
struct FileDialogFilterTable;
class HUD;
class LocateInterface;
class MacroTable;
class ProjectElement;
class ProjectSystem;
class PropertyClass;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QTimer;
class SimplePropertyValue;
class StudioGuiHost;
class StudioSplitter;
class StudioAction;
class StudioStatusBar;
class Tool;
class WindowGroup;

// The IDE's one main window. Its constructor builds, in a fixed order,
// what the rest of the IDE relies on: the program-wide pointers, the
// history lists, the registries of file types, colouring parsers and tools,
// the docking layout, the command widgets and the status bar. The window
// is abstract: the product layer derives the window that runs and supplies
// the project system and the target queries. It is not shown by the
// constructor; restoreSettings() applies the stored geometry and shows it.
class StudioWindow : public QMainWindow,
                     public FileTypeHandler,
                     public ESClass,
                     public LanguageServer::ClientInterface
{
    Q_OBJECT
public:
    // The main-window states; StateNotSet until the first setState.
    enum State { Idle = 0, Building = 1, DebugRunning = 2, DebugStopped = 3, StateNotSet = 4 };

    StudioWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~StudioWindow() override;

    QString projectTemplatesFile() const { return m_projectTemplatesFile; }
    MacroTable *macroTable() const { return m_macros; }
    ProjectSystem *projectSystem() const { return m_projectSystem; }
    FileTypes &fileTypes() { return m_fileTypes; }

    // --- The product layer's part.
    // The name of the connected target; "none" without a target.
    virtual QString targetName() const = 0;
    virtual bool isTargetConnected() const = 0;

    // --- Operations whose behaviour comes with the main window's later
    // parts; the constructor calls or connects them.
    // Which of them the constructor called, in order ("name argument"):
    // virtual calls from the constructor reach this class's bodies only.
    const QStringList &constructionCalls() const { return m_constructionCalls; }
    virtual void settingChanged(const QString &key, const QString &value, const QString &previous);
    virtual void writeClangFormatFile(const QString &path);
    virtual void setBuildErrorCounts(int errors, int warnings, int notes);
    virtual void openFile(const QString &path, int writeState);
    virtual void setState(int state);
    int state() const { return m_state; }

    // The four built-in perspectives, and those followed by the user's
    // ("Environment/Perspectives").
    static QStringList perspectiveNames();
    QStringList perspectives() const;
    QString perspectiveName() const { return m_perspectiveName; }
    // Set by the perspective switch; splitter sizes are kept under it.
    void setPerspectiveName(const QString &name) { m_perspectiveName = name; }

    // --- Layout and window settings (studiowindowlayout.cpp).
    void restoreSettings();
    void saveSplitterSizes(QWidget *root);
    void restoreSplitterSizes();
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
    int pendingDeclarationRequest() const { return m_pendingDeclarationRequest; }
    int pendingRenameRequest() const { return m_pendingRenameRequest; }
    int pendingSwitchSourceHeaderRequest() const { return m_pendingSwitchSourceHeaderRequest; }
    int fullScreenMenuItemId() const { return m_fullScreenMenuItemId; }
    bool displayEnabled() const { return m_displayEnabled; }
    void setDisplayEnabled(bool enabled) { m_displayEnabled = enabled; }
    bool focusOnShow() const { return m_focusOnShow; }
    bool isDestroying() const { return m_destroying; }
    StudioStatusBar *studioStatusBar() const { return m_statusBar; }
    // The permanent fields of the status bar in their order: target
    // status, second icon, build results, progress, insert/overwrite,
    // read-only/read-write, caret position, clock, release and package
    // update icons.
    const QList<QWidget *> &statusFields() const { return m_statusFields; }
    StudioAction *insertHardTabCommand() const { return m_insertHardTab; }
    // The menus, drop-downs, buttons, combo boxes and the call-frame
    // chooser that tool bars and the ribbon place, in creation order.
    const QList<QObject *> &commandWidgets() const { return m_commandWidgets; }
    LocateInterface *locateTarget() const { return m_locateTarget; }
    QTimer *updateTimer() const { return m_updateTimer; }
    QString solutionFileName() const { return m_solutionFileName; }
    void setSolutionFileName(const QString &name) { m_solutionFileName = name; }

public Q_SLOTS:
    virtual void saveSettings();
    virtual void updateGUI();
    virtual void showMessage(const QString &text);
    virtual void onInstalledPackagesChanged();
    virtual void selectEditorByIndex();
    // Receivers of the command widgets; their behaviour comes with the
    // menus, tool bars and windows that use them.
    virtual void openWithMenuAboutToShow() {}
    virtual void logMenuAboutToShow() {}
    virtual void toolbarMenuAboutToShow() {}
    virtual void showStatusBarMenu(const QPoint &position) { Q_UNUSED(position); }
    virtual void toggleRibbon() {}
    virtual void addNewFileToActiveProject() {}
    virtual void fileOpenFileClicked() {}
    virtual void browseIncreaseTextSize() {}
    virtual void focusWindowsWindow() {}
    virtual void activeProjectMenuAboutToShow() {}
    virtual void activeConfigurationMenuAboutToShow() {}
    virtual void activePerspectiveMenuAboutToShow() {}
    virtual void undoMenuAboutToShow() {}
    virtual void redoMenuAboutToShow() {}
    virtual void searchStudio() {}
    virtual void callFrameSelected(int index) { Q_UNUSED(index); }

Q_SIGNALS:
    void message(const QString &text);
    void installedPackagesChanged();

protected:
    void setProjectSystem(ProjectSystem *system) { m_projectSystem = system; }
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum Group {
        EditLeft, EditRight, LeftTop, LeftMiddle, LeftBottom, BottomLeft, BottomRight, RightTop, RightMiddle,
        RightBottom, GroupCount
    };

    // Construction phases, in the order the constructor runs them.
    void publishWindow();
    void createSkipSourcePrompt();
    void createHistoryLists();
    void createUpdateTimer();
    void createCommands();
    void registerFileTypes();
    void registerParsersAndTools();
    void buildLayout();
    void createInsertHardTab();
    void createCommandWidgets();
    void createDropdowns();
    void createUndoRedoButtons();
    void createComboBoxes();
    void createStatusBar();
    void createStatusFields();
    void setInitialEnabledStates();
    void startClockAndFileDialog();
    void createLaterObjects();
    void setMacroRecordingStates();
    void makeClangFormatFile();
    void updateBrowseCommands();
    void restoreHUDFrames();

    // Solution and session state.
    QMap<QString, QVariant> m_solutionValues;
    FileTypes m_fileTypes;
    QString m_titleQualifier;
    QStringList m_sessionSettings;
    int m_pendingDeclarationRequest = -1;
    int m_pendingRenameRequest = -1;
    int m_pendingSwitchSourceHeaderRequest = -1;
    QString m_browserUrl;
    QList<Bookmark> m_browseBackList;
    QList<Bookmark> m_browseForwardList;
    QString m_perspectiveName;
    int m_fullScreenMenuItemId = 0x12345678;
    int m_state = StateNotSet;
    QRect m_normalGeometry;
    FileDialog *m_fileDialog = nullptr;
    QWidget *m_findSymbolDialog = nullptr;
    // Starts on: a window whose display starts off would never show
    // anything, since switching perspectives is ignored while it is off.
    bool m_displayEnabled = true;
    bool m_focusOnShow = true;
    bool m_stepping = false;
    int m_selectedFrame = -1;
    bool m_destroying = false;
    WindowGroup *m_groups[GroupCount] = {};
    StudioSplitter *m_centralSplitter = nullptr;
    StudioSplitter *m_bottomSplitter = nullptr;
    StudioSplitter *m_editSplitter = nullptr;
    QStringList m_debugSearchPath;
    QStringList m_constructionCalls;
    std::unique_ptr<PropertyClass> m_skipSourcePromptDefinition;
    std::unique_ptr<SimplePropertyValue> m_skipSourcePrompt;
    bool m_searchPathOption = true;
    QObject *m_findInFilesDialog = nullptr;
    StudioStatusBar *m_statusBar = nullptr;
    QList<QWidget *> m_statusFields;
    StudioAction *m_insertHardTab = nullptr;
    QList<QObject *> m_commandWidgets;
    // Widgets made without parent for the tool bar that places them; the
    // window deletes those still unplaced.
    QList<QPointer<QWidget>> m_unplacedWidgets;
    QTimer *m_updateTimer = nullptr;
    int m_clockTimer = 0;
    QDate m_clockDate;
    LocateInterface *m_locateTarget = nullptr;
    QString m_solutionFileName;
    static constexpr int reservedCommandCount = 128;
    QObject *m_reservedCommands[reservedCommandCount] = {};
    ProjectElement *m_toolsTargetElement = nullptr;
    Bookmark m_toolsTargetLocation;
    QObject *m_scriptClasses[5] = {};
    QList<Tool *> m_builtInTools;
    QList<Tool *> m_toolsFromFile;
    QList<QObject *> m_toolActions;
    ProjectSystem *m_projectSystem = nullptr;
    MacroTable *m_macros = nullptr;
    QObject *m_scriptSystem = nullptr;
    QString m_projectTemplatesFile;
    bool m_packageDependenciesChecked = true;
    bool m_packageDirectoryValid = true;
    // The window as the host of the GUI code below it; uninstalls itself
    // when the window goes.
    std::unique_ptr<StudioGuiHost> m_guiHost;
};
