#include "target/loadfilewriters.h"

#include <QFile>

#include <algorithm>

SRecordBuffer::SRecordBuffer(const QString &path) : RecordCodeBuffer(path)
{
    // The count (header length + 1) is one byte: a longer path is cut.
    QByteArray header = QFile::encodeName(path).left(254);
    std::string line = "S0";
    std::uint8_t sum = static_cast<std::uint8_t>(header.size() + 1);
    appendHex(line, sum, 2);
    for (char c : header) {
        appendHex(line, static_cast<std::uint8_t>(c), 2);
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    }
    appendHex(line, static_cast<std::uint8_t>(~sum), 2);
    line += '\n';
    write(line);
}

void SRecordBuffer::writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n)
{
    const int addressBytes = address <= 0xFFFF ? 2 : address <= 0xFFFFFF ? 3 : 4;
    std::string line = "S";
    line += static_cast<char>('0' + addressBytes - 1);
    const auto count = static_cast<std::uint8_t>(n + addressBytes + 1);
    std::uint8_t sum = count;
    appendHex(line, count, 2);
    for (int i = addressBytes - 1; i >= 0; --i) {
        const auto byte = static_cast<std::uint8_t>(address >> (8 * i));
        sum = static_cast<std::uint8_t>(sum + byte);
        appendHex(line, byte, 2);
    }
    for (int i = 0; i < n; ++i) {
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
        appendHex(line, bytes[i], 2);
    }
    appendHex(line, static_cast<std::uint8_t>(~sum), 2);
    line += '\n';
    write(line);
}

void SRecordBuffer::writeEndRecord(std::uint32_t startAddress)
{
    const std::uint32_t low = startAddress & 0xFFFF;
    std::string line = "S903";
    appendHex(line, low, 4);
    appendHex(line, static_cast<std::uint8_t>(~(3 + (low >> 8) + (low & 0xFF))), 2);
    line += '\n';
    write(line);
}

void IntelHexBuffer::writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n)
{
    std::string text;
    const std::uint32_t upper = address >> 16;
    if (upper != m_linearAddress) {
        text = ":02000004";
        appendHex(text, upper, 4);
        appendHex(text, static_cast<std::uint8_t>(-(2 + 4 + (upper >> 8) + (upper & 0xFF))), 2);
        text += '\n';
        m_linearAddress = upper;
    }
    text += ':';
    std::uint8_t sum = static_cast<std::uint8_t>(n + ((address >> 8) & 0xFF) + (address & 0xFF));
    appendHex(text, static_cast<std::uint32_t>(n), 2);
    appendHex(text, address & 0xFFFF, 4);
    text += "00";
    for (int i = 0; i < n; ++i) {
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
        appendHex(text, bytes[i], 2);
    }
    appendHex(text, static_cast<std::uint8_t>(-sum), 2);
    text += '\n';
    write(text);
}

void IntelHexBuffer::writeEndRecord(std::uint32_t)
{
    write(std::string(":00000001FF\n"));
}

void HexBuffer::writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n)
{
    std::string line;
    appendHex(line, address, 8);
    for (int i = 0; i < n; ++i) {
        line += ' ';
        appendHex(line, bytes[i], 2);
    }
    line += '\n';
    write(line);
}

void TIHexBuffer::writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n)
{
    std::string text;
    if (!m_hasNext || address != m_next) {
        text = "@";
        appendHex(text, address, 8);
        text += '\n';
    }
    for (int i = 0; i < n; ++i) {
        if (i)
            text += ' ';
        appendHex(text, bytes[i], 2);
    }
    text += '\n';
    write(text);
    m_hasNext = true;
    m_next = address + static_cast<std::uint32_t>(n);
}

void TIHexBuffer::writeEndRecord(std::uint32_t)
{
    write(std::string("q\n"));
}

void TekHexBuffer::writeTekRecord(int type, std::uint32_t address, const std::uint8_t *bytes, int n)
{
    int addressDigits = 1;
    while (addressDigits < 8 && (address >> (4 * addressDigits)) != 0)
        ++addressDigits;
    // Everything after the checksum, then the length and type in front.
    std::string body;
    appendHex(body, static_cast<std::uint32_t>(addressDigits), 1);
    appendHex(body, address, addressDigits);
    for (int i = 0; i < n; ++i)
        appendHex(body, bytes[i], 2);
    std::string head;
    appendHex(head, static_cast<std::uint32_t>(body.size() + 5), 2);
    appendHex(head, static_cast<std::uint32_t>(type), 1);
    unsigned sum = 0;
    for (const std::string *part : {&head, &body}) {
        for (char c : *part)
            sum += static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    std::string line = "%" + head;
    appendHex(line, sum & 0xFF, 2);
    line += body;
    line += '\n';
    write(line);
}

void TekHexBuffer::writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n)
{
    writeTekRecord(6, address, bytes, n);
}

void TekHexBuffer::writeEndRecord(std::uint32_t startAddress)
{
    m_address = startAddress;
    writeTekRecord(8, startAddress, nullptr, 0);
}

void BinaryBuffer::putByte(std::uint8_t byte)
{
    m_lowest = std::min(m_lowest, m_address);
    m_highest = std::max(m_highest, m_address);
    std::unique_ptr<Page> &page = m_pages[m_address / 4096];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(0xFF);
    }
    (*page)[m_address % 4096] = byte;
    ++m_address;
}

void BinaryBuffer::writeEnd(std::uint32_t)
{
    // Page by page: the part of each page from the lowest to the highest address.
    static const Page unwritten{};
    const std::uint64_t end = std::uint64_t(m_highest) + 1;
    for (std::uint64_t at = m_lowest; at < end;) {
        const auto number = static_cast<std::uint32_t>(at / 4096);
        const auto found = m_pages.find(number);
        const Page &page = found == m_pages.end() ? unwritten : *found->second;
        const std::uint64_t offset = at % 4096;
        const std::uint64_t length = std::min<std::uint64_t>(4096 - offset, end - at);
        write(reinterpret_cast<const char *>(page.data() + offset), length);
        at += length;
    }
}
