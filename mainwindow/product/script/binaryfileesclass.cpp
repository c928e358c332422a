#include "mainwindow/product/script/binaryfileesclass.h"

#include "mainwindow/product/script/hostmethods.h"
#include "script/escontext.h"
#include "script/esobject.h"
#include "support/atomicfile.h"
#include "support/byteorder.h"
#include "support/digests.h"
#include "support/inputfile.h"

#include <QFile>

#include <cstring>
#include <new>

enum BinaryFileESClass::Method : int {
    Load, LoadAppend, Save, SaveRange, PeekUint32, PokeUint32, PeekBytes, PokeBytes, Crc32, Length, Resize
};

namespace {

const HostMethodRow binaryMethods[] = {
    {"load", "BinaryFile.prototype.load", 1, BinaryFileESClass::Load,
     "<b>BinaryFile.load(path)</b> loads binary file from <i>path</i>."},
    {"loadAppend", "BinaryFile.prototype.loadAppend", 1, BinaryFileESClass::LoadAppend,
     "<b>BinaryFile.loadAppend(path)</b> loads binary file from <i>path</i> and appends it to the binary image."},
    {"save", "BinaryFile.prototype.save", 1, BinaryFileESClass::Save, "<b>BinaryFile.save(path)</b> saves binary file to <i>path</i>."},
    {"saveRange", "BinaryFile.prototype.saveRange", 3, BinaryFileESClass::SaveRange,
     "<b>BinaryFile.saveRange(path, offset, length)</b> saves part of the binary file to <i>path</i>. The "
     "<i>offset</i> argument specifies the byte offset to start from. The <i>length</i> argument specifies the "
     "maximum number of bytes that should be saved."},
    {"peekUint32", "BinaryFile.prototype.peekUint32", 2, BinaryFileESClass::PeekUint32,
     "<b>BinaryFile.peekUint32(offset, littleEndian)</b> returns a 32-bit word peeked from <i>offset</i>. The "
     "<i>littleEndian</i> argument specifies the endianness of the access, if true or undefined it will be little "
     "endian, otherwise it will be big endian."},
    {"pokeUint32", "BinaryFile.prototype.pokeUint32", 3, BinaryFileESClass::PokeUint32,
     "<b>BinaryFile.pokeUint32(offset, value, littleEndian)</b> poke a <i>value</i> to 32-bit word located at "
     "<i>offset</i>. The <i>littleEndian</i> argument specifies the endianness of the access, if true or undefined "
     "it will be little endian, otherwise it will be big endian."},
    {"peekBytes", "BinaryFile.prototype.peekBytes", 2, BinaryFileESClass::PeekBytes,
     "<b>BinaryFile.peekBytes(offset, length)</b> returns byte array containing <i>length</i> bytes peeked from "
     "<i>offset</i>."},
    {"pokeBytes", "BinaryFile.prototype.pokeBytes", 2, BinaryFileESClass::PokeBytes,
     "<b>BinaryFile.pokeBytes(offset, byteArray)</b> poke byte array <i>byteArray</i> to <i>offset</i>."},
    {"crc32", "BinaryFile.prototype.crc32", 2, BinaryFileESClass::Crc32,
     "<b>BinaryFile.crc32(offset, length)</b> returns the CRC-32 checksum of an address range <i>length</i> bytes "
     "long, starting at <i>offset</i>. This function computes a CRC-32 checksum on a block of data using the "
     "standard CRC-32 polynomial (0x04C11DB7) with an initial value of 0xFFFFFFFF. Note that this implementation "
     "doesn't reflect the input or the output and the result is inverted."},
    {"length", "BinaryFile.prototype.length", 0, BinaryFileESClass::Length,
     "<b>BinaryFile.length()</b> returns the length of the binary file in bytes."},
    {"resize", "BinaryFile.prototype.resize", 2, BinaryFileESClass::Resize,
     "<b>BinaryFile.resize(length, fill)</b> resizes the binary image to <i>length</i> bytes. If the operation "
     "extends the size, the binary image will be padded with bytes of value <i>fill</i>."},
};

// A zeroed buffer, or null when the size cannot be allocated (a script may
// ask for any size; the IDE must not abort on it).
std::unique_ptr<std::uint8_t[]> allocate(std::uint64_t size)
{
    if (size > BinaryFileESClass::MaximumLength)
        return nullptr;
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[std::size_t(size)]());
}

// Reads up to size bytes; the count read.
std::uint64_t readAll(QFile &file, std::uint8_t *buffer, std::uint64_t size)
{
    std::uint64_t done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char *>(buffer + done), qint64(size - done));
        if (got <= 0)
            break;
        done += std::uint64_t(got);
    }
    return done;
}

} // namespace

BinaryFileESClass::BinaryFileESClass() : ESClass("BinaryFile") {}

BinaryFileESClass::~BinaryFileESClass() = default;

ESObject *BinaryFileESClass::makePrototype(ESContext *context)
{
    return makeHostObject(context, this, binaryMethods);
}

bool BinaryFileESClass::load(const QString &path)
{
    m_image.reset();
    m_length = 0;
    // Through the input gate: never a pipe or a device.
    QFile file(path);
    if (!openRegularFile(file, BinaryFileESClass::MaximumLength).isEmpty())
        return false;
    const std::uint64_t size = std::uint64_t(qMax<qint64>(0, file.size()));
    std::unique_ptr<std::uint8_t[]> image = allocate(size);
    if (!image)
        return false;
    const std::uint64_t got = readAll(file, image.get(), size);
    m_image = std::move(image);
    m_length = size;
    return got == size;
}

bool BinaryFileESClass::loadAppend(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file, BinaryFileESClass::MaximumLength).isEmpty())
        return false;
    const std::uint64_t size = std::uint64_t(qMax<qint64>(0, file.size()));
    if (size > BinaryFileESClass::MaximumLength - m_length)
        return false;
    std::unique_ptr<std::uint8_t[]> image = allocate(m_length + size);
    if (!image)
        return false;
    if (m_length)
        std::memcpy(image.get(), m_image.get(), std::size_t(m_length));
    const std::uint64_t got = readAll(file, image.get() + m_length, size);
    m_image = std::move(image);
    m_length += size;
    return got == size;
}

bool BinaryFileESClass::saveRange(const QString &path, std::uint64_t offset, std::uint64_t count) const
{
    AtomicFile file(path);
    file.setPermissions(0600);
    if (!file.open())
        return false;
    if (offset < m_length && count)
        file.write(reinterpret_cast<const char *>(m_image.get() + offset), qint64(qMin(count, m_length - offset)));
    return file.commit();
}

bool BinaryFileESClass::resize(std::uint64_t newLength, std::uint8_t fill)
{
    if (newLength <= m_length) {
        m_length = newLength;
        return true;
    }
    std::unique_ptr<std::uint8_t[]> image = allocate(newLength);
    if (!image)
        return false;
    if (m_length)
        std::memcpy(image.get(), m_image.get(), std::size_t(m_length));
    std::memset(image.get() + m_length, fill, std::size_t(newLength - m_length));
    m_image = std::move(image);
    m_length = newLength;
    return true;
}

std::int64_t BinaryFileESClass::clipped(std::int64_t offset, std::int64_t count) const
{
    if (offset < 0)
        return -1;
    const std::int64_t length = std::int64_t(m_length);
    return offset + count > length ? length - offset : count;
}

void BinaryFileESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                             ESValue *arguments)
{
    Q_UNUSED(thisObject);
    writeHostResult(arguments, dispatch(context, function->methodId, argumentCount, arguments));
}

HostResult BinaryFileESClass::dispatch(ESContext *context, int methodId, int argumentCount, const ESValue *arguments)
{
    auto argument = [&](int index) { return ESContext::argument(argumentCount, arguments, index); };
    auto number = [&](int index) { return std::int64_t(context->toInt32(argument(index))); };
    switch (methodId) {
    case Load: return ESValue::boolean(load(hostvalue::text(context, argument(0))));
    case LoadAppend: return ESValue::boolean(loadAppend(hostvalue::text(context, argument(0))));
    case Save:
        if (!m_image)
            return HostResult::none();
        return ESValue::boolean(saveRange(hostvalue::text(context, argument(0)), 0, m_length));
    case SaveRange: {
        const std::uint64_t offset = context->toUint32(argument(1));
        if (!m_image || offset >= m_length)
            return HostResult::none();
        const std::int64_t count = number(2);
        const QString path = hostvalue::text(context, argument(0));
        if (count < 0) {
            // The file is still made, empty, as the count says nothing.
            saveRange(path, offset, 0);
            return ESValue::boolean(false);
        }
        return ESValue::boolean(saveRange(path, offset, std::uint64_t(count)));
    }
    case PeekUint32:
    case PokeUint32: {
        const std::int64_t offset = number(0);
        const bool peek = methodId == PeekUint32;
        const bool big = !hostvalue::flagOrTrue(context, argument(peek ? 1 : 2));
        if (offset < 0 || offset + 4 > std::int64_t(m_length))
            return peek ? ESValue::undefined() : ESValue::boolean(false);
        if (peek)
            return hostvalue::uint32(getUint32(m_image.get(), int(offset), big));
        putUint32(m_image.get(), int(offset), quint32(context->toInt32(argument(1))), big);
        return ESValue::boolean(true);
    }
    case PeekBytes:
    case Crc32: {
        const std::int64_t offset = number(0);
        const std::int64_t count = clipped(offset, number(1));
        if (offset < 0 || count < 1)
            return ESValue::undefined();
        const std::uint8_t *bytes = m_image.get() + offset;
        if (methodId == Crc32)
            return hostvalue::uint32(crc32(bytes, std::size_t(count)));
        return hostvalue::byteArray(context, bytes, std::uint64_t(count));
    }
    case PokeBytes: {
        int size = 0;
        const std::unique_ptr<char[]> bytes = context->byteArrayArgument(argument(1), &size);
        const std::int64_t offset = number(0);
        const std::int64_t count = clipped(offset, size);
        if (offset < 0 || offset >= std::int64_t(m_length) || count <= 0)
            return ESValue::boolean(false);
        std::memcpy(m_image.get() + offset, bytes.get(), std::size_t(count));
        return ESValue::boolean(true);
    }
    case Length: return hostvalue::uint32(quint32(m_length));
    case Resize: {
        const std::uint64_t newLength = context->toUint32(argument(0));
        const ESValue fill = argument(1);
        const std::uint8_t fillByte = fill.isUndefined() ? 0xFF : std::uint8_t(context->toInt32(fill));
        return resize(newLength, fillByte) ? ESValue::undefined() : ESValue::boolean(false);
    }
    default: return ESValue::undefined();
    }
}
