#pragma once

// The lines of a text file as the code editor would load them: decoded with
// the codec named (empty or "Default": detected from the byte-order mark,
// UTF-8 and the default codec, as loading does) and split at CR LF, LF and
// CR. A file that cannot be opened, or an empty one, gives no line.

#include <QString>
#include <QStringList>

QStringList readTextFileLines(const QString &fileName, const QString &codecName = QString());
