// The main window's small commands that other windows call all the time:
// showing, hiding and focusing windows wherever they are docked, the status
// bar's commands, what the window passes on from the code editors, and the
// deferred activation of commands.
#include "editor/core/codeedit.h"
#include "editor/core/codeeditdebugoperations.h"
#include "framework/docking/hud.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/locateinterface.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/rememberedcast.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectexplorer/core/sourcecontrolhandoff.h"
#include "projectexplorer/core/sourcecontrolstatusupdateevent.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studiostatusbar.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Inverts a Boolean setting; the status bar follows through the setting's
// change notification.
void setBooleanSetting(const QString &key, bool invert, bool value = false)
{
    EnvironmentPropertyValue *setting = environmentSetting(key);
    if (setting)
        setting->setValue(invert ? !setting->booleanValue() : value);
}

// The end of a widget's chain of focus proxies.
QWidget *focusProxyEnd(QWidget *widget)
{
    while (QWidget *proxy = widget->focusProxy())
        widget = proxy;
    return widget;
}

} // namespace

ProjectWindowInterface *StudioWindow::projectWindow() const
{
    return rememberedCast<ProjectWindowInterface>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
}

void StudioWindow::customEvent(QEvent *event)
{
    handoffAcquire(statusEventHandoff());
    if (event->type() != SourceControlStatusUpdateEvent::eventType)
        return;
    const auto *update = dynamic_cast<const SourceControlStatusUpdateEvent *>(event);
    ProjectWindowInterface *project = projectWindow();
    if (update && project)
        project->sourceControlStatusArrived(update->path(), update->answer(), update->output());
}

WindowGroup *StudioWindow::windowGroupOf(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *group = qobject_cast<WindowGroup *>(widget))
            return group;
    }
    return nullptr;
}

// --- Showing, hiding and focusing.

void StudioWindow::showWindow(QWidget *w, bool focus)
{
    const QPointer<QWidget> previous = focusWidget();
    if (w) {
        // A window that locates results becomes the one the locate commands step through.
        if (auto *locate = dynamic_cast<LocateInterface *>(w)) {
            m_lastLocateWindow = w;
            setLocateTarget(locate);
        }
        // Up to the top-level widget: floating frames are shown, an area
        // raises the page (or the dock window holding it), and every other
        // ancestor makes its child visible. Page stacks show their pages
        // themselves.
        QWidget *dockWindow = w->inherits("StudioDockWindow") ? w : nullptr;
        QWidget *child = w;
        if (qobject_cast<HUD *>(w))
            w->setVisible(true);
        while (!child->isWindow() && child->parentWidget()) {
            QWidget *parent = child->parentWidget();
            if (qobject_cast<HUD *>(parent))
                parent->setVisible(true);
            if (!parent->inherits("QStackedWidget")) {
                if (auto *group = qobject_cast<WindowGroup *>(parent))
                    group->showWidget(dockWindow ? dockWindow : w, focus);
                else
                    child->setVisible(true);
            }
            if (parent->inherits("StudioDockWindow"))
                dockWindow = parent;
            child = parent;
        }
        if (focus && m_focusOnShow) {
            w->setFocus();
            return;
        }
    }
    if (previous)
        previous->setFocus();
}

void StudioWindow::showWindow(QWidget *w)
{
    showWindow(w, false);
}

void StudioWindow::focusWindow(QWidget *w)
{
    if (!w || !m_focusOnShow)
        return;
    showWindow(w, true);
    focusProxyEnd(w)->setFocus();
}

void StudioWindow::focusEdit(Edit *edit)
{
    auto *widget = dynamic_cast<QWidget *>(edit);
    // A closed editor waiting to be deleted is not shown again.
    if (widget && !edit->isClosing() && (qobject_cast<CodeEdit *>(widget) || binaryEditorList.contains(widget)))
        focusWindow(widget);
}

void StudioWindow::hideWindow(QWidget *w)
{
    if (!w)
        return;
    if (WindowGroup *group = windowGroupOf(w->parentWidget()))
        group->hideWidget(w);
    else
        w->hide();
}

void StudioWindow::toggleWindow(QWidget *w)
{
    if (!w)
        return;
    if (w->isVisible())
        hideWindow(w);
    else
        showWindow(w, false);
}

void StudioWindow::setVisible(QWidget *w, bool visible)
{
    if (visible)
        showWindow(w);
    else
        hideWindow(w);
}

void StudioWindow::raiseAndFocus()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

// --- The status bar.

void StudioWindow::showMessage(const QString &text)
{
    if (!m_statusBar)
        return;
    if (text.isEmpty())
        m_statusBar->removeMessage();
    m_statusBar->showMessage(text, 0);
}

void StudioWindow::copyStatusBarMessage()
{
    if (m_statusBar)
        QGuiApplication::clipboard()->setText(m_statusBar->currentMessage());
}

void StudioWindow::hideStatusBar()
{
    setBooleanSetting(QStringLiteral("Environment/Status Bar"), false, false);
}

void StudioWindow::showStatusBar()
{
    setBooleanSetting(QStringLiteral("Environment/Status Bar"), false, true);
}

void StudioWindow::toggleStatusBar()
{
    setBooleanSetting(QStringLiteral("Environment/Status Bar"), true);
}

void StudioWindow::toggleTargetDeviceStatusDisplay()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Target"), true);
}

void StudioWindow::toggleBuildStatusDisplay()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Build Status"), true);
}

void StudioWindow::toggleInsertOverwriteStatusDisplay()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Insert Mode"), true);
}

void StudioWindow::toggleReadOnlyStatusDisplay()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Read Only"), true);
}

void StudioWindow::toggleCaretPositionStatusDisplay()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Caret Pos"), true);
}

void StudioWindow::toggleTimeDisplay()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Time"), true);
}

void StudioWindow::toggleStatusBarSizeGrip()
{
    setBooleanSetting(QStringLiteral("Environment/General/Status Bar/Show Size Grip"), true);
}

// --- What the code editors report.

void StudioWindow::editorLinesChanged(int line, int delta)
{
    if (auto *editor = qobject_cast<CodeEdit *>(sender()))
        Q_EMIT fileLinesChanged(editor->path(), line, delta);
}

// Every editor forgets the marks it cached, not only the file's: a source
// breakpoint marks its address in the disassembly views too, and an address
// breakpoint the source line of its code.
void StudioWindow::sourceBreakpointStateChanged(const Path &path, int line)
{
    Q_UNUSED(path);
    Q_UNUSED(line);
    invalidateDebugBreakPointCache();
}

// Breakpoint marks are worked out again when the lines are next drawn.
void StudioWindow::invalidateDebugBreakPointCache()
{
    CodeEditDebugOperations::invalidateAllBreakpointMarks();
}

// --- Deferred activations.

void StudioWindow::postDeferredActivation(QObject *target)
{
    QCoreApplication::postEvent(m_deferredReceiver, new DeferredAction(target));
}
