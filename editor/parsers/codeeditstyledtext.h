#pragma once

// Styled line text: the UTF-16 display text of a line in which the marker
// U+FDD0 followed by one code unit changes the style (a value below 74, the
// colour-scheme entry of the following run) or the attribute bits (low byte
// 0x4A switches the value's bits on, 0x4B off). Zero-terminated.
//
// One buffer serves all colouring (`shared()`): a styled line stays valid
// until the next line is styled. Parsers write through StyledLineWriter,
// which keeps within 4 x display length + 10 code units; `append` checks
// every write against the capacity and grows an owned buffer by doubling.
// A buffer over caller-owned memory (tests, fuzzing) never grows: a write
// that would not fit is dropped.
// QtCore only; user-interface thread only.

#include <QString>

#include <algorithm>
#include <memory>

class CodeEditParser;

class CodeEditStyledText
{
public:
    static constexpr ushort Marker = 0xFDD0;
    static constexpr ushort AttributesOn = 0x4A;
    static constexpr ushort AttributesOff = 0x4B;
    static constexpr int StyleCount = 74;
    // Attribute bits.
    static constexpr int Squiggle = 0x100;
    static constexpr int FontBits = 0x600;
    static constexpr int HeadingLine = 0x800;

    CodeEditStyledText() = default;
    // Over `capacity` code units the caller owns.
    CodeEditStyledText(ushort *external, int capacity) : m_external(external), m_capacity(capacity) {}
    CodeEditStyledText(const CodeEditStyledText &) = delete;
    CodeEditStyledText &operator=(const CodeEditStyledText &) = delete;

    // The buffer all colouring shares.
    static CodeEditStyledText &shared();

    // Empties the text and makes room for a display text of that length
    // (4 x length + 10 code units); the buffer never shrinks.
    void begin(int displayLength);
    // Empties the text and makes room for that many code units.
    void beginWithRoom(int units);
    void append(ushort unit);
    void append(const ushort *text);
    void appendMarker(ushort value);
    // Adds the terminating zero (not counted in `length()`).
    void terminate();

    // Applies the code unit after a marker to the run's style and
    // attribute bits.
    static void applyMarker(ushort value, int &style, int &attributes);

    const ushort *data() const { return m_external ? m_external : m_units.get(); }
    // The writer's access: the units and the length it has written.
    ushort *units() { return m_external ? m_external : m_units.get(); }
    void setLength(int length) { m_length = length; }
    int length() const { return m_length; }
    int capacity() const { return m_capacity; }
    QString toString() const { return QString(reinterpret_cast<const QChar *>(data()), m_length); }

private:
    void reserve(int units);

    std::unique_ptr<ushort[]> m_units;
    ushort *m_external = nullptr;
    int m_capacity = 0;
    int m_length = 0;
};

// Walks a styled text run by run: the markers between runs update the style
// and attribute bits. Bounded by the length, so that a style-0 marker is
// never taken for the terminator.
class CodeEditStyledRuns
{
public:
    CodeEditStyledRuns(const ushort *units, int length) : m_units(units), m_length(length) {}
    explicit CodeEditStyledRuns(const QString &text) : CodeEditStyledRuns(text.utf16(), int(text.size())) {}

    // Goes on from a position of the text where the style and attribute
    // bits in force are known (a parse point's).
    void startAt(int position, int styleInForce, int attributesInForce)
    {
        m_position = std::clamp(position, 0, m_length);
        style = styleInForce;
        attributes = attributesInForce;
    }
    // Moves to the next run of at most `maxLength` characters; false at the
    // end of the text.
    bool next(int maxLength = 0x7FFFFFFF);
    // Applies the markers that follow; answers the next character (0 at the
    // end).
    ushort skipMarkers();
    QString runText() const { return QString(reinterpret_cast<const QChar *>(run), runLength); }

    const ushort *run = nullptr;
    int runLength = 0;
    int style = 0;
    int attributes = 0;

private:
    const ushort *m_units;
    int m_length;
    int m_position = 0;
};

// The text as it is shown, of the same length: each non-character (U+FDD0
// to U+FDEF, and the last two code points of every plane) becomes the
// replacement character U+FFFD, one followed by U+2060 (a zero-width word
// joiner) where it took a surrogate pair; U+FDD0 is the styled text's
// marker: taken as text, it would swallow the character after it. A NUL
// (U+0000) becomes U+2400, the visible symbol for it: the styled text ends
// at a zero, and the rest of the line would be neither coloured nor drawn.
QString shownText(const QString &text);
inline bool isNonCharacter(char32_t code)
{
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

// Styles a text as a line that starts in state 0 (no line record), into the
// shared buffer; without a parser the text is copied unchanged (but for
// its non-characters and NULs, shown as shownText says).
const CodeEditStyledText &colourText(CodeEditParser *parser, const QString &text);
