#include "mainwindow/studiowindow/studioguihost.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/studiowindow/studiodocuments.h"

#include "build/builtintools.h"
#include "build/externaltool.h"
#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studioeditorhost.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiohelphost.h"
#include "mainwindow/studiowindow/studiopropertyeditorhost.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/studiowindowevents.h"
#include "project/buildlogmodel.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "widgets/menus/fluentribbon.h"

#include <QApplication>

namespace {

WindowGroup *groupOf(QWidget *widget)
{
    return qobject_cast<WindowGroup *>(widget);
}

} // namespace

StudioGuiHost::StudioGuiHost(StudioWindow *window)
    : m_window(window), m_helpHost(std::make_unique<StudioHelpHost>(window))
{
    // The property lists' and the code editors' hosts live and go with
    // this one.
    new StudioPropertyEditorHost(this);
    new StudioEditorHost(window, this);
}

StudioGuiHost::~StudioGuiHost() = default;

QWidget *StudioGuiHost::mainWindow() const
{
    return m_window;
}

QIcon StudioGuiHost::mainWindowIcon() const
{
    return m_window->windowIcon();
}

MacroTable *StudioGuiHost::macroTable() const
{
    return m_window->macroTable();
}

ProjectSystem *StudioGuiHost::projectSystem() const
{
    return m_window->projectSystem();
}

ProjectElement *StudioGuiHost::activeProject() const
{
    ProjectWindowInterface *project = m_window->projectWindow();
    return project ? project->activeProject() : nullptr;
}

void StudioGuiHost::closeActiveMenu()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void StudioGuiHost::openLink(const QString &text)
{
    m_window->openLink(text);
}

void StudioGuiHost::showStatusText(const QString &text)
{
    m_window->showMessage(text);
}

// The editor of the docking area that has the focus; with the focus in a
// tool window (the Find window, the Project Explorer), the editor the main
// editor area shows: the commands no tool window takes (text size, the
// editor's own view options) are meant for it.
// The editor of the area holding the focus, else the main area's; with
// neither (the focus on a floating tool bar, in no area or in one without
// an editor, every editor in a floating frame) the editor the user worked
// in last, so that a command named after it (File > Save main.c) acts on it.
QWidget *StudioGuiHost::activeEditor() const
{
    if (Edit *focused = m_window->activeEditor(false))
        return dynamic_cast<QWidget *>(focused);
    if (Edit *main = m_window->activeEditor(true))
        return dynamic_cast<QWidget *>(main);
    const StudioWindowEvents *events = m_window->windowEvents();
    return events ? dynamic_cast<QWidget *>(events->recentlyFocused().value(0)) : nullptr;
}

QString StudioGuiHost::currentPerspective() const
{
    return m_window->perspectiveName();
}

// The window restores its layout only while it is built and shown.
bool StudioGuiHost::restoringLayout() const
{
    return false;
}

int StudioGuiHost::mainWindowState() const
{
    return m_window->state();
}

bool StudioGuiHost::isTargetConnected() const
{
    return m_window->isTargetConnected();
}

void StudioGuiHost::updateGUI(QWidget *widget)
{
    // The commands that follow the focus are worked out for the widget
    // given (a context menu's target) as if it had the focus.
    if (widget)
        m_window->updateGUI(widget);
    else
        m_window->updateGUI();
}

QStringList StudioGuiHost::perspectiveNames() const
{
    return m_window->perspectives();
}

void StudioGuiHost::exportToTextEditor(const QString &title, const QStringList &lines)
{
    if (StudioDocuments *documents = StudioDocuments::of(m_window))
        documents->exportToTextEditor(title, lines);
}

void StudioGuiHost::externalBrowserShowURL(const QString &url)
{
    m_window->fileOpening()->externalBrowserShowURL(url);
}

QString StudioGuiHost::buildConfiguration() const
{
    return m_window->buildConfiguration();
}

void StudioGuiHost::setBuildConfiguration(const QString &name)
{
    m_window->setBuildConfiguration(name);
}

void StudioGuiHost::openFile(const QString &path)
{
    m_window->openFile(path, 0);
}

void StudioGuiHost::openFileIn(const QString &path, QWidget *group)
{
    m_window->openFile(path, 0, groupOf(group));
}

QList<GuiHost::OpenEditor> StudioGuiHost::openEditors() const
{
    QList<OpenEditor> open;
    for (Edit *edit : m_window->editors()) {
        auto *widget = dynamic_cast<QWidget *>(edit);
        if (widget)
            open.append({widget, edit->path().toString(), widget->windowIcon()});
    }
    return open;
}

QWidget *StudioGuiHost::findEditor(const QString &path) const
{
    return dynamic_cast<QWidget *>(m_window->findEditor(Path(path)));
}

void StudioGuiHost::runProjectOpenDialog(QWidget *parent, int kind)
{
    m_window->runProjectOpenDialog(parent, kind);
}

QMenu *StudioGuiHost::openWithMenu(const Bookmark &record)
{
    StudioToolsMenu *tools = StudioToolsMenu::of(m_window);
    if (!tools)
        return nullptr;
    tools->setToolsFile(StudioLocate::localFile(record.url()));
    return qobject_cast<QMenu *>(GUIBuilder::lookupWidget(QStringLiteral("OpenWithMenu")));
}

BookmarkHistory *StudioGuiHost::recentFilesHistory() const
{
    return fileHistory;
}

BookmarkHistory *StudioGuiHost::recentProjectsHistory() const
{
    return projectHistory;
}

void StudioGuiHost::showWindow(QWidget *window, bool focus)
{
    m_window->showWindow(window, focus);
}

void StudioGuiHost::hideWindow(QWidget *window)
{
    m_window->hideWindow(window);
}

void StudioGuiHost::toggleWindow(QWidget *window)
{
    m_window->toggleWindow(window);
}

void StudioGuiHost::focusWindow(QWidget *window)
{
    m_window->focusWindow(window);
}

QWidget *StudioGuiHost::openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                                     QWidget *group)
{
    return m_window->openTextFile(Path(path), state, codec, pixmap, groupOf(group));
}

QWidget *StudioGuiHost::openBinaryFile(const QString &path, int state, const QPixmap &pixmap, QWidget *group)
{
    return dynamic_cast<QWidget *>(m_window->fileOpening()->openBinaryFile(Path(path), state, pixmap, groupOf(group)));
}

void StudioGuiHost::focusURL(const QString &url)
{
    m_window->focusURL(url);
}

bool StudioGuiHost::runScriptText(const QString &text)
{
    return m_window->runScriptText(text);
}

BuildLogSink *StudioGuiHost::buildLog() const
{
    return registeredBuildLogModel();
}

void StudioGuiHost::addSessionObject(const QString &name, SessionObject *object)
{
    m_window->sessionObjects.insert(name, object);
}

void StudioGuiHost::removeSessionObject(SessionObject *object)
{
    QMap<QString, SessionObject *> &objects = m_window->sessionObjects;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it.value() == object) {
            objects.erase(it);
            return;
        }
    }
}

QMap<QString, SessionObject *> StudioGuiHost::sessionObjects() const
{
    return m_window->sessionObjects;
}

void StudioGuiHost::applySessionConfiguration()
{
    m_window->solution()->applySessionConfiguration();
}

void StudioGuiHost::openSolution(const QString &path, bool load)
{
    m_window->solution()->openSolution(path, load);
}

QString StudioGuiHost::solutionFile() const
{
    return m_window->solutionFileName();
}

QList<Edit *> StudioGuiHost::editors() const
{
    return m_window->editors();
}

Edit *StudioGuiHost::activeEdit(bool main) const
{
    return m_window->activeEditor(main);
}

void StudioGuiHost::focusEdit(Edit *edit)
{
    m_window->focusEdit(edit);
}

QWidget *StudioGuiHost::ribbon() const
{
    return ::ribbon;
}

CodeEditInterface *StudioGuiHost::activeCodeEditor(int mode) const
{
    return m_window->activeCodeEdit(mode);
}

// One of the window's editors closed leaves the window at once, as its
// deletion would have it leave: its list, its page and tab in its docking
// area, the Window menu and the Windows window, the focus records. Then it
// is deleted, which its own guard holds back while a wait runs (the wait
// may hold it still). An editor of no window of this one's is left alone.
void StudioGuiHost::editorClosed(Edit *editor)
{
    auto *widget = dynamic_cast<QWidget *>(editor);
    const auto *code = qobject_cast<CodeEdit *>(widget);
    const bool listed = widget
                        && (code ? m_window->codeEditorList.contains(code) : m_window->binaryEditorList.contains(widget));
    if (!listed)
        return;
    if (WindowGroup *area = WindowGroup::groupOf(widget))
        area->removeWidget(widget);
    m_window->editorDestroyed(widget);
    Edit *active = m_window->activeEditor(true);
    m_window->refreshWindowActions(active == editor ? nullptr : active);
    widget->deleteLater();
}

// The editor is half destroyed: only the window's counter moves.
void StudioGuiHost::editorDeleted(Edit *editor)
{
    Q_UNUSED(editor);
    m_window->editorDeleted();
}

bool StudioGuiHost::controlKeyDown() const
{
    return m_window->isControlKeyDown();
}

// Named as the definition names them, so that their texts and icons are the
// definition's.
QAction *StudioGuiHost::createExternalTool(const QString &name, const QString &message, const QString &commands,
                                           const QString &match, const QString &output, QObject *parent)
{
    return new ExternalTool(QPixmap(), message, commands, match, output, parent, name.toLatin1().constData());
}

QAction *StudioGuiHost::createWebSearchTool(const QString &name, QObject *parent)
{
    return new WebSearchTool(QPixmap(), parent, name.toLatin1().constData());
}

SymbolicDebuggerInterface *StudioGuiHost::debugger() const
{
    return m_window->debugger();
}

Path StudioGuiHost::debugSourcePath(const Path &path, QString &sourceName) const
{
    return m_window->debugSourcePath(path, sourceName);
}

int StudioGuiHost::languageKind(const Path &path) const
{
    const StudioLanguageClient *client = studioLanguageClient(m_window);
    return client ? client->languageKind(path) : 0;
}

LanguageServer::Server *StudioGuiHost::languageServerForKind(int kind)
{
    StudioLanguageClient *client = studioLanguageClient(m_window);
    return client ? client->languageServerForKind(kind) : nullptr;
}
