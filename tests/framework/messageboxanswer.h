#pragma once

#include "tests/guitest.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QString>

namespace frameworktest {

// Answers the next message box of the IDE that opens: with a button code
// (StudioDialog::Yes, ...) the box finishes with it, with -1 it gets Escape
// as a user would press it. Records the box's caption, heading and text.
// Make it before the call that opens the box; it gives up after `timeoutMs`.
class MessageBoxAnswer : public guitest::ModalAnswer
{
public:
    using ModalAnswer::ModalAnswer;

    QString caption() const { return title(); }
    QString heading() const { return m_heading; }

protected:
    void record(QWidget *modal) override
    {
        if (auto *box = qobject_cast<StudioMessageBox *>(modal)) {
            m_heading = box->titleLabel() ? box->titleLabel()->text() : QString();
            m_text = box->text();
        }
    }

private:
    QString m_heading;
};

} // namespace frameworktest
