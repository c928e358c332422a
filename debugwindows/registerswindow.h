#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/registersstate.h"
#include "framework/documents/sessionobject.h"
#include "widgets/printing/listviewprinter.h"

#include <QHash>
#include <QPointer>

class DebuggerRegister;
class EnvironmentPropertyValue;
class QMenu;
class QTreeWidgetItem;
class RegisterGroupListItem;
class RegistersChooserDialog;
class RegistersWindowListView;
class RegistersWindowListViewItem;
class StudioAction;
class StudioPopupMenu;

// One of the four Registers windows: a tree of register groups, registers
// and bit fields of the program under the debugger. The user chooses the
// registers shown, reads them, changes their format, edits values and bit
// fields, finds them in the active Memory window or watches them in the
// current Watch window. Which registers it shows, which rows are open and
// their formats are kept per debug project (state and session code in
// registerswindowstate.cpp).
class RegistersWindow : public DefaultSitedDockWindow<RegistersWindow, DisplayWindow>, public ListViewPrinter, public SessionObject
{
    Q_OBJECT

public:
    RegistersWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                    const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~RegistersWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    // The values read at the last stop are not shown while the program
    // runs (they are kept for the next stop's marks of changed values).
    void targetExecuting() override;

    void resetSessionState() override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    // --- The tree
    void addRegisterItem(QTreeWidgetItem *group, const DebuggerRegister *description);
    void addRegister(const QString &group, const QString &name);
    RegisterGroupListItem *findGroupItem(const QString &name) const;
    RegisterGroupListItem *findOrCreateGroupItem(const QString &name);
    void openGroupItem(const QString &name);
    RegistersWindowListViewItem *findRegisterItem(const QString &group, const QString &name) const;
    void removeGroupItem(QTreeWidgetItem *group);
    void applyFormat(const QStringList &paths, int format);
    void saveTreeState(RegistersWindowState &state) const;
    void readAllRegisters();
    void setHeaderColumns();
    void setCurrentFormat(int format);
    static bool isCPURegisterGroup(const QString &name);

    // The context menu's entries for the current row.
    void fillContextMenu(QMenu *menu);

    RegistersWindowListView *list() const { return m_list; }
    const RegistersStateList &states() const { return m_states; }
    RegistersWindowState *currentState() const { return m_states.current(); }
    const QStringList &cpuGroupNames() const { return m_cpuGroupNames; }
    RegistersChooserDialog *chooser() const;
    StudioPopupMenu *displayOptionsMenu() const { return m_displayOptions; }
    StudioAction *action(const char *text) const;
    EnvironmentPropertyValue *showAddressSetting() const { return m_showAddress; }
    EnvironmentPropertyValue *digitSeparatorSetting() const { return m_digitSeparator; }

    // Runs the chooser (tests answer it); the dialog's result.
    using ChooserRunner = std::function<int(RegistersChooserDialog *)>;
    void setChooserRunner(ChooserRunner runner) { m_runChooser = std::move(runner); }
    // Runs the properties dialog (tests read the values instead).
    using PropertiesRunner = std::function<void(const QStringList &keysAndValues)>;
    void setPropertiesRunner(PropertiesRunner runner) { m_runProperties = std::move(runner); }

public Q_SLOTS:
    void itemClicked(QTreeWidgetItem *item, int column);
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    void itemChanged(QTreeWidgetItem *item, int column);
    void itemSelectionChanged();
    void customContextMenuRequested(const QPoint &pos);
    void showAsBinary();
    void showAsOctal();
    void showAsDecimal();
    void showAsUnsigned();
    void showAsHexadecimal();
    void showAsAscii();
    void forceRead();
    void refresh();
    void locateMemory();
    void addToWatch();
    void properties();
    void showCPURegistersGroup();
    void hideCPURegistersGroup();
    void exportAsText();
    void copyToClipboard();
    void showAddress();
    void showDigitSeparator();
    void activated(int index);
    void chooseRegisters();
    void hideRegisterGroup();

private:
    void buildActions();
    StudioAction *makeAction(const char *text, const QIcon &icon, const char *menuText, const char *tip,
                             void (RegistersWindow::*slot)(), bool enabled, const char *objectName = nullptr);
    void setCPUActionsEnabled(bool enabled);
    // Rebuilds the tree from the current state (the debugger's defaults
    // added when they are due).
    void rebuild();
    void deleteChooser();
    // Runs a command of the window: no exception leaves it.
    void run(const std::function<void()> &command) { runWindowAction(command); }

    RegistersWindowListView *m_list = nullptr;
    EnvironmentPropertyValue *m_showAddress = nullptr;
    EnvironmentPropertyValue *m_digitSeparator = nullptr;
    RegistersStateList m_states;
    QStringList m_cpuGroupNames;
    QPointer<RegistersChooserDialog> m_chooser;
    QHash<QString, StudioAction *> m_actions;
    StudioPopupMenu *m_displayOptions = nullptr;
    ChooserRunner m_runChooser;
    PropertiesRunner m_runProperties;
};
