/*
 * Builds property editors around one text field and hands back what the field holds.
 * createEditingWidget puts the stored text into a new widget, and value() later reads that widget,
 * so nothing here writes to the property value. Without a property value the field starts empty.
 * Calling value() needs createEditingWidget to have run, because the widget pointers are null
 * until then.
 */
#include "properties/stringeditor.h"

#include "project/propertyvalue.h"
#include "support/serialportnames.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/filesystemlocationselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCompleter>
#include <QGridLayout>
#include <QLabel>

StudioLineEdit *LineEditPropertyEditor::makeLineEdit()
{
    m_lineEdit = new StudioLineEdit(propertyValue() ? propertyValue()->stringValue() : QString(), mainFrame(),
                                    "property-edit");
    m_lineEdit->setMinimumWidth(300);
    return m_lineEdit;
}

QString LineEditPropertyEditor::value() const
{
    return m_lineEdit->text();
}

StringEditor::StringEditor(PropertyValue *value, QWidget *parent, const char *name)
    : LineEditPropertyEditor(value, parent, name, "String Property Editor")
{
    // The layout is made in this constructor because a virtual call from a base constructor would
    // not reach this class's createEditingWidget.
    createLayout(true, true);
}

void StringEditor::createEditingWidget(QGridLayout *grid, int row)
{
    StudioLineEdit *edit = makeLineEdit();
    grid->addWidget(leftLabel(labelText()), row, 0);
    grid->addWidget(edit, row + 1, 0, 1, 2);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

COMPortEditor::COMPortEditor(PropertyValue *value, QWidget *parent, const char *name)
    : LineEditPropertyEditor(value, parent, name)
{
}

void COMPortEditor::createEditingWidget(QGridLayout *grid, int row)
{
    StudioLineEdit *edit = makeLineEdit();
    // Typing offers the machine's serial ports; any other path may be typed.
    edit->setCompleter(new QCompleter(serialPortNames(), edit));
    grid->addWidget(edit, row, 1);
    edit->setFocus(Qt::OtherFocusReason);
}

FileSystemLocationEditor::FileSystemLocationEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name, "File System Location Property Editor")
{
    createLayout(true, true);
}

void FileSystemLocationEditor::createEditingWidget(QGridLayout *grid, int row)
{
    m_selector = new FileSystemLocationSelectorComboBox(propertyValue(), mainFrame());
    m_selector->setMinimumWidth(480);
    {
        // The initial text is set with the line edit's signals blocked, so listeners do not take
        // it for typing. The block ends with these braces, before the user can edit.
        const QSignalBlocker quiet(m_selector->lineEdit());
        m_selector->lineEdit()->setText(propertyValue() ? propertyValue()->stringValue() : QString());
    }
    // Connected after the text is filled in, so filling it cannot accept the dialog.
    connect(m_selector, &FileSelectorComboBox::fileSelected, this, &QDialog::accept);
    grid->addWidget(leftLabel(labelText()), row, 0, 1, 2);
    grid->addWidget(m_selector, row + 1, 0, 1, 2);
    m_selector->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_selector->lineEdit()->selectAll();
}

QString FileSystemLocationEditor::value() const
{
    return m_selector->lineEdit()->text();
}
