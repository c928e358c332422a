#pragma once

// Web-page dialogs declared by the GUI definition: each has a name, a page
// address, a style map and the command that opens it. Opening goes through
// the host, which decides from the address whether the page is trusted.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "support/gui/stylemap.h"

class QAction;

class StudioWebViewDialogFactory : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        QString address;
        StyleMap style;
        QPointer<QAction> command;
    };

    // The process-wide factory, made on first use and never freed.
    static StudioWebViewDialogFactory *instance();

    // Nothing for an empty name or address; otherwise the entry replaces an
    // earlier one of that name and the command opens it.
    void addDialog(const QString &name, const QString &address, const StyleMap &style, QAction *command);
    bool hasDialog(const QString &name) const { return m_entries.contains(name); }
    Entry dialog(const QString &name) const { return m_entries.value(name); }

public Q_SLOTS:
    // Runs every dialog whose command sent the signal, in name order.
    void openDialog();

public:
    // Runs the dialog of that name modally through the host and answers its
    // result; -1 (and nothing shown) when there is no such dialog.
    int openNamedDialog(const QString &name);

private:
    StudioWebViewDialogFactory() = default;

    QMap<QString, Entry> m_entries;
};
