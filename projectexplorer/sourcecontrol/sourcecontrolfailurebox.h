#pragma once

#include <QString>

// The critical box of a failed provider call made from a dialog: an empty
// caption, the given text, and as detail the provider's last command and
// its output, shown with the buttons OK and Cancel through the
// source-control user interface. Every password the IDE knows (the
// runner's secrets and the Project window's login) is taken out of both
// texts before they are shown.
namespace sourcecontrolfailure {

// "Command:\n\n<command>\n\nReturned:\n\n<output>" of the current provider,
// without passwords. Taken under the source-control lock, right after the
// failed call, so no later call replaces the texts.
QString detail();
// Removes every occurrence of the known passwords.
QString withoutPasswords(QString text);
// Shows the box with a detail made earlier; the code of the button pressed.
int show(const QString &text, const QString &detail);

} // namespace sourcecontrolfailure
