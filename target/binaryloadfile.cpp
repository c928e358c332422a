#include "target/binaryloadfile.h"

#include "support/hexception.h"
#include "support/inputfile.h"

#include <QFile>
#include <QFileInfo>

#include <new>

BinaryLoadFile::BinaryLoadFile(const QString &path)
{
    readBytes(path).value();
}

Expected<void> BinaryLoadFile::readBytes(const QString &path)
{
    // Through the input gate: only a regular file, never a pipe or a
    // device; a section holds at most 4 GiB - 1 bytes: a larger file is
    // refused, not cut.
    QFile file(path);
    const QString refused = openRegularFile(file, UINT32_MAX);
    if (!refused.isEmpty())
        return HException(QStringLiteral("cannot open ") + path
                          + (QFileInfo::exists(path) ? QStringLiteral(": ") + refused : QString()));
    const auto cannotRead = [&path]() { return HException(QStringLiteral("cannot read ") + path); };
    const qint64 size = file.size();
    if (size < 0 || static_cast<quint64>(size) > UINT32_MAX)
        return cannotRead();
    try {
        m_bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc &) {
        return cannotRead();
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 read = file.read(reinterpret_cast<char *>(m_bytes.get()) + done, size - done);
        if (read <= 0)
            return cannotRead();
        done += read;
    }
    // A file that grew since its size was taken is read only in part.
    char extra;
    if (file.read(&extra, 1) != 0)
        return cannotRead();
    m_size = static_cast<std::uint32_t>(size);
    return {};
}

void BinaryLoadFile::setLoadAddress(std::uint64_t address)
{
    if (address == m_loadAddress)
        return;
    discardSections();
    m_loadAddress = address;
}

bool BinaryLoadFile::readSections()
{
    sectionList().add(
        std::make_unique<StandardLoadFileSection>(QByteArrayLiteral("data"), m_loadAddress, m_size, m_bytes.get()));
    return true;
}
