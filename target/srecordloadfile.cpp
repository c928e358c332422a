#include "target/srecordloadfile.h"

#include "support/hexception.h"

SRecordLoadFile::SRecordLoadFile(const QString &path)
{
    readFile(path, 530, nullptr);
}

TextLoadFile::LineResult SRecordLoadFile::readLine(LoadFileLine &line)
{
    if (line.take() != 'S')
        throw HException("no leading 'S' character");
    const char type = line.take();
    std::uint8_t sum = 0;
    const std::uint8_t count = line.hexByte(&sum);
    switch (type) {
    case '0':
        for (int i = 0; i < static_cast<std::uint8_t>(count - 1); ++i)
            line.hexByte(&sum);
        break;
    case '1':
    case '2':
    case '3': {
        const int addressLength = type - '0' + 1;
        const std::uint32_t address = line.hexValue(addressLength, &sum);
        const auto length = static_cast<std::uint8_t>(count - addressLength - 1);
        std::uint8_t *bytes = bytesAt(address, length);
        for (int i = 0; i < length; ++i)
            bytes[i] = line.hexByte(&sum);
        ++m_dataRecords;
        break;
    }
    case '5':
        if (line.hexValue(2, &sum) != (m_dataRecords & 0xFFFF))
            throw HException("incorrect data record count");
        break;
    case '7':
    case '8':
    case '9':
        setEntryPoint(line.hexValue('9' - type + 2, &sum));
        break;
    default:
        break;
    }
    const std::uint8_t checksum = line.hexByte();
    if (checksum != static_cast<std::uint8_t>(~sum))
        throw HException("invalid checksum");
    return LineResult::Continue;
}
