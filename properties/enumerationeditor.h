#pragma once

#include "properties/propertyeditor.h"

class QShortcut;
class QSpinBox;
class StudioComboBox;
class TargetSelectionWidget;

// A choice out of the definition's choices ("enumeration-combo"). With the
// definition's enumeration flag the box is editable and keeps any text.
class EnumerationEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit EnumerationEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    QString value() const override;
    StudioComboBox *comboBox() const { return m_comboBox; }

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    StudioComboBox *m_comboBox = nullptr;
};

// A choice out of choices sorted under group titles (definitions with
// display texts): a searchable list whose title rows cannot be chosen;
// Return, Enter and a choice in the list accept.
class ExtendedEnumerationEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit ExtendedEnumerationEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    // Empty while a title row is current.
    QString value() const override;
    TargetSelectionWidget *selectionWidget() const { return m_selection; }

public Q_SLOTS:
    // OK, Return and Enter work exactly while the row is no title.
    void listBoxCurrentChanged(int index);

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    TargetSelectionWidget *m_selection = nullptr;
    QShortcut *m_returnKey = nullptr;
    QShortcut *m_enterKey = nullptr;
};

// An integer in a spin box; a step of 2 or more allows OK only on its
// multiples.
class IntegerEditor : public PropertyEditor
{
    Q_OBJECT

public:
    explicit IntegerEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr);

    QString value() const override;
    QSpinBox *spinBox() const { return m_spinBox; }

public Q_SLOTS:
    void valueChanged(int value);

protected:
    void createEditingWidget(QGridLayout *grid, int row) override;

private:
    QSpinBox *m_spinBox = nullptr;
};
