#pragma once

// The plain find dialog of a view that searches its own text: the view is
// reached only through FindInterface. The dialog shares the editor's find
// history and options ("Text Editor/Find/..."); a search that finds nothing
// says so in a message box and leaves the history as it was.

#include "widgets/dialogs/findinterface.h"
#include "widgets/dialogs/studiodialog.h"

class FindStringComboBox;
class QPushButton;

class FindDialog : public StudioDialog
{
    Q_OBJECT

public:
    FindDialog(FindInterface *target, QWidget *parent = nullptr, const char *name = nullptr);

    FindStringComboBox *findEntry() const { return m_findEntry; }
    QPushButton *previousButton() const;
    QPushButton *nextButton() const;

public Q_SLOTS:
    void find(bool next);
    void findNext() { find(true); }
    void findPrev() { find(false); }
    void findStringChanged(const QString &text);
    void toggleExtension() override;

private:
    void updateTitle();

    FindStringComboBox *m_findEntry = nullptr;
    FindInterface *m_target;
};
