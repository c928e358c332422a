/*
 * Hands steps, errors and warnings straight to the log sink given at construction; a step passes
 * on its caption and flags, not its element or configuration.
 */
#include "project/projectwindowbuilder.h"

#include "project/buildlogsink.h"

void ProjectWindowBuilder::beginStep(ProjectElement *, const QString &caption, const QString &, int flags)
{
    m_log->beginGroup(caption, flags, -1);
}

void ProjectWindowBuilder::endStep(ProjectElement *, const QString &)
{
    m_log->endGroup();
}

void ProjectWindowBuilder::error(const QString &text)
{
    m_log->addError(text);
}

void ProjectWindowBuilder::warning(const QString &text)
{
    m_log->addWarning(text);
}
