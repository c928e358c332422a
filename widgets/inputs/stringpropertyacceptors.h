#pragma once

// Editors of a text setting for option pages and property dialogs: each
// shows the value when made and stores its own state only when accept() is
// called; a change of the value made elsewhere meanwhile is not shown. The
// "values" of a setting are its definition's choices ("No" and "Yes" for a
// Boolean without choices of its own).

#include "widgets/inputs/propertyacceptorinterface.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QGroupBox>
#include <QPlainTextEdit>

class QButtonGroup;

// A flat combo box of the values; the current item is the last one equal to
// the value's text, else the first. accept() stores the current item's text
// (the empty text when there are no values).
class StringComboBoxPropertyAcceptor : public StudioComboBox, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    StringComboBoxPropertyAcceptor(QWidget *parent, PropertyValue *value);

    void accept() override;
};

// A flat line holding the value's text; accept() stores the line.
class StringLineEditPropertyAcceptor : public StudioLineEdit, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    StringLineEditPropertyAcceptor(QWidget *parent, PropertyValue *value);

    void accept() override;
};

// A list setting one item per line; accept() stores the lines that are not
// empty as the list (an empty text stores the empty list).
class StringListEditPropertyAcceptor : public QPlainTextEdit, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    StringListEditPropertyAcceptor(QWidget *parent, PropertyValue *value);

    void accept() override;
};

// The value's text as plain text (markup is shown as written); accept()
// stores the whole text.
class StringTextEditPropertyAcceptor : public QPlainTextEdit, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    StringTextEditPropertyAcceptor(QWidget *parent, PropertyValue *value);

    void accept() override;
};

// A group titled with the setting's short title holding one exclusive radio
// button per value, in a row (Qt::Horizontal) or a column; the button equal
// to the value's text is checked. accept() stores the checked button's label,
// nothing when none is checked.
class StringRadioButtonGroupPropertyAcceptor : public QGroupBox, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    StringRadioButtonGroupPropertyAcceptor(QWidget *parent, PropertyValue *value, Qt::Orientation orientation);

    void accept() override;
    QButtonGroup *buttonGroup() const { return m_buttons; }

private:
    QButtonGroup *m_buttons;
    // The values the buttons stand for, by button id.
    QStringList m_values;
};
