#pragma once

#include "properties/propertyeditor.h"

class QPathListEdit;

// A ';'-list property (with '\' escapes) shown one item per line.
class StringListPropertyEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit StringListPropertyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    // The non-empty lines, trimmed unless the definition keeps white space,
    // joined as an escaped list.
    QString value() const override;
    QPathListEdit *textArea() const { return m_textArea; }

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    QPathListEdit *m_textArea = nullptr;
};

// A script property. The stored text is shown split at line feeds, so a
// script whose statements hold ';' or '\' comes back unchanged; value()
// joins the non-empty lines with line feeds, so blank lines go.
class JavaScriptPropertyEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit JavaScriptPropertyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    QString value() const override;
    QPathListEdit *textArea() const { return m_textArea; }

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    QPathListEdit *m_textArea = nullptr;
};
