#include "target/tihexloadfile.h"

#include "support/hexception.h"
#include "support/hextext.h"

TIHexLoadFile::TIHexLoadFile(const QString &path)
{
    readFile(path, 64, "unexpected end of file");
}

Expected<TextLoadFile::LineResult> TIHexLoadFile::readLine(LoadFileLine &line)
{
    const char first = line.at(0);
    if (first == 'q')
        return LineResult::Stop;
    if (first == '@') {
        // Digits up to the first blank, control character or line end; a
        // longer number keeps its last eight digits.
        std::uint32_t address = 0;
        int digits = 0;
        for (std::size_t i = 1; i < line.length() && static_cast<unsigned char>(line.at(i)) > ' '; ++i, ++digits) {
            int value = 0;
            if (!hexDigitValue(line.at(i), &value))
                return HException("invalid address");
            address = address << 4 | static_cast<std::uint32_t>(value);
        }
        if (digits == 0)
            return HException("invalid address");
        m_address = address;
        return LineResult::Continue;
    }
    // Each byte is two digits and one separator of any kind.
    const auto count = static_cast<std::uint32_t>((line.length() + 1) / 3);
    const Expected<std::uint8_t *> bytes = bytesAt(m_address, count);
    if (!bytes)
        return bytes.error();
    for (std::uint32_t i = 0; i < count; ++i) {
        line.setPosition(3 * i);
        const Expected<std::uint8_t> byte = line.hexByte();
        if (!byte)
            return byte.error();
        (*bytes)[i] = *byte;
    }
    m_address += count;
    return LineResult::Continue;
}
