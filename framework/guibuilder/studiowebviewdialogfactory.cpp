/*
 * Registers web dialogs by name and opens them when their command fires. Commands all lead to the
 * one slot openDialog(), which finds the names by comparing the sender with the stored commands
 * and passes each to openNamedDialog().
 */
#include "framework/guibuilder/studiowebviewdialogfactory.h"

#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include <QAction>

StudioWebViewDialogFactory *StudioWebViewDialogFactory::instance()
{
    static StudioWebViewDialogFactory factory;
    return &factory;
}

void StudioWebViewDialogFactory::addDialog(const QString &name, const QString &address, const StyleMap &style,
                                           QAction *command)
{
    if (name.isEmpty() || address.isEmpty())
        return;
    // Stored before the command is tested, so a dialog without one can still be opened by name.
    m_entries.insert(name, Entry{address, style, command});
    if (!command)
        return;
    // One command may open several dialogs. The unique connection keeps the slot to one call per
    // activation; a second connection would open each of them twice.
    if (auto *studioCommand = qobject_cast<StudioAction *>(command))
        connect(studioCommand, &StudioAction::activated, this, &StudioWebViewDialogFactory::openDialog,
                Qt::UniqueConnection);
    else
        connect(command, &QAction::triggered, this, &StudioWebViewDialogFactory::openDialog, Qt::UniqueConnection);
}

void StudioWebViewDialogFactory::openDialog()
{
    // Null when the slot is called directly and not by a signal.
    const QObject *command = sender();
    if (!command)
        return;
    // Names first: a dialog run modally may change the entries.
    QStringList names;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry)
        if (entry->command == command)
            names.append(entry.key());
    for (const QString &name : std::as_const(names))
        openNamedDialog(name);
}

int StudioWebViewDialogFactory::openNamedDialog(const QString &name)
{
    const auto entry = m_entries.constFind(name);
    if (entry == m_entries.cend())
        return -1;
    // Copied because the entry may be replaced while the modal dialog runs, which would leave the
    // iterator dangling.
    const Entry copy = *entry;
    return guiHost()->openWebDialog(name, copy.address, copy.style);
}
