#include "debugwindows/variablewindow.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/variableviewitem.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"

#include <QBoxLayout>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

namespace {

// The fill of the status texts shown in the empty list.
constexpr int statusTextFill = 3873;

} // namespace

DebugContext sourceLineContext(const Path &file, int line)
{
    DebugContext location;
    if (const DebugContext *current = debugWindowHost()->currentDebugContext())
        location.frame = current->frame;
    location.file = file;
    location.line = line;
    location.macrosAllowed = true;
    return location;
}

VariableWindow::VariableWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                               const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, true)
{
}

VariableWindow::~VariableWindow() = default;

QString VariableWindow::defaultDockSite(const QString &, const QString &perspective)
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockRightMiddle")
                                                 : QStringLiteral("DockRightMiddle");
}

void VariableWindow::setUpView(VariableView *view, const QString &emptyText, int kindIndex)
{
    m_view = view;
    view->bindSettings(kindIndex);
    if (!emptyText.isEmpty())
        setEmptyText(emptyText);
    setUpToolBar();
    toolBar()->rowLayout()->addStretch(1);
    m_exportAction = new StudioAction(QStringLiteral("Export to Text Editor"), *fileNewIcon(),
                                      QStringLiteral("Export to Text Editor"), QKeySequence(), view,
                                      "RegistersExportAsText");
    m_exportAction->setStatusTip(QStringLiteral("Exports the contents of the variable window to a new text editor"));
    connect(m_exportAction, &StudioAction::activated, this, &VariableWindow::exportAsText);
    m_copyAction = new StudioAction(QStringLiteral("Copy To Clipboard"), *editCopyIcon(),
                                    QStringLiteral("Copy To Clipboard"), QKeySequence(), view,
                                    "RegistersCopyToClipboard");
    m_copyAction->setStatusTip(QStringLiteral("Copies the contents of the variable window to the clipboard"));
    connect(m_copyAction, &StudioAction::activated, this, &VariableWindow::copyToClipboard);
    m_copyAction->addTo(toolBar());
    m_exportAction->addTo(toolBar());
    toolBar()->addSeparator();
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->populate(toolBar(), name() + QStringLiteral("Strip"));
    boxLayout()->addWidget(view, 100);
    setFocusProxy(view);
    setListView(view);
}

void VariableWindow::setUpToolBar()
{
    auto *strip = new QToolBar(toolBar());
    strip->setObjectName(QStringLiteral("variable-window-formats"));
    strip->setIconSize(QSize(16, 16));
    m_view->addActionsTo(strip);
    toolBar()->rowLayout()->addWidget(strip, 0);
}

void VariableWindow::exportAsText()
{
    if (m_view && m_view->topLevelItemCount() > 0)
        exportToTextEditor(QStringLiteral("Variables"));
}

void VariableWindow::copyToClipboard()
{
    if (m_view && m_view->topLevelItemCount() > 0)
        ListViewPrinter::copyToClipboard();
}

void VariableWindow::showStatusText(const QString &text)
{
    if (m_view)
        m_view->setEmptyMessage(text, statusTextFill, -1.0);
}

// --- The views

void WatchVariableView::evaluateRow(VariableViewItem *row, DebugContext *context)
{
    DebugContext location;
    location.frame = context ? context->frame : nullptr;
    location.file = row->contextFile;
    location.line = row->contextLine;
    location.macrosAllowed = true;
    setCurrentParent(row);
    try {
        evaluate(location, row->text(VariableViewItem::NameColumn), row->expression);
    } catch (const ParserException &e) {
        const bool sameError = row->text(VariableViewItem::ValueColumn) == e.text();
        row->state = VariableViewItem::NoValue;
        row->value = DebugValue();
        row->type.clear();
        row->setText(VariableViewItem::ValueColumn, e.text());
        if (sameError) {
            row->state = VariableViewItem::UpToDate;
            row->setColumnColour(VariableViewItem::ValueColumn, row->schemeColor("Value"));
        }
        row->setColumnEditable(VariableViewItem::ValueColumn, false);
        for (int i = 0; i < row->childCount(); ++i)
            if (auto *child = dynamic_cast<VariableViewItem *>(row->child(i)))
                child->markStale();
    }
}

void WatchVariableView::updateValues(DebugContext *context)
{
    QList<VariableViewItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(topLevelItem(i));
            row && !row->text(VariableViewItem::NameColumn).isEmpty())
            rows << row;
    {
        // Resumed also when a target error ends the refresh.
        struct SuspendedSorting
        {
            WatchVariableView *view;
            explicit SuspendedSorting(WatchVariableView *v) : view(v) { view->suspendSorting(); }
            ~SuspendedSorting()
            {
                view->resumeSorting();
                view->setCurrentParent(nullptr);
            }
        } suspended(this);
        for (VariableViewItem *row : std::as_const(rows))
            evaluateRow(row, context);
    }
    removeStaleItems(topLevelItem(0));
    setCurrentParent(nullptr);
    updateFormatActions(selectedRow());
}

void GlobalsVariableView::updateValues(DebugContext *context)
{
    refreshRows(context, [this, context] {
        if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
            debugger->globals(context->frame, this);
    });
    updateFormatActions(selectedRow());
}

void LocalsVariableView::updateValues(DebugContext *context)
{
    refreshRows(context, [this, context] {
        if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
            debugger->locals(context->frame, this);
    });
    updateFormatActions(selectedRow());
}

// --- Globals and Locals

GlobalsWindow::GlobalsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags)
    : VariableWindow(title, icon, windowName, parent, objectName, flags)
{
    auto *view = new GlobalsVariableView(this);
    view->setSorting(0, true);
    setUpView(view, QStringLiteral("No globals"), 1);
}

void GlobalsWindow::updateDisplay()
{
    showDebugStatus();
    view()->updateValues(debugWindowHost()->currentDebugContext());
}

void GlobalsWindow::reset()
{
    DisplayWindow::reset();
    view()->clear();
}

LocalsWindow::LocalsWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : VariableWindow(title, icon, windowName, parent, objectName, flags)
{
    auto *view = new LocalsVariableView(this);
    view->setSorting(0, true);
    setUpView(view, QStringLiteral("No locals"), 0);
    if (environmentSettings)
        connect(environmentSettings, &EnvironmentSettings::settingChanged, this,
                [this](const QString &key) { runWindowAction([&] { settingChanged(key); }); });
}

void LocalsWindow::updateDisplay()
{
    showDebugStatus();
    const DebugWindowHost *host = debugWindowHost();
    const int state = host->mainWindowState();
    if (host->isTargetBusy() || (state != 2 && state != 3))
        return;
    view()->updateValues(host->currentDebugContext());
}

void LocalsWindow::reset()
{
    DisplayWindow::reset();
    view()->clear();
}

void LocalsWindow::targetExecuting()
{
    VariableWindow::targetExecuting();
    for (QTreeWidgetItemIterator row(view()); *row; ++row)
        if (auto *variable = dynamic_cast<VariableViewItem *>(*row))
            variable->setText(VariableViewItem::ValueColumn, QString());
}

void LocalsWindow::settingChanged(const QString &key)
{
    if (key == QLatin1String("Environment/Debugger/Locals Display Registers"))
        updateDisplay();
}
