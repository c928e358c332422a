// The Project window's repository explorer command.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/sourcecontrol/sourcecodecontrolexplorer.h"

#include <QScopeGuard>

// The dialog runs under the source-control lock, so that no status query
// starts while it lists the repository; its own locking of the recursive
// mutex nests inside.
void ProjectWindow::vcsShowSourceControlExplorer()
{
    SourceCodeControlSystemInterface *provider = m_sourceControl.sourceControlProvider();
    if (!provider || !m_sourceControl.takeSourceControlLock())
        return;
    const auto release = qScopeGuard([this] { m_sourceControl.releaseSourceControlLock(); });
    SourceCodeControlExplorer explorer(this, QStringLiteral("Repository Explorer"), provider, false);
    explorer.exec();
}
