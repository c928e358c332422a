#pragma once

// The find-in-files dialog: the text to find, the search context (the
// seven contexts of FindParameters), and for folder searches the folder and
// the file-name patterns; the options are check boxes bound to the "Find In
// Files" settings. Accepting it starts a run of the Find window. The main
// window builds one and keeps it; between uses it is hidden.

#include "widgets/dialogs/studiodialog.h"

class FileSelectorComboBox;
class FindComboBox;
class FindWindow;
class PropertyHistoryComboBox;
class QPushButton;
class StudioComboBox;

class FindFilesDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit FindFilesDialog(QWidget *parent = nullptr);

    void setFindText(const QString &text);
    void focusFindText();
    // The window accepting runs; without one, the Find window among the
    // children of the main window.
    void setFindWindow(FindWindow *window) { m_findWindow = window; }

    FindComboBox *findEntry() const { return m_findEntry; }
    StudioComboBox *contextList() const { return m_contextList; }
    PropertyHistoryComboBox *patternsEntry() const { return m_patternsEntry; }
    FileSelectorComboBox *folderEntry() const { return m_folderEntry; }
    QPushButton *findButton() const;

public Q_SLOTS:
    void accept() override;
    void contextChanged();
    void updateTitle();
    void findTextChanged(const QString &text);
    void toggleExtension() override;

private:
    void buildOptions();
    FindWindow *findWindow() const;

    FindComboBox *m_findEntry = nullptr;
    StudioComboBox *m_contextList = nullptr;
    PropertyHistoryComboBox *m_patternsEntry = nullptr;
    FileSelectorComboBox *m_folderEntry = nullptr;
    FindWindow *m_findWindow = nullptr;
};
