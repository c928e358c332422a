/*
 * Holds one HSerialLink, whose existence is the open state: open() builds it from the public
 * setting fields, close() drops it, and transfers answer -1 while there is none. The fields are
 * read in open(), so changing one has no effect on a link that is already open. The serialsettings
 * functions turn setting texts into the numbers those fields take.
 */
#include "console/serialterminalwidgetioimplementation.h"

#include "target/hseriallink.h"

SerialTerminalWidgetIOImplementation::SerialTerminalWidgetIOImplementation() = default;

SerialTerminalWidgetIOImplementation::~SerialTerminalWidgetIOImplementation() = default;

bool SerialTerminalWidgetIOImplementation::open()
{
    m_link = std::make_unique<HSerialLink>(port.toLocal8Bit().constData(), unsigned(baudRate), dataBits, parity,
                                           stopBits, flowControl);
    m_link->setTimeouts(0, 100);
    // A port without modem lines (a pseudo-terminal) keeps none: not an error.
    m_link->setDTR(dtr);
    return true;
}

bool SerialTerminalWidgetIOImplementation::close()
{
    m_link.reset();
    return true;
}

int SerialTerminalWidgetIOImplementation::readByte()
{
    char byte = 0;
    if (!m_link || m_link->read(&byte, 1) != 1)
        return -1;
    // The cast keeps byte 0xFF apart from the -1 for "nothing read": it comes back as 255.
    return static_cast<unsigned char>(byte);
}

int SerialTerminalWidgetIOImplementation::writeByte(int c)
{
    const char byte = char(c & 0xFF);
    if (!m_link || m_link->write(&byte, 1) != 1)
        return -1;
    return c & 0xFF;
}

qint64 SerialTerminalWidgetIOImplementation::writeBlock(const char *data, qint64 length)
{
    if (!m_link)
        return -1;
    // The link takes a 32-bit count, so longer blocks are cut to 2147483647 bytes; callers must go
    // on from the count returned.
    return m_link->write(data, std::int32_t(qMin<qint64>(length, 0x7fffffff)));
}

namespace serialsettings {

int baudRate(const QString &text)
{
    // Texts must match exactly: "14400" is not in the table and gives 9600.
    static const int rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    for (int rate : rates)
        if (text == QString::number(rate))
            return rate;
    return 9600;
}

int parity(const QString &text)
{
    if (text == QLatin1String("Even"))
        return 1;
    if (text == QLatin1String("Odd"))
        return 2;
    return 0;
}

int stopBits(const QString &text)
{
    if (text == QLatin1String("1.5"))
        return 1;
    if (text == QLatin1String("2"))
        return 2;
    return 0;
}

int dataBits(const QString &text)
{
    if (text == QLatin1String("5") || text == QLatin1String("6") || text == QLatin1String("7"))
        return text.toInt();
    return 8;
}

int flowControl(const QString &text)
{
    if (text == QLatin1String("Xon/Xoff"))
        return 1;
    if (text == QLatin1String("Hardware"))
        return 2;
    return 0;
}

} // namespace serialsettings
