#pragma once

// The Call Graph dock window: the static call graph of the active project's
// program file as a tree of calls with each function's frame size and the
// largest stack need of any call path from it ("Sum Frame Size"). It needs
// no debug session: the tree comes from the object-file view the main
// window opens for the built program, held while the tree shows its symbols
// and handed back before the next one is taken or when the window is
// cleared. The rows, sums and references are the model's (CallGraph); the
// items only show them.

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/model/callgraph.h"
#include "framework/docking/studiodockwindow.h"
#include "project/buildobserver.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/printing/listviewprinter.h"

#include <QTreeWidgetItem>

class ObjectFileInterface;
class QAction;
class QToolButton;

// One row: a call (or a root) of the model.
class CallGraphListViewItem : public QTreeWidgetItem
{
public:
    CallGraphListViewItem(QTreeWidget *tree, CallGraphNode *node);
    CallGraphListViewItem(QTreeWidgetItem *parent, CallGraphNode *node);

    CallGraphNode *node() const { return m_node; }
    // The texts and the expand indicator, again from the node.
    void update();
    // Items for the node's calls that have none yet.
    void addCallItems();

    // By sum, by frame size (-1 first), by call-site line for calls and by
    // name without case for roots; other columns do not order.
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    CallGraphNode *m_node;
};

class CallGraphWindowTreeWidget : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit CallGraphWindowTreeWidget(QWidget *parent = nullptr);
};

class CallGraphWindow : public DefaultSitedDockWindow<CallGraphWindow, StudioDockWindow>, public ListViewPrinter, public BuildObserver
{
    Q_OBJECT

public:
    CallGraphWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                    const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~CallGraphWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);

    CallGraphWindowTreeWidget *tree() const { return m_tree; }
    bool isUpToDate() const { return m_upToDate; }
    QAction *goToDefinitionAction() const { return m_goToDefinition; }
    QAction *collapseAction() const { return m_collapse; }
    QAction *expandAction() const { return m_expand; }
    QAction *exportAction() const { return m_export; }
    QToolButton *deepestPathButton() const { return m_deepestPath; }
    // The view the tree was built from; null when none is held.
    ObjectFileInterface *objectFile() const { return m_view; }
    // Any finished build may have changed the program: the tree is stale.
    void buildFinished(int result, bool programBuilt) override;

public Q_SLOTS:
    // Marks the tree stale; a visible window rebuilds at once.
    void invalidate();
    // Hands the view back and empties the tree; the stale mark stays.
    void clear();
    // Rebuilds only when stale.
    void refresh();

    void customContextMenuRequested(const QPoint &point);
    void itemExpanded(QTreeWidgetItem *item);
    void itemSelectionChanged();
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    void collapse();
    void expand();
    void goToDefinition();
    void locateDisassembly();
    void locateCallSite();
    void locateDisassemblyCallSite();
    void showLargest(bool on);
    void exportAsText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void releaseView();
    CallGraphListViewItem *currentRow() const;
    void fillRow(CallGraphListViewItem *row);
    void setOpenBelow(CallGraphListViewItem *row, bool open);
    void locateCallSiteOf(CallGraphListViewItem *row);
    void showSourceLine(const QString &text, const Path &file, int line);

    CallGraphWindowTreeWidget *m_tree = nullptr;
    QAction *m_goToDefinition = nullptr;
    QAction *m_collapse = nullptr;
    QAction *m_expand = nullptr;
    QAction *m_export = nullptr;
    QToolButton *m_deepestPath = nullptr;
    CallGraph m_graph;
    ObjectFileInterface *m_view = nullptr;
    bool m_upToDate = false;
};

QWidget *makeCallGraphWindow(QWidget *parent, const QString &title, const char *windowName);
