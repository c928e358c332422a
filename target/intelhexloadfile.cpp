#include "target/intelhexloadfile.h"

#include "support/hexception.h"

IntelHexLoadFile::IntelHexLoadFile(const QString &path)
{
    readFile(path, 530, "invalid end of file in hex file");
}

TextLoadFile::LineResult IntelHexLoadFile::readLine(LoadFileLine &line)
{
    if (line.take() != ':')
        throw HException("missing record mark in hex file");
    std::uint8_t sum = 0;
    const std::uint8_t count = line.hexByte(&sum);
    const std::uint32_t offset = line.hexValue(2, &sum);
    const std::uint8_t type = line.hexByte(&sum);
    LineResult result = LineResult::Continue;
    switch (type) {
    case 0: {
        const std::uint64_t address = std::uint64_t(m_segment) * 16 + (m_linear << 16 | offset);
        std::uint8_t *bytes = bytesAt(address, count);
        for (int i = 0; i < count; ++i)
            bytes[i] = line.hexByte(&sum);
        break;
    }
    case 1:
        result = LineResult::Stop;
        break;
    case 2:
        m_segment = line.hexValue(2, &sum);
        break;
    case 3:
    case 5:
        setEntryPoint(line.hexValue(4, &sum));
        break;
    case 4:
        m_linear = line.hexValue(2, &sum);
        break;
    default:
        break;
    }
    const std::uint8_t checksum = line.hexByte();
    if (checksum != static_cast<std::uint8_t>(-sum))
        throw HException("invalid checksum");
    return result;
}
