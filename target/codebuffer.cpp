#include "target/codebuffer.h"

#include "support/hexception.h"
#include "target/loadfilewriters.h"

#include <QFileInfo>

CodeBuffer::CodeBuffer(const QString &path) : m_path(path), m_file(path)
{
    // The file is replaced by a rename, which its own permission bits do not
    // stop: a file that may not be written is refused as opening it for
    // writing would refuse it.
    const QFileInfo existing(path);
    if ((existing.exists() && !existing.isWritable()) || !m_file.open())
        throw HException(QStringLiteral("cannot open ") + path);
}

void CodeBuffer::finish(std::uint32_t startAddress)
{
    writeEnd(startAddress);
    if (!m_file.commit())
        throw HException(QStringLiteral("cannot write ") + m_path);
}

void CodeBuffer::write(const char *bytes, std::size_t length)
{
    if (!m_file.write(bytes, static_cast<qint64>(length)))
        throw HException(QStringLiteral("cannot write ") + m_path);
}

void CodeBuffer::write(const std::string &text)
{
    write(text.data(), text.size());
}

void CodeBuffer::appendHex(std::string &text, std::uint32_t value, int digits)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += hexDigits[(value >> shift) & 0xF];
}

void RecordCodeBuffer::setAddress(std::uint32_t address)
{
    if (address == m_address)
        return;
    flushRecord();
    m_address = address;
    m_recordStart = address;
}

void RecordCodeBuffer::putByte(std::uint8_t byte)
{
    m_record[m_pending++] = byte;
    ++m_address;
    if (m_pending == 16 || recordBoundary(m_address))
        flushRecord();
}

void RecordCodeBuffer::flushRecord()
{
    if (m_pending)
        writeRecord(m_recordStart, m_record, m_pending);
    m_pending = 0;
    m_recordStart = m_address;
}

void RecordCodeBuffer::writeEnd(std::uint32_t startAddress)
{
    flushRecord();
    writeEndRecord(startAddress);
}

void RecordCodeBuffer::writeEndRecord(std::uint32_t)
{
}

std::unique_ptr<CodeBuffer> makeCodeBuffer(const QString &extension, const QString &path)
{
    if (extension.isEmpty())
        return std::make_unique<TekHexBuffer>(path);
    if (extension == QLatin1String("hex"))
        return std::make_unique<IntelHexBuffer>(path);
    if (extension == QLatin1String("lst"))
        return std::make_unique<HexBuffer>(path);
    if (extension == QLatin1String("srec"))
        return std::make_unique<SRecordBuffer>(path);
    if (extension == QLatin1String("bin"))
        return std::make_unique<BinaryBuffer>(path);
    if (extension == QLatin1String("txt"))
        return std::make_unique<TIHexBuffer>(path);
    return nullptr;
}
