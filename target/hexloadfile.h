#pragma once

#include "target/textloadfile.h"

// A plain hex listing: per line eight address digits, then bytes as a blank
// and two digits each. No end record, no checksum.
class HexLoadFile : public TextLoadFile
{
public:
    // Reads the whole file; throws HException on any fault.
    explicit HexLoadFile(const QString &path);

protected:
    Expected<LineResult> readLine(LoadFileLine &line) override;
};
