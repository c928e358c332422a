#pragma once

// Commands that cannot act say why: disabled, their status tip tells what
// is missing (a document, a selection, a program), and their own tip comes
// back once they can act again.

#include <QString>

class QAction;

// Enables the command, or disables it with `whyNot` as its status tip.
void setCommandAvailable(QAction *command, bool available, const QString &whyNot);

// Whether the command is disabled for a reason given by
// setCommandAvailable; the reason, else an empty text.
QString commandUnavailableReason(const QAction *command);
