/*
 * Runs a wizard that turns a chosen template, a name and a location into a project element, inside
 * the open solution or one it creates. refresh() rebuilds the list from m_entries and fills
 * m_rowMap, which currentEntry() reads; projectCurrentChanged() then updates the proposals and the
 * Next and Finish buttons. Leaving the template page by next() calls prepareProject(), which
 * creates the solution if m_solution is null, then the project and its option pages, which start
 * at page index 2. back() and reject() undo this in reverse, option pages first, then the project,
 * then the solution or its system.
 */
#include "projectexplorer/wizards/newprojectdialog.h"

#include "icons/images.h"
#include "projectexplorer/core/projecttemplateentry.h"
#include "projectexplorer/core/templatelistmodel.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/wizards/newprojectitem.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/inputs/validators.h"
#include "widgets/itemviews/companylogolistviewitem.h"
#include "widgets/itemviews/studiolistview.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The disabled look has its own pixmap; without it QIcon would derive one from the normal pixmap.
QIcon forwardIcon()
{
    QIcon icon;
    icon.addPixmap(*wizardForwardPixmap(), QIcon::Normal);
    icon.addPixmap(*wizardForwardActivePixmap(), QIcon::Active);
    icon.addPixmap(*wizardForwardDisabledPixmap(), QIcon::Disabled);
    return icon;
}

QToolButton *choiceButton(QWidget *parent, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(forwardIcon());
    // The icon size follows the pixmap, as the style's default size could scale it down.
    button->setIconSize(wizardForwardPixmap()->size());
    // The fixed height overrides the vertical half of the size policy, so the button grows in
    // width only.
    button->setFixedHeight(50);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

// The single OK button is both the default and the escape button, so Enter and Esc alike close the
// message.
void showMessage(QWidget *parent, const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Critical, parent, QString::fromLatin1(ideFamilyName()), QString(),
                              text, StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}

} // namespace

NewProjectDialog::NewProjectDialog(QWidget *parent, ProjectElement *solution, int mode)
    : StudioWizard(parent, "New Project", true, "New Project Dialog", QSize(850, 600)), m_solution(solution)
{
    setCaption(QStringLiteral("New Project"));
    m_choicePage = makeChoicePage();
    m_search = new SearchBox(headerFrame(), "new-project-search-box", 2);
    m_search->setFixedWidth(220);
    m_search->setHintText(QStringLiteral("Search Projects"));
    if (m_search->lineEdit())
        m_search->lineEdit()->setHintAlwaysShown(true);
    if (auto *row = qobject_cast<QHBoxLayout *>(headerFrame()->layout()))
        row->addWidget(m_search);
    if (m_search->lineEdit())
        connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &NewProjectDialog::searchStringChanged);
    // This page creates m_list, m_name and m_location, which refresh() and projectCurrentChanged()
    // use without a null check. It must therefore be made before either runs, and before the
    // search box gets the list as its key target.
    m_templatePage = makeTemplatePage();
    m_search->setKeyTarget(m_list);
    m_search->setFocus();

    // The GUI host may be absent, in which case a default-constructed macro table serves. The
    // project explorer host is used without a check and must exist before the dialog is made.
    GuiHost *host = guiHost();
    MacroTable fallback;
    m_templates = std::make_unique<ProjectTemplates>(host && host->macroTable() ? *host->macroTable() : fallback,
                                                     projectExplorerHost()->projectTemplateFiles());
    projectExplorerHost()->logWarnings(m_templates->loadWarnings());
    loadTemplates();
    m_groupingColumn = 0;
    sortByDescription();
    refresh();

    addPage(m_choicePage, QStringLiteral("Create new project"));
    addPage(m_templatePage, QStringLiteral("Select new project template"));
    setNextEnabled(m_choicePage, false);
    setBackEnabled(m_choicePage, false);
    setFinishEnabled(m_choicePage, false);
    // Only mode 2 has shown the choice page, so only there does Back lead anywhere.
    setBackEnabled(m_templatePage, mode == 2);
    // Holds page index 2 until prepareProject() replaces it with the real option pages.
    // projectCurrentChanged() marks it appropriate or not as the selected entry changes.
    auto *placeholder = new QWidget(this);
    addPage(placeholder, QString());
    setAppropriate(placeholder, false);

    // Mode 2 leaves m_newSolution false until a button is clicked, and next() adds the
    // empty-solution entry if it is needed. Any value other than 1 or 2 acts as mode 0.
    if (mode == 2) {
        showPage(m_choicePage);
    } else if (mode == 1) {
        m_newSolution = false;
        showPage(m_templatePage);
    } else {
        m_newSolution = true;
        addEmptySolutionEntry();
        // The list was first built with m_newSolution false and without the new entry, so it is
        // built again.
        refresh();
        showPage(m_templatePage);
    }
    // The template page's buttons follow its row now that it is a page.
    projectCurrentChanged();
}

NewProjectDialog::~NewProjectDialog()
{
    // The rows refer to the entries, the option pages to their values.
    removeOptionPages();
    // Qt deletes child widgets in the base destructor, after m_entries is gone, so the rows are
    // removed while their entries still exist. Blocked signals keep clear() from calling
    // projectCurrentChanged() through the current-item signal.
    m_list->blockSignals(true);
    m_list->clear();
}

QWidget *NewProjectDialog::makeChoicePage()
{
    auto *page = new QFrame(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    // The stretch factors 50 and 100 split the spare height 1:2, which places the question and
    // buttons above the middle.
    layout->addStretch(50);
    auto *question = new QLabel(QStringLiteral("Where do you want to create the new project?"), page);
    QFont font = question->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    question->setFont(font);
    layout->addWidget(question);
    layout->addSpacing(20);
    QToolButton *newSolution = choiceButton(page, QStringLiteral("&Create the project in a new solution"));
    newSolution->setObjectName(QStringLiteral("new-project-new-solution"));
    layout->addWidget(newSolution);
    layout->addSpacing(20);
    QToolButton *addTo = choiceButton(page, QStringLiteral("&Add the project to the current solution"));
    addTo->setObjectName(QStringLiteral("new-project-add-to-solution"));
    layout->addWidget(addTo);
    layout->addStretch(100);
    connect(newSolution, &QToolButton::clicked, this, &NewProjectDialog::newSolutionButtonClicked);
    connect(addTo, &QToolButton::clicked, this, &NewProjectDialog::addToSolutionButtonClicked);
    return page;
}

QWidget *NewProjectDialog::makeTemplatePage()
{
    auto *page = new QFrame(this);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:  "), page);
    m_name = new StudioLineEdit(page, "new-project-name:flat");
    m_name->setHintText(QStringLiteral("Enter Project Name"));
    // setValidator() takes no ownership; the line edit deletes the validator as its parent.
    m_name->setValidator(new FileNameValidator(m_name));
    nameLabel->setBuddy(m_name);
    auto *locationLabel = new QLabel(QStringLiteral("&Location:  "), page);
    m_location = new FileSelectorComboBox(1, page, "new-project-location:flat");
    m_location->lineEdit()->setHintText(QStringLiteral("Enter Project Location"));
    locationLabel->setBuddy(m_location->lineEdit());
    // Typing a name runs projectCurrentChanged() too, which is how an untouched location keeps
    // following the name.
    connect(m_name, &QLineEdit::textChanged, this, &NewProjectDialog::projectCurrentChanged);
    connect(m_location->lineEdit(), &QLineEdit::textChanged, this, &NewProjectDialog::projectCurrentChanged);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *note = new QHBoxLayout;
    auto *icon = new QLabel(page);
    icon->setPixmap(*informationMessagePixmap());
    note->addWidget(icon);
    auto *link = new QLabel(
        QStringLiteral("<font size='+1'>&nbsp;<b>Don't see your device or board?  Use the <a "
                       "href='open-package-manager' title='Open Package Manager Dialog'>Package Manager</a> to "
                       "install packages</font></b>"),
        page);
    link->setObjectName(QStringLiteral("new-project-package-link"));
    link->setTextFormat(Qt::RichText);
    // The slot takes no argument, so the link's href is not looked at.
    connect(link, &QLabel::linkActivated, this, &NewProjectDialog::openPackageManager);
    note->addWidget(link);
    note->addStretch();
    layout->addLayout(note);
    layout->addSpacing(10);

    m_list = new StudioListView(page, "new-project-listview");
    // Sorting by header click is off, but the sections stay clickable: a click reaches
    // projectHeaderClicked(), which regroups the rows.
    m_list->setSortingEnabled(false);
    m_list->header()->setSortIndicatorShown(false);
    m_list->addColumn(QStringLiteral("Description"));
    m_list->addColumn(QStringLiteral("Manufacturer"));
    m_list->addColumn(QStringLiteral("Board"));
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->setIndentation(40);
    m_list->setAllColumnsShowFocus(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &NewProjectDialog::projectHeaderClicked);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &NewProjectDialog::projectCurrentChanged);
    layout->addWidget(m_list, 100);
    layout->addSpacing(10);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(locationLabel, 1, 0);
    grid->addWidget(m_location, 1, 1);
    layout->addLayout(grid);
    return page;
}

// The system made for a new solution wins over the host's current one. The result can be null, so
// callers test it.
ProjectSystem *NewProjectDialog::projectSystem() const
{
    if (m_system)
        return m_system;
    GuiHost *host = guiHost();
    return host ? host->projectSystem() : nullptr;
}

void NewProjectDialog::loadTemplates()
{
    ProjectExplorerHost *host = projectExplorerHost();
    TemplateEntryHooks hooks;
    hooks.isExcluded = [host](const QString &name, const QString &type, const QString &templateName) {
        return host->isTemplateExcluded(name, type, templateName);
    };
    hooks.isPackageInstalled = [host](const QString &name) { return host->isPackageInstalled(name); };
    loadTemplateEntries(*m_templates, hooks, m_entries);
}

// Growing the list may move the smart pointers but not the entries they hold, so the raw pointers
// in the rows stay valid. The entry appears in the list only after the next refresh().
void NewProjectDialog::addEmptySolutionEntry()
{
    m_entries.push_back(emptySolutionEntry(m_templates.get()));
}

// Gives null when no row is current, and also for a group row, since only template rows are put
// into m_rowMap.
ProjectTemplateEntry *NewProjectDialog::currentEntry() const
{
    return m_rowMap.value(m_list->currentItem());
}

void NewProjectDialog::refresh()
{
    TemplateListOptions options;
    options.groupingColumn = m_groupingColumn;
    options.searchText = m_search->lineEdit() ? m_search->lineEdit()->text() : QString();
    options.addToSolution = !m_newSolution;
    ProjectSystem *system = projectSystem();
    // Without a project system isTargetCompatible stays unset. The wizard's own solution is
    // preferred to the system's when the target code is looked up.
    if (system) {
        const int code = system->targetCode(m_solution ? m_solution : system->solution(), QString());
        options.isTargetCompatible = [code](quint32 target) {
            return projectExplorerHost()->isTargetCompatible(code, target);
        };
    }
    options.frameworkMaker = frameworkMakerName();
    const TemplateListModel model = buildTemplateList(m_entries, options);

    // The keys point to rows that clear() deletes, so the map is emptied first.
    m_rowMap.clear();
    {
        // While the rows are replaced, a current-item signal would reach projectCurrentChanged()
        // with a half-filled map. The signals are held back, and that slot is called once at the
        // end instead.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        QTreeWidgetItem *after = nullptr;
        for (const TemplateListGroup &group : model.groups) {
            // Passing the previous group as the predecessor keeps the groups in the model's order.
            auto *groupRow = new CompanyLogoListViewItem(m_list, after, group.name);
            groupRow->setSortPriority(group.sortKey);
            after = groupRow;
            for (const TemplateListRow &row : group.rows) {
                ProjectTemplateEntry *entry = m_entries[std::size_t(row.entry)].get();
                auto *item = new NewProjectItem(groupRow, entry, row.texts[0], row.texts[1], row.texts[2]);
                // Rows that the model marks invisible are still created and mapped, just hidden.
                item->setHidden(!row.visible);
                m_rowMap.insert(item, entry);
            }
            groupRow->setOpen(true);
            groupRow->setHidden(!group.visible);
            groupRow->setFirst(group.first);
        }
    }
    m_list->setEmptyMessage(model.emptyMessage, 0, 0.0);
    projectCurrentChanged();
}

// The section number is the grouping column itself: 0 is Description, 1 Manufacturer and 2 Board.
void NewProjectDialog::projectHeaderClicked(int section)
{
    m_groupingColumn = section;
    sortByDescription();
    refresh();
}

// Sorted by the first column, with no indicator: without one a click on a
// header changes the grouping only, never the sort column.
void NewProjectDialog::sortByDescription()
{
    m_list->setSorting(0, true);
    m_list->header()->setSortIndicatorShown(false);
}

void NewProjectDialog::searchStringChanged(const QString &text)
{
    Q_UNUSED(text);
    refresh();
    // repaint() draws at once, where update() would wait for the event loop.
    m_list->viewport()->repaint();
}

// The search box sits in the header shared by the pages, so it is shown only where there is a list
// to search.
void NewProjectDialog::showPage(QWidget *page)
{
    m_search->setVisible(page == m_templatePage);
    StudioWizard::showPage(page);
}

// The flag must be set before next(), which reads it. Back is turned off because next() closes the
// open solution, and adding to that solution is then no longer a choice.
void NewProjectDialog::newSolutionButtonClicked()
{
    m_newSolution = true;
    setBackEnabled(m_templatePage, false);
    next();
}

// Nothing is closed on this path, so Back to the choice page stays possible.
void NewProjectDialog::addToSolutionButtonClicked()
{
    m_newSolution = false;
    setBackEnabled(m_templatePage, true);
    next();
}

// Proposes the first free numbered name. A type of "C++ Library" with no default name becomes
// "Cpp_Library", then "Cpp_Library_1", or "Cpp_Library_2" if the solution already has the first.
// With no solution the number is 1. setText() clears the line edit's modified flag, so a proposal
// can still be replaced by a later one.
void NewProjectDialog::proposeName(const ProjectTemplateEntry &entry)
{
    QString base = entry.defaultProjectName().isEmpty() ? entry.type() : entry.defaultProjectName();
    base.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('+'), QLatin1Char('p'));
    for (int number = 1;; ++number) {
        const QString candidate = QStringLiteral("%1_%2").arg(base).arg(number);
        if (!m_solution || !m_solution->findProject(candidate)) {
            m_name->setText(candidate);
            return;
        }
    }
}

// Joins a base directory and the current name: "/work" and "Blinky_1" are joined as
// "/work/Blinky_1". The base is the solution's directory or, without a solution, the environment
// setting; with neither it is empty.
void NewProjectDialog::proposeLocation()
{
    QString directory;
    if (m_solution) {
        // The paths are resolved before resolvedPath() is read in the next step.
        m_solution->resolvePaths(commonConfiguration);
        directory = m_solution->resolvedPath().dirPath(true);
    } else if (EnvironmentPropertyValue *setting =
                   environmentSetting(QStringLiteral("Environment/General/Solution Directory"))) {
        directory = setting->propertyValue();
    }
    m_location->setFileName(Path(directory + QLatin1Char('/') + m_name->text()).toString());
}

// Brings the proposals and buttons in line with the current row. Fields the user has edited are
// left alone.
void NewProjectDialog::projectCurrentChanged()
{
    ProjectTemplateEntry *entry = currentEntry();
    {
        // Blocking m_name stops the proposed text from calling this slot again. The name comes
        // first because the location is built from it.
        const QSignalBlocker blocker(m_name);
        if (entry && !m_name->isModified())
            proposeName(*entry);
        if (!m_location->isModified() && m_newSolution)
            proposeLocation();
    }
    // Null while fewer than three pages exist, as during the first refresh() or after back() has
    // removed the option pages.
    QWidget *options = page(2);
    // An entry with a template element has options to go through, so Next is on and Finish off. An
    // entry without one can be finished straight away, and with no entry both are off.
    if (entry && entry->templateElement()) {
        if (options)
            setAppropriate(options, true);
        setFinishEnabled(m_templatePage, false);
        setNextEnabled(m_templatePage, true);
    } else {
        if (options)
            setAppropriate(options, false);
        setNextEnabled(m_templatePage, false);
        setFinishEnabled(m_templatePage, entry != nullptr);
    }
}

void NewProjectDialog::next()
{
    QWidget *current = currentPage();
    if (current == m_choicePage && m_newSolution) {
        addEmptySolutionEntry();
        refresh();
        // The user can refuse to close the open solution. This class's own reject() would then
        // delete the project system still in use, as m_newSolution is already true.
        if (!projectExplorerHost()->requestCloseSolution(QStringLiteral("Close"))) {
            // Nothing was made yet: the plain rejection.
            QDialog::reject();
            return;
        }
        // Both pointers belong to the solution just closed. A null m_solution also tells
        // prepareProject() to create a new one.
        m_solution = nullptr;
        m_project = nullptr;
        projectCurrentChanged();
    } else if (current == m_templatePage) {
        // A failed preparation keeps the wizard on the template page.
        if (!prepareProject())
            return;
    }
    StudioWizard::next();
}

// Checks the input, then creates what the option pages need. It returns false at the first
// obstacle, with a message for an empty or duplicate name and silently for the rest.
bool NewProjectDialog::prepareProject()
{
    ProjectTemplateEntry *entry = currentEntry();
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        showMessage(this, QStringLiteral("Please enter a name for the project"));
        return false;
    }
    if (!entry)
        return false;
    GuiHost *host = guiHost();
    QString location = m_location->fileName();
    if (host && host->macroTable())
        location = host->macroTable()->expandSystemMacros(location);
    location = location.trimmed();
    // A solution that already exists is reused, so a further attempt after a later failure does
    // not create a second one.
    if (!m_solution) {
        ProjectSystem *system = projectExplorerHost()->createProjectSystem(entry->templateTarget());
        if (!system)
            return false;
        m_system = system;
        m_solution = system->newSolution(name, location, entry->templateTarget());
        if (!m_solution)
            return false;
    }
    // The proposed name was free, but the user may have typed one that is taken.
    if (m_solution->findProject(name)) {
        showMessage(this, QStringLiteral("PLease select another project name as '%1' already exists in the solution")
                              .arg(name));
        return false;
    }
    ProjectSystem *system = projectSystem();
    if (!system)
        return false;
    // The old pages show the values the new project element replaces.
    removeOptionPages();
    m_project = entry->createProjectElement(*system, m_solution, name, location);
    buildOptionPages(*entry);
    // Back from the first option page leads to the template page, where back() undoes the work
    // done here.
    if (QWidget *options = page(2))
        setBackEnabled(options, true);
    // The last page has nothing after it, so it offers no Next.
    if (pageCount() > 0)
        setNextEnabled(page(pageCount() - 1), false);
    return true;
}

// Pages 0 and 1 are permanent. Index 2 is removed repeatedly because later pages move down: with
// five pages, three passes leave two.
void NewProjectDialog::removeOptionPages()
{
    while (pageCount() > 2) {
        QWidget *gone = page(2);
        removePage(gone);
        // Only pages listed in m_optionPages are deleted. The constructor's placeholder is not
        // among them and merely leaves the wizard.
        if (m_optionPages.removeAll(gone) > 0)
            delete gone;
    }
    // These point into the deleted pages, and importPackageFilesChecked() relies on the null.
    m_fileRows.clear();
    m_configurationList = nullptr;
    m_importBox = nullptr;
}

void NewProjectDialog::dropProject()
{
    if (!m_project)
        return;
    ProjectSystem *system = projectSystem();
    // The kind is read now because removeChild() deletes the element.
    const bool derivedState = m_project->isKind(ProjectElement::Project) || m_project->isKind(ProjectElement::Solution);
    if (ProjectElement *parent = m_project->parentElement())
        parent->removeChild(m_project); // deleted here
    m_project = nullptr;
    if (derivedState && system)
        system->refreshSolution();
}

// The base class moves first, so currentPage() is the page arrived at. Moving between option pages
// keeps the project; only arriving at the template page discards it.
void NewProjectDialog::back()
{
    StudioWizard::back();
    if (currentPage() != m_templatePage)
        return;
    removeOptionPages();
    dropProject();
    // Only a solution the wizard created is closed. One that was merely added to stays open.
    if (m_newSolution && m_solution) {
        if (ProjectSystem *system = projectSystem())
            system->closeSolution();
        m_solution = nullptr;
    }
}

// The option pages go before the project whose values they show, and the project before the system
// that is deleted with its solution.
void NewProjectDialog::reject()
{
    StudioWizard::reject();
    removeOptionPages();
    dropProject();
    if (m_newSolution && projectSystem()) {
        projectExplorerHost()->deleteProjectSystem();
        m_solution = nullptr;
        m_system = nullptr;
    }
}

// The package manager starts from the event loop, after this slot has returned. The lambda
// captures nothing, so it does not need the dialog to exist by then.
void NewProjectDialog::openPackageManager()
{
    reject();
    QTimer::singleShot(0, [] { projectExplorerHost()->installPackages(); });
}

bool NewProjectDialog::importPackageFilesChecked() const
{
    return m_importBox && m_importBox->isChecked();
}
