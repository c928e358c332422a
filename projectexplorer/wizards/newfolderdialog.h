#pragma once

// The form of the Project window's new-folder command: the folder's name
// and, in the options panel, the settings that make it a dynamic folder.
// It checks nothing; its caller reads the fields after acceptance.

#include "widgets/dialogs/studiodialog.h"

class FileSelectorComboBox;
class QCheckBox;
class StudioLineEdit;

class NewFolderDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit NewFolderDialog(QWidget *parent);

    StudioLineEdit *nameField() const { return m_name; }
    FileSelectorComboBox *sourceFolderField() const { return m_sourceFolder; }
    StudioLineEdit *filterField() const { return m_filter; }
    StudioLineEdit *excludeField() const { return m_exclude; }
    QCheckBox *recurseBox() const { return m_recurse; }

    QString folderName() const;
    QString sourceFolder() const;
    QString filter() const;
    QString exclude() const;
    bool recurse() const;

private:
    StudioLineEdit *m_name = nullptr;
    FileSelectorComboBox *m_sourceFolder = nullptr;
    StudioLineEdit *m_filter = nullptr;
    StudioLineEdit *m_exclude = nullptr;
    QCheckBox *m_recurse = nullptr;
};
