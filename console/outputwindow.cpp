/*
 * Shows one of several registered views at a time, picked in a combo box, and passes the toolbar's
 * commands on to it when it is a build log. The combo box and the widget stack hold the views at
 * the same indexes, so adding, removing and raising must change both together. Switching views
 * goes through raiseWidget(), which also refreshes the page, the enabled buttons and the options
 * menu. The choice between tasks and text belongs to the window rather than to a log: it is stored
 * as a setting and applied to each log that is raised.
 */
#include "console/outputwindow.h"

#include "console/buildlogsettings.h"
#include "console/outputbuildlogview.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/propertyaction.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/controls/flowlayout.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>

// Defined outside the class so that its virtual table and type information have one home; the
// dynamic_cast in shownBuildLog() depends on that type information.
OutputBuildLogView::~OutputBuildLogView() = default;

namespace {

const char *const pageKey = "Environment/Output Window View";

} // namespace

OutputWindow::OutputWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                           const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    setWindowTitle(tr("Output"));
    // Owned by the parent widget when there is one, so it can outlive this window; Qt drops the
    // connection to clearAll() when the window is destroyed.
    m_clearAllAction = new StudioAction(tr("Clear All"), *actionDeleteIcon(), tr("Clear All"), QKeySequence(),
                                        parent ? static_cast<QObject *>(parent) : this, "OutputWindowClearAll");
    m_clearAllAction->setToolTip(tr("Clear All"));
    connect(m_clearAllAction, &StudioAction::activated, this, &OutputWindow::clearAll);
    // Creates the page combo box and the actions, which the code below and raiseWidget() use
    // without a null test.
    buildToolBar();
    m_stack = new QStackedWidget(this);
    boxLayout()->addWidget(m_stack, 100);
    if (const EnvironmentPropertyValue *setting = buildlogsettings::setting(pageKey)) {
        // The setting holds the page's visible text, so it is looked up by exact text. An unknown
        // text leaves the first entry, "Tasks", which the combo box chose when it was filled.
        const int found = m_pageCombo->findText(setting->stringValue(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0)
            m_pageCombo->setCurrentIndex(found);
    }
    // Setting the index from code does not emit activated(), so showView() has not run and the
    // page is taken over here, without writing the setting back.
    m_currentPage = m_pageCombo->currentIndex();
    m_ready = true;
}

OutputWindow::~OutputWindow() = default;

// Three groups, the log's choice, the locate commands and the page's
// (Tasks or Output, opening and closing the rows), side by side while the
// window is wide enough and below each other as far as it is narrow (a side
// of the Debug perspective): nothing of any is cut.
void OutputWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    // The groups take the row's room: the flow lays them out in it.
    auto *groups = new FlowLayout;
    strip->rowLayout()->addLayout(groups, 100);
    auto *logGroup = new WidgetStrip(strip, "output-log-tools");
    auto *locateGroup = new WidgetStrip(strip, "output-locate-tools");
    auto *pageGroup = new WidgetStrip(strip, "output-page-tools");
    for (WidgetStrip *group : {logGroup, locateGroup, pageGroup})
        groups->addWidget(group);

    logGroup->addSpacing(4);
    logGroup->rowLayout()->addWidget(new QLabel(tr("Show:"), logGroup));
    logGroup->addSpacing(8);
    m_viewCombo = new StudioComboBox(logGroup, "build-log-combo::gradient");
    m_viewCombo->setMinimumWidth(150);
    // Choosing a view with the mouse leaves the keyboard focus where it was.
    m_viewCombo->setFocusPolicy(Qt::NoFocus);
    connect(m_viewCombo, &QComboBox::activated, this, &OutputWindow::raiseWidget);
    logGroup->rowLayout()->addWidget(m_viewCombo);
    logGroup->addSpacing(3);
    logGroup->addSeparator();
    // The locate commands are shared with the application's command table. Without a table, or
    // when an entry is missing or is no StudioAction, the button is simply left out.
    if (const Actions *table = Actions::current()) {
        for (const char *command : {"EditLocatePrev", "EditLocateNext"}) {
            if (auto *action = qobject_cast<StudioAction *>(table->findCommand(QString::fromLatin1(command))))
                action->addTo(locateGroup);
        }
    }
    locateGroup->addSeparator();

    pageGroup->addSpacing(3);
    m_pageCombo = new StudioComboBox(pageGroup, "output-view-combo-box:gradient");
    m_pageCombo->setFocusPolicy(Qt::NoFocus);
    // The order gives the page numbers that OutputBuildLogView::showView() expects: 0 for the
    // tasks, 1 for the text.
    m_pageCombo->addItems({tr("Tasks"), tr("Output")});
    connect(m_pageCombo, &QComboBox::activated, this, &OutputWindow::showView);
    pageGroup->rowLayout()->addWidget(m_pageCombo);
    pageGroup->addSpacing(3);
    pageGroup->addSeparator();
    m_expandAllAction = new StudioAction(tr("Expand All"), *expandIcon(), tr("Expand All"), QKeySequence(), this,
                                         "OutputWindowExpandAll");
    m_expandAllAction->setToolTip(tr("Expand All"));
    connect(m_expandAllAction, &StudioAction::activated, this, &OutputWindow::expandAll);
    m_expandAllAction->addTo(pageGroup);
    m_collapseAllAction = new StudioAction(tr("Collapse All"), *collapseIcon(), tr("Collapse All"), QKeySequence(),
                                           this, "OutputWindowCollapseAll");
    m_collapseAllAction->setToolTip(tr("Collapse All"));
    connect(m_collapseAllAction, &StudioAction::activated, this, &OutputWindow::collapseAll);
    m_collapseAllAction->addTo(pageGroup);
    // Side by side they line up: one height, their controls centred in it.
    const int height = std::max({logGroup->sizeHint().height(), locateGroup->sizeHint().height(),
                                 pageGroup->sizeHint().height()});
    for (WidgetStrip *group : {logGroup, locateGroup, pageGroup}) {
        // A constraint such as SetFixedSize would let the layout force its own size and override
        // the fixed height set next.
        group->outerLayout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        group->setFixedHeight(height);
    }

    m_optionsMenu = new StudioPopupMenu(this);
    m_optionsAction = new DropdownAction(tr("Options"), *optionsIcon(), tr("Options"), QKeySequence(), this,
                                         m_optionsMenu, "OutputWindowOptions", false, 0);
    m_optionsAction->addTo(strip);
    // Hidden until raiseWidget() shows a view that was registered with options.
    m_optionsAction->setVisible(false);
}

QString OutputWindow::dockSite(const QString &) const
{
    return defaultDockSite();
}

void OutputWindow::addView(const QString &name, QWidget *view, PropertyAction **options)
{
    if (!view)
        return;
    const QString title = withoutAmpersands(name);
    // The stack's index decides where the title goes, which keeps both lists parallel; the title
    // is appended if the stack gives no index.
    const int index = m_stack->addWidget(view);
    m_viewCombo->insertItem(index < 0 ? m_viewCombo->count() : index, title);
    // Views are stored under the full name but options under the title, because raiseWidget()
    // knows only the combo box text. Registering a name again makes it refer to the new view.
    m_views.insert(name, view);
    if (options) {
        QList<PropertyAction *> list;
        // `options` is an array that must end with a null pointer; the loop has no other limit.
        for (PropertyAction **each = options; *each; ++each)
            list.append(*each);
        m_viewOptions.insert(title, list);
    }
}

void OutputWindow::addBuildLog(QObject *log, const QString &name)
{
    // An object that is not a widget, or null, is ignored. Build logs come without options, so the
    // options button is hidden while one is shown.
    if (auto *widget = qobject_cast<QWidget *>(log))
        addView(name, widget, nullptr);
}

void OutputWindow::raiseView(const QString &name)
{
    const QString title = withoutAmpersands(name);
    for (int i = 0; i < m_viewCombo->count(); ++i) {
        // Titles are compared, so a name matches with or without its ampersands. The loop does not
        // stop at a match: of two equal titles the later one ends up shown.
        if (m_viewCombo->itemText(i) == title)
            raiseWidget(i);
    }
}

QWidget *OutputWindow::view(const QString &name) const
{
    // The exact name is tried first, then its form without ampersands; null means that neither is
    // registered.
    if (QWidget *found = m_views.value(name))
        return found;
    return m_views.value(withoutAmpersands(name));
}

void OutputWindow::removeView(const QString &name)
{
    QWidget *found = view(name);
    if (!found)
        return;
    // Taken before the removal, since the combo box entry has to go at the same index.
    const int index = m_stack->indexOf(found);
    if (index >= 0) {
        // The stack gives up the page but does not delete the widget.
        m_stack->removeWidget(found);
        m_viewCombo->removeItem(index);
    }
    // Every name of that view goes, so that no name keeps a removed page.
    for (auto each = m_views.begin(); each != m_views.end();) {
        if (each.value() == found)
            each = m_views.erase(each);
        else
            ++each;
    }
    m_viewOptions.remove(withoutAmpersands(name));
    // The stack and the combo box each choose a new current entry: show one.
    if (m_stack->count() > 0)
        raiseWidget(qBound(0, m_stack->currentIndex(), m_stack->count() - 1));
}

QStringList OutputWindow::viewNames() const
{
    return m_views.keys();
}

QStringList OutputWindow::viewTitles() const
{
    QStringList titles;
    for (const QString &name : m_views.keys())
        titles.append(withoutAmpersands(name));
    return titles;
}

bool OutputWindow::isCurrentView(const QString &name) const
{
    return withoutAmpersands(name) == m_viewCombo->currentText();
}

void OutputWindow::raiseWidget(int index)
{
    // Also covers the -1 that a combo box uses for no choice.
    if (index < 0 || index >= m_stack->count())
        return;
    m_viewCombo->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
    // Must follow the change of the stack, because it acts on the view that is current there. A
    // log raised for the first time gets the window's page this way.
    applyBuildLogPage(m_currentPage);
    // Emptied for each switch, so that no option of the previous view stays in the menu.
    m_optionsMenu->clear();
    const auto options = m_viewOptions.constFind(m_viewCombo->itemText(index));
    const bool found = options != m_viewOptions.constEnd();
    if (found) {
        for (PropertyAction *action : *options)
            m_optionsMenu->addAction(action);
    }
    m_optionsAction->setVisible(found);
}

OutputBuildLogView *OutputWindow::shownBuildLog() const
{
    // The view's widget class and the log interface are unrelated types, so only a dynamic_cast
    // can find one from the other. An empty stack or an ordinary view gives null, which the
    // callers test.
    return dynamic_cast<OutputBuildLogView *>(m_stack->currentWidget());
}

void OutputWindow::applyBuildLogPage(int page)
{
    OutputBuildLogView *log = shownBuildLog();
    if (log)
        log->showView(page);
    // Other views have neither pages nor a tree, so these controls are greyed out while one is
    // shown.
    m_pageCombo->setEnabled(log != nullptr);
    m_expandAllAction->setEnabled(log != nullptr);
    m_collapseAllAction->setEnabled(log != nullptr);
}

void OutputWindow::showView(int page)
{
    // Remembered even when no build log is shown, so that the next one raised opens on this page.
    m_currentPage = page;
    // Needed when the call comes from showOutputPage(); after a user's choice the index is already
    // set. Neither case calls this method again, as activated() is not emitted for changes made in
    // code.
    if (page >= 0 && page < m_pageCombo->count())
        m_pageCombo->setCurrentIndex(page);
    if (EnvironmentPropertyValue *setting = buildlogsettings::setting(pageKey))
        setting->setStringValue(m_pageCombo->currentText());
    applyBuildLogPage(page);
}

void OutputWindow::showOutputPage()
{
    // Found by its text, so the page number is not repeated here.
    const int index = m_pageCombo->findText(tr("Output"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        showView(index);
}

void OutputWindow::clearAll()
{
    if (OutputBuildLogView *log = shownBuildLog())
        log->clearLog();
}

void OutputWindow::expandAll()
{
    if (OutputBuildLogView *log = shownBuildLog())
        log->expandAll();
}

void OutputWindow::collapseAll()
{
    if (OutputBuildLogView *log = shownBuildLog())
        log->collapseAll();
}

void OutputWindow::locateNext()
{
    if (OutputBuildLogView *log = shownBuildLog())
        log->locateNext();
}

void OutputWindow::locatePrevious()
{
    if (OutputBuildLogView *log = shownBuildLog())
        log->locatePrevious();
}

void OutputWindow::firstError()
{
    // A log that does not override locateFirstError() stays where it is.
    if (OutputBuildLogView *log = shownBuildLog())
        log->locateFirstError();
}
