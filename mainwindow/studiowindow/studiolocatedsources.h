#pragma once

#include "support/path.h"

#include <QMultiMap>
#include <QString>

class ProjectElement;

// The two look-up caches of the sources a debug session located: for each
// local file, the debug paths (with their source names) found at it, and
// the debug sessions (project and configuration) whose look-up found it.
// Both are keyed and walked in path order; both are emptied when debugging
// stops and when the search paths are edited.
class StudioLocatedSources
{
public:
    struct Source
    {
        QString sourceName;
        Path debugPath;
    };
    struct Session
    {
        ProjectElement *project = nullptr;
        QString configuration;
    };

    void addSource(const Path &local, const QString &sourceName, const Path &debugPath);
    void addSession(const Path &local, ProjectElement *project, const QString &configuration);

    // The first local path in path order with the debug path and the source
    // name (any name when `sourceName` is empty); false leaves `local` as it
    // was.
    bool find(const QString &sourceName, const Path &debugPath, Path &local) const;
    // The session of the local path when exactly one is recorded; null (and
    // `configuration` untouched) otherwise.
    ProjectElement *owner(const Path &local, QString &configuration) const;
    void clear();
    bool isEmpty() const { return m_sources.isEmpty() && m_sessions.isEmpty(); }

    const QMultiMap<Path, Source> &sources() const { return m_sources; }
    const QMultiMap<Path, Session> &sessions() const { return m_sessions; }

private:
    QMultiMap<Path, Source> m_sources;
    QMultiMap<Path, Session> m_sessions;
};
