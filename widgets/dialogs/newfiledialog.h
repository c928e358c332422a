#pragma once

// Asks for a new source file: a template (C file, header file, ...), a file
// name checked as it is typed, and the folder; the template then creates the
// file. The caller appends the templates and calls chooseTemplate(). OK is
// enabled only while a template is chosen and the name is complete.

#include "widgets/dialogs/studiodialog.h"

#include <QHash>
#include <QList>

class FileSelectorComboBox;
class NewFileTemplate;
class ProjectWindowItem;
class QLabel;
class QTreeWidgetItem;
class StudioLineEdit;
class StudioListView;

class NewFileDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit NewFileDialog(QWidget *parent = nullptr, ProjectWindowItem *projectItem = nullptr);
    ~NewFileDialog() override;

    // The templates offered, in the caller's order.
    QList<NewFileTemplate *> &templates() { return m_templates; }
    // Lists the templates (those with a category) and makes "C File (.c)"
    // current, else the first row.
    void fillTemplateList();
    // Fills the list and runs the dialog modally.
    int chooseTemplate();

    StudioListView *templateList() const { return m_templateList; }
    StudioLineEdit *nameEdit() const { return m_nameEdit; }
    FileSelectorComboBox *locationCombo() const { return m_locationCombo; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    NewFileTemplate *currentTemplate() const;

public Q_SLOTS:
    void currentChanged(QTreeWidgetItem *item);
    void textChanged();
    // Creates the file through the current template; without one nothing.
    void accept() override;

private:
    void buildContents();
    QString initialLocation() const;

    QList<NewFileTemplate *> m_templates;
    StudioListView *m_templateList = nullptr;
    StudioLineEdit *m_nameEdit = nullptr;
    FileSelectorComboBox *m_locationCombo = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_locationLabel = nullptr;
    ProjectWindowItem *m_projectItem;
    QHash<QTreeWidgetItem *, NewFileTemplate *> m_templatesByItem;
};
