#include "target/hdatalink.h"

#include "support/hexception.h"
#include "support/inputfile.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void HDataLink::setTimeouts(std::int64_t readMilliseconds, std::int64_t writeMilliseconds)
{
    m_readTimeout = readMilliseconds;
    m_writeTimeout = writeMilliseconds;
}

void writeExactly(HIOInterface &link, const std::uint8_t *bytes, std::int32_t count, const char *message)
{
    if (link.write(reinterpret_cast<const char *>(bytes), count) < count)
        throw HException(message);
}

void readExactly(HIOInterface &link, std::uint8_t *buffer, std::int32_t count, const char *message)
{
    if (link.read(reinterpret_cast<char *>(buffer), count) < count)
        throw HException(message);
}

std::int32_t transferCount(std::uint64_t length, std::uint64_t limit)
{
    if (length > std::min<std::uint64_t>(limit, INT32_MAX))
        throw HException("transfer too long");
    return static_cast<std::int32_t>(length);
}

HTransport::HTransport(HIOInterface *inner, bool ownsInner)
    : m_inner(inner), m_ownsInner(ownsInner)
{
}

HTransport::~HTransport()
{
    if (m_ownsInner)
        delete m_inner;
}

HByteStream::HByteStream()
    : m_buffer(std::make_unique<char[]>(1024))
{
    m_dataEnd = m_cursor = m_buffer.get();
    m_bufferEnd = m_buffer.get() + m_capacity;
}

void HByteStream::adopt(std::unique_ptr<char[]> buffer, std::size_t size)
{
    m_buffer = std::move(buffer);
    m_cursor = m_buffer.get();
    m_dataEnd = m_bufferEnd = m_buffer.get() + size;
}

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

HFileInputByteStream::HFileInputByteStream(const std::string &fileName)
{
    // Through the input gate: only a regular file is opened, never a pipe
    // (which would block) or a device.
    QString refused;
    const int descriptor = openRegularDescriptor(AT_FDCWD, fileName.c_str(), unboundedInputFileSize, refused);
    std::unique_ptr<std::FILE, FileCloser> file(descriptor >= 0 ? ::fdopen(descriptor, "rb") : nullptr);
    if (!file) {
        if (descriptor >= 0)
            ::close(descriptor);
        struct stat status {};
        const bool there = ::stat(fileName.c_str(), &status) == 0;
        throw HException("can't open file " + fileName + (there ? ": " + refused.toStdString() : std::string()));
    }
    // Only a regular file has a size to read whole (a directory opens too).
    struct stat status{};
    long size = -1;
    if (::fstat(::fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode)
        && std::fseek(file.get(), 0, SEEK_END) == 0)
        size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        throw HException("can't read file " + fileName);
    auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
    if (std::fread(buffer.get(), 1, static_cast<std::size_t>(size), file.get()) != static_cast<std::size_t>(size))
        throw HException("can't read file " + fileName);
    adopt(std::move(buffer), static_cast<std::size_t>(size));
}
