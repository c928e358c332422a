#pragma once

// The lines of a text file as the code editor would load them: decoded with
// the codec named (empty or "Default": detected from the byte-order mark,
// UTF-8 and the default codec, as loading does) and split at CR LF, LF and
// CR. A file that cannot be opened, or an empty one, gives no line.

#include <QString>
#include <QStringList>

QStringList readTextFileLines(const QString &fileName, const QString &codecName = QString());
// The whole decoded text of the file into `text`, not yet split; false (no
// line at all) for a file that cannot be opened or an empty one.
bool readTextFileText(const QString &fileName, QString &text, const QString &codecName = QString());
