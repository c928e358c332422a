/*
 * Shows a stored history list as combo box entries. The box never edits its own entries to record
 * a text: it writes to the setting, whose changed signal brings the new list back through
 * propertyChanged().
 */
#include "framework/guibuilder/propertyhistorycombobox.h"

#include "settings/environment/environmentpropertyvalue.h"

PropertyHistoryComboBox::PropertyHistoryComboBox(EnvironmentPropertyValue *value, QWidget *parent,
                                                 bool keepEmptyEntries, const char *name)
    : StudioComboBox(true, parent, name), m_value(value), m_keepEmptyEntries(keepEmptyEntries)
{
    setInsertPolicy(QComboBox::InsertAtTop);
    // A typed text that is already an entry is not inserted a second time.
    setDuplicatesEnabled(false);
    if (m_value)
        connect(m_value, &EnvironmentPropertyValue::changed, this, &PropertyHistoryComboBox::propertyChanged);
    propertyChanged();
}

void PropertyHistoryComboBox::addToHistory()
{
    addToHistoryList(m_value, currentText(), m_keepEmptyEntries);
}

QSize PropertyHistoryComboBox::sizeHint() const
{
    QSize size = StudioComboBox::sizeHint();
    size.setWidth(150);
    return size;
}

void PropertyHistoryComboBox::propertyChanged()
{
    // Also lets the next popup measure the new entries.
    clear();
    if (!m_value)
        return;
    addItems(m_value->listValue(m_keepEmptyEntries));
    // In an editable box this also replaces the text in the edit field with the first entry.
    if (count() > 0)
        setCurrentIndex(0);
}
