#pragma once

// The host sample of the journeys that drive `hoststudio`.

#include "tests/journeys/journey.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace journey {

// A fresh copy of examples/host with a fresh user-data directory.
class HostSample
{
public:
    HostSample()
    {
        m_copied = m_directory.isValid()
                   && copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/host"), directory());
    }
    bool isValid() const { return m_copied; }
    QString directory() const { return m_directory.filePath(QStringLiteral("host")); }
    QString solution() const { return directory() + QStringLiteral("/host.kwp"); }
    // The program the build makes (the output directory is named after
    // the project and its configuration).
    QString program() const { return directory() + QStringLiteral("/hello/hello Common/hello"); }

    // `environment` adds to the system's (a user's own PATH, say).
    Launch launch(const QProcessEnvironment &added = QProcessEnvironment()) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(added);
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), m_directory.filePath(QStringLiteral("user")));
        // gdb must not ask a symbol server (it would ask, or fetch).
        environment.remove(QStringLiteral("DEBUGINFOD_URLS"));
        return {QStringLiteral(HOSTSTUDIO_PATH), {solution()}, directory(), environment,
                QRegularExpression(QStringLiteral("^host - "))};
    }

private:
    QTemporaryDir m_directory;
    bool m_copied = false;
};

} // namespace journey
