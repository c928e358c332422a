/*
 * Carries out the main window's file, close, help and disassembly commands by finding the page,
 * project or setting each one concerns and handing the work to the window or a file type. The open
 * commands fall back on one another and end in openChosenFiles(), the plain file dialog. Calls
 * that open, edit or view a file go through runGuardedCommand(). Little state is kept here: the
 * Find Symbol pop-up per window and one dock menu for the program, both in QPointers that turn
 * null when their widget is destroyed. Everything else is asked of the window at each call and
 * checked for null where it may be absent.
 */
#include "mainwindow/studiowindow/studiofilecommands.h"

#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "editor/companions/findsymboldialog.h"
#include "editor/core/codeedit.h"
#include "framework/choosers/projectopendialog.h"
#include "framework/choosers/quickopendialog.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "framework/documents/filetype.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandtarget.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/helpcontentspage.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studionewitems.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/desktopservices.h"
#include "support/gui/widgethelpers.h"
#include "support/installation.h"
#include "support/runcommand.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QPixmap>

namespace studiofilecommands {

const char *const externalEditorKey = "Environment/Project Explorer/External Editor";

// The dock-window menu of the whole program.
QPointer<StudioPopupMenu> dockMenu;

// indexOfSlot() also finds slots inherited from a base class and gives -1 for none. It takes the
// exact signature, so a help() with a required parameter does not count.
bool hasHelpSlot(const QObject *object)
{
    return object->metaObject()->indexOfSlot("help()") >= 0;
}

} // namespace studiofilecommands

StudioFileCommands::StudioFileCommands(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioFileCommands"));
}

StudioFileCommands *StudioFileCommands::of(const QObject *window)
{
    return window ? window->findChild<StudioFileCommands *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// ---- opening files

QString StudioFileCommands::fileDialogStartDirectory() const
{
    if (CodeEdit *editor = m_window->activeCodeEdit(0)) {
        const QString file = editor->path().toString();
        // An editor whose text has no file yet has an empty path; the search then goes on to the
        // project instead of giving the file dialog an empty folder.
        if (!file.isEmpty())
            return QFileInfo(file).absolutePath();
    }
    ProjectSystem *system = m_window->projectSystem();
    ProjectWindowInterface *projects = m_window->projectWindow();
    if (system && projects && projects->activeProject())
        return system->projectDirectory(projects->activeProject());
    if (system && system->solution())
        return system->elementDirectory(system->solution());
    return homeDirectory();
}

bool StudioFileCommands::controlKeyDown() const
{
    // As the window's event filter saw the keys.
    return m_window->isControlKeyDown();
}

void StudioFileCommands::fileOpenFileClicked()
{
    if (controlKeyDown()) {
        openQuickClicked();
        return;
    }
    openChosenFiles();
}

void StudioFileCommands::openChosenFiles()
{
    StudioNewItems *items = StudioNewItems::of(m_window);
    if (!items)
        return;
    // The dialog runs before the guarded part, which covers only the opening. An empty list, as
    // when nothing was chosen, makes the loop do nothing.
    const QStringList files =
        items->chooseFilesToAdd(fileDialogStartDirectory(), QString(), QStringLiteral("Open File"), QString());
    runGuardedCommand(m_window, [&] {
        for (const QString &file : files)
            m_window->openFile(file, 0);
    });
}

void StudioFileCommands::openQuickClicked()
{
    WindowGroup *group = m_window->mainWindowGroup();
    QWidget *page = group ? group->activeWidget() : nullptr;
    // The pop-up needs a page to be placed against and a project system to search; without either,
    // the plain file dialog takes its place.
    if (page && m_window->projectSystem()) {
        auto *popup = new QuickOpenDialog(VirtualStore::Location(VirtualStore::SolutionFiles), page, nullptr,
                                          Qt::Popup | Qt::FramelessWindowHint);
        // No pointer to the pop-up is kept, so closing it has to delete it.
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setFixedWidth(350);
        // The top left corner lies 380 pixels above the page's bottom edge. On a page 900 high the
        // pop-up starts 520 below the page's top.
        popup->move(page->mapToGlobal(QPoint(0, page->height())) - QPoint(0, 380));
        popup->show();
        popup->activateWindow();
        popup->setFocus();
        return;
    }
    // This calls openChosenFiles() and not fileOpenFileClicked(): with Control still held, the
    // latter would come straight back here and the two would call each other without end.
    openChosenFiles();
}

void StudioFileCommands::openFromSolutionClicked()
{
    if (!m_window->projectSystem()) {
        // With Control held this goes on to openQuickClicked(), which finds no project system
        // either and ends in the file dialog.
        fileOpenFileClicked();
        return;
    }
    runProjectOpenDialog(m_window, VirtualStore::SolutionFiles);
}

void StudioFileCommands::runProjectOpenDialog(QWidget *parent, int kind)
{
    runGuardedCommand(m_window, [&] {
        // The dialog lives on the stack, so exec() must return before it is destroyed; the command
        // is held up until the user closes it.
        ProjectOpenDialog dialog(parent, kind);
        dialog.exec();
    });
}

QString StudioFileCommands::senderMacroText() const
{
    // sender() is set only while a slot runs in answer to a signal. A direct call gives null here,
    // hence a null text, and the two macro commands then do nothing.
    const auto *action = qobject_cast<const StudioAction *>(sender());
    return action ? action->menuTextArgument() : QString();
}

void StudioFileCommands::openInFileExplorer()
{
    const QString text = senderMacroText();
    if (text.isNull() || !m_window->macroTable())
        return;
    // Without an active project the map stays empty and the text is expanded all the same, so a
    // path that needs no project values still opens.
    MacroMap values;
    ProjectSystem *system = m_window->projectSystem();
    ProjectWindowInterface *projects = m_window->projectWindow();
    if (system && projects && projects->activeProject())
        values = system->buildMacros(projects->activeProject(), m_window->buildConfiguration());
    const QString path = m_window->macroTable()->expand(values, text, true, true);
    // A folder opens itself; anything else opens the folder holding it.
    if (QFileInfo(path).isDir())
        openUrl(QFileInfo(path).absoluteFilePath());
    else
        revealInFinder(Path(path));
}

void StudioFileCommands::openInFileEditor()
{
    const QString text = senderMacroText();
    if (text.isNull() || !m_window->macroTable())
        return;
    // Only the system macros are expanded here; unlike in openInFileExplorer(), no values of the
    // active project take part.
    const QString path = Path(m_window->macroTable()->expandSystemMacros(text)).toString();
    runGuardedCommand(m_window, [&] { m_window->openFile(path, 0); });
}

// ---- external editor and file-type actions

QString StudioFileCommands::externalEditor() const
{
    const EnvironmentPropertyValue *value =
        environmentSetting(QString::fromLatin1(studiofilecommands::externalEditorKey));
    return value ? value->propertyValue() : QString();
}

bool StudioFileCommands::externalEditorSpecified() const
{
    // simplified() strips blanks, so a setting of nothing but spaces counts as no editor.
    // openWithExternalEditor() makes the same test and then returns false without a message.
    return !externalEditor().simplified().isEmpty();
}

bool StudioFileCommands::openWithExternalEditor(const Path &path)
{
    const QString program = externalEditor();
    if (program.simplified().isEmpty())
        return false;
    // A negative result means that the program did not start, and the user is told. True from this
    // method says only that the editor was started, not that it has finished with the file.
    if (runProcess({program, path.toString()}, false, QString()) < 0) {
        StudioMessageBox::message(2, m_window, QString(), QStringLiteral("Cannot start external editor"),
                                  QStringLiteral("The external editor '") + program
                                      + QStringLiteral("' could not be started."),
                                  StudioDialog::Ok);
        return false;
    }
    return true;
}

void StudioFileCommands::editFile(const Path &path)
{
    // A path for which no file type is found is passed over without a message, here and in
    // viewFile().
    if (FileType *type = m_window->fileTypes().fileType(path, false))
        runGuardedCommand(m_window, [&] { type->edit(path, nullptr); });
}

void StudioFileCommands::viewFile(const Path &path)
{
    if (FileType *type = m_window->fileTypes().fileType(path, false))
        runGuardedCommand(m_window, [&] { type->view(path, nullptr); });
}

// ---- Find Symbol, closing

FindSymbolDialog *StudioFileCommands::findSymbolDialog() const
{
    // The cast holds because findSymbolClicked() is what fills the pointer, and it stores a
    // FindSymbolDialog. Before that the result is null.
    return static_cast<FindSymbolDialog *>(m_findSymbol.data());
}

void StudioFileCommands::findSymbolClicked()
{
    WindowGroup *group = m_window->mainWindowGroup();
    QWidget *page = group ? group->activeWidget() : nullptr;
    if (!page)
        return;
    // The pop-up is reused from one call to the next; if it has been destroyed meanwhile, the
    // QPointer is null and a new one is made.
    if (!m_findSymbol)
        m_findSymbol = new FindSymbolDialog(m_window);
    QWidget *popup = m_findSymbol;
    // The width serves as the distance above the page's bottom too, so limiting it to the page's
    // height keeps the pop-up from starting above the page. If 60 characters take 480 pixels, a
    // page 900 high gives a width of 480 and a top at 420; a page 400 high gives 400 and a top at
    // 0.
    const int width = qMin(int(charsWidth(popup->fontMetrics(), 60)), page->height());
    popup->move(page->mapToGlobal(QPoint(0, page->height())) - QPoint(0, width));
    popup->resize(width, popup->height());
    popup->show();
    popup->activateWindow();
    popup->setFocus();
}

// The page of the group holding the focus. The menu bar holds the focus
// while its menus are worked from the keyboard (and still after Escape
// closed one): the main editor area's page is the one meant then.
void StudioFileCommands::fileCloseClicked()
{
    WindowGroup *group = StudioWindow::windowGroupOf(QApplication::focusWidget());
    QWidget *page = group ? group->activeWidget() : dynamic_cast<QWidget *>(m_window->activeEditor(true));
    // A page that is not an Edit, and so no document, is left open.
    if (page && dynamic_cast<Edit *>(page))
        page->close();
}

void StudioFileCommands::windowCloseFocused()
{
    // The target of the proxy action comes before the focus widget. From there the walk goes up
    // through the parents, and the first editor page or dock window met is the one closed.
    QWidget *widget = ProxyAction::target();
    if (!widget)
        widget = QApplication::focusWidget();
    for (; widget; widget = widget->parentWidget()) {
        // Both tests are needed: an Edit that is not a page of a window group, such as one
        // embedded in a dock window, is passed over so that the walk reaches the dock around it.
        if (dynamic_cast<Edit *>(widget) && WindowGroup::isPage(widget)) {
            widget->close();
            return;
        }
        // A dock window is put away through its own hide command, not close(). The focus then
        // moves to the main area's page, if there is one, instead of staying with the hidden dock.
        if (auto *dock = qobject_cast<StudioDockWindow *>(widget)) {
            if (StudioAction *hide = dock->hideCommand())
                hide->activate();
            WindowGroup *main = m_window->mainWindowGroup();
            if (main && main->activeWidget())
                m_window->focusWindow(main->activeWidget());
            return;
        }
    }
}

// ---- help and web history

void StudioFileCommands::helpHelpClicked()
{
    // Help for what F1 would ask it of: the focus widget; while nothing of
    // the window has the focus (at start before a click, on a display whose
    // window manager gave it none) the page of the editor area the document
    // commands act on. Where nothing up from there names a page (the help
    // browser's own page), the help contents.
    QObject *focus = QApplication::focusWidget();
    // A menu bar with the focus counts as no focus, since help chosen from a menu is meant for the
    // document behind it.
    if (!focus || qobject_cast<QMenuBar *>(focus)) {
        const WindowGroup *group = commandWindowGroup(*m_window);
        focus = group ? group->activeWidget() : nullptr;
    }
    for (QObject *object = focus; object; object = object->parent()) {
        // The nearest object with a help() slot answers, and help names are looked at only when no
        // object up to the root has such a slot.
        if (studiofilecommands::hasHelpSlot(object)) {
            QMetaObject::invokeMethod(object, "help");
            return;
        }
    }
    // The second walk starts at the same object as the first. A null focus makes it return false
    // at once, which leads to the help contents.
    if (!openHelpPage(focus)) {
        m_window->focusURL(helpContentsPageUrl(QString()));
        m_window->updateBrowseCommands();
    }
}

bool StudioFileCommands::openHelpPage(QObject *start)
{
    const QString home = installDirectory().toString() + QStringLiteral("/html/home.htm");
    const QString helpDirectory = QFileInfo(home).absolutePath();
    QString anchor;
    // Going up from a child named "#tabs" to a parent named "$editor" gives
    // "html/editor.htm#tabs". Both marks belong to the object names: "$" is cut off by mid(1),
    // while "#" stays as the separator in the address.
    for (QObject *object = start; object; object = object->parent()) {
        const QString name = object->objectName();
        if (name.startsWith(QLatin1Char('$'))) {
            const QString page = helpDirectory + QLatin1Char('/') + name.mid(1) + QStringLiteral(".htm");
            // The file is tested without the anchor, since a name ending in "#tabs" would not be
            // found on disk.
            m_window->focusURL(QFileInfo(page).isFile() ? page + anchor : helpContentsPageUrl(name.mid(1)));
            m_window->updateBrowseCommands();
            return true;
        }
        // The first anchor met stays, so the one nearest to the start wins over those further up.
        if (name.startsWith(QLatin1Char('#')) && anchor.isEmpty())
            anchor = name;
    }
    return false;
}

void StudioFileCommands::webClearHistory()
{
    m_window->m_browseBackList.clear();
    m_window->m_browseForwardList.clear();
    m_window->m_browserUrl.clear();
    // The commands are updated last, when both lists and the address are already empty.
    m_window->updateBrowseCommands();
}

// ---- dock menu

StudioPopupMenu *StudioFileCommands::dockMenu()
{
    if (!studiofilecommands::dockMenu) {
        studiofilecommands::dockMenu = new StudioPopupMenu(m_window, "DockMenu");
        // GUIBuilder has to exist before the first call: a menu that has been made is not built a
        // second time.
        if (GUIBuilder *builder = GUIBuilder::instance())
            builder->build(studiofilecommands::dockMenu, QStringLiteral("ViewMenu"));
        // Its items are the IDE's commands: the menu hides their key texts
        // and every command keeps its key.
        studiofilecommands::dockMenu->removeShortcuts();
    }
    return studiofilecommands::dockMenu;
}

bool StudioFileCommands::showDockMenu(const QPoint &globalPos)
{
    dockMenu()->exec(globalPos);
    return true;
}

// ---- disassembly

QString StudioFileCommands::outputFile() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    StudioBuildCommands *builds = m_window->builds();
    if (!projects || !builds)
        return QString();
    return builds->outputFile(projects->activeProject(), m_window->buildConfiguration()).toString();
}

void StudioFileCommands::locateDisassembly(SymbolicDebuggerAddress address)
{
    const int state = m_window->state();
    // While the target is busy or a debug session is on, the live disassembly window answers. This
    // branch returns in every case, so the program file on disk is not consulted then.
    if (m_window->isTargetBusy() || state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped) {
        DebugWindowSet *windows = DebugWindowSet::instance();
        if (auto *live = qobject_cast<DisassemblyWindow *>(windows ? windows->disassemblyWindow() : nullptr)) {
            // The address is tried before the window is shown, so a failure gives only the error
            // text and brings no disassembly window to the front.
            if (!live->codeEdit()->showCode(address)) {
                m_window->displayError(
                    QStringLiteral("Cannot disassemble at 0x%1: the program has no code there that can be read")
                        .arg(QString::number(address, 16)));
                return;
            }
            m_window->showWindow(live);
            m_window->focusWindow(live->codeEdit());
        }
        return;
    }
    const QString file = outputFile();
    if (file.isEmpty()) {
        m_window->displayError(QStringLiteral("No program to disassemble: the active project builds no executable"));
        return;
    }
    if (!QFileInfo::exists(file)) {
        m_window->displayError(QStringLiteral("Build the project first: %1 does not exist").arg(QDir::cleanPath(file)));
        return;
    }
    const Path path(file);
    CodeEdit *editor = m_window->findCodeEdit(path, 2);
    if (!editor) {
        if (FileType *type = m_window->fileTypes().fileType(path, false))
            runGuardedCommand(m_window, [&] { type->disassemble(path, nullptr); });
        // disassemble() hands back no editor, so the one it may have opened is looked up with the
        // same arguments as before.
        editor = m_window->findCodeEdit(path, 2);
    }
    // A null editor, or one that is not a disassembly view, fails the cast and the command ends
    // without moving anything.
    if (auto *view = dynamic_cast<StudioFileDisassemblyView *>(editor)) {
        view->moveToAddress(address);
        m_window->focusWindow(editor);
    }
}
