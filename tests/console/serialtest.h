#pragma once

// Shared by the serial-terminal tests of the consoles and of the main
// window: a pseudo-terminal pair to stand for the port, the terminal
// emulator's settings, and the emulator on the pair.

#include "console/terminalemulatorwindow.h"
#include "project/propertyvalue.h"

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <memory>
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

inline void setTerminalSetting(const char *key, const QString &text)
{
    PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key));
    QVERIFY2(value, key);
    value->setStringValue(text);
}

inline void setTerminalBoolean(const char *key, bool on)
{
    PropertyValue *value = terminalEmulatorSetting(QString::fromLatin1(key));
    QVERIFY2(value, key);
    value->setValue(on);
}

// The emulator on the pty. A pseudo-terminal takes parity and 7-bit
// characters once but refuses to be set to them again (EINVAL): tests that
// reopen the port use 8N1.
inline std::unique_ptr<TerminalEmulatorWindow> emulatorFor(const PtyPair &pty, bool sevenEvenTwo = false)
{
    setTerminalSetting("Communications/Port", pty.path);
    setTerminalSetting("Communications/Baud Rate", QStringLiteral("115200"));
    setTerminalSetting("Communications/Parity", sevenEvenTwo ? QStringLiteral("Even") : QStringLiteral("None"));
    setTerminalSetting("Communications/Data Bits", sevenEvenTwo ? QStringLiteral("7") : QStringLiteral("8"));
    setTerminalSetting("Communications/Stop Bits", sevenEvenTwo ? QStringLiteral("2") : QStringLiteral("1"));
    setTerminalBoolean("Local Echo", false);
    setTerminalBoolean("Communications/Port Used By Target Interface", true);
    return std::make_unique<TerminalEmulatorWindow>(QStringLiteral("Terminal Emulator"), QIcon(), "TerminalEmulator");
}
