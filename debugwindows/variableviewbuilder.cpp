// The view as the builder the debugger delivers into: rows are found by
// their expression under the current parent and updated in place.

#include "debugwindows/variableview.h"

#include "debugwindows/variableviewitem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

namespace {

bool charPointersAsStrings()
{
    return environmentSettingOn(QStringLiteral("Environment/Debugger/Display Char Ptr As String"));
}

} // namespace

void VariableView::setContext(const DebugContext &context)
{
    m_context = context;
}

VariableViewItem *VariableView::findRow(const QString &expression) const
{
    if (m_currentParent && m_currentParent->expression == expression)
        return m_currentParent;
    const int count = m_currentParent ? m_currentParent->childCount() : topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        auto *row =
            dynamic_cast<VariableViewItem *>(m_currentParent ? m_currentParent->child(i) : topLevelItem(i));
        // A child placed already in this delivery is not matched again.
        if (row && row->expression == expression
            && !(m_currentParent && row->deliveryMark == m_currentParent->childrenMark))
            return row;
    }
    return nullptr;
}

int VariableView::pointerDisplay(const QString &expression, const QString &pointeeTypeText, quint64, qint64 &count)
{
    if (VariableViewItem *row = findRow(expression); row && row->formatChosen) {
        row->pointerQueried = true;
        count = row->elementCount;
        return row->displayMode;
    }
    m_pointerQueried = true;
    m_charPtrAsString = (pointeeTypeText == QLatin1String("const char") || pointeeTypeText == QLatin1String("char"))
                        && charPointersAsStrings();
    return m_charPtrAsString ? VariableListBuilder::Text : VariableListBuilder::Plain;
}

int VariableView::arrayDisplay(const QString &expression, const QString &, qint64 &start, qint64 &count)
{
    if (VariableViewItem *row = findRow(expression); row && row->formatChosen) {
        start = row->firstIndex;
        count = row->elementCount;
        m_arrayCount = count;
        row->arrayQueried = true;
        return row->displayMode;
    }
    m_arrayQueried = true;
    m_arrayCount = count;
    return VariableListBuilder::Plain;
}

void VariableView::fillNewRow(VariableViewItem *row, const QString &name, const QString &expression,
                              const DebugValue &value, const QString &typeText, const QString &addressText, int size,
                              int bitWidth)
{
    row->age = 0;
    row->setText(VariableViewItem::NameColumn, name);
    row->expression = expression;
    row->previousValue = row->value;
    row->value = value;
    row->type = typeText;
    row->setText(VariableViewItem::TypeColumn, typeText);
    row->setAddressText(addressText);
    row->setSize(size);
    row->bitWidth = bitWidth;
    row->setColumnEditable(VariableViewItem::ValueColumn, true);
}

VariableViewItem *VariableView::deliver(const QString &name, const QString &expression, const DebugValue &value,
                                        const QString &typeText, const QString &addressText, int size, int bitWidth)
{
    VariableViewItem *row = findRow(expression);
    if (row && row->textsMatch(name, typeText, addressText, size)) {
        if (row->state == VariableViewItem::NoValue || row->value == value) {
            if (row->state == VariableViewItem::Stale || row->state == VariableViewItem::NoValue) {
                row->value = value;
                row->updateValueText();
            }
            row->state = VariableViewItem::UpToDate;
            row->setColumnColour(VariableViewItem::ValueColumn, row->schemeColor("Value"));
        } else {
            row->age = 0;
            row->previousValue = row->value;
            row->value = value;
            row->updateValueText();
            row->markChanged();
        }
    } else if (row) {
        const QString previousType = row->type;
        fillNewRow(row, name, expression, value, typeText, addressText, size, bitWidth);
        row->updateValueText();
        row->markChanged();
        if (previousType != typeText) {
            for (int i = 0; i < row->childCount(); ++i)
                if (auto *child = dynamic_cast<VariableViewItem *>(row->child(i)))
                    child->markStale();
            deleteStaleChildren(row);
        }
    } else {
        int format = m_defaultFormat;
        if (m_currentParent) {
            row = new VariableViewItem(m_currentParent, lastChildItem(m_currentParent));
            format = m_currentParent->format;
        } else if (m_spareRow) {
            row = m_spareRow;
            m_spareRow = nullptr;
            row->reset();
        } else {
            row = new VariableViewItem(this, lastTopLevelItem(this));
        }
        row->contextFile = m_context.file;
        row->contextLine = m_context.line;
        row->format = format;
        row->setDigitSeparatorSetting(m_settings[4]);
        fillNewRow(row, name, expression, value, typeText, addressText, size, bitWidth);
        row->previousValue = DebugValue();
        row->isOpenStructure = false;
        row->updateValueText();
    }
    if (m_currentParent)
        row->deliveryMark = m_currentParent->childrenMark;
    if (m_pointerQueried) {
        row->displayMode = m_charPtrAsString ? VariableViewItem::StringMode : VariableViewItem::DefaultMode;
        row->pointerQueried = true;
        m_pointerQueried = false;
    }
    if (m_arrayQueried) {
        row->displayMode = VariableViewItem::DefaultMode;
        row->elementCount = m_arrayCount;
        row->arrayQueried = true;
        m_arrayQueried = false;
    }
    return row;
}

void VariableView::addValue(const QString &name, const QString &expression, const DebugValue &value,
                            const QString &typeText, const QString &addressText)
{
    VariableViewItem *row = deliver(name, expression, value, typeText, addressText, value.size(), value.bitWidth());
    if (row->pointerQueried) {
        const bool string = row->displayMode == VariableViewItem::StringMode;
        row->setExpandable(!string);
        if (string)
            row->setColumnEditable(VariableViewItem::ValueColumn, false);
    } else if (row->arrayQueried) {
        row->setExpandable(true);
    }
}

VariableListBuilder::Handle VariableView::beginGroup(const QString &name, const QString &expression,
                                                     const DebugValue &value, const QString &typeText,
                                                     const QString &addressText, qint64 size)
{
    VariableViewItem *row = deliver(name, expression, value, typeText, addressText, int(size), 0);
    row->isOpenStructure = true;
    openForChildren(row);
    VariableViewItem *token = m_currentParent;
    m_currentParent = row;
    return token;
}

void VariableView::endGroup(Handle handle)
{
    m_currentParent = static_cast<VariableViewItem *>(handle);
}

VariableListBuilder::Handle VariableView::beginArray(const QString &name, const QString &expression,
                                                     const DebugValue &value, const QString &typeText,
                                                     const QString &addressText, qint64 size)
{
    VariableViewItem *row = deliver(name, expression, value, typeText, addressText, int(size), 0);
    row->setColumnEditable(VariableViewItem::ValueColumn, false);
    if (size == 0)
        for (int i = 0; i < row->childCount(); ++i)
            if (auto *child = dynamic_cast<VariableViewItem *>(row->child(i)))
                child->markStale();
    openForChildren(row);
    VariableViewItem *token = m_currentParent;
    m_currentParent = row;
    return token;
}

void VariableView::openForChildren(VariableViewItem *row)
{
    // Never 0, the mark of rows not yet placed under a parent.
    if (++m_deliveryCounter == 0)
        ++m_deliveryCounter;
    row->childrenMark = m_deliveryCounter;
}

void VariableView::endArray(Handle handle)
{
    if (VariableViewItem *row = m_currentParent; row && row->size == 0) {
        deleteStaleChildren(row);
        row->sortChildren(0, Qt::AscendingOrder);
    }
    m_currentParent = static_cast<VariableViewItem *>(handle);
}

void VariableView::discardItem()
{
    m_currentParent = nullptr;
}

const XMLElement *VariableView::templateFor(const QString &expression)
{
    const VariableViewItem *row = findRow(expression);
    return row ? row->listDescription() : nullptr;
}

bool VariableView::showsMemberFunctions(const QString &)
{
    return m_settings[3] && m_settings[3]->booleanValue();
}
