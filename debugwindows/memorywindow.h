#pragma once

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugger/symbolic/memorydump.h"
#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/memorywindowview.h"
#include "debugwindows/model/memorywindowmodel.h"
#include "debugwindows/model/projectstatelist.h"
#include "framework/documents/sessionobject.h"

#include <QTimer>

#include <cstdint>

class QAction;
class QActionGroup;
class QLabel;
class StudioComboBox;
class StudioLineEdit;
class StudioPopupMenu;
class StudioToolButton;
struct DebugContext;

// Shows the memory of an expression (the code editor's text at the caret)
// in the active Memory window: the address "&" + expression, the size
// "sizeof(" + expression + ")", and the window shown. False while there is no
// active Memory window.
bool locateMemoryOfExpression(const QString &expression);

// A Memory window: the address and size fields evaluated as debugger
// expressions, the memory read into a MemoryWindowView through the
// MemoryDump interface, re-read on a period so that changes stand out,
// display choices in four tool buttons, files saved and loaded in five
// formats, edited entries written and read back, and settings kept per debug
// project and in the session file. Other windows show memory in the active
// Memory window (DebugWindowSet::activeMemoryWindow).
class MemoryWindow : public DefaultSitedDockWindow<MemoryWindow, DisplayWindow>, public SessionObject, public MemoryDump
{
    Q_OBJECT

public:
    MemoryWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                 const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~MemoryWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    void reset() override;

    void resetSessionState() override;
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;

    void dumpStart(quint64 firstAddress, int addressDigits, int unitSize, quint32 &unitCount) override;
    void dumpValue(quint64 address, quint64 value) override;

    void readMemory();
    MemoryReadRange readRange() const;
    // An address or size text as a number; a text that does not parse or
    // evaluate gives 0 (a null context: the selected frame's).
    uint64_t evaluateExpression(DebugContext *context, const QString &text);
    // Asks before an invalid or large display; false when it is refused.
    bool confirmDisplay(uint64_t address, uint64_t count);
    // Saves `length` bytes from `start` in the format of the extension.
    void saveRange(const QString &extension, uint64_t start, uint64_t length);
    void loadFile(const QString &extension);
    // The memory space passed to the debugger (empty without entries).
    QString memorySpace() const;

    MemoryWindowView *view() const { return m_view; }
    StudioLineEdit *addressField() const { return m_addressField; }
    StudioLineEdit *sizeField() const { return m_sizeField; }
    StudioLineEdit *columnsField() const { return m_columnsField; }
    StudioComboBox *memorySpaceBox() const { return m_memorySpaceBox; }
    QWidget *memorySpaceBar() const { return m_memorySpaceBar; }
    StudioPopupMenu *contextMenu() const { return m_contextMenu; }
    StudioPopupMenu *refreshMenu() const { return m_refreshMenu; }
    StudioToolButton *refreshButton() const { return m_refreshButton; }
    QTimer *refreshTimer() { return &m_refreshTimer; }
    uint32_t unitSize() const { return m_unitSize; }
    int refreshPeriod() const { return m_refreshPeriod; }
    uint64_t startAddress() const { return m_startAddress; }
    uint32_t byteCount() const { return m_byteCount; }
    const ProjectStateList<MemoryWindowState> &states() const { return m_states; }
    // The tool buttons of the groups: 0 base, 1 width, 2 mode, 3 order.
    StudioToolButton *groupButton(int group) const { return m_groupButtons[group]; }
    QActionGroup *actionGroup(int group) const { return m_groups[group]; }

    // The file commands of the context menu: 0 export, 1-5 save, 6-10 save
    // selection, 11-15 load.
    QAction *fileAction(int index) const { return m_fileActions[index]; }

    // What a file dialog answers; tests replace it (an empty answer
    // cancels). `save` tells the save dialog from the open one.
    using FileQuestion = std::function<QString(QWidget *parent, bool save, const QString &filter)>;
    static void setFileQuestion(FileQuestion question);

public Q_SLOTS:
    void update(const QString &addressText, const QString &sizeText);
    void update(SymbolicDebuggerAddress address);
    void update(SymbolicDebuggerAddress address, uint count);
    void evaluate();
    void addressUpdated();
    void sizeUpdated();
    void sizeChanged();
    void requestEvaluate();
    void columnsUpdated();
    void setRefreshPeriod(int period);
    void setViewType(MemoryWindowView::ViewType type);
    void sizeInBytesSelected(int bytes);
    void accessByDisplaySizeToggled(bool on);
    void displayBaseMenu();
    void displayWidthMenu();
    void displayDataTextMenu();
    void displayAddressOrderMenu();
    void adjustAddress(int bytes);
    void delayedRefresh();
    void locate(const QString &expression, const QString &typeText, const QString &valueText);
    void saveToBinary();
    void saveToSRecord();
    void saveToIntelHex();
    void saveToHex();
    void saveToTIHex();
    void saveSelectionToBinary();
    void saveSelectionToSRecord();
    void saveSelectionToIntelHex();
    void saveSelectionToHex();
    void saveSelectionToTIHex();
    void loadFromBinary();
    void loadFromSRecord();
    void loadFromIntelHex();
    void loadFromHex();
    void loadFromTIHex();
    void exportToBinary();
    void selectAll();
    void copy();
    void viewBase2Toggled(bool on);
    void viewBase8Toggled(bool on);
    void viewBase10Toggled(bool on);
    void viewSignedBase10Toggled(bool on);
    void viewBase16Toggled(bool on);
    void viewWidth8Toggled(bool on);
    void viewWidth16Toggled(bool on);
    void viewWidth32Toggled(bool on);
    void viewWidth64Toggled(bool on);
    void viewDataAndTextToggled(bool on);
    void viewDataOnlyToggled(bool on);
    void viewTextOnlyToggled(bool on);
    void viewFromAddressAscendingToggled(bool on);
    void viewFromAddressDescendingToggled(bool on);
    void viewToAddressAscendingToggled(bool on);
    void viewToAddressDescendingToggled(bool on);
    void addressSpaceChanged(int index);
    void entryChanged(SymbolicDebuggerAddress address, std::optional<uint64_t> &value);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildActions();
    void buildContextMenu();
    void buildToolBar();
    QAction *groupAction(int group, int value) const;
    // Checks the action and gives the group's button its icon and text.
    void checkAction(int group, int value);
    void changeUnitSize(uint32_t bytes);
    void changeAddressOrder(int order);
    void saveDisplayed(const QString &extension);
    void saveSelected(const QString &extension);
    void storeState();
    void applyState();
    void fillMemorySpaces();
    // Runs a file command: a failure is shown in a box naming the cause.
    void runFileCommand(const QString &caption, const std::function<void()> &command);

    StudioLineEdit *m_addressField = nullptr;
    StudioLineEdit *m_sizeField = nullptr;
    StudioLineEdit *m_columnsField = nullptr;
    StudioPopupMenu *m_contextMenu = nullptr;
    StudioToolButton *m_refreshButton = nullptr;
    QAction *m_autoEvaluate = nullptr;
    QAction *m_accessByWidth = nullptr;
    QWidget *m_memorySpaceBar = nullptr;
    StudioComboBox *m_memorySpaceBox = nullptr;
    StudioPopupMenu *m_refreshMenu = nullptr;
    uint32_t m_unitSize = 1;
    int m_refreshPeriod = 0;
    QTimer m_refreshTimer;
    // Once an edit was written, the windows that show the target (a
    // variable in the edited memory) read it again: one refresh for the
    // keys of one pass of the event loop.
    QTimer m_afterWrite;
    uint64_t m_startAddress = 0;
    uint32_t m_byteCount = 0;
    bool m_evaluatePending = false;
    bool m_confirmSize = false;
    StudioToolButton *m_groupButtons[4] = {};
    QActionGroup *m_groups[4] = {};
    StudioPopupMenu *m_groupMenus[4] = {};
    QAction *m_fileActions[16] = {};
    QAction *m_selectAll = nullptr;
    QAction *m_copy = nullptr;
    ProjectStateList<MemoryWindowState> m_states;
    MemoryWindowView *m_view = nullptr;
};
