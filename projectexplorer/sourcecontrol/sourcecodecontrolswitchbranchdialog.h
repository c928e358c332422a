#pragma once

#include "projectexplorer/sourcecontrol/sourcecontroldialog.h"

class QLabel;
class SourceCodeControlSystemInterface;
class StudioComboBox;
class StudioLineEdit;

// Switching the working copy to another branch of the current provider:
// the current branch, the existing branches to choose from, a new branch
// to create instead, and whether to delete the current one first. The
// dialog asks the provider for its branches when it is made and makes the
// provider calls itself when it is accepted.
class SourceCodeControlSwitchBranchDialog : public SourceControlDialog
{
    Q_OBJECT

public:
    explicit SourceCodeControlSwitchBranchDialog(QWidget *parent);

    QLabel *currentBranchLabel() const { return m_current; }
    StudioComboBox *branchChooser() const { return m_branches; }
    StudioLineEdit *newBranchEdit() const { return m_newBranch; }

public Q_SLOTS:
    // Closes the dialog as accepted, then deletes the current branch when
    // asked, creates the new branch when one is named, and switches to the
    // new or the chosen branch. The first failed call is shown in a
    // critical box and ends the sequence; an empty branch name switches
    // nowhere.
    void accept() override;

private:
    bool call(bool (SourceCodeControlSystemInterface::*operation)(const char *), const QString &name,
              const QString &failure);

    QLabel *m_current = nullptr;
    StudioComboBox *m_branches = nullptr;
    StudioLineEdit *m_newBranch = nullptr;
};
