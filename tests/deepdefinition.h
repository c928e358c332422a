#pragma once

// An installation of a built IDE program in a directory of its own whose
// GUI definition (bin/studio.xml) is nested 100,000 levels deep: the
// program's bin folder copied (the program, its texts; the links to the
// tool chain left out), the definition replaced. The program finds its
// installation from where it runs, so the copy reads that definition.

#include "tests/deepxml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace deepdefinition {

// The first element too deep, the definition's root being on line 2 and
// the first nested element (level 2) on line 3: level 257.
constexpr int refusedLine = 258;

// Installs `program` (a built IDE program) into `directory`; the path of
// the hostile definition, or empty when the copy failed.
inline QString install(const QString &program, const QString &directory)
{
    const QString bin = directory + QStringLiteral("/bin");
    if (!QDir().mkpath(bin))
        return QString();
    for (const QFileInfo &file : QDir(QFileInfo(program).path()).entryInfoList(QDir::Files)) {
        if (!file.isSymLink() && file.fileName() != QLatin1String("studio.xml")
            && !QFile::copy(file.filePath(), bin + QLatin1Char('/') + file.fileName()))
            return QString();
    }
    const QString definition = bin + QStringLiteral("/studio.xml");
    const QByteArray bytes =
        deepXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<studio>\n", "</studio>\n", 100000);
    QFile file(definition);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return QString();
    return definition;
}

// The copied program in `directory`.
inline QString program(const QString &program, const QString &directory)
{
    return directory + QStringLiteral("/bin/") + QFileInfo(program).fileName();
}

} // namespace deepdefinition
