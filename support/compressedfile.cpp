/*
 * Compresses and restores data in a format made of an 8-byte signature followed by the output of
 * qCompress(), and computes checksums, digests and Base64 text. compressFile() and
 * uncompressFile() read the whole source, convert it in memory and write the destination only when
 * that succeeded. The checksums of files go through forEachChunk() instead, so their memory use
 * does not grow with the file. Failure is reported as false or as an empty result.
 */
#include "support/compressedfile.h"

#include "support/atomicfile.h"
#include "support/byteorder.h"
#include "support/digests.h"
#include "support/inputfile.h"
#include "support/md5sum.h"

#include <QFile>

#include <memory>

namespace {

const char signature[8] = {'\x7A', '\xF4', '\x31', '\xB2', '\x01', '\x00', '\x00', '\x00'};
// The length is the one qCompress() puts before its stream, so it takes up bytes 8 to 11 and the
// stream starts at byte 12.
constexpr int headerSize = 12;  // signature and 32-bit length
// deflate cannot expand data by more than about 1032:1; a header that claims
// more than that for the stream it precedes is damaged.
constexpr uint64_t maxDeflateRatio = 1032;
// One MiB for each read.
constexpr qint64 readChunk = 1 << 20;

bool readWholeFile(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!openRegularFile(file, qint64(0xFFFFFFFFu)).isEmpty())
        return false;
    // An empty file counts as a failure, so compressFile() and uncompressFile() refuse it. The
    // size is kept to compare with the bytes read, which exposes a failed read or a file that
    // shrank meanwhile.
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    *data = file.readAll();
    return data->size() == size;
}

// Feeds the file's bytes to `consume` in chunks; false when it cannot be read.
template <typename Consumer>
bool forEachChunk(const QString &path, Consumer consume)
{
    QFile file(path);
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return false;
    // On the heap, since a buffer of this size could exhaust a thread's stack.
    std::unique_ptr<char[]> buffer(new char[readChunk]);
    for (;;) {
        const qint64 n = file.read(buffer.get(), readChunk);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        consume(buffer.get(), static_cast<size_t>(n));
    }
}

} // namespace

bool isCompressedFile(const QString &path)
{
    // A look at the first bytes: never an open that blocks on a pipe.
    QFile file(path);
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return false;
    char head[8];
    // A file shorter than 8 bytes fails the first test, which also keeps memcmp() from looking at
    // bytes that were never filled.
    return file.read(head, 8) == 8 && memcmp(head, signature, 8) == 0;
}

QByteArray compressedData(const QByteArray &bytes)
{
    // The upper bound is the largest length that the 32-bit field can hold.
    if (bytes.isEmpty() || bytes.size() > qsizetype(0xFFFFFFFFu))
        return QByteArray();
    const QByteArray packed = qCompress(bytes);
    if (packed.isEmpty())
        return QByteArray();
    return QByteArray(signature, 8) + packed;
}

QByteArray uncompressedData(const QByteArray &copy)
{
    // Requires at least one byte after the header, so the length can be read and the stream size
    // below is never zero.
    if (copy.size() <= headerSize || memcmp(copy.constData(), signature, 8) != 0)
        return QByteArray();
    const auto *header = reinterpret_cast<const unsigned char *>(copy.constData());
    const uint32_t length = getUint32(header, 8, true);
    const uint64_t streamSize = static_cast<uint64_t>(copy.size() - headerSize);
    // Checked before qUncompress() is given the claimed length: a stream of 10 bytes may claim at
    // most 10320. The product is formed in 64 bits and cannot wrap for sizes that occur.
    if (length == 0 || length > streamSize * maxDeflateRatio)
        return QByteArray();
    // Starts at byte 8 and not at headerSize, because qUncompress() expects the length in front of
    // the stream.
    const QByteArray data = qUncompress(header + 8, copy.size() - 8);
    // The stream must give exactly the length the header promised.
    if (data.isNull() || data.size() != qsizetype(length))
        return QByteArray();
    return data;
}

bool compressFile(const QString &source, const QString &destination)
{
    QByteArray data;
    if (!readWholeFile(source, &data))
        return false;
    const QByteArray copy = compressedData(data);
    // A null array means that compression failed, and the destination is then not touched.
    return !copy.isNull() && writeFileAtomically(destination, copy);
}

bool uncompressFile(const QString &source, const QString &destination)
{
    QByteArray copy;
    if (!readWholeFile(source, &copy))
        return false;
    const QByteArray data = uncompressedData(copy);
    return !data.isNull() && writeFileAtomically(destination, data);
}

bool fileCrc32(const QString &path, uint32_t *crc)
{
    uint32_t running = crc32Init();
    // Counted only to recognise an empty file, whose checksum is given as 0 without the final
    // step.
    qint64 total = 0;
    const bool ok = forEachChunk(path, [&](const char *p, size_t n) {
        running = crc32Update(p, n, running);
        total += static_cast<qint64>(n);
    });
    // On failure the caller's variable keeps its value, although some chunks may already have been
    // counted.
    if (!ok)
        return false;
    *crc = total == 0 ? 0 : crc32Final(running);
    return true;
}

uint32_t textCrc32(const QString &text)
{
    // The checksum covers Latin-1 bytes and not UTF-8: U+00E9 counts as the single byte 0xE9.
    const QByteArray bytes = text.toLatin1();
    return crc32(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString md5Hex(const QByteArray &bytes)
{
    MD5Sum sum;
    sum.update(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    return QString::fromLatin1(sum.hexDigest());
}

QString md5Hex(const QString &text)
{
    // Like textCrc32(), this works on Latin-1 bytes, so the digest differs from one over UTF-8 as
    // soon as the text leaves ASCII.
    return md5Hex(text.toLatin1());
}

QString fileMd5Hex(const QString &path)
{
    MD5Sum sum;
    // A file that cannot be read gives a null string, while an empty one gives the digest of no
    // bytes.
    if (!forEachChunk(path, [&](const char *p, size_t n) { sum.update(p, n); }))
        return QString();
    return QString::fromLatin1(sum.hexDigest());
}

QString base64Text(const unsigned char *bytes, int length)
{
    // A negative length is treated as zero, so that the size computed below is that of an empty
    // input.
    if (length < 0)
        length = 0;
    QByteArray text(base64EncodedSize(length), Qt::Uninitialized);
    base64Encode(text.data(), bytes, length);
    text.chop(1);  // the terminating zero
    return QString::fromLatin1(text);
}

QString base64Text(const QByteArray &bytes)
{
    return base64Text(reinterpret_cast<const unsigned char *>(bytes.constData()),
                      static_cast<int>(bytes.size()));
}

QByteArray base64BytesFromText(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    const int length = base64DecodedLength(latin.constData());
    // A length of zero or less ends here with an empty array, before it could be used as a size.
    // base64Decode() writes straight into the array, which must therefore have its full size
    // beforehand.
    if (length <= 0)
        return QByteArray();
    QByteArray bytes(length, Qt::Uninitialized);
    base64Decode(reinterpret_cast<unsigned char *>(bytes.data()), latin.constData(), length);
    return bytes;
}
