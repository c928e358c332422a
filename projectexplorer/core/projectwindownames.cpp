#include "projectexplorer/core/projectwindownames.h"

#include "support/path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path below the macro's directory, when it lies there without a ".."
// step; false for an empty macro value.
bool belowMacro(const ReplaceMacro &macro, const QString &directory, QString &rest)
{
    if (macro.second.isEmpty())
        return false;
    QString relative;
    if (!relativePath(macro.second, directory, relative) || relative.startsWith(QLatin1String("..")))
        return false;
    rest = relative;
    return true;
}

QString macroReference(const QString &name)
{
    return QStringLiteral("$(") + name + QLatin1Char(')');
}

} // namespace

QString storedFileName(const QString &path, const QList<ReplaceMacro> &macros, const QString &projectDirectory)
{
    if (QDir::isRelativePath(path))
        return path;
    const QFileInfo info(path);
    const QString directory = info.path();
    for (const ReplaceMacro &macro : macros) {
        QString rest;
        if (!belowMacro(macro, directory, rest))
            continue;
        const QString head = macroReference(macro.first) + QLatin1Char('/');
        return rest.isEmpty() ? QString(head + info.fileName()) : QString(head + rest + QLatin1Char('/') + info.fileName());
    }
    return relativeOrAbsolutePath(projectDirectory, path);
}

QString storedSourceFolder(const QString &path, const QList<ReplaceMacro> &macros, const QString &projectDirectory)
{
    if (QDir::isRelativePath(path))
        return path;
    for (const ReplaceMacro &macro : macros) {
        QString rest;
        if (belowMacro(macro, path, rest))
            return rest.isEmpty() ? macroReference(macro.first) : QString(macroReference(macro.first) + QLatin1Char('/') + rest);
    }
    QString relative;
    if (!projectDirectory.isEmpty() && relativePath(projectDirectory, path, relative))
        return relative.isEmpty() ? QStringLiteral(".") : relative;
    return path;
}

QString pasteName(const QString &name, const QStringList &siblings)
{
    if (!siblings.contains(name))
        return name;
    const QString copyOf = QStringLiteral("Copy of ") + name;
    if (!siblings.contains(copyOf))
        return copyOf;
    for (int n = 2;; ++n) {
        const QString numbered = QStringLiteral("Copy (%1) ").arg(n) + name;
        if (!siblings.contains(numbered))
            return numbered;
    }
}
