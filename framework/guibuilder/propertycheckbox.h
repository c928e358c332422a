#pragma once

// A check box bound to one Boolean environment setting: it shows the
// setting and stores every change of its own mark ("Yes" or "No"; choice 1
// or 0 of a setting of another type, with a logged warning; a partial mark
// counts as checked). A change of the setting made elsewhere moves the mark
// with the box's signals blocked, so nothing is written back; building the
// box writes nothing either. The value is not owned and must outlive the box.
//
// The slot stateChanged(int) hides the check box's signal of that name:
// connect to the signal as &QCheckBox::stateChanged.

#include <QCheckBox>

class EnvironmentPropertyValue;

class PropertyCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    PropertyCheckBox(EnvironmentPropertyValue *value, const QString &text, QWidget *parent = nullptr);

    EnvironmentPropertyValue *propertyValue() const { return m_value; }

public Q_SLOTS:
    // Stores the mark the user set.
    void stateChanged(int state);
    // Takes the setting's value without storing it again.
    void propertyChanged();

private:
    EnvironmentPropertyValue *m_value;
};
