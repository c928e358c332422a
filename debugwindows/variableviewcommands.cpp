// The commands a user gives on a row of a variable view: formats, display
// modes, expansion, editing, the data commands, locating, properties and
// deleting watches.

#include "debugwindows/variableview.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/elementcountdialog.h"
#include "debugwindows/model/valuetext.h"
#include "debugwindows/variableviewitem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/simplepropertiesdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

int arrayPromptSize()
{
    const EnvironmentPropertyValue *setting =
        environmentSetting(QStringLiteral("Environment/Debugger/Array Elements Prompt Size"));
    return setting ? setting->intValue() : 0;
}

// The property definitions of a row, shared by every view; "bitSize" is
// defined but not listed.
struct VariablePropertyRow
{
    const char *key, *group, *title, *description;
};

constexpr VariablePropertyRow variablePropertyRows[] = {
    {"name", "Expression Properties", "(Name)", "The name of the expression."},
    {"expression", "Expression Properties", "Expression", "The expression."},
    {"type", "Expression Properties", "Type", "The type of the expression."},
    {"address", "Expression Properties", "Address", "The address of the expression."},
    {"byteSize", "Expression Properties", "Size In Bytes", "The size of the expression in bytes."},
    {"bitSize", "Expression Properties", "Size In Bits", "The size of the expression in bits."},
    {"value", "Expression Properties", "Value", "The value of the expression."},
    {"previousValue", "Expression Properties", "Previous Value",
     "The previously displayed value of the expression."},
    {"filename", "Context Properties", "Filename", "The filename context in which to evaluate the expression."},
    {"linenumber", "Context Properties", "Line number", "The line number context in which to evaluate the expression."},
};

// The definitions, made on first use.
const PropertyClass *variablePropertyClass(const char *key)
{
    static const std::vector<std::unique_ptr<PropertyClass>> definitions = [] {
        std::vector<std::unique_ptr<PropertyClass>> made;
        int order = 0;
        for (const VariablePropertyRow &row : variablePropertyRows) {
            const bool line = std::strcmp(row.key, "linenumber") == 0;
            made.push_back(std::make_unique<PropertyClass>(
                QLatin1String(row.key), line ? PropertyClass::Integer : PropertyClass::String, QString(),
                QLatin1String(row.group), QLatin1String(row.title), QLatin1String(row.description),
                line ? QStringLiteral("0") : QString(), order++));
        }
        return made;
    }();
    for (const auto &definition : definitions)
        if (definition->name() == QLatin1String(key))
            return definition.get();
    return nullptr;
}

// The keys of the listed values, in the order of propertyValues.
const char *const variablePropertyKeys[] = {"name",  "expression",    "type",     "address",   "byteSize",
                                            "value", "previousValue", "filename", "linenumber"};

// What a user typed into a row's Value cell as a value of the row's kind:
// the character's code in the character format, else a number (or "true",
// "false") of the row's kind read strictly, else what the debugger makes of
// the text as an expression; none when it is neither.
std::optional<DebugValue> typedValue(const VariableViewItem *row, int format, const QString &text,
                                     DebugContext &location)
{
    if (format == 1) {
        const quint64 code = text.isEmpty() ? 0 : text.at(0).unicode();
        return row->value.kind() == DebugValue::Signed ? DebugValue(qint64(code), row->value.size())
                                                       : DebugValue(code, row->value.size());
    }
    if (row->value.kind() == DebugValue::Marker)
        return DebugValue(row->value, text);
    if (std::optional<DebugValue> value = DebugValue::fromTypedText(row->value, text))
        return value;
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    DebugValue evaluated;
    try {
        if (debugger && !text.trimmed().isEmpty() && debugger->evaluate(&location, text, evaluated))
            return evaluated;
    } catch (const ParserException &) {
        // Not an expression the debugger knows.
    }
    return std::nullopt;
}

} // namespace

void VariableView::guarded(const std::function<void()> &command)
{
    runDebugWindowAction(command);
}

// --- Formats

void VariableView::applyFormat(int format, bool on)
{
    if (!on || m_updatingActions)
        return;
    if (VariableViewItem *row = selectedRow())
        row->setFormatRecursive(format);
}

void VariableView::showAsBinary(bool on) { applyFormat(2, on); }
void VariableView::showAsOctal(bool on) { applyFormat(8, on); }
void VariableView::showAsDecimal(bool on) { applyFormat(10, on); }
void VariableView::showAsUnsigned(bool on) { applyFormat(11, on); }
void VariableView::showAsHexadecimal(bool on) { applyFormat(16, on); }
void VariableView::showAsAscii(bool on) { applyFormat(1, on); }

// --- Display modes

void VariableView::changeDisplay(VariableViewItem *row, int mode, qint64 count, const QString &nextField, qint64 first)
{
    row->markStale();
    if (row->pointerQueried)
        row->displayMode = mode;
    if (count != 0) {
        row->firstIndex = first;
        row->elementCount = count;
        row->displayMode = VariableViewItem::ArrayMode;
    }
    row->setListNextField(nextField);
    row->formatChosen = true;
    {
        // Back at the top level however the evaluation ends: a failure of
        // the target link passes on to the caller's guard.
        struct TopLevelAgain
        {
            VariableView *view;
            ~TopLevelAgain() { view->m_currentParent = nullptr; }
        } topLevel{this};
        m_currentParent = row;
        try {
            evaluate(rowLocation(row), row->text(VariableViewItem::NameColumn), row->expression);
        } catch (const ParserException &e) {
            row->setText(VariableViewItem::ValueColumn, e.text());
        }
    }
    if (row->state == VariableViewItem::Stale)
        return;
    removeStaleItems(topLevelItem(0));
    updateFormatActions(selectedRow());
    const QSignalBlocker quiet(this);
    row->setOpen(true);
}

void VariableView::chooseDisplay(VariableViewItem *row, int mode, qint64 count, const QString &nextField,
                                 qint64 first)
{
    guarded([&] {
        changeDisplay(row, mode, count, nextField, first);
        row->modeChosen = true;
    });
}

void VariableView::showAsString()
{
    if (VariableViewItem *row = selectedRow())
        chooseDisplay(row, VariableViewItem::StringMode, 0, QString(), 0);
}

bool VariableView::holdsRow(const QTreeWidgetItem *row) const
{
    for (QTreeWidgetItemIterator it(const_cast<VariableView *>(this)); *it; ++it) {
        if (*it == row)
            return true;
    }
    return false;
}

void VariableView::showAsArray()
{
    VariableViewItem *row = selectedRow();
    if (!row)
        return;
    qint64 first = row->firstIndex;
    qint64 count = 0;
    if (row->pointerQueried) {
        PointerSizeDialog dialog(this, quint64(row->elementCount));
        if (dialog.exec() != QDialog::Accepted)
            return;
        count = qint64(dialog.elementCount());
    } else {
        ArrayStartSizeDialog dialog(this, quint64(row->firstIndex), quint64(row->elementCount));
        if (dialog.exec() != QDialog::Accepted)
            return;
        first = qint64(dialog.startElement());
        count = qint64(dialog.elementCount());
    }
    if (holdsRow(row))
        chooseDisplay(row, VariableViewItem::ArrayMode, count, QString(), first);
}

void VariableView::showAsValue()
{
    if (VariableViewItem *row = selectedRow())
        chooseDisplay(row, VariableViewItem::ValueMode, 0, QString(), 0);
}

void VariableView::showAsList()
{
    VariableViewItem *row = selectedRow();
    if (!row)
        return;
    bool ok = false;
    const QString next = QInputDialog::getText(nullptr, tr("List display"), tr("Name of next field"),
                                               QLineEdit::Normal, QStringLiteral("next"), &ok)
                             .trimmed();
    if (!ok || !holdsRow(row))
        return;
    // The name is evaluated at every node: anything but a member name (an
    // assignment would write the target at each step) is refused.
    if (!isListMemberName(next)) {
        debugWindowHost()->showError(tr("'%1' is not the name of a member.").arg(next));
        return;
    }
    chooseDisplay(row, VariableViewItem::DefaultMode, 0, next, 0);
}

void VariableView::itemExpanded(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<VariableViewItem *>(item);
    if (!row || row->childCount() > 0 || (!row->pointerQueried && row->elementCount == 0))
        return;
    qint64 first = row->firstIndex;
    qint64 count = row->elementCount;
    if (arrayPromptSize() < row->elementCount) {
        ArrayStartSizeDialog dialog(this, quint64(first), quint64(count));
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (!holdsRow(row))
            return;
        if (!accepted) {
            const QSignalBlocker quiet(this);
            row->setOpen(false);
            return;
        }
        first = qint64(dialog.startElement());
        count = qint64(dialog.elementCount());
        row->modeChosen = true;
    }
    const int mode = row->displayMode != VariableViewItem::DefaultMode ? row->displayMode : VariableViewItem::ValueMode;
    guarded([&] { changeDisplay(row, mode, count, QString(), first); });
}

// --- Editing

void VariableView::clickedItem(QTreeWidgetItem *item, int column)
{
    auto *row = dynamic_cast<VariableViewItem *>(item);
    if (!row || !row->columnEditable(column))
        return;
    if (column == VariableViewItem::ValueColumn && !row->text(VariableViewItem::NameColumn).isEmpty())
        row->setText(column, formatDebugValue(row->value, row->format, false));
    row->startRename(column);
}

// A text that is no value of the row is refused before anything is written:
// the lenient reading of numbers would turn "zzz" into a number.
void VariableView::renamedItem(VariableViewItem *row, int column, const QString &text)
{
    if (column != VariableViewItem::ValueColumn) {
        Q_EMIT rowRenamed(row, column, text);
        return;
    }
    DebugWindowHost *host = debugWindowHost();
    // An evaluation may wait for the debugger, and a refresh meanwhile
    // replace the row: what is needed of it is taken first.
    const QString name = row->text(VariableViewItem::NameColumn);
    const QString target = editTargetExpression(row->expression);
    bool refused = false;
    guarded([&] {
        SymbolicDebuggerInterface *debugger = host->debugger();
        if (!debugger)
            return;
        try {
            const int format = row->format == -1 ? defaultDisplayRadix() : row->format;
            if (row->contextFile.isEmpty()) {
                Path file;
                int line = 0;
                if (debugger->declarationLocation(row->address, file, line)) {
                    row->contextFile = file;
                    row->contextLine = line;
                }
            }
            DebugContext location = rowLocation(row);
            const std::optional<DebugValue> value = typedValue(row, format, text, location);
            if (!value) {
                refused = true;
                return;
            }
            debugger->assign(&location, target, *value);
        } catch (const ParserException &) {
            // The refresh below shows what the target holds.
        }
    });
    if (refused) {
        // The row shows its value again; nothing was written.
        if (holdsRow(row))
            row->updateValueText();
        host->showError(tr("Cannot set %1 to '%2': it is not a number of its type, nor an expression the "
                           "debugger can evaluate.")
                            .arg(name, text));
        return;
    }
    guarded([host] { host->setCurrentFrame(host->currentFrame()); });
}

// --- Data commands

void VariableView::runDataCommand(int command)
{
    VariableViewItem *row = selectedRow();
    if (!row)
        return;
    DebugWindowHost *host = debugWindowHost();
    guarded([&] {
        SymbolicDebuggerInterface *debugger = host->debugger();
        if (!debugger)
            return;
        try {
            DebugContext location = rowLocation(row);
            DebugValue result;
            debugger->evaluate(&location, dataCommandText(DataCommand(command), row->expression), result);
        } catch (const ParserException &) {
            // The refresh below shows what the target holds.
        }
    });
    afterTargetWrite();
}

void VariableView::afterTargetWrite()
{
    DebugWindowHost *host = debugWindowHost();
    guarded([host] { host->setCurrentFrame(host->currentFrame()); });
    host->focusWindow(this);
}

void VariableView::dataSetToZero() { runDataCommand(int(DataCommand::SetToZero)); }
void VariableView::dataSetToOne() { runDataCommand(int(DataCommand::SetToOne)); }
void VariableView::dataIncrement() { runDataCommand(int(DataCommand::Increment)); }
void VariableView::dataDecrement() { runDataCommand(int(DataCommand::Decrement)); }
void VariableView::dataInvert() { runDataCommand(int(DataCommand::Invert)); }
void VariableView::dataNegate() { runDataCommand(int(DataCommand::Negate)); }

// --- Memory, properties, deleting

void VariableView::locateMemory()
{
    VariableViewItem *row = selectedRow();
    DebugWindowSet *set = DebugWindowSet::instance();
    QWidget *memory = set ? set->activeMemoryWindow() : nullptr;
    if (!row || !memory)
        return;
    // The window evaluates the row's address and size: guarded like every
    // command that reaches the debugger.
    guarded([&] {
        QMetaObject::invokeMethod(memory, "locate", Q_ARG(QString, row->expression), Q_ARG(QString, row->type),
                                  Q_ARG(QString, row->text(VariableViewItem::ValueColumn)));
    });
    debugWindowHost()->showWindow(memory);
}

QStringList VariableView::propertyValues(const VariableViewItem *row)
{
    return {row->text(VariableViewItem::NameColumn),
            row->expression,
            row->type,
            row->text(VariableViewItem::AddressColumn),
            QString::number(row->size),
            row->text(VariableViewItem::ValueColumn),
            formatDebugValue(row->previousValue, row->format, false),
            row->contextFile.toString(),
            QString::number(row->contextLine)};
}

std::unique_ptr<PropertyValueList> VariableView::propertyValueList(const VariableViewItem *row)
{
    auto list = std::make_unique<PropertyValueList>(false);
    const QStringList values = propertyValues(row);
    for (qsizetype i = 0; i < values.size(); ++i) {
        auto value = std::make_unique<SimplePropertyValue>(variablePropertyClass(variablePropertyKeys[i]), values[i]);
        value->setReadOnly(true);
        list->append(std::move(value));
    }
    return list;
}

void VariableView::properties()
{
    VariableViewItem *row = selectedRow();
    if (!row)
        return;
    // The dialog shows copies: nothing typed there reaches the row.
    const std::unique_ptr<PropertyValueList> values = propertyValueList(row);
    QWidget *parent = guiHost() && guiHost()->mainWindow() ? guiHost()->mainWindow() : window();
    SimplePropertiesDialog dialog(tr("Set variable properties"), parent, values.get());
    dialog.setCaption(tr("Variable Properties"));
    dialog.exec();
}

void VariableView::deleteWatch()
{
    del();
}

void VariableView::del()
{
    if (!(m_flags & DeletableRows))
        return;
    QTreeWidgetItem *top = selectedRow();
    while (top && top->parent())
        top = top->parent();
    auto *row = dynamic_cast<VariableViewItem *>(top);
    if (!row || row->text(VariableViewItem::NameColumn).isEmpty())
        return;
    QTreeWidgetItem *remembered = itemAbove(row);
    if (!remembered) {
        row->setOpen(false);
        remembered = itemBelow(row);
    }
    row->markStale();
    removeStaleItems(topLevelItem(0));
    updateFormatActions(nullptr);
    if (remembered)
        setCurrentItem(remembered);
    updateFormatActions(selectedRow());
}

void VariableView::deleteAllWatches()
{
    if (!(m_flags & DeletableRows))
        return;
    clear();
    ensureNewExpressionRow();
    updateFormatActions(nullptr);
}
