#pragma once

#include "widgets/inputs/propertyacceptorinterface.h"

#include <QLineEdit>
#include <QSpinBox>

// Editors of an integer setting for option pages and property dialogs; the
// bound value changes only when accept() is called.

// A line edit holding the value's text. It checks nothing: accept() stores
// whatever was typed. Without a value, accept() does nothing.
class IntegerLineEditPropertyAcceptor : public QLineEdit, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    explicit IntegerLineEditPropertyAcceptor(QWidget *parent = nullptr, PropertyValue *value = nullptr);

    void accept() override;
};

// A spin box over the definition's range in steps of 1, with its special
// text shown at the minimum and its unit after a blank. Callers always
// bind a value; without one the box edits nothing.
class IntegerSpinBoxPropertyAcceptor : public QSpinBox, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    IntegerSpinBoxPropertyAcceptor(QWidget *parent, PropertyValue *value);

    void accept() override;
};
