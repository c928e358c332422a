/*
 * Fills editor widgets from a property value in their constructors and writes back in accept(),
 * with no connection between the two in the meantime. valuesOf() and textOf() turn a missing value
 * or definition into an empty list or text, so the editors can be built unbound, and accept() then
 * does nothing.
 */
#include "widgets/inputs/stringpropertyacceptors.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace {

QStringList valuesOf(const PropertyValue *value)
{
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    return definition ? definition->choices() : QStringList();
}

QString textOf(const PropertyValue *value)
{
    return value ? value->stringValue() : QString();
}

} // namespace

// ---- combo box

StringComboBoxPropertyAcceptor::StringComboBoxPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : StudioComboBox(parent, "string-combo-property-acceptor:flat"), PropertyAcceptorInterface(value)
{
    const QStringList values = valuesOf(value);
    addItems(values);
    // With duplicates the last match wins: for the values A, B, A and the text A this gives index
    // 2. A text outside the list selects index 0, so accept() stores the first value even if the
    // user touched nothing.
    const qsizetype last = values.lastIndexOf(textOf(value));
    setCurrentIndex(last >= 0 ? int(last) : (values.isEmpty() ? -1 : 0));
    if (value)
        setWhatsThis(value->description());
}

void StringComboBoxPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setStringValue(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

// ---- line edit

StringLineEditPropertyAcceptor::StringLineEditPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : StudioLineEdit(parent, "acceptor:flat"), PropertyAcceptorInterface(value)
{
    setText(textOf(value));
    if (value)
        setWhatsThis(value->description());
}

void StringLineEditPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setStringValue(text());
}

// ---- list edit

StringListEditPropertyAcceptor::StringListEditPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QPlainTextEdit(parent), PropertyAcceptorInterface(value)
{
    if (!value)
        return;
    // An item must not hold a line break itself, since accept() would split it in two.
    setPlainText(value->listValue().join(QLatin1Char('\n')));
    setWhatsThis(value->description());
}

void StringListEditPropertyAcceptor::accept()
{
    // The lines "a", "" and "b" give two items. A line of blanks is not empty and is kept as
    // typed.
    if (PropertyValue *value = propertyValue())
        value->setStringList(toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

// ---- text edit

StringTextEditPropertyAcceptor::StringTextEditPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QPlainTextEdit(parent), PropertyAcceptorInterface(value)
{
    setPlainText(textOf(value));
    if (value)
        setWhatsThis(value->description());
}

void StringTextEditPropertyAcceptor::accept()
{
    if (PropertyValue *value = propertyValue())
        value->setStringValue(toPlainText());
}

// ---- radio-button group

StringRadioButtonGroupPropertyAcceptor::StringRadioButtonGroupPropertyAcceptor(QWidget *parent,
                                                                               PropertyValue *value,
                                                                               Qt::Orientation orientation)
    : QGroupBox(parent), PropertyAcceptorInterface(value), m_buttons(new QButtonGroup(this))
{
    // The title comes from the definition, which may be null even for a bound value.
    if (value && value->propertyClass())
        setTitle(value->propertyClass()->shortDescription());
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto *row = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignTop);
    outer->addLayout(row);
    m_buttons->setExclusive(true);
    const QString current = textOf(value);
    // Kept as a member because accept() looks up the checked id in it: button ids are indexes into
    // this list, so its order must not change once the buttons exist.
    m_values = valuesOf(value);
    for (int index = 0; index < m_values.size(); ++index) {
        const QString &choice = m_values.at(index);
        auto *button = new QRadioButton(choice, this);
        // The button's id finds its value again, whatever a style does to
        // the label's mnemonics.
        m_buttons->addButton(button, index);
        row->addWidget(button, 0);
        // The group is exclusive, so with equal choices the later button takes the check from the
        // earlier one. If no choice matches, no button is checked.
        if (choice == current)
            button->setChecked(true);
    }
    if (value)
        setWhatsThis(value->description());
}

void StringRadioButtonGroupPropertyAcceptor::accept()
{
    // checkedId() is -1 when nothing is checked, and the value then stays as it was. The upper
    // bound covers a button added through buttonGroup() with an id beyond the list.
    const int checked = m_buttons->checkedId();
    if (PropertyValue *value = propertyValue(); value && checked >= 0 && checked < m_values.size())
        value->setStringValue(m_values.at(checked));
}
