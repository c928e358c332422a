#pragma once

// The fake gdb of the tests (data/fakegdb.py): each session replays a
// scenario of rules (a JSON list) and logs every command it was sent.

#include "tests/hostdebugger/gdbsessionfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace gdbsession {

class FakeGdb
{
public:
    // Copies the script into the directory as an executable; false when it
    // cannot.
    bool prepare(const QString &script, const QTemporaryDir &dir)
    {
        m_dir = dir.path();
        m_program = dir.filePath(QStringLiteral("fakegdb"));
        return !script.isEmpty() && QFile::copy(script, m_program)
               && QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A session of the fake gdb with the rules and property settings
    // ("key=value") on the program file; empty on success, else the failure.
    QString start(TestHost &host, TestDebugger &debugger, const QByteArray &rules,
                  const QStringList &settings = QStringList(), const QString &program = QStringLiteral("/tmp/prog"))
    {
        ++m_case;
        const QString scenario = m_dir + QStringLiteral("/scenario%1.json").arg(m_case);
        m_log = m_dir + QStringLiteral("/log%1.txt").arg(m_case);
        QFile file(scenario);
        if (!file.open(QIODevice::WriteOnly) || file.write(rules) != rules.size())
            return QStringLiteral("cannot write the scenario");
        file.close();
        qputenv("FAKEGDB_SCENARIO", scenario.toUtf8());
        qputenv("FAKEGDB_LOG", m_log.toUtf8());
        host.system.programPath = program;
        host.set("gdb_executable", m_program);
        for (const QString &setting : settings) {
            const qsizetype equals = setting.indexOf(u'=');
            host.set(setting.left(equals).toUtf8().constData(), setting.mid(equals + 1));
        }
        // The fake is a python script: on a loaded machine its start alone
        // can take the default 10 s. Tests of the time-out set their own.
        if (debugger.commandTimeout() == defaultCommandTimeout)
            debugger.setCommandTimeout(60000);
        return debugger.startFor(host);
    }
    static constexpr int defaultCommandTimeout = 10001;

    // The commands of the current session, without their tokens.
    QStringList sentCommands() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList commands = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (QString &command : commands) {
            qsizetype digits = 0;
            while (digits < command.size() && command.at(digits).isDigit())
                ++digits;
            command.remove(0, digits);
        }
        return commands;
    }

    // Those of the commands that start with the prefix.
    QStringList sentCommands(const QString &prefix) const
    {
        QStringList matching;
        for (const QString &command : sentCommands()) {
            if (command.startsWith(prefix))
                matching << command;
        }
        return matching;
    }

private:
    QString m_dir;
    QString m_program;
    QString m_log;
    int m_case = 0;
};

} // namespace gdbsession
