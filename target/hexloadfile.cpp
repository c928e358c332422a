#include "target/hexloadfile.h"

#include "support/hexception.h"

HexLoadFile::HexLoadFile(const QString &path)
{
    readFile(path, 64, nullptr);
}

TextLoadFile::LineResult HexLoadFile::readLine(LoadFileLine &line)
{
    if (line.length() < 8)
        throw HException("invalid address");
    const std::uint32_t address = line.hexValue(4);
    // One or two characters after the last byte (line end, a blank) are ignored.
    const auto count = static_cast<std::uint32_t>((line.length() - 8) / 3);
    std::uint8_t *bytes = bytesAt(address, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (line.take() != ' ')
            throw HException("invalid separator");
        bytes[i] = line.hexByte();
    }
    return LineResult::Continue;
}
