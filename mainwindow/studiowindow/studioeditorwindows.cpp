// The window's commands over its editors (see studioeditorwindows.h).

#include "mainwindow/studiowindow/studioeditorwindows.h"

#include "editor/document/codedocument.h"
#include "mainwindow/studiowindow/commandtarget.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocommandservices.h"

#include "editor/core/codeedit.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/docking/windowselector.h"
#include "framework/documents/edit.h"
#include "framework/documents/windowswindow.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/studioutilities.h"
#include "support/desktopservices.h"
#include "support/filestamp.h"
#include "support/inputfile.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

bool refreshing = false;

// The kind of editor that the closing commands leave open.
constexpr int disassemblyKind = 2;

EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSetting(QLatin1String(key));
}

bool isDisassembly(Edit *editor)
{
    auto *code = dynamic_cast<CodeEdit *>(editor);
    return code && code->kind() == disassemblyKind;
}

QWidget *widgetOf(Edit *editor)
{
    return dynamic_cast<QWidget *>(editor);
}

// Whether the editor went, or is going: a code editor closed inside a wait
// lives on, closed, until the wait is over.
bool isGone(const EditGuard &editor)
{
    const auto *code = dynamic_cast<const CodeEdit *>(editor.get());
    return !editor || (code && code->isClosing());
}

// Whether the whole file can be read now; the editor is left alone when not.
bool readable(const Path &path)
{
    // Through the input gate, as the editor reads it: never a pipe or a
    // device.
    QByteArray bytes;
    return readRegularFile(path.toString(), bytes, CodeDocument::maximumFileSize).isEmpty();
}

} // namespace

StudioEditorWindows::StudioEditorWindows(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioEditorWindows"));
}

StudioEditorWindows::~StudioEditorWindows() = default;

StudioEditorWindows *StudioEditorWindows::of(const QObject *window)
{
    return window ? window->findChild<StudioEditorWindows *>(QStringLiteral("StudioEditorWindows"),
                                                             Qt::FindDirectChildrenOnly)
                  : nullptr;
}

QList<EditObserver *> StudioEditorWindows::editObservers(const QObject *window)
{
    QList<EditObserver *> observers;
    if (StudioEditorWindows *windows = of(window))
        observers.append(windows);
    for (EditObserver *observer : LaterObjects::instance().objectsOf<EditObserver>()) {
        if (!observers.contains(observer))
            observers.append(observer);
    }
    return observers;
}

bool StudioEditorWindows::refreshingEditors()
{
    return refreshing;
}

// --- Choosing and cycling

void StudioEditorWindows::selectEditorByIndex(int index)
{
    const QList<Edit *> editors = m_window->editors();
    if (index >= 0 && index < editors.size())
        m_window->focusEdit(editors.at(index));
}

void StudioEditorWindows::cycleEditors(int direction)
{
    const EnvironmentPropertyValue *selector = setting("Environment/Show Selector");
    StudioWindowEvents *events = m_window->windowEvents();
    if (events && events->editorCycling() && selector && selector->booleanValue()) {
        WindowSelector chooser(m_window, "WindowSelector", direction);
        chooser.exec();
        return;
    }
    stepPage(direction);
}

void StudioEditorWindows::stepPage(int direction)
{
    WindowGroup *area = StudioWindow::focusWindowGroup();
    if (!area || area->pages().isEmpty())
        return;
    const QList<QWidget *> &pages = area->pages();
    const qsizetype at = pages.indexOf(area->activeWidget());
    QWidget *page = nullptr;
    if (direction > 0)
        page = at < 0 ? pages.first() : pages.at((at + 1) % pages.size());
    else if (at >= 0)
        page = pages.at((at + pages.size() - 1) % pages.size());
    if (page)
        area->setPageState(page, PageActiveWithFocus);
}

void StudioEditorWindows::editorNextClicked()
{
    cycleEditors(1);
}

void StudioEditorWindows::editorPrevClicked()
{
    cycleEditors(-1);
}

void StudioEditorWindows::editorNextTabClicked()
{
    stepPage(1);
}

void StudioEditorWindows::editorPrevTabClicked()
{
    stepPage(-1);
}

void StudioEditorWindows::windowResetLayout()
{
    WindowGroup::resetLayout(m_window->perspective());
}

void StudioEditorWindows::windowSwitchPreviousClicked()
{
    QList<Edit *> order = m_window->windowEvents() ? m_window->windowEvents()->recentlyFocused() : QList<Edit *>();
    for (Edit *editor : m_window->editors()) {
        if (!order.contains(editor))
            order.append(editor);
    }
    if (order.size() > 1)
        m_window->focusWindow(widgetOf(order.at(1)));
}

// --- Closing groups of editors

bool StudioEditorWindows::askToSave(const QList<Edit *> &editors) const
{
    StudioSolution *solution = m_window->solution();
    return !solution || solution->askSaveModifiedEditors(editors);
}

bool StudioEditorWindows::closeInOrder(const QList<Edit *> &editors)
{
    // A close may ask (its save question) and close others meanwhile: one
    // that went is passed over.
    QList<EditGuard> guarded;
    for (Edit *editor : editors)
        guarded.append(EditGuard(editor));
    for (const EditGuard &editor : std::as_const(guarded)) {
        if (editor && !editor.get()->close(true))
            return false;
    }
    return true;
}

QList<Edit *> StudioEditorWindows::closableEditors() const
{
    QList<Edit *> editors;
    for (Edit *editor : m_window->editors()) {
        if (!isDisassembly(editor))
            editors.append(editor);
    }
    return editors;
}

void StudioEditorWindows::closeWindows(const QList<QWidget *> &windows)
{
    QList<Edit *> editors;
    for (QWidget *window : windows) {
        if (auto *editor = dynamic_cast<Edit *>(window))
            editors.append(editor);
    }
    // The save question runs an event loop, and so may each close: the
    // windows are held by guards, and one that went is passed over.
    QList<QPointer<QWidget>> guarded;
    for (QWidget *window : windows)
        guarded.append(window);
    if (!askToSave(editors))
        return;
    for (const QPointer<QWidget> &window : std::as_const(guarded)) {
        if (!window)
            continue;
        auto *editor = dynamic_cast<Edit *>(window.data());
        if (!(editor ? editor->close(true) : window->close()))
            return;
    }
}

void StudioEditorWindows::windowCloseAllClicked()
{
    if (askToSave(m_window->editors()))
        closeInOrder(closableEditors());
}

void StudioEditorWindows::closeAllUneditedWindows()
{
    QList<Edit *> unedited;
    for (Edit *editor : closableEditors()) {
        if (!editor->isModified())
            unedited.append(editor);
    }
    closeInOrder(unedited);
}

void StudioEditorWindows::closeAllEditedWindows()
{
    QList<Edit *> edited;
    for (Edit *editor : closableEditors()) {
        if (editor->isModified())
            edited.append(editor);
    }
    if (askToSave(edited))
        closeInOrder(edited);
}

void StudioEditorWindows::closeOtherWindows()
{
    WindowGroup *area = m_window->mainWindowGroup();
    if (!area)
        return;
    QList<QWidget *> others = area->pages();
    others.removeAll(area->activeWidget());
    closeWindows(others);
}

// --- Files changed on disk

void StudioEditorWindows::refreshEditors()
{
    if (refreshing)
        return;
    refreshing = true;
    // Editors may go while the questions run (closed by the user, by a
    // solution that opens meanwhile): each is held by a guard, and one that
    // went is passed over.
    QList<EditGuard> editors;
    for (Edit *editor : m_window->editors())
        editors.append(EditGuard(editor));
    for (const EditGuard &editor : std::as_const(editors)) {
        if (!isGone(editor))
            refreshEditor(editor);
    }
    refreshing = false;
}

void StudioEditorWindows::refreshEditor(const EditGuard &editor)
{
    // A program shown as disassembly is no text to reload: it is rebuilt.
    if (auto *view = dynamic_cast<StudioFileDisassemblyView *>(editor.get())) {
        view->rebuildIfChanged();
        return;
    }
    const Path path = editor.get()->path();
    const FileStamp onDisk = path.isEmpty() ? FileStamp() : FileStamp::of(path.toString());
    // The whole stamp, not the time alone: a change in the same second (or
    // millisecond) as the editor's load or save, or a file replaced by one
    // of the same time and size, is a change all the same.
    const FileStamp known = editor.get()->fileStamp();
    if (!onDisk.isNull() && !known.isNull() && onDisk != known) {
        // The question runs an event loop: the editor is looked up again
        // after it, and after a reload (whose error is a box too).
        const bool yes = askToReload(editor.get());
        if (isGone(editor))
            return;
        if (yes) {
            if (!reload(editor))
                return;
        } else {
            editor.get()->setFileStamp(onDisk);
        }
    }
    if (!isGone(editor))
        editor.get()->refreshReadOnly();
}

bool StudioEditorWindows::askToReload(Edit *editor) const
{
    const QString product = QString::fromUtf8(ideFamilyName());
    const QString path = editor->path().toString();
    const bool modified = editor->isModified();
    const QString text =
        modified ? QString(path + QStringLiteral("\n\nThis file has been modified within ") + product
                       + QStringLiteral(" and has also been modified externally.\n\nDo you want ") + product
                       + QStringLiteral(" to re-load this file?"))
                 : QString(path + QStringLiteral("\n\nDo you want ") + product + QStringLiteral(" to re-load this file?"));
    // Yes stays the default where the user's edits survive a reload (Undo
    // brings them back); an editor that would lose them keeps them by default.
    const bool yesByDefault = !modified || editor->canUndoReload();
    const int yes = int(StudioDialog::Yes) | (yesByDefault ? int(StudioDialog::DefaultButton) : 0)
                    | (modified ? 0 : int(StudioMessageBox::SkipWhenFalse));
    const int no = int(StudioDialog::No) | StudioDialog::EscapeButton | (yesByDefault ? 0 : int(StudioDialog::DefaultButton));
    const int answer =
        StudioMessageBox::message(StudioMessageBox::Warning, m_window, QStringLiteral("File modified externally"),
                                  QString(), text, yes, no, 0,
                                  modified ? nullptr : setting("Text Editor/Confirm Modified File Reload"));
    return (answer & StudioDialog::CodeMask) == StudioDialog::Yes;
}

bool StudioEditorWindows::reload(const EditGuard &editor)
{
    const Path path = editor.get()->path();
    // Read first: a file that cannot be read must not cost the user's text.
    if (readable(path) && editor.get()->reloadFile() && !isGone(editor))
        return true;
    if (!isGone(editor))
        m_window->displayError(QStringLiteral("Cannot reload ") + path.toString());
    return false;
}

// --- Editor bookkeeping

void StudioEditorWindows::editorDestroyed(QObject *editor)
{
    if (StudioWindowEvents *events = m_window->windowEvents())
        events->editorGone(editor);
    if (auto *windows = m_window->findChild<WindowsWindow *>())
        windows->refresh();
}

void StudioEditorWindows::editorRenamed(Edit *editor)
{
    if (editor)
        editor->setTitle(editor->path().fileName());
}

void StudioEditorWindows::editorSaved(Edit *editor)
{
    if (!editor)
        return;
    StudioSolution *solution = m_window->solution();
    const QString solutionFile = m_window->solutionFileName();
    // The Project window knows the loaded solution's file; without it the
    // names are compared here.
    ProjectWindowInterface *projects = m_window->projectWindow();
    const bool isSolutionFile =
        (projects && projects->isSolutionFile(editor->path()))
        || (!solutionFile.isEmpty()
            && QFileInfo(editor->path().toString()).canonicalFilePath() == QFileInfo(solutionFile).canonicalFilePath());
    if (m_window->projectSystem() && isSolutionFile && m_window->state() == StudioWindow::Idle && solution
        && solution->canCheckProjectChanged()) {
        QTimer::singleShot(0, solution, &StudioSolution::checkProjectChanged);
        return;
    }
    if (projects)
        projects->fileSaved(editor->path());
    Q_EMIT fileSaved(editor->path());
}

// --- Header and source

QList<Path> StudioEditorWindows::counterparts(const Path &path)
{
    static const QStringList headers{"h", "hpp", "hxx", "hh", "i", "inc"};
    QStringList sources{"c", "s", "asm"};
    sources += cppSourceFileExtensions();
    const QString suffix = path.suffix().toLower();
    QStringList tried;
    if (headers.contains(suffix))
        tried = {QStringLiteral(".c"), QStringLiteral(".cpp"), QStringLiteral(".s"), QStringLiteral(".asm")};
    else if (sources.contains(suffix))
        tried = {QStringLiteral(".h"), QStringLiteral(".hpp")};
    QList<Path> candidates;
    const QString stem = path.dirPath() + QLatin1Char('/') + path.baseName();
    for (const QString &ending : tried)
        candidates.append(Path(stem + ending));
    return candidates;
}

CodeEdit *StudioEditorWindows::goToHeader(WindowGroup *group)
{
    if (CodeEdit *editor = m_window->activeCodeEdit(0)) {
        for (const Path &candidate : counterparts(editor->path())) {
            if (QFileInfo(candidate.toString()).isFile())
                return m_window->openTextFile(candidate, 0, QString(), QPixmap(), group);
        }
    }
    m_window->studioStatusBar()->showMessage(GUIBuilder::string(QStringLiteral("messages.studio.cant_find_header")));
    return nullptr;
}

void StudioEditorWindows::goToHeader()
{
    CodeEdit *editor = m_window->activeCodeEdit(0);
    goToHeader(editor ? StudioWindow::windowGroupOf(editor) : nullptr);
}

WindowGroup *StudioEditorWindows::otherArea(WindowGroup *area) const
{
    WindowGroup *main = m_window->mainWindowGroup();
    return area == main ? WindowGroup::groupByName(QStringLiteral("DockEditRight")) : main;
}

void StudioEditorWindows::moveTo(QWidget *editor, WindowGroup *area)
{
    if (!editor || !area)
        return;
    area->addWidget(editor, PageActiveWithFocus);
    m_window->focusWindow(editor);
}

void StudioEditorWindows::goToHeaderOpposite()
{
    WindowGroup *target = otherArea(StudioWindow::focusWindowGroup());
    CodeEdit *opened = goToHeader(target);
    if (opened && target && StudioWindow::windowGroupOf(opened) != target)
        moveTo(opened, target);
}

void StudioEditorWindows::windowMoveOpposite()
{
    auto *editor = qobject_cast<CodeEdit *>(QApplication::focusWidget());
    if (editor)
        moveTo(editor, otherArea(StudioWindow::windowGroupOf(editor)));
}

// --- File commands

void StudioEditorWindows::selectInFileExplorer()
{
    Edit *editor = m_window->activeEditor(false);
    if (editor && !editor->path().isEmpty())
        revealInFinder(editor->path());
}

void StudioEditorWindows::copyFullPath()
{
    Edit *editor = commandEditor(*m_window);
    if (editor && !editor->path().isEmpty())
        QApplication::clipboard()->setText(editor->path().toString());
}

// --- The window's own entries

void StudioWindow::selectEditorByIndex()
{
    auto *command = qobject_cast<StudioAction *>(sender());
    StudioEditorWindows *windows = StudioEditorWindows::of(this);
    if (command && windows)
        windows->selectEditorByIndex(command->index());
}

void StudioWindow::refreshEditors()
{
    // The build calls this on the window: the editor commands do the work.
    if (StudioEditorWindows *windows = StudioEditorWindows::of(this))
        windows->refreshEditors();
}
