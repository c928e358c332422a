#pragma once

// A builder for tests that run real tools through the build engine: each
// command runs to its end before the next step is described, as the engine
// does between the steps of one element, and a failing command fails the
// build. The commands are kept for the test to inspect.

#include "project/plainbuildlog.h"
#include "project/projectsystem.h"
#include "project/studiobuilder.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

class WaitingBuilder : public StudioBuilder
{
public:
    WaitingBuilder(ProjectSystem *system, PlainBuildLog *log, QString configuration = QStringLiteral("Common"),
                   int timeoutMs = 120000)
        : StudioBuilder(1, system, log, nullptr, 0), m_system(system), m_configuration(std::move(configuration)),
          m_timeoutMs(timeoutMs)
    {
    }

    void runCommand(const QString &workingDirectory, const QStringList &arguments, const QString &outputFile,
                    const OutputRedirection &redirection) override
    {
        commands.append(arguments);
        StudioBuilder::runCommand(workingDirectory, arguments, outputFile, redirection);
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        while (!waitForCommand(nullptr, m_configuration, status) && !timer.hasExpired(m_timeoutMs))
            QThread::msleep(2);
        if (status != 0)
            m_system->setBuildFailed();
    }

    QList<QStringList> commands;

private:
    ProjectSystem *m_system;
    QString m_configuration;
    int m_timeoutMs;
};
