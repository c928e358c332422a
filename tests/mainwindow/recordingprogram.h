#pragma once

// A stand-in program for the tests that start external programs (a browser,
// an editor, the desktop's opener): it records how it was called.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes, at `path`, a shell script that records the number of its
// arguments, then each on a line, into `log`. The record appears whole (it is
// written beside the log and renamed), so a test that waits for the log never
// reads half of it. True when the script was written.
inline bool writeRecordingProgram(const QString &path, const QString &log)
{
    QFile file(path);
    const QByteArray target = QFile::encodeName(log);
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + target + ".part' && mv '" + target
                              + ".part' '" + target + "'\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return false;
    file.close();
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The arguments the recording program was called with; empty while it has
// not run.
inline QStringList recordedArguments(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return {};
    const int count = lines.takeFirst().toInt();
    return lines.mid(0, count);
}

// A directory first on PATH while the object lives (where a stand-in
// program waits to be found).
class PathFirst
{
public:
    explicit PathFirst(const QString &directory) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(directory) + ':' + m_saved);
    }
    ~PathFirst() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};
