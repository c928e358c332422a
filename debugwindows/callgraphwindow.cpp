/*
 * Shows the call graph of the active object file as a tree of call paths with their frame sizes.
 * The graph model owns the nodes, each row points to one, and the symbols behind them belong to
 * the object file view borrowed from the host, so teardown goes rows, graph, view. A build marks
 * the tree stale, and it is rebuilt at once if visible, else when next shown. Rows whose calls the
 * graph holds back are filled when they are opened. The commands act on the tree's current row and
 * lead to source or disassembly through the host.
 */
#include "debugwindows/callgraphwindow.h"

#include "debugwindows/debugwindowhost.h"
#include "editor/core/codeedit.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/docking/widgetstrip.h"
#include "objectfile/objectfileinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QToolButton>

namespace {

constexpr int statusFill = 3873;

// Without the settings object or this setting the list is empty.
QStringList ignoredSymbols()
{
    const EnvironmentPropertyValue *setting =
        environmentSettings ? environmentSettings->setting(QStringLiteral("Environment/Stack Usage/Ignore Symbols"))
                            : nullptr;
    return setting ? setting->listValue() : QStringList();
}

// Gives null both for a null item and for an item of another class, so callers test the result
// once.
CallGraphListViewItem *asRow(QTreeWidgetItem *item)
{
    return dynamic_cast<CallGraphListViewItem *>(item);
}

void addToolButton(WidgetStrip *strip, QAction *action)
{
    auto *button = new QToolButton(strip);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    strip->rowLayout()->addWidget(button);
}

// Items for every call of the row's node below it, depth first.
void addRowsBelow(CallGraphListViewItem *row)
{
    // Works on the calls the nodes hold already and asks the graph for no more, so the descent
    // ends at nodes without children. The items below a row come from addCallItems, which is what
    // the static_cast relies on.
    row->addCallItems();
    for (int i = 0; i < row->childCount(); ++i)
        addRowsBelow(static_cast<CallGraphListViewItem *>(row->child(i)));
}

} // namespace

// --- Rows

CallGraphListViewItem::CallGraphListViewItem(QTreeWidget *tree, CallGraphNode *node)
    : QTreeWidgetItem(tree), m_node(node)
{
    update();
}

CallGraphListViewItem::CallGraphListViewItem(QTreeWidgetItem *parent, CallGraphNode *node)
    : QTreeWidgetItem(parent), m_node(node)
{
    update();
}

void CallGraphListViewItem::update()
{
    setText(0, m_node->nameText());
    setText(1, m_node->frameSizeText());
    setText(2, m_node->sumText());
    setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    const SymbolInformation *symbol = m_node->symbol();
    // A root gets the data symbol icon, a local symbol the private function icon. A node without a
    // symbol falls through to the plain function icon.
    const QPixmap *icon = m_node->isRoot()                      ? dataSymbolPixmap()
                          : symbol && symbol->getIsLocal() != 0 ? privateFunctionSymbolPixmap()
                                                                : functionSymbolPixmap();
    setIcon(0, QIcon(*icon));
    // The indicator follows the node's calls, not the child items. A row whose calls are not yet
    // filled in can thus still be opened, and opening it is what triggers the filling.
    setChildIndicatorPolicy(m_node->hasCalls() ? QTreeWidgetItem::ShowIndicator
                                               : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Starts at the number of items already there, so a repeated call adds just the missing ones: with
// 2 items and 5 calls it makes those for calls 2, 3 and 4. The items must therefore stand for the
// first calls of the node, with none left out. The parent item owns the new ones.
void CallGraphListViewItem::addCallItems()
{
    const auto &calls = m_node->children();
    for (std::size_t i = std::size_t(childCount()); i < calls.size(); ++i)
        new CallGraphListViewItem(this, calls[i].get());
    update();
}

bool CallGraphListViewItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *row = dynamic_cast<const CallGraphListViewItem *>(&other);
    const QTreeWidget *view = treeWidget();
    if (!row || !view)
        return QTreeWidgetItem::operator<(other);
    // The size columns compare the numbers, since as text "100" would sort before "20".
    switch (view->sortColumn()) {
    case 2:
        return m_node->sum < row->m_node->sum;
    case 1:
        return m_node->frameSize() < row->m_node->frameSize();
    case 0:
        // Calls sort by the line they are made from, and a call without a line (-1) comes first.
        // As soon as a root is involved, the names decide, ignoring case.
        if (!m_node->isRoot() && !row->m_node->isRoot())
            return m_node->siteLine < row->m_node->siteLine;
        return m_node->nameText().toUpper() < row->m_node->nameText().toUpper();
    default:
        return false;
    }
}

CallGraphWindowTreeWidget::CallGraphWindowTreeWidget(QWidget *parent) : StudioTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Call Path"), QStringLiteral("Frame Size"), QStringLiteral("Sum Frame Size")});
    header()->setSectionsMovable(false);
    setAllColumnsShowFocus(true);
    // Otherwise the last column would take the spare width that is meant for the names.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The size columns as wide as their titles and figures, so that a
    // narrow dock clips names rather than sizes.
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    setEmptyMessage(QStringLiteral("No symbols"), statusFill, -1.0);
    // rebuild switches sorting on once the rows are in place.
    setSortingEnabled(false);
}

// --- The window

CallGraphWindow::CallGraphWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                                 const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags)
{
    m_goToDefinition = new StudioAction(QStringLiteral("Go To Definition"), *actionGoToDefinitionIcon(),
                                        QStringLiteral("Go To &Definition"), QKeySequence(), this,
                                        "CallGraphWindowGoToDefinition");
    m_goToDefinition->setStatusTip(QStringLiteral("Displays a symbol definition"));
    m_collapse = new StudioAction(QStringLiteral("Collapse"), *collapsePixmap(), QStringLiteral("Collapse"),
                                  QKeySequence(), this, "CallGraphWindowCollapse");
    m_collapse->setStatusTip(QStringLiteral("Collapse open calls"));
    m_expand = new StudioAction(QStringLiteral("Expand"), *expandPixmap(), QStringLiteral("Expand"), QKeySequence(),
                                this, "CallGraphWindowExpand");
    m_expand->setStatusTip(QStringLiteral("Expand calls"));
    // This action is a child of the parent widget when there is one, so it can outlive the window.
    // Its connection to exportAsText ends with the window.
    m_export = new StudioAction(QStringLiteral("Export to Text Editor"), *filePixmap(),
                                QStringLiteral("Export to Text Editor"), QKeySequence(),
                                parent ? static_cast<QObject *>(parent) : this, "SymbolBrowserExportAsText");
    connect(m_goToDefinition, &QAction::triggered, this, &CallGraphWindow::goToDefinition);
    connect(m_collapse, &QAction::triggered, this, &CallGraphWindow::collapse);
    connect(m_expand, &QAction::triggered, this, &CallGraphWindow::expand);
    connect(m_export, &QAction::triggered, this, &CallGraphWindow::exportAsText);

    WidgetStrip *strip = toolBar();
    addToolButton(strip, m_goToDefinition);
    addToolButton(strip, m_collapse);
    addToolButton(strip, m_expand);
    strip->addSeparator();
    m_deepestPath = new QToolButton(strip);
    m_deepestPath->setObjectName(QStringLiteral("CallGraphWindowDeepestPath"));
    m_deepestPath->setCheckable(true);
    m_deepestPath->setAutoRaise(true);
    m_deepestPath->setIcon(QIcon(*dependenciesPixmap()));
    m_deepestPath->setToolTip(QStringLiteral("Show Deepest Call Path."));
    m_deepestPath->setEnabled(false);
    strip->rowLayout()->addWidget(m_deepestPath);
    strip->rowLayout()->addStretch(100);
    addToolButton(strip, m_export);
    connect(m_deepestPath, &QToolButton::toggled, this, &CallGraphWindow::showLargest);

    m_tree = new CallGraphWindowTreeWidget(this);
    boxLayout()->addWidget(m_tree, 10);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CallGraphWindow::customContextMenuRequested);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CallGraphWindow::itemExpanded);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CallGraphWindow::itemSelectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CallGraphWindow::itemDoubleClicked);
    setTreeWidget(m_tree);
    setListView(nullptr);
    setFocusProxy(m_tree);
    // Nothing is selected yet, so this call starts the row commands off disabled.
    itemSelectionChanged();
}

CallGraphWindow::~CallGraphWindow()
{
    // The rows point into the graph, whose symbols belong to the view.
    m_tree->clear();
    m_graph.clear();
    releaseView();
}

QString CallGraphWindow::defaultDockSite(const QString &, const QString &perspective)
{
    return perspective == QLatin1String("Browse") ? QStringLiteral("*DockRightMiddle")
                                                  : QStringLiteral("DockRightMiddle");
}

// Picks up a rebuild that invalidate put off while the window was hidden; an up-to-date tree is
// left as it is.
void CallGraphWindow::showEvent(QShowEvent *event)
{
    StudioDockWindow::showEvent(event);
    refresh();
}

// Both arguments are ignored: the graph goes stale whatever they report.
void CallGraphWindow::buildFinished(int, bool)
{
    invalidate();
}

void CallGraphWindow::invalidate()
{
    m_upToDate = false;
    if (isVisible())
        refresh();
}

// The flag is set after the rebuild, so an exception on the way leaves the tree stale. It is also
// set when there is no active object file; the next attempt then waits for invalidate.
void CallGraphWindow::refresh()
{
    if (m_upToDate)
        return;
    rebuild();
    m_upToDate = true;
}

void CallGraphWindow::clear()
{
    // If the button is on, this emits toggled and so runs showLargest(false), which needs the rows
    // and nodes still alive. It therefore comes before the rows, the graph and the view are
    // dropped, in that order.
    m_deepestPath->setChecked(false);
    m_tree->clear();
    m_graph.clear();
    releaseView();
    // An earlier build may have left its own status text as the message.
    m_tree->setEmptyMessage(QStringLiteral("No symbols"), statusFill, -1.0);
    // Clearing leaves no current item, so the buttons are disabled here.
    itemSelectionChanged();
}

void CallGraphWindow::releaseView()
{
    if (!m_view)
        return;
    // The member is reset before the host is called, so a nested or repeated call finds nothing
    // left to release.
    ObjectFileInterface *view = m_view;
    m_view = nullptr;
    debugWindowHost()->releaseObjectFile(view);
}

// Starts from an empty window, which also gives back the previous view before a new one is
// requested. Without an active object file the tree stays empty with its "No symbols" message.
void CallGraphWindow::rebuild()
{
    clear();
    m_view = debugWindowHost()->activeObjectFile();
    if (!m_view)
        return;
    m_tree->setUpdatesEnabled(false);
    // With sorting on, rows could change places while they are being inserted and walked by index.
    m_tree->setSortingEnabled(false);
    // A failed build puts its status text into the empty tree; roots the graph holds nonetheless
    // still get rows.
    if (!m_graph.build(*m_view, ignoredSymbols()))
        m_tree->setEmptyMessage(m_graph.statusText(), statusFill, -1.0);
    for (const auto &root : m_graph.roots()) {
        auto *row = new CallGraphListViewItem(m_tree, root.get());
        // Rows that refer to another get their calls when first expanded.
        addRowsBelow(row);
    }
    m_tree->setUpdatesEnabled(true);
    // Sorting on, in the build's order until a header is clicked.
    m_tree->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_tree->setSortingEnabled(true);
    itemSelectionChanged();
}

CallGraphListViewItem *CallGraphWindow::currentRow() const
{
    return asRow(m_tree->currentItem());
}

// Gets held-back calls from the graph and makes rows for them. When fill answers false, the row
// stays as it is.
void CallGraphWindow::fillRow(CallGraphListViewItem *row)
{
    if (!row || !m_graph.fill(*row->node()))
        return;
    const bool sorting = m_tree->isSortingEnabled();
    // Setting an item's text in a sorted tree can move it among its siblings, and addRowsBelow
    // walks them by index, so a row could be skipped or visited twice. The previous setting is put
    // back afterwards.
    m_tree->setSortingEnabled(false);
    addRowsBelow(row);
    m_tree->setSortingEnabled(sorting);
}

void CallGraphWindow::itemExpanded(QTreeWidgetItem *item)
{
    fillRow(asRow(item));
}

// Collapse is offered for an open row, Expand for a closed one, and the deepest path for a
// top-level row. The window also calls this directly where a row's state changes without a new
// selection.
void CallGraphWindow::itemSelectionChanged()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    m_collapse->setEnabled(current && current->isExpanded());
    m_expand->setEnabled(current && !current->isExpanded());
    m_deepestPath->setEnabled(current && !current->parent());
}

void CallGraphWindow::setOpenBelow(CallGraphListViewItem *row, bool open)
{
    // Filling comes before the loop so that the new children are opened too. Closing needs no
    // filling, as rows that were never filled have nothing to close.
    if (open)
        fillRow(row);
    for (int i = 0; i < row->childCount(); ++i) {
        if (CallGraphListViewItem *child = asRow(row->child(i)))
            setOpenBelow(child, open);
    }
    row->setExpanded(open);
}

void CallGraphWindow::collapse()
{
    if (CallGraphListViewItem *row = currentRow())
        setOpenBelow(row, false);
    // Opening or closing rows does not change the selection, so the buttons are updated by hand,
    // here and in expand.
    itemSelectionChanged();
}

void CallGraphWindow::expand()
{
    if (CallGraphListViewItem *row = currentRow())
        setOpenBelow(row, true);
    itemSelectionChanged();
}

// Narrows the tree to the current root's deepest call path, or shows the whole tree again. Without
// a current top-level row it does nothing, whatever the button's state.
void CallGraphWindow::showLargest(bool on)
{
    CallGraphListViewItem *root = currentRow();
    if (!root || root->parent())
        return;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = m_tree->topLevelItem(i);
        // Switching on hides the other roots; switching off shows them again.
        top->setHidden(on && top != root);
    }
    if (!on) {
        // A lambda cannot name itself, so it receives itself as a parameter in order to recurse.
        const auto showAll = [](const auto &self, QTreeWidgetItem *item) -> void {
            item->setHidden(false);
            for (int i = 0; i < item->childCount(); ++i)
                self(self, item->child(i));
        };
        showAll(showAll, root);
        root->setExpanded(false);
        return;
    }
    // The path as the model picks it, then the rows along it: the picked
    // call shown and opened, its siblings hidden.
    const std::vector<CallGraphNode *> path = m_graph.deepestPath(*root->node());
    CallGraphListViewItem *row = root;
    // Element 0 of the path is the root itself, so the walk starts at 1. For a path root, f, g,
    // step 1 finds f among the root's rows and step 2 finds g among f's.
    for (std::size_t step = 1; step < path.size(); ++step) {
        // The row may not have its child items yet, and the search below needs them.
        fillRow(row);
        CallGraphListViewItem *picked = nullptr;
        for (int i = 0; i < row->childCount(); ++i) {
            auto *child = asRow(row->child(i));
            // Rows are matched by node identity, not by name, so two calls of the same function
            // stay apart.
            const bool onPath = child && child->node() == path[step];
            row->child(i)->setHidden(!onPath);
            if (onPath)
                picked = child;
        }
        if (!picked)
            break;
        picked->setExpanded(true);
        row = picked;
    }
    root->setExpanded(true);
}

// The menu is for the current row, which need not be the one under the pointer; the point just
// places the menu. It is in viewport coordinates, as scroll areas report it.
void CallGraphWindow::customContextMenuRequested(const QPoint &point)
{
    CallGraphListViewItem *row = currentRow();
    if (!row)
        return;
    auto menu = std::make_unique<StudioPopupMenu>(this);
    menu->addAction(m_goToDefinition);
    menu->addAction(m_collapse);
    menu->addAction(m_expand);
    menu->addAction(QStringLiteral("Go To Disassembly"), this, &CallGraphWindow::locateDisassembly);
    // A siteLine of -1 means there is no known call line, and a siteAddress of 0 no call address;
    // the matching entry is then left out.
    if (row->node()->siteLine != -1)
        menu->addAction(QStringLiteral("Go To Call Site"), this, &CallGraphWindow::locateCallSite);
    if (row->node()->siteAddress != 0)
        menu->addAction(QStringLiteral("Go To Disassembly Call Site"), this,
                        &CallGraphWindow::locateDisassemblyCallSite);
    menu->exec(m_tree->viewport()->mapToGlobal(point));
}

// Does nothing further when the host finds no editor for the file.
void CallGraphWindow::showSourceLine(const QString &text, const Path &file, int line)
{
    CodeEdit *editor = debugWindowHost()->locateSourceFile(text, file, line);
    if (!editor)
        return;
    debugWindowHost()->focusEditor(editor);
    // Debug information counts lines from 1, editors from 0.
    editor->gotoLine(qMax(0, line - 1));
}

void CallGraphWindow::goToDefinition()
{
    CallGraphListViewItem *row = currentRow();
    const SymbolInformation *symbol = row ? row->node()->symbol() : nullptr;
    // A row without a symbol, or whose symbol has no file name, has no definition to show.
    if (!symbol || symbol->getFileName().isEmpty())
        return;
    showSourceLine(symbol->getFileName(), Path(symbol->getFileName()), symbol->getLine());
}

void CallGraphWindow::locateDisassembly()
{
    CallGraphListViewItem *row = currentRow();
    if (row && row->node()->symbol())
        debugWindowHost()->locateDisassembly(row->node()->symbol()->getStart());
}

// The context menu offers this just for rows with a nonzero call address.
void CallGraphWindow::locateDisassemblyCallSite()
{
    if (CallGraphListViewItem *row = currentRow())
        debugWindowHost()->locateDisassembly(row->node()->siteAddress);
}

void CallGraphWindow::locateCallSite()
{
    locateCallSiteOf(currentRow());
}

void CallGraphWindow::itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    locateCallSiteOf(asRow(item));
}

// Shared by the menu command and the double click. Without a known source line it falls back to
// the disassembly at the call address, so a double click can still lead to the call.
void CallGraphWindow::locateCallSiteOf(CallGraphListViewItem *row)
{
    if (!row)
        return;
    const CallGraphNode &node = *row->node();
    if (node.siteLine == -1)
        debugWindowHost()->locateDisassembly(node.siteAddress);
    else
        showSourceLine(node.siteFile.toString(), node.siteFile, node.siteLine);
}

void CallGraphWindow::exportAsText()
{
    exportToTextEditor(QStringLiteral("Symbols"));
}

QWidget *makeCallGraphWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new CallGraphWindow(title, QIcon(*dependenciesPixmap()), windowName, parent, windowName);
}
