/*
 * Turns one breakpoint row into a list of named values and runs a dialog over them. A fixed table
 * of keys yields one definition for each key, and breakpointPropertyValues pairs those definitions
 * with text read from the row's record. An edit goes straight into that record, so
 * breakpointProperties copies the record first, puts the copy back when the dialog is not
 * accepted, and otherwise hands the row to reapplyBreakpoint. The key is the link between these
 * stages: it must be spelled alike in the table, in the add calls and in
 * BreakpointRecord::applyProperty.
 */
#include "debugwindows/breakpointproperties.h"

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "project/propertyclass.h"
#include "properties/propertylistview.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/studiodialog.h"

#include <QVBoxLayout>

namespace {

struct DefinitionRow
{
    const char *key;
    PropertyClass::Type type;
    const char *group;
    const char *title;
    const char *help;
};

// The order here becomes the order of all(). The keys "hardware", "trigger" and "action" must
// stay, because their definitions are looked up and given choices without a null test.
const DefinitionRow definitionRows[] = {
    {"filename", PropertyClass::FileName, "Persistent", "File Name", "The source file name the breakpoint is set on."},
    {"linenumber", PropertyClass::Integer, "Persistent", "Line Number", "The line number the breakpoint is set on."},
    {"expression", PropertyClass::String, "Persistent", "Expression", "The expression the breakpoint is set on."},
    {"count", PropertyClass::Integer, "Persistent", "Ignore Count", "The number of times to ignore the breakpoint."},
    {"useHW", PropertyClass::Boolean, "Persistent", "Use Hardware Breakpoint",
     "Use a hardware breakpoint rather than a software breakpoint."},
    {"hardware", PropertyClass::Enumeration, "Persistent", "Hardware Breakpoint", "The hardware breakpoint to use."},
    {"trigger", PropertyClass::Enumeration, "Persistent", "Trigger Type", "Specify the breakpoint trigger type."},
    {"action", PropertyClass::Enumeration, "Persistent", "Action Type", "Specify the breakpoint action."},
    {"permanent", PropertyClass::Boolean, "Persistent", "Permanent Breakpoint",
     "Shows whether the breakpoint is permanent."},
    {"stopAll", PropertyClass::Boolean, "Persistent", "Stop All Breakpoint", "Stop all when the breakpoint is hit."},
    {"currentcount", PropertyClass::Integer, "Current", "Ignore Count Value", "The current ignore count value."},
    {"currentaddress", PropertyClass::String, "Current", "Start Address", "The start address of the breakpoint."},
    {"currentsize", PropertyClass::Integer, "Current", "Size", "The size of the breakpoint."},
    {"currentmisc", PropertyClass::String, "Current", "Other", "Other information on the breakpoint."},
    {"currentreason", PropertyClass::String, "Current", "Reason", "Reason for no current breakpoint."},
};

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The dialog that lists the values and lets the user change them; the
// values write through to the row as they are edited.
class BreakpointPropertiesDialog : public StudioDialog
{
public:
    BreakpointPropertiesDialog(QWidget *parent, PropertyValueList *values)
        : StudioDialog(parent, nullptr, true, "Breakpoint Properties Dialog", 50)
    {
        setCaption(QStringLiteral("Breakpoint Properties"));
        addTitle(QStringLiteral("Set breakpoint properties"));
        auto *layout = new QVBoxLayout(mainFrame());
        layout->setContentsMargins(10, 10, 10, 10);
        m_view = new PropertyListView(mainFrame(), values, "breakpoint-properties");
        layout->addWidget(m_view, 100);
        setButtons(0x2101, 0x4202);
    }

    PropertyListView *view() const { return m_view; }

private:
    PropertyListView *m_view;
};

} // namespace

BreakpointPropertyDefinitions::BreakpointPropertyDefinitions()
{
    // Each definition has its own heap allocation, so its address holds while the vector grows;
    // the property values keep that address.
    for (const DefinitionRow &row : definitionRows)
        m_definitions.push_back(std::make_unique<PropertyClass>(
            QLatin1String(row.key), row.type, QString(), QLatin1String(row.group), QLatin1String(row.title),
            QLatin1String(row.help), QString(), 0));
}

// Defined here because the header only declares PropertyClass, and destroying the unique pointers
// needs the complete type.
BreakpointPropertyDefinitions::~BreakpointPropertyDefinitions() = default;

PropertyClass *BreakpointPropertyDefinitions::find(const QString &key) const
{
    for (const auto &definition : m_definitions)
        if (definition->name() == key)
            return definition.get();
    return nullptr;
}

// The row is borrowed, so it must live for as long as edits can arrive through this value.
BreakpointPropertyValue::BreakpointPropertyValue(const PropertyClass *definition, BreakpointListItem *row,
                                                 const QString &text, bool readOnly)
    : PropertyValue(definition), m_row(row), m_text(text)
{
    setReadOnly(readOnly);
}

BreakpointPropertyValue::~BreakpointPropertyValue() = default;

std::unique_ptr<PropertyValue> BreakpointPropertyValue::clone() const
{
    // The copy takes the current text and is bound to the same row, so an edit made through the
    // copy also reaches that row's record.
    return std::make_unique<BreakpointPropertyValue>(propertyClass(), m_row, m_text, isReadOnly());
}

void BreakpointPropertyValue::setPropertyValue(const QString &text)
{
    m_text = text;
    // The text is kept even when the record turns it down. The row is redrawn only when
    // applyProperty reports success, so propertyValue() can differ from what the row shows.
    if (m_row && propertyClass() && m_row->record().applyProperty(propertyClass()->name(), text))
        m_row->updateText();
}

std::unique_ptr<PropertyValueList> BreakpointWindow::breakpointPropertyValues(BreakpointListItem *row) const
{
    // The texts are a snapshot: later changes to the record do not reach values already made. A
    // null row gives an empty list, not a null pointer.
    auto values = std::make_unique<PropertyValueList>();
    if (!row)
        return values;
    const BreakpointRecord &record = row->record();
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    const auto add = [&](const char *key, const QString &text, bool readOnly = false) {
        values->append(std::make_unique<BreakpointPropertyValue>(m_definitions->find(QLatin1String(key)), row, text,
                                                                 readOnly));
    };
    const auto setChoices = [&](const char *key, const QStringList &choices) {
        m_definitions->find(QLatin1String(key))->setChoices(choices);
    };
    add("filename", record.file.toString());
    add("linenumber", record.line == -1 ? QString() : QString::number(record.line));
    add("count", QString::number(record.ignoreCount));
    add("useHW", yesNo(record.useHardware));
    // Choices belong to the shared definition, not to this value. Setting an empty list when there
    // is no debugger keeps an earlier debugger's choices from lingering.
    setChoices("hardware", debugger ? debugger->breakpointActionArguments(QString()) : QStringList());
    add("hardware", record.hardware);
    add("expression", record.expression);
    // "Default" comes first and does not depend on a debugger, so this list has at least one
    // choice.
    setChoices("trigger", QStringList{QStringLiteral("Default")} + (debugger ? debugger->triggerTypes() : QStringList()));
    add("trigger", record.trigger);
    setChoices("action", debugger ? debugger->breakpointActions() : QStringList());
    add("action", record.action);
    add("permanent", yesNo(record.permanent), true);
    add("stopAll", yesNo(record.stopAll));
    const DebuggerBreakpoint *placed = row->currentDebuggerBreakpoint();
    // Measured values need a placement that is really set; otherwise the stored message, if there
    // is one, takes their place. A start address of 4096 shows as "0x1000".
    if (placed && placed->isSet) {
        add("currentcount", QString::number(placed->currentIgnoreCount()), true);
        add("currentaddress", QStringLiteral("0x") + QString::number(placed->startAddress(), 16), true);
        add("currentsize", QString::number(placed->size()), true);
    } else if (!record.message.isEmpty()) {
        add("currentreason", record.message, true);
    }
    return values;
}

void BreakpointWindow::breakpointProperties()
{
    guarded([&] {
        // Exception rows are filtered out here, since their record is not marked as a breakpoint.
        BreakpointListItem *row = asBreakpointItem(selectedRow());
        if (!row)
            return;
        std::unique_ptr<PropertyValueList> values = breakpointPropertyValues(row);
        if (values->isEmpty())
            return;
        // The values write through while the dialog runs: a cancelled
        // dialog puts the stored fields back and leaves the placement alone.
        const BreakpointRecord stored = row->record();
        // The dialog borrows the values. It is declared after them and so destroyed before them.
        BreakpointPropertiesDialog dialog(parentWidget() ? parentWidget() : this, values.get());
        if (runDialog(&dialog) != QDialog::Accepted) {
            // The whole record is assigned back, which covers whatever mix of fields was edited.
            // The text needs refreshing too, because successful edits already changed it.
            row->record() = stored;
            row->updateText();
            return;
        }
        // The edits are already in the record at this point. Reapplying also enables the row, even
        // if it was disabled when the dialog opened.
        reapplyBreakpoint(row);
    });
}
