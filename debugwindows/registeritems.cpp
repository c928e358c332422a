/*
 * Shows registers and their bit fields as tree rows and carries edits back to the debugger. A
 * register row does the reading and writing; one read supplies the row and its field children,
 * which hold extracted copies of the bits. An edited field goes the other way: it hands its bits
 * to the parent register, which inserts them into its last value, writes the whole register and
 * reads it back. The delegate offers enumerated fields as a combo box, and the tip object answers
 * tool tip events for the tree. Every value shown passes through setValue, which decides icon and
 * colour before the row's own showValue formats it.
 */
#include "debugwindows/registeritems.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/registermodel.h"
#include "debugwindows/model/registertip.h"
#include "debugwindows/model/valuetext.h"
#include "debugger/expressions/debugvalue.h"
#include "debugwindows/registerswindowicons.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>

using namespace registermodel;

namespace {

// Falls back to the text colour of the tree's palette, or of the application's for a row not yet
// in a tree, when there is no host or the scheme has no valid entry.
QColor schemeColour(const QTreeWidgetItem *row, const char *entry)
{
    const QColor colour = guiHost() ? guiHost()->schemeColor(QLatin1String(entry)) : QColor();
    if (colour.isValid())
        return colour;
    const QTreeWidget *tree = row->treeWidget();
    return (tree ? tree->palette() : QApplication::palette()).color(QPalette::Text);
}

QFont listFont(const QTreeWidgetItem *row)
{
    const QTreeWidget *tree = row->treeWidget();
    return tree ? tree->font() : QApplication::font();
}

// The bits of a register of `size` bytes (all 64 from 8 bytes up).
quint64 sizeMask(int size)
{
    // For size 2 this is (1 << 16) - 1 = 0xFFFF. Size 8 needs its own case because shifting a
    // 64-bit value by 64 is undefined; a size of zero or less also keeps all bits.
    return size >= 8 || size <= 0 ? ~quint64(0) : (quint64(1) << (size * 8)) - 1;
}

void reportNotANumber(const QString &text)
{
    debugWindowHost()->showError(QStringLiteral("Not a number: ") + text);
}

} // namespace

// --- Group rows

RegisterGroupListItem::RegisterGroupListItem(QTreeWidget *tree, const QString &name)
    : StudioTreeWidgetItem(tree, Type)
{
    setText(0, name);
    setFont(0, listFont(this));
}

RegisterGroupListItem::RegisterGroupListItem(const QString &name) : StudioTreeWidgetItem(Type)
{
    setText(0, name);
}

// Visits direct children only. Rows with an access above 1 are left out, so a refresh of the group
// does not touch them.
void RegisterGroupListItem::readRegisters()
{
    for (int i = 0; i < childCount(); ++i)
        if (auto *row = dynamic_cast<RegistersWindowListViewItem *>(child(i)); row && row->access <= 1)
            row->read(false);
}

// --- The shared part

BitFieldListViewItemBase::BitFieldListViewItemBase(QTreeWidgetItem *parent, quint64 numberOrOffset,
                                                   int sizeOrWidth, const QString &name, int access, int type)
    : StudioTreeWidgetItem(parent, type), numberOrOffset(numberOrOffset), sizeOrWidth(sizeOrWidth),
      access(access)
{
    setText(NameColumn, name);
    const QFont font = listFont(this);
    for (int column = 0; column < 3; ++column)
        setFont(column, font);
}

QString BitFieldListViewItemBase::accessText() const
{
    return registermodel::accessText(access);
}

void BitFieldListViewItemBase::setValue(quint64 newValue)
{
    // Compared before the new value is stored. The first value after construction or forgetValue()
    // counts as unchanged, because hasValue is false; after that, 5 followed by 7 is marked
    // changed and 5 followed by 5 is not.
    const bool changed = hasValue && newValue != value;
    setIcon(NameColumn, registersWindowIcon(changed ? "changed" : "unchanged"));
    QColor colour = schemeColour(this, changed ? "Value Changed" : "Value");
    // Half transparent, so that a read-only value looks dimmed in whichever colour was chosen.
    if (isReadOnly())
        colour.setAlpha(128);
    value = newValue;
    hasValue = true;
    showValue(newValue, colour);
}

void BitFieldListViewItemBase::redisplay()
{
    // Setting the same value again counts as unchanged, so a redisplay also resets the icon and
    // colour of an earlier change.
    if (hasValue)
        setValue(value);
}

// Clears the row and, by recursion, its fields. The old number stays in value, so hasValue has to
// be tested before value is used.
void BitFieldListViewItemBase::forgetValue()
{
    hasValue = false;
    setIcon(NameColumn, registersWindowIcon("unchanged"));
    setText(ValueColumn, QString());
    for (int i = 0; i < childCount(); ++i)
        if (auto *field = dynamic_cast<BitFieldListViewItemBase *>(child(i)))
            field->forgetValue();
}

void BitFieldListViewItemBase::setValueColour(const QColor &colour)
{
    setForeground(ValueColumn, QBrush(colour));
}

// Gives the register for a register row or for one of its fields. A group row has no register
// above it and yields null, since dynamic_cast of a null parent is null as well.
RegistersWindowListViewItem *registerRowOf(QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    if (auto *reg = dynamic_cast<RegistersWindowListViewItem *>(row))
        return reg;
    return dynamic_cast<RegistersWindowListViewItem *>(row->parent());
}

BitFieldListViewItemBase *valueRowOf(QTreeWidgetItem *row)
{
    return dynamic_cast<BitFieldListViewItemBase *>(row);
}

// --- Register rows

RegistersWindowListViewItem::RegistersWindowListViewItem(QTreeWidgetItem *group, quint64 numberOrAddress, int size,
                                                         const QString &name, int access,
                                                         PropertyValue *digitSeparatorSetting)
    : BitFieldListViewItemBase(group, numberOrAddress, size, name, access, Type),
      m_digitSeparatorSetting(digitSeparatorSetting)
{
    // A size of 0 stands for the debugger's word size. Without a debugger it stays 0, which
    // sizeMask treats as no limit.
    if (sizeOrWidth == 0)
        if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
            sizeOrWidth = debugger->wordSize();
    setIcon(NameColumn, registersWindowIcon("unchanged"));
}

// Registers are ordered by number or address, so 2 comes before 10, which comparing texts would
// reverse. Other kinds of row use the standard comparison.
bool RegistersWindowListViewItem::operator<(const QTreeWidgetItem &other) const
{
    if (const auto *row = dynamic_cast<const RegistersWindowListViewItem *>(&other))
        return numberOrOffset < row->numberOrOffset;
    return QTreeWidgetItem::operator<(other);
}

void RegistersWindowListViewItem::setFormat(int newFormat)
{
    format = newFormat;
    redisplay();
}

bool RegistersWindowListViewItem::digitSeparatorsOn() const
{
    return m_digitSeparatorSetting && m_digitSeparatorSetting->booleanValue();
}

void RegistersWindowListViewItem::clearValueText()
{
    setText(ValueColumn, QString());
}

bool RegistersWindowListViewItem::readRegister(quint64 number, int size, quint64 &result)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!debugger)
        return false;
    // The debugger calls take 32 bits, so higher bits of the number are dropped: 0x100000010
    // becomes 0x10.
    const quint32 narrow = quint32(number);
    // A direct row goes to the mapped register without a debug context; the others are read in the
    // context current at the time of the call.
    if (direct)
        return debugger->readMappedRegister(narrow, size, result);
    return debugger->readRegister(debugWindowHost()->currentDebugContext(), narrow, size, cpuRegister, result);
}

bool RegistersWindowListViewItem::writeRegister(quint64 number, int size, quint64 newValue)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!debugger)
        return false;
    const quint32 narrow = quint32(number);
    if (direct)
        return debugger->writeMappedRegister(narrow, size, newValue);
    const bool written =
        debugger->writeRegister(debugWindowHost()->currentDebugContext(), narrow, size, newValue, cpuRegister);
    // Some register writes make the current context out of date; the debugger says which, and the
    // host then refreshes. Direct writes have returned above and never get here.
    if (written && debugger->registerWriteLeavesContext(source))
        debugWindowHost()->refreshAfterContextChange();
    return written;
}

// Reads the register once and distributes the bits to its fields, so all of them come from the
// same moment. Rows with access 2 or 3 are read only when forced.
void RegistersWindowListViewItem::read(bool force)
{
    if (!force && (access == 2 || access == 3))
        return;
    quint64 result = 0;
    if (!readRegister(numberOrOffset, sizeOrWidth, result)) {
        // A failed read also empties the fields, so no old value remains on show as if it were
        // current.
        forgetValue();
        return;
    }
    setValue(result);
    for (int i = 0; i < childCount(); ++i) {
        auto *field = dynamic_cast<BitFieldListViewItemBase *>(child(i));
        if (!field)
            continue;
        // Both parts of the field are tested before extraction; the second offset and width belong
        // to fields whose bits lie in two places.
        if (!bitFieldFits(int(field->numberOrOffset), field->sizeOrWidth, field->secondOffset, field->secondWidth))
            continue;  // shown without a value
        field->setValue(extractBitField(result, int(field->numberOrOffset), field->sizeOrWidth, field->secondOffset,
                                        field->secondWidth));
    }
}

// Writes unless the row is read-only, then reads back, so the row shows what the register really
// holds, which may differ from what was written. With access 2 or 3 an unforced read does nothing,
// so the given value is shown instead.
void RegistersWindowListViewItem::writeValue(quint64 newValue)
{
    if (!isReadOnly())
        writeRegister(numberOrOffset, sizeOrWidth, newValue);
    if (access == 2 || access == 3)
        setValue(newValue);
    else
        read(false);
}

void RegistersWindowListViewItem::writeBitField(int offset, int width, quint64 field, int secondOffset,
                                                int secondWidth)
{
    // The bits outside the field come from the value last shown, not from a fresh read. The result
    // is empty when the field does not fit, and nothing is written then.
    const std::optional<quint64> inserted = insertBitField(value, offset, width, field, secondOffset, secondWidth);
    if (!inserted) {
        debugWindowHost()->showError(QStringLiteral("Bit field outside the register: ") + bitRangeText(offset, width));
        read(false);
        return;
    }
    writeValue(*inserted);
}

void RegistersWindowListViewItem::writeText(const QString &text)
{
    const std::optional<quint64> parsed = parseRegisterEntry(text, sizeOrWidth, floating, format);
    if (!parsed) {
        reportNotANumber(text);
        read(false);
        // The read above does nothing for access 2 or 3, so the rejected text is replaced here: by
        // nothing when no value is known, otherwise by the known value formatted again.
        if (!hasValue)
            clearValueText();
        else
            redisplay();
        return;
    }
    // Cuts the number to the register's size: for size 1 a parsed 0x1FF would be written as 0xFF.
    writeValue(*parsed & sizeMask(sizeOrWidth));
}

void RegistersWindowListViewItem::showValue(quint64 newValue, const QColor &colour)
{
    setText(ValueColumn, valueText(newValue, sizeOrWidth, floating, format, digitSeparatorsOn()));
    setValueColour(colour);
}

// --- Bit-field rows

namespace {

// The parent register of a field row, or null.
RegistersWindowListViewItem *ownerOf(BitFieldListViewItemBase *field)
{
    return dynamic_cast<RegistersWindowListViewItem *>(field->QTreeWidgetItem::parent());
}

// A field's entry as a number; nothing (reported, the register read back)
// for a text that is no number.
std::optional<quint64> fieldEntry(BitFieldListViewItemBase *field, const QString &text)
{
    const std::optional<quint64> parsed = parseIntegerLiteral(text);
    if (parsed)
        return parsed;
    reportNotANumber(text);
    if (RegistersWindowListViewItem *owner = ownerOf(field))
        owner->read(false);
    // Still needed after the owner's read, which may have been skipped because of its access; it
    // puts the last known value back in place of the rejected text.
    field->redisplay();
    return std::nullopt;
}

} // namespace

BitFieldListItem::BitFieldListItem(RegistersWindowListViewItem *parent, int offset, int width, const QString &name,
                                   int access)
    : BitFieldListViewItemBase(parent, quint64(offset), width, name, access, Type)
{
}

void BitFieldListItem::setFormat(int newFormat)
{
    format = newFormat;
    redisplay();
}

// The entry is parsed first, so a text that is no number is reported even when the row has no
// register above it.
void BitFieldListItem::writeText(const QString &text)
{
    std::optional<quint64> field = fieldEntry(this, text);
    RegistersWindowListViewItem *owner = ownerOf(this);
    if (!field || !owner)
        return;
    // Keeps the low bits that fit: an entry of 13 in a field 3 bits wide becomes 13 & 7 = 5.
    // Widths from 32 up are passed on as entered.
    if (sizeOrWidth < 32)
        *field &= (quint64(1) << sizeOrWidth) - 1;
    owner->writeBitField(int(numberOrOffset), sizeOrWidth, *field, 0, 0);
}

void BitFieldListItem::showValue(quint64 newValue, const QColor &colour)
{
    setText(ValueColumn, bitFieldValueText(newValue, sizeOrWidth, format));
    setValueColour(colour);
}

BitFieldControllerListItem::BitFieldControllerListItem(RegistersWindowListViewItem *parent, int offset, int width,
                                                       const QString &name, int access)
    : BitFieldListViewItemBase(parent, quint64(offset), width, name, access, Type)
{
}

// values and texts are parallel lists: an index found in one is used in the other, so both have to
// grow together.
void BitFieldControllerListItem::addEnumerator(const QString &name, qint64 enumeratorValue)
{
    values << enumeratorValue;
    texts << enumeratorText(name, enumeratorValue);
}

// Looks the choice up by its text, so of two equal texts the first one decides the value. An
// unknown text writes nothing.
void BitFieldControllerListItem::activated(const QString &text)
{
    const qsizetype index = texts.indexOf(text);
    if (index >= 0)
        selectIndex(int(index));
}

void BitFieldControllerListItem::selectIndex(int index)
{
    RegistersWindowListViewItem *owner = ownerOf(this);
    if (!owner || index < 0 || index >= values.size())
        return;
    owner->writeBitField(int(numberOrOffset), sizeOrWidth, quint64(values[index]), secondOffset, secondWidth);
}

// Returns 0 both for the first enumerator and when no value is known or none matches, so the
// result is always usable as a start index but does not prove a match.
int BitFieldControllerListItem::currentIndex() const
{
    if (!hasValue)
        return 0;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (quint64(values[i]) == value)
            return int(i);
    return 0;
}

// Works from the text on show rather than from value, and gives an empty string when that text is
// not one of the enumerators.
QString BitFieldControllerListItem::currentValueText() const
{
    const qsizetype index = texts.indexOf(text(ValueColumn));
    return index >= 0 ? QString::number(values[index]) : QString();
}

// A typed number need not be one of the enumerators; it is written to both parts of the field as
// it is.
void BitFieldControllerListItem::writeText(const QString &text)
{
    const std::optional<quint64> field = fieldEntry(this, text);
    if (RegistersWindowListViewItem *owner = ownerOf(this); field && owner)
        owner->writeBitField(int(numberOrOffset), sizeOrWidth, *field, secondOffset, secondWidth);
}

void BitFieldControllerListItem::showValue(quint64 newValue, const QColor &colour)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        if (quint64(values[i]) == newValue) {
            setText(ValueColumn, texts[i]);
            setValueColour(colour);
            return;
        }
}

BitFieldCheckedListItem::BitFieldCheckedListItem(RegistersWindowListViewItem *parent, int offset, const QString &name,
                                                 int access)
    : BitFieldListViewItemBase(parent, quint64(offset), 1, name, access, Type)
{
    setFlags(flags() | Qt::ItemIsUserCheckable);
}

void BitFieldCheckedListItem::writeText(const QString &text)
{
    // Only the exact text "1" sets the bit; every other text, "01" included, clears it, and no
    // text is reported as wrong.
    if (RegistersWindowListViewItem *owner = ownerOf(this))
        owner->writeBitField(int(numberOrOffset), 1, text == QLatin1String("1") ? 1 : 0, 0, 0);
}

void BitFieldCheckedListItem::showValue(quint64 newValue, const QColor &colour)
{
    setCheckState(ValueColumn, newValue != 0 ? Qt::Checked : Qt::Unchecked);
    setText(ValueColumn, newValue != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    setValueColour(colour);
}

// --- The delegate

ComboBoxDelegate::ComboBoxDelegate(QTreeWidget *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

// Null for another kind of view, another column or another kind of row; the callers then fall back
// to the standard editor.
BitFieldControllerListItem *ComboBoxDelegate::controllerAt(const QModelIndex &index) const
{
    auto *view = qobject_cast<RegistersWindowListView *>(m_tree);
    return view && index.column() == BitFieldListViewItemBase::ValueColumn ? view->controllerItem(index) : nullptr;
}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    BitFieldControllerListItem *row = controllerAt(index);
    if (!row)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("registers-enumerator-box"));
    if (!row->isReadOnly())
        box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(row->texts);
    box->setCurrentIndex(row->currentIndex());
    // activated is emitted for the user's choice, not for setCurrentIndex, so preparing the box
    // never writes to the register.
    connect(box, qOverload<int>(&QComboBox::activated), this, &ComboBoxDelegate::activated);
    return box;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    BitFieldControllerListItem *row = controllerAt(index);
    if (!box || !row) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // Remembered because activated() receives only an index and the sending box, neither of which
    // leads back to the row.
    m_currentRow = row;
    // The text in the cell takes precedence over the index set in createEditor, provided the box
    // has such an entry.
    const int entry = box->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        box->setCurrentIndex(entry);
    box->showPopup();
}

// For an enumerated field the box's text is not stored in the model. The cell changes when the
// register has been written and read back, so it follows the register rather than the choice.
void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (qobject_cast<QComboBox *>(editor) && controllerAt(index))
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

void ComboBoxDelegate::activated(int index)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    if (!box)
        return;
    // Taken before the editor is closed, because the view disposes of the box afterwards.
    const QString text = box->itemText(index);
    Q_EMIT commitData(box);
    Q_EMIT closeEditor(box, QAbstractItemDelegate::NoHint);
    if (m_currentRow) {
        BitFieldControllerListItem *row = m_currentRow;
        // The row and text are captured by value, so the action depends neither on the box nor on
        // a later change of m_currentRow.
        runDebugWindowAction([row, text] { row->activated(text); });
    }
}

// --- The tree

RegistersWindowListView::RegistersWindowListView(QWidget *parent) : StudioTreeWidget(parent)
{
    setObjectName(QStringLiteral("registers-window-list"));
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    // Clicks and keys do not open an editor by themselves; it has to be opened from code.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_delegate = new ComboBoxDelegate(this);
    setItemDelegateForColumn(BitFieldListViewItemBase::ValueColumn, m_delegate);
    setColumnLines(true);
    // Parented to the view, which deletes it, so no pointer is kept.
    new BitFieldListViewDynamicTip(this);
}

BitFieldControllerListItem *RegistersWindowListView::controllerItem(const QModelIndex &index) const
{
    return dynamic_cast<BitFieldControllerListItem *>(itemFromIndex(index));
}

// --- The tool tip

BitFieldListViewDynamicTip::BitFieldListViewDynamicTip(RegistersWindowListView *view)
    : QObject(view), m_view(view)
{
    // The filter sits on the viewport because an item view receives its tool tip events there; the
    // event position then already has the coordinates that itemAt() expects.
    view->viewport()->installEventFilter(this);
}

QString BitFieldListViewDynamicTip::tipText(QTreeWidgetItem *item)
{
    auto *row = valueRowOf(item);
    // Group rows, empty space and a setting with no tool tip format enabled all give an empty
    // text, which the event filter takes as a request to hide the tip.
    if (!row || !anyTooltipFormatEnabled())
        return QString();
    RegisterTipFields fields;
    fields.title = row->text(BitFieldListViewItemBase::NameColumn);
    auto *reg = dynamic_cast<RegistersWindowListViewItem *>(row);
    fields.isRegister = reg != nullptr;
    fields.noAddress = reg && (reg->cpuRegister || !reg->showsAddress);
    fields.position = row->numberOrOffset;
    fields.size = row->sizeOrWidth;
    fields.valueKnown = row->hasValue;
    fields.value = row->value;
    fields.floating = row->floating;
    fields.description = row->description;
    // Only a field names its register in the tip; for a register row owner stays null.
    if (auto *owner = reg ? nullptr : dynamic_cast<BitFieldListViewItemBase *>(row->QTreeWidgetItem::parent()))
        fields.registerTitle = owner->text(BitFieldListViewItemBase::NameColumn);
    return registerTipHtml(fields);
}

bool BitFieldListViewDynamicTip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = tipText(m_view->itemAt(help->pos()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, m_view->viewport());
    // The event is consumed even when there was no text, so the tree does not show a tip of its
    // own.
    return true;
}
