/*
 * Collects the reader's lines before joining them, so one empty line and no lines at all both give
 * "".
 */
#include "editor/commands/codeedittext.h"

#include "editor/commands/codeeditdocumentreader.h"

#include <QStringList>

QString codeEditText(CodeEdit *editor)
{
    if (!editor)
        return QString();
    CodeEditDocumentReader reader(editor);
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines.append(line);
    return lines.join(u'\n');
}
