/*
 * Keeps web dialogs by name and opens one when its command is triggered. addDialog() stores the
 * address, style and command and connects the command to openDialog(), which finds the entry again
 * by the signal's sender. parseStyleMap() turns style text into name and value pairs.
 */
#include "mainwindow/framework/guibuilder/studiowebviewdialogfactory.h"

#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include <QAction>

StyleMap parseStyleMap(const QString &text)
{
    // Pairs end at a ";" outside quotes.
    QStringList pairs;
    QString current;
    QChar quote;
    for (const QChar c : text) {
        if (quote.isNull() && c == u';') {
            pairs.append(current);
            current.clear();
            continue;
        }
        // Only the same quote character closes a quoted part, so title: "it's; here" stays one
        // pair.
        if (c == u'"' || c == u'\'')
            quote = quote.isNull() ? c : (quote == c ? QChar() : quote);
        current += c;
    }
    pairs.append(current);
    StyleMap style;
    for (const QString &pair : std::as_const(pairs)) {
        // Splitting at the first colon leaves later ones in the value; a piece without a colon is
        // dropped.
        const qsizetype colon = pair.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = pair.left(colon).trimmed();
        QString value = pair.mid(colon + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (!name.isEmpty())
            style.insert(name, value);
    }
    return style;
}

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
    m_entries.insert(name, Entry{address, style, command});
    if (!command)
        return;
    // A StudioAction is followed through its own signal. The unique connection keeps a command
    // registered twice from opening its dialog twice.
    if (auto *studioCommand = qobject_cast<StudioAction *>(command))
        connect(studioCommand, &StudioAction::activated, this, &StudioWebViewDialogFactory::openDialog,
                Qt::UniqueConnection);
    else
        connect(command, &QAction::triggered, this, &StudioWebViewDialogFactory::openDialog, Qt::UniqueConnection);
}

void StudioWebViewDialogFactory::openDialog()
{
    const QObject *command = sender();
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        // Entries may have no command, so a call without a sender must not match them.
        if (command && entry->command == command) {
            guiHost()->openWebDialog(entry.key(), entry->address, entry->style);
            return;
        }
    }
}
