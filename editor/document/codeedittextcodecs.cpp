#include "editor/document/codeedittextcodecs.h"

#include "editor/document/codeedittextblocks.h"

#include <algorithm>
#include <cstring>

#include <QIODevice>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace codeedittext {

namespace {

struct ByteOrderMarkRow
{
    int mark;
    const char *codecName;
    const char *bytes;
};

constexpr ByteOrderMarkRow byteOrderMarkRows[] = {
    {1, "UTF-8", "\xEF\xBB\xBF"},
    {2, "UTF-16LE", "\xFF\xFE"},
    {3, "UTF-16BE", "\xFE\xFF"},
};

const ByteOrderMarkRow *byteOrderMarkRow(int mark)
{
    for (const ByteOrderMarkRow &row : byteOrderMarkRows) {
        if (row.mark == mark)
            return &row;
    }
    return nullptr;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Whether the eight bytes at `data` are all ASCII; the word read into `word`.
bool asciiWord(const unsigned char *data, quint64 &word)
{
    std::memcpy(&word, data, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

} // namespace

int byteOrderMarkOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return 2;
    if (bytes.startsWith("\xFE\xFF"))
        return 3;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return 1;
    return 0;
}

QByteArray byteOrderMarkBytes(int mark)
{
    const ByteOrderMarkRow *row = byteOrderMarkRow(mark);
    return row ? QByteArray(row->bytes) : QByteArray();
}

QString byteOrderMarkCodecName(int mark)
{
    const ByteOrderMarkRow *row = byteOrderMarkRow(mark);
    return row ? QString::fromLatin1(row->codecName) : QString();
}

QString lineEndingText(int lineEnding)
{
    if (lineEnding == 0)
        return QStringLiteral("\r\n");
    if (lineEnding == 2)
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

bool isStrictUtf8(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype index = 0;
    while (index < size) {
        // Runs of ASCII go eight bytes at a time.
        quint64 word = 0;
        while (index + 8 <= size && asciiWord(data + index, word))
            index += 8;
        if (index >= size)
            break;
        const unsigned char lead = data[index];
        if (lead < 0x80) {
            ++index;
            continue;
        }
        // The lead byte gives the length and the range the second byte must
        // lie in, which rules out overlong forms, surrogates and code points
        // above U+10FFFF (RFC 3629, section 4).
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - index < length)
            return false;
        if (data[index + 1] < low || data[index + 1] > high)
            return false;
        for (int next = 2; next < length; ++next) {
            if (!isContinuation(data[index + next]))
                return false;
        }
        index += length;
    }
    return true;
}

std::optional<TextCodec> textCodecForName(const QByteArray &name)
{
    if (name.isEmpty() || name == "Default")
        return std::nullopt;
    TextCodec codec(name);
    if (!codec.isValid())
        return std::nullopt;
    return codec;
}

TextCodec localeTextCodec()
{
    // Qt's name of the locale's encoding, which it reads as UTF-8 on this
    // platform whatever the locale says.
    if (std::optional<TextCodec> codec = textCodecForName(QStringConverter::nameForEncoding(QStringConverter::System)))
        return *codec;
    return TextCodec("UTF-8");
}

TextCodec defaultTextCodec(const QString &defaultCodecSetting)
{
    if (std::optional<TextCodec> codec = textCodecForName(defaultCodecSetting.toLatin1()))
        return *codec;
    return localeTextCodec();
}

TextCodec detectCodec(QString &codecName, int &byteOrderMark, const QByteArray &bytes, bool autoDetectUtf8,
                      const QString &defaultCodecSetting)
{
    byteOrderMark = byteOrderMarkOf(bytes);
    const bool chosen = !codecName.isEmpty() && codecName != QLatin1String("Default");
    if (!chosen) {
        if (byteOrderMark != 0)
            codecName = byteOrderMarkCodecName(byteOrderMark);
        else if (autoDetectUtf8 && isStrictUtf8(bytes))
            codecName = QStringLiteral("UTF-8");
        else if (!defaultCodecSetting.isEmpty() && defaultCodecSetting != QLatin1String("Default"))
            codecName = defaultCodecSetting;
    }
    if (std::optional<TextCodec> codec = textCodecForName(codecName.toLatin1()))
        return *codec;
    return localeTextCodec();
}

QString decodeWrittenText(const TextCodec &codec, int byteOrderMark, const QByteArray &bytes)
{
    // Qt's own converters drop the mark of their encoding themselves (and
    // only the first one: a second is text); any other codec would read the
    // mark as characters.
    const QByteArray mark = byteOrderMarkBytes(byteOrderMark);
    const std::optional<TextCodec> marked = textCodecForName(byteOrderMarkCodecName(byteOrderMark).toLatin1());
    const bool codecDropsMark = marked && marked->encoding() && marked->encoding() == codec.encoding();
    if (!mark.isEmpty() && !codecDropsMark && bytes.startsWith(mark))
        return codec.decode(bytes.mid(mark.size()));
    return codec.decode(bytes);
}

TextWriter::TextWriter(QIODevice &device, const TextCodec &codec, int lineEnding)
    : m_device(device), m_codec(codec), m_ending(lineEndingText(lineEnding))
{
}

bool TextWriter::writeMark(int byteOrderMark)
{
    const QByteArray mark = byteOrderMarkBytes(byteOrderMark);
    return mark.isEmpty() || m_device.write(mark) == mark.size();
}

bool TextWriter::writeLine(const QString &text)
{
    const QByteArray bytes = m_codec.encode(m_first ? text : m_ending + text);
    m_first = false;
    return m_device.write(bytes) == bytes.size();
}

namespace {

// The one split of both: `line(start, length)` makes a line of the units
// from `start`; a text that ends with a break gives a last empty line.
template<typename Unit, typename MakeLine>
SplitText splitAtBreaks(const Unit *data, qsizetype size, qsizetype expectedLines, MakeLine line)
{
    SplitText split;
    split.lines.reserve(expectedLines);
    LineBreakSplitter splitter;
    const qsizetype rest = splitter.split(data, size, [&](qsizetype start, qsizetype length) {
        split.lines.append(line(start, length));
    });
    split.lines.append(line(rest, size - rest));
    split.lineEnding = splitter.lineEnding;
    split.inconsistent = splitter.inconsistent;
    return split;
}

} // namespace

qsizetype decodeStrictUtf8(const char *bytes, qsizetype size, char16_t *out)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    char16_t *const first = out;
    qsizetype index = 0;
    while (index < size) {
#if defined(__SSE2__)
        // Runs of ASCII go sixteen bytes at a time, widened by interleaving
        // them with zero bytes.
        const __m128i zero = _mm_setzero_si128();
        while (index + 16 <= size) {
            const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + index));
            if (_mm_movemask_epi8(bytes16) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes16, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes16, zero));
            out += 16;
            index += 16;
        }
#endif
        quint64 word = 0;
        while (index + 8 <= size && asciiWord(data + index, word)) {
            for (int byte = 0; byte < 8; ++byte)
                out[byte] = char16_t((word >> (8 * byte)) & 0x7F);
            out += 8;
            index += 8;
        }
        if (index >= size)
            break;
        const unsigned lead = data[index];
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            index += 1;
        } else if (lead < 0xE0) {
            *out++ = char16_t(((lead & 0x1F) << 6) | (data[index + 1] & 0x3F));
            index += 2;
        } else if (lead < 0xF0) {
            *out++ = char16_t(((lead & 0x0F) << 12) | ((data[index + 1] & 0x3F) << 6) | (data[index + 2] & 0x3F));
            index += 3;
        } else {
            const char32_t point = (((lead & 0x07) << 18) | ((data[index + 1] & 0x3F) << 12)
                                    | ((data[index + 2] & 0x3F) << 6) | (data[index + 3] & 0x3F))
                                   - 0x10000;
            *out++ = char16_t(0xD800 + (point >> 10));
            *out++ = char16_t(0xDC00 + (point & 0x3FF));
            index += 4;
        }
    }
    return out - first;
}

SplitText splitUtf8Lines(QByteArrayView bytes)
{
    const char *data = bytes.data();
    // Room for every line at once (LF counted; CR alone is rare): a list
    // grown step by step copies millions of entries and churns the heap.
    const qsizetype breaks = qsizetype(std::count(data, data + bytes.size(), '\n'));
    // The lines share blocks of decoded text: no heap block per line.
    CodeEditTextBlocks blocks;
    return splitAtBreaks(data, bytes.size(), breaks + 1, [&blocks, data](qsizetype start, qsizetype length) {
        return blocks.take(decodeStrictUtf8(data + start, length, blocks.reserve(length)));
    });
}

SplitText splitLines(const QString &text)
{
    CodeEditTextBlocks blocks;
    return splitAtBreaks(reinterpret_cast<const char16_t *>(text.constData()), text.size(), 0,
                         [&text, &blocks](qsizetype start, qsizetype length) {
                             return blocks.add(QStringView(text).mid(start, length));
                         });
}

} // namespace codeedittext
