/*
 * Records what a debug session located in two multimaps keyed by local file and answers from them
 * in both directions: find goes from a debug path back to a local file, owner from a local file to
 * its session.
 */
#include "mainwindow/studiowindow/studiolocatedsources.h"

void StudioLocatedSources::addSource(const Path &local, const QString &sourceName, const Path &debugPath)
{
    m_sources.insert(local, {sourceName, debugPath});
}

void StudioLocatedSources::addSession(const Path &local, ProjectElement *project, const QString &configuration)
{
    m_sessions.insert(local, {project, configuration});
}

bool StudioLocatedSources::find(const QString &sourceName, const Path &debugPath, Path &local) const
{
    for (auto entry = m_sources.cbegin(); entry != m_sources.cend(); ++entry) {
        if (entry->debugPath == debugPath && (sourceName.isEmpty() || entry->sourceName == sourceName)) {
            local = entry.key();
            return true;
        }
    }
    return false;
}

ProjectElement *StudioLocatedSources::owner(const Path &local, QString &configuration) const
{
    // The maps keep duplicates, so the same session added twice counts as two and gives null.
    if (m_sessions.count(local) != 1)
        return nullptr;
    const Session &session = m_sessions.constFind(local).value();
    configuration = session.configuration;
    return session.project;
}

void StudioLocatedSources::clear()
{
    m_sources.clear();
    m_sessions.clear();
}
