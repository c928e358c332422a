/*
 * Shows chosen debugger registers as a tree of groups, registers and bit fields, and lets the user
 * read, edit, reformat and locate them. addRegisterItem builds rows from the debugger's
 * descriptions; values arrive when a group or the whole tree is read, and readable rows are
 * blanked when the target runs. Commands for a register take the tree's current row and do their
 * work inside run. The paths of the shown registers live in the current window state, which the
 * chooser and the CPU group commands update. Text editing hangs on the item's editable flag, set
 * just before an editor opens and cleared when the edit is taken.
 */
#include "debugwindows/registerswindow.h"

#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/model/registermodel.h"
#include "debugwindows/registerschooserdialog.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindowicons.h"
#include "debugwindows/watchwindow.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/dropdownaction.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/simplepropertiesdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <vector>

using namespace registermodel;

namespace {

// The fill of the status texts shown in the empty list.
constexpr int statusTextFill = 3873;

// A row's position in propertyRows is the number that registerProperty and properties use: 0 to 4
// describe a register, 5 to 8 a bit field. A row inserted in the middle shifts the numbers after
// it, and the calls in properties must follow.
struct PropertyRow
{
    const char *key;
    const char *group;
    const char *title;
    const char *help;
};

// The read-only definitions of the properties dialog, made once.
const PropertyRow propertyRows[] = {
    {"name", "Register Properties", "(Name)", "The name of the register."},
    {"description", "Register Properties", "Description", "The description of the register."},
    {"address", "Register Properties", "Address", "The address of the register."},
    {"size", "Register Properties", "Size", "The size of the register."},
    {"access", "Register Properties", "Access", "Access the debugger has to the register."},
    {"name", "BitField Properties", "(Name)", "The name of the bitfield."},
    {"description", "BitField Properties", "Description", "The description of the bitfield."},
    {"bitoffset", "BitField Properties", "Bit Offset", "The bit offset of the bitfield."},
    {"bitsize", "BitField Properties", "Bit Size", "The number of bits in the bitfield."},
};

// The index is not checked, so callers must pass a valid position in propertyRows.
const PropertyClass *registerProperty(int index)
{
    // Built on the first call and kept until the program ends. Each definition has its own
    // allocation, so the pointers handed out do not depend on where the vector keeps its elements.
    static const std::vector<std::unique_ptr<PropertyClass>> definitions = [] {
        std::vector<std::unique_ptr<PropertyClass>> made;
        for (const PropertyRow &row : propertyRows)
            made.push_back(std::make_unique<PropertyClass>(QLatin1String(row.key), PropertyClass::String, QString(),
                                                           QLatin1String(row.group), QLatin1String(row.title),
                                                           QLatin1String(row.help), QString(), 0));
        return made;
    }();
    return definitions[std::size_t(index)].get();
}

// Joins the parts without adding a separator, so the setting must begin with a slash: window "W"
// and "/Show Digit Separator" give "Environment/W/Show Digit Separator". Without environment
// settings the result is null, which the users in this window treat as switched off.
EnvironmentPropertyValue *windowSetting(const char *windowName, const char *setting)
{
    if (!environmentSettings)
        return nullptr;
    return environmentSettings->setting(QStringLiteral("Environment/") + QLatin1String(windowName)
                                        + QLatin1String(setting));
}

// Gives the form used by the chooser and by the list of shown registers. Only the direct parent is
// added, so a bit-field row would yield "register/field"; pass group and register rows only.
QString pathOf(const QTreeWidgetItem *row)
{
    return row->parent() ? row->parent()->text(0) + QLatin1Char('/') + row->text(0) : row->text(0);
}

} // namespace

RegistersWindow::RegistersWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                                 const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, true)
{
    // Both settings are needed before buildActions, which takes the initial ticks of the options
    // menu from them, and before setHeaderColumns, which decides the number of columns.
    m_showAddress = windowSetting(windowName, "/Show Address Column");
    m_digitSeparator = windowSetting(windowName, "/Show Digit Separator");
    buildActions();
    m_list = new RegistersWindowListView(this);
    setTreeWidget(m_list);
    setEmptyText(QStringLiteral("No registers selected"));
    boxLayout()->addWidget(m_list, 100);
    setFocusProxy(m_list);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &RegistersWindow::customContextMenuRequested);
    connect(m_list, &QTreeWidget::itemClicked, this, &RegistersWindow::itemClicked);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RegistersWindow::itemDoubleClicked);
    connect(m_list, &QTreeWidget::itemChanged, this, &RegistersWindow::itemChanged);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &RegistersWindow::itemSelectionChanged);
    setHeaderColumns();
    // Makes the property definitions now instead of at the first use of the properties command.
    registerProperty(0);
}

RegistersWindow::~RegistersWindow()
{
    // The chooser is a child of the main window when there is one, so it would otherwise outlive
    // this window.
    deleteChooser();
}

// Creates a toolbar action, connects it to a slot of this window and files it under its text for
// action() to find. Actions appear on the toolbar in the order of the calls.
StudioAction *RegistersWindow::makeAction(const char *text, const QIcon &icon, const char *menuText, const char *tip,
                                          void (RegistersWindow::*slot)(), bool enabled, const char *objectName)
{
    // An action with an object name belongs to the parent widget if there is one. The connection
    // below still has this window as its receiver, so it ends with the window.
    QObject *owner = objectName && parentWidget() ? static_cast<QObject *>(parentWidget()) : this;
    auto *action = new StudioAction(QLatin1String(text), icon, QLatin1String(menuText), QKeySequence(), owner,
                                    objectName);
    action->setStatusTip(QLatin1String(tip));
    action->setEnabled(enabled);
    connect(action, &StudioAction::activated, this, slot);
    action->addTo(toolBar());
    // The text is the lookup key, so it must be unique among the actions: a second action with the
    // same text would replace the first in the map.
    m_actions.insert(QLatin1String(text), action);
    return action;
}

// Actions created disabled wait for a suitable state: itemSelectionChanged switches those that
// depend on the selected row, and setCPUActionsEnabled the two for the CPU groups.
void RegistersWindow::buildActions()
{
    makeAction("Choose Registers", registersWindowIcon("dropdown"), "&Choose registers", "Choose registers",
               &RegistersWindow::chooseRegisters, true);
    makeAction("Show CPU Registers", registersWindowIcon("cpuRegisters"), "&Show CPU registers",
               "Show all CPU register groups", &RegistersWindow::showCPURegistersGroup, false);
    makeAction("Hide CPU Registers", registersWindowIcon("hideCPURegisters"), "&Hide CPU registers",
               "Hide all CPU register groups", &RegistersWindow::hideCPURegistersGroup, false);
    toolBar()->addSeparator();
    makeAction("Force Read", registersWindowIcon("editGoTo"), "Force &Read",
               "Read the register overriding the access property.", &RegistersWindow::forceRead, false);
    makeAction("Refresh", registersWindowIcon("refresh"), "Re&fresh", "Refresh the register group.",
               &RegistersWindow::refresh, false);
    toolBar()->addSeparator();
    makeAction("Locate Memory", registersWindowIcon("locateMemory"), "Locate Memor&y",
               "Locate the memory window to selected register.", &RegistersWindow::locateMemory, false);
    makeAction("Add To Watch", registersWindowIcon("addToWatch"), "Add To &Watch",
               "Add register to the active watch window.", &RegistersWindow::addToWatch, false);
    toolBar()->addSeparator();
    makeAction("Properties", registersWindowIcon("properties"), "Pr&operties", "Focus properties in Properties Window.",
               &RegistersWindow::properties, false);
    // The stretch takes up the free width, which pushes the actions added after it to the far end
    // of the toolbar.
    toolBar()->rowLayout()->addStretch(100);
    makeAction("Copy To Clipboard", registersWindowIcon("editCopy"), "Copy To Clipboard",
               "Copies the contents of the Registers window to the clipboard", &RegistersWindow::copyToClipboard, true,
               "RegistersCopyToClipboard");
    makeAction("Export to Text Editor", registersWindowIcon("file"), "Export to Text Editor",
               "Exports the contents of the Registers window to a new text editor", &RegistersWindow::exportAsText,
               true, "RegistersExportAsText");
    toolBar()->addSeparator();
    m_displayOptions = new StudioPopupMenu(toolBar(), "registers-display-options");
    QAction *address = m_displayOptions->addAction(QStringLiteral("Show Address"), this, &RegistersWindow::showAddress);
    address->setCheckable(true);
    // Without the setting the entry starts unticked.
    address->setChecked(m_showAddress && m_showAddress->booleanValue());
    QAction *separator =
        m_displayOptions->addAction(QStringLiteral("Show Digit Separator"), this, &RegistersWindow::showDigitSeparator);
    separator->setCheckable(true);
    separator->setChecked(m_digitSeparator && m_digitSeparator->booleanValue());
    auto *options = new DropdownAction(QStringLiteral("Display Options"), registersWindowIcon("options"), QString(),
                                       QKeySequence(), this, m_displayOptions, nullptr, false, 0);
    options->addTo(toolBar());
}

// Returns null for an unknown text. Callers here use the result directly, so a text changed in
// buildActions must be changed in those calls too.
StudioAction *RegistersWindow::action(const char *text) const
{
    return m_actions.value(QLatin1String(text));
}

// Title and perspective must both match exactly: "Registers 2", or "Registers 1" in another
// perspective, gets the plain site.
QString RegistersWindow::defaultDockSite(const QString &title, const QString &perspective)
{
    if (perspective == QLatin1String("Debug") && title == QLatin1String("Registers 1"))
        return QStringLiteral("^DockRightBottom");
    return QStringLiteral("DockRightBottom");
}

// Without a connected target only the message for the empty list is renewed and the rows stay as
// they are.
void RegistersWindow::updateDisplay()
{
    m_list->setEmptyMessage(QStringLiteral("No registers selected"), statusTextFill, -1.0);
    if (debugWindowHost()->isTargetConnected())
        readAllRegisters();
}

// Blanks the value text of readable rows, as their values may change while the target runs. Only
// the text goes; the stored value stays in the row.
void RegistersWindow::targetExecuting()
{
    DisplayWindow::targetExecuting();
    // Write-only rows show what was written, which a run does not change.
    for (QTreeWidgetItemIterator row(m_list); *row; ++row)
        if (auto *value = dynamic_cast<BitFieldListViewItemBase *>(*row); value && value->access <= 1)
            value->setText(BitFieldListViewItemBase::ValueColumn, QString());
}

// Reads group by group; each group decides which of its registers may be read.
void RegistersWindow::readAllRegisters()
{
    for (int g = 0; g < m_list->topLevelItemCount(); ++g)
        if (auto *group = dynamic_cast<RegisterGroupListItem *>(m_list->topLevelItem(g)))
            group->readRegisters();
    // No row is current afterwards, so commands that need one do nothing until the user picks a
    // row again.
    m_list->setCurrentItem(nullptr);
    m_list->fitColumnsAndStretch(0);
}

// Gives two columns, or three when the address setting is on. Needs m_list, so the constructor
// calls it after creating the tree. Rows carry their address text in either case.
void RegistersWindow::setHeaderColumns()
{
    QStringList labels{QStringLiteral("Name"), QStringLiteral("Value")};
    if (m_showAddress && m_showAddress->booleanValue())
        labels << QStringLiteral("Address");
    m_list->setColumnCount(int(labels.size()));
    m_list->setHeaderLabels(labels);
}

// Builds the row of one register and its bit-field rows from the debugger's description. Nothing
// is read from the target here; callers read the group or the tree once the rows exist.
void RegistersWindow::addRegisterItem(QTreeWidgetItem *group, const DebuggerRegister *description)
{
    // The description's value is the register number of a CPU register and the memory address of
    // others, not the register's contents.
    auto *row = new RegistersWindowListViewItem(group, description->value, description->size, description->name,
                                                description->access, m_digitSeparator);
    row->source = description;
    if (!description->description.isEmpty())
        row->description = description->description;
    row->cpuRegister = description->isCPURegister;
    row->direct = description->isMapped;
    row->floating = description->isFloating;
    row->showsAddress = description->showsAddress;
    row->setText(BitFieldListViewItemBase::AddressColumn,
                 addressColumnText(description->value, description->isCPURegister, description->showsAddress));
    int count = 0;
    // bitFields cannot be called on a const object, hence the cast. It reports the number of
    // fields through count, and the loop also copes with a null array.
    const BitFieldDescription *fields = const_cast<DebuggerRegister *>(description)->bitFields(count);
    for (int i = 0; i < count && fields; ++i) {
        const BitFieldDescription &field = fields[i];
        // Capped before the conversion to int, so a huge unsigned start cannot turn negative:
        // 0xFFFFFFFF becomes 0x7FFFFFFF and not -1. The width is treated alike.
        const int offset = int(qMin<quint32>(field.start, 0x7FFFFFFF));
        const int width = int(qMin<quint32>(field.size, 0x7FFFFFFF));
        BitFieldListViewItemBase *child = nullptr;
        // Enumerators are tested before the width, so a one-bit field with named values gets the
        // combo box and not a check box. Without enumerators, width 1 gives a check box and other
        // widths a text row.
        if (!field.enumerations.empty()) {
            auto *controller = new BitFieldControllerListItem(row, offset, width, field.name, description->access);
            for (const EnumValue &enumerator : field.enumerations)
                controller->addEnumerator(enumerator.name, qint64(enumerator.value));
            child = controller;
        } else if (width == 1) {
            child = new BitFieldCheckedListItem(row, offset, field.name, description->access);
        } else {
            child = new BitFieldListItem(row, offset, width, field.name, description->access);
        }
        if (!field.description.isEmpty())
            child->description = field.description;
        child->floating = row->floating;
        child->setText(BitFieldListViewItemBase::AddressColumn, bitRangeText(offset, width));
    }
}

bool RegistersWindow::isCPURegisterGroup(const QString &name)
{
    return registermodel::isCPURegisterGroup(name);
}

// --- Formats and reads

void RegistersWindow::setCurrentFormat(int format)
{
    // Only register rows and plain bit fields take a format. For an enumerated field, a check box,
    // a group or no current row nothing happens.
    QTreeWidgetItem *row = m_list->currentItem();
    if (auto *reg = dynamic_cast<RegistersWindowListViewItem *>(row))
        reg->setFormat(format);
    else if (auto *field = dynamic_cast<BitFieldListItem *>(row))
        field->setFormat(format);
}

// The numbers are format codes and not all of them are bases: 10 is decimal, 11 unsigned and 1
// ASCII.
void RegistersWindow::showAsBinary() { run([this] { setCurrentFormat(2); }); }
void RegistersWindow::showAsOctal() { run([this] { setCurrentFormat(8); }); }
void RegistersWindow::showAsDecimal() { run([this] { setCurrentFormat(10); }); }
void RegistersWindow::showAsUnsigned() { run([this] { setCurrentFormat(11); }); }
void RegistersWindow::showAsHexadecimal() { run([this] { setCurrentFormat(16); }); }
void RegistersWindow::showAsAscii() { run([this] { setCurrentFormat(1); }); }

void RegistersWindow::forceRead()
{
    // Works on a register row only. With one of its bit fields current nothing is read, as the
    // register itself has to be picked.
    run([this] {
        if (auto *reg = dynamic_cast<RegistersWindowListViewItem *>(m_list->currentItem()))
            reg->read(true);
    });
}

void RegistersWindow::refresh()
{
    // With a group current only that group is read. From a register's context menu the current row
    // is no group, so the whole tree is read.
    run([this] {
        if (auto *group = dynamic_cast<RegisterGroupListItem *>(m_list->currentItem()))
            group->readRegisters();
        else
            readAllRegisters();
    });
}

// --- Commands on the current register

void RegistersWindow::locateMemory()
{
    run([this] {
        auto *reg = dynamic_cast<RegistersWindowListViewItem *>(m_list->currentItem());
        DebugWindowSet *set = DebugWindowSet::instance();
        // The cast gives null when there is no active memory window, and the command then ends
        // quietly.
        auto *memory = set ? qobject_cast<MemoryWindow *>(set->activeMemoryWindow()) : nullptr;
        if (!reg || !memory)
            return;
        // The memory window moves only if confirmDisplay agrees, but it is brought forward either
        // way. The prefix is added after toUpper so that it keeps its small x: address 0x4002100c
        // with 4 bytes is passed as "0x4002100C" and "4".
        if (memory->confirmDisplay(reg->numberOrOffset, quint64(reg->sizeOrWidth)))
            memory->update(QStringLiteral("0x") + QString::number(reg->numberOrOffset, 16).toUpper(),
                           QString::number(reg->sizeOrWidth));
        debugWindowHost()->showWindow(memory);
    });
}

void RegistersWindow::addToWatch()
{
    run([this] {
        auto *reg = dynamic_cast<RegistersWindowListViewItem *>(m_list->currentItem());
        WatchWindow *watch = WatchWindow::currentWatchWindow();
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!reg || !watch)
            return;
        // The expression depends on the word size, taken as 4 bytes when there is no debugger.
        const QString expression =
            watchExpression(reg->numberOrOffset, reg->sizeOrWidth, debugger ? debugger->wordSize() : 4);
        // Empty when no expression can be formed for this address and size. itemSelectionChanged
        // makes the same test to enable the action, but the context menu offers the entry without
        // it.
        if (expression.isEmpty())
            return;
        watch->addWatch(Path(), 0, reg->text(0), expression);
        debugWindowHost()->showWindow(watch);
    });
}

void RegistersWindow::properties()
{
    run([this] {
        QTreeWidgetItem *row = m_list->currentItem();
        // Gives the owning register for a bit-field row and the row itself for a register, so both
        // kinds work from here on. A group row or no row gives null.
        RegistersWindowListViewItem *reg = registerRowOf(row);
        if (!reg)
            return;
        PropertyValueList values(false);
        QStringList shown;
        // Feeds two outputs at once: values for the dialog, and shown as a flat list of key and
        // text in turn for m_runProperties.
        const auto add = [&values, &shown](int definition, const QString &text) {
            auto value = std::make_unique<SimplePropertyValue>(registerProperty(definition), text);
            value->setReadOnly(true);
            values.append(value.release());
            shown << QLatin1String(propertyRows[definition].key) << text;
        };
        // valueRowOf also returns register rows, so the comparison with reg is what singles out a
        // bit field. Its properties come first, followed by those of its register.
        if (auto *field = valueRowOf(row); field && field != reg) {
            add(5, field->text(0));
            if (!field->description.isEmpty())
                add(6, field->description);
            add(7, QString::number(field->numberOrOffset));
            add(8, QString::number(field->sizeOrWidth));
        }
        add(0, reg->text(0));
        if (!reg->description.isEmpty())
            add(1, reg->description);
        // For a CPU register this number is a register number, so no address is listed.
        if (!reg->cpuRegister)
            add(2, QStringLiteral("0x") + QString::number(reg->numberOrOffset, 16));
        add(3, QString::number(reg->sizeOrWidth));
        add(4, reg->accessText());
        // When set, this function receives the collected properties in place of the modal dialog.
        if (m_runProperties) {
            m_runProperties(shown);
            return;
        }
        QWidget *parent = guiHost() && guiHost()->mainWindow() ? guiHost()->mainWindow() : window();
        SimplePropertiesDialog dialog(QStringLiteral("Set register properties"), parent, &values);
        dialog.setCaption(QStringLiteral("Register Properties"));
        dialog.exec();
    });
}

void RegistersWindow::exportAsText()
{
    run([this] { exportToTextEditor(QStringLiteral("Registers")); });
}

void RegistersWindow::copyToClipboard()
{
    run([this] { ListViewPrinter::copyToClipboard(); });
}

// Without the setting nothing is toggled, but the window is still updated.
void RegistersWindow::showAddress()
{
    run([this] {
        if (m_showAddress)
            m_showAddress->setValue(!m_showAddress->booleanValue());
        switched(nullptr, QString());
        updateDisplay();
    });
}

// The rows were given this same setting object when they were built, so none has to be told of the
// change. With a target connected, updateDisplay reads them again and so shows them in the new
// form.
void RegistersWindow::showDigitSeparator()
{
    run([this] {
        if (m_digitSeparator)
            m_digitSeparator->setValue(!m_digitSeparator->booleanValue());
        updateDisplay();
    });
}

void RegistersWindow::hideRegisterGroup()
{
    run([this] {
        if (auto *group = dynamic_cast<RegisterGroupListItem *>(m_list->currentItem()))
            removeGroupItem(group);
    });
}

// The index is the position in the field's list of enumerators. It applies to the tree's current
// row, and nothing happens if that is not an enumerated field.
void RegistersWindow::activated(int index)
{
    run([this, index] {
        if (BitFieldControllerListItem *row = dynamic_cast<BitFieldControllerListItem *>(m_list->currentItem()))
            row->selectIndex(index);
    });
}

// --- Mouse and edits

void RegistersWindow::itemClicked(QTreeWidgetItem *item, int column)
{
    if (column != BitFieldListViewItemBase::ValueColumn || !item)
        return;
    run([this, item, column] {
        if (auto *bit = dynamic_cast<BitFieldCheckedListItem *>(item)) {
            // Qt has already flipped the box when the click arrives, so comparing it with the
            // stored value tells whether this click changed it. With value 1 and the box now
            // clear, ticked is 0 and "0" is written; a click beside the box gives 1 and 1 and
            // writes nothing. A row without a known value is written in any case.
            const quint64 ticked = item->checkState(column) == Qt::Checked ? 1 : 0;
            if (!bit->hasValue || bit->value != ticked) {
                bit->writeText(ticked ? QStringLiteral("1") : QStringLiteral("0"));
                return;
            }
        }
        // Changing flags makes the tree report an item change, which must not be mistaken for an
        // edit.
        const QSignalBlocker blocker(m_list);
        if (item->flags() & Qt::ItemIsEditable) {
            // The release that ends a double click also reports a click:
            // the editor it opened stays.
            if (!m_list->isEditing())
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        } else if (dynamic_cast<BitFieldControllerListItem *>(item)) {
            // An enumerated field opens its combo box on a single click, while other rows wait for
            // a double click.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_list->editItem(item, column);
        }
    });
}

// Makes the value cell editable for this one edit and opens its editor. Read-only rows are turned
// away here.
void RegistersWindow::itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    auto *row = valueRowOf(item);
    if (column != BitFieldListViewItemBase::ValueColumn || !row || row->isReadOnly())
        return;
    {
        // The block covers only the flag change. It ends before the editor opens, so the finished
        // edit still reaches itemChanged.
        const QSignalBlocker blocker(m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_list->editItem(item, column);
}

// Receives changes made by the user and by the program alike. The editable flag tells them apart:
// it is set for an edit, whereas a text set on a row without it is ignored here.
void RegistersWindow::itemChanged(QTreeWidgetItem *item, int column)
{
    auto *row = valueRowOf(item);
    if (column != BitFieldListViewItemBase::ValueColumn || !row || !(item->flags() & Qt::ItemIsEditable))
        return;
    {
        // The flag goes before the value is written, because the write can show a new text in the
        // row. That change then finds no flag and stops above instead of starting another write.
        const QSignalBlocker blocker(m_list);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    // Copied now, since the write may replace the text in the cell.
    const QString text = item->text(column);
    run([row, text] { row->writeText(text); });
}

void RegistersWindow::itemSelectionChanged()
{
    run([this] {
        // An empty selection leaves the actions as they were; the commands check the current row
        // themselves.
        const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
        if (selected.isEmpty())
            return;
        QTreeWidgetItem *row = selected.first();
        {
            // A newly selected row must be opened for editing again before its text counts as an
            // edit.
            const QSignalBlocker blocker(m_list);
            row->setFlags(row->flags() & ~Qt::ItemIsEditable);
        }
        auto *reg = dynamic_cast<RegistersWindowListViewItem *>(row);
        const bool group = dynamic_cast<RegisterGroupListItem *>(row) != nullptr;
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        // A CPU register has no address to watch, and for others the size must allow an expression
        // at all.
        const bool watchable = reg && !reg->cpuRegister
                               && !watchExpression(reg->numberOrOffset, reg->sizeOrWidth,
                                                   debugger ? debugger->wordSize() : 4)
                                       .isEmpty();
        // Refresh on the toolbar is for groups only, while Properties also serves bit fields,
        // whose owning register it finds itself.
        action("Force Read")->setEnabled(reg != nullptr);
        action("Refresh")->setEnabled(group);
        action("Locate Memory")->setEnabled(reg && !reg->cpuRegister);
        action("Add To Watch")->setEnabled(watchable);
        action("Properties")->setEnabled(!group);
    });
}

// Register rows get the formats and the register commands, plain bit fields the formats and
// Properties, and groups only the hide command. For other rows the menu stays empty.
void RegistersWindow::fillContextMenu(QMenu *menu)
{
    QTreeWidgetItem *row = m_list->currentItem();
    const bool reg = dynamic_cast<RegistersWindowListViewItem *>(row) != nullptr;
    if (reg || dynamic_cast<BitFieldListItem *>(row)) {
        menu->addAction(registersWindowIcon("viewBase2"), QStringLiteral("Binary"), this, &RegistersWindow::showAsBinary);
        menu->addAction(registersWindowIcon("viewBase8"), QStringLiteral("Octal"), this, &RegistersWindow::showAsOctal);
        menu->addAction(registersWindowIcon("viewSigned"), QStringLiteral("Decimal"), this,
                        &RegistersWindow::showAsDecimal);
        menu->addAction(registersWindowIcon("viewBase16"), QStringLiteral("Hexadecimal"), this,
                        &RegistersWindow::showAsHexadecimal);
        menu->addAction(registersWindowIcon("viewBase10"), QStringLiteral("Unsigned"), this,
                        &RegistersWindow::showAsUnsigned);
        menu->addAction(registersWindowIcon("character"), QStringLiteral("Character"), this,
                        &RegistersWindow::showAsAscii);
        menu->addSeparator();
        if (reg) {
            menu->addAction(registersWindowIcon("editGoTo"), QStringLiteral("Force Read"), this,
                            &RegistersWindow::forceRead);
            menu->addAction(registersWindowIcon("blueCircleRefresh"), QStringLiteral("Refresh"), this,
                            &RegistersWindow::refresh);
            menu->addSeparator();
            menu->addAction(registersWindowIcon("locateMemory"), QStringLiteral("Locate Memory"), this,
                            &RegistersWindow::locateMemory);
            menu->addAction(registersWindowIcon("addToWatch"), QStringLiteral("Add To Watch"), this,
                            &RegistersWindow::addToWatch);
            menu->addSeparator();
        }
        StudioAction *properties = action("Properties");
        // This is the toolbar's own action and not a copy, so enabling it here enables the toolbar
        // button too.
        properties->setEnabled(true);
        menu->addAction(properties);
    } else if (dynamic_cast<RegisterGroupListItem *>(row)) {
        menu->addAction(registersWindowIcon("hideRegisterGroup"), QStringLiteral("Hide Register Group"), this,
                        &RegistersWindow::hideRegisterGroup);
    }
    // The loop also reaches the shared Properties action, so a shortcut given to it elsewhere
    // would be lost once this menu is filled.
    for (QAction *entry : menu->actions())
        entry->setShortcut(QKeySequence());
}

void RegistersWindow::customContextMenuRequested(const QPoint &pos)
{
    // The menu lives only for this call. The entries it created go with it, while the shared
    // Properties action has another owner and stays.
    StudioPopupMenu menu(this);
    fillContextMenu(&menu);
    // An empty menu is not opened, as happens for enumerated fields, check boxes and clicks with
    // no current row.
    if (menu.actions().isEmpty())
        return;
    // A scroll area reports the position in viewport coordinates, so the viewport must do the
    // mapping; using the tree would be off by the header's height.
    menu.exec(m_list->viewport()->mapToGlobal(pos));
}

// --- Show and hide the CPU registers

void RegistersWindow::showCPURegistersGroup()
{
    run([this] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!debugger)
            return;
        // Counts only the groups inserted by this call, so new groups go to the top in the order
        // of the names: the first to index 0, the next to index 1.
        int n = 0;
        for (const QString &name : std::as_const(m_cpuGroupNames)) {
            const QList<DebuggerRegister *> *registers = debugger->registersOfGroup(name);
            // Groups already in the tree are skipped, which keeps a second call from adding them
            // or their paths twice.
            if (findGroupItem(name) || !registers)
                continue;
            auto *group = new RegisterGroupListItem(name);
            m_list->insertTopLevelItem(n++, group);
            group->setFont(0, m_list->font());
            for (const DebuggerRegister *reg : *registers) {
                addRegisterItem(group, reg);
                // Recorded so that the chooser shows these registers as ticked. Without a current
                // state the rows still appear but are not recorded.
                if (RegistersWindowState *state = m_states.current())
                    state->shown << name + QLatin1Char('/') + reg->name;
            }
            // Must follow the loop, since it reads only the rows that exist by then.
            group->readRegisters();
            group->setExpanded(true);
        }
    });
}

void RegistersWindow::hideCPURegistersGroup()
{
    run([this] {
        // Names whose group is not in the tree are passed over, so hiding twice does no harm.
        for (const QString &name : std::as_const(m_cpuGroupNames))
            if (RegisterGroupListItem *group = findGroupItem(name))
                removeGroupItem(group);
    });
}

void RegistersWindow::setCPUActionsEnabled(bool enabled)
{
    action("Show CPU Registers")->setEnabled(enabled);
    action("Hide CPU Registers")->setEnabled(enabled);
}

// --- Choosing registers

void RegistersWindow::chooseRegisters()
{
    run([this] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        RegistersWindowState *state = m_states.current();
        if (!debugger || !state)
            return;
        // The rows are rebuilt below, so what was open is remembered by name. With "Core" and its
        // register "R0" open, expanded holds "Core" and "Core/R0".
        QStringList collapsed, expanded;
        for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = m_list->topLevelItem(g);
            if (!group->isExpanded()) {
                // Open registers inside a closed group are not remembered and come back closed.
                collapsed << group->text(0);
                continue;
            }
            expanded << group->text(0);
            for (int i = 0; i < group->childCount(); ++i)
                if (group->child(i)->isExpanded())
                    expanded << pathOf(group->child(i));
        }
        // The dialog is made once and kept. Ticking it from the state again removes marks left
        // over from a cancelled run and takes in groups shown or hidden since.
        if (m_chooser) {
            m_chooser->setSelectedRegisters(state->shown);
        } else {
            QWidget *parent = guiHost() && guiHost()->mainWindow() ? guiHost()->mainWindow() : window();
            m_chooser = new RegistersChooserDialog(debugger, state->shown, parent);
        }
        // When m_runChooser is set it decides the result in place of the modal dialog.
        const int result = m_runChooser ? m_runChooser(m_chooser) : m_chooser->exec();
        // The pointer is tested again because the dialog may have been deleted while its event
        // loop ran. On cancel the tree and the state stay untouched.
        if (result != QDialog::Accepted || !m_chooser)
            return;
        state->shown = m_chooser->selectedRegisters();
        // Destroys the old rows, so from here on groups and registers may be looked up only by
        // name.
        m_list->clear();
        m_list->setUpdatesEnabled(false);
        // A path that does not split into exactly a group and a register is left out of the tree.
        for (const QString &path : std::as_const(state->shown))
            if (const QStringList parts = pathParts(path); parts.size() == 2)
                addRegister(parts[0], parts[1]);
        // Tests for the formerly closed groups rather than the open ones, so a newly chosen group
        // starts open.
        for (int g = 0; g < m_list->topLevelItemCount(); ++g)
            if (!collapsed.contains(m_list->topLevelItem(g)->text(0)))
                m_list->topLevelItem(g)->setExpanded(true);
        // One part names a group, two parts a register. A row that was not chosen again is not
        // found and is skipped.
        for (const QString &path : std::as_const(expanded)) {
            const QStringList parts = pathParts(path);
            QTreeWidgetItem *row = parts.size() == 2   ? findRegisterItem(parts[0], parts[1])
                                   : parts.size() == 1 ? static_cast<QTreeWidgetItem *>(findGroupItem(parts[0]))
                                                       : nullptr;
            if (row)
                row->setExpanded(true);
        }
        m_list->fitColumnsAndStretch(0);
        m_list->setUpdatesEnabled(true);
        // Comes last, because the rebuilt rows have no values until they are read.
        readAllRegisters();
    });
}

RegistersChooserDialog *RegistersWindow::chooser() const
{
    return m_chooser.data();
}

// Deleting null does nothing, so this may be called before a chooser exists or more than once. The
// next chooseRegisters then makes a new dialog from the debugger's groups at that time.
void RegistersWindow::deleteChooser()
{
    delete m_chooser.data();
    m_chooser = nullptr;
}
