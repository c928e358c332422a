#pragma once

// How the code editor chooses the encoding of a file, splits its text into
// lines and writes lines back. QtCore and core's TextCodec only (the two
// operations that read the settings live with the editor,
// editor/core/codeeditcodecsettings.h), so that the fuzz target builds this
// file alone and reaches the code the editor loads with.

#include "support/textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

#include <algorithm>
#include <cstring>
#include <optional>

// Byte-order marks: 0 none, 1 UTF-8 (EF BB BF), 2 UTF-16LE (FF FE), 3
// UTF-16BE (FE FF). Line endings: 0 CR LF, 1 LF, 2 CR, 3 not decided.
namespace codeedittext {

// The mark at the start of the bytes (a UTF-16 mark needs 2 bytes, the
// UTF-8 one 3).
int byteOrderMarkOf(const QByteArray &bytes);
// The bytes of a mark; empty for 0 and unknown values.
QByteArray byteOrderMarkBytes(int mark);
QString byteOrderMarkCodecName(int mark);
// The bytes the line ending writes; LF for 1 and unknown values.
QString lineEndingText(int lineEnding);

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates (ED A0..BF), no
// code point above U+10FFFF, no 5- or 6-byte forms; a sequence running past
// the end is invalid. Empty data is valid.
bool isStrictUtf8(const QByteArray &bytes);

// The codec the registry has for a name; none for the empty name, "Default"
// and names it does not know.
std::optional<TextCodec> textCodecForName(const QByteArray &name);
// The codec of the user's locale.
TextCodec localeTextCodec();
// The codec a document without a codec of its own is written with: the
// registry's codec for the "Text Editor/Default Codec" setting given, unless
// it is "Default" or unknown; else the locale's.
TextCodec defaultTextCodec(const QString &defaultCodecSetting);

// Decides the codec of a file's bytes: the mark is stored in `byteOrderMark`
// in every case; a codec name other than empty and "Default" wins; then the
// mark names it; then a strict UTF-8 scan (with `autoDetectUtf8`) gives
// "UTF-8"; then the default codec setting unless it is "Default". Never
// answers an invalid codec: the locale's stands in.
TextCodec detectCodec(QString &codecName, int &byteOrderMark, const QByteArray &bytes, bool autoDetectUtf8,
                      const QString &defaultCodecSetting);

// The text of bytes the editor wrote itself (an auto-recovery copy): the
// mark in front is skipped whatever the codec. A file's own bytes decode with
// TextCodec::decode, which drops only the mark of the codec's encoding.
QString decodeWrittenText(const TextCodec &codec, int byteOrderMark, const QByteArray &bytes);

// Writes a document: the mark, then the lines with the ending between them
// (none after the last), each encoded by the codec. False once a write fell
// short.
class TextWriter
{
public:
    TextWriter(QIODevice &device, const TextCodec &codec, int lineEnding);
    bool writeMark(int byteOrderMark);
    bool writeLine(const QString &text);

private:
    QIODevice &m_device;
    TextCodec m_codec;
    QString m_ending;
    bool m_first = true;
};

struct SplitText
{
    QStringList lines;
    int lineEnding = 3;
    bool inconsistent = false;
};

// The split at line breaks (CR LF, CR and LF: single units in UTF-16 and
// single bytes in UTF-8, never inside a sequence) of a text that may come in
// pieces, with the ending the text uses so far.
class LineBreakSplitter
{
public:
    // Calls `line(start, length)` for every line of data[0 .. size - 1] a
    // break ends; the index where the rest, a line no break ends yet,
    // starts. A CR last in the data is taken as a break of its own: the
    // caller passes data that does not end between CR and LF.
    template<typename Unit, typename MakeLine>
    qsizetype split(const Unit *data, qsizetype size, MakeLine line)
    {
        qsizetype start = 0;
        m_nextLineFeed = m_nextCarriageReturn = -1;
        for (qsizetype index = 0; index < size; ++index) {
            if constexpr (sizeof(Unit) == 1)
                index = nextBreak(data, index, size);
            if (index == size)
                break;
            const Unit character = data[index];
            if (character != Unit('\r') && character != Unit('\n'))
                continue;
            line(start, index - start);
            if (character == Unit('\r') && index + 1 < size && data[index + 1] == Unit('\n')) {
                note(0);
                ++index;
            } else {
                note(character == Unit('\r') ? 2 : 1);
            }
            start = index + 1;
        }
        return start;
    }

    int lineEnding = 3;
    bool inconsistent = false;

private:
    // The first CR or LF of the bytes from `index`, or `size`; by memchr,
    // which goes many bytes at a time (a CR is rare, but a line may hold
    // one).
    qsizetype nextBreak(const char *data, qsizetype index, qsizetype size)
    {
        return std::min(next(data, index, size, '\n', m_nextLineFeed),
                        next(data, index, size, '\r', m_nextCarriageReturn));
    }
    // The first `wanted` byte from `index` (or `size`), remembered in
    // `found` for the calls before it.
    static qsizetype next(const char *data, qsizetype index, qsizetype size, char wanted, qsizetype &found)
    {
        if (found < index) {
            const void *at = std::memchr(data + index, wanted, std::size_t(size - index));
            found = at ? static_cast<const char *>(at) - data : size;
        }
        return found;
    }
    void note(int ending)
    {
        if (lineEnding != ending && lineEnding != 3)
            inconsistent = true;
        lineEnding = ending;
    }

    qsizetype m_nextLineFeed = -1;
    qsizetype m_nextCarriageReturn = -1;
};

// Decodes bytes that are strict UTF-8 (isStrictUtf8 said so: nothing is
// checked again) into UTF-16 at `out`; the number of units written, never
// more than the bytes read.
qsizetype decodeStrictUtf8(const char *data, qsizetype size, char16_t *out);

// Lines at every CR LF, CR and LF, with the ending the text uses; a text
// that ends with a break gives a last empty line, an empty one one empty
// line.
SplitText splitLines(const QString &text);
// The same of bytes that are strict UTF-8 without a mark, decoded line by
// line: what splitLines gives for their decoded text, without the whole
// decoded text in between.
SplitText splitUtf8Lines(QByteArrayView bytes);

} // namespace codeedittext
