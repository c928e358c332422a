#pragma once

#include <QByteArrayList>
#include <QString>

// The names a shared library of this program's own ELF class lists as
// needed (its DT_NEEDED entries), in order. Empty when the file is missing,
// no ELF file of that class, or damaged: every offset and size is checked
// against the file before it is read.
QByteArrayList libraryNeeds(const QString &file);
