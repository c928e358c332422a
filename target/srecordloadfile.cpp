#include "target/srecordloadfile.h"

#include "support/hexception.h"

SRecordLoadFile::SRecordLoadFile(const QString &path)
{
    readFile(path, 530, nullptr);
}

Expected<TextLoadFile::LineResult> SRecordLoadFile::readLine(LoadFileLine &line)
{
    if (line.take() != 'S')
        return HException("no leading 'S' character");
    const char type = line.take();
    std::uint8_t sum = 0;
    const Expected<std::uint8_t> count = line.hexByte(&sum);
    if (!count)
        return count.error();
    if (const Expected<void> record = readRecord(line, type, *count, sum); !record)
        return record.error();
    const Expected<std::uint8_t> checksum = line.hexByte();
    if (!checksum)
        return checksum.error();
    if (*checksum != static_cast<std::uint8_t>(~sum))
        return HException("invalid checksum");
    return LineResult::Continue;
}

Expected<void> SRecordLoadFile::readRecord(LoadFileLine &line, char type, std::uint8_t count, std::uint8_t &sum)
{
    switch (type) {
    case '0': {
        // The header's bytes only count towards the checksum.
        std::uint8_t header[256];
        return line.hexBytes(header, static_cast<std::uint8_t>(count - 1), &sum);
    }
    case '1':
    case '2':
    case '3': {
        const int addressLength = type - '0' + 1;
        const Expected<std::uint32_t> address = line.hexValue(addressLength, &sum);
        if (!address)
            return address.error();
        const auto length = static_cast<std::uint8_t>(count - addressLength - 1);
        const Expected<std::uint8_t *> bytes = bytesAt(*address, length);
        if (!bytes)
            return bytes.error();
        if (const Expected<void> data = line.hexBytes(*bytes, length, &sum); !data)
            return data.error();
        ++m_dataRecords;
        return {};
    }
    case '5': {
        const Expected<std::uint32_t> records = line.hexValue(2, &sum);
        if (!records)
            return records.error();
        if (*records != (m_dataRecords & 0xFFFF))
            return HException("incorrect data record count");
        return {};
    }
    case '7':
    case '8':
    case '9': {
        const Expected<std::uint32_t> start = line.hexValue('9' - type + 2, &sum);
        if (!start)
            return start.error();
        setEntryPoint(*start);
        return {};
    }
    default:
        return {};
    }
}
