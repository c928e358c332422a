// A row's source-control state and what shows it: the status text, the
// status column's fill and icon, the row badge, and its registration for
// the status answers of its path.

#include "projectexplorer/tree/projectitem.h"

#include "projectexplorer/core/sourcecontrolstate.h"
#include "projectexplorer/tree/projectexplorersettings.h"
#include "projectexplorer/tree/projecttreehost.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"
#include "projectexplorer/sourcecontrol/sourcecontrolicons.h"

#include <QFileInfo>

namespace {

constexpr int statusColumn = 3;

QPixmap iconPixmap(SourceControlStatus::Icon icon)
{
    const QPixmap *pixmap = sourceControlIconPixmap(icon);
    return pixmap ? *pixmap : QPixmap();
}

} // namespace

void ProjectItem::setSourceControlState(int state)
{
    ProjectTreeHost *host = projectTreeHost();
    SourceControlStatus &status = m_sourceControlStatus;
    const SourceControlStatusContext context = host ? host->sourceControlContext() : SourceControlStatusContext();
    const bool connected = context.connected;
    status.state = hasSourceControlStatus() && connected ? state : SourceControlStatus::NotControllable;
    if (status.state == SourceControlStatus::UnknownAtPresent) {
        QString root = context.connection.workingCopyRoot;
        QString path = QFileInfo(sourceControlPath().toString()).absoluteFilePath();
        QString relative;
        if (!root.isEmpty() && relativePathBelow(root, path, relative)) {
            status.relativePath = relative;
        } else {
            status.state = SourceControlStatus::NotControllable;
            status.relativePath.clear();
        }
    }
    status.basePixmap = SourceControlStatus::Icon::PlainFile;
    if (status.state != SourceControlStatus::Controlled)
        status.clear();
    status.statusText = sourceControlStatusText(status.state, status.flags);
    setColumnFill(statusColumn, sourceControlColumnFill(status.state, status.flags));
    // A state without a column icon (not controlled, not controllable)
    // clears it: an icon kept from before would show a status the row no
    // longer has, such as "unknown" for a file known to be unversioned.
    setPixmap(statusColumn, iconPixmap(status.columnPixmap()));
    repaint();
    if (PendingChangesWindow *pending = PendingChangesWindow::instance())
        pending->updateStatus(status);
}

void ProjectItem::applyProviderStatus(const SourceControlFileStatus &answer)
{
    setSourceControlState(m_sourceControlStatus.takeProviderAnswer(answer));
}

// Solutions, files and CMake-bound projects show their status while the
// window is connected and the annotation setting is on.
QPixmap ProjectItem::badge() const
{
    ProjectTreeHost *host = projectTreeHost();
    if (!hasSourceControlStatus() || !host || !host->sourceControlContext().connected
        || !ProjectExplorerSettings::flag("Show Source Control Annotation"))
        return QPixmap();
    return iconPixmap(m_sourceControlStatus.pixmap());
}
