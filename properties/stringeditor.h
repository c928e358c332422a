#pragma once

#include "properties/propertyeditor.h"

class FileSystemLocationSelectorComboBox;
class StudioLineEdit;

// The editors of one line of text ("property-edit", at least 300 pixels
// wide, holding the value's text); value() is the text as typed.
class LineEditPropertyEditor : public PropertyEditor
{
    Q_OBJECT

public:
    using PropertyEditor::PropertyEditor;

    QString value() const override;
    StudioLineEdit *lineEdit() const { return m_lineEdit; }

protected:
    // Makes the line edit; the subclass places it.
    StudioLineEdit *makeLineEdit();

private:
    StudioLineEdit *m_lineEdit = nullptr;
};

// Strings, command lines and hexadecimal integers (nothing is checked).
class StringEditor : public LineEditPropertyEditor
{
    Q_OBJECT

public:
    explicit StringEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;
};

// A serial port name: the line edit alone in the second column, completing
// the device nodes of the machine's serial ports (serialPortNames).
class COMPortEditor : public LineEditPropertyEditor
{
    Q_OBJECT

public:
    explicit COMPortEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;
};

// A file or directory, through the file selector in the mode of the
// value's type; Return in the selector accepts the dialog.
class FileSystemLocationEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit FileSystemLocationEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    // The selector's text as shown, macros not expanded.
    QString value() const override;
    FileSystemLocationSelectorComboBox *selector() const { return m_selector; }

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    FileSystemLocationSelectorComboBox *m_selector = nullptr;
};
