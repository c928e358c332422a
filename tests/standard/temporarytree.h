#pragma once

// A solution whose files live in a temporary directory, for the tests that
// need real files (dependency files, options files, linker scripts): the
// standard project system with its dependency cache on or off, and "@" in
// a test's texts standing for the directory.

#include "standardtree.h"

#include <QTemporaryDir>

struct TemporaryTree : SolutionBuilder
{
    QTemporaryDir directory;
    StudioMacros macros{QString()};
    StandardProjectSystem system;

    explicit TemporaryTree(bool dependencyCache = false)
        : system(&macros, QString(), QStringList(), dependencyCache, QString())
    {
        start(system);
    }

    // A project of the type whose directory is `name` below the temporary
    // one, or the temporary directory itself for an empty `name`.
    ProjectElement *realProject(const QString &displayName, const QString &type, const QString &name = QString())
    {
        ProjectElement *made = project(displayName, type);
        set(made, QStringLiteral("project_directory"),
            name.isEmpty() ? directory.path() : directory.filePath(name));
        return made;
    }

    QString place(QString text) const { return text.replace(QLatin1Char('@'), directory.path()); }
    QStringList place(QStringList list) const
    {
        for (QString &item : list)
            item = place(item);
        return list;
    }
};
