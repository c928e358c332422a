#pragma once

// Shared by the serial-terminal tests of the consoles and of the main
// window.

#include <QByteArray>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal pair: the slave's path is the port, the test plays the
// device on the master side (raw, so no byte is translated).
class PtyPair
{
public:
    PtyPair()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        path = QString::fromLocal8Bit(name);
        termios attributes{};
        tcgetattr(slave, &attributes);
        cfmakeraw(&attributes);
        tcsetattr(slave, TCSANOW, &attributes);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    bool ok() const { return master >= 0; }
    void write(const QByteArray &bytes) const { QVERIFY(::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size()); }
    // What the port wrote since the last take() (read again on each call,
    // so that a retrying comparison sees everything).
    QByteArray read()
    {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            m_received.append(buffer, n);
        return m_received;
    }
    void take() { m_received.clear(); }

    int master = -1;
    int slave = -1;
    QString path;

private:
    QByteArray m_received;
};
