#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The picture formats a decoded frame is handed on in; the widget maps them
// to its picture library's formats of the same names (RGB16 is 5-6-5).
enum class FrameBufferPicture { Invalid, ARGB32, RGB32, RGB16, RGB666, RGB555, RGB888, RGB444, MonoLSB, Mono };

// How the bytes of a format are turned into its picture format. The
// picture library keeps 18-bit pixels as big-endian 24-bit values, so the
// little-endian 18-bit formats are reordered in place (Order666), the
// blue-first one after exchanging its channels (Swap666).
enum class FrameBufferConversion { None, Swap32, Swap565, Order666, Swap666, Swap555, Swap888, Swap444, Gray8, Gray4, Gray2 };

// One pixel format of target memory. Word formats are little-endian.
struct FrameBufferFormat
{
    const char *name;
    int bitsPerPixel;
    FrameBufferPicture picture;
    FrameBufferConversion conversion;
    // Bits per pixel and row alignment of a converted buffer; 0 when the
    // format is decoded in place.
    int convertedBits;
    int convertedAlignment;
    // Red and blue trade places (the tip names the colour in the order of
    // the format's name).
    bool swapsRedBlue;
};

// The sizes of a frame, in 64 bits so that no width and height wrap them.
struct FrameBufferGeometry
{
    int64_t rawStride = 0;
    uint64_t rawSize = 0;
    int64_t convertedStride = 0;
    uint64_t convertedSize = 0;
};

// One line of a pixel's tip: its label ("x", "y", "Color", "Address",
// "Bit") and its value.
struct FrameBufferTipLine
{
    QString label;
    QString value;
};

// Decodes a frame buffer read from target memory: the format table, the
// sizes, the raw buffer the memory is read into (kept while the size stays
// the same), the conversions in place or into a second buffer, and the
// pixel tips. It knows no picture class: its output is the bytes, their
// stride and a picture format.
class FrameBufferDecoder
{
public:
    // Frames with more raw bytes are refused before anything is allocated.
    static constexpr uint64_t maximumRawBytes = uint64_t(64) << 20;
    // The converted buffer of the grey formats grows up to eight times the
    // raw one; it has a limit of its own.
    static constexpr uint64_t maximumConvertedBytes = uint64_t(256) << 20;

    static std::span<const FrameBufferFormat> formats();
    // Null outside the table.
    static const FrameBufferFormat *format(int index);
    // Empty and 0 outside the table.
    static QString formatName(int index);
    static int bitsPerPixel(int index);
    // The sizes of a frame; false for a format outside the table or a size
    // that is not positive.
    static bool geometry(int width, int height, int formatIndex, FrameBufferGeometry &sizes);
    // Whether a frame of those sizes exceeds a buffer limit.
    static bool tooLarge(const FrameBufferGeometry &sizes);

    enum class Setup { Ready, InvalidFormat, TooLarge };
    // Sizes the buffers for a frame; nothing is allocated unless Ready. The
    // raw buffer is kept when its size stays the same.
    Setup setUp(int width, int height, int formatIndex);
    // Frees both buffers.
    void release();

    bool isSetUp() const { return m_formatIndex >= 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int formatIndex() const { return m_formatIndex; }
    const FrameBufferGeometry &sizes() const { return m_sizes; }

    // The bytes read from the target (rawSize of them).
    uint8_t *raw() { return m_raw.data(); }
    const uint8_t *raw() const { return m_raw.data(); }
    uint64_t rawSize() const { return m_raw.size(); }

    // Converts the raw bytes for the picture format (in place or into the
    // converted buffer). Call once per read.
    void decode();
    // The picture's bytes, rows `stride()` apart, in `picture()`.
    const uint8_t *pixels() const;
    int64_t stride() const;
    FrameBufferPicture picture() const;

    // The tip lines of the pixel at (column, row) of a frame at
    // `frameAddress`. `argb` is the picture's pixel as 0xAARRGGBB (ignored
    // for the 1-bit formats), `hasAlpha` whether the picture has alpha.
    QList<FrameBufferTipLine> tipLines(uint64_t frameAddress, int column, int row, uint32_t argb,
                                       bool hasAlpha) const;

private:
    void convertInPlace();
    void convertGray();

    int m_width = 0;
    int m_height = 0;
    int m_formatIndex = -1;
    FrameBufferGeometry m_sizes;
    std::vector<uint8_t> m_raw;
    std::vector<uint8_t> m_converted;
};
