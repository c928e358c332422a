// The menus of a docking area (the window menu, also as its context menu,
// and the all-files panel), stepping through and closing its pages, the
// editor strips above the pages, and the tool-bar commands.

#include "framework/docking/windowgroup.h"

#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/windowbuttons.h"
#include "framework/documents/codeeditinterface.h"
#include "framework/documents/edit.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/filedialogfilters.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/controls/widgetseparator.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>

namespace windowgroupmenus {

// Headings sort by character code, so the parenthesis puts this column before those that begin
// with a letter or digit.
const QString otherFiles = QStringLiteral("(Other Files)");

// Places a command of the command table by its own menu placement; a name
// the table lacks adds nothing.
void addCommand(QMenu *menu, const char *name)
{
    Actions *table = Actions::current();
    // Without a command table, or for an entry that is not a StudioAction, nothing is added
    // either.
    if (auto *command = table ? qobject_cast<StudioAction *>(table->findCommand(QString::fromLatin1(name))) : nullptr)
        command->addTo(menu);
}

// A null entry in the list stands for a separator.
void addCommands(QMenu *menu, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (name)
            addCommand(menu, name);
        else
            menu->addSeparator();
    }
}

EnvironmentPropertyValue *editorStripSetting()
{
    // The result can be null, so callers check it before reading or writing.
    return environmentSetting(QString::fromLatin1(WindowGroup::editorStripSetting));
}

bool isCodeEditor(QWidget *page)
{
    // A cross cast from the widget to an interface it may also implement; a null page gives false.
    return dynamic_cast<CodeEditInterface *>(page) != nullptr;
}

bool mainWindowDebugging()
{
    const int state = guiHost()->mainWindowState();
    // A connected target counts as debugging whatever state the main window reports.
    return guiHost()->isTargetConnected() || state == 2 || state == 3;
}

// The heading of an editor in the all-files panel: the name of the first
// filter that lists its title's suffix.
QString headingOf(QWidget *editor)
{
    const QString name = filterNameForExtension(fileDialogFilters(), QFileInfo(editor->windowTitle()).suffix());
    // Only a null name means that no filter matched.
    return name.isNull() ? otherFiles : name;
}

} // namespace windowgroupmenus

// The menu is rebuilt on each showing, because its entries depend on the raised page, its tool bar
// and the button mode. With no page raised only the button command remains.
void WindowGroup::windowMenuAboutToShow()
{
    m_windowMenu->clear();
    QWidget *raised = activeWidget();
    if (dynamic_cast<Edit *>(raised))
        fillEditorMenu(raised);
    else if (raised)
        fillDockWindowMenu(raised);
    m_windowMenu->addSeparator();
    // Offers the mode that is not in force: with one button per editor (1) it is the single
    // button, otherwise the multiple ones.
    windowgroupmenus::addCommand(m_windowMenu,
                                 m_multipleButtons == 1 ? "ViewSingleDocumentButton" : "ViewMultipleDocumentButtons");
}

void WindowGroup::fillEditorMenu(QWidget *raised)
{
    windowgroupmenus::addCommands(m_windowMenu,
                                  {"WindowCloseTab", "WindowCloseAll", "WindowCloseOtherWindows",
                                   "WindowCloseAllUnedited", "WindowCloseAllEdited", nullptr, "FileCopyFullPath",
                                   "FileSelectInExplorer"});
    // Saving, printing and the editor strip are offered for code editors only; other editors end
    // with the file commands.
    if (!windowgroupmenus::isCodeEditor(raised))
        return;
    windowgroupmenus::addCommands(m_windowMenu, {nullptr, "FileSave", "FileSaveAs", "FileSaveCopyAs",
                                                 "FileSaveAndClose", nullptr, "FilePrint", nullptr});
    // isHidden() tells whether the strip stack itself is hidden, whereas isVisible() would also be
    // false when merely an ancestor is.
    if (m_contextStripStack->isHidden())
        m_windowMenu->addAction(QStringLiteral("Show Toolbar"), this, &WindowGroup::showEditorToolbar);
    else
        m_windowMenu->addAction(QStringLiteral("Hide Toolbar"), this, &WindowGroup::hideEditorToolbar);
}

void WindowGroup::fillDockWindowMenu(QWidget *raised)
{
    windowgroupmenus::addCommands(m_windowMenu, {"WindowCloseTab", "WindowCloseOtherWindows"});
    auto *dock = qobject_cast<StudioDockWindow *>(raised);
    // Pages that are not dock windows, and dock windows without a tool bar, get just the two close
    // commands. The test also guards the toolBar() call below.
    if (!dock || !dock->hasToolBar())
        return;
    m_windowMenu->addSeparator();
    // These entries act on the dock window's own tool bar, unlike those for editors, which change
    // a setting. With the dock window as receiver, the connection ends when it is destroyed.
    if (dock->toolBar()->isHidden())
        m_windowMenu->addAction(QStringLiteral("Show Toolbar"), dock, &StudioDockWindow::showToolbar);
    else
        m_windowMenu->addAction(QStringLiteral("Hide Toolbar"), dock, &StudioDockWindow::hideToolbar);
}

void WindowGroup::windowMenuActivated(int id)
{
    // The id is an index into the order of opening: with three pages open, 0 to 2 raise one.
    if (id >= 0 && id < m_openWindows.size())
        setPageState(m_openWindows.at(id), PageActive);
}

// The commands of the menu act on the raised page first while it is open
// (the menu shows their states for it).
void WindowGroup::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    QWidget *raised = activeWidget();
    // Set before the menu opens, so that its commands apply to this page, and cleared after exec()
    // returns, which is when the menu has closed.
    ProxyAction::setTarget(raised);
    // A page that takes no focus is left alone and the focus stays where it was.
    if (raised && raised->focusPolicy() != Qt::NoFocus)
        raised->setFocus(Qt::OtherFocusReason);
    // A command of the menu may close this area: nothing of it is used
    // afterwards.
    m_windowMenu->exec(event->globalPos());
    ProxyAction::setTarget(nullptr);
}

void WindowGroup::allFilesMenuAboutToShow()
{
    // Built anew on each showing, since editors and their titles change in between.
    m_allFilesMenu->clear();
    m_allFilesMenu->insertItem(allFilesPanel(), 0);
}

// The editors in columns by kind of file, the columns in order of their
// headings, each column in title order.
QWidget *WindowGroup::allFilesPanel()
{
    auto *panel = new QWidget(m_allFilesMenu);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(5);
    // The message stands in for the columns, with 30 pixels of space on either side.
    if (m_editors.isEmpty()) {
        row->addSpacing(30);
        row->addWidget(new StudioLabel(QStringLiteral("No editors"), panel));
        row->addSpacing(30);
        return panel;
    }
    // A copy is sorted, so the area's own editor list keeps its order.
    QList<QWidget *> editors = m_editors;
    // Editors with equal titles keep their order from the list. The comparison is by character
    // code, so "B.cpp" comes before "a.cpp".
    std::stable_sort(editors.begin(), editors.end(),
                     [](QWidget *a, QWidget *b) { return a->windowTitle() < b->windowTitle(); });
    QMap<QString, QList<QWidget *>> byHeading;
    // Appending in sorted order leaves each column sorted, and the map yields the headings in
    // order.
    for (QWidget *editor : std::as_const(editors))
        byHeading[windowgroupmenus::headingOf(editor)].append(editor);
    for (auto it = byHeading.cbegin(); it != byHeading.cend(); ++it) {
        // Separators stand only between columns: three headings give two.
        if (it != byHeading.cbegin())
            row->addWidget(new WidgetSeparator(3, panel, Qt::Vertical));
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new StudioLabel(it.key(), panel, "SwitchHeading"), 1);
        column->addSpacing(5);
        for (QWidget *editor : it.value()) {
            auto *button = new WindowButton(dynamic_cast<Edit *>(editor), editor, panel);
            connect(button, &QToolButton::clicked, this, &WindowGroup::windowButtonClicked);
            column->addWidget(button);
        }
        // Takes nearly all the spare height, so the buttons of a short column stay at the top
        // beside a longer one.
        column->addStretch(100);
        row->addLayout(column);
    }
    return panel;
}

void WindowGroup::windowButtonClicked()
{
    // The panel's buttons share this slot, so the one clicked is found through sender(); a call
    // from elsewhere does nothing.
    auto *button = qobject_cast<WindowButton *>(sender());
    if (!button)
        return;
    // Focusing may close editors, even this area: the menu is guarded.
    const QPointer<QMenu> menu = m_allFilesMenu;
    guiHost()->focusWindow(button->target());
    // Only the local guard is used here, not a member, because the area may be gone by now.
    if (menu)
        menu->close();
}

void WindowGroup::windowForward()
{
    if (m_openWindows.isEmpty())
        return;
    // With three pages open, index 2 gives 3 % 3 = 0, the first. The empty case is ruled out
    // above, as the remainder would divide by zero.
    const qsizetype index = m_openWindows.indexOf(activeWidget());
    // Not open (-1) gives the first, the last gives the first.
    setPageState(m_openWindows.at((index + 1) % m_openWindows.size()), PageActive);
}

void WindowGroup::windowBack()
{
    const qsizetype index = m_openWindows.indexOf(activeWidget());
    // Unlike windowForward(), this stays put when no open page is raised. It also covers an empty
    // list, where the index is -1.
    if (index < 0)
        return;
    // The size is added so that the remainder is never negative: with three pages open, index 0
    // gives (0 + 3 - 1) % 3 = 2, the last.
    setPageState(m_openWindows.at((index + m_openWindows.size() - 1) % m_openWindows.size()), PageActive);
}

void WindowGroup::cycleWindows(int direction)
{
    // Zero counts as backward.
    if (direction > 0)
        windowForward();
    else
        windowBack();
}

QList<QWidget *> WindowGroup::otherWindows() const
{
    QList<QWidget *> others = m_openWindows;
    // With no page raised nothing matches, and the result is every open page.
    others.removeAll(activeWidget());
    return others;
}

// The order of the tests decides: a diff gets its strip whatever the setting says, and an HTML
// file keeps its own strip even while debugging.
QString WindowGroup::contextStripName() const
{
    QWidget *raised = activeWidget();
    if (!raised)
        return QString();
    // Compares class names through the meta-object, so the class itself need not be known here.
    if (raised->inherits("DiffDocument"))
        return QStringLiteral("DiffStrip");
    if (!windowgroupmenus::isCodeEditor(raised))
        return QString();
    EnvironmentPropertyValue *shown = windowgroupmenus::editorStripSetting();
    if (!shown || !shown->booleanValue())
        return QString();
    const Edit *edit = dynamic_cast<Edit *>(raised);
    // An editor that is not an Edit has no path; its empty suffix leads on to the debugging and
    // standard cases.
    const QString suffix = edit ? QFileInfo(edit->path().toString()).suffix() : QString();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return QStringLiteral("HTMLStrip");
    if (windowgroupmenus::mainWindowDebugging())
        return guiHost()->debugStripKind() == 1 ? QStringLiteral("DebugStrip") : QStringLiteral("DebugStrip2");
    return QStringLiteral("StandardStrip");
}

// Strips are made on first use and kept, so switching back to a kind of page reuses its strip.
WidgetStrip *WindowGroup::contextStrip(const QString &name)
{
    if (WidgetStrip *made = m_contextStrips.value(name))
        return made;
    auto *strip = new WidgetStrip(m_contextStripStack, "ContextStrip");
    strip->outerLayout()->setContentsMargins(1, 1, 1, 1);
    m_contextStripStack->addWidget(strip);
    // Entered before building, so that a request for the same name made meanwhile finds this strip
    // instead of making a second one.
    m_contextStrips.insert(name, strip);
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(strip, name);
    return strip;
}

void WindowGroup::updateContextStrip()
{
    const QString name = contextStripName();
    if (name.isEmpty()) {
        // Hides the whole stack; the strips in it are kept for the next page that needs one.
        m_contextStripStack->hide();
        return;
    }
    // The right strip is chosen before the stack is shown, so the previous one does not appear
    // first.
    m_contextStripStack->setCurrentWidget(contextStrip(name));
    m_contextStripStack->show();
}

void WindowGroup::updateContextStrips()
{
    // Building a strip may create or destroy areas: work on a copy.
    const QList<WindowGroup *> groups = windowGroups();
    for (WindowGroup *group : groups) {
        // An area destroyed while an earlier one was updated is still in the copy, so each pointer
        // is looked up in the live list before use.
        if (windowGroups().contains(group))
            group->updateContextStrip();
    }
}

void WindowGroup::showEditorToolbar()
{
    EnvironmentPropertyValue *shown = windowgroupmenus::editorStripSetting();
    // Writes the shared setting and does not touch the strip: contextStripName() reads it in every
    // area, so the choice is not limited to this one.
    if (shown && windowgroupmenus::isCodeEditor(activeWidget()))
        shown->setValue(true);
}

void WindowGroup::hideEditorToolbar()
{
    EnvironmentPropertyValue *shown = windowgroupmenus::editorStripSetting();
    // Has an effect only with a code editor raised, just like showing.
    if (shown && windowgroupmenus::isCodeEditor(activeWidget()))
        shown->setValue(false);
}

// Concerns the tool bar of a raised dock window; for an editor or no page it does nothing.
void WindowGroup::toggleToolbar()
{
    auto *dock = qobject_cast<StudioDockWindow *>(activeWidget());
    if (!dock || !dock->hasToolBar())
        return;
    if (dock->toolBar()->isHidden())
        dock->showToolbar();
    else
        dock->hideToolbar();
}
