#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"

#include "icons/images.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/docking/widgetstrip.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/sourcecontrol/sourcecontrolicons.h"
#include "projectexplorer/tree/projectexplorerimages.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/window/projectwindow.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QSignalMapper>

#include <memory>

namespace {

QPointer<PendingChangesWindow> thePendingChangesWindow;

constexpr int pendingListStretch = 100;

// A change that lists the file: modified, update available, in conflict,
// removed or added.
constexpr int pendingFlags = SourceControlFileStatus::modified | SourceControlFileStatus::updateAvailable
                             | SourceControlFileStatus::inConflict | SourceControlFileStatus::removed
                             | SourceControlFileStatus::added;

// The row menu's operations; -1 is a separator.
constexpr int pendingMenuCodes[] = {
    SourceControlOperation::Commit, SourceControlOperation::Update, SourceControlOperation::Revert, -1,
    SourceControlOperation::Resolved, -1, SourceControlOperation::Lock, SourceControlOperation::Unlock, -1,
    SourceControlOperation::Add, SourceControlOperation::Remove,
};

QIcon pendingIcon(SourceControlStatus::Icon role)
{
    const QPixmap *pixmap = sourceControlIconPixmap(role);
    return pixmap ? QIcon(*pixmap) : QIcon();
}

StudioAction *tableCommand(int code)
{
    const Actions *table = Actions::current();
    return table ? table->sourceControlCommand(code) : nullptr;
}

// "SourceControlCommitRecursive" -> "PendingChangesCommitRecursive".
QByteArray pendingName(const QString &commandName)
{
    QString name = commandName;
    name.replace(QLatin1String("SourceControl"), QLatin1String("PendingChanges"));
    return name.toLatin1();
}

QString pathFromRoot(const QString &relativePath)
{
    const ProjectWindow *window = ProjectWindow::instance();
    return window ? pathFromRepositoryRoot(window->sourceControl().sourceControlConnectionTexts(), relativePath)
                  : relativePath;
}

} // namespace

// --- the list and its rows

PendingChangesListView::PendingChangesListView(QWidget *parent) : StudioTreeWidget(parent)
{
    setObjectName(QStringLiteral("PendingChangesListView"));
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Author"),
                     QStringLiteral("Path")});
    setEmptyMessage(QStringLiteral("No Changes"), 0, -1);
    setAllColumnsShowFocus(true);
    setColumnLines(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
}

PendingChangesItem::PendingChangesItem(QTreeWidget *view, const SourceControlStatus &status,
                                       const QString &repositoryPath)
    : StudioTreeWidgetItem(view), m_status(status)
{
    setIcon(0, pendingIcon(status.basePixmap));
    setText(0, status.relativePath.section(QLatin1Char('/'), -1));
    setIcon(1, pendingIcon(status.pixmap()));
    setText(1, status.statusText);
    setText(2, status.lastAuthor);
    setText(3, repositoryPath);
}

// --- the window

PendingChangesWindow::PendingChangesWindow(const QString &title, const QIcon &icon, const char *name,
                                           QWidget *parent, const char *objectName, Qt::WindowFlags flags,
                                           CommandLookup commands)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    thePendingChangesWindow = this;
    m_runner = [](int operation, const QList<ProjectItem *> &items) {
        if (ProjectWindow *window = ProjectWindow::instance())
            window->runOperation(operation, items);
    };
    m_comparer = [](ProjectItem *item, const QString &revision) {
        if (ProjectWindow *window = ProjectWindow::instance())
            window->operations().compareWithRepository(item, revision);
    };
    QObject *owner = parentWidget() ? static_cast<QObject *>(parentWidget()) : this;
    const QPixmap *server = projectExplorerImage(QStringLiteral("serverPixmap"));
    m_showLogAction = new StudioAction(QStringLiteral("Show Source Control Log"), server ? QIcon(*server) : QIcon(),
                                       QStringLiteral("&Show Source Control Log"), QKeySequence(), owner,
                                       "VersionControlShowLog");
    m_showLogAction->setStatusTip(QStringLiteral("Shows the source control log."));
    m_operationMapper = new QSignalMapper(this);
    createOperationActions(commands ? commands : CommandLookup(&tableCommand));
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->populate(toolBar(), QStringLiteral("PendingChangesStrip"));

    m_listView = new PendingChangesListView(this);
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    boxLayout()->addWidget(m_listView, pendingListStretch);
    setFocusProxy(m_listView);

    connect(m_listView, &QTreeWidget::itemSelectionChanged, this, &PendingChangesWindow::itemSelectionChanged);
    connect(m_listView, &QTreeWidget::itemDoubleClicked, this, &PendingChangesWindow::itemDoubleClicked);
    connect(m_listView, &QWidget::customContextMenuRequested, this,
            &PendingChangesWindow::customContextMenuRequested);
    connect(m_showLogAction, &StudioAction::activated, this, &PendingChangesWindow::showLog);
    connect(m_operationMapper, &QSignalMapper::mappedInt, this, &PendingChangesWindow::runVCS);
    itemSelectionChanged();
}

PendingChangesWindow::~PendingChangesWindow()
{
    // The rows go while the window still answers their signals' slots.
    m_listView->disconnect(this);
    m_listView->blockSignals(true);
}

PendingChangesWindow *PendingChangesWindow::instance()
{
    return thePendingChangesWindow.data();
}

void PendingChangesWindow::createOperationActions(const CommandLookup &commands)
{
    QObject *owner = parentWidget() ? static_cast<QObject *>(parentWidget()) : this;
    for (int code = 0; code < OperationSlots; ++code) {
        StudioAction *command = commands(code);
        if (!command)
            continue;
        const QString menuText = command->menuTextTemplate().isEmpty() ? command->text() : command->menuTextTemplate();
        auto *copy = new StudioAction(command->iconText(), command->icon(), menuText, QKeySequence(), owner,
                                      pendingName(command->objectName()).constData());
        copy->setStatusTip(command->statusTip());
        m_operationActions[code] = copy;
        connect(copy, &StudioAction::activated, m_operationMapper, qOverload<>(&QSignalMapper::map));
        m_operationMapper->setMapping(copy, code);
    }
    // Shift-clicking a button of a plain command runs its Immediate form.
    for (int code = 0; code < SourceControlOperation::Count; ++code) {
        StudioAction *immediate = operationAction(code | SourceControlOperation::Immediate);
        if (StudioAction *plain = operationAction(code); plain && immediate)
            plain->setShiftAction(immediate);
    }
}

QString PendingChangesWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

StudioAction *PendingChangesWindow::operationAction(int code) const
{
    return code >= 0 && code < OperationSlots ? m_operationActions[code].data() : nullptr;
}

void PendingChangesWindow::updateStatus(const SourceControlStatus &status)
{
    const bool pending = status.state == SourceControlStatus::Controlled && (status.flags & pendingFlags);
    if (pending) {
        if (!m_rows.contains(status.relativePath))
            m_rows.insert(status.relativePath,
                          new PendingChangesItem(m_listView, status, pathFromRoot(status.relativePath)));
        return;
    }
    delete m_rows.take(status.relativePath);
}

void PendingChangesWindow::clear()
{
    m_rows.clear();
    m_listView->clear();
}

QList<ProjectItem *> PendingChangesWindow::selectedItems() const
{
    QList<ProjectItem *> items;
    const ProjectWindow *window = ProjectWindow::instance();
    for (int i = 0; window && i < m_listView->topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<PendingChangesItem *>(m_listView->topLevelItem(i));
        if (!row || !row->isSelected())
            continue;
        if (ProjectItem *item = window->sourceControl().itemForRelativePath(row->relativePath()))
            items.append(item);
    }
    return items;
}

void PendingChangesWindow::itemSelectionChanged()
{
    const ProjectWindow *window = ProjectWindow::instance();
    const PerformableCounts counts =
        window ? window->operations().countPerformable(selectedItems()) : PerformableCounts();
    for (int code = 0; code < OperationSlots; ++code) {
        if (StudioAction *action = operationAction(code))
            action->setEnabled(counts.count(code) > 0);
    }
}

void PendingChangesWindow::itemDoubleClicked(QTreeWidgetItem *item, int)
{
    auto *row = dynamic_cast<PendingChangesItem *>(item);
    const ProjectWindow *window = ProjectWindow::instance();
    ProjectItem *projectItem =
        row && window ? window->sourceControl().itemForRelativePath(row->relativePath()) : nullptr;
    if (!projectItem || !m_comparer)
        return;
    const bool modified = row->status().flags & SourceControlFileStatus::modified;
    m_comparer(projectItem, modified ? QString() : QStringLiteral("HEAD"));
}

StudioPopupMenu *PendingChangesWindow::createContextMenu()
{
    auto *menu = new StudioPopupMenu(this, "PendingChangesMenu");
    for (const int code : pendingMenuCodes) {
        if (code < 0)
            menu->addSeparator();
        else if (StudioAction *action = operationAction(code))
            action->addTo(menu);
    }
    menu->removeShortcuts();
    return menu;
}

void PendingChangesWindow::customContextMenuRequested(const QPoint &point)
{
    // The chosen command has run through its own connection when exec ends.
    const std::unique_ptr<StudioPopupMenu> menu(createContextMenu());
    menu->exec(m_listView->viewport()->mapToGlobal(point));
}

void PendingChangesWindow::showLog()
{
    SourceControl::instance().showLog();
}

void PendingChangesWindow::runVCS(int operation)
{
    if (m_runner)
        m_runner(operation, selectedItems());
}
