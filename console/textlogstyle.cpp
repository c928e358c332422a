/*
 * Turns ANSI colour and font sequences into the bits of a TextLogStyle, and strips such sequences
 * from text. The applyEscapes() overloads find each ESC [ sequence and, if it ends in 'm', pass
 * its parameters to applyParameters(), which feeds them one at a time to applySgrParameter(). A
 * state number carried between those calls tells whether a parameter is a plain code or part of an
 * extended colour. The style is changed in place, so it can be carried on from one text to the
 * next.
 */
#include "console/textlogstyle.h"

#include <QByteArray>

namespace {

using namespace textlogstyle;

void setForegroundIndex(TextLogStyle &style, int index, bool bright)
{
    // The RGB flag goes as well, so a caller that stores a 24-bit value through here has to set
    // that flag afterwards, as applyPaletteColor() does.
    style &= ~(ColorMask | BrightForeground | ForegroundRgb);
    style |= TextLogStyle(index);
    if (bright)
        style |= BrightForeground;
}

void setBackgroundIndex(TextLogStyle &style, int index, bool bright)
{
    style &= ~((ColorMask << BackgroundShift) | BrightBackground | BackgroundRgb);
    // The conversion comes before the shift, so the shift is done in the style's type and not in
    // int.
    style |= TextLogStyle(index) << BackgroundShift;
    if (bright)
        style |= BrightBackground;
}

// The colour of 38;5;n and 48;5;n; false for n outside 0-255.
bool paletteColor(int n, int &value, bool &bright, bool &rgb)
{
    if (n < 0 || n > 255)
        return false;
    rgb = n >= 16;
    bright = n >= 8 && n < 16;
    if (n < 16) {
        // The sixteen basic colours are eight indexes plus a bright flag: 12 gives index 4,
        // bright.
        value = n & 7;
        return true;
    }
    if (n < 232) {
        // 16 to 231 form a 6 x 6 x 6 cube, with red changing slowest. For 208, c is 192 and the
        // components are 5, 2 and 0, which the levels turn into 255, 135 and 0.
        const int c = n - 16;
        const auto level = [](int component) { return component == 0 ? 0 : 40 * component + 55; };
        value = (level(c / 36) << 16) | (level((c / 6) % 6) << 8) | level(c % 6);
        return true;
    }
    // The last 24 entries are a grey ramp, from 8 at 232 to 238 at 255.
    const int grey = 8 + 10 * (n - 232);
    value = (grey << 16) | (grey << 8) | grey;
    return true;
}

int applyPaletteColor(TextLogStyle &style, int n, bool isBackground)
{
    int value = 0;
    bool bright = false;
    bool rgb = false;
    if (!paletteColor(n, value, bright, rgb))
        return 0;
    if (isBackground) {
        setBackgroundIndex(style, value, bright);
        if (rgb)
            style |= BackgroundRgb;
    } else {
        setForegroundIndex(style, value, bright);
        if (rgb)
            style |= ForegroundRgb;
    }
    return 1;
}

// One component of 38;2;r;g;b (step 0 red, 1 green, 2 blue).
int applyRgbComponent(TextLogStyle &style, int n, int step, bool isBackground)
{
    const int shift = isBackground ? BackgroundShift : 0;
    const int componentShift = 16 - 8 * step;
    // Red comes first and clears the old colour bits, since each component is only OR-ed into
    // place; green and blue rely on that. 255, 128, 0 builds up to 0xFF8000.
    if (step == 0) {
        style &= ~(ColorMask << shift);
        style |= isBackground ? BackgroundRgb : ForegroundRgb;
    }
    style |= TextLogStyle((n & 0xFF) << componentShift) << shift;
    // The three components count as one change, reported with red, although green and blue still
    // alter the style.
    return step == 0 ? 1 : 0;
}

int applyPlainParameter(TextLogStyle &style, int n, int &state)
{
    switch (n) {
    case 0:
        style = Default;
        return 1;
    case 1:
        style |= Bold;
        return 1;
    case 3:
        style |= Italic;
        return 1;
    case 4:
        style |= Underline;
        return 1;
    case 22:
        style &= ~Bold;
        return 1;
    case 24:
        style &= ~Underline;
        return 1;
    // 38 and 48 change nothing themselves; they only set the state in which the next parameter is
    // read.
    case 38:
        state = 1;
        return 0;
    case 48:
        state = 2;
        return 0;
    default:
        break;
    }
    if (n >= 30 && n <= 37)
        setForegroundIndex(style, n - 30, false);
    else if (n >= 40 && n <= 47)
        setBackgroundIndex(style, n - 40, false);
    else if (n >= 90 && n <= 97)
        setForegroundIndex(style, n - 90, true);
    else if (n >= 100 && n <= 107)
        setBackgroundIndex(style, n - 100, true);
    else
        return 0;
    return 1;
}

} // namespace

// States: 0 expects a plain code; 1 and 2 follow 38 and 48; 3 and 4 expect a palette number; 5 to
// 7 and 8 to 10 expect red, green and blue for foreground and background. Thus 48;2;10;20;30 runs
// through 0, 2, 8, 9, 10 and back to 0. The caller starts at 0 and passes the same variable for
// the whole sequence.
int applySgrParameter(TextLogStyle &style, int n, int &state)
{
    const int current = state;
    // Resetting first makes plain codes the fallback: in 38;7;1 the 7 is swallowed as an unknown
    // colour kind and the 1 then sets bold.
    state = 0;
    switch (current) {
    case 0:
        return applyPlainParameter(style, n, state);
    case 1:
        state = n == 5 ? 3 : n == 2 ? 5 : 0;
        return 0;
    case 2:
        state = n == 5 ? 4 : n == 2 ? 8 : 0;
        return 0;
    case 3:
        return applyPaletteColor(style, n, false);
    case 4:
        return applyPaletteColor(style, n, true);
    case 5:
    case 6:
    case 7:
        state = current == 7 ? 0 : current + 1;
        return applyRgbComponent(style, n, current - 5, false);
    case 8:
    case 9:
    case 10:
        state = current == 10 ? 0 : current + 1;
        return applyRgbComponent(style, n, current - 8, true);
    default:
        return 0;
    }
}

int applySgrParameter(TextLogStyle &style, const QString &parameter, int &state)
{
    // An empty parameter reads as 0; so does one too long for an int.
    return applySgrParameter(style, parameter.toInt(), state);
}

namespace {

// Applies the parameters between `begin` and `end` (digits and ';').
template<typename Text>
void applyParameters(const Text &text, int begin, int end, TextLogStyle &style)
{
    int state = 0;
    int value = 0;
    bool overflow = false;
    // The loop includes `end` itself so that the last parameter is applied without a closing ';'.
    // An empty list therefore applies a single 0, which makes ESC [ m a reset.
    for (int i = begin; i <= end; ++i) {
        if (i == end || text[i] == ';') {
            applySgrParameter(style, overflow ? 0 : value, state);
            value = 0;
            overflow = false;
            continue;
        }
        value = value * 10 + (char(text[i]) - '0');
        overflow = overflow || value > 100000000;
    }
}

bool isParameterChar(char c) { return (c >= '0' && c <= '9') || c == ';'; }

} // namespace

void applyEscapes(const char *text, TextLogStyle &style)
{
    if (!text)
        return;
    int i = 0;
    while (text[i]) {
        if (text[i] != '\x1b' || text[i + 1] != '[') {
            ++i;
            continue;
        }
        const int begin = i + 2;
        int end = begin;
        while (isParameterChar(text[end]))
            ++end;
        if (text[end] == 'm')
            applyParameters(text, begin, end, style);
        // Stop at the terminator here, because the step below would move past it. A sequence cut
        // off by the end of the text has no effect.
        if (!text[end])
            break;
        i = end + 1;
    }
}

// On success `end` is the index of the final character, or text.size() if the sequence is cut off,
// so callers must check it before indexing. On failure it is left untouched.
bool escapeSequenceAt(const QString &text, int index, int &end)
{
    if (index + 1 >= text.size() || text[index] != QChar(0x1b) || text[index + 1] != QLatin1Char('['))
        return false;
    end = index + 2;
    while (end < text.size()
           && ((text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9')) || text[end] == QLatin1Char(';')))
        ++end;
    return true;
}

void applyEscapes(const QString &text, TextLogStyle &style, int length)
{
    const int limit = length < 0 ? int(text.size()) : qMin(length, int(text.size()));
    // Only the Latin-1 reading counts: the 8-bit conversion ends at a NUL.
    for (int i = 0; i < limit; ++i) {
        if (text[i].unicode() == 0)
            return;
        int end = 0;
        // A sequence counts only if its final character lies before the limit, so a length that
        // falls inside one leaves the style as it was.
        if (!escapeSequenceAt(text, i, end) || end >= limit)
            continue;
        if (text[end] == QLatin1Char('m')) {
            QByteArray parameters = text.mid(i + 2, end - i - 2).toLatin1();
            applyParameters(parameters, 0, int(parameters.size()), style);
        }
        i = end;
    }
}

QString stripEscapes(const QString &text)
{
    if (!text.contains(QChar(0x1b)))
        return text;
    QString plain;
    plain.reserve(text.size());
    // The runs between escape characters go over whole.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype escape = text.indexOf(QChar(0x1b), i);
        const qsizetype runEnd = escape < 0 ? text.size() : escape;
        plain.append(QStringView(text).mid(i, runEnd - i));
        if (escape < 0)
            break;
        int end = 0;
        // Any final character is accepted, not just 'm'. An ESC without a '[' after it is no
        // sequence and stays in the result.
        if (escapeSequenceAt(text, int(escape), end)) {
            i = end + 1; // the final character goes too (past the end: the rest is dropped)
        } else {
            plain.append(text[escape]);
            i = escape + 1;
        }
    }
    return plain;
}
