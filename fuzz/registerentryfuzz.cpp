/*
 * Checks the entry parser against a second, independently written reading of the same text, then
 * uses each accepted value to test the bit-field functions. The two leading bytes are used twice:
 * for format, size and the floating flag, and again for the field's offset and width. Any
 * disagreement aborts, while the text-formatting calls are run only to see that they return.
 */
#include "fuzz/registerentryfuzz.h"

#include "debugwindows/model/registermodel.h"

#include <QString>

#include <cstdlib>

using namespace registermodel;

namespace {

const int formats[] = {1, 2, 8, 10, 11, 16};
const int sizes[] = {1, 2, 4, 8};

// A whole literal by a reading of its own: blanks, a sign, a prefix, at
// least one digit of the radix with "'" only between digits, suffixes,
// blanks; and a value that fits 64 bits, a negative one a signed 64-bit
// value (counted here in 128 bits, held once it passes 2^64).
bool isWholeLiteral(const QString &text)
{
    using Wide = unsigned __int128;
    const Wide past64 = Wide(1) << 64;
    Wide magnitude = 0;
    bool negative = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto blank = [&](qsizetype at) { return at < n && (text[at] == u' ' || text[at] == u'\t'); };
    while (blank(i))
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int radix = 10;
    bool digits = false;
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        radix = 16;
        i += 2;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'b' || text[i + 1] == u'B')) {
        radix = 2;
        i += 2;
    } else if (i < n && text[i] == u'0') {
        // The leading zero already counts as a digit, so "0" alone is whole, whereas "0x" still
        // needs one. "08" is not whole: the 8 stops the digit loop and is left over.
        radix = 8;
        ++i;
        digits = true;
    }
    bool lastSeparator = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\'') {
            if (!digits)
                return false;
            lastSeparator = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, hence the ASCII test. A letter too large
        // for the radix ends the digits, as the f in "12f" does.
        const int value = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                          : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - u'a' + 10
                                                                         : -1;
        if (value < 0 || value >= radix)
            break;
        // Growth stops once 2^64 is reached. The last step starts below that and multiplies by at
        // most 16, so 128 bits cannot overflow however long the text is.
        if (magnitude < past64)
            magnitude = magnitude * Wide(radix) + Wide(value);
        digits = true;
        lastSeparator = false;
    }
    if (!digits || lastSeparator)
        return false;
    while (i < n && (text[i] == u'L' || text[i] == u'l' || text[i] == u'U' || text[i] == u'u'))
        ++i;
    while (blank(i))
        ++i;
    // Leftover characters reject the text. A negative magnitude may reach 2^63, so
    // -0x8000000000000000 passes and one further does not.
    return i == n && magnitude <= (negative ? Wide(1) << 63 : past64 - 1);
}

} // namespace

int fuzzRegisterEntry(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int format = formats[data[0] % 6];
    const int bytes = sizes[data[1] % 4];
    const bool floating = (data[1] & 0x10) != 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const std::optional<quint64> literal = parseIntegerLiteral(text);
    // Checked in both directions: a value for a malformed text fails, and so does a refusal of a
    // whole one.
    if (literal.has_value() != isWholeLiteral(text))
        std::abort();
    if (literal && parseIntegerLiteral(QString(text).remove(u'\'')) != literal)
        std::abort();
    const std::optional<quint64> entry = parseRegisterEntry(text, bytes, floating, format);
    // Decimal format with the floating flag is exempt, as an entry there may differ from the
    // integer literal.
    if (!(format == 10 && floating) && entry != literal)
        std::abort();
    if (entry) {
        valueText(*entry, bytes, floating, format, true);
        // A field of the entry's low bytes put into the entry itself.
        const int offset = int(data[0] >> 3) * 2;
        // The offset is even, from 0 to 62, and the width is 1, 10, 19 and so on up to 64, so some
        // fields run past bit 63 and exercise the refusal.
        const int width = int(data[1] >> 5) * 9 + 1;
        // The target is the entry's complement, so a bit wrongly copied from the entry outside the
        // field always shows as a change.
        const std::optional<quint64> inserted = insertBitField(~*entry, offset, width, *entry, 0, 0);
        if (inserted.has_value() != bitFieldFits(offset, width, 0, 0))
            std::abort();
        if (inserted) {
            // Shifting a 64-bit value by 64 is undefined, so full width is a separate case. Offset
            // 4 with width 10 gives 0x3FF0.
            const quint64 mask = (width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1) << offset;
            if ((*inserted & ~mask) != (~*entry & ~mask))
                std::abort();
            // Reading the field back must return the entry's low bits, cut to 32 for wider fields.
            if (extractBitField(*inserted, offset, width, 0, 0) != ((*entry & (mask >> offset)) & 0xFFFFFFFFu))
                std::abort();
            bitRangeText(offset, width);
            bitFieldValueText(extractBitField(*inserted, offset, width, 0, 0), width, format);
        }
    }
    return 0;
}
