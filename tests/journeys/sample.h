#pragma once

// The journeys' sample: the converted example copied into a temporary
// directory with a fresh user-data directory, and the user's settings the
// IDE writes there on exit.

#include "support/productidentity.h"
#include "tests/journeys/xdisplay.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace journey {

// Copies a directory tree (files and folders only).
inline bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// What starts one of the IDE's programs on a sample: the program, its
// arguments and directory, its environment, and the title its main window
// shows once the sample is open.
struct Launch
{
    QString program;
    QStringList arguments;
    QString directory;
    QProcessEnvironment environment;
    QRegularExpression title;
    // Where its standard error goes; empty: to the test's own.
    QString errorFile = QString();
};

// A fresh copy of examples/uvision in a temporary directory, converted as
// tools/ide.sh converts it: with the installation's Cortex-M template.
class Sample
{
public:
    // `change`, when given, changes the copied workspace before it is
    // converted (a user's own workspace is not the example); false fails the
    // sample.
    explicit Sample(const std::function<bool(const Sample &)> &change = {})
    {
        if (!m_directory.isValid() || !copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"), uvision()))
            return;
        if (change && !change(*this)) {
            m_error = QStringLiteral("the workspace could not be changed");
            return;
        }
        const Run conversion = run(QStringLiteral(WSCONVERT_PATH),
                                   {QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                                    QStringLiteral("CORTEXM_EXE"), QStringLiteral("uvision/Blinky/Blinky.uvprojx")},
                                   environment(), m_directory.path());
        m_converted = conversion.status == 0 && QFileInfo::exists(solution());
        m_error = QString::fromUtf8(conversion.error);
    }

    bool isValid() const { return m_converted; }
    QString error() const { return m_error; }
    QString path(const QString &relative) const { return m_directory.filePath(relative); }
    QString uvision() const { return path(QStringLiteral("uvision")); }
    QString blinky(const QString &relative = QString()) const
    {
        const QString directory = path(QStringLiteral("uvision/Blinky"));
        return relative.isEmpty() ? directory : directory + QLatin1Char('/') + relative;
    }
    QString solution() const { return blinky(QStringLiteral("Blinky.kwp")); }
    // The session file the IDE writes beside the solution when it closes it.
    QString session() const { return blinky(QStringLiteral("Blinky.kws")); }
    QString mainSource() const { return blinky(QStringLiteral("src/main.c")); }
    QString debugExecutable() const { return blinky(QStringLiteral("Objects/Debug/Blinky.elf")); }
    QString releaseExecutable() const { return blinky(QStringLiteral("Objects/Release/Blinky.elf")); }
    // The IDE's user data: fresh for each sample.
    QString userDirectory() const { return path(QStringLiteral("user")); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), userDirectory());
        return environment;
    }

    // The IDE on the converted solution, with the variables of `added` too
    // (a user's own PATH).
    Launch launch(const QProcessEnvironment &added = QProcessEnvironment()) const
    {
        QProcessEnvironment variables = environment();
        variables.insert(added);
        return {QStringLiteral(STUDIO_PATH), {solution()}, blinky(), variables,
                QRegularExpression(QStringLiteral("^Blinky - "))};
    }

private:
    QTemporaryDir m_directory;
    bool m_converted = false;
    QString m_error;
};

// The user's settings file below the sample's user-data directory, as the
// IDE writes it on exit.
inline QString settingsFile(const Sample &sample)
{
    QDirIterator files(sample.userDirectory(), {QStringLiteral("settings.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

// Writes the user's settings file of this version of the IDE (the one the
// IDE reads at its start, below the user-data directory) with these
// settings, before the IDE first runs on the sample.
inline bool writeSettings(const Sample &sample, const QMap<QString, QString> &settings)
{
    const QString directory = sample.userDirectory() + QLatin1Char('/') + QString::fromLatin1(productFullName())
                              + QStringLiteral("/v") + QString::number(productMajorVersion());
    QString text = QStringLiteral("<!DOCTYPE Tessary_Settings_File>\n<settings>\n");
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        text += QStringLiteral("  <setting name=\"%1\">%2</setting>\n").arg(it.key().toHtmlEscaped(), it.value().toHtmlEscaped());
    text += QStringLiteral("</settings>\n");
    const QByteArray bytes = text.toUtf8();
    QFile file(directory + QStringLiteral("/settings.xml"));
    return QDir().mkpath(directory) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
           && file.flush();
}

// A setting's value in the user's settings file; empty when it holds none.
inline QString settingValue(const Sample &sample, const QString &name)
{
    const QString file = settingsFile(sample);
    QDomDocument document;
    if (file.isEmpty() || !document.setContent(readFile(file)))
        return QString();
    const QDomNodeList settings = document.elementsByTagName(QStringLiteral("setting"));
    for (int i = 0; i < settings.size(); ++i) {
        const QDomElement element = settings.at(i).toElement();
        if (element.attribute(QStringLiteral("name")) == name)
            return element.text();
    }
    return QString();
}

// The caret line (from 1) the session file records for an open file
// (its path relative to the solution's folder); 0 when it is not open.
inline int sessionCaretLine(const QString &session, const QString &file)
{
    QDomDocument document;
    if (!document.setContent(readFile(session)))
        return 0;
    const QDomNodeList files = document.elementsByTagName(QStringLiteral("SessionOpenFile"));
    for (int i = 0; i < files.size(); ++i) {
        const QDomElement element = files.at(i).toElement();
        if (element.attribute(QStringLiteral("path")) == file)
            return element.attribute(QStringLiteral("y")).toInt() + 1;
    }
    return 0;
}

// The files the session file lists as open, in its order, each by the
// path it records (relative to the solution's folder).
inline QStringList sessionOpenFiles(const QString &session)
{
    QDomDocument document;
    if (!document.setContent(readFile(session)))
        return {};
    QStringList paths;
    const QDomNodeList files = document.elementsByTagName(QStringLiteral("SessionOpenFile"));
    for (int i = 0; i < files.size(); ++i)
        paths.append(files.at(i).toElement().attribute(QStringLiteral("path")));
    return paths;
}

// The states the user's settings record for a dock window: one per
// perspective ("Environment/<title>/Perspectives/<perspective>/State").
inline QStringList dockStates(const Sample &sample, const QString &title)
{
    QDomDocument document;
    const QString file = settingsFile(sample);
    if (file.isEmpty() || !document.setContent(readFile(file)))
        return {};
    const QRegularExpression key(QStringLiteral("^Environment/%1/Perspectives/[^/]*/State$")
                                     .arg(QRegularExpression::escape(title)));
    QStringList states;
    const QDomNodeList settings = document.elementsByTagName(QStringLiteral("setting"));
    for (int i = 0; i < settings.size(); ++i) {
        const QDomElement element = settings.at(i).toElement();
        if (key.match(element.attribute(QStringLiteral("name"))).hasMatch())
            states.append(element.text());
    }
    return states;
}

} // namespace journey
