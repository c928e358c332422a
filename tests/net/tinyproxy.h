#pragma once

// A real HTTP proxy for the download tests: tinyproxy on 127.0.0.1 with a
// generated configuration asking Basic authentication of one account,
// started and stopped by the test. The environment's "http_proxy" is set to
// it with the given credentials (the threaded stack reads it once per
// process, so each credential case is a test topic of its own).

#include "tests/testrequire.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace nettest {

class TinyProxy
{
public:
    ~TinyProxy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Starts with the account user:pass; false after reporting.
    bool start()
    {
        const QString program = testrequire::requireProgram(QStringLiteral("tinyproxy"), QStringLiteral("tinyproxy-bin"));
        if (program.isEmpty())
            return false;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            m_port = probe.serverPort();
        }
        const QString config = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\n"
                                  "BasicAuth user pass\nLogLevel Critical\nDisableViaHeader Yes\n")
                       .arg(m_port)
                       .toLatin1());
        file.close();
        m_process.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), config});
        if (!m_process.waitForStarted(5000))
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            QTest::qWait(50);
        }
        QTest::qFail("tinyproxy did not start", __FILE__, __LINE__);
        return false;
    }

    quint16 port() const { return m_port; }
    QString url(const QString &account) const
    {
        return QStringLiteral("http://%1@127.0.0.1:%2").arg(account).arg(m_port);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace nettest
