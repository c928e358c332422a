// The editors of the main window: which editor or docking area the user
// works in, opening a text file once per file, untitled editors, what
// happens when an editor gets the focus, and freezing the display.
#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "icons/images.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/filetypes.h"
#include "mainwindow/studiowindow/rememberedcast.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "languageserver/protocolnames.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/proxyaction.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The code editor holding the keyboard focus (the focus widget or one of
// its ancestors); null without one.
CodeEdit *focusedCodeEdit()
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *editor = qobject_cast<CodeEdit *>(widget))
            return editor;
    }
    return nullptr;
}

// A code editor made as an ordinary text editor of the window.
CodeEdit *newCodeEdit(QWidget *window)
{
    return new CodeEdit(window, nullptr, {}, 0, true);
}

// The caret to a 1-based line and column, shown in the view.
void gotoLine(CodeEdit *editor, int line, int column)
{
    editor->gotoLine(line, std::max(0, column));
}

// The running number of untitled editors, shared by every name template.
int untitledCount = 0;

} // namespace

// --- Look-ups.

WindowGroup *StudioWindow::focusWindowGroup()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? windowGroupOf(focus) : nullptr;
}

WindowGroup *StudioWindow::activeWindowGroup(bool main) const
{
    return main ? mainWindowGroup() : focusWindowGroup();
}

QWidget *StudioWindow::activeGroupWidget(bool main) const
{
    WindowGroup *group = activeWindowGroup(main);
    return group ? group->activeWidget() : nullptr;
}

Edit *StudioWindow::activeEditor(bool main) const
{
    if (auto *edit = rememberedCast<Edit>(ProxyAction::target()))
        return edit;
    return rememberedCast<Edit>(activeGroupWidget(main));
}

CodeEdit *StudioWindow::activeCodeEdit(int mode) const
{
    if (auto *editor = qobject_cast<CodeEdit *>(ProxyAction::target()))
        return editor;
    if (CodeEdit *editor = focusedCodeEdit())
        return editor;
    return rememberedCast<CodeEdit>(activeEditor(mode == 1));
}

QList<Edit *> StudioWindow::editors() const
{
    QList<Edit *> all;
    for (CodeEdit *editor : codeEditors())
        all.append(editor);
    for (QWidget *editor : binaryEditorList) {
        auto *edit = dynamic_cast<Edit *>(editor);
        if (edit && !edit->isClosing())
            all.append(edit);
    }
    return all;
}

CodeEdit *StudioWindow::findCodeEdit(const Path &path, int kind) const
{
    for (CodeEdit *editor : codeEditors()) {
        if (editor->kind() == kind && editor->path() == path)
            return editor;
    }
    return nullptr;
}

// --- Opening and making editors.

CodeEdit *StudioWindow::openTextFile(const Path &path, int state, const QString &codec, const QPixmap &icon,
                                     WindowGroup *group)
{
    bool refused = false;
    if (auto *open = dynamic_cast<CodeEdit *>(editorToOpen(path, false, refused))) {
        recordPosition(open);
        return open;
    }
    if (refused)
        return nullptr;
    CodeEdit *editor = newCodeEdit(this);
    if (!editor->load(path, codec.isEmpty() ? fileCodecName(path) : codec)) {
        delete editor;
        return nullptr;
    }
    QPixmap shown = icon;
    if (shown.isNull()) {
        FileType *type = m_fileTypes.fileType(path, false);
        shown = type && !type->pixmap()->isNull() ? *type->pixmap() : *filePixmap();
    }
    editor->setWindowIcon(shown);
    editor->setReadOnly(Edit::ModState(state), true);
    // The margin marks the lines the build log's messages name; a build
    // marks the open editors again when it ends.
    editor->updateBuildLogMarks();
    editor->requestRepaint();
    addEditor(editor, group);
    focusWindow(editor);
    recordPosition(editor);
    return editor;
}

CodeEdit *StudioWindow::openTextFile(const Path &path, int state, const QString &codec, const QPixmap &icon)
{
    return openTextFile(path, state, codec, icon, nullptr);
}

CodeEdit *StudioWindow::openTextFile(const Path &path, int state, const QString &codec)
{
    return openTextFile(path, state, codec, QPixmap(), nullptr);
}

CodeEdit *StudioWindow::openTextFile(const Path &path, int state)
{
    return openTextFile(path, state, QString(), QPixmap(), nullptr);
}

void StudioWindow::recordPosition(CodeEdit *editor)
{
    if (!fileHistory)
        return;
    Bookmark position = editor->currentBookmark();
    fileHistory->add(position);
}

CodeEdit *StudioWindow::locateTextEditor(const Path &path, int column, int line)
{
    CodeEdit *editor = openTextFile(path, 0);
    if (editor && line > 0)
        gotoLine(editor, line, column);
    return editor;
}

CodeEdit *StudioWindow::newTextEditor(const QString &nameTemplate)
{
    CodeEdit *editor = newCodeEdit(this);
    const QString name = nameTemplate.arg(++untitledCount);
    // A path that names the document but was never saved: saving asks.
    editor->setPath(Path(name), false);
    editor->setWindowTitle(name);
    editor->setWindowIconText(name);
    editor->setWindowIcon(*filePixmap());
    addEditor(editor, nullptr);
    focusWindow(editor);
    updateEditInfo();
    return editor;
}

CodeEdit *StudioWindow::goToLocation(const LanguageServer::Position &position, const QString &uri)
{
    CodeEdit *editor = nullptr;
    if (uri.isEmpty()) {
        editor = qobject_cast<CodeEdit *>(ProxyAction::target());
        if (!editor)
            editor = focusedCodeEdit();
        if (!editor)
            editor = dynamic_cast<CodeEdit *>(activeEditor(true));
    } else {
        editor = openTextFile(LanguageServer::uriToPath(uri), 0);
    }
    if (editor)
        gotoLine(editor, position.line + 1, position.character + 1);
    return editor;
}

// --- Focus and display.

// An editor's focus signal; a sender that is no editor widget is ignored.
void StudioWindow::editorFocused()
{
    if (auto *edit = dynamic_cast<Edit *>(qobject_cast<QWidget *>(sender())))
        editorFocused(edit);
}

void StudioWindow::editorFocused(Edit *edit)
{
    if (!m_displayEnabled)
        return;
    refreshWindowActions(edit);
    if (!edit)
        return;
    if (ProjectWindowInterface *project = projectWindow())
        project->editorFocused(edit->path());
    const EnvironmentPropertyValue *switchProject =
        environmentSetting(QStringLiteral("Environment/Debugger/Switch Project"));
    const bool busy = isTargetBusy() || m_state == DebugRunning || m_state == DebugStopped;
    if (!busy || !switchProject || !switchProject->booleanValue() || !projectSwitchAllowed() ||
        !dynamic_cast<CodeEdit *>(edit))
        return;
    ProjectElement *project = nullptr;
    QString configuration;
    if (projectForSourceFile(edit->path(), project, configuration) && project)
        switchDebuggedProject(project, configuration);
}

bool StudioTargetQueries::projectForSourceFile(const Path &path, ProjectElement *&project,
                                               QString &configuration) const
{
    Q_UNUSED(path);
    project = nullptr;
    configuration.clear();
    return false;
}

void StudioTargetQueries::switchDebuggedProject(ProjectElement *project, const QString &configuration)
{
    Q_UNUSED(project);
    Q_UNUSED(configuration);
}

void StudioWindow::setDisplayEnabled(bool on)
{
    if (on == m_displayEnabled)
        return;
    m_displayEnabled = on;
    setUpdatesEnabled(on);
    for (HistoryManager *history : {fileHistory, browserHistory}) {
        if (history)
            history->setEnabled(on);
    }
    if (on) {
        editorFocused(activeEditor(false));
        updateGUI();
    }
}

