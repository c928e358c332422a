// The new-project dialog's option pages (common settings, files,
// configurations) and what Finish does with the choices made on them.

#include "projectexplorer/wizards/newprojectdialog.h"

#include "help/historymanager.h"
#include "projectexplorer/core/projecttemplateentry.h"
#include "projectexplorer/tree/folderitems.h"
#include "projectexplorer/tree/projectitemicons.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyvalue.h"
#include "project/solutioncreation.h"
#include "settings/environment/environmentsettings.h"
#include "properties/propertieschooserdialog.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A check-box row that switches itself when its box is clicked.
class CheckRow : public StudioListViewItem
{
public:
    using StudioListViewItem::StudioListViewItem;
    void checkBoxClicked() override { setChecked(!isChecked()); }
};

void makeCheckable(StudioListViewItem *row)
{
    row->setCheckable(true);
    row->setChecked(true);
}

// The folders that hold the element, outermost first, joined by " / ";
// empty when its parent is no folder.
QString folderChainText(ProjectElement *parent)
{
    QStringList names;
    for (ProjectElement *folder = parent; folder && folder->isKind(ProjectElement::Folder);
         folder = folder->parentElement())
        names.prepend(folder->displayName());
    return names.join(QStringLiteral(" / "));
}

} // namespace

QWidget *NewProjectDialog::makeOptionPage(const QString &label, StudioListView *list)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(label, page);
    title->setBuddy(list);
    list->setParent(page);
    layout->addWidget(title);
    layout->addWidget(list);
    m_optionPages.append(page);
    return page;
}

void NewProjectDialog::buildOptionPages(ProjectTemplateEntry &entry)
{
    m_fileRows.clear();
    m_configurationList = nullptr;
    m_importBox = nullptr;
    const bool hasFiles = !entry.fileEntries().isEmpty();
    const bool hasConfigurations = !entry.configurationEntries().isEmpty();
    if (entry.pageValues() && !entry.pageValues()->isEmpty()) {
        auto *chooser = new PropertiesChooserDialog(this, entry.pageValues());
        chooser->setMinimumSize(500, 300);
        m_optionPages.append(chooser);
        addPage(chooser, QStringLiteral("Choose common project settings"));
        setFinishEnabled(chooser, !hasFiles && !hasConfigurations);
    }
    if (hasFiles)
        addFilesPage(entry);
    if (hasConfigurations)
        addConfigurationsPage(entry);
}

void NewProjectDialog::addFilesPage(ProjectTemplateEntry &entry)
{
    auto *list = new StudioListView(this, "new-project-files");
    list->header()->hide();
    list->addColumn(QString());
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->setSorting(0, true);
    list->setItemMargin(1);
    list->setRootIsDecorated(true);
    QWidget *page = makeOptionPage(QStringLiteral("&Files:"), list);
    QHash<QString, FolderCheckListItem *> groups;
    for (const TemplateFileEntry &file : std::as_const(entry.fileEntries())) {
        const QString group = folderChainText(file.target);
        const QString text = QLatin1Char(' ') + Path(file.name).toString();
        CheckRow *row;
        if (group.isEmpty()) {
            row = new CheckRow(list, nullptr, text);
        } else {
            FolderCheckListItem *&folder = groups[group];
            if (!folder) {
                folder = new FolderCheckListItem(list, group);
                folder->setOpen(true);
            }
            row = new CheckRow(folder, nullptr, text);
        }
        makeCheckable(row);
        if (file.kind == TemplateFileEntry::ChosenFolder) {
            IconMarks marks;
            marks.dynamic = true;
            row->setPixmap(0, overlayPixmap(projectIconPixmap(ProjectIconRole::FolderClosed), marks));
        }
        m_fileRows.append(row);
    }
    m_importBox = new QCheckBox(QStringLiteral("&Import all files and package files"), page);
    m_importBox->setChecked(false);
    page->layout()->addWidget(m_importBox);
    addPage(page, QStringLiteral("Select files to add to project"));
    setFinishEnabled(page, entry.configurationEntries().isEmpty());
}

void NewProjectDialog::addConfigurationsPage(ProjectTemplateEntry &entry)
{
    m_configurationList = new StudioListView(this, "new-project-configurations");
    m_configurationList->addColumn(QStringLiteral("Configuration Name"));
    m_configurationList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    QWidget *page = makeOptionPage(QStringLiteral("&Configurations:"), m_configurationList);
    for (const ConfigurationTemplateEntry &configuration : std::as_const(entry.configurationEntries())) {
        const QString name = templateAttribute(configuration.templateNode, "name");
        if (name == QLatin1String("$(Configuration)"))
            continue;
        QTreeWidgetItem *last = m_configurationList->topLevelItemCount() > 0
                                    ? m_configurationList->topLevelItem(m_configurationList->topLevelItemCount() - 1)
                                    : nullptr;
        auto *row = new CheckRow(m_configurationList, last, name, QLatin1Char(' ') + name);
        makeCheckable(row);
    }
    addPage(page, QStringLiteral("Select configurations to add to project"));
    setFinishEnabled(page, true);
}

void NewProjectDialog::accept()
{
    if (currentPage() == m_templatePage && !prepareProject())
        return;
    StudioWizard::accept();
    if (ProjectTemplateEntry *entry = currentEntry())
        finishProject(*entry);
}

void NewProjectDialog::finishProject(ProjectTemplateEntry &entry)
{
    ProjectSystem *system = projectSystem();
    if (!system)
        return;
    if (m_configurationList) {
        for (int index = 0; index < m_configurationList->topLevelItemCount(); ++index) {
            auto *row = static_cast<StudioListViewItem *>(m_configurationList->topLevelItem(index));
            for (ConfigurationTemplateEntry &configuration : entry.configurationEntries()) {
                if (QLatin1Char(' ') + templateAttribute(configuration.templateNode, "name") == row->text(1))
                    configuration.selected = row->isChecked();
            }
        }
    }
    QList<TemplateFileEntry> &files = entry.fileEntries();
    for (qsizetype index = 0; index < m_fileRows.size() && index < files.size(); ++index)
        files[index].selected = m_fileRows.at(index)->isChecked();

    QWidget *parent = this;
    const ReplaceFileQuestion replace = [parent](const QString &path) {
        return StudioMessageBox::message(StudioMessageBox::Question, parent, QString(),
                                         QStringLiteral("File '%1' exists").arg(path),
                                         QStringLiteral("Do you want to replace it?"), StudioDialog::Yes,
                                         StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton)
               == StudioDialog::Yes;
    };
    GuiHost *host = guiHost();
    entry.createProject(*system, m_solution, m_project, replace, host ? host->buildLog() : nullptr);
    for (const QString &path : entry.openList())
        projectExplorerHost()->openFile(path);

    ProjectWindow *window = ProjectWindow::instance();
    if (window && m_project && importPackageFilesChecked())
        window->copyPackageFilesIntoProject(m_project, true, entry.copyUserIncludes(),
                                            entry.createRelativeDirectories(), entry.noCopyFilter());
    if (window) {
        if (m_newSolution)
            window->showNewSolution(m_solution);
        else if (m_project)
            window->showNewProject(m_project);
        if (m_project)
            window->activateElement(m_project);
        window->saveSolution();
    } else {
        try {
            system->saveModifiedSolutions(nullptr, environmentSettingOn(QStringLiteral("Environment/Sort Project File")));
        } catch (const SolutionSaveError &) {
        }
    }
    recordInHistory(*system);
}

void NewProjectDialog::recordInHistory(ProjectSystem &system)
{
    HistoryManager *history = projectExplorerHost()->projectHistory();
    if (!history)
        return;
    const ProjectElement *solution = system.solution();
    const QString title = solution && !solution->attribute(QStringLiteral("Name")).isEmpty() ? solution->displayName()
                                                                                            : QString();
    Bookmark bookmark(system.solutionFileName(), -1, -1, title, 0, 0, 0, QString(), 0);
    history->add(bookmark);
}
