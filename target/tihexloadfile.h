#pragma once

#include "target/textloadfile.h"

// A TI-TXT file: "@" address lines, data lines of bytes separated by one
// character each, and a final "q" line, which is required.
class TIHexLoadFile : public TextLoadFile
{
public:
    // Reads the whole file; throws HException on any fault.
    explicit TIHexLoadFile(const QString &path);

protected:
    Expected<LineResult> readLine(LoadFileLine &line) override;

private:
    // 64 bits: data running up to the end of the 32-bit space leaves it
    // there, and the next data line is refused rather than placed at 0.
    std::uint64_t m_address = 0;
};
