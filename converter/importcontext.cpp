/*
 * Joins relative paths to a directory as plain text, without cleaning them.
 */
#include "converter/importcontext.h"

#include <QDir>

ImportContext ImportContext::inWorkingDirectory()
{
    ImportContext context;
    context.baseDirectory = QDir::currentPath();
    return context;
}

QString ImportContext::pathFrom(const QString &directory, const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // "../a.eww" from "/w" gives "/w/../a.eww": the dots stay.
    return directory + QLatin1Char('/') + path;
}
