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
    LineResult readLine(LoadFileLine &line) override;

private:
    std::uint32_t m_segment = 0; // extended segment address
    std::uint32_t m_linear = 0;  // extended linear address
};
