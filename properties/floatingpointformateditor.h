#pragma once

#include "properties/propertyeditor.h"

class StudioComboBox;

// The debugger's display format of floating-point values ("%.<n><g|f|e>"):
// a format box and a precision box of 1 to 12 digits, in a layout of its
// own (no title band, element rows, macros or description).
class FloatingPointFormatEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit FloatingPointFormatEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    // Selects the format and precision that the value's text names.
    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;

    StudioComboBox *formatBox() const { return m_formatBox; }
    StudioComboBox *precisionBox() const { return m_precisionBox; }

    // The box positions a format text names: format 0 general, 1 fixed,
    // 2 exponential; precision index = digits - 1, a missing number 9
    // digits, a number past the box's last item its last item.
    static int formatIndex(const QString &format);
    static int precisionIndex(const QString &format);

private:
    StudioComboBox *m_formatBox = nullptr;
    StudioComboBox *m_precisionBox = nullptr;
};
