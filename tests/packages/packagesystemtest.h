#pragma once

// What the package system tests share: a downloader that records what it is
// asked and finishes downloads when told, and small directory helpers.

#include "packages/model/packagesystem.h"
#include "tests/packages/kwqtest.h"

#include <QDir>
#include <QDirIterator>
#include <QList>

namespace packagesystemtest {

class RecordingDownloader : public PackageDownloader
{
public:
    struct Request {
        QUrl url;
        QString directory;
        bool overwrite;
        Notification finished;
        Notification failed;
    };
    QList<Request> requests;

    void download(const QUrl &url, const QString &directory, bool overwrite, Notification finished,
                  Notification failed) override
    {
        requests.append({url, directory, overwrite, std::move(finished), std::move(failed)});
    }

    // Writes the bytes as the downloaded file and reports the end.
    void finish(int index, const QByteArray &bytes)
    {
        const Request request = requests.at(index);
        const QString file = request.directory + QStringLiteral("/package.lst");
        kwqtest::writeFile(file, bytes);
        request.finished({request.url, file, QString()});
    }
};

inline QString listText(const QString &packages)
{
    return QStringLiteral("<packages>") + packages + QStringLiteral("</packages>");
}

inline QString onePackage(const QString &name, const QString &version = QStringLiteral("1.0"))
{
    return QStringLiteral("<pkg name=\"%1\"><vers><ver name=\"%2\"/></vers></pkg>").arg(name, version);
}

inline QStringList tableNames(const PackageSystem &system)
{
    QStringList names;
    for (const PackageSystemPackageInfo *record : system.table().byName())
        names.append(record->name);
    return names;
}

// Every file below the directory, relative, sorted; hidden ones too.
inline QStringList treeFiles(const QString &directory)
{
    QStringList files;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(directory).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace packagesystemtest
