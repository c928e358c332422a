/*
 * Formats and scans text under printf and scanf style format strings, reaching arguments and
 * results only through a FormatArgumentReader. For output, a Formatter walks the format, parses
 * each specification, fetches its argument and lays the text out through sinkPutChar, where the
 * capacity is enforced. For input, a Scanner walks the format against a ScanSource, reading one
 * character ahead and giving it back when it does not belong to the field. Arguments are consumed
 * strictly in format order, so how many a conversion takes matters as much as what it prints. The
 * running counts in the sink and the source serve %n.
 */
#include "support/formatter.h"

#include "support/clocale.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- Sink and source ------------------------------------------------------

void sinkPutChar(FormatSink &sink, char c)
{
    // Past the capacity only the count goes on. With capacity 4 and a buffer, "abcdef" stores
    // "abc" and a terminator while length reaches 6. A callback used together with a buffer
    // receives that terminator too; without a buffer it receives the first capacity characters
    // unchanged.
    if (sink.length < sink.capacity) {
        // The last slot of a buffer always holds the terminator.
        const char stored = sink.buffer && sink.length + 1 == sink.capacity ? '\0' : c;
        if (sink.buffer)
            sink.buffer[sink.length] = stored;
        if (sink.putChar)
            sink.putChar(stored);
    }
    ++sink.length;
}

// A zero or negative count writes nothing. Every repetition goes through sinkPutChar, so padding
// beyond the capacity still adds to the length.
void sinkPutRepeated(FormatSink &sink, char c, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        sinkPutChar(sink, c);
}

ScanSource ScanSource::fromText(const char *text)
{
    ScanSource source;
    // The cursor must not be null here, since a null cursor is what makes getChar and ungetChar
    // use the callbacks. A null text therefore becomes an empty one.
    source.cursor = text ? text : "";
    return source;
}

ScanSource ScanSource::fromCallbacks(std::function<int()> getChar, std::function<void(int)> ungetChar)
{
    ScanSource source;
    source.get = std::move(getChar);
    source.unget = std::move(ungetChar);
    return source;
}

int ScanSource::getChar()
{
    int c;
    if (cursor) {
        // Bytes from 0x80 on arrive as 128-255, never as the end marker.
        c = static_cast<unsigned char>(*cursor);
        // The cursor stays on the terminator, so reading again at the end gives -1 again and
        // consumed() does not change.
        if (c == 0)
            return -1;
        ++cursor;
    } else {
        c = get ? get() : -1;
        // Any negative value from the callback, or a missing callback, becomes the one end marker
        // -1; the scanners use -2 for a meaning of their own.
        if (c < 0)
            return -1;
    }
    ++taken;
    return c;
}

void ScanSource::ungetChar(int c)
{
    // Callers can hand back whatever they read last without testing for the end, because the end
    // marker was never counted in taken.
    if (c < 0)
        return;
    --taken;
    // For a text only the position moves back and c is not looked at, so this must follow a
    // getChar that returned a character.
    if (cursor)
        --cursor;
    else if (unget)
        unget(c);
}

int digitValue(int c, int base)
{
    int v;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        v = c - 'A' + 10;
    else
        return -1;
    // The range test makes '8' in base 8 and 'g' in base 16 return -1, which is what ends a run of
    // digits in scanInteger.
    return v < base ? v : -1;
}

namespace {

// ---- Formatting -----------------------------------------------------------

// Widths and precisions above this are taken as this: a hostile format must
// not keep the formatter busy for minutes.
constexpr int maxFieldSize = 1 << 20;

// The length modifiers of both directions. "L" and "j" count as LongLong, like "ll". In floating
// scans Long selects a double, LongLong a long double and everything else a float; floating output
// ignores the size.
enum class Size { None, Char, Short, Long, LongLong };

// One parsed specification. Flags are recorded as written, even when they contradict each other;
// the layout methods decide which wins, for example left over zero.
struct ConversionSpec
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    bool group = false;
    bool engineering = false;
    int width = 0;
    int precision = -1;  // -1: none
    Size size = Size::None;
    char conversion = 0;
};

// Lives for one format run and keeps only references, so the sink and the reader must outlive it.
// All progress is in sink.length, which %n reports.
class Formatter
{
public:
    Formatter(FormatSink &sink, FormatArgumentReader &reader) : sink(sink), reader(reader) {}

    int run(const char *format);

private:
    bool parseSpec(const char *&p, ConversionSpec &conv);
    void convert(const ConversionSpec &conv);
    void formatSigned(const ConversionSpec &conv);
    void formatUnsigned(const ConversionSpec &conv);
    void formatPointer(const ConversionSpec &conv);
    void formatChar(const ConversionSpec &conv);
    void formatString(const ConversionSpec &conv);
    void formatCount(const ConversionSpec &conv);
    void formatFloating(const ConversionSpec &conv);
    void layoutInteger(const ConversionSpec &conv, const char *prefix, std::string digits);
    void layoutText(const ConversionSpec &conv, const char *text, size_t length);
    void put(const char *text, size_t length);
    void put(const std::string &text) { put(text.data(), text.size()); }

    FormatSink &sink;
    FormatArgumentReader &reader;
};

// Limits only upwards; callers turn negative values into something else first.
int clampField(int64_t v)
{
    return static_cast<int>(std::min<int64_t>(v, maxFieldSize));
}

int readNumber(const char *&p)
{
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        // Clamping after every digit keeps v far from overflow however long the number is, while
        // the loop still consumes all its digits. Without digits the result is 0, so "%.f" means
        // precision 0.
        v = std::min<int64_t>(v * 10 + (*p - '0'), maxFieldSize);
        ++p;
    }
    return static_cast<int>(v);
}

bool Formatter::parseSpec(const char *&p, ConversionSpec &conv)
{
    // Inside the switch, continue goes on with the for loop and its ++p, while break leaves only
    // the switch and reaches the break that ends the loop. Zeros are taken as flags here, so
    // "%010d" gives the zero flag and width 10.
    for (;; ++p) {
        switch (*p) {
        case '-': conv.left = true; continue;
        case '+': conv.plus = true; continue;
        case ' ': conv.space = true; continue;
        case '#': conv.alternate = true; continue;
        case '0': conv.zero = true; continue;
        case '\'': conv.group = true; continue;
        case '^': conv.engineering = true; continue;
        default: break;
        }
        break;
    }
    if (*p == '*') {
        ++p;
        // The order of reads is fixed: width, then precision, then the value itself. The 64-bit
        // variable lets the most negative int be negated without overflow; a width of -8 means
        // left-aligned in 8 columns.
        const int64_t w = reader.nextInt();
        if (w < 0)
            conv.left = true;
        conv.width = clampField(w < 0 ? -w : w);
    } else {
        conv.width = readNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            const int v = reader.nextInt();
            // A negative precision argument counts as none given, which is not the same as
            // precision 0.
            conv.precision = v < 0 ? -1 : clampField(v);
        } else {
            conv.precision = readNumber(p);
        }
    }
    for (bool more = true; more;) {
        switch (*p) {
        case 'h':
            // A second "h" turns Short into Char, as a second "l" turns Long into LongLong. "t"
            // and "z" are accepted but leave the size as it is.
            conv.size = conv.size == Size::Short ? Size::Char : Size::Short;
            ++p;
            break;
        case 'l':
            conv.size = conv.size == Size::Long ? Size::LongLong : Size::Long;
            ++p;
            break;
        case 'L':
        case 'j':
            conv.size = Size::LongLong;
            ++p;
            break;
        case 't':
        case 'z':
            ++p;
            break;
        default:
            more = false;
        }
    }
    // Stops on the terminator without stepping over it, so the caller never reads past the format.
    // Arguments already read for a '*' stay consumed.
    if (!*p)
        return false;
    conv.conversion = *p++;
    return true;
}

int Formatter::run(const char *format)
{
    // Starts the count afresh, so a sink used again is written from the beginning of its buffer.
    sink.length = 0;
    bool cutOff = false;
    const char *p = format ? format : "";
    while (*p) {
        if (*p != '%') {
            sinkPutChar(sink, *p++);
            continue;
        }
        ++p;
        ConversionSpec conv;
        if (!parseSpec(p, conv)) {
            cutOff = true;
            break;
        }
        convert(conv);
    }
    // Terminated on every path, a cut-off format included.
    if (sink.buffer && sink.capacity > 0)
        sink.buffer[std::min(sink.length, sink.capacity - 1)] = '\0';
    return cutOff ? -1 : static_cast<int>(static_cast<uint32_t>(sink.length));
}

void Formatter::convert(const ConversionSpec &conv)
{
    switch (conv.conversion) {
    case '%': sinkPutChar(sink, '%'); break;
    case 'd':
    case 'i': formatSigned(conv); break;
    case 'u':
    case 'x':
    case 'X':
    case 'o': formatUnsigned(conv); break;
    case 'p': formatPointer(conv); break;
    case 'c': formatChar(conv); break;
    case 's': formatString(conv); break;
    case 'n': formatCount(conv); break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G': formatFloating(conv); break;
    default: break;  // nothing produced, no argument consumed
    }
}

void Formatter::put(const char *text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        sinkPutChar(sink, text[i]);
}

std::string digitsOf(uint64_t value, int base, bool upper, bool group)
{
    const char *digitChars = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string reversed;
    int count = 0;
    // Digits come out lowest first and are reversed at the end, so the commas are counted from the
    // right: 1234567 builds "765,432,1" and returns "1,234,567". Zero gives an empty string;
    // layoutInteger supplies its "0" from the minimum of one digit.
    while (value) {
        if (group && count > 0 && count % 3 == 0)
            reversed += ',';
        reversed += digitChars[value % unsigned(base)];
        value /= unsigned(base);
        ++count;
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Sign or prefix, minimum digits from the precision, then the padding.
void Formatter::layoutInteger(const ConversionSpec &conv, const char *prefix, std::string digits)
{
    // Without a precision at least one digit is written, so 0 prints "0", while "%.0d" of 0 prints
    // no digit at all.
    const int precision = conv.precision < 0 ? 1 : conv.precision;
    const int64_t digitCount = static_cast<int64_t>(digits.size());
    const int64_t leadingZeros = std::max<int64_t>(0, precision - digitCount);
    const int64_t prefixLength = static_cast<int64_t>(std::strlen(prefix));
    const int64_t body = prefixLength + leadingZeros + digitCount;
    const int64_t pad = std::max<int64_t>(0, conv.width - body);
    // Zero padding applies only to right-aligned output without a precision. It goes between
    // prefix and digits: "%+06d" of 42 has a body of 3 and a pad of 3 and gives "+00042".
    const bool zeroPad = conv.zero && !conv.left && conv.precision < 0;
    if (!conv.left && !zeroPad)
        sinkPutRepeated(sink, ' ', pad);
    put(prefix, static_cast<size_t>(prefixLength));
    if (zeroPad)
        sinkPutRepeated(sink, '0', pad);
    sinkPutRepeated(sink, '0', leadingZeros);
    put(digits);
    if (conv.left)
        sinkPutRepeated(sink, ' ', pad);
}

void Formatter::formatSigned(const ConversionSpec &conv)
{
    int64_t value;
    switch (conv.size) {
    // The narrowing casts keep the low bits of the argument and extend their sign, so "%hhd" of
    // 255 prints -1.
    case Size::Char: value = static_cast<int8_t>(reader.nextInt()); break;
    case Size::Short: value = static_cast<int16_t>(reader.nextInt()); break;
    case Size::Long:
        // The reader method depends on the target's long, not the host's: nextLong serves only a
        // 32-bit long.
        value = reader.longIs64Bits() ? reader.nextLongLong() : static_cast<int32_t>(reader.nextLong());
        break;
    case Size::LongLong: value = reader.nextLongLong(); break;
    default:
        value = reader.intBits() == 16 ? static_cast<int16_t>(reader.nextInt()) : reader.nextInt();
        break;
    }
    // Negating in unsigned arithmetic is defined for the smallest int64_t too, whose magnitude
    // does not fit a signed value.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const char *sign = value < 0 ? "-" : conv.plus ? "+" : conv.space ? " " : "";
    layoutInteger(conv, sign, digitsOf(magnitude, 10, false, conv.group));
}

void Formatter::formatUnsigned(const ConversionSpec &conv)
{
    uint64_t value;
    switch (conv.size) {
    // Unsigned casts drop the upper bits, so a sign-extended -1 prints as 255 with "%hhu" and not
    // as a 64-bit value.
    case Size::Char: value = static_cast<uint8_t>(reader.nextInt()); break;
    case Size::Short: value = static_cast<uint16_t>(reader.nextInt()); break;
    case Size::Long:
        value = reader.longIs64Bits() ? static_cast<uint64_t>(reader.nextLongLong())
                                      : static_cast<uint32_t>(reader.nextLong());
        break;
    case Size::LongLong: value = static_cast<uint64_t>(reader.nextLongLong()); break;
    default:
        value = reader.intBits() == 16 ? static_cast<uint16_t>(reader.nextInt())
                                       : static_cast<uint32_t>(reader.nextInt());
        break;
    }
    const char c = conv.conversion;
    const int base = c == 'o' ? 8 : c == 'u' ? 10 : 16;
    std::string digits = digitsOf(value, base, c == 'X', conv.group && c == 'u');
    const char *prefix = "";
    // Zero gets no hexadecimal prefix: "%#x" of 0 prints "0".
    if (conv.alternate && base == 16 && value != 0)
        prefix = c == 'X' ? "0X" : "0x";
    // The alternate octal form begins with a 0, whatever the precision.
    if (conv.alternate && base == 8
        && (digits.empty() || (digits[0] != '0' && int64_t(digits.size()) >= conv.precision)))
        digits.insert(digits.begin(), '0');
    layoutInteger(conv, prefix, std::move(digits));
}

void Formatter::formatPointer(const ConversionSpec &conv)
{
    // A 64-bit pointer is fetched through nextLongLong, a 32-bit one through nextPointer, so a
    // reader has to serve pointers from both.
    const uint64_t value = reader.longIs64Bits() ? static_cast<uint64_t>(reader.nextLongLong())
                                                 : reader.nextPointer();
    ConversionSpec p = conv;
    // The raised precision produces the leading zeros, 0x1f00 becoming "0000000000001f00". Having
    // a precision also switches the zero flag off, so a wider field is filled with spaces.
    p.precision = std::max(conv.precision, 16);
    layoutInteger(p, conv.alternate ? "#" : "", digitsOf(value, 16, false, false));
}

void Formatter::layoutText(const ConversionSpec &conv, const char *text, size_t length)
{
    const int64_t pad = std::max<int64_t>(0, conv.width - static_cast<int64_t>(length));
    // Padding is in spaces only; the zero flag has no effect on characters, strings, infinities
    // and NaNs.
    if (!conv.left)
        sinkPutRepeated(sink, ' ', pad);
    put(text, length);
    if (conv.left)
        sinkPutRepeated(sink, ' ', pad);
}

void Formatter::formatChar(const ConversionSpec &conv)
{
    const char c = static_cast<char>(reader.nextInt());
    // The length is passed explicitly, so a character of value 0 is written and counted like any
    // other.
    layoutText(conv, &c, 1);
}

void Formatter::formatString(const ConversionSpec &conv)
{
    const char *text = reader.nextString();
    if (!text)
        text = "(null)";
    size_t length = 0;
    // With a precision the text need not be terminated within it.
    while ((conv.precision < 0 || length < size_t(conv.precision)) && text[length])
        ++length;
    layoutText(conv, text, length);
}

void Formatter::formatCount(const ConversionSpec &conv)
{
    switch (conv.size) {
    case Size::Char: break;  // %hhn stores nothing
    case Size::Long:
    // The count is that of the whole output so far, including characters the capacity kept out of
    // the buffer.
    case Size::LongLong: reader.storePrintedCountLong(static_cast<int64_t>(sink.length)); break;
    default: reader.storePrintedCountInt(static_cast<int>(sink.length)); break;
    }
}

// ---- Floating values --------------------------------------------------------

std::string toChars(double magnitude, std::chars_format format, int precision)
{
    // Fixed form of the largest double has 309 integer digits.
    std::string out(static_cast<size_t>(precision) + 400, '\0');
    // The buffer covers the longest fixed form plus the requested fraction, so the call has room
    // for every finite value. to_chars ignores the locale and always writes '.', which the
    // functions editing the text below search for.
    const auto result = std::to_chars(out.data(), out.data() + out.size(), magnitude, format, precision);
    out.resize(static_cast<size_t>(result.ptr - out.data()));
    return out;
}

int exponentOf(const std::string &scientific)
{
    const size_t e = scientific.find('e');
    // atoi accepts the sign after the 'e': "1.5e-07" gives -7. Text without an exponent counts as
    // exponent 0.
    return e == std::string::npos ? 0 : std::atoi(scientific.c_str() + e + 1);
}

// Adds a decimal point before the exponent (or at the end) when there is none.
void ensurePoint(std::string &text)
{
    if (text.find('.') != std::string::npos)
        return;
    const size_t e = text.find('e');
    text.insert(e == std::string::npos ? text.size() : e, 1, '.');
}

void stripTrailingZeros(std::string &text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return;
    // find gives npos for fixed text, which min turns into the end of the text. Thus "1.50000e+10"
    // becomes "1.5e+10", with the exponent kept.
    const size_t e = std::min(text.find('e'), text.size());
    size_t end = e;
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    // When no fraction digit is left the point goes as well: "2.00000" becomes "2".
    if (end == point + 1)
        --end;
    text.erase(end, e - end);
}

// Scientific form with the exponent a multiple of 3 and `precision` fraction
// digits after the one to three integer digits.
std::string engineering(double magnitude, int precision)
{
    // The remainder of a negative number is negative in C++; adding 3 brings it into 0 to 2.
    // Exponent -4 gives shift 2 and so the multiple of 3 below it, -6.
    auto mod3 = [](int q) { return ((q % 3) + 3) % 3; };
    int shift = mod3(exponentOf(toChars(magnitude, std::chars_format::scientific, precision + 2)));
    std::string text;
    for (int attempt = 0; attempt < 2; ++attempt) {
        text = toChars(magnitude, std::chars_format::scientific, precision + shift);
        const int actual = mod3(exponentOf(text));
        if (actual == shift)
            break;
        shift = actual;  // rounding carried into the next power of ten
    }
    const int q = exponentOf(text) - shift;
    std::string mantissa = text.substr(0, text.find('e'));
    const size_t point = mantissa.find('.');
    if (point != std::string::npos) {
        // Moving the point right by shift makes up for the lower exponent. 12345.678 with
        // precision 2 is first "1.235e+04" with shift 1, then "12.35" with exponent 3:
        // "12.35e+03".
        mantissa.erase(point, 1);
        mantissa.insert(point + static_cast<size_t>(shift), 1, '.');
        // With precision 0 the shift uses up all fraction digits and leaves the point last, as in
        // "12." for 12345.
        if (mantissa.back() == '.')
            mantissa.pop_back();
    } else {
        mantissa.append(static_cast<size_t>(shift), '0');
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", q < 0 ? '-' : '+', q < 0 ? -q : q);
    return mantissa + exponent;
}

std::string floatingBody(double magnitude, const ConversionSpec &conv)
{
    // Setting this bit makes an ASCII letter lower case, so both cases share the branches;
    // formatFloating restores the capital 'E'.
    const char c = static_cast<char>(conv.conversion | 0x20);
    const int precision = conv.precision < 0 ? 6 : conv.precision;
    std::string text;
    if (c == 'f') {
        text = toChars(magnitude, std::chars_format::fixed, precision);
    } else if (c == 'e') {
        text = conv.engineering ? engineering(magnitude, precision)
                                : toChars(magnitude, std::chars_format::scientific, precision);
    } else {
        // For %g the precision counts significant digits, of which there must be at least one.
        const int p = conv.precision < 0 ? 6 : conv.precision == 0 ? 1 : conv.precision;
        text = toChars(magnitude, std::chars_format::scientific, p - 1);
        // The exponent is read after rounding, because rounding can raise it: 999999.5 becomes
        // "1.00000e+06", so q is 6, not below p, and the scientific form stays. For 0.0001234 q is
        // -4, and the fixed form with 9 fraction digits is stripped to "0.0001234".
        const int q = exponentOf(text);
        if (q < p && q >= -4)
            text = toChars(magnitude, std::chars_format::fixed, p - 1 - q);
        if (!conv.alternate)
            stripTrailingZeros(text);
    }
    if (conv.alternate)
        ensurePoint(text);
    return text;
}

void Formatter::formatFloating(const ConversionSpec &conv)
{
    const double value = reader.nextDouble();
    const bool upper = conv.conversion >= 'A' && conv.conversion <= 'Z';
    // signbit rather than a comparison with 0, so that negative zero and a NaN with its sign bit
    // set also print "-".
    const bool negative = std::signbit(value);
    const char *sign = negative ? "-" : conv.plus ? "+" : conv.space ? " " : "";
    if (!std::isfinite(value)) {
        // Through the text path: the width counts, zeros and precision do not.
        const std::string text = std::string(sign) + (std::isnan(value) ? (upper ? "NAN" : "nan")
                                                                         : (upper ? "INF" : "inf"));
        ConversionSpec textSpec = conv;
        textSpec.precision = -1;
        layoutText(textSpec, text.data(), text.size());
        return;
    }
    std::string body = floatingBody(std::fabs(value), conv);
    // Infinity and NaN have returned already, so the only letter here is the 'e' of an exponent.
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(), [](char ch) { return ch == 'e' ? 'E' : ch; });
    const int64_t length = static_cast<int64_t>(std::strlen(sign) + body.size());
    const int64_t pad = std::max<int64_t>(0, conv.width - length);
    // Unlike for integers, a precision does not switch zero padding off: "%08.2f" of -1.5 gives
    // "-0001.50".
    const bool zeroPad = conv.zero && !conv.left;
    if (!conv.left && !zeroPad)
        sinkPutRepeated(sink, ' ', pad);
    put(sign, std::strlen(sign));
    if (zeroPad)
        sinkPutRepeated(sink, '0', pad);
    put(body);
    if (conv.left)
        sinkPutRepeated(sink, ' ', pad);
}

// ---- Scanning -------------------------------------------------------------

bool isSpace(int c)
{
    // A fixed set, independent of the locale; the end marker -1 is not a space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skipSpace(ScanSource &source)
{
    int c;
    while ((c = source.getChar()) >= 0 && isSpace(c)) {
    }
    // The character that ended the loop belongs to whatever is scanned next.
    source.ungetChar(c);
}

IntegerSize integerSizeOf(Size size)
{
    switch (size) {
    case Size::Char: return IntegerSize::Char;
    case Size::Short: return IntegerSize::Short;
    case Size::Long: return IntegerSize::Long;
    case Size::LongLong: return IntegerSize::LongLong;
    default: return IntegerSize::Int;
    }
}

// The outcome of one conversion. Stored raises the result of the scan, Skipped goes on without
// counting, and the other two end it: EndOfInput can turn an empty result into -1, Mismatch
// returns the count as it is.
enum class Step { Stored, Skipped, EndOfInput, Mismatch };

class Scanner
{
public:
    Scanner(ScanSource &source, FormatArgumentReader &reader) : source(source), reader(reader) {}

    int run(const char *format);

private:
    Step conversion(const char *&p);
    Step scanChars(bool suppress, int width);
    Step scanWord(bool suppress, int width);
    Step scanFloating(bool suppress, int width, Size size);

    ScanSource &source;
    FormatArgumentReader &reader;
};

int Scanner::run(const char *format)
{
    int stored = 0;
    const char *p = format ? format : "";
    while (*p) {
        // Unsigned, to compare equal with the 0 to 255 that getChar delivers; a plain char may be
        // negative for bytes from 0x80 on.
        const unsigned char f = static_cast<unsigned char>(*p);
        if (isSpace(f)) {
            // White space in the format matches any amount of it in the input, none included.
            // Reaching the end here does not stop the scan; the next item finds it.
            skipSpace(source);
            ++p;
            continue;
        }
        Step step;
        if (f != '%') {
            const int c = source.getChar();
            if (c == f) {
                ++p;
                continue;
            }
            source.ungetChar(c);
            step = c < 0 ? Step::EndOfInput : Step::Mismatch;
        } else {
            ++p;
            step = conversion(p);
        }
        if (step == Step::Stored)
            ++stored;
        else if (step == Step::EndOfInput)
            return stored == 0 ? -1 : stored;
        else if (step == Step::Mismatch)
            return stored;
    }
    return stored;
}

Step Scanner::conversion(const char *&p)
{
    bool suppress = false;
    if (*p == '*') {
        suppress = true;
        ++p;
    }
    // Without digits the width is 0, which the scan methods take as no limit, except %c, which
    // then reads one character.
    const int width = readNumber(p);
    Size size = Size::None;
    for (bool more = true; more;) {
        switch (*p) {
        case 'h': size = size == Size::Short ? Size::Char : Size::Short; ++p; break;
        case 'l': size = size == Size::Long ? Size::LongLong : Size::Long; ++p; break;
        case 'L':
        case 'j': size = Size::LongLong; ++p; break;
        default: more = false;
        }
    }
    const char c = *p;
    if (!c)
        return Step::Mismatch;
    ++p;
    const Step done = suppress ? Step::Skipped : Step::Stored;
    int base = -1;
    int flags = suppress ? scanSuppress : 0;
    switch (c) {
    case '%': {
        skipSpace(source);  // as for every conversion but %c and %n
        const int in = source.getChar();
        if (in == '%')
            return Step::Skipped;
        source.ungetChar(in);
        return in < 0 ? Step::EndOfInput : Step::Mismatch;
    }
    case 'd':
    // %u shares the decimal scan with %d, so it accepts a sign as well.
    case 'u': base = 10; break;
    case 'i': base = 0; break;
    case 'o': base = 8; break;
    case 'x':
    case 'X': base = 16; break;
    case 'p':
        base = 16;
        flags |= scanNoSign;
        size = Size::None;  // stored as int
        break;
    case 'c': return scanChars(suppress, width);
    case 's': return scanWord(suppress, width);
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'G': return scanFloating(suppress, width, size);
    case 'n':
        // Takes no input and skips no space. It does not count as a conversion, and when
        // suppressed it reads no argument.
        if (!suppress)
            reader.storeCount(reader.nextPointer(), integerSizeOf(size), source.consumed());
        return Step::Skipped;
    default: return Step::Mismatch;
    }
    const int result = scanInteger(source, reader, flags, base, width, integerSizeOf(size));
    // The other results need no test for zero: without a digit scanInteger returns a negative
    // value.
    if (result == -1)
        return Step::EndOfInput;
    if (result < 0)
        return Step::Mismatch;
    return done;
}

Step Scanner::scanChars(bool suppress, int width)
{
    const int count = width > 0 ? width : 1;
    // Leading white space is not skipped and no terminator is stored. The destination is fetched
    // before any input is read, so it is consumed even when the input has ended.
    const uint64_t address = suppress ? 0 : reader.nextPointer();
    for (int i = 0; i < count; ++i) {
        const int c = source.getChar();
        // Input that ends early still counts when at least one character arrived: "%5c" on "abc"
        // stores three characters and is a stored conversion.
        if (c < 0)
            return i == 0 ? Step::EndOfInput : suppress ? Step::Skipped : Step::Stored;
        if (!suppress)
            reader.storeCount(address + uint64_t(i), IntegerSize::Char, c);
    }
    return suppress ? Step::Skipped : Step::Stored;
}

Step Scanner::scanWord(bool suppress, int width)
{
    skipSpace(source);
    const uint64_t address = suppress ? 0 : reader.nextPointer();
    int count = 0;
    int c;
    // The width is tested first, so no character beyond it is taken from the source.
    while ((width == 0 || count < width) && (c = source.getChar()) >= 0) {
        if (isSpace(c)) {
            source.ungetChar(c);
            break;
        }
        if (!suppress)
            reader.storeCount(address + uint64_t(count), IntegerSize::Char, c);
        ++count;
    }
    if (count == 0)
        return Step::EndOfInput;  // only the end stops a word before its first character
    if (suppress)
        return Step::Skipped;
    // The terminator comes on top of the width, so "%5s" may write six characters to the
    // destination.
    reader.storeCount(address + uint64_t(count), IntegerSize::Char, 0);
    return Step::Stored;
}

// Sign, digits with at most one point, and an exponent; converted with
// strtod so that the value is the correctly rounded one. The C locale reads
// the point: a decimal-comma locale must not stop "1.5" at the '.'.
Step Scanner::scanFloating(bool suppress, int width, Size size)
{
    skipSpace(source);
    const int limit = width > 0 ? width : maxFieldSize;
    std::string text;
    int c = source.getChar();
    if (c < 0)
        return Step::EndOfInput;
    auto take = [&]() {
        text += static_cast<char>(c);
        // At the width limit nothing more is read and c becomes -2, which fails every test below
        // and tells the end of the method that there is no character to give back. Width 3 on
        // "1.57" takes "1.5" and leaves the "7".
        c = int(text.size()) < limit ? source.getChar() : -2;
    };
    if (c == '+' || c == '-')
        take();
    bool digits = false, point = false;
    while (c >= 0 && ((c >= '0' && c <= '9') || (c == '.' && !point))) {
        digits |= c != '.';
        point |= c == '.';
        take();
    }
    // An exponent is considered only after a digit, so ".e5" stops at the 'e' and is a mismatch.
    if (digits && (c == 'e' || c == 'E')) {
        // Kept for an exponent that turns out to have no digits: "1.5e+x" is converted as "1.5",
        // and the "x" goes back to the source.
        const std::string mantissa = text;
        take();
        if (c == '+' || c == '-')
            take();
        bool exponentDigits = false;
        while (c >= '0' && c <= '9') {
            exponentDigits = true;
            take();
        }
        if (!exponentDigits)
            text = mantissa;  // the 'e' (and sign) stay consumed, as a stream cannot give back two
    }
    if (c != -2)
        source.ungetChar(c);
    if (!digits)
        return Step::Mismatch;
    errno = 0;
    const long double value = strtold_l(text.c_str(), nullptr, cLocale());  // ERANGE stays set
    if (suppress)
        return Step::Skipped;
    // The destination is fetched only now, so neither a mismatch nor a suppressed conversion uses
    // up an argument.
    const uint64_t address = reader.nextPointer();
    if (size == Size::Long)
        reader.storeDouble(address, static_cast<double>(value));
    else if (size == Size::LongLong)
        reader.storeLongDouble(address, value);
    else
        reader.storeFloat(address, static_cast<float>(value));
    return Step::Stored;
}

} // namespace

int scanInteger(ScanSource &source, FormatArgumentReader &reader, int flags, int base, int width,
                IntegerSize size)
{
    // Skipped space counts neither towards the width nor in the returned length, though it does
    // count in source.consumed().
    skipSpace(source);
    const int limit = width > 0 ? width : maxFieldSize;
    int used = 0;
    int c = source.getChar();
    if (c < 0)
        return -1;
    auto next = [&]() {
        ++used;
        // The value -2 means that the width is used up and no character was read ahead, in
        // contrast to -1 for the end of the input.
        c = used < limit ? source.getChar() : -2;
    };
    bool negative = false;
    if (!(flags & scanNoSign) && (c == '+' || c == '-')) {
        negative = c == '-';
        next();
    }
    bool anyDigit = false;
    if ((base == 0 || base == 16) && c == '0') {
        // The leading 0 is a digit in its own right, so "0" alone is a valid zero. In base 0 it
        // selects octal: "08" reads as 0 and leaves the "8" in the source.
        anyDigit = true;
        next();
        // The prefix is taken only when the width holds both its characters.
        if ((c == 'x' || c == 'X') && used + 1 <= limit) {
            base = 16;
            next();
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0)
        base = 10;
    uint64_t value = 0;
    int digit;
    while (c >= 0 && (digit = digitValue(c, base)) >= 0) {
        // Unsigned arithmetic, so numbers too large for 64 bits wrap around without an error.
        value = value * unsigned(base) + unsigned(digit);
        anyDigit = true;
        next();
    }
    if (c != -2)
        source.ungetChar(c);
    if (!anyDigit)
        return c == -1 && used == 0 ? -1 : -2;
    // The value is negated modulo 2 to the 64th: "-5" reaches the reader as the 64-bit pattern of
    // -5, with the size beside it.
    if (negative)
        value = 0 - value;
    // The destination argument is read only after a digit was found, so a failed scan leaves it
    // for a later request.
    if (!(flags & scanSuppress))
        reader.storeInteger(reader.nextPointer(), size, value);
    return used;
}

int formatText(FormatSink &sink, const char *format, FormatArgumentReader &reader)
{
    return Formatter(sink, reader).run(format);
}

int scanText(ScanSource &source, const char *format, FormatArgumentReader &reader)
{
    // The position is kept in the source, not in the Scanner, so another call with the same source
    // goes on where this one stopped.
    return Scanner(source, reader).run(format);
}
