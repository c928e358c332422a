/*
 * Reads a whole regular file within the documents' size limit, decodes it, and splits the text
 * into lines on request.
 */
#include "editor/commands/textfilelines.h"

#include "editor/document/codedocument.h"
#include "editor/document/codeedittextcodecs.h"
#include "editor/core/codeeditcodecsettings.h"
#include "support/inputfile.h"

#include <QFile>

bool readTextFileText(const QString &fileName, QString &text, const QString &codecName)
{
    // Cleared first, so a failed read never leaves the caller's earlier text in place.
    text.clear();
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (!readRegularFile(fileName, bytes, CodeDocument::maximumFileSize).isEmpty() || bytes.isEmpty())
        return false;
    // detectCodec() works on a local copy, so the caller's codec name stays as it was.
    QString name = codecName;
    int byteOrderMark = 0;
    const TextCodec codec = codeedittext::detectCodec(name, byteOrderMark, bytes);
    text = codec.decode(bytes);
    return true;
}

QStringList readTextFileLines(const QString &fileName, const QString &codecName)
{
    QString text;
    if (!readTextFileText(fileName, text, codecName))
        return {};
    return codeedittext::splitLines(text).lines;
}
