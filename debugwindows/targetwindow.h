#pragma once

#include "framework/documents/sessionobject.h"
#include "framework/docking/studiodockwindow.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PropertyValueList;
class QAction;
class QDialog;
class QMenu;
class QPoint;
class QTreeWidgetItem;
class SimplePropertiesDialog;
class StudioAction;
class StudioListView;
class StudioPopupMenu;
class TargetInterface;
class TargetInterfaceListViewItem;
struct TargetDefinition;

// The Targets dock window: the user's target connections, one row per
// target interface, stored in the settings after every change
// (targetwindowlist.cpp), the seventeen target commands with their enable
// rules, the "ConnectMenu" of the targets, the row context menu
// (targetwindowmenus.cpp), the current row's properties in the Properties
// window and a presence scan of one row per 200 ms. The window keeps every
// target interface it made alive as long as it lives, so rows, the main
// window and the copy clipboard may refer to them. Every slot catches the
// target errors it meets and shows them in one box ("Target System").
class TargetWindow : public StudioDockWindow, public SessionObject
{
    Q_OBJECT

public:
    // Runs the modal target properties dialog; tests replace it.
    using DialogRunner = std::function<int(QDialog *dialog)>;
    // Asks for a file name: save or open, caption, proposed name, filter.
    using FileQuestion =
        std::function<QString(QWidget *parent, bool save, const QString &caption, const QString &name,
                              const QString &filter)>;

    TargetWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                 const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~TargetWindow() override;

    // The window of the running IDE, set by the code that makes it.
    static TargetWindow *instance();
    static void setInstance(TargetWindow *window);
    // Tests answer the file dialogs; an empty function restores Qt's.
    static void setFileQuestion(FileQuestion question);
    // An empty function runs the dialog with exec().
    static void setDialogRunner(DialogRunner runner);
    // Runs one of the window's modal dialogs through the runner.
    static int runDialog(QDialog *dialog);

    QString dockSite(const QString &perspective) const override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    virtual void resetTargetInterface(TargetInterface *target);

    StudioListView *list() const { return m_list; }
    // The seventeen commands by name (null for another name).
    StudioAction *action(const char *name) const;
    StudioPopupMenu *targetMenu() const { return m_connectMenu; }
    // The rows in list order.
    QList<TargetInterfaceListViewItem *> rows() const;
    TargetInterfaceListViewItem *listViewItemFor(TargetInterface *target) const;
    // The rows' target interfaces in list order (the window keeps them).
    QList<TargetInterface *> targetInterfaces() const;
    // The current row's target of the running IDE's window, or null.
    static TargetInterface *selectedTargetInterface();
    // Recomputes the enabled states and texts of the seventeen commands.
    void updateTargetActions();
    // The one rule of Program...: the target is connected, neither busy nor
    // debugged, and names a memory to program (the base names one empty
    // memory: none of its own). The main window's enable table uses it too.
    static bool canProgram(TargetInterface *target, bool busy, bool debugging);
    // The six programming choices, in session order.
    QStringList programmingChoices() const { return m_programmingChoices; }
    void setProgrammingChoices(const QStringList &choices);
    int scanIndex() const { return m_scanIndex; }
    bool hasClipboard() const { return !m_clipboardTypeName.isEmpty(); }
    // The context menu of the row (null: the empty space), as the pointer
    // pops it up (targetwindowmenus.cpp).
    std::unique_ptr<StudioPopupMenu> contextMenu(QTreeWidgetItem *row);

    // --- Memory and programming (targetwindowmemory.cpp)
    // Asks for a range in the RangeDialog of that name; false when it is
    // cancelled. Throws HException "invalid start address" or "invalid
    // length" for texts that do not evaluate to a range of the target.
    static bool askMemoryRange(QWidget *parent, TargetInterface *target, const QString &name, uint64_t &start,
                               uint32_t &length);
    // Carries out the programming action on the connected target.
    void runProgrammingAction(const QString &memoryName, const QString &fileName, const QString &formatName,
                              const QString &addressText, const QString &sizeText, const QString &action);

public Q_SLOTS:
    // --- The list and its storage (targetwindowlist.cpp)
    void load();
    void save();
    void exportTargetDefinitions();
    void importTargetDefinitions();
    void restoreDefaultTargets();
    // --- Editing
    void newTarget(int index);
    void copy();
    void paste();
    void del();
    void rename();
    void itemRenamed(QTreeWidgetItem *row, int column);
    void toggleFavorite();
    void targetProperties();
    // --- Connecting
    void targetSelectionChanged();
    void connectSelectedTargetInterface();
    void connectTarget(TargetInterface *target);
    void reconnectSelectedTargetInterface();
    void reconnectConnectedTargetInterface();
    void disconnectSelectedTargetInterface();
    void disconnectConnectedTargetInterface();
    void resetSelectedTargetInterface();
    void resetConnectedTargetInterface();
    void connectTargetInterfaceByIndex(int index);
    void ensureTargetInterfaceVisible(TargetInterface *target);
    void refresh();
    // --- Memory, programming and exploring commands of the connected target
    void blankCheckAllConnectedTargetInterface();
    void eraseAllConnectedTargetInterface();
    void eraseRangeConnectedTargetInterface();
    void lockAllConnectedTargetInterface();
    void lockRangeConnectedTargetInterface();
    void unlockAllConnectedTargetInterface();
    void unlockRangeConnectedTargetInterface();
    void exploreSelectedTargetInterface();
    void showProgrammingDialog();
    void findTargetConnection();
    // --- Menus (targetwindowmenus.cpp)
    void targetMenuAboutToShow();
    void contextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column);
    void executeTargetInterfaceMenuEntry(int id);

public:
    // The target connection choice at the index for the target whose
    // submenu was built last; stores the list. Not a slot: the main window
    // offers the solution's target number to the first child with a slot of
    // that name.
    void selectTarget(int index);

protected:
    void timerEvent(QTimerEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createList();
    void buildToolBar();
    // Runs a slot's work; a target error ends it with one box.
    void guarded(const std::function<void()> &work);
    void showError(const QString &text);
    // The current row as a target row, or null.
    TargetInterfaceListViewItem *currentRow() const;
    TargetInterface *connectedTarget() const;
    // Takes the interfaces into the window and makes their rows, each after
    // the one before; answers the last row made.
    TargetInterfaceListViewItem *addRows(std::vector<TargetDefinition> &targets, TargetInterfaceListViewItem *after);
    TargetInterfaceListViewItem *addRow(std::unique_ptr<TargetInterface> target, const QByteArray &typeName,
                                        QTreeWidgetItem *after);
    std::unique_ptr<TargetInterface> createTarget(const QByteArray &typeName) const;
    void clearRows();
    // Disconnects the connected target; false when one stays connected.
    bool disconnectForReload();
    void showTargetProperties();
    void updatePresentCount(TargetInterfaceListViewItem *row);
    bool ask(const QString &title, const QString &text);
    QString askFileName(bool save, const QString &caption, const QString &name);
    enum class RangeOperation { Erase, Lock, Unlock };
    // A range command on the connected target (targetwindowmemory.cpp).
    void rangeCommand(const QString &name, RangeOperation operation);
    // The whole-memory commands after the reset; `work` is the command.
    void wholeMemoryCommand(const std::function<void(TargetInterface *)> &work, bool invalidates);
    // The chain explorer's steps for the target (targetwindowmemory.cpp).
    void exploreTarget(TargetInterface *target);
    // Menu building (targetwindowmenus.cpp).
    void addTargetEntries(QMenu *menu, TargetInterfaceListViewItem *row);
    void addEditEntries(QMenu *menu, TargetInterfaceListViewItem *row);
    void addPasteEntry(QMenu *menu);
    // The rows in list order as the definitions write them.
    std::vector<struct TargetDefinitionView> definitionViews() const;

    StudioListView *m_list = nullptr;
    StudioPopupMenu *m_connectMenu = nullptr;
    // Every interface the window made, alive as long as the window.
    std::vector<std::unique_ptr<TargetInterface>> m_targets;
    QStringList m_menuEntryTexts;
    TargetInterface *m_menuEntryTarget = nullptr;
    TargetInterface *m_selectionMenuTarget = nullptr;
    // The target whose values the Properties window shows.
    TargetInterface *m_shownTarget = nullptr;
    QStringList m_targetConnectionChoices;
    QByteArray m_clipboardTypeName;
    QString m_clipboardName;
    std::unique_ptr<PropertyValueList> m_clipboardValues;
    QStringList m_programmingChoices;
    int m_scanIndex = 0;
    bool m_loading = false;
    QPointer<SimplePropertiesDialog> m_propertiesDialog;
    // Where the commands live: the main window the Targets window was made
    // in (docking gives the window another parent later).
    QPointer<QWidget> m_actionOwner;
    int m_timer = 0;
};

// The window's maker for the debug window set; it sets the instance.
QWidget *makeTargetWindow(QWidget *parent, const QString &title, const char *windowName);
