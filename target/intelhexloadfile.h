#pragma once

#include "target/textloadfile.h"

// An Intel HEX file: data, extended segment and linear address, start
// address and end-of-file records; the end-of-file record is required.
class IntelHexLoadFile : public TextLoadFile
{
public:
    // Reads the whole file; throws HException on any fault.
    explicit IntelHexLoadFile(const QString &path);

protected:
    Expected<LineResult> readLine(LoadFileLine &line) override;

private:
    // The fields of a record after its type, up to the checksum.
    Expected<void> readRecord(LoadFileLine &line, std::uint8_t type, std::uint8_t count, std::uint32_t offset,
                              std::uint8_t &sum);

    std::uint32_t m_segment = 0; // extended segment address
    std::uint32_t m_linear = 0;  // extended linear address
};
