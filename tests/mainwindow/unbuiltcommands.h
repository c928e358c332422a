#pragma once

// The commands of the GUI definition whose receiver is not built yet, as
// data/unbuiltcommands.txt lists them: command name -> the window (or
// "unassigned") that will receive it.

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace unbuiltcommands {

inline QString listPath()
{
    return QStringLiteral(TESSARY_SOURCE_DIR "/tests/mainwindow/data/unbuiltcommands.txt");
}

inline QMap<QString, QString> read()
{
    QMap<QString, QString> listed;
    QFile file(listPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return listed;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).simplified();
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 2)
            listed.insert(words.at(0), words.at(1));
    }
    return listed;
}

} // namespace unbuiltcommands
