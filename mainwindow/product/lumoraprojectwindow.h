#pragma once

// The Project window of the embedded-target product window: the plain
// Project window whose project rows also offer the target's programming
// commands (Program, Erase, Verify, Lock, Unlock of each memory region of
// the connected target), loader configurations and the project's linker
// files (linker script or section placement, memory map, linker map and
// log). LumoraWindow makes it as the IDE's one Project window
// (LumoraWindow::createProjectWindow).
//
// The paths located while a menu is built live only while that menu runs;
// the same commands reached from the menus and tool bars find them empty
// and work on the active project in the current build configuration.

#include "projectexplorer/window/projectwindow.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class LumoraWindow;
class StandardProjectSystem;
class StudioAction;

class LumoraProjectWindow : public ProjectWindow
{
    Q_OBJECT

public:
    // Operation bits of a target entry's id; the low 8 bits are the region's
    // position in the target's list of memory names.
    enum TargetEntry : std::uint32_t {
        RegionMask = 0xFF, EraseEntry = 0x100, VerifyEntry = 0x200, ProgramEntry = 0x700, LockEntry = 0x800,
        UnlockEntry = 0x1000
    };
    // The name of the folder imported memory maps and placement files go to.
    static const char *const systemFilesFolder;

    LumoraProjectWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                        const char *objectName);
    ~LumoraProjectWindow() override;

    std::uint32_t activatedId() const { return m_activatedId; }
    ProjectItem *menuItem() const { return m_menuItem; }
    QString menuConfiguration() const { return m_menuConfiguration; }
    QString memoryMapPath() const { return m_memoryMapPath; }
    QString placementFilePath() const { return m_placementFilePath; }
    QString linkerMapPath() const { return m_linkerMapPath; }
    QString linkerLogPath() const { return m_linkerLogPath; }

    // The loader configurations of a project: its own configurations the
    // project system accepts as loader ones, never one that bears the name
    // of a build configuration of the solution (deleting it would remove
    // that build configuration from the whole project). Sorted.
    QStringList loaderConfigurations(ProjectElement *project) const;

    // Copies the memory-map document at `source` (imports and macros
    // resolved) into the directory of the menu's project, asking before it
    // overwrites a file, and adds the copy to the project's "System Files"
    // folder. False when nothing was copied.
    bool importSystemFile(const QString &source);

public Q_SLOTS:
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column) override;
    void editMemoryMap();
    void importMemoryMap();
    void viewSectionPlacement();
    void importSectionPlacement();
    void importLinkerScriptFile();
    void openLinkerMapFile();
    void openLinkerLogFile();
    void programProject();
    void activated(int id);
    void newLoaderConfiguration();
    void deleteLoaderConfiguration();

public:
    // The remembered row goes when its item goes.
    void itemDeleted(ProjectItem *item) override;

protected:
    StudioPopupMenu *extendContextMenu(StudioPopupMenu *menu, ProjectItem *item,
                                       const QString &configuration) override;

private:
    LumoraWindow *lumoraWindow() const;
    bool offersTargetEntries(StandardProjectSystem *system, ProjectElement *element,
                             const QString &configuration) const;
    void addTargetEntries(StudioPopupMenu *menu);
    void addTargetEntry(StudioPopupMenu *menu, const QString &text, std::uint32_t id);
    void addLoaderEntries(StudioPopupMenu *menu);
    void addFileCommands(StudioPopupMenu *menu, StandardProjectSystem *system, ProjectElement *element,
                         const QString &configuration);
    // The active project and the current build configuration, for the
    // commands reached outside a context menu.
    ProjectElement *commandProject(QString &configuration) const;
    void openLocated(const QString &path, const QString &missing);

    StudioAction *m_editMemoryMapAction = nullptr;
    StudioAction *m_importMemoryMapAction = nullptr;
    StudioAction *m_editSectionPlacementAction = nullptr;
    StudioAction *m_importSectionPlacementAction = nullptr;
    StudioAction *m_editLinkerScriptAction = nullptr;
    StudioAction *m_importLinkerScriptAction = nullptr;
    StudioAction *m_openLinkerMapFileAction = nullptr;
    StudioAction *m_openLinkerLogFileAction = nullptr;
    QString m_memoryMapPath;
    QString m_placementFilePath;
    QString m_linkerMapPath;
    QString m_linkerLogPath;
    QString m_menuConfiguration;
    std::uint32_t m_activatedId = 0;
    ProjectItem *m_menuItem = nullptr;
};
