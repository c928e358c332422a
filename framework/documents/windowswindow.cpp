/*
 * Keeps the rows of a dock window in line with the editors the GUI host has open. Construction
 * creates the list, the commands and the connections, then reads the two display settings once,
 * which fills the rows. After that a refresh or a grouping change ends in rebuildList(), which
 * drops stale rows, adds missing ones and then sets texts, selection and order. The grouping
 * commands only write their setting and leave the list to settingChanged(). Activating, saving and
 * closing all start from selectedEdits(), which reads the editors off the selected rows at the
 * moment of the call.
 */
#include "framework/documents/windowswindow.h"

#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/documents/edit.h"
#include "framework/documents/filesystemitem.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/docking/widgetstrip.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/sizedisplaystyle.h"
#include "support/filedialogfilters.h"
#include "support/gui/guihost.h"
#include "support/numberformat.h"
#include "support/path.h"
#include "widgets/actions/studioaction.h"
#include "widgets/itemviews/folderlistviewitem.h"
#include "widgets/itemviews/studiolistview.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>

// Named: the library is compiled in unity batches.
namespace windowswindow {

const QString sizesKey = QStringLiteral("Environment/Windows/Show Sizes");
// Holds 0 for grouped by type and 1 for alphabetical; applyGrouping() treats every value but 0 as
// alphabetical.
const QString groupingKey = QStringLiteral("Environment/Windows/Grouping");
const QString tooltipsKey = QStringLiteral("Environment/Windows/Show Filename Tooltips");
const QString otherFiles = QStringLiteral("(Other Files)");
// These two columns exist only while sizes are shown; without them the list has the name column 0
// alone.
constexpr int linesColumn = 1;
constexpr int sizeColumn = 2;

// May be null, so the callers test the answer before they read or write the value.
EnvironmentPropertyValue *setting(const QString &key)
{
    return environmentSetting(key);
}

// Takes the difference in 64 bits, so that two int counts far apart cannot overflow on the way to
// -1, 0 or 1.
int sign(qint64 difference)
{
    return difference == 0 ? 0 : (difference < 0 ? -1 : 1);
}

// The top-level row after `item`, or the sibling after it below its parent.
QTreeWidgetItem *nextSibling(QTreeWidgetItem *item)
{
    // One past the last child gives null, which ends the walk in findItem(); the top level below
    // works the same way.
    if (QTreeWidgetItem *parent = item->parent())
        return parent->child(parent->indexOfChild(item) + 1);
    QTreeWidget *tree = item->treeWidget();
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(item) + 1) : nullptr;
}

// Only the part after the last dot counts: "notes.tar.gz" is looked up as "gz". The answer is both
// the folder's text and the key by which addMissingRows() finds that folder again.
QString kindOf(const Edit *edit)
{
    const QString suffix = QFileInfo(edit->path().fileName()).suffix();
    const QString kind = filterNameForExtension(fileDialogFilters(), suffix);
    return kind.isNull() ? otherFiles : kind;
}

// A negative size means unknown and leaves the cell blank. The test has to come before the cast,
// which would turn -1 into a huge unsigned number. The trailing space keeps the right-aligned text
// off the cell's edge.
QString sizeText(int size)
{
    if (size < 0)
        return QString();
    return formatFileSize(uint64_t(size), sizeDisplayStyle(), QStringLiteral("B"), true) + QLatin1Char(' ');
}

// Zero is a real count and is shown; only a negative one leaves the cell blank.
QString linesText(int lines)
{
    return lines < 0 ? QString() : formatNumber(lines) + QLatin1Char(' ');
}

} // namespace windowswindow

// The widget is looked up here because the cast needs a living editor; later on only the guard can
// tell whether there still is one. The editor has to be a QWidget as well, or the row counts as
// absent from the start.
WindowListViewItem::WindowListViewItem(QTx::ListView *view, QTreeWidgetItem *after, Edit *edit)
    : StudioListViewItem(view, after), m_edit(edit), m_widget(dynamic_cast<QWidget *>(edit))
{
}

WindowListViewItem::WindowListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, Edit *edit)
    : StudioListViewItem(parent, after), m_edit(edit), m_widget(dynamic_cast<QWidget *>(edit))
{
}

// m_edit is never cleared and dangles once the editor is destroyed, so it must be read through
// this method and not directly.
Edit *WindowListViewItem::edit() const
{
    return m_widget ? m_edit : nullptr;
}

// Answers for ascending order whatever `ascending` says. A row without an editor counts as -1 in
// the number columns and so sorts below an empty file. As numbers 900 comes before 1200, while as
// texts "1200" would come before "900".
int WindowListViewItem::compare(const QTx::ListViewItem *other, int column, bool ascending) const
{
    if (const auto *row = dynamic_cast<const WindowListViewItem *>(other)) {
        const Edit *mine = edit();
        const Edit *theirs = row->edit();
        if (column == windowswindow::sizeColumn)
            return windowswindow::sign(qint64(mine ? mine->fileSize() : -1) - (theirs ? theirs->fileSize() : -1));
        // Widened before the subtraction, as for the size above.
        if (column == windowswindow::linesColumn)
            return windowswindow::sign(qint64(mine ? mine->numberOfLines() : -1)
                                       - (theirs ? theirs->numberOfLines() : -1));
    } else if (const auto *row = dynamic_cast<const StudioListViewItem *>(other);
               row && row->sortPriority() != sortPriority()) {
        // Reached only when the other row is no editor row, such as a folder; the lower priority
        // comes first, and equal priorities fall through to the comparison by text.
        return sortPriority() < row->sortPriority() ? -1 : 1;
    }
    Q_UNUSED(ascending);
    return QTx::ListViewItem::compare(other, column, true);
}

// The setting is read at each request, so switching it needs no notification here. A folder row,
// an empty spot or a row whose editor is gone shows no tip.
void WindowListToolTip::maybeTip(const QPoint &position)
{
    if (!environmentSettingOn(windowswindow::tooltipsKey))
        return;
    // The tip is created on the list's viewport, so the list itself is the parent's parent.
    auto *view = qobject_cast<QTx::ListView *>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    auto *row = view ? dynamic_cast<WindowListViewItem *>(view->rowAt(position)) : nullptr;
    Edit *edit = row ? row->edit() : nullptr;
    if (edit)
        tip(view->visualItemRect(row), edit->path().toString());
}

// The order matters: the tip needs the list's viewport, the connections need the list and the
// actions, and selectionChanged() needs the actions.
WindowsWindow::WindowsWindow(const QString &caption, const QIcon &icon, const char *name, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(caption, icon, name, parent, objectName, flags)
{
    createList();
    m_toolTip = new WindowListToolTip(m_list->viewport());
    createActions();
    buildToolBar();
    connectSignals();
    setFocusProxy(m_list);
    toolBar()->setFocusProxy(m_list);
    boxLayout()->addWidget(m_list, 100);

    selectionChanged();
    // Neither setting has sent a change yet, so both are applied by hand. The columns come first,
    // so that the rows made by the grouping call get their numbers in the same pass.
    settingChanged(windowswindow::sizesKey);
    settingChanged(windowswindow::groupingKey);
}

WindowsWindow::~WindowsWindow()
{
    // The list goes with the children, after this part of the object: its
    // clearing selection must reach no slot here.
    disconnect(m_list, nullptr, this, nullptr);
}

// The site is the same for every perspective.
QString WindowsWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockRightMiddle");
}

// Starts with the name column alone, which is the state showSizes() recognizes by a column count
// of 1. The name section stretches over the free width, since there is no horizontal scroll bar to
// reach anything beyond it.
void WindowsWindow::createList()
{
    m_list = new StudioListView(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->addColumn(QStringLiteral("Name"));
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->setSorting(0, true);
    m_list->header()->setSortIndicatorShown(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAllColumnsShowFocus(true);
}

void WindowsWindow::createActions()
{
    m_saveAction = new StudioAction(QStringLiteral("Save Selected"), *fileSaveIcon(), QStringLiteral("&Save Selected"),
                                    QKeySequence(), this, "WindowsSaveSelected");
    m_saveAction->setStatusTip(QStringLiteral("Saves the selected windows"));
    m_closeAction = new StudioAction(QStringLiteral("Close Selected"), *fileCloseIcon(),
                                     QStringLiteral("&Close Selected"), QKeySequence(), this, "WindowsCloseSelected");
    m_closeAction->setStatusTip(QStringLiteral("Closes the selected windows"));
    m_activateAction = new StudioAction(QStringLiteral("Activate Selected"), *activateWindowPixmap(),
                                        QStringLiteral("&Activate Selected"), QKeySequence(), this,
                                        "WindowsActivateSelected");
    m_activateAction->setStatusTip(QStringLiteral("Activates the selected window"));

    // The group makes the two toggles exclusive: checking one unchecks the other, so a single
    // switch sends toggled() twice, once with true and once with false.
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    m_groupByTypeAction = new StudioAction(QStringLiteral("Group By Type"), *groupBySourceFilePixmap(),
                                           QStringLiteral("Group By &Type"), QKeySequence(), group,
                                           "WindowGroupByType", true);
    m_groupByTypeAction->setStatusTip(QStringLiteral("Groups the windows by the type of file they are editing"));
    m_alphabeticalAction = new StudioAction(QStringLiteral("View Alphabetically"), *sortAlphabeticallyPixmap(),
                                            QStringLiteral("Sort &Alphabetically"), QKeySequence(), group,
                                            "WindowListAlphabetically", true);
    m_alphabeticalAction->setStatusTip(QStringLiteral("Displays the windows alphabetically"));
    group->addAction(m_groupByTypeAction);
    group->addAction(m_alphabeticalAction);
}

// The strip comes from the GUI definition; without a builder it stays empty.
void WindowsWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(strip, QStringLiteral("WindowsWindowStrip"));
}

void WindowsWindow::connectSignals()
{
    connect(m_closeAction, &StudioAction::activated, this, &WindowsWindow::close);
    connect(m_saveAction, &StudioAction::activated, this, &WindowsWindow::save);
    connect(m_activateAction, &StudioAction::activated, this, &WindowsWindow::activate);
    // Connected to toggled() and not to activated(), so that a setChecked() from applyGrouping()
    // arrives here too.
    connect(m_alphabeticalAction, &QAction::toggled, this, &WindowsWindow::sortAlphabetically);
    connect(m_groupByTypeAction, &QAction::toggled, this, &WindowsWindow::groupByType);
    // Return and a double click: one signal, so one activation.
    connect(m_list, &QTreeWidget::itemActivated, this, &WindowsWindow::activate);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &WindowsWindow::selectionChanged);
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this, &WindowsWindow::settingChanged);
}

// Also called directly by the constructor for the first state. Other keys are ignored, and a
// missing grouping setting counts as 0, which means grouped.
void WindowsWindow::settingChanged(const QString &key)
{
    if (key == windowswindow::sizesKey) {
        showSizes(environmentSettingOn(key));
    } else if (key == windowswindow::groupingKey) {
        const EnvironmentPropertyValue *value = windowswindow::setting(key);
        applyGrouping(value ? value->intValue() : 0);
    }
}

void WindowsWindow::showSizes(bool shown)
{
    // The column count guards against a repeated notification: with the columns already there,
    // adding them again would give five.
    if (shown && m_list->columns() == 1) {
        m_list->addColumn(QStringLiteral("Lines"));
        m_list->addColumn(QStringLiteral("Size"));
        m_list->setColumnAlignment(windowswindow::linesColumn, Qt::AlignRight);
        m_list->setColumnAlignment(windowswindow::sizeColumn, Qt::AlignRight);
        // As wide as their numbers: the name takes the rest.
        m_list->header()->setSectionResizeMode(windowswindow::linesColumn, QHeaderView::ResizeToContents);
        m_list->header()->setSectionResizeMode(windowswindow::sizeColumn, QHeaderView::ResizeToContents);
        // Filled at once: the next refresh may be far off.
        updateRows(m_list, guiHost()->editors());
    } else if (!shown) {
        m_list->setColumnCount(1);
    }
    // A lone name column needs no header, so the header comes and goes with the numbers.
    m_list->setHeaderHidden(!shown);
    const int decorations = m_list->decorations();
    // Sets or clears just the grid bit; the other decorations stay as they are.
    m_list->setDecorations(shown ? decorations | StudioListView::VerticalGrid
                                 : decorations & ~StudioListView::VerticalGrid);
    m_list->header()->adjustSize();
}

void WindowsWindow::applyGrouping(int index)
{
    // Set before the action is checked, because the toggle runs its slot at once and may lead back
    // here.
    m_grouped = index == 0;
    // Unblocked, so that the exclusive group follows; writing the setting
    // back changes nothing.
    (m_grouped ? m_groupByTypeAction : m_alphabeticalAction)->setChecked(true);
    // Emptied first because findItem() finds a row at any depth: a row left from the other layout
    // would count as present and stay in its old place.
    m_list->clear();
    m_list->setRootIsDecorated(m_grouped);
    if (QCoreApplication::closingDown())
        return;
    rebuildList(m_list, m_grouped);
    selectionChanged();
}

// Ignores the unchecked half of a switch, since the other toggle writes its own value. The rows
// are not touched here.
void WindowsWindow::sortAlphabetically(bool on)
{
    if (EnvironmentPropertyValue *value = windowswindow::setting(windowswindow::groupingKey); on && value)
        value->setValue(1);
}

void WindowsWindow::groupByType(bool on)
{
    if (EnvironmentPropertyValue *value = windowswindow::setting(windowswindow::groupingKey); on && value)
        value->setValue(0);
}

// Keeps the rows that are still valid instead of clearing the list, so folders the user closed
// stay closed. During shutdown the host is not asked for its editors.
void WindowsWindow::refresh()
{
    if (QCoreApplication::closingDown())
        return;
    rebuildList(m_list, m_grouped);
    selectionChanged();
}

void WindowsWindow::print()
{
    // Any selected row counts, a folder too, unlike in selectedEdits().
    if (!m_list->selectedItems().isEmpty())
        refresh();
}

// The editors are fetched once, so that all three steps work on the same list. New rows are made
// without texts, so the update has to come last.
void WindowsWindow::rebuildList(QTx::ListView *list, bool grouped)
{
    const QList<Edit *> editors = guiHost()->editors();
    dropStaleRows(list, editors);
    addMissingRows(list, grouped, editors);
    updateRows(list, editors);
}

void WindowsWindow::dropStaleRows(QTx::ListView *list, const QList<Edit *> &editors)
{
    // From the end, since deleting a row moves the later ones down: with row 2 gone, the old row 3
    // would be skipped by a forward loop.
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *top = list->topLevelItem(i);
        if (auto *row = dynamic_cast<WindowListViewItem *>(top)) {
            if (!editors.contains(row->edit()))
                delete row;
            continue;
        }
        for (int j = top->childCount() - 1; j >= 0; --j) {
            auto *row = dynamic_cast<WindowListViewItem *>(top->child(j));
            if (row && !editors.contains(row->edit()))
                delete row;
        }
        // A folder goes with its last row; this also removes one that was already empty.
        if (top->childCount() == 0)
            delete top;
    }
}

void WindowsWindow::addMissingRows(QTx::ListView *list, bool grouped, const QList<Edit *> &editors)
{
    for (Edit *edit : editors) {
        // The first row is asked for again on each pass, because the first addition to an empty
        // list creates it.
        if (!edit || findItem(list->topLevelItem(0), edit))
            continue;
        if (!grouped) {
            // The position does not matter here: updateRows() sorts the list afterwards.
            new WindowListViewItem(list, nullptr, edit);
            continue;
        }
        const QString kind = windowswindow::kindOf(edit);
        QTreeWidgetItem *folder = nullptr;
        // Folders are matched by their text, so each kind gets one folder however many editors
        // share it.
        for (int i = 0; i < list->topLevelItemCount() && !folder; ++i) {
            if (list->topLevelItem(i)->text(0) == kind)
                folder = list->topLevelItem(i);
        }
        if (!folder) {
            auto *made = new FolderListViewItem(list, nullptr, kind);
            made->setOpen(true);
            folder = made;
        }
        new WindowListViewItem(folder, nullptr, edit);
    }
}

// Makes the active editor's row the only selected editor row, so an update replaces what the user
// had selected. With no active editor, no editor row stays selected.
void WindowsWindow::updateRows(QTx::ListView *list, const QList<Edit *> &editors)
{
    Edit *active = guiHost()->activeEdit(true);
    WindowListViewItem *activeRow = nullptr;
    // True only when all three columns are there.
    const bool sizes = list->columns() > windowswindow::sizeColumn;
    for (Edit *edit : editors) {
        WindowListViewItem *row = edit ? findItem(list->topLevelItem(0), edit) : nullptr;
        if (!row)
            continue;
        auto *widget = dynamic_cast<QWidget *>(edit);
        const QIcon icon = widget ? widget->windowIcon() : QIcon();
        row->setPixmap(0, icon.isNull() ? *filePixmap() : icon.pixmap(16, 16));
        QString name = edit->path().fileName();
        if (edit->isModified())
            name += QStringLiteral(" *");
        row->setText(0, name);
        if (sizes) {
            row->setText(windowswindow::linesColumn, windowswindow::linesText(edit->numberOfLines()));
            row->setText(windowswindow::sizeColumn, windowswindow::sizeText(edit->fileSize()));
        }
        row->setSelected(edit == active);
        if (edit == active)
            activeRow = row;
    }
    // Makes the row current for the keyboard without touching the selection set in the loop.
    if (activeRow)
        list->setCurrentItem(activeRow, 0, QItemSelectionModel::NoUpdate);
    // Sorted after the texts, since a changed name or number can move a row, and scrolled last,
    // once the row has its final place.
    list->sortItems(list->sortColumn(), list->header()->sortIndicatorOrder());
    if (activeRow)
        list->scrollToItem(activeRow);
}

// A leaf's child(0) is null, which ends the recursion. `edit` must not be null, or it would match
// a row whose editor has been destroyed.
WindowListViewItem *WindowsWindow::findItem(QTreeWidgetItem *first, Edit *edit)
{
    for (QTreeWidgetItem *item = first; item; item = windowswindow::nextSibling(item)) {
        auto *row = dynamic_cast<WindowListViewItem *>(item);
        if (row && row->edit() == edit)
            return row;
        if (WindowListViewItem *below = findItem(item->child(0), edit))
            return below;
    }
    return nullptr;
}

// Covers both layouts: editor rows are children when grouped and top-level rows when flat. The
// order is that of the list, not of the clicks, and a selected folder adds nothing for its
// children.
QList<Edit *> WindowsWindow::selectedEdits() const
{
    QList<Edit *> selected;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = m_list->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            auto *row = dynamic_cast<WindowListViewItem *>(top->child(j));
            if (row && row->isSelected() && row->edit())
                selected.append(row->edit());
        }
        auto *row = dynamic_cast<WindowListViewItem *>(top);
        if (row && row->isSelected() && row->edit())
            selected.append(row->edit());
    }
    return selected;
}

// With three editors selected, saving and closing are enabled and activating is not; with only a
// folder selected all three are disabled.
void WindowsWindow::selectionChanged()
{
    const qsizetype count = selectedEdits().size();
    m_activateAction->setEnabled(count == 1);
    m_closeAction->setEnabled(count >= 1);
    m_saveAction->setEnabled(count >= 1);
}

void WindowsWindow::activate()
{
    const QList<Edit *> selected = selectedEdits();
    // Checked again because a double click or Return comes here without passing the action's
    // enabled state; on a folder row the list is empty and nothing happens.
    if (selected.size() == 1)
        guiHost()->focusEdit(selected.first());
}

namespace windowswindow {

// Runs `step` on the selected editors in order until one answers false. An
// editor may destroy others on the way (a close does): each is guarded.
template<typename Step>
void forEachSelected(const QList<Edit *> &selected, Step step)
{
    // All guards are taken before the first step, while every editor still lives.
    QList<QPointer<QWidget>> guards;
    for (Edit *edit : selected)
        guards.append(dynamic_cast<QWidget *>(edit));
    for (int i = 0; i < selected.size(); ++i) {
        // A destroyed editor is skipped and the loop goes on: if closing the first of three takes
        // the second with it, the third still gets its turn.
        if (guards.at(i) && !step(selected.at(i)))
            return;
    }
}

} // namespace windowswindow

// Stops at the first editor whose save() answers false and leaves the rest unsaved.
void WindowsWindow::save()
{
    windowswindow::forEachSelected(selectedEdits(), [](Edit *edit) { return edit->save(); });
}

// The selection is copied into a list first, so rows that vanish during the closing do not disturb
// the loop. An editor that answers false keeps itself and the ones after it open.
void WindowsWindow::close()
{
    windowswindow::forEachSelected(selectedEdits(), [](Edit *edit) { return edit->close(true); });
}
