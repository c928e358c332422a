#pragma once

// The Symbols window (its texts say Symbol Browser): the symbols of the
// executables of the debug session, or of the active project's output,
// grouped by section, source file or type or sorted by name, with nine
// optional columns, a filter box, and the commands that act on a symbol
// (definition, disassembly, memory, watch, expression breakpoint, find in
// project or solution, properties, export as text). The rows come from the
// headless grouping (objectfile/symbolgrouping.h) and point at symbols of
// the object-file views the window holds: the tree is always emptied
// before a view is handed back.

#include "framework/docking/studiodockwindow.h"
#include "navigation/symbols/symbolproperties.h"
#include "navigation/symbols/symbolswindowitems.h"
#include "objectfile/symbolgrouping.h"
#include "project/buildobserver.h"
#include "widgets/printing/listviewprinter.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class EnvironmentPropertyValue;
class ObjectFileInterface;
class QAction;
class QActionGroup;
class QMenu;
class SearchBox;
class StudioAction;
class StudioComboBox;
class StudioPopupMenu;
class StudioToolButton;

class SymbolsWindow : public StudioDockWindow, public ListViewPrinter, public BuildObserver
{
    Q_OBJECT

public:
    // The one window; rows read the columns and icons through it.
    static SymbolsWindow *instance;

    SymbolsWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                  const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~SymbolsWindow() override;

    // "*DockRightMiddle" in "Browse", "DockRightMiddle" in every other.
    QString dockSite(const QString &perspective) const override;

    const SymbolColumns &columns() const { return m_columns; }
    const SymbolRowIcons &rowIcons() const { return m_icons; }
    const SymbolPropertyDefinitions &propertyDefinitions() const { return m_properties; }
    SymbolsWindowTreeWidget *tree() const { return m_tree; }
    StudioComboBox *executablesBox() const { return m_executables; }
    StudioToolButton *groupButton() const { return m_groupButton; }
    StudioToolButton *columnsButton() const { return m_columnsButton; }
    SearchBox *filterBox() const { return m_filter; }
    QActionGroup *groupingActions() const { return m_groupingGroup; }
    // By grouping value: 0 section, 1 source file, 2 type, 3 none.
    StudioAction *groupingAction(int grouping) const { return m_grouping[std::size_t(grouping)]; }
    StudioAction *columnAction(SymbolColumn column) const { return m_columnActions[std::size_t(column)]; }
    StudioAction *allColumnsAction() const { return m_allColumns; }
    StudioAction *noColumnsAction() const { return m_noColumns; }
    StudioAction *goToDefinitionAction() const { return m_goToDefinition; }
    StudioAction *goToDisassemblyAction() const { return m_goToDisassembly; }
    StudioAction *exportAction() const { return m_export; }
    StudioAction *findInProjectAction() const { return m_findInProject; }
    StudioAction *findInSolutionAction() const { return m_findInSolution; }
    bool isSettingColumns() const { return m_settingColumns; }
    bool contentsValid() const { return m_contentsValid; }
    const std::vector<ObjectFileInterface *> &objectFiles() const { return m_objectFiles; }

    // The context menu of the current symbol row; null on a group row or
    // without a row.
    std::unique_ptr<QMenu> contextMenu();
    // The properties dialog of the current symbol row, not yet run; null
    // on a group row or without a row. The dialog owns its values.
    std::unique_ptr<SymbolPropertiesDialog> propertiesDialog();
    // A build that completed the program: the symbols are read again.
    void buildFinished(int result, bool programBuilt) override;

public Q_SLOTS:
    void reload();
    void clear();
    void update();
    void executableSelected(int index);
    void setUpColumns();
    void setUpGrouping();
    void groupBySection();
    void groupBySourceFile();
    void groupByType();
    void groupByNone();
    void cycleGroupByType();
    void columnDisplayChanged();
    void allColumns();
    void noColumns();
    void popUpColumnsMenu();
    void settingChanged(const QString &key);
    void itemExpanded(QTreeWidgetItem *item);
    void itemCollapsed(QTreeWidgetItem *item);

    void goToDefinition();
    void locateDisassembly();
    void locateMemory();
    void addToWatch();
    void setExpressionBreakpoint();
    void findInProject();
    void findInSolution();
    void exportAsText();
    void find();
    void properties();
    void customContextMenuRequested(const QPoint &pos);
    void itemSelectionChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createCommands();
    void createGroupingControls();
    void createColumnControls();
    void createFilterBox();
    void fillToolBar();
    void connectTree();
    void emptyTree();
    void releaseObjectFiles();
    void fillTree(ObjectFileInterface &file);
    void setGrouping(int grouping);
    int grouping() const;
    void setColumnSettings(bool on);
    void findRowName(int context);
    void refreshCommands();

    std::array<EnvironmentPropertyValue *, symbolColumnCount> m_displaySettings{};
    EnvironmentPropertyValue *m_groupingSetting = nullptr;
    SymbolColumns m_columns;
    SymbolsWindowTreeWidget *m_tree = nullptr;
    StudioComboBox *m_executables = nullptr;
    StudioToolButton *m_groupButton = nullptr;
    StudioToolButton *m_columnsButton = nullptr;
    std::array<StudioAction *, 4> m_grouping{};
    QActionGroup *m_groupingGroup = nullptr;
    SearchBox *m_filter = nullptr;
    std::array<StudioAction *, symbolColumnCount> m_columnActions{};
    StudioAction *m_allColumns = nullptr;
    StudioAction *m_noColumns = nullptr;
    StudioAction *m_goToDefinition = nullptr;
    StudioAction *m_goToDisassembly = nullptr;
    StudioAction *m_export = nullptr;
    StudioAction *m_findInSolution = nullptr;
    StudioAction *m_findInProject = nullptr;
    std::unique_ptr<StudioPopupMenu> m_groupMenu;
    std::unique_ptr<StudioPopupMenu> m_columnsMenu;
    bool m_settingColumns = false;
    // Set while the grouping controls show the setting (no slot runs).
    bool m_settingGrouping = false;
    SymbolPropertyDefinitions m_properties;
    bool m_contentsValid = false;
    std::vector<ObjectFileInterface *> m_objectFiles;
    SymbolGrouping m_model;
    SymbolRowIcons m_icons;
};
