#include "properties/stringeditor.h"

#include "project/propertyvalue.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/filesystemlocationselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QGridLayout>
#include <QLabel>

namespace stringeditors {

StudioLineEdit *propertyLineEdit(const PropertyValue *value, QWidget *parent)
{
    auto *edit = new StudioLineEdit(value ? value->stringValue() : QString(), parent, "property-edit");
    edit->setMinimumWidth(300);
    return edit;
}

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace stringeditors

StringEditor::StringEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name, "String Property Editor")
{
    createLayout(true, true);
}

void StringEditor::createEditingWidget(QGridLayout *grid, int row)
{
    m_lineEdit = stringeditors::propertyLineEdit(propertyValue(), mainFrame());
    grid->addWidget(stringeditors::rowLabel(labelText(), mainFrame()), row, 0);
    grid->addWidget(m_lineEdit, row + 1, 0, 1, 2);
    m_lineEdit->setFocus(Qt::OtherFocusReason);
    m_lineEdit->selectAll();
}

QString StringEditor::value() const
{
    return m_lineEdit->text();
}

COMPortEditor::COMPortEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
}

void COMPortEditor::createEditingWidget(QGridLayout *grid, int row)
{
    m_lineEdit = stringeditors::propertyLineEdit(propertyValue(), mainFrame());
    grid->addWidget(m_lineEdit, row, 1);
    m_lineEdit->setFocus(Qt::OtherFocusReason);
}

QString COMPortEditor::value() const
{
    return m_lineEdit->text();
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
        const QSignalBlocker quiet(m_selector->lineEdit());
        m_selector->lineEdit()->setText(propertyValue() ? propertyValue()->stringValue() : QString());
    }
    connect(m_selector, &FileSelectorComboBox::fileSelected, this, &QDialog::accept);
    grid->addWidget(stringeditors::rowLabel(labelText(), mainFrame()), row, 0, 1, 2);
    grid->addWidget(m_selector, row + 1, 0, 1, 2);
    m_selector->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_selector->lineEdit()->selectAll();
}

QString FileSystemLocationEditor::value() const
{
    return m_selector->lineEdit()->text();
}
