#pragma once

// Folders and files of a test below a root: a path ending in '/' is a
// folder, any other an empty file (its folders made first).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

inline void makeTree(const QString &root, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(root).mkpath(path));
            continue;
        }
        const QString full = root + QLatin1Char('/') + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}
