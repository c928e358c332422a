#include "build/buildhost.h"

#include "support/gui/guihost.h"

#include <QPixmap>

namespace {

BuildHost *installedHost = nullptr;

} // namespace

BuildHost::~BuildHost()
{
    // Destroying a host that is not installed leaves the installed one in place.
    if (installedHost == this)
        installedHost = nullptr;
}

QWidget *BuildHost::openTextFile(const QString &path, int writeState)
{
    return guiHost()->openTextFile(path, writeState, QString(), QPixmap(), nullptr);
}

QWidget *BuildHost::openBinaryFile(const QString &path, int writeState)
{
    return guiHost()->openBinaryFile(path, writeState, QPixmap(), nullptr);
}

QWidget *BuildHost::findEditor(const QString &path) const
{
    return guiHost()->findEditor(path);
}

MacroTable *BuildHost::macroTable() const
{
    return guiHost()->macroTable();
}

BuildHost *buildHost()
{
    static BuildHost standIn;
    return installedHost ? installedHost : &standIn;
}

void setBuildHost(BuildHost *host)
{
    installedHost = host;
}
