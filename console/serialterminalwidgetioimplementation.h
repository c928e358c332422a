#pragma once

#include "console/terminalwidgetiointerface.h"

#include <QString>

#include <memory>

class HSerialLink;

// The terminal's channel over a serial port (any device node termios can
// set up, a pseudo-terminal included). Reads and writes make one attempt:
// the link's time limits are 0 ms for reading and 100 ms for writing.
class SerialTerminalWidgetIOImplementation : public TerminalWidgetIOInterface
{
public:
    SerialTerminalWidgetIOImplementation();
    ~SerialTerminalWidgetIOImplementation() override;

    // Opens the port with the settings; throws HException with the link's
    // message when it cannot be opened or set up.
    bool open() override;
    bool close() override;
    int readByte() override;
    int writeByte(int c) override;
    // Writes up to `length` bytes within the write time limit; the count
    // written, -1 when the port is closed.
    qint64 writeBlock(const char *data, qint64 length);
    bool isOpen() const { return m_link != nullptr; }

    QString port;
    int baudRate = 9600;
    int dataBits = 8;
    int parity = 0;   // 0 none, 1 even, 2 odd
    int stopBits = 0; // 0 one, 1 one and a half, 2 two
    int flowControl = 0; // 0 none, 1 XON/XOFF, 2 RTS/CTS
    bool dtr = true;

private:
    std::unique_ptr<HSerialLink> m_link;
};

// The texts of the serial settings as numbers; a text not listed gives the
// last value of its table.
namespace serialsettings {
int baudRate(const QString &text);   // "110" ... "115200"; else 9600
int parity(const QString &text);     // "None" 0, "Even" 1, "Odd" 2; else 0
int stopBits(const QString &text);   // "1" 0, "1.5" 1, "2" 2; else 0
int dataBits(const QString &text);   // "5", "6", "7"; else 8
int flowControl(const QString &text); // "Xon/Xoff" 1, "Hardware" 2; else 0
} // namespace serialsettings
