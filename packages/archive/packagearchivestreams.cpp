/*
 * Moves bytes between memory and a C file, either as they are or through zlib or bzip2. The base
 * classes hold the shared work of counting, seeking and closing, and the derived ones supply the
 * steps of their library. Each derived constructor opens its stream and each derived destructor
 * ends it, since a virtual call from a base constructor or destructor would not reach the derived
 * step. The file is closed after that, by the innermost base destructor. A writer that must know
 * whether its data was written calls finish before deleting the stream.
 */
#include "packages/archive/packagearchivestreams.h"

#include "support/diagnosticlog.h"
#include "support/hexception.h"

#include <algorithm>
#include <exception>

namespace {

constexpr qint32 blockSize = 16384;

void logCleanupFailure(const char *what) noexcept
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "package archive stream: %s during clean-up", what);
}

} // namespace

PackageArchiveIOFileInterface::~PackageArchiveIOFileInterface() = default;

PackageArchiveIOFile::PackageArchiveIOFile(FILE *file, quint32 base) : file(file), base(base)
{
}

PackageArchiveIOFile::~PackageArchiveIOFile()
{
    if (file)
        std::fclose(file);
}

qint32 PackageArchiveIOFile::read(char *buffer, qint32 length)
{
    if (!file || length < 1)
        return 0;
    // A short count means end of file or a read error; nothing is raised here, so the caller has
    // to compare it with the length.
    return qint32(std::fread(buffer, 1, size_t(length), file));
}

qint32 PackageArchiveIOFile::write(const char *buffer, qint32 length)
{
    if (!file || length < 1)
        return 0;
    return qint32(std::fwrite(buffer, 1, size_t(length), file));
}

void PackageArchiveIOFile::seek(quint32 position)
{
    // Both parts are widened before the addition, which would otherwise wrap in unsigned 32-bit
    // arithmetic.
    if (file)
        fseeko(file, off_t(base) + off_t(position), SEEK_SET);
}

bool PackageArchiveIOFile::closeFile()
{
    if (!file)
        return true;
    FILE *closing = file;
    // Forgotten before the close, so the destructor cannot close it a second time, even when this
    // close fails.
    file = nullptr;
    // The error flag has to be read while the FILE still exists. The close stands first in the
    // condition below, so it happens whatever the flag says.
    const bool flushed = std::ferror(closing) == 0;
    return std::fclose(closing) == 0 && flushed;
}

PackageArchiveCompressedInputFile::PackageArchiveCompressedInputFile(FILE *file) : PackageArchiveIOFile(file)
{
    // The compressed data may begin further into the file, so the current position is remembered
    // for starting over. A failed ftello gives -1 and counts as 0.
    const off_t position = file ? ftello(file) : 0;
    start = position > 0 ? quint32(position) : 0;
}

qint32 PackageArchiveCompressedInputFile::read(char *buffer, qint32 length)
{
    if (length < 1)
        return 0;
    const qint32 count = readStream(buffer, length);
    // Counted after readStream has returned: a read that raises leaves the count as it was.
    delivered += quint32(count);
    return count;
}

// Positions count decompressed bytes. With 50000 delivered, a seek to 10000 starts over and drops
// 10000 bytes; with 20000 delivered, a seek to 60000 drops 16384, 16384 and 7232.
void PackageArchiveCompressedInputFile::seek(quint32 position)
{
    if (delivered > position) {
        closeStream();
        if (!file || fseeko(file, off_t(start), SEEK_SET) != 0)
            throw HException("error reading stream");
        delivered = 0;
        openStream();
    }
    char scratch[blockSize];
    // This ends because readStream delivers the full length or raises; a position past the content
    // therefore raises.
    while (delivered < position)
        read(scratch, qint32(std::min<quint32>(position - delivered, blockSize)));
}

void PackageArchiveCompressedInputFile::closeQuietly() noexcept
{
    try {
        closeStream();
    } catch (const std::exception &error) {
        logCleanupFailure(error.what());
    }
}

PackageArchiveCompressedOutputFile::PackageArchiveCompressedOutputFile(FILE *file, qint32 level)
    : PackageArchiveIOFile(file), level(level)
{
}

qint32 PackageArchiveCompressedOutputFile::write(const char *buffer, qint32 length)
{
    if (length < 1)
        return 0;
    return writeStream(buffer, length);
}

void PackageArchiveCompressedOutputFile::finish()
{
    // The compressor still has bytes to write, so it ends before the file closes. If it raises,
    // the file stays with the stream and the destructor closes it.
    closeStream();
    if (!closeFile())
        throw HException("error writing to compressed stream");
}

void PackageArchiveCompressedOutputFile::closeQuietly() noexcept
{
    if (!streamOpen)
        return;
    try {
        closeStream();
    } catch (const std::exception &error) {
        logCleanupFailure(error.what());
    }
}

// zlib reading.

PackageArchiveCompressedGzInputFile::PackageArchiveCompressedGzInputFile(FILE *file)
    : PackageArchiveCompressedInputFile(file)
{
    openStream();
}

PackageArchiveCompressedGzInputFile::~PackageArchiveCompressedGzInputFile()
{
    closeQuietly();
}

void PackageArchiveCompressedGzInputFile::openStream()
{
    // Clearing the whole structure also forgets input read ahead, which no longer fits once seek
    // has moved the file back.
    stream = z_stream {};
    if (inflateInit(&stream) != Z_OK)
        throw HException("cannot initialise inflate");
    streamOpen = true;
    streamEnded = false;
    delivered = 0;
}

void PackageArchiveCompressedGzInputFile::closeStream()
{
    if (!streamOpen)
        return;
    streamOpen = false;
    inflateEnd(&stream);
}

qint32 PackageArchiveCompressedGzInputFile::readStream(char *buffer, qint32 length)
{
    if (length <= 0)
        return 0;
    if (!streamOpen)
        throw HException("error reading from compressed stream");
    stream.next_out = reinterpret_cast<Bytef *>(buffer);
    stream.avail_out = uInt(length);
    // Loops until the buffer is full, over as many input blocks as that takes. A request that ends
    // exactly with the content succeeds; the next one raises.
    while (stream.avail_out > 0) {
        // The compressed data has ended but bytes are still asked for.
        if (streamEnded)
            throw HException("error reading stream");
        // Refilled only when empty: input left over from one call is used by the next, which is
        // why the buffer belongs to the object.
        if (stream.avail_in == 0) {
            const size_t got = file ? std::fread(input, 1, bufferSize, file) : 0;
            if (got == 0)
                throw HException("error reading stream");
            stream.next_in = input;
            stream.avail_in = uInt(got);
        }
        // There is both input and room for output at this point, so a result other than Z_OK or
        // the end is a real error.
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            streamEnded = true;
        else if (result != Z_OK)
            throw HException("error reading from compressed stream");
    }
    return length;
}

// zlib writing.

PackageArchiveCompressedGzOutputFile::PackageArchiveCompressedGzOutputFile(FILE *file, qint32 level)
    : PackageArchiveCompressedOutputFile(file, level)
{
    openStream();
}

PackageArchiveCompressedGzOutputFile::~PackageArchiveCompressedGzOutputFile()
{
    // deflateEnd clears stream.state, so after a finish that succeeded the check below finds
    // nothing left to end.
    closeQuietly();
    // A finish that failed leaves the state to end here.
    if (stream.state)
        deflateEnd(&stream);
}

void PackageArchiveCompressedGzOutputFile::openStream()
{
    stream = z_stream {};
    if (deflateInit(&stream, level) != Z_OK)
        throw HException("cannot initialise deflate");
    streamOpen = true;
}

// Runs deflate until the input is taken or, with Z_FINISH, until the stream has ended, writing out
// each block produced.
void PackageArchiveCompressedGzOutputFile::deflateInto(int flush)
{
    unsigned char output[blockSize];
    for (;;) {
        stream.next_out = output;
        stream.avail_out = blockSize;
        const int result = deflate(&stream, flush);
        const bool ended = result == Z_STREAM_END;
        // Without flushing, "no progress possible" only means all input is taken.
        const bool good = result == Z_OK || (flush == Z_FINISH ? ended : result == Z_BUF_ERROR);
        if (!good)
            throw HException("error compressing stream");
        const size_t produced = blockSize - stream.avail_out;
        if (produced > 0 && (!file || std::fwrite(output, 1, produced, file) != produced))
            throw HException("error writing to compressed stream");
        // A full output block may hide more waiting output. If the last input fills exactly 16384
        // bytes, another round follows; it may report Z_BUF_ERROR, which counts as good here, and
        // leaves room, which ends the loop.
        if (flush == Z_FINISH ? ended : (stream.avail_in == 0 && stream.avail_out > 0))
            return;
    }
}

qint32 PackageArchiveCompressedGzOutputFile::writeStream(const char *buffer, qint32 length)
{
    if (length <= 0)
        return 0;
    if (!streamOpen)
        throw HException("error compressing stream");
    // The cast only suits zlib's pointer type; deflate reads the buffer. All of it is taken before
    // the return, so the caller may reuse it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(buffer));
    stream.avail_in = uInt(length);
    deflateInto(Z_NO_FLUSH);
    return length;
}

void PackageArchiveCompressedGzOutputFile::closeStream()
{
    if (!streamOpen)
        return;
    // Finished once, whatever happens below.
    streamOpen = false;
    // The pointer still refers to the buffer of the last write, which may be gone by now.
    stream.next_in = nullptr;
    stream.avail_in = 0;
    deflateInto(Z_FINISH);
    deflateEnd(&stream);
}

// bzip2 reading.

PackageArchiveCompressedBzInputFile::PackageArchiveCompressedBzInputFile(FILE *file)
    : PackageArchiveCompressedInputFile(file)
{
    openStream();
}

PackageArchiveCompressedBzInputFile::~PackageArchiveCompressedBzInputFile()
{
    closeQuietly();
}

void PackageArchiveCompressedBzInputFile::openStream()
{
    int error = BZ_OK;
    handle = file ? BZ2_bzReadOpen(&error, file, 0, 0, nullptr, 0) : nullptr;
    if (!handle || error != BZ_OK) {
        if (handle)
            BZ2_bzReadClose(&error, handle);
        handle = nullptr;
        throw HException("cannot initialise inflate");
    }
    streamEnded = false;
    delivered = 0;
}

void PackageArchiveCompressedBzInputFile::closeStream()
{
    if (!handle)
        return;
    int error = BZ_OK;
    BZ2_bzReadClose(&error, handle);
    // Cleared before the error is raised, so a later close finds nothing to do.
    handle = nullptr;
    if (error < BZ_OK)
        throw HException("error decompressing stream");
}

qint32 PackageArchiveCompressedBzInputFile::readStream(char *buffer, qint32 length)
{
    if (length <= 0)
        return length;
    // After its end the library answers nothing more: a read past it is short.
    if (!handle || streamEnded)
        throw HException("error reading from compressed stream");
    int error = BZ_OK;
    // The library reports the end together with the last bytes, so a full count with BZ_STREAM_END
    // is a success. A shorter count raises, even though part of the buffer is filled.
    const int count = BZ2_bzRead(&error, handle, buffer, length);
    if (error == BZ_STREAM_END)
        streamEnded = true;
    if (error < BZ_OK || count != length)
        throw HException("error reading from compressed stream");
    return length;
}

// bzip2 writing.

PackageArchiveCompressedBzOutputFile::PackageArchiveCompressedBzOutputFile(FILE *file, qint32 level)
    : PackageArchiveCompressedOutputFile(file, level)
{
    openStream();
}

PackageArchiveCompressedBzOutputFile::~PackageArchiveCompressedBzOutputFile()
{
    if (failed && handle) {
        // The library keeps a handle whose file failed unless it abandons.
        int error = BZ_OK;
        // With the file's error flag set, the library returns before freeing the handle, even when
        // told to abandon.
        if (file)
            std::clearerr(file);
        BZ2_bzWriteClose(&error, handle, 1, nullptr, nullptr);
        handle = nullptr;
        // Makes closeQuietly below a no-op, as the handle is gone.
        streamOpen = false;
    }
    closeQuietly();
}

void PackageArchiveCompressedBzOutputFile::openStream()
{
    int error = BZ_OK;
    // For bzip2 the level is the block size in units of 100k, so it must lie between 1 and 9;
    // another value is refused and raises below.
    handle = file ? BZ2_bzWriteOpen(&error, file, level, 0, 30) : nullptr;
    if (!handle || error != BZ_OK) {
        if (handle)
            BZ2_bzWriteClose(&error, handle, 1, nullptr, nullptr);
        handle = nullptr;
        throw HException("cannot initialise deflate");
    }
    streamOpen = true;
}

qint32 PackageArchiveCompressedBzOutputFile::writeStream(const char *buffer, qint32 length)
{
    if (length <= 0)
        return length;
    if (!handle) {
        failed = true;
        throw HException("error writing to compressed stream");
    }
    int error = BZ_OK;
    BZ2_bzWrite(&error, handle, const_cast<char *>(buffer), length);
    if (error != BZ_OK) {
        // Tells the destructor to abandon the stream instead of trying to finish it.
        failed = true;
        throw HException("error writing to compressed stream");
    }
    return length;
}

void PackageArchiveCompressedBzOutputFile::closeStream()
{
    if (!streamOpen || !handle)
        return;
    streamOpen = false;
    int error = BZ_OK;
    BZ2_bzWriteClose(&error, handle, 0, nullptr, nullptr);
    if (error != BZ_OK) {
        // The handle stays with the library only when the file failed.
        int again = BZ_OK;
        if (file)
            std::clearerr(file);
        BZ2_bzWriteClose(&again, handle, 1, nullptr, nullptr);
        handle = nullptr;
        throw HException("error compressing stream");
    }
    handle = nullptr;
}
