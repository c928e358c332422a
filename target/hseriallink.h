#pragma once

#include "target/hdatalink.h"

#include <termios.h>

// Raw mode with the given line settings (as HSerialLink describes them);
// throws HException "tcsetattr error %s(%d)" for a rate termios does not
// know. Pseudo-terminals keep only some of these settings.
void configureSerialAttributes(termios &attributes, unsigned baudRate, int dataBits, int parity, int stopBits,
                               int flowControl);

// A data link over a serial port, configured through termios. Transfers poll
// the non-blocking descriptor until the count is complete or the time-out
// has passed; they never throw (a short count reports the time-out).
class HSerialLink : public HDataLink
{
public:
    // dataBits 5-8 (others: 8); parity 0 none, 1 even, 2 odd (others: none);
    // stopBits nonzero: two; flowControl 0 none, 1 XON/XOFF, 2 RTS/CTS
    // (others: none). Throws HException "open error %s(%d)", "tcgetattr
    // error %s(%d)", "tcflush error %s(%d)" or "tcsetattr error %s(%d)"
    // (a rate termios does not know fails the last way with EINVAL).
    HSerialLink(const char *device, unsigned baudRate, int dataBits, int parity, int stopBits, int flowControl);
    ~HSerialLink() override;

    std::int32_t read(char *buffer, std::int32_t length) override;
    std::int32_t write(const char *buffer, std::int32_t length) override;
    // Flushes both directions of the port.
    void purge() override;

    // Reads and drops what arrives until the line has been quiet for 250 ms;
    // the count dropped, or -1 when waiting fails.
    std::int32_t discardInput();
    // Throws as the constructor does.
    void setBaudRate(unsigned baudRate);
    // False when the port has no such modem line (a pseudo-terminal).
    bool setDTR(bool on);
    bool setRTS(bool on);
    void drainOutput();

    int descriptor() const { return m_fd; }

private:
    std::int32_t transfer(char *buffer, const char *source, std::int32_t length, std::int64_t timeout);
    bool setModemLine(int line, bool on);

    int m_fd = -1;
};
