#include "debugwindows/variableviewitem.h"

#include "debugwindows/model/valuetext.h"
#include "debugwindows/variableview.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "support/xmldocument.h"

#include <QApplication>

namespace {

bool variableRowNumber(const QString &text, quint64 &number)
{
    bool ok = false;
    number = text.toULongLong(&ok, 10);
    return ok;
}

} // namespace

quint64 variableAddressOf(const QString &text)
{
    bool ok = false;
    const quint64 address = text.trimmed().toULongLong(&ok, 0);
    return ok ? address : 0;
}

VariableViewItem::VariableViewItem(VariableView *view, QTreeWidgetItem *after) : StudioListViewItem(view, after)
{
    order = view->takeCreationNumber();
    init();
}

VariableViewItem::VariableViewItem(VariableViewItem *parent, QTreeWidgetItem *after)
    : StudioListViewItem(parent, after), m_parentItem(parent)
{
    init();
}

VariableViewItem::VariableViewItem(VariableView *view, QTreeWidgetItem *after, const QString &contextText,
                                   const Path &contextFile, int contextLine, const QString &name,
                                   const QString &expression, const QString &valueText, int format)
    : VariableViewItem(view, after)
{
    this->contextText = contextText;
    this->contextFile = contextFile;
    this->contextLine = contextLine;
    this->expression = expression;
    this->format = format;
    state = NoValue;
    setText(NameColumn, name);
    setText(ValueColumn, valueText);
}

VariableViewItem::~VariableViewItem() = default;

void VariableViewItem::init()
{
    value = DebugValue();
    previousValue = DebugValue();
    reset();
    setItemFont(QApplication::font());
}

void VariableViewItem::reset()
{
    for (int column = ValueColumn; column <= TypeColumn; ++column)
        setText(column, QString());
    state = UpToDate;
    age = 0;
    setColumnColour(ValueColumn, schemeColor("Value"));
    value = DebugValue();
    previousValue = DebugValue();
    format = -1;
    contextFile = Path();
    contextLine = 0;
    expression.clear();
    address = 0;
    size = 0;
    bitWidth = 0;
    m_digitSeparator = nullptr;
    isOpenStructure = false;
    formatChosen = modeChosen = pointerQueried = arrayQueried = false;
    displayMode = DefaultMode;
    firstIndex = 0;
    elementCount = 0;
    m_listDescription.reset();
    setOpen(false);
    setExpandable(false);
}

void VariableViewItem::setColumnColour(int column, const QColor &colour)
{
    // The painter draws the column's own colour; the foreground role lets
    // accessibility and item-model users see the same.
    setColumnTextColor(column, colour);
    setForeground(column, colour);
}

VariableView *VariableViewItem::variableView() const
{
    return qobject_cast<VariableView *>(treeWidget());
}

QColor VariableViewItem::schemeColor(const char *entry) const
{
    const QColor color = guiHost() ? guiHost()->schemeColor(QLatin1String(entry)) : QColor();
    if (color.isValid())
        return color;
    const QTreeWidget *view = treeWidget();
    return (view ? view->palette() : QApplication::palette()).color(QPalette::Text);
}

bool VariableViewItem::digitSeparatorOn() const
{
    return m_digitSeparator && m_digitSeparator->booleanValue();
}

bool VariableViewItem::structOffsetsOn() const
{
    const VariableView *view = variableView();
    return view && view->structOffsetsShown();
}

void VariableViewItem::setAddressText(const QString &text)
{
    address = variableAddressOf(text);
    if (structOffsetsOn() && address != 0 && m_parentItem && m_parentItem->isOpenStructure) {
        if (m_parentItem->address == 0)
            m_parentItem->address = variableAddressOf(m_parentItem->text(AddressColumn));
        if (m_parentItem->address != 0) {
            setText(AddressColumn, QStringLiteral("+0x") + QString::number(address - m_parentItem->address, 16));
            setColumnColour(AddressColumn, schemeColor("Address"));
            return;
        }
    }
    setText(AddressColumn, text);
    setColumnColour(AddressColumn, schemeColor("Address"));
}

void VariableViewItem::setSize(int n)
{
    size = n;
    setText(SizeColumn, QString::number(n));
}

void VariableViewItem::updateValueText()
{
    if (!text(NameColumn).isEmpty())
        setText(ValueColumn, formatDebugValue(value, format, digitSeparatorOn()));
}

void VariableViewItem::setFormatRecursive(int newFormat)
{
    format = newFormat;
    updateValueText();
    for (int i = 0; i < childCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(child(i)))
            row->setFormatRecursive(newFormat);
}

bool VariableViewItem::textsMatch(const QString &name, const QString &typeText, const QString &addressText,
                                  int byteSize) const
{
    if (text(NameColumn) != name || type != typeText || size != byteSize)
        return false;
    if (address != 0)
        return variableAddressOf(addressText) == address;
    return text(AddressColumn) == addressText;
}

void VariableViewItem::markStale()
{
    state = Stale;
    address = 0;
    for (int i = 0; i < childCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(child(i)))
            row->markStale();
}

void VariableViewItem::markChanged()
{
    for (VariableViewItem *row = this; row; row = row->m_parentItem) {
        row->state = Changed;
        row->setColumnColour(ValueColumn,
                                row->schemeColor(row->text(ValueColumn).isEmpty() ? "Value" : "Value Changed"));
    }
}

void VariableViewItem::setListNextField(const QString &name)
{
    m_listNextField = name;
    if (name.isEmpty())
        m_listDescription.reset();
    else
        m_listDescription = listDescriptionElement(name, maximumArrayElementsDisplayed());
}

void VariableViewItem::cancelRename(int column)
{
    if (column == ValueColumn)
        updateValueText();
}

bool VariableViewItem::columnEditable(int column) const
{
    return column >= 0 && column < 16 && (m_editableColumns & (1 << column));
}

void VariableViewItem::setColumnEditable(int column, bool editable)
{
    if (editable)
        m_editableColumns |= 1 << column;
    else
        m_editableColumns &= ~(1 << column);
    setRenameEnabled(m_editableColumns != 0);
}

int VariableViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    const bool mineEmpty = text(NameColumn).isEmpty();
    const bool otherEmpty = other->text(NameColumn).isEmpty();
    // The blank new-expression row stays last in both orders.
    if (mineEmpty != otherEmpty)
        return mineEmpty == ascending ? 1 : -1;
    quint64 mine = 0, theirs = 0;
    if (variableRowNumber(text(NameColumn), mine) && variableRowNumber(other->text(NameColumn), theirs))
        return mine < theirs ? -1 : mine > theirs ? 1 : 0;
    const auto *row = dynamic_cast<const VariableViewItem *>(other);
    if (column == OrderColumn && row)
        return order < row->order ? -1 : order > row->order ? 1 : 0;
    if (column == SizeColumn && variableRowNumber(text(column), mine)
        && variableRowNumber(other->text(column), theirs))
        return mine < theirs ? -1 : mine > theirs ? 1 : 0;
    return StudioListViewItem::compare(other, column, ascending);
}
