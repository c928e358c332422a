#include "fuzz/framebufferdecodefuzz.h"

#include "debugwindows/model/framebufferdecoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

int fuzzFrameBufferDecode(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return 0;
    const int width = std::int16_t(data[0] | (data[1] << 8));
    const int height = std::int16_t(data[2] | (data[3] << 8));
    std::int32_t format = 0;
    std::memcpy(&format, data + 4, 4);
    data += 8;
    size -= 8;

    FrameBufferGeometry sizes;
    if (!FrameBufferDecoder::geometry(width, height, format, sizes))
        return 0;
    // The sizes must not wrap: a stride covers the width's bits.
    const int bits = FrameBufferDecoder::bitsPerPixel(format);
    if (sizes.rawStride * 8 < std::int64_t(width) * bits ||
        sizes.rawSize != std::uint64_t(sizes.rawStride) * std::uint64_t(height))
        std::abort();
    // Frames of more than a MiB are decoded like small ones, only slower
    // under the sanitizers: they are sized, not decoded.
    if (sizes.rawSize > (std::uint64_t(1) << 20) || sizes.convertedSize > (std::uint64_t(4) << 20))
        return 0;
    FrameBufferDecoder decoder;
    if (decoder.setUp(width, height, format) != FrameBufferDecoder::Setup::Ready)
        std::abort();
    const std::size_t raw = std::size_t(decoder.rawSize());
    std::memcpy(decoder.raw(), data, std::min(raw, size));
    decoder.decode();
    if (decoder.stride() * std::int64_t(height) >
        std::int64_t(sizes.convertedSize ? sizes.convertedSize : sizes.rawSize))
        std::abort();
    // Every row's last byte is inside the picture's buffer.
    const std::uint8_t *pixels = decoder.pixels();
    unsigned sum = 0;
    for (int row = 0; row < height; ++row)
        sum += pixels[std::int64_t(row) * decoder.stride() + decoder.stride() - 1];
    // Tips at the corners and outside.
    for (const auto &[column, row] : {std::pair{0, 0}, std::pair{width - 1, height - 1}, std::pair{width, height},
                                      std::pair{-1, -1}})
        sum += unsigned(decoder.tipLines(0xFFFFFFF0u, column, row, sum, (sum & 1) != 0).size());
    // The same buffers serve a second frame of the same size.
    if (decoder.setUp(width, height, format) != FrameBufferDecoder::Setup::Ready || decoder.rawSize() != raw)
        std::abort();
    // Kept, so that the walks above are not optimised away.
    static std::atomic<unsigned> sink;
    sink.fetch_add(sum, std::memory_order_relaxed);
    return 0;
}
