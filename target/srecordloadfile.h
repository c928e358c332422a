#pragma once

#include "target/textloadfile.h"

// A Motorola S-record file: S0 header, S1/S2/S3 data, S5 record count and
// S7/S8/S9 start address. The end of the file ends it; no end record needed.
class SRecordLoadFile : public TextLoadFile
{
public:
    // Reads the whole file; throws HException on any fault.
    explicit SRecordLoadFile(const QString &path);

protected:
    Expected<LineResult> readLine(LoadFileLine &line) override;

private:
    // The fields of a record after its byte count, up to the checksum.
    Expected<void> readRecord(LoadFileLine &line, char type, std::uint8_t count, std::uint8_t &sum);

    std::uint32_t m_dataRecords = 0;
};
