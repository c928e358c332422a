#pragma once

// The Project window: the one dockable window that shows the open solution
// as a tree of ProjectItem rows and carries the commands that work on it.
// It keeps the tree in step with the solution model through two refresh
// queues worked off by a zero-delay timer (projectexplorer/core's
// RefreshQueues), follows the "Environment/Project Explorer/" settings, and
// re-applies the properties window, the tools' target and the command
// states for its current row (`refresh`). The main window reaches it through
// ProjectWindowInterface; the rows through ProjectTreeHost.

#include "framework/docking/studiodockwindow.h"
#include "framework/documents/sessionobject.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectexplorer/core/refreshqueues.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projecttreehost.h"
#include "projectexplorer/window/projectwindowactions.h"
#include "projectexplorer/window/projectwindowoperations.h"
#include "projectexplorer/window/projectwindowsourcecontrol.h"
#include "projectexplorer/window/projectwindowstate.h"
#include "framework/documents/spotlightinterface.h"

#include <QHash>
#include <QList>

#include <map>
#include <memory>

class BuildRefreshHost;
class HistoryManager;
class ProjectElement;
class ProjectItem;
class ProjectListView;
class ProjectSystem;
class ProjectLoadProgressInterface;
class PropertyClass;
class PropertyValue;
class PropertyValueGroupValue;
class QFrame;
class QMimeData;
class QTimer;
class QTreeWidgetItem;
class SearchBox;
class StudioPopupMenu;

class ProjectWindow : public StudioDockWindow,
                      public SessionObject,
                      public ProjectWindowInterface,
                      public ProjectTreeHost,
                      public RefreshQueueHost,
                      public SpotlightInterface
{
    Q_OBJECT
    Q_PROPERTY(bool canCut READ canCut)
    Q_PROPERTY(bool canCopy READ canCopy)
    Q_PROPERTY(bool canPaste READ canPaste)
    Q_PROPERTY(bool canRename READ canRename)
    Q_PROPERTY(bool canDelete READ canDelete)
    Q_PROPERTY(bool canUndo READ canUndo)
    Q_PROPERTY(bool canRedo READ canRedo)

public:
    ProjectWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                  const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~ProjectWindow() override;

    // The one Project window of the process, or null.
    static ProjectWindow *instance();

    // --- Dock window and session
    QString dockSite(const QString &perspective) const override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    // --- Tree building, active project and refresh queues
    // Items for the element, its following siblings and children under `parent` (null: top); the last made.
    ProjectItem *buildTree(ProjectElement *element, ProjectItem *parent, ProjectLoadProgressInterface *progress,
                           int total, int &counter);
    // Project elements among the element, its following siblings and descendants.
    static int countProjects(ProjectElement *element);
    // The element's row, made first when it waits below a closed row; madeItemOf only finds a made one.
    ProjectItem *itemOf(const ProjectElement *element);
    ProjectItem *madeItemOf(const ProjectElement *element) const { return m_elementItems.value(element); }
    ProjectItem *findElementNode(const ProjectElement *element, const QString &text) const;
    ProjectItem *findItemOfKind(ProjectItem *item, int kind) const;
    void setActiveProjectItem(ProjectItem *item);
    ProjectItem *activeProjectItem() const override { return m_activeProjectItem; }
    void requestRefresh(ProjectItem *item, int flags);
    void clearRefreshFlags(ProjectItem *item, int flags);
    void scheduleUrgentRefresh(ProjectItem *item) override;
    void scheduleRefresh(ProjectItem *item);
    void unscheduleRefresh(ProjectItem *item) override;
    void markOutputsStale(ProjectElement *element, bool recursive = false);
    void markAllOutputsStale();
    void clearOutputs(ProjectElement *element, bool recursive = false);
    void refreshOutputs(ProjectItem *item);
    void refreshProperties(ProjectItem *item);
    void removePropertyItems(ProjectItem *item);
    void processRefreshFlags(ProjectItem *item, int mask);
    void removeDependencies(ProjectItem *item);
    void removeOutputFiles(ProjectItem *item);
    const RefreshQueues &refreshQueues() const { return m_queues; }
    // The window as the builds' refresh host (the build log holds it).
    BuildRefreshHost *buildRefreshHost() const { return m_buildRefreshHost.get(); }
    // The solution's element, or null.
    ProjectElement *solution() const;
    // The solution element above the current row (the root without one).
    ProjectElement *currentSolutionElement() const;

    // --- Current item, command states and item properties
    ProjectItem *currentItem() const;
    // The current row unless it is a property or configuration row.
    ProjectItem *currentElementItem() const;
    ProjectElement *currentElement() const override;
    bool canCut() const { return canCopy(); }
    bool canCopy() const;
    bool canPaste() const;
    bool canRename() const;
    bool canDelete() const;
    bool canUndo() const { return !m_state.undoStack.isEmpty(); }
    bool canRedo() const { return !m_state.redoStack.isEmpty(); }
    bool canAddFolder() const;
    void showItemProperties(ProjectItem *item, QString configuration, const QString &propertyName, bool force);
    // The editor chooser for one value: the main window's editor first, else one by the value's type.
    void runPropertyEditor(PropertyValue *value, QString &text, bool &accepted);
    void clearItemProperties();
    void updateSourceControlCommands();
    // A source-control operation on rows (the Pending Changes window's selection too).
    void runOperation(int operation, const QList<ProjectItem *> &items);
    void selectEditorFile(const Path &path);
    void rememberFileItem(ProjectItem *item);
    void forgetItems(QTreeWidgetItem *item);
    QList<ProjectItem *> recentFiles() const { return recentFileItems; }

    // --- ProjectWindowInterface (the main window's questions)
    ProjectElement *activeProject() const override;
    void updateActions() override { refresh(false); }
    bool canCreateFolder() const override { return canAddFolder(); }
    QString undoStepText(bool redo) const override;
    void editorFocused(const Path &path) override { selectEditorFile(path); }
    void sourceControlStatusArrived(const QString &path, const SourceControlFileStatus &answer,
                                    const QString &output) override;
    // Reads the solution and builds its tree; closing empties it before the elements go.
    bool loadSolution(ProjectSystem *system, const QString &path, ProjectLoadProgressInterface *progress,
                      bool clearBuildLog) override;
    void closeSolution(ProjectSystem *system) override;
    QString loadedSolutionFileName() const override { return m_state.loadedFileName; }
    void expandActiveProject(ProjectSystem *system) override;
    void selectActiveProject(const QString &project, const QString &configuration) override;
    // The current row unless a property or configuration row, and its kind.
    ProjectWindowItem *currentProjectItem() const override;
    int currentProjectItemKind() const override;
    // Before a build: the elements' output rows and object files go.
    void clearOutputFiles(ProjectElement *element) override;
    // A new build configuration name refreshes the commands and marks the shown outputs stale.
    void setBuildConfigurationName(const QString &name);
    Q_INVOKABLE void snapshotAllStatistics() override;

    // The spotlight search: files of the solution whose name holds the text (searchFiles from the root).
    void spotlightFind(const QString &text, HistoryManager *results) override;
    void searchFiles(ProjectElement *element, const QString &text, HistoryManager *results);
    // The solution's CMakeLists binding read from its root, and the file written from it (false on a box).
    void loadCMakeLists(); bool writeCMakeLists();
    // Empties the window when the solution closes.
    void clear();
    // clear() for the solution of `system` (the main window's); null closes none.
    void clearClosing(ProjectSystem *system);
    // Changes on disk since the load: a solution file (true) or a CMake input (asked about here, false).
    bool checkExternalChanges(ProjectSystem *system = nullptr) override; bool solutionChangedOnDisk(ProjectSystem *system) const override;
    static bool nameInUse(const ProjectElement *parent, const QString &name);

    // --- ProjectTreeHost and RefreshQueueHost (the rows and the queues)
    void itemDeleted(ProjectItem *item) override; void makeChildren(ProjectItem *item) override;
    QString buildConfiguration() const override;
    void openSolution(const QString &path) override;
    bool hasPropertiesWindow() const override;
    int refreshFlags(void *item) const override;
    void processRefreshItem(void *item) override;
    void startRefreshTimer() override;
    bool statusRefreshRunning() const override; bool statusThreadBusy() const override { return m_sourceControl.statusQueryBusy; }
    void statusRefreshFinished() override; SourceControlStatusContext sourceControlContext() const override;
    void connectSourceControl() override; bool isSolutionFile(const Path &path) const override;

    // --- Parts of the window: shared state, actions, source-control status and operations
    ProjectWindowState &state() { return m_state; }
    const ProjectWindowState &state() const { return m_state; }
    const ProjectWindowActions &actions() const { return m_actions; }
    ProjectWindowSourceControl &sourceControl() { return m_sourceControl; }
    const ProjectWindowSourceControl &sourceControl() const { return m_sourceControl; }
    ProjectWindowOperations &operations() { return m_operations; }
    const ProjectWindowOperations &operations() const { return m_operations; }
    ProjectListView *listView() const { return m_listView; }
    QFrame *filterBar() const { return m_filterBar; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioPopupMenu *buildMenu() const { return m_buildMenu; }
    QTimer *filterTimer() const { return m_filterTimer; }
    QTimer *refreshTimer() const { return m_refreshTimer; }
    // The source-control property definitions of the properties window.
    static const QList<const PropertyClass *> &sourceControlDefinitions();

    // --- Edit commands (projectwindowedit.cpp) and folders (projectwindowfolders.cpp)
    void removeItem(ProjectItem *item);
    ProjectItem *createFolder(ProjectItem *item, const QString &name, const QString &sourceFolder,
                              const QString &filter, bool recurse, const QString &exclude);
    ProjectItem *addFolderItem(ProjectItem *item, const QString &name, const QString &filter);
    void cleanBuildOutputs(ProjectElement *element, bool projectOnly);
    // Sets the value on the project at or above the element and queues its properties refresh.
    void setProjectPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                 const QString &configuration, const QString &value);
    // File rows among `first` and its following siblings, through folders, renew their texts.
    void updateFileTexts(QTreeWidgetItem *first); void repaintSubtree(ProjectItem *item);
    void removeProperty(ProjectItem *item);
    void removeGroupProperty(PropertyValueGroupValue *value);
    static bool isInSubtree(const QTreeWidgetItem *item, const QTreeWidgetItem *other);
    static ProjectItem *projectItemOf(ProjectItem *item);
    void applyDynamicFolder(ProjectItem *item, const QString &path, const QString &filter, bool recurse,
                            const QString &exclude);
    void setDynamicFolder(ProjectItem *item, const QString &path, const QString &filter, bool recurse,
                          const QString &exclude);
    // Adding and dropping files (projectwindowadd.cpp); the main window's form asks about duplicates.
    ProjectItem *addFileToProject(ProjectItem *item, const QString &path, bool quiet);
    void addFileToProject(ProjectWindowItem *item, const QString &path) override;
    // Copies the package files an element uses into its project (projectwindowpackagefiles.cpp).
    virtual void copyPackageFilesIntoProject(ProjectElement *element, bool copyNonLocal, bool copyUserIncludes,
                                             bool createRelativeDirectories, const QString &noCopyFilter);
    // A new solution or project from the wizard, and the solution saved with questions (projectwindownew.cpp).
    void showNewSolution(ProjectElement *solution); void showNewProject(ProjectElement *project);
    void activateElement(ProjectElement *element); bool saveSolution(); bool saveSolution(ProjectSystem *system) override;
    void dropOnItem(ProjectItem *target, const QMimeData *data) override;

public Q_SLOTS:
    void settingChanged(const QString &key);
    void run();
    void runScript();
    // Tree building and refresh queues.
    void refreshNext();
    virtual void currentChanged(QTreeWidgetItem *item);
    void configurationsChanged(ProjectElement *element) override;
    // The same as setBuildConfigurationName, under the name the main
    // window's configuration chooser calls.
    void setActiveConfiguration(const QString &name);
    // Filtering.
    void nameFilterToggled();
    void sourceControlFilterToggled();
    void startNameFiltering();
    void cancelNameFiltering();
    void processFiltering();
    void filterTextChanged(const QString &text);
    // One row's match highlight gone (projectwindowfilter.cpp, as the slots above).
    static void clearMatchHighlight(ProjectItem *item);
    // Current item.
    void refresh(bool force);
    void refresh();
    // Session and renaming.
    void itemRenamed(QTreeWidgetItem *item, int column);
    // Tree state.
    void collapseToSolutions();
    void collapseToProjects();
    void collapseToFolders();
    void collapseToFiles();
    void filteringChanged();
    // Opening and viewing.
    void open();
    void openFileFromProperty();
    void openAll();
    void quickView();
    void doubleClicked(QTreeWidgetItem *item);
    void returnPressed(QTreeWidgetItem *item);
    void edit();
    void view();
    void openInExplorer();
    void copyFullPath();
    void editProjectFileAsText();
    void setActiveProject();
    // Solution files.
    void importSolution();
    void saveProjectFileAs();
    void packageSolution();
    // Properties and change notifications.
    void focusProperties();
    void editProperty();
    void nextProperty();
    void previousProperty();
    void projectPropertiesChanged(ProjectElement *element);
    void projectChanged(ProjectElement *element) override;
    void propertyChanged(ProjectElement *element, const QString &key, const PropertyClass *definition) override;
    void setPerspective(const QString &perspective) override;
    void toggleFavorite();
    // Importing files and dynamic folders.
    void importFileFromProperty();
    void copyFileLocally();
    void importPackageFiles();
    void removeDynamicFolder();
    void reloadDynamicFolder();
    void dynamicFolderProperties();
    void importDynamicFolder();
    void excludeFileFromDynamicFolder();
    // Edit commands.
    void undo(); void redo(); void undoAll(); void redoAll();
    void cut(); void copy(); void paste();
    void rename(); void del(); void remove();
    void newFolderClicked();
    // Context menu.
    virtual void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);
    // Flags and use-for commands.
    void setFlag(const QString &fill);
    void repaintAll();
    void excludeFromBuild(bool exclude);
    void useForSectionPlacement();
    void useForMemoryMap();
    void useForLinkerScript();
    void useForRegisterDefinitions();
    void useForTargetScript();
    void useForThreadsScript();
    // Source control.
    void refreshSourceControlStatus();
    void fileSaved(const Path &path) override;
    void configureSourceControl();
    void disconnectSourceControl();
    void runSourceControlOperation(int operation);
    void vcsCompare();
    void vcsMerge();
    void vcsShowSourceControlExplorer();
    void vcsSwitchBranch();
    // CMake lists and device trees.
    void editCMakeLists();
    void addNewFileToCMakeLists();
    void addExistingFileToCMakeLists();
    void removeFileFromCMakeLists();
    void editCMakeListsOptions();
    void editDTSFile();

Q_SIGNALS:
    void message(const QString &text);
    void warning(const QString &text);
    void progress(int done, int total, const char *text, const char *detail);
    void progress(int done, int total, const char *text);
    void progress(int done, int total);
    void progress(int done);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The search field's part of eventFilter: focus leaving an empty field closes the filter bar.
    void filterFieldEvent(QObject *watched, QEvent *event);
    // The context menu's extension hook: the menu the following entries go to (the base: the menu as it is).
    virtual StudioPopupMenu *extendContextMenu(StudioPopupMenu *menu, ProjectItem * /*item*/,
                                               const QString & /*configuration*/) { return menu; }
    friend class ProjectWindowContextMenu;

private:
    void createBuildMenu();
    ProjectItem *buildRows(ProjectElement *element, ProjectItem *parent, ProjectLoadProgressInterface *progress,
                           int total, int &counter, int mode);
    // Removes every row, the queues' entries and the active project.
    void clearTree();
    void createCommands(); void createFilterBar(); void createListView();
    void connectSettings();
    // Marks the flag stale on every element row, queueing and repainting.
    void markAllStale(int flag);
    void setStatisticsHeaders(bool readOnlyWithCode);
    void updateHeaderVisibility();
    void runCurrentFile();
    // Owner element row and configuration for the properties window.
    ProjectItem *propertiesOwner(ProjectItem *item, QString *configuration, QString *property) const;
    bool isEditable(const ProjectItem *item) const;
    void setCommandEnabled(const char *name, bool enabled, const char *whyNot = nullptr); // off: why, or a general reason
    bool treeHasFocus() const;
    // Rows out of the tree keep their elements here while records name them.
    void keepDetached(ProjectItem *item, std::unique_ptr<ProjectElement> element);
    std::unique_ptr<ProjectElement> takeDetached(ProjectItem *item);
    void releaseDetached();
    void attachItem(const UndoRecord &record);
    void detachItem(UndoRecord &record);
    void swapName(UndoRecord &record);
    void removeConfigurationNode(ProjectItem *node);

    ProjectWindowState m_state;
    ProjectWindowActions m_actions;
    ProjectWindowSourceControl m_sourceControl{*this};
    ProjectWindowOperations m_operations{*this, *this, m_state, m_sourceControl};
    ProjectListView *m_listView = nullptr;
    QFrame *m_filterBar = nullptr;
    SearchBox *m_searchBox = nullptr;
    StudioPopupMenu *m_buildMenu = nullptr;
    QTimer *m_filterTimer = nullptr;
    QTimer *m_refreshTimer = nullptr;
    RefreshQueues m_queues{this};
    std::unique_ptr<BuildRefreshHost> m_buildRefreshHost;
    ProjectItem *m_activeProjectItem = nullptr;
    QList<ProjectItem *> recentFileItems;
    QHash<const ProjectElement *, ProjectItem *> m_elementItems;
    std::map<const ProjectItem *, std::unique_ptr<ProjectElement>> detachedElements;
    // What the properties window shows for "project-settings".
    ProjectItem *m_shownItem = nullptr;
    QString m_shownConfiguration;
    bool m_headerShown = true;
};
