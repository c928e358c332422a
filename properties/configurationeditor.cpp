/*
 * Two dialogs edit the build configurations of a solution. ConfigurationEditor shows public and
 * private configurations as a tree and passes each creation, renaming, removal and inheritance
 * toggle to the project system as soon as it is made. After a name change or a removal it rebuilds
 * the whole tree from the solution, so row pointers do not outlive such an edit.
 * InheritedConfigurationEditor works on one property value instead: its toggles stay in the check
 * boxes until value() joins the checked names. Both list configurations through configurationsOf
 * and flip check boxes through toggleCheckRow, whether the user double clicks, clicks the box or
 * presses Space.
 */
#include "properties/configurationeditor.h"

#include "icons/images.h"
#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "properties/propertyeditorhost.h"
#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/titleitemwithbuttons.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace configurationeditor {

// Reserved name: configurationsOf skips this index key, applyName refuses it as a new name, and
// the tree shows it only as a disabled row.
const QString common = QStringLiteral("Common");
// Text of the disabled placeholder row that stands in for an empty list.
const QString none = QStringLiteral("(None)");
constexpr int titleFill = 46;

// Space on the list's current row acts as a double click.
class SpaceFilter : public QObject
{
public:
    SpaceFilter(QTreeWidget *view, std::function<void(QTreeWidgetItem *)> act)
        : QObject(view), m_view(view), m_act(std::move(act))
    {
        // The view is also the QObject parent, so the filter lives exactly as long as the view it
        // watches.
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Comparing with m_view leaves spaces typed into an in-place editor alone, because those
        // key events go to the editor widget. Without a current row the key is passed on to the
        // view.
        if (object == m_view && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && m_view->currentItem()) {
            m_act(m_view->currentItem());
            // Swallows the key, so the view does not apply its own handling of Space on top of the
            // action.
            return true;
        }
        return false;
    }

private:
    QTreeWidget *m_view;
    std::function<void(QTreeWidgetItem *)> m_act;
};

// Cancels the in-place editor when it loses the focus (Qt's delegate would
// store the text instead). The focus also leaves an editor that is closing
// after Return or Escape: the check runs from the event loop, when such an
// editor is already hidden.
class RejectOnFocusLoss : public QObject
{
public:
    RejectOnFocusLoss(QWidget *editor, QTx::ListView *view) : QObject(editor), m_editor(editor), m_view(view)
    {
        // Qt runs the filter installed last first. The delegate has installed its own when the
        // editor was opened, so this one sees the focus loss before it.
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != m_editor || event->type() != QEvent::FocusOut)
            return false;
        // With this object as context, the pending call is dropped if the editor, which owns the
        // filter, is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // An editor that is hidden has already finished, and one that has the focus again
            // should stay open. Only a visible editor without focus is cancelled.
            if (!m_view || !m_editor || !m_editor->isVisible() || m_editor->hasFocus())
                return;
            // closeEditor is a protected slot of the item view, so it is called by name through
            // the meta-object. The direct connection runs it at once, while both pointers are
            // known to be valid.
            QMetaObject::invokeMethod(m_view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, m_editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint,
                                            QAbstractItemDelegate::RevertModelCache));
        });
        // Stops the event here. If it went on, the delegate would commit the text before the
        // deferred check could cancel it.
        return true;
    }

private:
    QPointer<QWidget> m_editor;
    QPointer<QTx::ListView> m_view;
};

// Callers pass the result as the row to insert after, which keeps rows in the order they are
// added. An empty parent gives nullptr.
QTreeWidgetItem *lastChild(QTreeWidgetItem *parent)
{
    return parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr;
}

QTreeWidgetItem *lastTopLevel(QTreeWidget *view)
{
    return view->topLevelItemCount() ? view->topLevelItem(view->topLevelItemCount() - 1) : nullptr;
}

// The index entries of the solution other than "Common", in index order,
// that are private (or public).
QList<ProjectElement *> configurationsOf(const ProjectElement *solution, bool privateOnes)
{
    // The list holds pointers to the solution's own elements, not copies. With index entries
    // Common, Debug (public) and Local (private), privateOnes true gives Local and false gives
    // Debug. A null solution gives an empty list, so callers need no check of their own.
    QList<ProjectElement *> found;
    if (!solution)
        return found;
    const auto &index = solution->configurations();
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        if (it.key() == common)
            continue;
        if (privateOnes ? isPrivateConfiguration(it.value())
                        : isPublicConfiguration(it.value()))
            found.append(it.value());
    }
    return found;
}

} // namespace configurationeditor

namespace ced = configurationeditor;

// Flips the check box of a row and returns the row, or returns nullptr if nothing changed: no row,
// another item type, not checkable, or disabled. ConfigurationEditor::doubleClicked relies on that
// result to decide whether there is anything to store.
StudioListViewItem *toggleCheckRow(QTreeWidgetItem *row)
{
    auto *studioRow = row && row->type() == QTx::ListViewItem::Type ? dynamic_cast<StudioListViewItem *>(row)
                                                                     : nullptr;
    if (!studioRow || !studioRow->checkable() || !studioRow->isEnabled())
        return nullptr;
    studioRow->setChecked(!studioRow->isChecked());
    studioRow->repaint();
    return studioRow;
}

// ---- ConfigurationListViewItem

ConfigurationListViewItem::ConfigurationListViewItem(QTreeWidgetItem *parent, const QString &name,
                                                     ConfigurationEditor *editor)
    : StudioListViewItem(parent, ced::lastChild(parent)), m_editor(editor), m_initialName(name)
{
    // The shown text may change during a rename, while m_initialName keeps the name the project
    // knows. An empty m_initialName marks a row whose configuration has not been created yet.
    setText(0, name);
}

void ConfigurationListViewItem::startRename(int column)
{
    // The base call has to come first, since it opens the editor that itemWidget looks up below.
    // If none was opened, no filter is attached.
    StudioListViewItem::startRename(column);
    QTx::ListView *view = listView();
    if (QWidget *editor = view ? view->itemWidget(this, column) : nullptr)
        new ced::RejectOnFocusLoss(editor, view);
}

void ConfigurationListViewItem::cancelRename(int column)
{
    StudioListViewItem::cancelRename(column);
    // A new row that was never named has nothing to show. It is only hidden here, and the next
    // refresh removes it with the rest of the list.
    if (text(0).simplified().isEmpty())
        setHidden(true);
    // Renaming is enabled just before each startRename and switched off again when it ends, so a
    // row is editable only on explicit request.
    setRenameEnabled(false);
}

void ConfigurationListViewItem::okRename(int)
{
    setRenameEnabled(false);
    const QString typed = text(0);
    // Blank input never reaches the project: a new row disappears, while an existing one gets its
    // old name back. Three spaces count as blank, because simplified() reduces them to an empty
    // string.
    if (typed.simplified().isEmpty()) {
        if (m_initialName.isEmpty())
            setHidden(true);
        else
            setText(0, m_initialName);
        return;
    }
    // Read now, while the row is still in the tree. The deferred call gets copies of everything it
    // needs and does not touch the row, which the rebuild deletes.
    const bool privateRow = parent() == m_editor->privateHeading();
    // The list is rebuilt by applyName: not while the editor commits.
    QPointer<ConfigurationEditor> editor = m_editor;
    const QString initial = m_initialName;
    QTimer::singleShot(0, editor, [editor, typed, initial, privateRow] {
        if (editor)
            editor->applyName(typed, initial, privateRow);
    });
}

// ---- ConfigurationEditor

ConfigurationEditor::ConfigurationEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
    setCaption(QStringLiteral("Build Configurations"));
    setTitle(QStringLiteral("Set Build Configurations"));
    mainFrame()->setBackgroundRole(QPalette::Base);
    mainFrame()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    m_solutionLabel = new QLabel(mainFrame());
    m_solutionLabel->setAlignment(Qt::AlignLeft);
    layout->addWidget(m_solutionLabel);
    auto *caption = new QLabel(QStringLiteral("Configurations:"), mainFrame());
    caption->setAlignment(Qt::AlignLeft);
    layout->addWidget(caption);

    m_configurationListView = new StudioListView(mainFrame(), "configuration-editor-list", {},
                                                 StudioListView::DrawFrame);
    m_configurationListView->addColumn(QStringLiteral("Configuration"));
    m_configurationListView->header()->hide();
    m_configurationListView->header()->setStretchLastSection(true);
    m_configurationListView->setAllColumnsShowFocus(true);
    m_configurationListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_configurationListView->setMinimumWidth(250);
    m_configurationListView->setSorting(-1);
    m_configurationListView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_configurationListView, 100);

    connect(m_configurationListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *row) { doubleClicked(row); });
    connect(m_configurationListView, &StudioListView::checkboxClicked, this, &ConfigurationEditor::doubleClicked);
    // The view owns the filter, so the pointer is not kept.
    new ced::SpaceFilter(m_configurationListView, [this](QTreeWidgetItem *row) { doubleClicked(row); });
    connect(m_configurationListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *row) { currentChanged(row); });
    connect(m_configurationListView, &QTx::ListView::itemRenamed, this, &ConfigurationEditor::renamed);
    connect(m_configurationListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QTreeWidgetItem *row = m_configurationListView->itemAt(pos);
        // For a scroll area the requested position is in viewport coordinates. That suits itemAt
        // directly, but the menu needs global ones.
        contextMenuRequested(row, m_configurationListView->viewport()->mapToGlobal(pos), 0);
    });
    setButtons(int(StudioDialog::Ok) | StudioDialog::Accepts | StudioDialog::DefaultButton);
}

ConfigurationEditor::~ConfigurationEditor() = default;

// Null without a solution. A non-null result therefore also shows that m_solution is set, which
// applyName, removeConfiguration and doubleClicked rely on before they use it.
ProjectSystem *ConfigurationEditor::system() const
{
    return m_solution ? m_solution->projectSystem() : nullptr;
}

void ConfigurationEditor::setTitle(const QString &text)
{
    addTitle(text, StudioLinearGradient(ced::titleFill));
    if (titleLabel())
        titleLabel()->setMinimumWidth(450);
}

// A null solution is accepted: the label then has no name, and the tree keeps its two headings
// with "(None)" under the public one and "Common" under the private one.
void ConfigurationEditor::setSolution(ProjectElement *solution)
{
    m_solution = solution;
    m_solutionLabel->setText(QStringLiteral("Solution: ") + (solution ? solution->displayName() : QString()));
    refresh();
}

void ConfigurationEditor::refresh()
{
    m_configurationListView->clear();
    // clear() has deleted the heading items, so the pointers are dropped before fill() makes new
    // ones.
    m_publicHeading = nullptr;
    m_privateHeading = nullptr;
    fill();
    // The new Remove buttons need their state set even if the rebuild caused no change of the
    // current row.
    currentChanged(m_configurationListView->currentItem());
}

// Expects an empty list, as refresh leaves it. The headings are new each time, so their buttons
// get tooltips and connections on every call.
void ConfigurationEditor::fill()
{
    m_publicHeading = new TitleItemWithButtons(m_configurationListView);
    m_publicHeading->setText(0, QStringLiteral("Public Configurations"));
    m_privateHeading = new TitleItemWithButtons(m_configurationListView);
    m_privateHeading->setText(0, QStringLiteral("Private Configurations"));
    const struct
    {
        TitleItemWithButtons *heading;
        const char *add;
        const char *remove;
        void (ConfigurationEditor::*create)();
    } headings[] = {
        {m_publicHeading, "Add Public Configuration", "Remove Public Configuration",
         &ConfigurationEditor::createPublicConfiguration},
        {m_privateHeading, "Add Private Configuration", "Remove Private Configuration",
         &ConfigurationEditor::createPrivateConfiguration},
    };
    for (const auto &entry : headings) {
        StudioToolButton *add = entry.heading->button(TitleItemWithButtons::AddButton);
        add->setToolTip(QString::fromLatin1(entry.add));
        connect(add, &QToolButton::clicked, this, entry.create);
        StudioToolButton *remove = entry.heading->button(TitleItemWithButtons::RemoveButton);
        remove->setToolTip(QString::fromLatin1(entry.remove));
        // Both Remove buttons share one slot, which works out its target from the current row and
        // not from the button pressed.
        connect(remove, &QToolButton::clicked, this, &ConfigurationEditor::removeConfiguration);
    }
    addConfigurationRows(m_publicHeading, true);
    if (m_publicHeading->childCount() == 0)
        findOrAddRow(m_publicHeading, ced::none, *configurationsPixmap(), 0)->setEnabled(false);
    addConfigurationRows(m_privateHeading, false);
    if (m_privateHeading->childCount() == 0)
        findOrAddRow(m_privateHeading, ced::none, *configurationsPixmap(), 0)->setEnabled(false);
}

void ConfigurationEditor::addConfigurationRows(QTreeWidgetItem *heading, bool publicRows)
{
    // configurationsOf asks for private entries where this method asks for public ones, hence the
    // negation.
    for (ProjectElement *configuration : ced::configurationsOf(m_solution, !publicRows)) {
        const QString name = configuration->displayName();
        auto *row = new ConfigurationListViewItem(heading, name, this);
        row->setPixmap(0, *configurationsPixmap());
        row->setExpanded(false);
        if (publicRows)
            addInheritanceRows(row, name);
    }
    // configurationsOf leaves "Common" out, so it is added by hand as the last private row. Being
    // disabled, it offers no context menu.
    if (!publicRows) {
        auto *row = new ConfigurationListViewItem(heading, ced::common, this);
        row->setPixmap(0, *configurationsPixmap());
        row->setEnabled(false);
    }
}

// Gives a public configuration one check box per private configuration, ticked if it is inherited.
// With private A and B and an inherited list of B, the rows are A unticked, B ticked, and "Common"
// ticked.
void ConfigurationEditor::addInheritanceRows(QTreeWidgetItem *row, const QString &name)
{
    ProjectSystem *projects = system();
    const QStringList inherited = projects ? projects->inheritedConfigurations(m_solution, name) : QStringList();
    for (ProjectElement *configuration : ced::configurationsOf(m_solution, true)) {
        const QString privateName = configuration->displayName();
        auto *check = new ConfigurationListViewItem(row, privateName, this);
        check->setPixmap(0, *configurationsPixmap());
        check->setCheckable(true);
        check->setChecked(inherited.contains(privateName));
    }
    auto *commonRow = new ConfigurationListViewItem(row, ced::common, this);
    commonRow->setCheckable(true);
    commonRow->setChecked(true);
    // "Common" cannot be switched off: toggleCheckRow ignores disabled rows, so this tick never
    // reaches the stored list.
    commonRow->setEnabled(false);
}

// Returns the first row with this text under the parent, or at top level if the parent is null,
// and appends one if there is none. An existing row is returned as it is; pixmap and priority
// apply to new rows only, and the pixmap only below a parent.
StudioListViewItem *ConfigurationEditor::findOrAddRow(QTreeWidgetItem *parent, const QString &text,
                                                      const QPixmap &pixmap, int priority)
{
    const int count = parent ? parent->childCount() : m_configurationListView->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *row = parent ? parent->child(i) : m_configurationListView->topLevelItem(i);
        if (row->text(0) == text)
            return dynamic_cast<StudioListViewItem *>(row);
    }
    StudioListViewItem *made = parent
        ? new StudioListViewItem(parent, ced::lastChild(parent))
        : new StudioListViewItem(m_configurationListView, ced::lastTopLevel(m_configurationListView));
    if (parent) {
        made->setPixmap(0, pixmap);
        if (auto *studioParent = dynamic_cast<StudioListViewItem *>(parent))
            studioParent->setStyle(StudioListViewItem::AutomaticStyle);
    }
    made->setText(0, text);
    made->setExpanded(true);
    made->setSortPriority(priority);
    return made;
}

void ConfigurationEditor::currentChanged(QTreeWidgetItem *row)
{
    // Does nothing until both headings exist, since the current row can change while the list is
    // still being built.
    if (!m_publicHeading || !m_privateHeading)
        return;
    // A heading has no parent row, so selecting one, or nothing at all, disables both Remove
    // buttons.
    QTreeWidgetItem *parent = row ? row->parent() : nullptr;
    m_privateHeading->button(TitleItemWithButtons::RemoveButton)->setEnabled(parent && parent == m_privateHeading);
    m_publicHeading->button(TitleItemWithButtons::RemoveButton)->setEnabled(parent && parent != m_privateHeading);
}

// Adds an empty row and opens it for naming. The project is not touched yet: a committed name goes
// through renamed, okRename and applyName, which creates the configuration, while cancelling hides
// the row.
void ConfigurationEditor::createConfiguration(TitleItemWithButtons *heading)
{
    auto *row = new ConfigurationListViewItem(heading, QString(), this);
    row->setPixmap(0, *configurationsPixmap());
    heading->setExpanded(true);
    m_configurationListView->setCurrentItem(row);
    row->setRenameEnabled(true);
    row->startRename(0);
}

void ConfigurationEditor::createPublicConfiguration()
{
    createConfiguration(m_publicHeading);
}

void ConfigurationEditor::createPrivateConfiguration()
{
    createConfiguration(m_privateHeading);
}

void ConfigurationEditor::renameConfiguration()
{
    // The cast leaves out rows that are not configurations, such as the "(None)" placeholder,
    // which is a plain StudioListViewItem.
    auto *row = dynamic_cast<ConfigurationListViewItem *>(m_configurationListView->currentItem());
    if (!row)
        return;
    row->setRenameEnabled(true);
    row->startRename(0);
}

void ConfigurationEditor::renamed(QTreeWidgetItem *row, int column)
{
    if (auto *configurationRow = dynamic_cast<ConfigurationListViewItem *>(row))
        configurationRow->okRename(column);
}

// Final step of both creating and renaming; an empty initialName means create. Once there is a
// project system, every path ends in refresh(), so after a rejected name the tree shows the stored
// names again.
void ConfigurationEditor::applyName(const QString &typed, const QString &initialName, bool privateRow)
{
    ProjectSystem *projects = system();
    if (!projects)
        return;
    // Trims the ends and collapses inner white space before any check, so "  Debug   x64 " is
    // tested and stored as "Debug x64".
    const QString name = typed.simplified();
    const QChar forbidden = forbiddenConfigurationCharacter(name);
    if (!forbidden.isNull()) {
        StudioMessageBox::message(3, this, QString(), QStringLiteral("Invalid Configuration"),
                                  QStringLiteral("The character '%1' is not allowed in configuration names")
                                      .arg(forbidden),
                                  StudioDialog::Ok);
        refresh();
        return;
    }
    // "Common" is refused by name, whether or not the solution has such an entry.
    if (name == ced::common || m_solution->configuration(name)) {
        StudioMessageBox::message(3, this, QString(), QStringLiteral("Configuration exists"),
                                  QStringLiteral("The configuration '%1' already exists in solution %2")
                                      .arg(name, m_solution->displayName()),
                                  StudioDialog::Ok);
        refresh();
        return;
    }
    // privateRow matters only for a new configuration; a rename passes just the old and the new
    // name.
    if (initialName.isEmpty())
        projects->createConfiguration(m_solution, name,
                                      privateRow ? ProjectSystem::PrivateConfiguration
                                                 : ProjectSystem::PublicConfiguration);
    else
        projects->renameConfiguration(m_solution, initialName, name);
    refresh();
}

void ConfigurationEditor::removeConfiguration()
{
    QTreeWidgetItem *row = m_configurationListView->currentItem();
    // Copied because refresh() deletes the row, and because the project system finds the
    // configuration by name.
    const QString name = row ? row->text(0) : QString();
    if (name.isEmpty() || !system())
        return;
    const QString kind = row->parent() == m_publicHeading ? QStringLiteral("public") : QStringLiteral("private");
    PropertyEditorHost *host = propertyEditorHost();
    const int state = host->windowState();
    if (host->isTargetBusy() || state == 2 || state == 3) {
        StudioMessageBox::message(3, this, QString(), QStringLiteral("Can't delete configuration"),
                                  QStringLiteral("You cannot delete a configuration when debugging"),
                                  StudioDialog::Ok);
        return;
    }
    // Cancel is both the default and the Escape button, so a stray Return or Escape keeps the
    // configuration.
    const int answer = StudioMessageBox::message(
        2, this, QString(), QStringLiteral("Delete %1 configuration").arg(kind),
        QStringLiteral("Are you sure you wish to delete the %1 configuration '%2'?").arg(kind, name),
        int(StudioDialog::Ok) | 0x1000, int(StudioDialog::Cancel) | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
    if (answer != StudioDialog::Ok)
        return;
    system()->removeConfiguration(m_solution, name);
    // The inheritance table would go on naming what the removed
    // configuration inherited, and a new one of that name would take it.
    system()->updateInheritedConfigurations(m_solution);
    m_solution->setModified(true);
    refresh();
}

void ConfigurationEditor::contextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int)
{
    // Headings have no parent, and the placeholder and "Common" rows are disabled, so none of them
    // gets a menu.
    if (!row || !row->parent() || row->isDisabled())
        return;
    StudioPopupMenu menu(this);
    menu.addAction(QStringLiteral("Remo&ve"), this, &ConfigurationEditor::removeConfiguration);
    menu.addAction(QStringLiteral("&Rename"), this, &ConfigurationEditor::renameConfiguration);
    menu.exec(point);
}

void ConfigurationEditor::doubleClicked(QTreeWidgetItem *row)
{
    StudioListViewItem *check = toggleCheckRow(row);
    ProjectSystem *projects = system();
    if (!check || !check->parent() || !projects)
        return;
    const QString configuration = check->parent()->text(0);
    // Edits the stored list and does not rebuild it from the check boxes, so the other names keep
    // their order. From A, B, unticking A leaves B, and ticking it again gives B, A.
    QStringList names = projects->inheritedConfigurations(m_solution, configuration);
    // Removing the name first, even when it is about to be added, keeps it from appearing twice.
    names.removeAll(check->text(0));
    if (check->isChecked())
        names.append(check->text(0));
    projects->setInheritedConfigurations(m_solution, configuration, names);
    m_solution->setModified(true);
}

void ConfigurationEditor::accept()
{
    PropertyEditor::accept();
    // The edits have already gone to the project system one by one, so what remains is to tell the
    // host that the configurations may have changed.
    propertyEditorHost()->configurationsChanged();
}

// ---- InheritedConfigurationEditor

InheritedConfigurationEditor::InheritedConfigurationEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
    createLayout(false, false);
    setCaption(QStringLiteral("Inherited Configurations"));
}

// Fills four grid rows from the given one: with row 2, the two label pairs are in 2 and 3, the
// caption in 4 and the list in 5. It must run before setPropertyValue, which uses the labels and
// the list made here.
void InheritedConfigurationEditor::createEditingWidget(QGridLayout *grid, int row)
{
    QWidget *main = mainFrame();
    grid->addWidget(leftLabel(QStringLiteral("Solution:")), row, 0);
    m_solutionLabel = leftLabel(QString());
    grid->addWidget(m_solutionLabel, row, 1);
    grid->addWidget(leftLabel(QStringLiteral("Configuration:")), row + 1, 0);
    m_configurationLabel = leftLabel(QString());
    grid->addWidget(m_configurationLabel, row + 1, 1);
    grid->addWidget(leftLabel(QStringLiteral("Combines these configurations:")), row + 2, 0, 1, 2);
    m_configurationListView = new StudioListView(main, "inherited-configurations-list", {}, StudioListView::DrawFrame);
    m_configurationListView->addColumn(QStringLiteral("Configuration"), 450);
    m_configurationListView->header()->hide();
    m_configurationListView->setFixedWidth(450);
    m_configurationListView->setMinimumHeight(200);
    m_configurationListView->setAllColumnsShowFocus(true);
    m_configurationListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_configurationListView->setSorting(-1);
    grid->addWidget(m_configurationListView, row + 3, 0, 1, 2);
    for (int r = row; r <= row + 3; ++r)
        grid->setRowStretch(r, 0);
    connect(m_configurationListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { doubleClicked(item); });
    connect(m_configurationListView, &StudioListView::checkboxClicked, this,
            &InheritedConfigurationEditor::doubleClicked);
    new ced::SpaceFilter(m_configurationListView, [this](QTreeWidgetItem *item) { doubleClicked(item); });
}

void InheritedConfigurationEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    // Only a ProjectPropertyValue knows its element and configuration. For any other value, or
    // null, the editor is emptied so that nothing from the previous value stays visible.
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    if (!project) {
        m_element = nullptr;
        m_solutionLabel->clear();
        m_configurationLabel->clear();
        m_configurationListView->clear();
        return;
    }
    m_element = project->element();
    m_solutionLabel->setText(m_element ? m_element->displayName() : QString());
    m_configurationLabel->setText(project->configuration());
    // Comes last because the rows depend on m_element, and their ticks on the value handed to the
    // base class above.
    fill();
}

void InheritedConfigurationEditor::fill()
{
    m_configurationListView->clear();
    const PropertyValue *value = propertyValue();
    const QStringList current = value ? value->listValue() : QStringList();
    for (ProjectElement *configuration : ced::configurationsOf(m_element, true)) {
        const QString name = configuration->displayName();
        auto *row = new StudioListViewItem(m_configurationListView, ced::lastTopLevel(m_configurationListView), name);
        row->setPixmap(0, *configurationsPixmap());
        row->setCheckable(true);
        // A name in the value that matches no private configuration of the solution gets no row,
        // and so is not part of what value() returns.
        row->setChecked(current.contains(name));
    }
    if (m_configurationListView->topLevelItemCount() == 0) {
        auto *row = new StudioListViewItem(m_configurationListView, nullptr, ced::none);
        row->setPixmap(0, *configurationsPixmap());
        // The placeholder is neither enabled nor checkable, so it cannot be ticked and value()
        // passes over it.
        row->setEnabled(false);
    }
}

void InheritedConfigurationEditor::doubleClicked(QTreeWidgetItem *row)
{
    // The result is not needed: the check box itself holds the new state until value() reads it.
    toggleCheckRow(row);
}

// Builds the text from the rows as they are now, in list order. With A and C ticked and B not, it
// is "A;C"; with nothing ticked it is empty.
QString InheritedConfigurationEditor::value() const
{
    QStringList names;
    for (int i = 0; i < m_configurationListView->topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<StudioListViewItem *>(m_configurationListView->topLevelItem(i));
        if (row && row->checkable() && row->isChecked())
            names.append(row->text(0));
    }
    return names.join(QLatin1Char(';'));
}
