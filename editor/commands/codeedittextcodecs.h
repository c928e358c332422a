#pragma once

// How the code editor chooses the encoding of a file, splits its text into
// lines and writes lines back. QtCore and core's TextCodec only (the two
// operations that read the settings live with the editor), so that the fuzz
// target builds this file alone and reaches the code the editor loads with.

#include "support/textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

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
// The codec of "Text Editor/Default Codec" when it names one, else the
// locale's.
TextCodec defaultTextCodec();

// Decides the codec of a file's bytes: the mark is stored in `byteOrderMark`
// in every case; a codec name other than empty and "Default" wins; then the
// mark names it; then a strict UTF-8 scan (with "Text Editor/Auto-Detect
// UTF-8" on) gives "UTF-8"; then "Text Editor/Default Codec" unless it is
// "Default". Never answers an invalid codec: the locale's stands in.
TextCodec detectCodec(QString &codecName, int &byteOrderMark, const QByteArray &bytes);
// The same with the settings given (tests and the fuzz target).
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

// Lines at every CR LF, CR and LF, with the ending the text uses; a text
// that ends with a break gives a last empty line, an empty one one empty
// line.
SplitText splitLines(const QString &text);
// The same of bytes that are strict UTF-8 without a mark, decoded line by
// line: what splitLines gives for their decoded text, without the whole
// decoded text in between.
SplitText splitUtf8Lines(QByteArrayView bytes);

} // namespace codeedittext
