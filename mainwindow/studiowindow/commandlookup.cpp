#include "mainwindow/studiowindow/commandlookup.h"

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "widgets/actions/commandavailability.h"

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtDebug>

namespace {

// The table searches its commands one by one; the state change and the
// refresh ask some two hundred names at every focus change, so the answers
// are kept while the table and the command live.
QAction *cachedCommand(const char *name)
{
    static QPointer<Actions> cachedTable;
    // Keyed by the text's address: the names are literals of the callers.
    static QHash<const char *, QPointer<QAction>> cache;
    if (cachedTable != commandTable) {
        cache.clear();
        cachedTable = commandTable;
    }
    const auto known = cache.constFind(name);
    if (known != cache.cend() && *known && (*known)->parent() == commandTable->parent())
        return known->data();
    QAction *command = commandTable->findCommand(QLatin1String(name));
    if (command)
        cache.insert(name, command);
    return command;
}

} // namespace

QAction *tableCommand(const char *name)
{
    if (!commandTable)
        return nullptr;
    QAction *command = cachedCommand(name);
    static QSet<QByteArray> reported;
    if (!command && !reported.contains(name)) {
        reported.insert(name);
        qWarning("The command table has no command \"%s\"; it is skipped.", name);
    }
    return command;
}

void enableCommand(const char *name, bool on)
{
    QAction *command = tableCommand(name);
    if (!command)
        return;
    if (on)
        setCommandAvailable(command, true, QString());
    else
        command->setEnabled(false);
}

void enableCommand(const char *name, bool on, const QString &whyNot)
{
    setCommandAvailable(tableCommand(name), on, whyNot);
}
