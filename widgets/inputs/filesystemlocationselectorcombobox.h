#pragma once

#include "widgets/inputs/fileselectorcombobox.h"

class PropertyValue;

// The file selector of the property editors, bound to one file or directory
// property. For a property of a solution-tree element the text is kept with
// build macros: a chosen file below the directory of one of the replacement
// macros (the setting "Environment/Project Explorer/Filename Replace Macros",
// then ProjectDir) is shown as "$(Name)/..." and read back expanded for the
// element and configuration of the property.
class FileSystemLocationSelectorComboBox : public FileSelectorComboBox
{
    Q_OBJECT

public:
    // Mode 1 (a directory) for a DirPath property, 2 (any name) for type 18,
    // else 0 (an existing file). The value is not owned; it may be null.
    explicit FileSystemLocationSelectorComboBox(PropertyValue *value, QWidget *parent = nullptr);

    void setFileName(const QString &text) override;
    QString fileName() const override;

    PropertyValue *propertyValue() const { return m_propertyValue; }

    // The text setFileName shows for `text`: the first replacement macro
    // whose directory holds the file, else the normalised path. Texts that
    // already hold a macro, and values of no solution-tree element, stay as
    // they are.
    QString withReplacementMacro(const QString &text) const;

private:
    PropertyValue *m_propertyValue;
};
