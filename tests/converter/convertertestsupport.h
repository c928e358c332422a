#pragma once

// What the converter tests share: running a program (the built wsconvert, or
// a checking script) with its own user directories, copying fixture trees
// where the converter may write, writing small files, catching a helper's
// error message, and reading back solutions.

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "support/hexception.h"

#include <functional>

namespace convertertest {

struct Run
{
    int status = -1; // -1: the program did not finish normally in time
    QString output;
    QString error;
};

// The warning of wsconvert (of the build tree, on the default template path)
// for a template named by `option` that no template file holds: the
// converter tests name templates ("EXE", "LIB") that no installation has.
inline QString unknownTemplateWarning(const QString &option, const QString &name)
{
    const QString installation = QDir::cleanPath(QFileInfo(QStringLiteral(WSCONVERT_PATH)).absolutePath()
                                                 + QStringLiteral("/.."));
    return QStringLiteral("warning: %1 %2 names no project template the IDE will find (searched "
                          "%3/targets/project_templates.xml, the built-in templates)\n")
        .arg(option, name, installation);
}

// The warnings of "-executable-template EXE" and "-library-template LIB".
inline QString placeholderTemplateWarnings(bool executable = true, bool library = true)
{
    return (executable ? unknownTemplateWarning(QStringLiteral("-executable-template"), QStringLiteral("EXE")) : QString())
           + (library ? unknownTemplateWarning(QStringLiteral("-library-template"), QStringLiteral("LIB")) : QString());
}

// The caller's environment, but with HOME and the root user directory
// pointing where the test decides, so no run touches the real user's data.
inline QProcessEnvironment isolatedEnvironment(const QString &home, const QString &rootUserDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), rootUserDir);
    return environment;
}

// An empty `workingDirectory` keeps the test's own.
inline Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                      const QString &workingDirectory = QString(), int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.error = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

inline bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Writes the file, making its directory first.
inline bool writeFile(const QString &path, const QByteArray &contents = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The message of the HException the action throws; empty when it throws none.
inline QString thrownMessage(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &exception) {
        return QString::fromStdString(exception.message);
    }
    return QString();
}

// The solution's root element, kept alive by `document`; null when the file
// is missing or not XML.
inline QDomElement readSolution(const QString &path, QDomDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QDomElement();
    return document.documentElement();
}

inline QList<QDomElement> childList(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        list.append(e);
    return list;
}

// The attribute `key` of the element's configuration named `configuration`.
inline QString configurationValue(const QDomElement &element, const QString &configuration, const QString &key)
{
    for (const QDomElement &c : childList(element, QStringLiteral("configuration"))) {
        if (c.attribute(QStringLiteral("Name")) == configuration)
            return c.attribute(key);
    }
    return QString();
}

} // namespace convertertest
