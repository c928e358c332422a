#pragma once

#include "widgets/dialogs/studiodialog.h"

class StudioLineEdit;

// Asks for a range of target memory: a start address and a number of
// bytes, both expression texts. Captioned with the operation's name
// ("Erase", "Lock", "UnLock"), headed by the name and " Target Memory".
class RangeDialog : public StudioDialog
{
    Q_OBJECT

public:
    RangeDialog(QWidget *parent, const QString &name);

    StudioLineEdit *startField() const { return m_start; }
    StudioLineEdit *lengthField() const { return m_length; }
    QString headerText() const { return m_header; }

private:
    StudioLineEdit *m_start = nullptr;
    StudioLineEdit *m_length = nullptr;
    QString m_header;
};
