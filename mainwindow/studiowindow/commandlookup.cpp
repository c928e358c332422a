#include "mainwindow/studiowindow/commandlookup.h"

#include "mainwindow/framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"

#include <QAction>
#include <QSet>
#include <QtDebug>

QAction *tableCommand(const char *name)
{
    if (!commandTable)
        return nullptr;
    QAction *command = commandTable->findCommand(QLatin1String(name));
    static QSet<QByteArray> reported;
    if (!command && !reported.contains(name)) {
        reported.insert(name);
        qWarning("The command table has no command \"%s\"; it is skipped.", name);
    }
    return command;
}

void enableCommand(const char *name, bool on)
{
    if (QAction *command = tableCommand(name))
        command->setEnabled(on);
}
