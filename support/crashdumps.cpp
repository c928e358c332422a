#include "support/crashdumps.h"

#include "settings/macros/studiomacros.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

QString crashDumpDirectory()
{
    return userDataDirectory() + QStringLiteral("/dumps");
}

QFileInfoList crashDumpFiles(const QString &directory)
{
    QFileInfoList files = QDir(directory).entryInfoList({QStringLiteral("*.dmp")}, QDir::Files);
    // Stable, so that dumps of the same second keep their name order.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    return files;
}

QStringList crashDumpList()
{
    return crashDumpList(crashDumpDirectory());
}

QStringList crashDumpList(const QString &directory)
{
    QStringList lines;
    for (const QFileInfo &file : crashDumpFiles(directory)) {
        const QDateTime time = file.lastModified();
        lines << QStringLiteral("%1 %2  %3  %4")
                     .arg(time.date().toString(Qt::ISODate), time.time().toString(QStringLiteral("HH:mm:ss")))
                     .arg(file.size())
                     .arg(file.absoluteFilePath());
    }
    return lines;
}
