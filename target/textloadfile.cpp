#include "target/textloadfile.h"

#include "support/hexception.h"
#include "support/hextext.h"

#include <QFile>

#include <vector>

char LoadFileLine::take()
{
    const char c = at(m_position);
    if (m_position < m_text.size())
        ++m_position;
    return c;
}

std::uint8_t LoadFileLine::hexByte(std::uint8_t *checksum)
{
    int high = 0;
    int low = 0;
    if (!hexDigitValue(take(), &high) || !hexDigitValue(take(), &low))
        throw HException("invalid ASCII encoded byte");
    const auto byte = static_cast<std::uint8_t>(high << 4 | low);
    if (checksum)
        *checksum = static_cast<std::uint8_t>(*checksum + byte);
    return byte;
}

std::uint32_t LoadFileLine::hexValue(int count, std::uint8_t *checksum)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | hexByte(checksum);
    return value;
}

void TextLoadFile::readFile(const QString &path, int lineBufferSize, const char *endOfFileError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HException(QStringLiteral("cannot open ") + path);
    std::vector<char> buffer(static_cast<std::size_t>(lineBufferSize));
    int lineNumber = 0;
    try {
        for (;;) {
            // readLine stops after a line feed or lineBufferSize - 1 characters.
            const qint64 read = file.readLine(buffer.data(), lineBufferSize);
            ++lineNumber;
            if (read <= 0) {
                // A failed read is no end of file.
                if (file.error() != QFileDevice::NoError)
                    break;
                if (endOfFileError)
                    throw HException(endOfFileError);
                return;
            }
            LoadFileLine line(std::string_view(buffer.data(), static_cast<std::size_t>(read)));
            if (readLine(line) == LineResult::Stop)
                return;
        }
    } catch (const HException &error) {
        sectionList().clear();
        m_current = nullptr;
        throw HException(error.message + " : line " + std::to_string(lineNumber));
    }
    throw HException(QStringLiteral("cannot read ") + path);
}

std::uint8_t *TextLoadFile::bytesAt(std::uint64_t address, std::uint32_t n)
{
    constexpr std::uint64_t addressSpace = std::uint64_t(1) << 32;
    if (address > addressSpace || n > addressSpace - address)
        throw HException("data beyond address 0xFFFFFFFF");
    // A section's size is 32 bits: one that would outgrow it ends there.
    if (!m_current || m_current->address() + m_current->size() != address
        || m_current->size() > UINT32_MAX - n) {
        auto section = std::make_unique<ExpandingLoadFileSection>(QByteArray(), address);
        m_current = section.get();
        sectionList().add(std::move(section));
    }
    return m_current->grow(n);
}
