/*
 * Three property editors, each creating its input widget in createEditingWidget, loading it there
 * from the property's definition and present value, and handing the user's choice back as text
 * through value(). A null property value or definition is tolerated while the widget is filled, so
 * an editor can be built without either. The value() methods use the widget pointer unchecked and
 * therefore need createEditingWidget to have run first. The list editor and the integer editor
 * also watch their widget and disable OK while the current entry may not be accepted.
 */
#include "properties/enumerationeditor.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/targetselectionwidget.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>

#include <climits>

namespace choiceeditors {

const PropertyClass *definitionOf(const PropertyValue *value)
{
    return value ? value->propertyClass() : nullptr;
}

} // namespace choiceeditors

EnumerationEditor::EnumerationEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
}

// The definition's enumeration flag decides how the stored value is read: as text for an editable
// box, as a position in the choices for a fixed one.
void EnumerationEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const PropertyClass *definition = choiceeditors::definitionOf(propertyValue());
    const bool editable = definition && definition->enumerationFlag();
    m_comboBox = new StudioComboBox(editable, mainFrame(), "enumeration-combo");
    m_comboBox->setMinimumWidth(130);
    if (definition)
        m_comboBox->addItems(definition->choices());
    const QString text = propertyValue() ? propertyValue()->stringValue() : QString();
    if (editable) {
        // The match is exact and case-sensitive. If the choices hold "Debug" and the stored text
        // is "debug", nothing is found and "debug" goes into the edit field unchanged instead of
        // being replaced by a choice.
        const int index = m_comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_comboBox->setCurrentIndex(index);
        else
            m_comboBox->setEditText(text);
    } else {
        // With the choices A, B and C, a stored 1 shows B, and value() then returns the text "B",
        // not the number. Without a value the first choice is shown.
        m_comboBox->setCurrentIndex(propertyValue() ? propertyValue()->intValue() : 0);
        m_comboBox->setFocusPolicy(Qt::NoFocus);
    }
    grid->addWidget(leftLabel(labelText()), row, 0);
    grid->addWidget(m_comboBox, row, 1);
}

QString EnumerationEditor::value() const
{
    return m_comboBox->currentText();
}

ExtendedEnumerationEditor::ExtendedEnumerationEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
    createLayout(false, true);
}

void ExtendedEnumerationEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const PropertyClass *definition = choiceeditors::definitionOf(propertyValue());
    const QStringList values = definition ? definition->choices() : QStringList();
    const QStringList groups = definition ? definition->choiceDisplayTexts() : QStringList();
    m_selection = new TargetSelectionWidget(true, false, false, false, values, groups, mainFrame(),
                                            "enumeration-selection");
    m_selection->setMinimumWidth(500);
    m_selection->setMaximumRows(10);
    grid->addWidget(leftLabel(labelText()), row, 0, 1, 2);
    grid->addWidget(m_selection, row + 1, 0, 1, 2);
    grid->setRowStretch(row + 1, 100);

    // Both shortcuts are kept as members because listBoxCurrentChanged has to switch them off
    // together with OK; otherwise the keys would still accept a title row.
    m_returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this, this, &QDialog::accept);
    m_enterKey = new QShortcut(QKeySequence(Qt::Key_Enter), this, this, &QDialog::accept);
    connect(m_selection, &TargetSelectionWidget::selected, this, &QDialog::accept);
    connect(m_selection->listBox(), qOverload<int>(&QTx::ListBox::highlighted), this,
            &ExtendedEnumerationEditor::listBoxCurrentChanged);
    // This comes last on purpose: a highlight change made by the refresh already reaches
    // listBoxCurrentChanged, which uses both shortcuts without a null check.
    m_selection->refresh(propertyValue() ? propertyValue()->stringValue() : QString());
}

void ExtendedEnumerationEditor::listBoxCurrentChanged(int index)
{
    const bool allowed = !m_selection->isTitle(index);
    if (QPushButton *ok = okButton())
        ok->setEnabled(allowed);
    m_returnKey->setEnabled(allowed);
    m_enterKey->setEnabled(allowed);
}

QString ExtendedEnumerationEditor::value() const
{
    // Trims the ends and reduces inner runs of white space to one space, so "  a   b " becomes "a
    // b".
    return m_selection->currentText().simplified();
}

IntegerEditor::IntegerEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
}

void IntegerEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const PropertyClass *definition = choiceeditors::definitionOf(propertyValue());
    m_spinBox = new QSpinBox(mainFrame());
    m_spinBox->setObjectName(QStringLiteral("integer-spin"));
    m_spinBox->setMinimumWidth(130);
    if (definition && definition->type() == PropertyClass::IntegerRange)
        m_spinBox->setRange(definition->minimum(), definition->maximum());
    else
        m_spinBox->setRange(INT_MIN, INT_MAX);
    // A step of zero or less in the definition becomes 1, so the arrows always move the value
    // upwards or downwards as expected.
    m_spinBox->setSingleStep(definition ? qMax(1, definition->singleStep()) : 1);
    // The range must be set before the value, since QSpinBox clamps to its current range: under
    // the default 0 to 99, a stored 500 would turn into 99.
    m_spinBox->setValue(propertyValue() ? propertyValue()->intValue() : 0);
    if (definition && !definition->suffix().isEmpty())
        m_spinBox->setSuffix(QLatin1Char(' ') + definition->suffix());
    // QSpinBox shows this text in place of the number while the value equals the minimum; value()
    // still returns the number.
    if (definition && !definition->specialValue().isEmpty())
        m_spinBox->setSpecialValueText(definition->specialValue());
    grid->addWidget(leftLabel(labelText()), row, 0);
    grid->addWidget(m_spinBox, row, 1);
    m_spinBox->selectAll();
    // Connected after the value is loaded, so only later changes run the check for multiples.
    connect(m_spinBox, &QSpinBox::valueChanged, this, &IntegerEditor::valueChanged);
}

void IntegerEditor::valueChanged(int value)
{
    const PropertyClass *definition = choiceeditors::definitionOf(propertyValue());
    const int step = definition ? definition->singleStep() : 1;
    // With a step of 4, 8 and -8 allow OK while 10 disables it. Testing for a step below 2 first
    // also keeps a step of 0 out of the modulo.
    if (QPushButton *ok = okButton())
        ok->setEnabled(step < 2 || value % step == 0);
}

QString IntegerEditor::value() const
{
    return QString::number(m_spinBox->value());
}
