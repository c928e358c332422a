/*
 * Decodes Intel HEX records into memory as the base class asks for lines. Each record adds its
 * bytes to a running sum in readLine, while readRecord acts on the type, and the two base
 * addresses persist from record to record, so order in the file matters.
 */
#include "target/intelhexloadfile.h"

#include "support/hexception.h"

IntelHexLoadFile::IntelHexLoadFile(const QString &path)
{
    readFile(path, 530, "invalid end of file in hex file");
}

Expected<TextLoadFile::LineResult> IntelHexLoadFile::readLine(LoadFileLine &line)
{
    if (line.take() != ':')
        return HException("missing record mark in hex file");
    std::uint8_t sum = 0;
    // The byte count, the 16-bit offset and the record type, in one value.
    const Expected<std::uint32_t> head = line.hexValue(4, &sum);
    if (!head)
        return head.error();
    const auto count = static_cast<std::uint8_t>(*head >> 24);
    const std::uint32_t offset = *head >> 8 & 0xFFFF;
    const auto type = static_cast<std::uint8_t>(*head);
    // Data bytes are stored before the checksum is compared, so an error here must end the load.
    if (const Expected<void> record = readRecord(line, type, count, offset, sum); !record)
        return record.error();
    const Expected<std::uint8_t> checksum = line.hexByte();
    if (!checksum)
        return checksum.error();
    // The sum excludes the checksum byte itself. ":00000001FF" sums to 1, and -1 as a byte is
    // 0xFF.
    if (*checksum != static_cast<std::uint8_t>(-sum))
        return HException("invalid checksum");
    return type == 1 ? LineResult::Stop : LineResult::Continue;
}

Expected<void> IntelHexLoadFile::readRecord(LoadFileLine &line, std::uint8_t type, std::uint8_t count,
                                            std::uint32_t offset, std::uint8_t &sum)
{
    switch (type) {
    case 0: {
        // Segment 0x1000 with offset 0x20 gives 0x10020. Adding in 64 bits keeps a carry beyond 32
        // bits.
        const std::uint64_t address = std::uint64_t(m_segment) * 16 + (m_linear << 16 | offset);
        const Expected<std::uint8_t *> bytes = bytesAt(address, count);
        if (!bytes)
            return bytes.error();
        return line.hexBytes(*bytes, count, &sum);
    }
    case 2:
    case 4: {
        const Expected<std::uint32_t> base = line.hexValue(2, &sum);
        if (!base)
            return base.error();
        (type == 2 ? m_segment : m_linear) = *base;
        return {};
    }
    case 3:
    case 5: {
        const Expected<std::uint32_t> start = line.hexValue(4, &sum);
        if (!start)
            return start.error();
        setEntryPoint(*start);
        return {};
    }
    default:
        // The end record (type 1) lands here and reads nothing more.
        return {};
    }
}
