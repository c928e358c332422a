#include "editor/commands/textfilelines.h"

#include "editor/document/codeedittextcodecs.h"
#include "editor/core/codeeditcodecsettings.h"

#include <QFile>

bool readTextFileText(const QString &fileName, QString &text, const QString &codecName)
{
    text.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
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
