#pragma once

// The Project window's pictures by the names its rows, marks, badges and
// dialogs use, each answered by the icon store's own getter (most under the
// store's names for the same picture). One table; unknown names answer null.

#include <QPixmap>
#include <QString>
#include <QStringList>

// The kept picture of the name, or null for a name the table lacks.
const QPixmap *projectExplorerImage(const QString &name);
// Every name of the table, in its order.
QStringList projectExplorerImageNames();
