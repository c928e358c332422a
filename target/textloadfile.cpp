#include "target/textloadfile.h"

#include "support/hexception.h"
#include "support/hextext.h"
#include "support/inputfile.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

char LoadFileLine::take()
{
    const char c = at(m_position);
    if (m_position < m_text.size())
        ++m_position;
    return c;
}

Expected<std::uint8_t> LoadFileLine::hexByte(std::uint8_t *checksum)
{
    int high = 0;
    int low = 0;
    if (!hexDigitValue(take(), &high) || !hexDigitValue(take(), &low))
        return HException("invalid ASCII encoded byte");
    const auto byte = static_cast<std::uint8_t>(high << 4 | low);
    if (checksum)
        *checksum = static_cast<std::uint8_t>(*checksum + byte);
    return byte;
}

Expected<std::uint32_t> LoadFileLine::hexValue(int count, std::uint8_t *checksum)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const Expected<std::uint8_t> byte = hexByte(checksum);
        if (!byte)
            return byte.error();
        value = value << 8 | *byte;
    }
    return value;
}

Expected<void> LoadFileLine::hexBytes(std::uint8_t *bytes, std::uint32_t count, std::uint8_t *checksum)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const Expected<std::uint8_t> byte = hexByte(checksum);
        if (!byte)
            return byte.error();
        bytes[i] = *byte;
    }
    return {};
}

void TextLoadFile::readFile(const QString &path, int lineBufferSize, const char *endOfFileError)
{
    parseFile(path, lineBufferSize, endOfFileError).value();
}

Expected<void> TextLoadFile::parseFile(const QString &path, int lineBufferSize, const char *endOfFileError)
{
    // Through the input gate: only a regular file, never a pipe or a
    // device (read line by line, it needs no size bound of its own).
    QFile file(path);
    const QString refused = openRegularFile(file, unboundedInputFileSize);
    if (!refused.isEmpty())
        return HException(QStringLiteral("cannot open ") + path
                          + (QFileInfo::exists(path) ? QStringLiteral(": ") + refused : QString()));
    std::vector<char> buffer(static_cast<std::size_t>(lineBufferSize));
    for (int lineNumber = 1;; ++lineNumber) {
        // readLine stops after a line feed or lineBufferSize - 1 characters.
        const qint64 read = file.readLine(buffer.data(), lineBufferSize);
        if (read <= 0) {
            // A failed read is no end of file.
            if (file.error() != QFileDevice::NoError)
                return HException(QStringLiteral("cannot read ") + path);
            if (endOfFileError)
                return lineFault(HException(endOfFileError), lineNumber);
            return {};
        }
        LoadFileLine line(std::string_view(buffer.data(), static_cast<std::size_t>(read)));
        const Expected<LineResult> result = readLine(line);
        if (!result)
            return lineFault(result.error(), lineNumber);
        if (*result == LineResult::Stop)
            return {};
    }
}

HException TextLoadFile::lineFault(const HException &error, int lineNumber)
{
    sectionList().clear();
    m_current = nullptr;
    return HException(error.message + " : line " + std::to_string(lineNumber));
}

Expected<std::uint8_t *> TextLoadFile::bytesAt(std::uint64_t address, std::uint32_t n)
{
    constexpr std::uint64_t addressSpace = std::uint64_t(1) << 32;
    if (address > addressSpace || n > addressSpace - address)
        return HException("data beyond address 0xFFFFFFFF");
    // A section's size is 32 bits: one that would outgrow it ends there.
    if (!m_current || m_current->address() + m_current->size() != address
        || m_current->size() > UINT32_MAX - n) {
        auto section = std::make_unique<ExpandingLoadFileSection>(QByteArray(), address);
        m_current = section.get();
        sectionList().add(std::move(section));
    }
    return m_current->grow(n);
}
