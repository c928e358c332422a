#pragma once

// Session files as the IDE writes them beside a solution, made by a test
// before the IDE reads them: the open files they list, each at a caret
// line.

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace sessionfiles {

// A session that lists each file (its path relative to the solution's
// folder) in the main editor area with the caret at the start of a line
// (counted from 0), the last one the selected editor.
inline QByteArray listing(const QList<std::pair<QString, int>> &files)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE Lumora_Session_File>\n"
                      "<session>\n"
                      " <Files>\n";
    for (qsizetype index = 0; index < files.size(); ++index) {
        text += QStringLiteral("  <SessionOpenFile path=\"%1\" windowGroup=\"DockEditLeft\" y=\"%2\" x=\"0\"%3/>\n")
                    .arg(files.at(index).first.toHtmlEscaped())
                    .arg(files.at(index).second)
                    .arg(index + 1 == files.size() ? QStringLiteral(" selected=\"1\"") : QString())
                    .toUtf8();
    }
    return text + " </Files>\n</session>\n";
}

} // namespace sessionfiles
