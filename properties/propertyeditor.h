#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QString>

class DisclosureWidget;
class MacroTable;
class ProjectPropertyValue;
class PropertyValue;
class QGridLayout;
class QLabel;
class QPlainTextEdit;

// The base of the small modal dialogs that edit one property value as text.
// A concrete editor adds its widgets in createEditingWidget and turns them
// back into text in value(); it never writes into the value itself (the
// caller stores the text when the dialog was accepted).
//
// createEditingWidget is virtual and runs from createLayout, which the
// concrete editor's constructor calls: members of a subclass further down
// are not set up yet, so such editors fill their widgets in
// setPropertyValue, which the factory calls right after construction.
class PropertyEditor : public StudioDialog
{
    Q_OBJECT

public:
    // A null name gives "PropertyEditorDialog"; a null geometry name gives
    // the key of the value's definition followed by "_property_editor_dialog".
    PropertyEditor(PropertyValue *value, QWidget *parent = nullptr, const char *name = nullptr,
                   const char *geometryName = nullptr);
    ~PropertyEditor() override;

    virtual void setPropertyValue(PropertyValue *value) { m_propertyValue = value; }
    virtual QString value() const = 0;

    PropertyValue *propertyValue() const { return m_propertyValue; }
    // The value as a project value with a project system, else null.
    ProjectPropertyValue *projectValue() const;

    // Builds the title, element rows, editing rows, macros panel, buttons and
    // description. Called once by the concrete editor (or the factory).
    void createLayout(bool showMacros, bool addStretch);

    // The grid's row where the editing widgets start (0 or 2).
    int firstEditingRow() const { return m_firstEditingRow; }
    QPushButton *okButton() const;
    DisclosureWidget *macrosDisclosure() const { return m_macrosDisclosure; }
    QPlainTextEdit *macrosView() const { return m_macrosView; }

    // The value's text, or its definition's default while it is empty.
    static QString textOrDefault(const PropertyValue *value);
    // "Set <short title>", or "Set Property" without a value.
    static QString titleText(const PropertyValue *value);
    // One "$(name)=value" line per macro in name order: system macros under
    // global macros under the element's build macros in the configuration;
    // an empty date or time macro shows its current value.
    static QString macroText(const ProjectPropertyValue *value, const MacroTable *table);

public Q_SLOTS:
    // Grows the dialog to its minimum size hint plus 16 pixels of height;
    // never shrinks it.
    void checkSize();

protected:
    virtual void createEditingWidget(QGridLayout *grid, int row);
    // The short title followed by ":", the label in front of most widgets.
    QString labelText() const;
    // A left-aligned label in the main frame.
    QLabel *leftLabel(const QString &text);
    // The long description of the value's definition under the buttons
    // (none without a value); fixes the minimum size. Editors with a layout
    // of their own call it too.
    void addDescriptionLabel();

private:
    void addElementRows(QGridLayout *grid);
    void addMacrosPanel(QVBoxLayout *layout);

    PropertyValue *m_propertyValue;
    int m_firstEditingRow = 0;
    DisclosureWidget *m_macrosDisclosure = nullptr;
    QPlainTextEdit *m_macrosView = nullptr;
};
