#pragma once

#include "projectexplorer/sourcecontrol/sourcecontroldialog.h"

class QButtonGroup;
class QLabel;

// The question about a file that differs from the repository: overwrite
// it, leave it, or (when offered) let the provider merge, and whether the
// answer applies to every following file.
class SourceCodeControlDifferentDialog : public SourceControlDialog
{
    Q_OBJECT

public:
    enum Choice : int { Overwrite = 0, Leave = 1, UseProviderMerge = 2 };

    SourceCodeControlDifferentDialog(QWidget *parent, const QString &title, const QString &message,
                                     bool offerMerge);

    // The id of the chosen answer (Choice).
    int choice() const;
    // The state of "&Apply to all subsequent files".
    bool applyToAll() const { return isChecked(); }

    QLabel *messageLabel() const { return m_message; }
    QButtonGroup *choices() const { return m_choices; }

private:
    QLabel *m_message = nullptr;
    QButtonGroup *m_choices = nullptr;
};
