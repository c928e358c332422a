#pragma once

#include "properties/propertyeditor.h"

class QPathListEdit;

// The editors of several lines: the label above a text area without line
// wrapping, both spanning the grid.
class TextAreaPropertyEditor : public PropertyEditor
{
    Q_OBJECT

public:
    using PropertyEditor::PropertyEditor;

    QPathListEdit *textArea() const { return m_textArea; }

protected:
    // Adds the label and the text area holding `lines` at `row`.
    void addTextArea(QGridLayout *grid, int row, const QStringList &lines);

private:
    QPathListEdit *m_textArea = nullptr;
};

// A ';'-list property (with '\' escapes) shown one item per line.
class StringListPropertyEditor : public TextAreaPropertyEditor
{
    Q_OBJECT

public:
    explicit StringListPropertyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    // The non-empty lines, trimmed unless the definition keeps white space,
    // joined as an escaped list.
    QString value() const override;

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;
};

// A script property. The stored text is shown split at line feeds, so a
// script whose statements hold ';' or '\' comes back unchanged; value()
// joins the non-empty lines with line feeds, so blank lines go.
class JavaScriptPropertyEditor : public TextAreaPropertyEditor
{
    Q_OBJECT

public:
    explicit JavaScriptPropertyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    QString value() const override;

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;
};
