#include "debugwindows/memorywindow.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/memorywindowcommon.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLabel>

namespace {

enum Group { BaseGroup, WidthGroup, ModeGroup, OrderGroup };

struct GroupEntry
{
    int group;
    const char *text;
    const char *menuText;
    const char *icon;
    int value;
    const char *slot;
};

const GroupEntry groupEntries[] = {
    {BaseGroup, "Binary", "&Binary", "ViewBase2", 0, SLOT(viewBase2Toggled(bool))},
    {BaseGroup, "Octal", "&Octal", "ViewBase8", 1, SLOT(viewBase8Toggled(bool))},
    {BaseGroup, "Unsigned Decimal", "&Unsigned Decimal", "ViewBase10", 2, SLOT(viewBase10Toggled(bool))},
    {BaseGroup, "Signed Decimal", "&Signed Decimal", "ViewSigned", 3, SLOT(viewSignedBase10Toggled(bool))},
    {BaseGroup, "Hexadecimal", "&Hexadecimal", "ViewBase16", 4, SLOT(viewBase16Toggled(bool))},
    {WidthGroup, "8 Bits", "&8 Bits", "ViewWidth8", 1, SLOT(viewWidth8Toggled(bool))},
    {WidthGroup, "16 Bits", "1&6 Bits", "ViewWidth16", 2, SLOT(viewWidth16Toggled(bool))},
    {WidthGroup, "32 Bits", "&32 Bits", "ViewWidth32", 4, SLOT(viewWidth32Toggled(bool))},
    {WidthGroup, "64 Bits", "&64 Bits", "ViewWidth64", 8, SLOT(viewWidth64Toggled(bool))},
    {ModeGroup, "View Data and Text", "View Data &and Text", "ViewDataAndText", 0, SLOT(viewDataAndTextToggled(bool))},
    {ModeGroup, "View Data Only", "View &Data Only", "ViewDataOnly", 1, SLOT(viewDataOnlyToggled(bool))},
    {ModeGroup, "View Text Only", "View &Text Only", "ViewTextOnly", 2, SLOT(viewTextOnlyToggled(bool))},
    {OrderGroup, "Addresses Increment From Address", "Addresses &Increment From Address", "ViewFromAddressAscending", 0,
     SLOT(viewFromAddressAscendingToggled(bool))},
    {OrderGroup, "Addresses Decrement From Address", "Addresses &Decrement From Address",
     "ViewFromAddressDescending", 1, SLOT(viewFromAddressDescendingToggled(bool))},
    {OrderGroup, "Addresses Increment To Address", "Addresses I&ncrement To Address", "ViewToAddressAscending", 3,
     SLOT(viewToAddressAscendingToggled(bool))},
    {OrderGroup, "Addresses Decrement To Address", "Addresses D&ecrement To Address", "ViewToAddressDescending", 2,
     SLOT(viewToAddressDescendingToggled(bool))},
};

const char *const groupClickSlots[] = {SLOT(displayBaseMenu()), SLOT(displayWidthMenu()),
                                       SLOT(displayDataTextMenu()), SLOT(displayAddressOrderMenu())};

// The file commands: their menu texts and slots, in the context menu's order.
const char *const fileFormatTexts[] = {"&Binary File", "&Motorola S-Record File", "&Intel Hex File (.hex)",
                                       "&TI Hex File (.txt)", "&Hex File (.lst)"};
const char *const saveSlots[] = {SLOT(saveToBinary()), SLOT(saveToSRecord()), SLOT(saveToIntelHex()),
                                 SLOT(saveToTIHex()), SLOT(saveToHex())};
const char *const saveSelectionSlots[] = {SLOT(saveSelectionToBinary()), SLOT(saveSelectionToSRecord()),
                                          SLOT(saveSelectionToIntelHex()), SLOT(saveSelectionToTIHex()),
                                          SLOT(saveSelectionToHex())};
const char *const loadSlots[] = {SLOT(loadFromBinary()), SLOT(loadFromSRecord()), SLOT(loadFromIntelHex()),
                                 SLOT(loadFromTIHex()), SLOT(loadFromHex())};

SymbolicDebuggerInterface *currentDebugger() { return debugWindowHost()->debugger(); }

bool settingOn(const char *key) { return environmentSettingOn(key); }

} // namespace

MemoryWindow::MemoryWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, true)
{
    buildActions();
    m_refreshMenu = new StudioPopupMenu(this, "memory-refresh-menu");
    fillRefreshMenu(m_refreshMenu);
    connect(m_refreshMenu, &QMenu::triggered, this,
            [this](QAction *entry) { runWindowAction([&] { setRefreshPeriod(entry->data().toInt()); }); });
    buildContextMenu();
    buildToolBar();

    m_view = new MemoryWindowView(this, "memory-window-view");
    boxLayout()->addWidget(m_view, 100);
    connect(m_view, &MemoryWindowView::entryChanged, this, &MemoryWindow::entryChanged);
    connect(m_view, &MemoryWindowView::adjustStartAddress, this,
            [this](int bytes) { runWindowAction([&] { adjustAddress(bytes); }); });
    connect(m_view, &MemoryWindowView::delayedRefreshRequired, this, &MemoryWindow::delayedRefresh);
    connect(debugWindowHost(), &DebugWindowHost::invalidateMemoryWindows, this, &DisplayWindow::invalidate);

    checkAction(ModeGroup, 0);
    m_view->setViewMode(MemoryWindowView::DataAndText);
    checkAction(WidthGroup, int(m_unitSize));
    checkAction(BaseGroup, int(m_view->viewType()));
    checkAction(OrderGroup, int(m_view->addressOrder()));
    setRefreshPeriod(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { runWindowAction([this] { evaluate(); }); });
    m_afterWrite.setSingleShot(true);
    m_afterWrite.setInterval(0);
    connect(&m_afterWrite, &QTimer::timeout, this, [this] {
        runWindowAction([] { debugWindowHost()->setCurrentFrame(debugWindowHost()->currentFrame()); });
    });
}

MemoryWindow::~MemoryWindow() = default;

void MemoryWindow::buildActions()
{
    for (int group = 0; group < 4; ++group) {
        m_groups[group] = new QActionGroup(this);
        m_groups[group]->setExclusive(true);
        m_groupMenus[group] = new StudioPopupMenu(this);
    }
    for (const GroupEntry &entry : groupEntries) {
        auto *action = new StudioAction(QLatin1String(entry.text), debugWindowIcon(entry.icon),
                                        QLatin1String(entry.menuText), QKeySequence(), m_groups[entry.group],
                                        entry.icon, true);
        action->setData(entry.value);
        m_groups[entry.group]->addAction(action);
        m_groupMenus[entry.group]->addAction(action);
        connect(action, SIGNAL(toggled(bool)), this, entry.slot);
    }
    m_groupMenus[OrderGroup]->setTitle(QStringLiteral("Add&ress Order"));

    m_fileActions[0] = new QAction(QStringLiteral("E&xport To Binary Editor"), this);
    connect(m_fileActions[0], SIGNAL(triggered()), this, SLOT(exportToBinary()));
    for (int i = 0; i < 5; ++i) {
        const QString text = QLatin1String(fileFormatTexts[i]);
        m_fileActions[1 + i] = new QAction(text, this);
        connect(m_fileActions[1 + i], SIGNAL(triggered()), this, saveSlots[i]);
        m_fileActions[6 + i] = new QAction(text, this);
        connect(m_fileActions[6 + i], SIGNAL(triggered()), this, saveSelectionSlots[i]);
        m_fileActions[11 + i] = new QAction(text, this);
        connect(m_fileActions[11 + i], SIGNAL(triggered()), this, loadSlots[i]);
    }
    m_autoEvaluate = new QAction(QStringLiteral("Auto &Evaluate"), this);
    m_autoEvaluate->setObjectName(QStringLiteral("Auto Evaluate"));
    m_autoEvaluate->setCheckable(true);
    m_accessByWidth = new QAction(QStringLiteral("Access Memory By Display &Width"), this);
    m_accessByWidth->setObjectName(QStringLiteral("Access Memory By Display Width"));
    m_accessByWidth->setCheckable(true);
    connect(m_accessByWidth, &QAction::toggled, this, &MemoryWindow::accessByDisplaySizeToggled);
    m_selectAll = new QAction(QStringLiteral("Select &All"), this);
    m_selectAll->setObjectName(QStringLiteral("EditSelectAll"));
    connect(m_selectAll, &QAction::triggered, this, &MemoryWindow::selectAll);
    m_copy = new QAction(debugWindowIcon("EditCopy"), QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("EditCopy"));
    connect(m_copy, &QAction::triggered, this, &MemoryWindow::copy);
}

void MemoryWindow::buildContextMenu()
{
    m_contextMenu = new StudioPopupMenu(this, "memory-window-popup");
    for (int group : {BaseGroup, WidthGroup, ModeGroup}) {
        m_contextMenu->addActions(m_groups[group]->actions());
        m_contextMenu->addSeparator();
    }
    m_contextMenu->addAction(m_accessByWidth);
    m_contextMenu->addMenu(m_groupMenus[OrderGroup]);
    m_contextMenu->addAction(m_autoEvaluate);
    m_refreshMenu->setTitle(QStringLiteral("Auto &Refresh"));
    m_contextMenu->addMenu(m_refreshMenu);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_fileActions[0]);
    const char *const submenus[] = {"Sa&ve As", "Save Se&lection As", "&Load From"};
    for (int i = 0; i < 3; ++i) {
        QMenu *submenu = m_contextMenu->addMenu(QLatin1String(submenus[i]));
        for (int j = 0; j < 5; ++j)
            submenu->addAction(m_fileActions[1 + 5 * i + j]);
    }
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_selectAll);
    m_contextMenu->addAction(m_copy);
}

void MemoryWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    QHBoxLayout *row = strip->rowLayout();
    const QFont font = debugWindowFont();
    const int w = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
    auto label = [&](QWidget *parent, const char *text, QLayout *layout) {
        auto *widget = new QLabel(QLatin1String(text), parent);
        layout->addWidget(widget);
        return widget;
    };
    auto field = [&](const char *name, const QString &tip) {
        auto *edit = new StudioLineEdit(QString(), strip, name);
        edit->setFont(font);
        edit->setToolTip(tip);
        return edit;
    };
    strip->addSpacing(4);

    const MemorySpaceBar spaces = makeMemorySpaceBar(strip);
    m_memorySpaceBar = spaces.bar;
    m_memorySpaceBox = spaces.box;
    m_memorySpaceBox->setFont(font);
    m_memorySpaceBox->setFixedWidth(12 * w);
    m_memorySpaceBox->setToolTip(QStringLiteral("The memory space to view"));
    row->addWidget(m_memorySpaceBar);
    connect(m_memorySpaceBox, qOverload<int>(&QComboBox::activated), this, &MemoryWindow::addressSpaceChanged);

    label(strip, "Address: ", row)->setBuddy(nullptr);
    m_addressField = field("memory-address-line-edit:flat", QStringLiteral("The address to view"));
    m_addressField->setMinimumWidth(11 * w);
    row->addWidget(m_addressField);
    connect(m_addressField, &QLineEdit::returnPressed, this, &MemoryWindow::addressUpdated);
    strip->addSpacing(5);

    label(strip, "Size: ", row);
    m_sizeField = field("memory-size-line-edit:flat", QStringLiteral("The number of bytes to view (optional)"));
    m_sizeField->setFixedWidth(11 * w);
    m_sizeField->setHintText(QStringLiteral("Auto"));
    row->addWidget(m_sizeField);
    connect(m_sizeField, &QLineEdit::returnPressed, this, &MemoryWindow::sizeUpdated);
    connect(m_sizeField, &QLineEdit::editingFinished, this, &MemoryWindow::sizeUpdated);
    connect(m_sizeField, &QLineEdit::textChanged, this, &MemoryWindow::sizeChanged);
    strip->addSpacing(5);

    label(strip, "Columns: ", row);
    m_columnsField = field("memory-columns-line-edit:flat", QStringLiteral("The number of columns to view (optional)"));
    m_columnsField->setFixedWidth(11 * w);
    m_columnsField->setHintText(QStringLiteral("Auto"));
    m_columnsField->setValidator(new QIntValidator(0, 256, m_columnsField));
    row->addWidget(m_columnsField);
    connect(m_columnsField, &QLineEdit::editingFinished, this, &MemoryWindow::columnsUpdated);
    strip->addSpacing(5);

    for (int group = 0; group < 4; ++group) {
        auto *button = new StudioToolButton(strip);
        button->setAutoRaise(true);
        button->setMenu(m_groupMenus[group]);
        button->setPopupMode(QToolButton::DelayedPopup);
        connect(button, SIGNAL(clicked()), this, groupClickSlots[group]);
        m_groupButtons[group] = button;
        row->addWidget(button);
        if (group < 3)
            strip->addSpacing(5);
    }
    strip->addSpacing(32);
    m_refreshButton = new StudioToolButton(strip, "memory-refresh-button");
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setMenu(m_refreshMenu);
    m_refreshButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_refreshButton, &QToolButton::pressed, this, [this] { runWindowAction([this] { evaluate(); }); });
    row->addWidget(m_refreshButton);
    strip->addSpacing(5);
    row->addStretch(1);
}

QString MemoryWindow::defaultDockSite(const QString &title, const QString &perspective)
{
    return title == QLatin1String("Memory 1") && perspective == QLatin1String("Debug")
               ? QStringLiteral("*DockBottom")
               : QStringLiteral("DockBottom");
}

// --- Display groups

QAction *MemoryWindow::groupAction(int group, int value) const
{
    for (QAction *action : m_groups[group]->actions())
        if (action->data().toInt() == value)
            return action;
    return nullptr;
}

void MemoryWindow::checkAction(int group, int value)
{
    QAction *action = groupAction(group, value);
    if (!action)
        return;
    action->setChecked(true);
    m_groupButtons[group]->setIcon(action->icon());
    m_groupButtons[group]->setToolTip(action->iconText());
}

void MemoryWindow::displayBaseMenu() { m_groupMenus[BaseGroup]->removeShortcuts(); m_groupButtons[BaseGroup]->showMenu(); }
void MemoryWindow::displayWidthMenu() { m_groupMenus[WidthGroup]->removeShortcuts(); m_groupButtons[WidthGroup]->showMenu(); }
void MemoryWindow::displayDataTextMenu() { m_groupMenus[ModeGroup]->removeShortcuts(); m_groupButtons[ModeGroup]->showMenu(); }
void MemoryWindow::displayAddressOrderMenu()
{
    m_groupMenus[OrderGroup]->removeShortcuts();
    m_groupButtons[OrderGroup]->showMenu();
}

void MemoryWindow::setViewType(MemoryWindowView::ViewType type)
{
    checkAction(BaseGroup, int(type));
    m_view->setViewType(type);
}

#define MEMORY_BASE_SLOT(name, type)                                                                               \
    void MemoryWindow::name(bool on)                                                                               \
    {                                                                                                              \
        if (on)                                                                                                    \
            setViewType(MemoryWindowView::type);                                                                   \
    }
MEMORY_BASE_SLOT(viewBase2Toggled, Binary)
MEMORY_BASE_SLOT(viewBase8Toggled, Octal)
MEMORY_BASE_SLOT(viewBase10Toggled, UnsignedDecimal)
MEMORY_BASE_SLOT(viewSignedBase10Toggled, SignedDecimal)
MEMORY_BASE_SLOT(viewBase16Toggled, Hexadecimal)
#undef MEMORY_BASE_SLOT

void MemoryWindow::viewWidth8Toggled(bool on) { if (on) changeUnitSize(1); }
void MemoryWindow::viewWidth16Toggled(bool on) { if (on) changeUnitSize(2); }
void MemoryWindow::viewWidth32Toggled(bool on) { if (on) changeUnitSize(4); }
void MemoryWindow::viewWidth64Toggled(bool on) { if (on) changeUnitSize(8); }

#define MEMORY_MODE_SLOT(name, mode)                                                                               \
    void MemoryWindow::name(bool on)                                                                               \
    {                                                                                                              \
        if (!on)                                                                                                   \
            return;                                                                                                \
        checkAction(ModeGroup, int(MemoryWindowView::mode));                                                       \
        m_view->setViewMode(MemoryWindowView::mode);                                                               \
    }
MEMORY_MODE_SLOT(viewDataAndTextToggled, DataAndText)
MEMORY_MODE_SLOT(viewDataOnlyToggled, DataOnly)
MEMORY_MODE_SLOT(viewTextOnlyToggled, TextOnly)
#undef MEMORY_MODE_SLOT

void MemoryWindow::viewFromAddressAscendingToggled(bool on) { if (on) changeAddressOrder(0); }
void MemoryWindow::viewFromAddressDescendingToggled(bool on) { if (on) changeAddressOrder(1); }
void MemoryWindow::viewToAddressDescendingToggled(bool on) { if (on) changeAddressOrder(2); }
void MemoryWindow::viewToAddressAscendingToggled(bool on) { if (on) changeAddressOrder(3); }

void MemoryWindow::changeAddressOrder(int order)
{
    checkAction(OrderGroup, order);
    const int old = int(m_view->addressOrder());
    m_view->setAddressOrder(MemoryWindowView::AddressOrder(order));
    if ((old & 1) != (order & 1))
        runWindowAction([this] { evaluate(); });
}

void MemoryWindow::sizeInBytesSelected(int bytes)
{
    if (bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8)
        changeUnitSize(uint32_t(bytes));
}

void MemoryWindow::changeUnitSize(uint32_t bytes)
{
    if (bytes == m_unitSize)
        return;
    const QString columns = columnsTextForUnitSize(m_columnsField->text(), m_unitSize, bytes);
    if (columns != m_columnsField->text())
        m_columnsField->setText(columns);
    m_unitSize = bytes;
    checkAction(WidthGroup, int(bytes));
    runWindowAction([this] { readMemory(); });
}

void MemoryWindow::accessByDisplaySizeToggled(bool)
{
    runWindowAction([this] { readMemory(); });
}

// --- Fields

void MemoryWindow::update(const QString &addressText, const QString &sizeText)
{
    const int colon = addressText.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        m_addressField->setText(addressText.left(colon));
        const int index = m_memorySpaceBox->findText(addressText.mid(colon + 1), Qt::MatchExactly);
        if (index >= 0)
            m_memorySpaceBox->setCurrentIndex(index);
    } else {
        m_addressField->setText(addressText);
    }
    if (!sizeText.isNull())
        m_sizeField->setText(sizeText);
    runWindowAction([this] { evaluate(); });
}

void MemoryWindow::addressUpdated()
{
    m_addressField->end(false);
    runWindowAction([this] { evaluate(); });
}

void MemoryWindow::sizeUpdated()
{
    if (m_evaluatePending)
        runWindowAction([this] { evaluate(); });
}

void MemoryWindow::sizeChanged()
{
    m_evaluatePending = true;
    m_confirmSize = true;
}

void MemoryWindow::requestEvaluate() { m_evaluatePending = true; }

void MemoryWindow::columnsUpdated()
{
    bool ok = false;
    uint columns = m_columnsField->text().toUInt(&ok, 10);
    if (!ok)
        columns = 0;
    if (columns == 0 && !m_columnsField->text().isEmpty())
        m_columnsField->clear();
    m_view->setColumns(columns);
}

QString MemoryWindow::memorySpace() const
{
    return m_memorySpaceBox->count() ? m_memorySpaceBox->currentText() : QString();
}

void MemoryWindow::addressSpaceChanged(int)
{
    runWindowAction([this] { evaluate(); });
}

// --- Evaluating and reading

uint64_t MemoryWindow::evaluateExpression(DebugContext *context, const QString &text)
{
    if (!context)
        context = debugWindowHost()->currentDebugContext();
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (text.isEmpty() || !debugger)
        return 0;
    try {
        DebugValue value;
        if (!debugger->evaluate(context, text, value))
            return 0;
        return value.rawBits();
    } catch (const ParserException &) {
        return 0;
    }
}

void MemoryWindow::evaluate()
{
    m_evaluatePending = false;
    const DebugWindowHost *host = debugWindowHost();
    if (!host->isTargetConnected() || host->isTargetBusy() || m_addressField->text().isEmpty()) {
        reset();
        return;
    }
    const uint64_t address = evaluateExpression(nullptr, m_addressField->text());
    const uint32_t size = uint32_t(evaluateExpression(nullptr, m_sizeField->text()));
    if (!confirmDisplay(address, size))
        return;
    m_startAddress = address;
    m_byteCount = size;
    readMemory();
}

bool MemoryWindow::confirmDisplay(uint64_t address, uint64_t count)
{
    if (SymbolicDebuggerInterface *debugger = currentDebugger();
        debugger && debugger->accessibleBytes(memorySpace(), address) == 0) {
        reportInvalidAddress(this, windowTitle(), address);
        return false;
    }
    // Whatever the setting: a range this large is never allocated or read.
    if (count > maximumMemoryWindowBytes) {
        m_confirmSize = true;
        StudioMessageBox::message(StudioMessageBox::Warning, this, QStringLiteral("Target System"),
                                  QStringLiteral("Excessive size in ") + windowTitle(),
                                  memoryRangeTooLargeText(count), StudioMessageBox::Ok);
        return false;
    }
    if (!m_confirmSize)
        return true;
    m_confirmSize = false;
    if (count <= 4096 || !settingOn("Environment/Memory Window/Confirm Size"))
        return true;
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, this, QStringLiteral("Target System"),
        QStringLiteral("Excessive size in ") + windowTitle(),
        QStringLiteral("You have requested a display of %1 bytes in %2.  Are you sure you want to go ahead?")
            .arg(qint64(count))
            .arg(windowTitle()),
        StudioMessageBox::Yes, int(StudioMessageBox::No) | int(StudioMessageBox::DefaultButton) | int(StudioMessageBox::EscapeButton),
        0, environmentSetting(QStringLiteral("Environment/Memory Window/Confirm Size")));
    if (answer == StudioMessageBox::Yes)
        return true;
    m_confirmSize = true;
    return false;
}

MemoryReadRange MemoryWindow::readRange() const
{
    return memoryReadRange(m_startAddress, m_byteCount, m_view->visibleCapacity(), m_unitSize,
                           m_view->addressOrder());
}

void MemoryWindow::readMemory()
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugWindowHost()->isTargetConnected() || !debugger) {
        reset();
        return;
    }
    const QString space = memorySpace();
    if (debugger->accessibleBytes(space, m_startAddress) == 0) {
        reset();
        return;
    }
    const MemoryReadRange range = readRange();
    try {
        debugger->dumpMemory(space, range.first, m_byteCount, int(m_unitSize), m_accessByWidth->isChecked(), this);
    } catch (const MemoryAccessException &) {
        m_view->clear();
        m_view->setStatusText(QStringLiteral("Memory secured or not readable"), true);
    }
}

void MemoryWindow::dumpStart(quint64 firstAddress, int addressDigits, int unitSize, quint32 &unitCount)
{
    bool ok = false;
    uint columns = m_columnsField->text().toUInt(&ok, 10);
    m_view->beginDump(firstAddress, uint32_t(addressDigits), uint32_t(unitSize), unitCount, ok ? columns : 0);
}

void MemoryWindow::dumpValue(quint64 address, quint64 value) { m_view->setEntryValue(address, value); }

// --- Refresh

void MemoryWindow::setRefreshPeriod(int period)
{
    if (QAction *old = refreshMenuEntry(m_refreshMenu, m_refreshPeriod))
        old->setChecked(false);
    m_refreshPeriod = period;
    if (QAction *entry = refreshMenuEntry(m_refreshMenu, period))
        entry->setChecked(true);
    if (period <= 0) {
        m_refreshTimer.stop();
        m_refreshButton->setToolTip(QStringLiteral("Refresh"));
        m_refreshButton->setIcon(debugWindowIcon("Refresh"));
        return;
    }
    m_refreshTimer.setSingleShot(false);
    m_refreshTimer.start(period);
    m_refreshButton->setToolTip(refreshPeriodText(period));
    m_refreshButton->setIcon(debugWindowIcon("AutoRefresh"));
}

void MemoryWindow::delayedRefresh()
{
    if (m_refreshTimer.isActive())
        return;
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.start(1000);
}

// --- Display-window operations

void MemoryWindow::updateDisplay()
{
    if (!debugWindowHost()->isTargetConnected()) {
        m_view->setStatusText(QStringLiteral("Target not connected"), false);
        reset();
        showDebugStatus();
        return;
    }
    m_view->setStatusText(m_addressField->text().isEmpty() ? QStringLiteral("No address range selected")
                                                           : QStringLiteral("Program running"),
                          false);
    if (m_autoEvaluate->isChecked() || m_evaluatePending)
        evaluate();
    else
        readMemory();
    if (DebugWindowSet *set = DebugWindowSet::instance())
        set->setActiveMemoryWindow(this);
}

void MemoryWindow::reset() { m_view->clear(); }

void MemoryWindow::contextMenuEvent(QContextMenuEvent *event)
{
    m_contextMenu->removeShortcuts();
    const bool connected = debugWindowHost()->isTargetConnected();
    for (int i = 0; i < 16; ++i)
        m_fileActions[i]->setEnabled(connected && (i < 6 || i > 10 || m_view->hasSelection()));
    m_contextMenu->exec(event->globalPos());
    event->accept();
}

// --- States per debug project

void MemoryWindow::storeState()
{
    MemoryWindowState *state = m_states.current();
    if (!state)
        return;
    state->addressText = m_addressField->text();
    state->sizeText = m_sizeField->text();
    state->columnsText = m_columnsField->text();
    state->addressSpace = memorySpace();
    state->dataSize = int(m_unitSize);
    state->autoEvaluate = m_autoEvaluate->isChecked() ? 1 : 0;
    state->refreshPeriod = m_refreshPeriod;
    state->viewType = int(m_view->viewType());
    state->viewMode = int(m_view->viewMode());
    state->addressOrder = int(m_view->addressOrder());
}

void MemoryWindow::applyState()
{
    const MemoryWindowState *state = m_states.current();
    if (!state)
        return;
    m_view->beginUpdate();
    m_addressField->setText(state->addressText);
    m_sizeField->setText(state->sizeText);
    m_columnsField->setText(state->columnsText);
    if (const int index = m_memorySpaceBox->findText(state->addressSpace, Qt::MatchExactly); index >= 0)
        m_memorySpaceBox->setCurrentIndex(index);
    checkAction(WidthGroup, state->dataSize);
    m_autoEvaluate->setChecked(state->autoEvaluate != 0);
    setRefreshPeriod(state->refreshPeriod);
    if (groupAction(BaseGroup, state->viewType))
        setViewType(MemoryWindowView::ViewType(state->viewType));
    if (groupAction(ModeGroup, state->viewMode)) {
        checkAction(ModeGroup, state->viewMode);
        m_view->setViewMode(MemoryWindowView::ViewMode(state->viewMode));
    }
    if (groupAction(OrderGroup, state->addressOrder))
        checkAction(OrderGroup, state->addressOrder);
    m_view->endUpdate();
}

void MemoryWindow::fillMemorySpaces()
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    const QStringList names = debugger ? debugger->memorySpaces() : QStringList();
    if (names.isEmpty()) {
        m_memorySpaceBar->hide();
        return;
    }
    m_memorySpaceBar->show();
    const QString shown = m_memorySpaceBox->currentText();
    m_memorySpaceBox->clear();
    m_memorySpaceBox->addItems(names);
    if (const int index = m_memorySpaceBox->findText(shown, Qt::MatchExactly); index >= 0)
        m_memorySpaceBox->setCurrentIndex(index);
}

void MemoryWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    m_states.start(debugProjectNameOf(project, configuration));
    // The memory spaces are filled at a start that keeps the current state
    // too (the first one, or one after a session was read): otherwise a
    // target with spaces reads the empty space until the project changes.
    // Before switched, which stores the space shown into the state.
    if (m_memorySpaceBox->count() == 0) {
        fillMemorySpaces();
        if (const MemoryWindowState *state = m_states.current())
            if (const int index = m_memorySpaceBox->findText(state->addressSpace, Qt::MatchExactly); index >= 0)
                m_memorySpaceBox->setCurrentIndex(index);
    }
    switched(project, configuration);
}

void MemoryWindow::switched(ProjectElement *project, const QString &configuration)
{
    storeState();
    using Switch = ProjectStateList<MemoryWindowState>::Switch;
    const Switch change = m_states.switched(debugProjectNameOf(project, configuration));
    if (change == Switch::Stay)
        return;
    if (change == Switch::Apply)
        applyState();
    fillMemorySpaces();
    m_view->clear();
    m_byteCount = 0;
    m_evaluatePending = true;
}
