#pragma once

#include "properties/propertyeditor.h"

class FileSystemLocationSelectorComboBox;
class StudioLineEdit;

// A one-line text ("property-edit"): strings, command lines and hexadecimal
// integers, taken as typed.
class StringEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit StringEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    QString value() const override;
    StudioLineEdit *lineEdit() const { return m_lineEdit; }

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    StudioLineEdit *m_lineEdit = nullptr;
};

// A serial port name: the line edit alone in the second column.
class COMPortEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit COMPortEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    QString value() const override;
    StudioLineEdit *lineEdit() const { return m_lineEdit; }

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    StudioLineEdit *m_lineEdit = nullptr;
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
