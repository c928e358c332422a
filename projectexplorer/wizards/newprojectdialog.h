#pragma once

// The "New Project" wizard: where the project goes (a new solution or the
// open one), which template it comes from with its name and location, and
// the template's options (common settings, files, configurations). Finish
// completes the project from the choices, shows it in the Project window
// and saves the solution. Whatever the wizard made is undone by Back and by
// Cancel.

#include "projectexplorer/core/templateentryreader.h"
#include "widgets/dialogs/studiowizard.h"

#include <QHash>
#include <QList>

#include <memory>

class FileSelectorComboBox;
class ProjectElement;
class ProjectSystem;
class ProjectTemplateEntry;
class ProjectTemplates;
class QCheckBox;
class QTreeWidgetItem;
class SearchBox;
class StudioLineEdit;
class StudioListView;
class StudioListViewItem;

class NewProjectDialog : public StudioWizard
{
    Q_OBJECT

public:
    // Modes: 0 a new solution only, 1 added to the open solution, 2 asks.
    NewProjectDialog(QWidget *parent, ProjectElement *solution, int mode);
    ~NewProjectDialog() override;

    bool prepareProject();
    void buildOptionPages(ProjectTemplateEntry &entry);
    bool importPackageFilesChecked() const;
    void loadTemplates();
    void addEmptySolutionEntry();

    // What the pages hold (tests and the screenshots look).
    QWidget *choicePage() const { return m_choicePage; }
    QWidget *templatePage() const { return m_templatePage; }
    SearchBox *searchField() const { return m_search; }
    StudioLineEdit *nameField() const { return m_name; }
    FileSelectorComboBox *locationField() const { return m_location; }
    StudioListView *templateList() const { return m_list; }
    StudioListView *configurationList() const { return m_configurationList; }
    QCheckBox *importCheckBox() const { return m_importBox; }
    const QList<StudioListViewItem *> &fileRows() const { return m_fileRows; }
    const TemplateEntryList &entries() const { return m_entries; }
    ProjectTemplateEntry *entryOf(QTreeWidgetItem *row) const { return m_rowMap.value(row); }
    ProjectTemplateEntry *currentEntry() const;
    bool isNewSolution() const { return m_newSolution; }
    ProjectElement *solution() const { return m_solution; }
    ProjectElement *project() const { return m_project; }
    int groupingColumn() const { return m_groupingColumn; }

public Q_SLOTS:
    void accept() override;
    void reject() override;
    void showPage(QWidget *page) override;
    void back() override;
    void next() override;
    void newSolutionButtonClicked();
    void addToSolutionButtonClicked();
    void projectCurrentChanged();
    void openPackageManager();
    void refresh();
    void projectHeaderClicked(int section);
    void searchStringChanged(const QString &text);

private:
    QWidget *makeChoicePage();
    QWidget *makeTemplatePage();
    QWidget *makeOptionPage(const QString &label, StudioListView *list);
    void addFilesPage(ProjectTemplateEntry &entry);
    void addConfigurationsPage(ProjectTemplateEntry &entry);
    void removeOptionPages();
    void sortByDescription();
    void proposeName(const ProjectTemplateEntry &entry);
    void proposeLocation();
    void dropProject();
    void finishProject(ProjectTemplateEntry &entry);
    void recordInHistory(ProjectSystem &system);
    ProjectSystem *projectSystem() const;

    std::unique_ptr<ProjectTemplates> m_templates;
    TemplateEntryList m_entries;
    QHash<QTreeWidgetItem *, ProjectTemplateEntry *> m_rowMap;
    int m_groupingColumn = 0;
    bool m_newSolution = false;
    ProjectElement *m_solution = nullptr;
    ProjectElement *m_project = nullptr;
    ProjectSystem *m_system = nullptr; // the one made for a new solution; not owned
    QWidget *m_choicePage = nullptr;
    QWidget *m_templatePage = nullptr;
    SearchBox *m_search = nullptr;
    StudioLineEdit *m_name = nullptr;
    FileSelectorComboBox *m_location = nullptr;
    StudioListView *m_list = nullptr;
    QList<StudioListViewItem *> m_fileRows;
    StudioListView *m_configurationList = nullptr;
    QCheckBox *m_importBox = nullptr;
    // The option pages made by the last prepareProject (owned by the stack).
    QList<QWidget *> m_optionPages;
};
