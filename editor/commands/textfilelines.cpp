#include "editor/commands/textfilelines.h"

#include "editor/commands/codeedittextcodecs.h"

#include <QFile>

QStringList readTextFileLines(const QString &fileName, const QString &codecName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    QString name = codecName;
    int byteOrderMark = 0;
    const TextCodec codec = codeedittext::detectCodec(name, byteOrderMark, bytes);
    return codeedittext::splitLines(codec.decode(bytes)).lines;
}
