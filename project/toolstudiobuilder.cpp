/*
 * Runs each command to its end through a ToolProcess made for that one call, so the exit status
 * kept is that of the latest command alone. Steps become echoed log groups, and endStep closes
 * whichever group is current.
 */
#include "project/toolstudiobuilder.h"

#include "project/buildlogsink.h"
#include "project/toolprocess.h"

void ToolStudioBuilder::beginStep(ProjectElement *, const QString &caption, const QString &, int flags)
{
    m_log->beginGroup(caption, flags | BuildLogFlag::Echo, -1);
}

void ToolStudioBuilder::endStep(ProjectElement *, const QString &)
{
    m_log->endGroup();
}

void ToolStudioBuilder::runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &,
                                   const OutputRedirection &)
{
    ToolProcess process(m_log);
    m_lastExitStatus = runToolProcess(process, workingDirectory, arguments, m_showCommandLines);
}

void ToolStudioBuilder::error(const QString &text)
{
    m_log->addError(text);
}
