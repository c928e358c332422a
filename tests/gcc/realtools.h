#pragma once

// What the tests that run real tool chains share: files written and read
// whole, and the tools they need with the packages that bring them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <initializer_list>

inline bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tool a test runs, with the package that brings it.
struct Tool
{
    const char *name;
    const char *package;
};

// What the first missing tool is, or an empty text when none is missing.
template<std::size_t N>
QString missingTool(const Tool (&tools)[N])
{
    for (const Tool &tool : tools) {
        if (QStandardPaths::findExecutable(QLatin1String(tool.name)).isEmpty())
            return QStringLiteral("%1 is missing (package %2, installed by tools/setup.sh)")
                .arg(QLatin1String(tool.name), QLatin1String(tool.package));
    }
    return QString();
}
