#include "target/hexloadfile.h"

#include "support/hexception.h"

HexLoadFile::HexLoadFile(const QString &path)
{
    readFile(path, 64, nullptr);
}

Expected<TextLoadFile::LineResult> HexLoadFile::readLine(LoadFileLine &line)
{
    if (line.length() < 8)
        return HException("invalid address");
    const Expected<std::uint32_t> address = line.hexValue(4);
    if (!address)
        return address.error();
    // One or two characters after the last byte (line end, a blank) are ignored.
    const auto count = static_cast<std::uint32_t>((line.length() - 8) / 3);
    const Expected<std::uint8_t *> bytes = bytesAt(*address, count);
    if (!bytes)
        return bytes.error();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (line.take() != ' ')
            return HException("invalid separator");
        const Expected<std::uint8_t> byte = line.hexByte();
        if (!byte)
            return byte.error();
        (*bytes)[i] = *byte;
    }
    return LineResult::Continue;
}
